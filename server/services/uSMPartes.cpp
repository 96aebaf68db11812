/*
 * Keeps several kinds of party in the one table CLIENTES and tells them apart by TIPOCADASTRO_ID.
 * The caption given to the constructor is looked up as a combo item; DefineParametros binds the
 * resulting id on reads and AjustaRegistro writes it into the row being saved. DeclaracaoPartes
 * supplies the matching list query, whose :TIPOCADASTRO_ID parameter depends on that binding.
 */
#include "server/services/uSMPartes.h"

namespace trandor::server {

TfSMPartes::TfSMPartes(DeclaracaoCadastro declaracao, std::string tipo)
    : TfSMCadastro(std::move(declaracao)), tipo_(std::move(tipo))
{
}

// The id is asked for again at each call; this class stores only the caption.
int64_t TfSMPartes::TipoCadastroId()
{
    return ItemCombo(tipo_, "TipoCadastro_Cliente");
}

void TfSMPartes::DefineParametros(platform::firebird::Query& q, int64_t empresa)
{
    TfSMCadastro::DefineParametros(q, empresa);
    // The parameter is bound only where the statement has it, so queries without a kind filter can
    // pass through here too.
    if (q.hasParam("TIPOCADASTRO_ID"))
        q.set("TIPOCADASTRO_ID", platform::dataset::Value{TipoCadastroId()});
}

// The body and the mode are ignored on purpose of the rule that the kind comes from the class; a
// value sent by the client is overwritten. An id of 0 or less is stored as NULL, not as a number.
void TfSMPartes::AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json&, ModoGravacao)
{
    const int64_t tipo = TipoCadastroId();
    auto& campo = linha.fieldByName("TIPOCADASTRO_ID");
    if (tipo > 0)
        campo.setInteger(tipo);
    else
        campo.clear();
}

// The registers differ only in class, area and abreDataSet; table, query and children are common
// to them.
DeclaracaoCadastro DeclaracaoPartes(const std::string& classe, const std::string& area, bool abreDataSet)
{
    DeclaracaoCadastro d;
    d.classe = classe;
    d.area = area;
    d.tabela = "CLIENTES";
    d.chave = "CLIENTES_ID";
    d.alias = "C";
    d.colunaEmpresa = "EMPRESAS_ID";
    // The columns with the E_ prefix come from the joined main address, those of C from the party
    // row itself. CNPJ_CPF follows TIPO_PESSOA: 'F' shows CPF, 'J' shows CNPJ, anything else NULL.
    // COD_NOME replaces NULL parts by empty text, so number 12 without a name gives "12 - ".
    d.sqlLista =
        "SELECT C.CLIENTES_ID, C.EMPRESAS_ID, C.ID_INTERNO, C.NOME, C.NOMEFANTASIA, C.ENDERECO, C.NUMERO,"
        " C.COMPLEMENTO, C.BAIRRO, C.CEP, C.MUNICIPIOS_ID, C.TIPO_PESSOA, C.CPF, C.CNPJ, C.INSCESTADUAL, C.FONE,"
        " C.INSCMUNICIPAL, C.FAX, C.EMAIL, C.SITE, C.TIPOCADASTRO_ID, C.DDD, C.PLANO_CONTAS_ID, C.STATUS,"
        " C.DATA_NASCIMENTO, C.TIPO_EMPRESA_ID, C.CONDPAG_ID, C.VERSAO_REGISTRO,"
        " CASE C.STATUS WHEN 'S' THEN 'Sim' WHEN 'N' THEN 'Não' END AS STATUS_D,"
        " CASE C.TIPO_PESSOA WHEN 'F' THEN 'Fisica' WHEN 'J' THEN 'Jurídica' END AS PESSOA_F_J,"
        " CASE C.TIPO_PESSOA WHEN 'F' THEN C.CPF WHEN 'J' THEN C.CNPJ END AS CNPJ_CPF,"
        " COALESCE(CAST(C.ID_INTERNO AS VARCHAR(20)), '') || ' - ' || COALESCE(C.NOME, '') AS COD_NOME,"
        " E.CEP AS E_CEP, E.BAIRRO AS E_BAIRRO, E.LOGRADOURO AS E_LOGRADOURO, E.NUMERO AS E_NUMERO,"
        " E.COMPLEMENTO AS E_COMPLEMENTO, E.MUNICIPIOS_ID AS E_MUNICIPIOS_ID,"
        " M.COD_MUNICIPIO AS E_COD_MUNICIPIO, M.NOME_MUNICIPIO AS E_NOME_MUNICIPIO,"
        " UF.ESTADOS_ID AS E_ESTADOS_ID, UF.COD_UF AS E_COD_UF, UF.UF AS E_UF,"
        " P.PAISES_ID AS E_PAISES_ID, P.COD_PAIS AS E_COD_PAIS, P.NOME_PAIS AS E_NOME_PAIS,"
        " E.PERC_DIF_ENTREGA AS E_PERC_DIF_ENTREGA, E.PERC_RESTRICAO AS E_PERC_RESTRICAO"
        " FROM CLIENTES C" + JuncaoEnderecoPrincipal("C", "CLIENTES_ID") +
        " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
        " LEFT JOIN PAISES P ON P.PAISES_ID = E.PAISES_ID"
        " WHERE C.EMPRESAS_ID = :EMPRESAS_ID AND C.TIPOCADASTRO_ID = :TIPOCADASTRO_ID";
    d.localizacao = Localizacao::Lista;
    d.temDetalhes = true;
    d.temAtivar = true;
    d.temAbreDataSet = abreDataSet;
    d.abreDataSetComFilhos = true;
    d.filhos = {FilhoEnderecos("CLIENTES_ID"), FilhoContatos("CLIENTES_ID")};
    return d;
}

} // namespace trandor::server
