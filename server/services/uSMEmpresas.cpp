/*
 * Declares the company register to the generic engine in TfSMCadastro, which serves the lists,
 * writes and nested addresses and contacts from this one declaration. The declaration is built on
 * first use and shared by the constructor and the registration at the end. Localiza runs the same
 * list query in-process and leaves its result in DataSetPrincipal.
 */
#include "server/services/uSMEmpresas.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMEmpresas::DeclaracaoEmpresas()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMEmpresas";
        d.area = "Empresas";
        d.tabela = "EMPRESAS";
        d.chave = "EMPRESAS_ID";
        d.alias = "EM";
        // Alias E comes from JuncaoEnderecoPrincipal. The joins after it are LEFT, so an address
        // without a city keeps its company, with null city and state.
        d.sqlLista =
            "SELECT EM.*,"
            " E.CEP AS E_CEP, E.BAIRRO AS E_BAIRRO, E.LOGRADOURO AS E_LOGRADOURO, E.NUMERO AS E_NUMERO,"
            " E.COMPLEMENTO AS E_COMPLEMENTO, E.MUNICIPIOS_ID AS E_MUNICIPIOS_ID,"
            " M.COD_MUNICIPIO AS E_COD_MUNICIPIO, M.NOME_MUNICIPIO AS E_NOME_MUNICIPIO,"
            " UF.COD_UF AS E_COD_UF, UF.UF AS E_UF, P.COD_PAIS AS E_COD_PAIS, P.NOME_PAIS AS E_NOME_PAIS"
            " FROM EMPRESAS EM" + JuncaoEnderecoPrincipal("EM", "EMPRESAS_ID") +
            " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
            " LEFT JOIN PAISES P ON P.PAISES_ID = E.PAISES_ID"
            " WHERE 1 = 1";
        d.ordem = "EM.ID_INTERNO";
        // Writes and deletes work on the plain company rows.
        d.localizacao = Localizacao::Tabela;
        d.temDetalhes = true;
        d.filhos = {FilhoEnderecos("EMPRESAS_ID"), FilhoContatos("EMPRESAS_ID")};
        return d;
    }();
    return d;
}

TfSMEmpresas::TfSMEmpresas() : TfSMCadastro(DeclaracaoEmpresas()) {}

bool TfSMEmpresas::Localiza(int AEmp_Cod)
{
    // A code refused here leaves DataSetPrincipal untouched.
    if (AEmp_Cod <= 0)
        return false;
    try {
        DataSetPrincipal() = AbreLista(0, AEmp_Cod);
        DataSetPrincipal().first();
        return !DataSetPrincipal().isEmpty();
    } catch (const std::exception&) {
        // A failed query answers the same as an absent company.
        return false;
    }
}

namespace {
const bool registrado = (RegistraCadastro<TfSMEmpresas>(TfSMEmpresas::DeclaracaoEmpresas()), true);
} // namespace

} // namespace trandor::server
