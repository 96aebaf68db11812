/*
 * Publishes the freight price tables through the generic record engine: the declaration supplies
 * the table, key and list query, and no method of its own is added.
 */
#include "server/services/uSMPrecos.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMPrecos::DeclaracaoPrecos()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMPrecos";
        d.area = "Precos";
        d.tabela = "PRECOS";
        d.chave = "PRECOS_ID";
        d.alias = "PR";
        d.colunaEmpresa = "EMPRESAS_ID";
        // Three left joins to the same ITEMSCOMBO table, one alias per coded column, so a price
        // without one of the codes still appears, with a null text.
        d.sqlLista =
            "SELECT PR.*, CT.CAPTION AS CATEGORIA_TRANSP_TXT, TC.CAPTION AS TIPO_CARGA_TXT,"
            " NE.CAPTION AS NUM_EIXOS_TXT"
            " FROM PRECOS PR"
            " LEFT JOIN ITEMSCOMBO CT ON CT.ITEMSCOMBO_ID = PR.CATEGORIA_TRANSP"
            " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = PR.TIPO_CARGA"
            " LEFT JOIN ITEMSCOMBO NE ON NE.ITEMSCOMBO_ID = PR.NUM_EIXOS_ID"
            " WHERE PR.EMPRESAS_ID = :EMPRESAS_ID";
        d.localizacao = Localizacao::Tabela;
        return d;
    }();
    return d;
}

TfSMPrecos::TfSMPrecos() : TfSMCadastro(DeclaracaoPrecos()) {}

namespace {
// The comma expression runs the registration at program start and leaves true in the constant.
const bool registrado = (RegistraCadastro<TfSMPrecos>(TfSMPrecos::DeclaracaoPrecos()), true);
} // namespace

} // namespace trandor::server
