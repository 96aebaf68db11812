/*
 * Defines report datasets from field tables and writes their rows. A printer first calls
 * DefinirCampos, which leaves the dataset open, and then creates one Linha per row, whose chained
 * setters fill fields by name. The event helpers give event datasets a common set of leading
 * fields and fill those taken from the access key.
 */
#include "fiscal/print/FiscDadosImpressao.h"

#include "fiscal/print/FiscFormatoImpressao.h"

namespace fisc::impressao {

using platform::dataset::FieldKind;

void DefinirCampos(platform::dataset::Dataset& ds, std::initializer_list<Campo> campos)
{
    // The explicit vector selects the other overload; passing campos itself would call this
    // function again without end.
    DefinirCampos(ds, std::vector<Campo>(campos));
}

std::vector<Campo> CamposEvento(std::initializer_list<Campo> proprios)
{
    using T = TipoCampo;
    std::vector<Campo> c = {
        {"DescricaoTipoEvento", T::Texto, 150}, {"Modelo", T::Texto, 2}, {"Serie", T::Texto, 3},
        {"Numero", T::Texto, 9}, {"MesAno", T::Texto, 5}, {"Barras", T::Texto, 44}, {"ChaveAcesso", T::Texto, 60},
        {"cOrgao", T::Inteiro}, {"tpAmb", T::Texto, 100}, {"dhEvento", T::DataHora}, {"TipoEvento", T::Texto, 6},
        {"DescEvento", T::Texto, 100}, {"nSeqEvento", T::Inteiro}, {"versaoEvento", T::Texto, 10},
        {"cStat", T::Inteiro}, {"xMotivo", T::Texto, 100}, {"nProt", T::Texto, 20}, {"dhRegEvento", T::DataHora},
        {"xJust", T::Blob}, {"xCondUso", T::Blob}};
    // The printer's own fields go after the common ones, so the leading fields keep the same
    // order.
    c.insert(c.end(), proprios.begin(), proprios.end());
    return c;
}

void DefinirCampos(platform::dataset::Dataset& ds, const std::vector<Campo>& campos)
{
    // The dataset is closed while its field list is replaced and reopened at the end, ready for a
    // Linha.
    ds.close();
    ds.clearFields();
    for (const Campo& c : campos) {
        platform::dataset::FieldDef d;
        d.name = c.nome;
        d.size = c.tamanho;
        switch (c.tipo) {
        case TipoCampo::Texto: case TipoCampo::Memo: d.kind = FieldKind::String; break;
        case TipoCampo::Inteiro: d.kind = FieldKind::Integer; break;
        case TipoCampo::Real: d.kind = FieldKind::Float; break;
        // Money fields carry four decimals; Real fields are plain floating point.
        case TipoCampo::Moeda: d.kind = FieldKind::Money; d.scale = 4; break;
        case TipoCampo::DataHora: d.kind = FieldKind::DateTime; break;
        case TipoCampo::Blob: d.kind = FieldKind::Blob; break;
        case TipoCampo::Grafico: d.kind = FieldKind::Graphic; break;
        }
        ds.addField(std::move(d));
    }
    ds.open();
}

// The row stays in edit until this object is destroyed, so one Linha must leave scope before the
// next is made on the same dataset. The dataset has to outlive it.
Linha::Linha(platform::dataset::Dataset& ds) : ds_(ds) { ds_.append(); }
Linha::~Linha() { ds_.post(); }

Linha& Linha::s(const char* campo, const std::string& v)
{
    ds_.fieldByName(campo).setString(v);
    return *this;
}
Linha& Linha::i(const char* campo, long long v)
{
    ds_.fieldByName(campo).setInteger(v);
    return *this;
}
Linha& Linha::f(const char* campo, double v)
{
    ds_.fieldByName(campo).setFloat(v);
    return *this;
}
Linha& Linha::c(const char* campo, trandor::Currency v)
{
    ds_.fieldByName(campo).setCurrency(v);
    return *this;
}
Linha& Linha::dh(const char* campo, const trandor::DateTime& v)
{
    // An unset date is skipped, not written as a zero date.
    if (!DataVazia(v)) ds_.fieldByName(campo).setDateTime(v);
    return *this;
}

// Compares addresses, not names; a null manter empties them all.
void EsvaziarMenos(const std::vector<std::pair<std::string, platform::dataset::Dataset*>>& publicados,
                   const platform::dataset::Dataset* manter)
{
    for (const auto& [nome, ds] : publicados)
        if (ds != manter) ds->emptyDataset();
}

void CamposChaveEvento(Linha& l, const std::string& chave)
{
    l.s("Modelo", ParteChave(chave, 21, 2)).s("Serie", ParteChave(chave, 23, 3)).s("Numero", ParteChave(chave, 26, 9));
    // The key holds the year in characters 3-4 and the month in 5-6, so "2403" there becomes
    // "03/24".
    l.s("MesAno", ParteChave(chave, 5, 2) + "/" + ParteChave(chave, 3, 2));
    l.s("Barras", Digitos(chave)).s("ChaveAcesso", ChaveEmGrupos(chave));
}

std::string DescricaoAmbiente(TdfeTipoAmbiente a)
{
    // Any value other than taHomologacao reads as production.
    return a == TdfeTipoAmbiente::taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
}

} // namespace fisc::impressao
