/*
 * Reads the companies from the server into in-memory tables and selects the working company. Both
 * queries go through the request layer of TfDmPadrao: the list lands in FDMemTableDados, one
 * company with its nested details in FDMemTableEmpresas. A query that answers true only says that
 * the request completed, so the selection and the search still check which rows came.
 */
#include "client/shell/uDmEmpresas.h"

#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

namespace trandor::client {

TfDmEmpresas* fDmEmpresas = nullptr;

namespace {
constexpr const char* kFalhaEmpresa = "Não foi possível carregar os dados da empresa.";
}

TfDmEmpresas::TfDmEmpresas()
{
    FDMemTableEmpresas = NovaTabela("FDMemTableEmpresas");
    FDMemTableEnderecos = NovaTabela("FDMemTableEnderecos");
    FDMemTableContatos = NovaTabela("FDMemTableContatos");
    // The company's addresses and contacts travel nested in its row.
    FDMemTableEmpresas->addDetail("Enderecos", FDMemTableEnderecos, {{"EMPRESAS_ID", "EMPRESAS_ID"}});
    FDMemTableEmpresas->addDetail("Contatos", FDMemTableContatos, {{"EMPRESAS_ID", "EMPRESAS_ID"}});
}

bool TfDmEmpresas::ConsultarEmpresas(int Id)
{
    FDMemTableDados->clearFields();
    // An Id below 1 goes as "0", which is not a blank key, so roGet still appends it: -5 asks for
    // TfSMEmpresas/Empresas/0.
    if (!Executar_Requisicao("TfSMEmpresas", "Empresas", FDMemTableDados.get(), std::to_string(Id > 0 ? Id : 0),
                             nullptr, roGet, false)) {
        if (!UltimaFalhaAvisada) MensagemErro(kFalhaEmpresa);   // not again after the outage notice
        return false;
    }
    // The cursor stays on the last row; whoever walks the list starts with first(), as
    // BuscaPorCNPJ does.
    FDMemTableDados->last();
    return true;
}

bool TfDmEmpresas::ConsultarEmpresas_Detalhes(int Id)
{
    FDMemTableEmpresas->clearFields();
    FDMemTableEnderecos->clearFields();
    FDMemTableContatos->clearFields();
    if (!Executar_Requisicao("TfSMEmpresas", "Empresas_Detalhes", FDMemTableEmpresas.get(), std::to_string(Id),
                             nullptr, roGet_Edicao, false)) {
        if (!UltimaFalhaAvisada) MensagemErro(kFalhaEmpresa);   // not again after the outage notice
        return false;
    }
    // The one all-NULL row of an empty answer is no company.
    if (FDMemTableEmpresas->recordCount() == 1) {
        auto* f = FDMemTableEmpresas->findField("EMPRESAS_ID");
        FDMemTableEmpresas->first();
        // The null key is expected to read as 0, so a real company needs a key of 1 or more.
        if (f && f->asInteger() <= 0)
            FDMemTableEmpresas->emptyDataset();
    }
    return true;
}

bool TfDmEmpresas::LoadEmpSel()
{
    return ConsultarEmpresas_Detalhes(EmpresaId) && FDMemTableEmpresas->recordCount() > 0;
}

bool TfDmEmpresas::Localiza(int Id)
{
    try {
        // The server is asked only while the table is closed; after that the search covers just
        // the rows already loaded.
        if (!FDMemTableEmpresas->active())
            ConsultarEmpresas_Detalhes(Id);
        return FDMemTableEmpresas->locate({"EMPRESAS_ID"}, {platform::dataset::Value(int64_t(Id))});
    } catch (...) {
        return false;
    }
}

bool TfDmEmpresas::AbasteceVarGlobal(int Id)
{
    try {
        // Cleared before the request, so an Id below 1, a failed load or an unknown company ends
        // with EmpresaId 0. These cases answer true as well: the caller learns from EmpresaId
        // whether a company was selected.
        EmpresaId = 0;
        EmpresaNome.clear();
        if (Id < 1)
            return true;
        if (!ConsultarEmpresas_Detalhes(Id))
            return true;
        if (FDMemTableEmpresas->recordCount() > 0) {
            FDMemTableEmpresas->first();
            EmpresaId = static_cast<int>(FDMemTableEmpresas->fieldByName("EMPRESAS_ID").asInteger());
            EmpresaIdInterno = static_cast<int>(FDMemTableEmpresas->fieldByName("ID_INTERNO").asInteger());
            EmpresaNome = FDMemTableEmpresas->fieldByName("NOME").asString();
            auto* contab = FDMemTableEmpresas->findField("HABILITAR_CONTAB");
            // "S" enables it and other values do not; an answer without the column counts as
            // enabled.
            EmpresaHabilitaContab = contab ? contab->asString() == "S" : true;
        }
        return true;
    } catch (...) {
        TrataErro("Erro ao Abastecer Variaveis de Empresas", std::current_exception());
        return false;
    }
}

int TfDmEmpresas::BuscaPorCNPJ(const std::string& cnpjCpf, int* cadastradas)
{
    if (cadastradas)
        *cadastradas = 0;
    const std::string alvo = SoNumeros(cnpjCpf);
    if (!ConsultarEmpresas(0))
        return -1;
    auto* id = FDMemTableDados->findField("EMPRESAS_ID");
    auto* cnpj = FDMemTableDados->findField("CNPJ");
    if (!id || !cnpj)
        return 0;
    int achada = 0;
    for (FDMemTableDados->first(); !FDMemTableDados->eof(); FDMemTableDados->next()) {
        if (id->asInteger() <= 0)
            continue;   // the one all-null row of an empty list
        if (cadastradas)
            ++*cadastradas;
        // Both sides are reduced to digits, so punctuation does not matter. An empty search
        // matches nothing, otherwise it would hit companies without a number. The first match is
        // kept, and the loop runs on only to finish the count.
        if (!alvo.empty() && achada == 0 && SoNumeros(cnpj->asString()) == alvo)
            achada = static_cast<int>(id->asInteger());
    }
    return achada;
}

} // namespace trandor::client
