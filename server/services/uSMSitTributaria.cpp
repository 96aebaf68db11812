/*
 * Describes table ST to the general register base, ordered by CODIGO, with a computed SITUACAO
 * that joins code and label: code 00 with label Tributada reads 00 - Tributada, and a null in
 * either one makes SITUACAO null.
 */
#include "server/services/uSMSitTributaria.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMSitTributaria::DeclaracaoSitTributaria()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMSitTributaria";
        d.area = "SitTributaria";
        d.tabela = "ST";
        d.chave = "ST_ID";
        d.alias = "S";
        d.sqlLista = "SELECT S.*, S.CODIGO || ' - ' || S.ROTULO AS SITUACAO FROM ST S WHERE 1 = 1";
        d.ordem = "S.CODIGO";
        return d;
    }();
    return d;
}

TfSMSitTributaria::TfSMSitTributaria() : TfSMCadastroGeral(DeclaracaoSitTributaria()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMSitTributaria>(TfSMSitTributaria::DeclaracaoSitTributaria(), ListaGeral::ComEmpresa), true);
} // namespace

} // namespace trandor::server
