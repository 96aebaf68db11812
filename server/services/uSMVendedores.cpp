#include "server/services/uSMVendedores.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMVendedores::DeclaracaoVendedores()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMVendedores";
        d.area = "Vendedores";
        d.tabela = "VENDEDOR";
        d.chave = "VENDEDOR_ID";
        d.alias = "P";
        d.colunaEmpresa = "EMPRESAS_ID";
        d.sqlLista =
            "SELECT P.*,"
            " E.CEP AS E_CEP, E.BAIRRO AS E_BAIRRO, E.LOGRADOURO AS E_LOGRADOURO, E.NUMERO AS E_NUMERO,"
            " E.COMPLEMENTO AS E_COMPLEMENTO, E.MUNICIPIOS_ID AS E_MUNICIPIOS_ID,"
            " M.NOME_MUNICIPIO AS E_NOME_MUNICIPIO, UF.COD_UF AS E_COD_UF, UF.UF AS E_UF,"
            " PA.COD_PAIS AS E_COD_PAIS, PA.NOME_PAIS AS E_NOME_PAIS"
            " FROM VENDEDOR P"
            " LEFT JOIN ENDERECO E ON E.VENDEDOR_ID = P.VENDEDOR_ID"
            " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
            " LEFT JOIN PAISES PA ON PA.PAISES_ID = E.PAISES_ID"
            " WHERE P.EMPRESAS_ID = :EMPRESAS_ID"
            " AND (E.TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR E.TIPO_ENDERECO_ID IS NULL)"
            " AND (E.STATUS = 'S' OR E.STATUS IS NULL)";
        // Edits and deletes reach only the rows the list shows.
        d.localizacao = Localizacao::Lista;
        d.listaComFilhos = true;
        d.temAbreDataSet = false;
        d.filhos = {FilhoEnderecos("VENDEDOR_ID")};
        return d;
    }();
    return d;
}

TfSMVendedores::TfSMVendedores() : TfSMCadastro(DeclaracaoVendedores()) {}

namespace {
const bool registrado = (RegistraCadastro<TfSMVendedores>(TfSMVendedores::DeclaracaoVendedores()), true);
} // namespace

} // namespace trandor::server
