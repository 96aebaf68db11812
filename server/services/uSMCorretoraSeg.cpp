/*
 * Declares the broker register as data (table, key, alias and list query) and registers it at
 * program start, leaving the handling of records to the base class. The constructor and the
 * registration share the one declaration object.
 */
#include "server/services/uSMCorretoraSeg.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMCorretoraSeg::DeclaracaoCorretoraSeg()
{
    // Built on the first call and then kept, so the registration below can use it during static
    // initialisation, whatever the order of the source files.
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMCorretoraSeg";
        d.area = "CorretoraSeg";
        d.tabela = "CORRETORA_SEG";
        d.chave = "CORRETORA_SEG_ID";
        d.alias = "C";
        d.sqlLista = "SELECT C.*, M.NOME_MUNICIPIO, M.ESTADOS_ID, UF.UF AS UF_SIGLA"
                     " FROM CORRETORA_SEG C"
                     " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = C.MUNICIPIOS_ID"
                     " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
                     " WHERE 1 = 1";
        return d;
    }();
    return d;
}

TfSMCorretoraSeg::TfSMCorretoraSeg() : TfSMCadastroGeral(DeclaracaoCorretoraSeg()) {}

namespace {
const bool registrado =
    (RegistraCadastroGeral<TfSMCorretoraSeg>(TfSMCorretoraSeg::DeclaracaoCorretoraSeg(), ListaGeral::SemParametro), true);
} // namespace

} // namespace trandor::server
