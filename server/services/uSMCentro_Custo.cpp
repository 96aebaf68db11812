/*
 * Sets up the register over CENTRO_CUSTO: one declaration, built on first use, serves both the
 * constructor and the registration at program start. The list SQL filters by :EMPRESAS_ID, so its
 * rows are limited to one company.
 */
#include "server/services/uSMCentro_Custo.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMCentro_Custo::DeclaracaoCentro_Custo()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMCentro_Custo";
        d.area = "Centro_Custo";
        d.tabela = "CENTRO_CUSTO";
        d.chave = "CENTRO_CUSTO_ID";
        d.alias = "C";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista = "SELECT C.* FROM CENTRO_CUSTO C WHERE C.EMPRESAS_ID = :EMPRESAS_ID";
        return d;
    }();
    return d;
}

TfSMCentro_Custo::TfSMCentro_Custo() : TfSMCadastro(DeclaracaoCentro_Custo()) {}

namespace {
const bool registrado = (RegistraCadastro<TfSMCentro_Custo>(TfSMCentro_Custo::DeclaracaoCentro_Custo()), true);
} // namespace

} // namespace trandor::server
