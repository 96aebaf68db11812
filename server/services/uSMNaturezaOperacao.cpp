/*
 * Declares the CFOP list as a general register over NATOP and registers it during static
 * initialisation. One static declaration serves both the registration and the constructor.
 */
#include "server/services/uSMNaturezaOperacao.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMNaturezaOperacao::DeclaracaoNaturezaOperacao()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMNaturezaOperacao";
        d.area = "NaturezaOperacao";
        d.tabela = "NATOP";
        d.chave = "NATOP_ID";
        d.alias = "N";
        // SQL concatenation gives NULL, so NATUREZA is null when CFOP or ROTULO is.
        d.sqlLista = "SELECT N.*, N.CFOP || ' - ' || N.ROTULO AS NATUREZA FROM NATOP N WHERE 1 = 1";
        return d;
    }();
    return d;
}

TfSMNaturezaOperacao::TfSMNaturezaOperacao() : TfSMCadastroGeral(DeclaracaoNaturezaOperacao()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMNaturezaOperacao>(TfSMNaturezaOperacao::DeclaracaoNaturezaOperacao(), ListaGeral::ComEmpresa), true);
} // namespace

} // namespace trandor::server
