/*
 * Reads, writes, clones and deletes a document row with its detail tables by handing a
 * declaration, built once here, to the TfSMDocumento engine. Reads of documents start from
 * kSelect, to which callers append their conditions and order. Inserts and edits meet in grava,
 * while a clone reads a document back as JSON, prepares it and inserts it through the same
 * GravaDocumento. Localiza is the lookup given to grava's writes and to deletion, so it applies
 * the same company and environment rule as the reads. Static objects at the end register the class
 * before its methods and detail groups.
 */
#include "server/services/uSMCTeOS.h"

#include "server/services/CondicaoChaves.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include "common/DateTime.h"

#include <array>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;

namespace {

// Derives a group's names from its table and name: "SEGURO_OS" gives the key "SEGURO_OS_ID", and
// "CTeOSSeguro" gives the delete method "Cancel_CTeOSSeguro". The text in sqlExtra and joins is
// pasted in unchanged, so it must start with its own comma or space and use the same alias as the
// one passed in.
GrupoDocumento grupo(std::string nome, std::string tabela, std::string alias, std::string sqlExtra = {},
                     std::string joins = {})
{
    GrupoDocumento g;
    g.nome = nome;
    g.tabela = tabela;
    g.chave = tabela + "_ID";
    g.ligacao = "CONHECIMENTO_OS_ID";
    g.alias = alias;
    g.sql = "SELECT " + alias + ".*" + sqlExtra + " FROM " + tabela + " " + alias + joins;
    g.metodoCancela = "Cancel_" + nome;
    return g;
}

DeclaracaoDocumento declaracao()
{
    DeclaracaoDocumento d;
    d.classe = "TfSMCTeOS";
    d.tabela = "CONHECIMENTO_OS";
    d.chave = "CONHECIMENTO_OS_ID";
    d.colunaEmpresa = "EMPRESAS_ID";
    d.tabelaEstado = "CONHECIMENTO_NUM_OS";
    d.ligacaoEstado = "CONHECIMENTO_OS_ID";
    d.sigla = "CT-e OS";
    // Number, access key and status are not listed because they belong to CONHECIMENTO_NUM_OS;
    // kSelect only joins them in for reading.
    d.colunasGravadas = {
        "CONHECIMENTO_OS_ID", "EMPRESAS_ID", "SERIE", "NATOP_ID", "FINALIDADE_ID", "TIPO_SERVICO", "TOMADOR_ID",
        "MOTORISTAS_ID", "VEICULOSASSOC_ID", "MUNICIPIOS_ID_ORIGEM", "MUNICIPIOS_ID_DESTINO", "TIPO_FRETAMENTO_ID",
        "DATA_FRETAMENTO", "HORA_FRETAMENTO", "CONDPAG_ID", "DESC_SERVICO", "QUANT_CARGA", "CARAC_TRANS",
        "CARAC_SERV", "OBSERV_GERAL", "VAL_TOTPREST", "VAL_RECEB", "VAL_TOTTRIB", "ST_ID", "PERC_RED_BC",
        "VAL_BASE_CALC_ICMS", "PERC_ALIQUOTA_ICMS", "VAL_ICMS", "VAL_CRED", "INF_ADFISCO"};
    d.grupos = {
        grupo("CTeOSCompValPrest", "COMP_VALPREST_OS", "CV"),
        grupo("CTeOSDuplicata", "DUPLICATA_OS", "DU"),
        grupo("CTeOSInfDoc", "INFDOC_OS", "IDO"),
        grupo("CTeOSInfPercurso", "INFPERCURSO_OS", "IP", ", UF.UF AS UF_PERCURSO",
              " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = IP.ESTADOS_ID"),
        grupo("CTeOSSeguro", "SEGURO_OS", "SG", ", RS.CAPTION AS RESPONSAVEL",
              " LEFT JOIN ITEMSCOMBO RS ON RS.ITEMSCOMBO_ID = SG.RESP_SEGURO_ID"),
        grupo("CTeOSObsCont", "OBSERVCONT_OS", "OC"),
        grupo("CTeOSObsFisco", "OBSERVFISCO_OS", "OBF"),
    };
    return d;
}

// Ends inside the WHERE clause, so callers can go on with " AND ..." and must bind EMPRESA and
// AMBIENTE. A document with no number row has a null N.AMBIENTE and is kept by the IS NULL branch;
// one whose number rows all belong to another environment drops out.
const char* const kSelect =
    "SELECT C.*, UO.ESTADOS_ID AS UF_ORIG_ID, UO.UF AS UF_ORIG_UF, UO.NOME_UF AS UF_ORIG_NOME,"
    " MO.COD_MUNICIPIO AS COD_MUN_ORIGEM, MO.NOME_MUNICIPIO AS MUN_ORIGEM, UD.ESTADOS_ID AS UF_DEST_ID,"
    " UD.UF AS UF_DEST_UF, UD.NOME_UF AS UF_DEST_NOME, MD.COD_MUNICIPIO AS COD_MUN_DESTINO,"
    " MD.NOME_MUNICIPIO AS MUN_DESTINO, TM.NOME AS NOME_TOMADOR, VE.DESCRICAO AS DESC_VEICULO,"
    " MT.NOME AS NOME_MOTORISTA, CAST(C.NATOP_ID AS VARCHAR(11)) || ' - ' || NT.ROTULO AS NATUREZA,"
    " NT.CFOP AS CFOP, STT.CODIGO || ' - ' || STT.ROTULO AS SIT_TRIBUTARIA, CP.NOME AS NOME_CONDPAG,"
    " N.AMBIENTE, N.ENVIO_SIMULADO,"
    " N.FORMA_IMPRESSAO, N.FORMA_EMISSAO, N.FIN_EMISSAO, N.NUMERO, N.CHAVE_ACESSO, N.C_STATUS, N.STATUS,"
    " N.HORA_EMISSAO, N.DATA_EMISSAO, TS.CAPTION AS TIPO_SERV_CAPTION, FI.CAPTION AS FINALIDADE_CAPTION"
    " FROM CONHECIMENTO_OS C"
    " LEFT JOIN CONHECIMENTO_NUM_OS N ON N.CONHECIMENTO_OS_ID = C.CONHECIMENTO_OS_ID"
    " AND N.EMPRESAS_ID = C.EMPRESAS_ID"
    " LEFT JOIN MUNICIPIOS MO ON MO.MUNICIPIOS_ID = C.MUNICIPIOS_ID_ORIGEM"
    " LEFT JOIN ESTADOS UO ON UO.ESTADOS_ID = MO.ESTADOS_ID"
    " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = C.MUNICIPIOS_ID_DESTINO"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
    " LEFT JOIN CLIENTES TM ON TM.CLIENTES_ID = C.TOMADOR_ID"
    " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = C.VEICULOSASSOC_ID"
    " LEFT JOIN MOTORISTAS MT ON MT.MOTORISTAS_ID = C.MOTORISTAS_ID"
    " LEFT JOIN NATOP NT ON NT.NATOP_ID = C.NATOP_ID"
    " LEFT JOIN ST STT ON STT.ST_ID = C.ST_ID"
    " LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = C.CONDPAG_ID"
    " LEFT JOIN ITEMSCOMBO TS ON TS.ITEMSCOMBO_ID = C.TIPO_SERVICO"
    " LEFT JOIN ITEMSCOMBO FI ON FI.ITEMSCOMBO_ID = C.FINALIDADE_ID"
    " WHERE C.EMPRESAS_ID = :EMPRESA AND (N.AMBIENTE = :AMBIENTE OR N.AMBIENTE IS NULL)";

// The three filters of the list, in the order they arrive.
const std::array<const char*, 3> kFiltros = {"VEICULOSASSOC_ID", "MOTORISTAS_ID", "TOMADOR_ID"};

} // namespace

