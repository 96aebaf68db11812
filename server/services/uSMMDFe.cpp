/*
 * Serves the MDF-e manifests of a company: lists, details, saving, cloning, stored XML, report
 * data and the import of signed XML. One declaration of the table and its tree of groups feeds the
 * generic document base, which the methods here call to open, save and delete; the SQL of the
 * master row is put together from shared column, join and condition fragments. An import passes
 * its checks of text, company, signature, protocol and certificate before any row is written. The
 * registrations at the end run at program start and publish the methods by name.
 */
#include "server/services/uSMMDFe.h"
#include "server/services/RelogioEmpresa.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "server/services/uSMImportacaoXML.h"
#include "server/services/uSMMDFeImportacao.h"
#include "server/services/uSMNumeracao.h"
#include "server/services/uSMPg_Oper_MDFe.h"

#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlMDFeR.h"
#include "fiscal/mdfe/fdlManifestosMDFe.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include "common/DateTime.h"
#include "common/uFuncoes.h"

#include <malloc.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;

namespace {

// ---------------------------------------------------------------- the tree

GrupoDocumento grupo(std::string nome, std::string tabela, std::string alias, std::string ligacao,
                     std::string sqlExtra = {}, std::string joins = {})
{
    GrupoDocumento g;
    g.nome = nome;
    g.tabela = tabela;
    // Key and cancel method follow from the names given: "MDFeInfPercurso" on table INFPERCURSO
    // gets the key INFPERCURSO_ID and the method Cancel_MDFeInfPercurso. A table whose key is not
    // its name plus "_ID" cannot be declared through this helper.
    g.chave = tabela + "_ID";
    g.ligacao = std::move(ligacao);
    g.alias = alias;
    // The pieces are joined as they come, so sqlExtra must start with a comma and joins with a
    // space. The text ends without a WHERE.
    g.sql = "SELECT " + alias + ".*" + sqlExtra + " FROM " + tabela + " " + alias + joins;
    g.metodoCancela = "Cancel_" + nome;
    return g;
}

GrupoDocumento municipios(const std::string& nome, const std::string& tabela, const std::string& a)
{
    // Both joins are LEFT, so a row whose municipality is not registered still appears, with null
    // names. The state comes from the municipality, not from the row.
    return grupo(nome, tabela, a, "MANIFESTO_ID",
                 ", MU.ESTADOS_ID, UF.UF AS NOME_UF, MU.COD_MUNICIPIO, MU.NOME_MUNICIPIO",
                 " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = " + a + ".MUNICIPIOS_ID"
                 " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID");
}

// The columns of a vehicle of the road modal, prefixed by its role.
std::string colunasVeiculo(const std::string& a, const std::string& prefixo)
{
    // The prefix keeps apart vehicles read from the same table in one SELECT: alias VT with no
    // prefix gives ", VT.PLACA AS PLACA", alias C1 with "C1_" gives ", C1.PLACA AS C1_PLACA".
    std::string s;
    for (const char* c : {"PLACA", "RENAVAM", "DESCRICAO", "TARA", "CAPAC_KG", "CAPAC_M3", "RNTRC", "ESTADOS_ID_LICEN",
                          "ITEMSCOMBO_TIPO_CARR", "ITEMSCOMBO_TIPO_RODA", "ITEMSCOMBO_TIPO_PROP_VEIC", "TIPO_PESSOA",
                          "CNPJ", "CPF", "NOME", "INSC_ESTADUAL"})
        s += ", " + a + "." + c + " AS " + prefixo + c;
    return s;
}

// Person columns shown as "Fisica"/"Jurídica" and the CPF or CNPJ.
std::string pessoa(const std::string& a)
{
    // The CASEs have no ELSE: a TIPO_PESSOA other than 'F' or 'J', or a null one, leaves both
    // PESSOA_F_J and CNPJ_CPF null.
    return ", CASE " + a + ".TIPO_PESSOA WHEN 'F' THEN 'Fisica' WHEN 'J' THEN 'Jurídica' END AS PESSOA_F_J,"
           " CASE " + a + ".TIPO_PESSOA WHEN 'F' THEN " + a + ".CPF WHEN 'J' THEN " + a + ".CNPJ END AS CNPJ_CPF";
}

DeclaracaoDocumento declaracao()
{
    DeclaracaoDocumento d;
    d.classe = "TfSMMDFe";
    d.tabela = "MANIFESTO";
    d.chave = "MANIFESTO_ID";
    d.colunaEmpresa = "EMPRESAS_ID";
    d.tabelaEstado = "MANIFESTO_NUM";
    d.ligacaoEstado = "MANIFESTO_ID";
    d.sigla = "MDF-e";
    // Columns of MANIFESTO itself. What the detail query adds from joined tables, such as UF_CAR
    // or NUMERO_MDFE, is not listed, since the table has no such column to write.
    d.colunasGravadas = {
        "MANIFESTO_ID", "EMPRESAS_ID", "DATA_EMISSAO", "HORA_EMISSAO", "SERIE", "FORMA_EMISSAO", "TIPO_EMIT",
        "TIPO_TRANSPORTADOR", "TIPO_CARGA", "UF_CARGA", "UF_DESCARGA", "PROD_PRED", "EAN_PROD", "NCM_PROD",
        "CARGA_CEP", "DESCARGA_CEP", "CARGA_LATITUDE", "CARGA_LONGITUDE", "DESCARGA_LATITUDE", "DESCARGA_LONGITUDE",
        "UNID_CARGA", "PESO_CARGA", "VALOR_CARGA", "QUANT_CTE", "QUANT_NFE", "QUANT_MDFE", "RESPONSAVEL_SEGURO",
        "TIPO_PESSOA", "CPF", "CNPJ", "NOME", "NOME_FANTASIA"};

    GrupoDocumento descarga = municipios("MDFeInfMunicipiosD", "INFMUNICIPIOSCD", "MD");
    // The documents hang from the unloading municipality, not from the manifest: their link is
    // INFMUNICIPIOSCD_ID, the key of the group that holds them.
    descarga.grupos = {grupo("MDFeInfDoc", "INFDOCMANIFESTO", "DM", "INFMUNICIPIOSCD_ID", ", TD.CAPTION AS TIPODOC",
                             " LEFT JOIN ITEMSCOMBO TD ON TD.ITEMSCOMBO_ID = DM.TIPO_DOC")};
    // The road modal points at the same vehicle table three times, for the vehicle and two
    // trailers, hence the three aliases and the prefixes C1_ and C2_.
    GrupoDocumento modal = grupo("MDFeModRod", "MODALRODOVIARIOM", "MR", "MANIFESTO_ID",
                                 colunasVeiculo("VT", "") + colunasVeiculo("C1", "C1_") +
                                     colunasVeiculo("C2", "C2_"),
                                 " LEFT JOIN VEICULOSASSOC VT ON VT.VEICULOSASSOC_ID = MR.VEICULOSASSOC_ID"
                                 " LEFT JOIN VEICULOSASSOC C1 ON C1.VEICULOSASSOC_ID = MR.CARRETA_PRIMARIA_ID"
                                 " LEFT JOIN VEICULOSASSOC C2 ON C2.VEICULOSASSOC_ID = MR.CARRETA_SECUNDARIA_ID");
    // Published for the client's proxy; a road modal is removed with its manifest.
    modal.cancelaInerte = true;
    // Drivers, toll vouchers and CIOT are linked by the modal's key, so they are reached only
    // through a modal row; a manifest without one shows none of them.
    modal.grupos = {
        grupo("MDFeMotorista", "MODALROD_MOTORISTAM", "MM", "MODALRODOVIARIOM_ID",
              ", MO.CPF AS MOTORISTA_CPF, MO.NOME AS MOTORISTA_NOME",
              " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = MM.MOTORISTAS_ID"),
        grupo("MDFeValePedagio", "VALPEDAGIOMANIFESTO", "VP", "MODALRODOVIARIOM_ID",
              ", CASE VP.TIPO_PESSOA WHEN 'F' THEN VP.CPF_RESP WHEN 'J' THEN VP.CNPJ_RESP END AS CNPJ_CPF_RESP"),
        grupo("MDFeCIOT", "CIOT_MANIFESTO", "CI", "MODALRODOVIARIOM_ID", pessoa("CI")),
    };
    GrupoDocumento pagamento = GrupoPagamento("MANIFESTO_ID");
    // The manifest's own payment rows; those of its payment events have an event key.
    pagamento.condicao = "(PI.PG_OPER_MDFE_ID IS NULL OR PI.PG_OPER_MDFE_ID = 0)";

    // The list takes copies, so descarga, modal and pagamento must be complete by here; a subgroup
    // or condition set on them afterwards would not reach the declaration.
    d.grupos = {
        grupo("MDFeInfPercurso", "INFPERCURSO", "IP", "MANIFESTO_ID", ", UF.UF AS UF_PERCURSO",
              " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = IP.ESTADOS_ID"),
        municipios("MDFeInfMunicipiosC", "INFMUNICIPIOSC", "MC"),
        descarga,
        grupo("MDFeSeguro", "SEGUROMANIFESTO", "SG", "MANIFESTO_ID",
              ", SE.CNPJ AS CNPJ_SEGURADORA, SE.NOME AS NOME_SEGURADORA",
              " LEFT JOIN SEGURADORA SE ON SE.SEGURADORA_ID = SG.SEGURADORA_ID"),
        modal,
        pagamento,
    };
    return d;
}

// ---------------------------------------------------------------- the master

const char* const kJuncoes =
    " FROM MANIFESTO M"
    " LEFT JOIN MANIFESTO_NUM N ON N.MANIFESTO_ID = M.MANIFESTO_ID AND N.EMPRESAS_ID = M.EMPRESAS_ID"
    " LEFT JOIN ESTADOS UC ON UC.ESTADOS_ID = M.UF_CARGA"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = M.UF_DESCARGA"
    " LEFT JOIN ITEMSCOMBO TE ON TE.ITEMSCOMBO_ID = M.TIPO_EMIT"
    " LEFT JOIN ITEMSCOMBO FE ON FE.ITEMSCOMBO_ID = M.FORMA_EMISSAO"
    " LEFT JOIN ITEMSCOMBO UN ON UN.ITEMSCOMBO_ID = M.UNID_CARGA";

// The company's manifests in its current environment (an unnumbered one, or
// one whose number row has no environment, counts for both).
const char* const kCondicaoEmpresa =
    " WHERE M.EMPRESAS_ID = :EMPRESA AND (N.AMBIENTE = :AMBIENTE OR N.MANIFESTO_NUM_ID IS NULL OR N.AMBIENTE IS NULL)";

// Made to be followed by kJuncoes, which defines the aliases M, N, UC and UD and starts with the
// space this text lacks at its end.
const char* const kColunasLista =
    "SELECT M.MANIFESTO_ID, M.EMPRESAS_ID, M.DATA_EMISSAO, M.HORA_EMISSAO, M.SERIE, M.VALOR_CARGA, M.PESO_CARGA,"
    " M.PROD_PRED, M.EAN_PROD, M.NCM_PROD, M.CARGA_CEP, M.CARGA_LATITUDE, M.CARGA_LONGITUDE, M.DESCARGA_CEP,"
    " M.DESCARGA_LATITUDE, M.DESCARGA_LONGITUDE, UC.UF AS UF_CAR, UD.UF AS UF_DES, N.NUMERO AS NUMERO_MDFE,"
    " N.CHAVE_ACESSO, N.C_STATUS, N.STATUS";

// M.* already brings DATA_EMISSAO, HORA_EMISSAO and FORMA_EMISSAO of the manifest, so the number
// row's columns of the same names are answered with the suffix _N.
const char* const kColunasDetalhes =
    "SELECT M.*, UC.UF AS UF_CAR, UD.UF AS UF_DES, TE.CAPTION AS TIPO_EMITENTE, FE.CAPTION AS F_EMISSAO,"
    " UN.CAPTION AS UN_CARGA, N.MANIFESTO_NUM_ID, N.AMBIENTE, N.ENVIO_SIMULADO, N.FORMA_IMPRESSAO,"
    " N.FORMA_EMISSAO AS FORMA_EMISSAO_N, N.FIN_EMISSAO, N.NUMERO AS NUMERO_MDFE, N.CHAVE_ACESSO, N.C_STATUS,"
    " N.STATUS, N.HORA_EMISSAO AS HORA_EMISSAO_N, N.DATA_EMISSAO AS DATA_EMISSAO_N";

} // namespace

