/*
 * Answers lookups of countries, federal units and municipalities from three tables of one shared
 * data module, each requested from the server when first needed. The Consultar_ functions copy or
 * filter a table into the caller's dataset, and the Load functions scan such a copy for a name or
 * abbreviation. Loading failures are shown as a message or swallowed while copying, so a search
 * sees them as a dataset without fields or rows.
 */
#include "client/framework/uPaises_UF_Cidades.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

TfDmPaises_UF_Cidades& DmPaises_UF_Cidades()
{
    // The pointer is the shell's own, so an instance the program made earlier is used as it is.
    if (!fDmPaises_UF_Cidades) fDmPaises_UF_Cidades = new TfDmPaises_UF_Cidades();
    return *fDmPaises_UF_Cidades;
}

namespace {

// True means that the table has a structure, even with no rows; false means that the request
// failed or brought no fields.
bool carrega(Dataset& t, const char* recurso, const std::string& chave)
{
    // An open table with fields counts as loaded even when empty, so the request is not repeated.
    if (t.active() && t.fieldCount() > 0) return true;
    t.clearFields();
    if (!DmPaises_UF_Cidades().Executar_Requisicao("TfServerMethods", recurso, &t, chave, nullptr, roGet, false)) {
        // Without fields the table fails the test at the top, so the next call asks the server
        // again.
        t.clearFields();
        return false;
    }
    DescartaLinhaVazia(t);
    return t.fieldCount() > 0;
}

void copia(Dataset& origem, Dataset* destino, const char* recurso, const std::string& chave)
{
    try {
        if (!carrega(origem, recurso, chave)) {
            Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK);
            return;
        }
        // A null destino only loads the shared table. When the source has no rows, destino is left
        // as it was, without a structure if it was new.
        if (destino && !origem.isEmpty()) destino->copyFrom(origem, true);
    } catch (...) {
    }
}

std::string maiusculasAZ(std::string s)
{
    // Only a to z change; the bytes of accented letters pass untouched. "São" becomes "SãO", which
    // differs from "SÃO", so accented letters must already agree in case.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

void Consultar_Paises(Dataset* DataSet)
{
    copia(*DmPaises_UF_Cidades().FDMemTablePaises, DataSet, "Paises", "");
}

void Consultar_UnidadesFederais(Dataset* DataSet)
{
    copia(*DmPaises_UF_Cidades().FDMemTableUF, DataSet, "UnidadesFederais", "");
}

void Consultar_Cidades(Dataset* DataSet, int AUF_Id)
{
    auto& t = *DmPaises_UF_Cidades().FDMemTableCidades;
    try {
        // Every municipality, once: the table serves the filter of any federal unit.
        if (!carrega(t, "Cidades", "0")) {
            Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK);
            return;
        }
        if (!DataSet || t.isEmpty()) return;
        // The filter runs on the shared table's rows and leaves only the unit's own in DataSet:
        // AUF_Id 35 gives "ESTADOS_ID = 35".
        CopiaFiltrado(t, "ESTADOS_ID = " + std::to_string(AUF_Id), *DataSet);
    } catch (...) {
    }
}

int LoadUF(const std::string& AUF)
{
    Dataset busca("DataSetBusca");
    Consultar_UnidadesFederais(&busca);
    busca.setIndexFieldNames("estados_id");
    for (busca.first(); !busca.eof(); busca.next())
        if (busca.fieldByName("uf").asString() == AUF) return static_cast<int>(busca.fieldByName("estados_id").asInteger());
    return 0;
}

int LoadMunicipio(const std::string& AFieldName, const std::string& ADado, const std::string& AUF)
{
    try {
        Dataset busca("DataSetBusca");
        // LoadUF turns the abbreviation into the id that the filter needs; an unknown one gives 0,
        // which selects no city.
        Consultar_Cidades(&busca, LoadUF(AUF));
        // No fields means that nothing was copied, so there is no column to search.
        if (busca.fieldCount() == 0) return 0;
        busca.setIndexFieldNames("municipios_id");
        std::string alvo = maiusculasAZ(ADado);
        for (busca.first(); !busca.eof(); busca.next())
            if (maiusculasAZ(busca.fieldByName(AFieldName).asString()) == alvo)
                return static_cast<int>(busca.fieldByName("municipios_id").asInteger());
    } catch (...) {
    }
    return 0;
}

int LoadPais(const std::string& AFieldName, const std::string& ADado)
{
    try {
        Dataset busca("DataSetBusca");
        Consultar_Paises(&busca);
        if (busca.fieldCount() == 0) return 0;
        busca.setIndexFieldNames("PAISES_ID");
        std::string alvo = maiusculasAZ(ADado);
        int brasil = 0;
        for (busca.first(); !busca.eof(); busca.next()) {
            if (maiusculasAZ(busca.fieldByName(AFieldName).asString()) == alvo)
                return static_cast<int>(busca.fieldByName("PAISES_ID").asInteger());
            // Notes the fallback during the same pass. It is returned only after the last row, so
            // a real match further down still wins.
            if (!brasil && busca.fieldByName("NOME_PAIS").asString() == "BRASIL")
                brasil = static_cast<int>(busca.fieldByName("PAISES_ID").asInteger());
        }
        return brasil;
    } catch (...) {
        return 0;
    }
}

std::unique_ptr<TResultBusca> LoadNomePais(const std::string& _NomePais)
{
    // The result is never null: callers test Codigo. Unlike LoadPais, the comparison is exact
    // ("Brasil" does not find "BRASIL") and no other country is substituted.
    auto r = std::make_unique<TResultBusca>();
    Dataset busca("DataSetBusca");
    Consultar_Paises(&busca);
    busca.setIndexFieldNames("PAISES_ID");
    for (busca.first(); !busca.eof(); busca.next()) {
        if (busca.fieldByName("NOME_PAIS").asString() == _NomePais) {
            r->Codigo = static_cast<int>(busca.fieldByName("PAISES_ID").asInteger());
            r->Descricao = busca.fieldByName("NOME_PAIS").asString();
            break;
        }
    }
    return r;
}

} // namespace trandor::client
