/*
 * Publishes the account groups of a company as a declared record, listed in key order with the
 * caption of their nature, and offers the default load as an extra method. That load is the same
 * CarregaPlanoContas that the chart of accounts runs, so either class can start it.
 */
#include "server/services/uSMPlano_Grupos.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMPlano_Grupos::DeclaracaoPlano_Grupos()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMPlano_Grupos";
        d.area = "Plano_Grupos";
        d.tabela = "PLANO_GRUPOS";
        d.chave = "PLANO_GRUPOS_ID";
        d.alias = "G";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista =
            "SELECT G.*, NG.CAPTION AS NATUREZA_GRUPO"
            " FROM PLANO_GRUPOS G"
            " LEFT JOIN ITEMSCOMBO NG ON NG.ITEMSCOMBO_ID = G.NATUREZA_GRUPO_ID"
            " WHERE G.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordem = "G.PLANO_GRUPOS_ID";
        return d;
    }();
    return d;
}

TfSMPlano_Grupos::TfSMPlano_Grupos() : TfSMCadastro(DeclaracaoPlano_Grupos()) {}

// An exception during the load becomes false, so the caller learns that it failed but not why.
bool TfSMPlano_Grupos::CarregaDadosDefault(int AEmp_Cod)
{
    try {
        return CarregaPlanoContas(AEmp_Cod);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMPlano_Grupos>(TfSMPlano_Grupos::DeclaracaoPlano_Grupos());
    RegistraMetodos<TfSMPlano_Grupos> metodos("TfSMPlano_Grupos", [](auto& m) {
        m("CarregaDadosDefault", &TfSMPlano_Grupos::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