// Answers a fragment that starts with AND, so the query must already have its WHERE. 1, 2 and 3
// choose the letters A, E and C; another number adds no filter. The column is pasted into the SQL
// text, not bound, so it has to be a fixed name such as the "N.C_STATUS" passed below.
std::string CondicaoStatusMDFe(int status, const std::string& coluna)
{
    switch (status) {
    case 1: return " AND " + coluna + " = 'A'";
    case 2: return " AND " + coluna + " = 'E'";
    case 3: return " AND " + coluna + " = 'C'";
    default: return {};
    }
}

const DeclaracaoDocumento& TfSMMDFe::DeclaracaoMDFe()
{
    // Built on the first call, whichever comes first: the group registration below runs while the
    // program's statics are initialised, and a namespace-level object of another source file might
    // not exist yet at that moment.
    static const DeclaracaoDocumento d = declaracao();
    return d;
}

TfSMMDFe::TfSMMDFe() : TfSMDocumento(DeclaracaoMDFe()) {}

// ---------------------------------------------------------------- lists and details

Dataset TfSMMDFe::AbreMDFe_Id(int64_t empresa, int64_t id)
{
    // The environment is read from the database at each call. A manifest of another company, or
    // one numbered in another environment, gives an empty dataset and not an error.
    return AbreConsulta("FDQueryMDFe",
                        std::string(kColunasDetalhes) + kJuncoes + kCondicaoEmpresa +
                            " AND M.MANIFESTO_ID = :ID ORDER BY M.MANIFESTO_ID",
                        {{"EMPRESA", Value{empresa}},
                         {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), empresa)}},
                         {"ID", Value{id}}});
}

