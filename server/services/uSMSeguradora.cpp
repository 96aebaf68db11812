/*
 * Describes the insurer table to the general register base; the one declaration, built on first
 * use, feeds both the constructor and the registration that runs during static initialisation, so
 * neither depends on the order in which static objects are set up.
 */
#include "server/services/uSMSeguradora.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMSeguradora::DeclaracaoSeguradora()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMSeguradora";
        d.area = "Seguradora";
        d.tabela = "SEGURADORA";
        d.chave = "SEGURADORA_ID";
        d.alias = "S";
        d.sqlLista = "SELECT S.* FROM SEGURADORA S WHERE 1 = 1";
        // AbreDataSet(AEmp_Cod): the company is not used; every insurer.
        d.temAbreDataSet = true;
        return d;
    }();
    return d;
}

TfSMSeguradora::TfSMSeguradora() : TfSMCadastroGeral(DeclaracaoSeguradora()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMSeguradora>(TfSMSeguradora::DeclaracaoSeguradora(), ListaGeral::SemParametro), true);
} // namespace

} // namespace trandor::server