const DeclaracaoDocumento& TfSMCTeOS::DeclaracaoCTeOS()
{
    static const DeclaracaoDocumento d = declaracao();
    return d;
}

TfSMCTeOS::TfSMCTeOS() : TfSMDocumento(DeclaracaoCTeOS()) {}

// Gives an empty dataset for an unknown id, another company's document or one numbered only in
// another environment. Detail groups are not opened here; callers that need them call AbreGrupos
// on the result.
Dataset TfSMCTeOS::AbreCTeOS_Id(int64_t empresa, int64_t id)
{
    return AbreConsulta("FDQueryCTeOS",
                        std::string(kSelect) + " AND C.CONHECIMENTO_OS_ID = :ID ORDER BY C.CONHECIMENTO_OS_ID",
                        {{"EMPRESA", Value{empresa}},
                         {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), empresa)}},
                         {"ID", Value{id}}});
}

bool TfSMCTeOS::Localiza(int64_t empresa, int64_t id)
{
    // An id of 0 or less is refused before a query is run.
    return id > 0 && !AbreCTeOS_Id(empresa, id).isEmpty();
}

// Builds the statement and its parameters side by side: each condition that uses a placeholder
// must add its value to params before the query is opened.
JsonText TfSMCTeOS::CTeOS(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    // Filters by position; a missing field, or one that is JSON but not an
    // array, ends the filters; a text that is not JSON leaves only its own off.
    std::vector<std::vector<int64_t>> filtros(kFiltros.size());
    auto campos = CamposConteudo();
    // The position alone decides the column. The fields "[5]", "[]" and "[8,9]" give vehicle 5, no
    // driver ids and takers 8 and 9. Fields after the third are ignored, and an element that
    // yields no integer is left out.
    for (size_t p = 0; p < kFiltros.size() && p < campos.size(); ++p) {
        Json lista = Json::parse(campos[p].second, nullptr, false);
        if (lista.is_discarded())
            continue;
        if (!lista.is_array())
            break;
        for (const auto& e : lista)
            if (auto id = InteiroDoCorpo(e, kFiltros[p]))
                filtros[p].push_back(*id);
    }
    std::string sql = kSelect;
    // A status other than 1 or 2 adds no condition. With 1 or 2, documents without a number row
    // disappear too, since their C_STATUS is null and equals neither letter.
    if (AStatus == 1)
        sql += " AND N.C_STATUS = 'A'";
    else if (AStatus == 2)
        sql += " AND N.C_STATUS = 'C'";
    std::vector<std::pair<std::string, Value>> params{
        {"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), AEmp_Cod)}}};
    // Both ends of the period are needed; with just one above zero there is no date limit at all.
    // Documents with no issue date stay in the list whatever the period.
    if (ADataInicial > 0 && ADataFinal > 0) {
        sql += " AND (N.DATA_EMISSAO BETWEEN :DATAINI AND :DATAFIN OR N.DATA_EMISSAO IS NULL)";
        params.emplace_back("DATAINI", Value{trandor::Date::fromSerial(ADataInicial)});
        params.emplace_back("DATAFIN", Value{trandor::Date::fromSerial(ADataFinal)});
    }
    // The prefixes F0_, F1_ and F2_ keep the parameters of the three lists apart within one
    // statement. The "C." is needed because joined tables have columns of the same name, such as
    // VE.VEICULOSASSOC_ID.
    for (size_t p = 0; p < kFiltros.size(); ++p)
        sql += CondicaoLista(FDTransaction(), std::string("C.") + kFiltros[p], filtros[p],
                             "F" + std::to_string(p) + "_", params);
    // Added last, because SQL accepts no further condition after ORDER BY.
    sql += " ORDER BY C.CONHECIMENTO_OS_ID";
    return AbreConsultaJson("FDQueryCTeOS", sql, params);
}

JsonText TfSMCTeOS::CTeOS_Detalhes(int AEmp_Cod, int ACTeOS_Id)
{
    Dataset ds = AbreCTeOS_Id(AEmp_Cod, ACTeOS_Id);
    // Must run before the conversion to JSON, so that the detail rows are part of the answer.
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

// Answers the text "null" both for an empty body and when the engine returns no positive id;
// otherwise it answers the id of the written document.
JsonText TfSMCTeOS::grava(ModoGravacao modo)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto id = GravaDocumento(ConteudoJSON(), modo, [this](int64_t empresa, int64_t c) { return Localiza(empresa, c); });
    if (!id || *id <= 0)
        return JsonText{"null"};
    return RetornoInteiroJSON(*id, "CONHECIMENTO_OS_ID");
}

// Despite its name this is the insert; AcceptCTeOS is the edit.
JsonText TfSMCTeOS::UpdateCTeOS()
{
    return grava(ModoGravacao::Inclusao);
}

// The argument is not used: the document to edit is determined from the request body.
JsonText TfSMCTeOS::AcceptCTeOS(int)
{
    return grava(ModoGravacao::Edicao);
}

void TfSMCTeOS::CancelCTeOS(int AEmp_Cod, int ACTeOS_Id)
{
    ExcluiDocumento(AEmp_Cod, ACTeOS_Id, [this](int64_t empresa, int64_t c) { return Localiza(empresa, c); });
}

// Kept for the client's proxy, which never calls it: the CT-e OS has no
// check of its taker.
bool TfSMCTeOS::TomadorFoiAlterado(int, int, std::string)
{
    return false;
}

// Kept for the client's proxy, which never calls it.
bool TfSMCTeOS::ExisteChaveGravada(int, std::string)
{
    return false;
}

// Returns false when the source is not found, and throws when the copy yields no id, so false does
// not stand for a failed write.
bool TfSMCTeOS::ClonarCTeOS(int AEmp_Cod, int ACTeOS_Id)
{
    Dataset fonte = AbreCTeOS_Id(AEmp_Cod, ACTeOS_Id);
    if (fonte.isEmpty())
        return false;
    // The groups have to be open before the conversion below, or the copy would hold the main row
    // alone.
    AbreGrupos(fonte);
    Json objeto = platform::dataset::toJsonValue(fonte).at(0);
    std::vector<std::string> copiados;
    // Group names come from the declaration, so a group added to declaracao() is included here
    // without a change.
    for (const auto& g : Declaracao().grupos)
        copiados.push_back(g.nome);
    // This list of keys is written by hand: the document's own key and one for each of the seven
    // groups. A new group needs its key added here as well, unlike its name, which the loop above
    // picks up.
    PreparaCopia(objeto, copiados,
                 {"CONHECIMENTO_OS_ID", "COMP_VALPREST_OS_ID", "DUPLICATA_OS_ID", "INFDOC_OS_ID", "INFPERCURSO_OS_ID",
                  "OBSERVCONT_OS_ID", "OBSERVFISCO_OS_ID", "SEGURO_OS_ID"});
    // Goes in as an insert with no lookup function, since the copy is a new document and there is
    // no existing one to find.
    if (!GravaDocumento(objeto, ModoGravacao::Inclusao, {}))
        throw std::runtime_error("A cópia do CT-e OS não foi gravada");
    return true;
}

// Reaches the XML through its number row, which carries the company and the document. The
// conditions on N discard XML rows without a number row, so the LEFT JOIN acts as an inner one.
// The letter is compared with the status stored beside the XML, not with the number's current
// status, which is returned as C_STATUS; the two can differ.
JsonText TfSMCTeOS::buscaXML(int64_t empresa, int64_t id, const char* letra)
{
    Query q(FDTransaction(), "SELECT N.NUMERO, N.CHAVE_ACESSO, X.ARQ_NOME, X.RECIBO, X.PROTOCOLO, X.ARQ_XML, N.C_STATUS"
                             " FROM CONHECIMENTO_XML_OS X"
                             " LEFT JOIN CONHECIMENTO_NUM_OS N ON N.CONHECIMENTO_NUM_OS_ID = X.CONHECIMENTO_NUM_OS_ID"
                             " WHERE N.EMPRESAS_ID = :EMPRESA AND N.CONHECIMENTO_OS_ID = :ID AND X.C_STATUS_XML = :LETRA");
    q.set("EMPRESA", Value{empresa});
    q.set("ID", Value{id});
    q.set("LETRA", Value{std::string(letra)});
    Dataset ds = q.open("FDQuery");
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMCTeOS::BuscaXML_Autorizado(int AEmp_Cod, int ACTeOS_Id)
{
    return buscaXML(AEmp_Cod, ACTeOS_Id, "A");
}

JsonText TfSMCTeOS::BuscaXML_Cancelado(int AEmp_Cod, int ACTeOS_Id)
{
    return buscaXML(AEmp_Cod, ACTeOS_Id, "C");
}

namespace {

const RegistraClasse<TfSMCTeOS> classe("TfSMCTeOS");
// Methods that just read are registered through leitura, those that write through the plain call;
// a new method has to be put on the right side. The quoted names are what callers use, so renaming
// a C++ method need not change them.
const RegistraMetodos<TfSMCTeOS> metodos("TfSMCTeOS", [](auto& m) {
    m.leitura("CTeOS", &TfSMCTeOS::CTeOS);
    m.leitura("CTeOS_Detalhes", &TfSMCTeOS::CTeOS_Detalhes);
    m("AcceptCTeOS", &TfSMCTeOS::AcceptCTeOS);
    m("UpdateCTeOS", &TfSMCTeOS::UpdateCTeOS);
    m("CancelCTeOS", &TfSMCTeOS::CancelCTeOS);
    m.leitura("TomadorFoiAlterado", &TfSMCTeOS::TomadorFoiAlterado);
    m("ClonarCTeOS", &TfSMCTeOS::ClonarCTeOS);
    m.leitura("BuscaXML_Autorizado", &TfSMCTeOS::BuscaXML_Autorizado);
    m.leitura("BuscaXML_Cancelado", &TfSMCTeOS::BuscaXML_Cancelado);
    m.leitura("ExisteChaveGravada", &TfSMCTeOS::ExisteChaveGravada);
});
// Runs after the two objects above, as static objects of one source file are initialised in the
// order they are defined.
const bool grupos = (RegistraGruposDocumento<TfSMCTeOS>(TfSMCTeOS::DeclaracaoCTeOS()), true);

} // namespace

} // namespace trandor::server