bool TfSMMDFe::Localiza(int64_t empresa, int64_t id)
{
    // The test of the id comes first, so zero or a negative id answers false without a query.
    // Saving and deleting use this same lookup, and so follow the company and environment rule of
    // the details.
    return id > 0 && !AbreMDFe_Id(empresa, id).isEmpty();
}

JsonText TfSMMDFe::MDFe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    // With a status chosen, unnumbered manifests drop out although kCondicaoEmpresa admits them:
    // their N.C_STATUS is null and equals no letter.
    std::string sql = std::string(kColunasLista) + kJuncoes + kCondicaoEmpresa + CondicaoStatusMDFe(AStatus, "N.C_STATUS");
    std::vector<std::pair<std::string, Value>> params{
        {"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), AEmp_Cod)}}};
    // The dates are day serials and filter only as a pair: with 45000 and 0 the period is ignored.
    // Within a period, manifests with no emission date in the number row are still listed.
    if (ADataInicial > 0 && ADataFinal > 0) {
        sql += " AND (N.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL OR N.DATA_EMISSAO IS NULL)";
        params.emplace_back("DATA_INICIAL", Value{trandor::Date::fromSerial(ADataInicial)});
        params.emplace_back("DATA_FINAL", Value{trandor::Date::fromSerial(ADataFinal)});
    }
    sql += " ORDER BY M.MANIFESTO_ID";
    return AbreConsultaJson("FDQueryMDFe", sql, params);
}

JsonText TfSMMDFe::MDFe_Detalhes(int AEmp_Cod, int AMDFe_Id)
{
    Dataset ds = AbreMDFe_Id(AEmp_Cod, AMDFe_Id);
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

bool TfSMMDFe::AbreDataSet(int AEmp_Cod)
{
    try {
        // The dataset is replaced only once the query has succeeded; on failure the answer is
        // false, without the reason, and mdfe_ keeps what it held.
        mdfe_ = AbreConsulta("FDQueryMDFe",
                             std::string(kColunasLista) + kJuncoes + kCondicaoEmpresa + " ORDER BY M.MANIFESTO_ID",
                             {{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                              {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), AEmp_Cod)}}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfSMMDFe::ImportaMDFe_AbreDataSet(int AEmp_Cod)
{
    try {
        // Id 0 stands for no manifest, as in Localiza, so this opens the columns of the master and
        // its groups without data. If the groups fail to open, the answer is false but mdfe_ has
        // already been replaced.
        mdfe_ = AbreMDFe_Id(AEmp_Cod, 0);
        AbreGrupos(mdfe_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- saving and deleting

JsonText TfSMMDFe::grava(ModoGravacao modo)
{
    // An empty body answers the JSON text null, the same answer as a save that gives no positive
    // id, so the caller cannot tell the two apart.
    if (ConteudoVazio())
        return JsonText{"null"};
    Json corpo = ConteudoJSON();
    auto id = GravaDocumento(corpo, modo, [this](int64_t empresa, int64_t m) { return Localiza(empresa, m); });
    if (!id || *id <= 0)
        return JsonText{"null"};
    return RetornoInteiroJSON(*id, "MANIFESTO_ID");
}

// Inserts, despite its name: Update is the inclusion here, and AcceptMDFe the edit.
JsonText TfSMMDFe::UpdateMDFe()
{
    return grava(ModoGravacao::Inclusao);
}

// The number in the call is ignored; what to edit comes from the request's body.
JsonText TfSMMDFe::AcceptMDFe(int)
{
    return grava(ModoGravacao::Edicao);
}

// Deletes the stored manifest through the document base; no cancellation event is sent from here.
void TfSMMDFe::CancelMDFe(int AEmp_Cod, int AMDFe_Id)
{
    ExcluiDocumento(AEmp_Cod, AMDFe_Id, [this](int64_t empresa, int64_t m) { return Localiza(empresa, m); });
}

// ---------------------------------------------------------------- clone

bool TfSMMDFe::ClonarMDFe(int AEmp_Cod, int AMDFe_Id)
{
    // Municipalities with their documents, CIOT and payments are not copied.
    const std::vector<std::string> copiados{"MDFeInfPercurso", "MDFeSeguro", "MDFeModRod", "MDFeMotorista",
                                            "MDFeValePedagio"};
    // Keys of the master and of the groups, which would tie the copy to the source's rows if they
    // went into the insert with their values.
    const std::vector<std::string> zerados{"MANIFESTO_ID", "INFPERCURSO_ID", "MODALRODOVIARIOM_ID",
                                           "SEGUROMANIFESTO_ID", "CIOT_MANIFESTO_ID", "MODALROD_MOTORISTAM_ID",
                                           "VALPEDAGIOMANIFESTO_ID"};
    Dataset fonte = AbreMDFe_Id(AEmp_Cod, AMDFe_Id);
    if (fonte.isEmpty())
        return false;
    // Only top-level groups are named. Drivers and toll vouchers are children of MDFeModRod, which
    // is why copiados lists them and this call does not.
    AbreGrupos(fonte, {"MDFeInfPercurso", "MDFeSeguro", "MDFeModRod"});
    // Taking element 0 relies on the test for an empty dataset above.
    Json objeto = platform::dataset::toJsonValue(fonte).at(0);
    PreparaCopia(objeto, copiados, zerados);

    // The empty function means no lookup of an existing manifest, as the copy is a new one. A copy
    // that is not saved throws, while a source that is not found answers false.
    auto novo = GravaDocumento(objeto, ModoGravacao::Inclusao, {});
    if (!novo)
        throw std::runtime_error("A cópia do MDF-e não foi gravada");
    // The insert carried over the source's emission date, postal codes and coordinates; this
    // overwrites them on the new row, in the same transaction, so the copy never commits with the
    // old ones.
    Query q(FDTransaction(), "UPDATE MANIFESTO SET DATA_EMISSAO = :DATA, HORA_EMISSAO = :HORA, CARGA_CEP = '',"
                             " DESCARGA_CEP = '', CARGA_LATITUDE = 0, CARGA_LONGITUDE = 0, DESCARGA_LATITUDE = 0,"
                             " DESCARGA_LONGITUDE = 0 WHERE MANIFESTO_ID = :ID");
    // The company's own clock, not the server's: the two may differ in time zone, and near
    // midnight in date as well.
    const trandor::DateTime agora = AgoraDaEmpresa(FDTransaction(), AEmp_Cod);
    q.set("DATA", Value{agora.date});
    q.set("HORA", Value{agora.time.format()});
    q.set("ID", Value{*novo});
    q.execute();
    return true;
}

// ---------------------------------------------------------------- stored XML

JsonText TfSMMDFe::buscaXML(int64_t empresa, int64_t id, const char* letra)
{
    // The letter is matched against the XML row's own status, not the manifest's: a closed
    // manifest (C_STATUS 'E') still answers its authorised XML under 'A'. The join is an inner
    // one, so a manifest with no XML of that kind gives an empty list.
    Query q(FDTransaction(), "SELECT N.NUMERO, N.CHAVE_ACESSO, X.ARQ_NOME, X.RECIBO, X.PROTOCOLO, X.ARQ_XML, N.C_STATUS"
                             " FROM MANIFESTO_NUM N JOIN MANIFESTO_XML X ON X.MANIFESTO_NUM_ID = N.MANIFESTO_NUM_ID"
                             " WHERE N.EMPRESAS_ID = :EMPRESA AND N.MANIFESTO_ID = :ID AND X.C_STATUS_XML = :LETRA");
    q.set("EMPRESA", Value{empresa});
    q.set("ID", Value{id});
    q.set("LETRA", Value{std::string(letra)});
    Dataset ds = q.open("FDQuery");
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMMDFe::BuscaXML_Autorizado(int AEmp_Cod, int AMDFe_Id)
{
    return buscaXML(AEmp_Cod, AMDFe_Id, "A");
}

JsonText TfSMMDFe::BuscaXML_Cancelado(int AEmp_Cod, int AMDFe_Id)
{
    return buscaXML(AEmp_Cod, AMDFe_Id, "C");
}

// The letter P exists only among the stored XML here; CondicaoStatusMDFe has no number for it.
JsonText TfSMMDFe::BuscaXML_Contingencia(int AEmp_Cod, int AMDFe_Id)
{
    return buscaXML(AEmp_Cod, AMDFe_Id, "P");
}

JsonText TfSMMDFe::BuscaXML_Encerrado(int AEmp_Cod, int AMDFe_Id)
{
    return buscaXML(AEmp_Cod, AMDFe_Id, "E");
}

// ---------------------------------------------------------------- report data

JsonText TfSMMDFe::relatorio(int64_t empresa, int status, int dataIni, int dataFim, bool detalhado)
{
    // The captions as the reports show them: the detailing the caption, the
    // values the item's code, " - " and the caption.
    auto texto = [&](const std::string& a) {
        // For an item with code 1 and caption "Normal" the detailing shows "Normal" and the values
        // "1 - Normal". In SQL a null code makes the whole joined text null, even when the caption
        // is there.
        return detalhado ? a + ".CAPTION" : a + ".CTE_LEGENDA || ' - ' || " + a + ".CAPTION";
    };
    std::string sql = "SELECT M.*";
    if (!detalhado)
        sql += ", MR.MODALRODOVIARIOM_ID, MR.VEICULOSASSOC_ID, MR.CARRETA_PRIMARIA_ID, MR.CARRETA_SECUNDARIA_ID";
    sql += ", UC.NOME_UF AS UFCARGA_NOME, UD.NOME_UF AS UFDESCARGA_NOME, " + texto("FE") + " AS C_FORMA_EMISSAO, " +
           texto("RS") + " AS C_RESP_SEGURO, " + texto("TE") + " AS C_TIPO_EMIT, " + texto("TT") +
           " AS C_TIPO_TRANSP, " + texto("UN") +
           " AS C_UNIDCARGA, N.NUMERO AS NUMERO_MDFE, N.CHAVE_ACESSO, N.C_STATUS, UPPER(N.STATUS) AS STATUS,"
           " N.DATA_EMISSAO AS DATA_EMISSAO_N, N.HORA_EMISSAO AS HORA_EMISSAO_N" +
           kJuncoes +
           " LEFT JOIN ITEMSCOMBO RS ON RS.ITEMSCOMBO_ID = M.RESPONSAVEL_SEGURO"
           " LEFT JOIN ITEMSCOMBO TT ON TT.ITEMSCOMBO_ID = M.TIPO_TRANSPORTADOR";
    // A row per modal: a manifest with two modal rows appears twice in the values report, so
    // adding up its M columns would count it twice. The detailing leaves this join out and gets
    // the modal as a group.
    if (!detalhado)
        sql += " LEFT JOIN MODALRODOVIARIOM MR ON MR.MANIFESTO_ID = M.MANIFESTO_ID";
    // Requiring a number drops the manifests that the LEFT JOIN kept without a number row. Unlike
    // the lists, the report does not filter by environment.
    sql += " WHERE M.EMPRESAS_ID = :EMPRESA AND N.NUMERO IS NOT NULL" + CondicaoStatusMDFe(status, "N.C_STATUS");
    std::vector<std::pair<std::string, Value>> params{{"EMPRESA", Value{empresa}}};
    // There is no IS NULL alternative as in MDFe: once a period is given, a manifest without an
    // emission date is left out.
    if (dataIni > 0 && dataFim > 0) {
        sql += " AND N.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL";
        params.emplace_back("DATA_INICIAL", Value{trandor::Date::fromSerial(dataIni)});
        params.emplace_back("DATA_FINAL", Value{trandor::Date::fromSerial(dataFim)});
    }
    // The alias MR is joined only in the values report, so the detailing must not sort by it.
    sql += detalhado ? " ORDER BY N.C_STATUS, M.MANIFESTO_ID"
                     : " ORDER BY N.C_STATUS, M.DATA_EMISSAO, M.MANIFESTO_ID, MR.MODALRODOVIARIOM_ID";
    if (!detalhado)
        return AbreConsultaJson("FDQueryMDFe", sql, params);
    // The detailing needs the dataset itself, to open the groups under each manifest before it
    // becomes JSON; the values report is flat and goes straight to text.
    Dataset ds = AbreConsulta("FDQueryMDFe", sql, params);
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMMDFe::Rel_MDFe_Detalhamento(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    return relatorio(AEmp_Cod, AStatus, ADataInicial, ADataFinal, true);
}

JsonText TfSMMDFe::Rel_MDFe_Valores(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    return relatorio(AEmp_Cod, AStatus, ADataInicial, ADataFinal, false);
}

// ---------------------------------------------------------------- import

namespace {

// The refusals of an import reach the caller as 400 with their reason.
template <class F>
auto recusaComMotivo(F f)
{
    // Only a refusal is translated; other exceptions pass unchanged, and so does the value that f
    // returns.
    try {
        return f();
    } catch (const ImportacaoRecusada& e) {
        throw ErroRequisicao(e.what());
    }
}

} // namespace

ResultadoImportacao TfSMMDFe::importa(int64_t empresa, std::string xml)
{
    // A blank text is no error: the answer is simply "not imported", with no notice.
    if (AparaTexto(xml).empty())
        return {};
    // Only the first document of the text is imported, byte for byte as
    // received; it is parsed once, for its signature, and its model is read
    // once, from what the signature vouches for.
    std::string guardado = ConfereTextoImportado(std::move(xml), {"</mdfeProc>", "</procMDFe>", "</MDFe>"});
    ConfereEmpresa(FDTransaction(), empresa);
    // A quick look for the closing tag before anything goes to disk: an event's XML, for instance,
    // is well-formed and passes the check above but has no such tag.
    if (guardado.find("</MDFe>") == std::string::npos)
        throw ErroRequisicao("O XML não é um MDF-e");
    // The text received waits on disk for the import's turn (one import at
    // a time reads its document and writes its rows) and for the store.
    const TextoGuardado recebido(*this, std::move(guardado));
    // Held until the method returns. ExecutaImportacao takes the same lock again below, which
    // works only because the mutex is recursive and the thread is the same.
    const std::lock_guard<std::recursive_mutex> vez(TravaImportadores());
    fisc::mdfe::TMDFe modelo;
    bool cadeia = false;
    recusaComMotivo([&] {
        // The signature has to come first: the model is read from the text it vouches for, and the
        // protocol and certificate checks compare against its digest and certificate. Only
        // TextoAssinado is moved out of the result, whose other fields are still needed below.
        auto a = ConfereAssinatura(recebido.Texto(), "MDFe", "infMDFe", "protMDFe", "MDF-e");
        LerModeloAssinado<fisc::mdfe::TMDFeR>(modelo, std::move(a.TextoAssinado), "MDF-e");
        const auto& p = modelo.procMDFe;
        ConfereProtocolo(modelo.infMDFe.Id, "MDFe", p.chMDFe, p.cStat, p.nProt, p.digVal, a.DigestValue, "MDF-e");
        // The certificate is judged at the moment of emission, not today, so an old manifest is
        // not refused because its certificate has expired since.
        cadeia = ConfereCertificado(*this, a, modelo.emit.CNPJCPF, modelo.Ide.dhEmi, "MDF-e");
        return true;
    });
    const bool ok = recusaComMotivo([&] {
        // The importer gets the text as received, read again from disk, not the signed part the
        // model came from.
        return ExecutaImportacao(
            *this, [&] { return TImportacaoMDFe(*this, modelo, empresa, recebido.Texto()).SalvarMDFe(); });
    });
    if (!ok)
        return {};
    // Reached only after the import has committed, so the log entry and the notice speak of a
    // manifest that is really stored.
    if (!cadeia)
        return AceitoSemCadeia("MDF-e " + modelo.procMDFe.chMDFe, empresa, modelo.emit.CNPJCPF);
    return {true, {}};
}

ResultadoImportacao TfSMMDFe::ImportaMDFe_ArquivoXML(int AEmp_Cod)
{
    if (ConteudoVazio())
        return {};
    // The file's bytes straight from the request, whose text then goes: only
    // the XML stays for the import.
    auto xml = BytesDoUpload(ConteudoRequisicao());
    if (!xml) {
        // Called for its exception alone. Text that is valid JSON but not an upload form passes it
        // and answers "not imported".
        ConteudoJSON();   // a text that is no JSON at all is refused (400)
        return {};
    }
    // The bytes are already in a string of their own; from here on the request's content must not
    // be read again.
    LiberaConteudo();
    return importa(AEmp_Cod, std::move(*xml));
}

ResultadoImportacao TfSMMDFe::ImportaMDFe(int AEmp_Cod, std::string aXMLManifesto)
{
    return importa(AEmp_Cod, std::move(aXMLManifesto));
}

ResultadoImportacao TfSMMDFe::ImportaEvento(int AEmp_Cod, std::string aXMLEvento)
{
    if (AparaTexto(aXMLEvento).empty())
        return {};
    // Called for its checks only: it gets a copy and its answer is dropped, so aXMLEvento stays
    // whole for the signature and for the store.
    ConfereTextoImportado(aXMLEvento);
    ConfereEmpresa(FDTransaction(), AEmp_Cod);
    fisc::mdfe::TEventoMDFe evento;
    // Starts as true because the event types that return early below never have their certificate
    // checked, and they must not produce a notice.
    bool cadeia = true;
    std::string cnpj;
    recusaComMotivo([&] {
        const auto a = ConfereAssinatura(aXMLEvento, "eventoMDFe", "infEvento", "retEventoMDFe", "evento");
        try {
            if (!evento.LerXMLFromString(a.TextoAssinado) || evento.Evento.Count() == 0)
                throw ImportacaoRecusada("O XML não é um evento de MDF-e");
        } catch (const ImportacaoRecusada&) {
            // A refusal is itself a std::exception; without this rethrow the handler below would
            // wrap its message in a second one.
            throw;
        } catch (const std::exception& e) {
            throw ImportacaoRecusada(std::string("O XML não é um evento de MDF-e legível: ") + e.what());
        }
        // Only the first event of the text is looked at; the test of Count above guarantees that
        // it exists.
        const auto& ev = evento.Evento.Items(0);
        const auto& ret = ev.RetInfEvento;
        // Only a cancellation or a closing changes what is stored: it must
        // be the issuer's and registered by the authority. Any other event
        // changes nothing once its manifest is found.
        const auto tipo = ev.InfEvento.TpEvento;
        if (tipo != fisc::TdfeTpEvento::teCancelamento && tipo != fisc::TdfeTpEvento::teEncerramento)
            return true;
        // The event counts as registered only with a protocol number and status 135 or 136; one
        // without the other is refused.
        if (ret.nProt.empty() || (ret.cStat != 135 && ret.cStat != 136))
            throw ImportacaoRecusada("Evento sem registro da autoridade");
        if (ret.chMDFe != ev.InfEvento.Chave)
            throw ImportacaoRecusada("Registro do evento não corresponde à chave do MDF-e");
        const std::string& chave = ev.InfEvento.Chave;
        // The issuer is taken from the access key, which carries it among its 44 digits. A key of
        // another length yields an empty issuer and is refused on the next line, so the extraction
        // never gets a malformed length.
        const std::string emitente = chave.size() == 44 ? fisc::ExtrairCNPJCPFChaveAcesso(chave) : std::string();
        if (emitente.empty() || ev.InfEvento.CNPJCPF != emitente)
            throw ImportacaoRecusada("O evento não é do emitente do MDF-e");
        cadeia = ConfereCertificado(*this, a, ev.InfEvento.CNPJCPF, ev.InfEvento.DataEvento, "evento");
        // Kept outside the lambda because the signature result ends with it, and the notice after
        // the import needs this number.
        cnpj = a.Certificado.CNPJ;
        return true;
    });
    const bool ok = recusaComMotivo([&] {
        // Every event type gets here, also those let through early without the registration,
        // issuer and certificate checks; SalvarEventoMDFe must therefore change stored data only
        // for the two checked types.
        return ExecutaImportacao(
            *this, [&] { return TImportacaoMDFe(*this, evento, AEmp_Cod, aXMLEvento).SalvarEventoMDFe(); });
    });
    if (!ok)
        return {};
    if (!cadeia) {
        const auto& inf = evento.Evento.Items(0).InfEvento;
        return AceitoSemCadeia("Evento " + inf.Id + " do MDF-e " + inf.Chave, AEmp_Cod, cnpj);
    }
    return {true, {}};
}

// ---------------------------------------------------------------- publication

namespace {

const RegistraClasse<TfSMMDFe> classe("TfSMMDFe");
// The methods that only query are published through leitura, and the four that write through the
// plain form; a new method belongs with its like.
const RegistraMetodos<TfSMMDFe> metodos("TfSMMDFe", [](auto& m) {
    m.leitura("MDFe", &TfSMMDFe::MDFe);
    m.leitura("MDFe_Detalhes", &TfSMMDFe::MDFe_Detalhes);
    m("UpdateMDFe", &TfSMMDFe::UpdateMDFe);
    m("AcceptMDFe", &TfSMMDFe::AcceptMDFe);
    m("CancelMDFe", &TfSMMDFe::CancelMDFe);
    m.leitura("AbreDataSet", &TfSMMDFe::AbreDataSet);
    m.leitura("ImportaMDFe_AbreDataSet", &TfSMMDFe::ImportaMDFe_AbreDataSet);
    m("ClonarMDFe", &TfSMMDFe::ClonarMDFe);
    m.leitura("BuscaXML_Autorizado", &TfSMMDFe::BuscaXML_Autorizado);
    m.leitura("BuscaXML_Cancelado", &TfSMMDFe::BuscaXML_Cancelado);
    m.leitura("BuscaXML_Contingencia", &TfSMMDFe::BuscaXML_Contingencia);
    m.leitura("BuscaXML_Encerrado", &TfSMMDFe::BuscaXML_Encerrado);
    m.leitura("Rel_MDFe_Detalhamento", &TfSMMDFe::Rel_MDFe_Detalhamento);
    m.leitura("Rel_MDFe_Valores", &TfSMMDFe::Rel_MDFe_Valores);
});
// The imports answer their Boolean and, when the certificate's chain was not
// checked, the notice after it.
template <class... A>
FuncaoMetodo importacao(ResultadoImportacao (TfSMMDFe::*m)(A...))
{
    // The parameter types come from the method pointer and each argument is converted by position:
    // for ImportaMDFe(int, std::string), text 0 becomes the int and text 1 the XML.
    return [m](TfServerMethods& base, const std::vector<std::string>& args) {
        // A cast to a reference throws std::bad_cast when the object is of another class, so the
        // method never runs on a wrong one.
        auto& obj = dynamic_cast<TfSMMDFe&>(base);
        auto chama = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (obj.*m)(detail::converte<std::decay_t<A>>(args, I)...);
        };
        return RespostaImportacao(obj, chama(std::index_sequence_for<A...>{}));
    };
}
// The lambda is called on the spot, so the imports are registered during static initialisation;
// the bool exists only to make that happen.
const bool importacoes = [] {
    auto& r = RegistroClasses::instancia();
    // POST TfSMMDFe/%22ImportaMDFe_ArquivoXML%22/{AEmp_Cod}: the quoted name is taken as it is.
    r.registraMetodo("TfSMMDFe", "ImportaMDFe", importacao(&TfSMMDFe::ImportaMDFe));
    r.registraMetodo("TfSMMDFe", "ImportaEvento", importacao(&TfSMMDFe::ImportaEvento));
    r.registraMetodo("TfSMMDFe", "ImportaMDFe_ArquivoXML", importacao(&TfSMMDFe::ImportaMDFe_ArquivoXML));
    // The two update names run the same methods as the plain ones, only wrapped in ComCorpo.
    r.registraMetodo("TfSMMDFe", "updateImportaMDFe", ComCorpo(importacao(&TfSMMDFe::ImportaMDFe)));
    r.registraMetodo("TfSMMDFe", "updateImportaEvento", ComCorpo(importacao(&TfSMMDFe::ImportaEvento)));
    return true;
}();
const bool grupos = (RegistraGruposDocumento<TfSMMDFe>(TfSMMDFe::DeclaracaoMDFe()), true);

} // namespace

} // namespace trandor::server
