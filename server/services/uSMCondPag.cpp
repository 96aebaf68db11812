#include "server/services/uSMCondPag.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMCondPag::DeclaracaoCondPag()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMCondPag";
        d.area = "CondPag";
        d.tabela = "CONDPAG";
        d.chave = "CONDPAG_ID";
        d.alias = "C";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista =
            "SELECT C.*,"
            " I1.CAPTION AS PRAZO_PRI_PARC_TIPO_TXT, I2.CAPTION AS PRAZO_PARC_TIPO_TXT,"
            " CASE C.TIPO WHEN 'V' THEN 'À VISTA' WHEN 'P' THEN 'A PRAZO' END AS TIPO_CAPTION"
            " FROM CONDPAG C"
            " LEFT JOIN ITEMSCOMBO I1 ON I1.ITEMSCOMBO_ID = C.PRAZO_PRI_PARC_TIPO_INTERVAL_ID"
            " LEFT JOIN ITEMSCOMBO I2 ON I2.ITEMSCOMBO_ID = C.PRAZO_PARC_TIPO_INTERVAL_ID"
            " WHERE C.EMPRESAS_ID = :EMPRESAS_ID";
        d.listaComFilhos = true;

        DeclaracaoFilho parcelas;
        parcelas.nome = "CondPagDet";
        parcelas.tabela = "CONDPAG_DET";
        parcelas.chave = "CONDPAG_DET_ID";
        parcelas.ligacao = "CONDPAG_ID";
        parcelas.alias = "D";
        parcelas.sql =
            "SELECT D.*, CASE D.PAGO WHEN 'S' THEN 'BAIXADO' WHEN 'N' THEN 'PROVISÃO' END AS STATUS"
            " FROM CONDPAG_DET D";
        // Instalments are never deleted one by one: no child delete method.
        d.filhos = {parcelas};
        return d;
    }();
    return d;
}

TfSMCondPag::TfSMCondPag() : TfSMCadastro(DeclaracaoCondPag()) {}

bool TfSMCondPag::CarregaDadosDefault(int)
{
    return false;
}

namespace {
const bool registrado = [] {
    RegistraCadastro<TfSMCondPag>(TfSMCondPag::DeclaracaoCondPag());
    RegistraMetodos<TfSMCondPag> metodos("TfSMCondPag", [](auto& m) {
        m("CarregaDadosDefault", &TfSMCondPag::CarregaDadosDefault);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
