/*
 * Declares the trip-reason register and registers its service; the list statement has no company
 * condition, so it returns the rows of the whole table.
 */
#include "server/services/uSMMotViag.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMMotViag::DeclaracaoMotViag()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMMotViag";
        d.area = "MotViag";
        d.tabela = "MOTIVOS_VIAGENS";
        d.chave = "MOTIVOS_VIAGENS_ID";
        d.alias = "M";
        // The always-true WHERE lets further conditions be appended as plain AND clauses.
        d.sqlLista = "SELECT M.* FROM MOTIVOS_VIAGENS M WHERE 1 = 1";
        return d;
    }();
    return d;
}

TfSMMotViag::TfSMMotViag() : TfSMCadastroGeral(DeclaracaoMotViag()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMMotViag>(TfSMMotViag::DeclaracaoMotViag(), ListaGeral::SemParametro), true);
} // namespace

} // namespace trandor::server
