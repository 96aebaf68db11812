/*
 * Publishes the fuels as a register common to all companies, listed without a parameter; the
 * registration and the constructor use one declaration, built on first use.
 */
#include "server/services/uSMCombustivel.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMCombustivel::DeclaracaoCombustivel()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMCombustivel";
        d.area = "Combustivel";
        d.tabela = "COMBUSTIVEIS";
        d.chave = "COMBUSTIVEIS_ID";
        d.alias = "C";
        // The always-true WHERE drops no row and leaves room for further conditions added with
        // AND.
        d.sqlLista = "SELECT C.* FROM COMBUSTIVEIS C WHERE 1 = 1";
        return d;
    }();
    return d;
}

TfSMCombustivel::TfSMCombustivel() : TfSMCadastroGeral(DeclaracaoCombustivel()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMCombustivel>(TfSMCombustivel::DeclaracaoCombustivel(), ListaGeral::SemParametro), true);
} // namespace

} // namespace trandor::server
