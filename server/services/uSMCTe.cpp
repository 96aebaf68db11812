/*
 * Reads, saves, deletes, clones and reports CT-e documents, each a CONHECIMENTO row with a tree of
 * child groups. A declaration describes that tree once, and the base class uses it to open groups
 * and save documents. Lists and details start from the CT-e row and add its number row if there is
 * one, while reports start from the number row. Party filters from the request body become SQL
 * conditions through CondicaoLista, which may write keys to the transaction, so condition and
 * query must share it. Clones pass through the JSON form of the source and are saved as new
 * documents.
 */
#include "server/services/uSMCTe.h"
#include "server/services/RelogioEmpresa.h"

#include "server/services/CondicaoChaves.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include "common/uFuncoes.h"

#include <array>
#include <charconv>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;

namespace {

// ---------------------------------------------------------------- the tree

GrupoDocumento grupo(std::string nome, std::string tabela, std::string alias, std::string sqlExtra = {},
                     std::string joins = {}, std::string ligacao = "CONHECIMENTO_ID", bool cancela = true)
{
    // The key is taken to be the table's name plus "_ID". For "CTeTranspVeic", "VEICULOS", "VE"
    // the group gets key VEICULOS_ID, link CONHECIMENTO_ID, the query "SELECT VE.* FROM VEICULOS
    // VE" and the cancel method "Cancel_CTeTranspVeic". Extra columns must start with a comma and
    // extra joins with a space, since both are appended directly.
    GrupoDocumento g;
    g.nome = nome;
    g.tabela = tabela;
    g.chave = tabela + "_ID";
    g.ligacao = std::move(ligacao);
    g.alias = alias;
    g.sql = "SELECT " + alias + ".*" + sqlExtra + " FROM " + tabela + " " + alias + joins;
    if (cancela)
        g.metodoCancela = "Cancel_" + nome;
    return g;
}

// Two groups, CTeLocalDifR and CTeLocalDifD, read the same table; the letter makes both the
// group's name and its condition.
GrupoDocumento localDif(const std::string& letra)
{
    GrupoDocumento g = grupo("CTeLocalDif" + letra, "LOCALDIF", "LD",
                             ", MU.COD_MUNICIPIO, MU.NOME_MUNICIPIO, UF.UF, UF.NOME_UF, UF.ESTADOS_ID,"
                             " PA.COD_PAIS AS E_COD_PAIS, PA.NOME_PAIS AS E_NOME_PAIS",
                             " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = LD.MUNICIPIOS_ID"
                             " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID"
                             " LEFT JOIN PAISES PA ON PA.PAISES_ID = LD.PAISES_ID");
    // Without this condition each of the two groups would show the places of the other.
    g.condicao = "LD.ORIGEM_LOCAL = '" + letra + "'";
    // Published for the client's proxy; a place is removed by editing its CT-e.
    g.cancelaInerte = true;
    return g;
}

// The group names given here are also used as text in clona, so a group renamed in one place must
// be renamed in the other.
DeclaracaoDocumento declaracao()
{
    DeclaracaoDocumento d;
    d.classe = "TfSMCTe";
    d.tabela = "CONHECIMENTO";
    d.chave = "CONHECIMENTO_ID";
    d.colunaEmpresa = "EMP_EMITENTE_ID";
    d.tabelaEstado = "CONHECIMENTO_NUM";
    d.ligacaoEstado = "CONHECIMENTO_ID";
    d.sigla = "CT-e";
    // These columns are also selected, with the prefix "C.", by colunasDetalhes, so each one must
    // exist in CONHECIMENTO, and a column added here shows up in the details and in the source of
    // a clone.
    d.colunasGravadas = {
        "CONHECIMENTO_ID", "EMP_EMITENTE_ID", "DATA_EMISS", "HORA_EMISS", "SERIE", "CLI_TOMADOR_ID", "DATACONT",
        "HORACONT", "JUSTCONT", "CARAC_TRANS", "CARAC_SERV", "FUNC_EMISS", "DATA_ENT_INICIAL", "DATA_ENT_FINAL",
        "HORA_ENT_INICIAL", "HORA_ENT_FINAL", "OBSERV_GERAL", "IND_REMET", "CLI_REMETENTE_ID", "IND_LOC_DIF_REMET",
        "IND_EXPED", "CLI_EXPEDIDOR_ID", "IND_RECEB", "CLI_RECEBEDOR_ID", "IND_DESTIN", "CLI_DESTINATARIO_ID",
        "IND_LOC_DIF_DESTIN", "VAL_TOTPREST", "VAL_RECEB", "VAL_TOTTRIB", "PERC_RED_BC", "VAL_BASE_CALC_ICMS",
        "PERC_ALIQUOTA_ICMS", "VAL_ICMS", "VAL_CRED", "INF_ADFISCO", "VAL_CARGA", "PESO_CARGA", "PROD_PRED",
        "OUT_CARAC_PROD", "INF_DOC_TRANSP", "NOME_RESPONSAVEL_EMISS", "SITUACAO", "NATOP_ID", "ST_ID",
        "FINALIDADE_ID", "ITEMSCOMBO_ID_TIPO_SERVICO", "ITEMSCOMBO_ID_TIPO_TOMADOR", "ITEMSCOMBO_ID_TIPO_DATA_ENT",
        "ITEMSCOMBO_ID_TIPO_HORA_ENT", "MUNICIPIOS_ID_ORIGEM", "MUNICIPIOS_ID_DESTINO", "CHAVE_ORIGINAL",
        "CHAVE_ANULACAO", "ITEMSCOMBO_ID_TIPO_DOC_SUBS", "CHAVE_TOMADOR_NFE", "CHAVE_TOMADOR_CTE", "TIPO_PESSOA",
        "CPF", "CNPJ", "ITEMSCOMBO_ID_MODELO_NF", "NUMERO_NF_SUBS", "SERIE_NF_SUBS", "SUBSERIE_NF_SUBS",
        "DATA_NF_SUBS", "VALOR_NF_SUBS", "CENTRO_CUSTO_ID", "NUMERO_EIXOS", "CATEGORIA_TRANSP_ID", "TIPO_CARGA",
        "ORCAMENTOS_ID", "SEGURADORA_ID", "IND_CTE_GLOBALIZADO_ID"};

    // Its two subgroups hang from DOCANT_ID instead of CONHECIMENTO_ID: their parent is the
    // earlier document's row, not the CT-e.
    GrupoDocumento docAnt = grupo("CTeDocAnt", "DOCANT", "DA", ", UF.UF AS UF_SIGLA",
                                  " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = DA.ESTADOS_ID");
    docAnt.grupos = {grupo("CTeDocAntNF", "DOCANT_NF", "DN", ", MO.CAPTION AS MODELO_TXT",
                           " LEFT JOIN ITEMSCOMBO MO ON MO.ITEMSCOMBO_ID = DN.MODELO_ID", "DOCANT_ID"),
                     grupo("CTeDocAntNFe", "DOCANT_NFE", "DE", {}, {}, "DOCANT_ID")};
    // The last argument leaves the group without a cancel method of its own; the same holds for
    // the invoice below.
    GrupoDocumento modal = grupo("CTeModalRodoviario", "MODALRODOVIARIO", "MR", {}, {}, "CONHECIMENTO_ID", false);
    // The road modal's row holds no column of its own (the RNTRC is the
    // company's) but the emission builds the modal from it; the invoice's row
    // is the one the screen always edits.
    modal.linhaEstrutural = true;
    // Alias OC is used again by the group CteObsCont. Each group has a SELECT of its own, so the
    // two do not meet.
    modal.grupos = {grupo("CTeOrdemColeta", "ORDEMCOLETA", "OC", ", UF.UF",
                          " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = OC.ESTADOS_ID", "MODALRODOVIARIO_ID")};
    // The instalments hang from the invoice by FATURA_ID, so a copy that wants CteFatDup needs
    // CteFat as well.
    GrupoDocumento fatura = grupo("CteFat", "FATURA", "FA", ", FP.CAPTION AS FORMA_PAG_TXT",
                                  " LEFT JOIN ITEMSCOMBO FP ON FP.ITEMSCOMBO_ID = FA.ITEMSCOMBO_ID_FORMA_PGTO",
                                  "CONHECIMENTO_ID", false);
    fatura.linhaEstrutural = true;
    fatura.grupos = {grupo("CteFatDup", "DUPLICATA", "DU", {}, {}, "FATURA_ID")};

    d.grupos = {
        grupo("CTeQuantCarga", "QUANTCAR", "QC", ", UM.CAPTION AS CAPTION_UNI_MEDIDA",
              " LEFT JOIN ITEMSCOMBO UM ON UM.ITEMSCOMBO_ID = QC.ITEMSCOMBO_ID_UNI_MEDIDA"),
        grupo("CTeTranspVeic", "VEICULOS", "VE"),
        grupo("CTeInfDocNFe", "INFDOC_NFE", "NE"),
        grupo("CTeInfDocNF", "INFDOC_NF", "NF", ", MO.CAPTION AS MODELO_TXT",
              " LEFT JOIN ITEMSCOMBO MO ON MO.ITEMSCOMBO_ID = NF.MODELO_ID"),
        grupo("CTeInfDocOutros", "INFDOC_OUTRO", "IO", ", TD.CAPTION AS TIPO_DOC_ORIG_TXT",
              " LEFT JOIN ITEMSCOMBO TD ON TD.ITEMSCOMBO_ID = IO.TIPO_DOC_ORIG_ID"),
        docAnt,
        localDif("R"),
        localDif("D"),
        grupo("CteObsCont", "OBSERVCONT", "OC"),
        grupo("CteObsFisco", "OBSERVFISCO", "OBF"),
        grupo("CTeCompValPrest", "COMP_VALPREST", "CV"),
        modal,
        fatura,
    };
    return d;
}

// ---------------------------------------------------------------- the master

// The lookups of a CT-e row C and its number row N.
const std::string kJuncoesDoCTe =
    " LEFT JOIN MUNICIPIOS MO ON MO.MUNICIPIOS_ID = C.MUNICIPIOS_ID_ORIGEM"
    " LEFT JOIN ESTADOS UO ON UO.ESTADOS_ID = MO.ESTADOS_ID"
    " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = C.MUNICIPIOS_ID_DESTINO"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
    " LEFT JOIN CLIENTES CT ON CT.CLIENTES_ID = C.CLI_TOMADOR_ID"
    " LEFT JOIN CLIENTES CR ON CR.CLIENTES_ID = C.CLI_REMETENTE_ID"
    " LEFT JOIN CLIENTES CD ON CD.CLIENTES_ID = C.CLI_DESTINATARIO_ID"
    " LEFT JOIN CLIENTES CE ON CE.CLIENTES_ID = C.CLI_EXPEDIDOR_ID"
    " LEFT JOIN CLIENTES CB ON CB.CLIENTES_ID = C.CLI_RECEBEDOR_ID"
    " LEFT JOIN ITEMSCOMBO TS ON TS.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_SERVICO"
    " LEFT JOIN ITEMSCOMBO TT ON TT.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_TOMADOR"
    " LEFT JOIN ITEMSCOMBO TDE ON TDE.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_DATA_ENT"
    " LEFT JOIN ITEMSCOMBO THE ON THE.ITEMSCOMBO_ID = C.ITEMSCOMBO_ID_TIPO_HORA_ENT"
    " LEFT JOIN ITEMSCOMBO FI ON FI.ITEMSCOMBO_ID = C.FINALIDADE_ID"
    " LEFT JOIN ITEMSCOMBO AM ON AM.ITEMSCOMBO_ID = N.AMBIENTE"
    " LEFT JOIN ITEMSCOMBO FE ON FE.ITEMSCOMBO_ID = N.FORMA_EMISSAO"
    " LEFT JOIN ITEMSCOMBO FP ON FP.ITEMSCOMBO_ID = N.FORMA_IMPRESSAO";

// The left join keeps a CT-e that has no number row yet. This string must stay below
// kJuncoesDoCTe, which it copies when the program loads: strings at this level are built in the
// order they are defined.
const std::string kJuncoes = " FROM CONHECIMENTO C"
                             " LEFT JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
                             " AND N.EMPRESAS_ID = C.EMP_EMITENTE_ID" + kJuncoesDoCTe;

// The reports take numbered CT-e only, so they are read from the number
// pool, in the order of its report indexes (IX_CTE_NUM_REL_VALORES,
// IX_CTE_NUM_REL_DETALHE): the rows come in the order printed, and the
// engine sorts nothing.
const std::string kOrigemRelatorio = " FROM CONHECIMENTO_NUM N"
                                     " JOIN CONHECIMENTO C ON C.CONHECIMENTO_ID = N.CONHECIMENTO_ID"
                                     " AND C.EMP_EMITENTE_ID = N.EMPRESAS_ID";
// Adds the same lookups as the lists, which works because both origins use the aliases C and N. It
// must stay below the two strings it joins.
const std::string kJuncoesRelatorio = kOrigemRelatorio + kJuncoesDoCTe;

// The company's CT-e in its current environment (a CT-e without a number
// row, or whose row has no environment, counts for both).
const char* const kCondicaoEmpresa = " WHERE C.EMP_EMITENTE_ID = :EMPRESA AND (N.AMBIENTE = :AMBIENTE OR N.AMBIENTE IS NULL)";

// Builds the column list of the details from the saved columns plus lookup texts and the number
// row. VERSAO_REGISTRO is added by hand because it is not among the saved columns.
std::string colunasDetalhes()
{
    std::string s = "SELECT ";
    bool primeiro = true;
    for (const auto& c : TfSMCTe::DeclaracaoCTe().colunasGravadas) {
        // The first column goes without a comma: "SELECT C.CONHECIMENTO_ID, C.EMP_EMITENTE_ID,
        // ...".
        s += (primeiro ? "C." : ", C.") + c;
        primeiro = false;
    }
    s += ", MO.COD_MUNICIPIO AS COD_MUNICIPIO_ORIG, MO.NOME_MUNICIPIO AS NOME_MUNICIPIO_ORIG,"
         " UO.ESTADOS_ID AS UF_ORIG_ID, UO.UF AS UF_ORIG_UF, UO.NOME_UF AS UF_ORIG_NOME,"
         " MD.COD_MUNICIPIO AS COD_MUNICIPIO_DEST, MD.NOME_MUNICIPIO AS NOME_MUNICIPIO_DEST,"
         " UD.ESTADOS_ID AS UF_DEST_ID, UD.UF AS UF_DEST_UF, UD.NOME_UF AS UF_DEST_NOME,"
         " TT.CAPTION AS PAPEL_TOMADOR, CT.NOME AS NOME_TOMADOR, CR.NOME AS NOME_REMETENTE,"
         " CD.NOME AS NOME_DESTINATARIO, CE.NOME AS NOME_EXPEDIDOR, CB.NOME AS NOME_RECEBEDOR,"
         " FI.CAPTION AS FINALIDADE_TXT, C.VERSAO_REGISTRO, N.CONHECIMENTO_NUM_ID, N.AMBIENTE, N.ENVIO_SIMULADO, N.FORMA_IMPRESSAO,"
         " N.FORMA_EMISSAO, N.FIN_EMISSAO, N.NUMERO, N.CHAVE_ACESSO, N.C_STATUS, N.STATUS, N.HORA_EMISSAO,"
         " N.DATA_EMISSAO, TS.CAPTION AS TIPO_SERV_CAPTION, AM.CAPTION AS AMBIENTE_CAPTION,"
         " FE.CAPTION AS FORMA_EMISS_CAPTION, FP.CAPTION AS FOR_IMP_CAPTION";
    return s;
}

// A shorter set than the details, shared by CTe and AbreDataSet. It ends without a space because
// kJuncoes begins with one.
const char* const kColunasLista =
    "SELECT C.CONHECIMENTO_ID, C.EMP_EMITENTE_ID, C.SERIE, C.CARAC_TRANS, C.CARAC_SERV, C.OBSERV_GERAL,"
    " C.VAL_TOTPREST, C.VAL_RECEB, C.VAL_TOTTRIB, C.PERC_RED_BC, C.VAL_BASE_CALC_ICMS, C.PERC_ALIQUOTA_ICMS,"
    " C.VAL_ICMS, C.VAL_CRED, C.INF_ADFISCO, C.VAL_CARGA, C.PESO_CARGA, C.PROD_PRED, C.OUT_CARAC_PROD,"
    " C.SEGURADORA_ID, C.IND_CTE_GLOBALIZADO_ID, UO.UF AS UF_ORIG_UF, MO.NOME_MUNICIPIO AS NOME_MUNICIPIO_ORIG,"
    " UD.UF AS UF_DEST_UF, MD.NOME_MUNICIPIO AS NOME_MUNICIPIO_DEST, TT.CAPTION AS PAPEL_TOMADOR,"
    " C.CLI_TOMADOR_ID, CT.NOME AS NOME_TOMADOR, C.CLI_REMETENTE_ID, CR.NOME AS NOME_REMETENTE,"
    " C.CLI_EXPEDIDOR_ID, CE.NOME AS NOME_EXPEDIDOR, C.CLI_RECEBEDOR_ID, CB.NOME AS NOME_RECEBEDOR,"
    " C.CLI_DESTINATARIO_ID, CD.NOME AS NOME_DESTINATARIO, FI.CAPTION AS FINALIDADE_TXT,"
    " N.CONHECIMENTO_NUM_ID, N.NUMERO, N.CHAVE_ACESSO, N.C_STATUS, N.STATUS, N.DATA_EMISSAO,"
    " TS.CAPTION AS TIPO_SERV_CAPTION, AM.CAPTION AS AMBIENTE_CAPTION";

// ---------------------------------------------------------------- party filters

// The five party roles, in the order their filters arrive.
const std::array<const char*, 5> kPapeis = {"CLI_REMETENTE_ID", "CLI_DESTINATARIO_ID", "CLI_EXPEDIDOR_ID",
                                            "CLI_RECEBEDOR_ID", "CLI_TOMADOR_ID"};

// Takes from each element the member named after the role and skips elements without it. For
// CLI_TOMADOR_ID, [{"CLI_TOMADOR_ID":7},{"X":1}] gives just 7. A list with no usable element gives
// no ids and so filters nothing.
std::vector<int64_t> idsDoFiltro(const Json& lista, const char* papel)
{
    std::vector<int64_t> ids;
    for (const auto& e : lista)
        if (auto id = InteiroDoCorpo(e, papel))
            ids.push_back(*id);
    return ids;
}

// The conditions of the filters (one id an equality, several a list of any
// length), each id an integer parameter; roles joined with AND.
// A whole number of a query parameter, digits only; false for any other text.
bool ValorParaInteiroEstrito(const std::string& texto, int64_t& n)
{
    // Eighteen digits always fit in an int64_t, so a longer text is refused before it is read.
    if (texto.empty() || texto.size() > 18) return false;
    auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    // The whole text must have been consumed: "12a" stops at the letter and is refused. A leading
    // minus is accepted by from_chars, which is why the caller also tests that n is above 0.
    return ec == std::errc() && p == texto.data() + texto.size();
}

// The position in filtros chooses the column, in the order of kPapeis. Each role has its own
// prefix, F0_ to F4_, so the parameter names of two roles never clash: ids 7 and 9 for the first
// role give " AND C.CLI_REMETENTE_ID IN (:F0_0, :F0_1)".
void filtraPartes(platform::firebird::Transaction& tx, std::string& sql,
                  std::vector<std::pair<std::string, Value>>& params, const std::vector<std::vector<int64_t>>& filtros)
{
    for (size_t p = 0; p < filtros.size() && p < kPapeis.size(); ++p)
        sql += CondicaoLista(tx, std::string("C.") + kPapeis[p], filtros[p], "F" + std::to_string(p) + "_", params);
}


} // namespace

const DeclaracaoDocumento& TfSMCTe::DeclaracaoCTe()
{
    // Built on the first call and kept, so the references handed out stay valid.
    static const DeclaracaoDocumento d = declaracao();
    return d;
}

TfSMCTe::TfSMCTe() : TfSMDocumento(DeclaracaoCTe()) {}

// Finds an ITEMSCOMBO row by caption and group, and throws when there is none, so that a clone is
// never stamped with a purpose that does not exist.
int64_t TfSMCTe::itemObrigatorio(const std::string& caption, const std::string& grupo)
{
    const int64_t id = db::Retorna_ItemComboID(FDTransaction(), caption, grupo);
    if (id <= 0)
        throw std::runtime_error("Item \"" + caption + "\" não encontrado em \"" + grupo + "\"");
    return id;
}

// ---------------------------------------------------------------- lists and details

Dataset TfSMCTe::AbreCTe_Id(int64_t empresa, int64_t id)
{
    // The company's current environment is part of the search: a CT-e numbered in the other
    // environment is not found by its id, while one without a number row is.
    const int64_t ambiente = db::RetornaAmbiente(FDTransaction(), empresa);
    return AbreConsulta("FDQueryCTe",
                colunasDetalhes() + kJuncoes + kCondicaoEmpresa + " AND C.CONHECIMENTO_ID = :ID ORDER BY C.CONHECIMENTO_ID",
                {{"EMPRESA", Value{empresa}}, {"AMBIENTE", Value{ambiente}}, {"ID", Value{id}}});
}

bool TfSMCTe::Localiza(int64_t empresa, int64_t id)
{
    // Goes through the same query as the details, so saving and deleting, which receive this test
    // as a callback, accept just the CT-e the details would show.
    return id > 0 && !AbreCTe_Id(empresa, id).isEmpty();
}

JsonText TfSMCTe::CTe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    // Filters by position; a missing field, or one that is JSON but not an
    // array, ends the filters; a text that is not JSON leaves only its own empty.
    std::vector<std::vector<int64_t>> filtros(kPapeis.size());
    // The first five fields are the party filters in the order of kPapeis; their names are not
    // looked at.
    auto campos = CamposConteudo();
    for (size_t p = 0; p < kPapeis.size() && p < campos.size(); ++p) {
        // With exceptions turned off, a text that is not JSON comes back as a discarded value. For
        // fields "[..]", "abc", "[..]" the second filter stays empty and the third still counts;
        // if the second were "null", which is JSON, the third would be ignored as well.
        Json lista = Json::parse(campos[p].second, nullptr, false);
        if (lista.is_discarded())
            continue;
        if (!lista.is_array())
            break;
        filtros[p] = idsDoFiltro(lista, kPapeis[p]);
    }
    std::string sql = std::string(kColunasLista) + kJuncoes + kCondicaoEmpresa;
    // 1 keeps the authorised CT-e and 2 the cancelled ones; any other value leaves the state open.
    if (AStatus == 1)
        sql += " AND N.C_STATUS = 'A'";
    else if (AStatus == 2)
        sql += " AND N.C_STATUS = 'C'";
    std::vector<std::pair<std::string, Value>> params{
        {"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), AEmp_Cod)}}};
    // Both dates are needed: with just one of them above 0 the period is ignored. A CT-e without
    // an emission date passes any period, so documents not yet issued stay in the list.
    if (ADataInicial > 0 && ADataFinal > 0) {
        sql += " AND (N.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL OR N.DATA_EMISSAO IS NULL)";
        params.emplace_back("DATA_INICIAL", Value{trandor::Date::fromSerial(ADataInicial)});
        params.emplace_back("DATA_FINAL", Value{trandor::Date::fromSerial(ADataFinal)});
    }
    // Must come before the ORDER BY is added, since it appends conditions to the WHERE.
    filtraPartes(FDTransaction(), sql, params, filtros);
    // The first page of the list, read by the list screen while it reads the
    // whole list: after the five filters, "Limite" gives at most that many
    // CT-e, the newest first.
    int64_t limite = 0;
    // Looks only at fields after the five filters, and by name this time. A value that is not a
    // whole number above 0 is ignored, and of several valid ones the last counts.
    for (size_t p = kPapeis.size(); p < campos.size(); ++p)
        if (int64_t n = 0; campos[p].first == "Limite" && ValorParaInteiroEstrito(campos[p].second, n) && n > 0)
            limite = n;
    if (limite > 0) {
        // Descending order makes the limited rows the ones with the highest ids; the full list
        // below goes in ascending order.
        sql += " ORDER BY C.CONHECIMENTO_ID DESC ROWS :LIMITE";
        params.emplace_back("LIMITE", Value{limite});
    } else {
        sql += " ORDER BY C.CONHECIMENTO_ID";
    }
    return AbreConsultaJson("FDQueryCTe", sql, params);
}

JsonText TfSMCTe::CTe_Detalhes(int AEmp_Cod, int ACTe_Id)
{
    // A CT-e that is not found leaves the dataset empty, and the answer is that empty dataset as
    // JSON.
    Dataset ds = AbreCTe_Id(AEmp_Cod, ACTe_Id);
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

// Leaves the CT-e and its groups open in cte_ and answers only whether that worked. A CT-e that
// does not exist still gives true, with cte_ empty; false means that an error was caught.
bool TfSMCTe::CTe_Detalhes_TitulosReceber(int AEmp_Cod, int ACTe_Id)
{
    try {
        cte_ = AbreCTe_Id(AEmp_Cod, ACTe_Id);
        AbreGrupos(cte_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Also fills cte_, with the company's whole list and without groups, so it replaces what
// CTe_Detalhes_TitulosReceber left there.
bool TfSMCTe::AbreDataSet(int AEmp_Cod)
{
    try {
        cte_ = AbreConsulta("FDQueryCTe",
                    std::string(kColunasLista) + kJuncoes + kCondicaoEmpresa + " ORDER BY C.CONHECIMENTO_ID",
                    {{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                     {"AMBIENTE", Value{db::RetornaAmbiente(FDTransaction(), AEmp_Cod)}}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Collects what the receivable titles need from a CT-e: number, payer, cost centre and
// instalments. It reads through the transaction it is given, so it sees changes made there and not
// yet committed. No value is returned when the company has no such CT-e.
std::optional<DadosTitulosCTe> TfSMCTe::LeDadosTitulos(Transaction& tx, int64_t empresa, int64_t cteId)
{
    Query q(tx, "SELECT C.CONHECIMENTO_ID, N.NUMERO, C.CLI_TOMADOR_ID, C.CENTRO_CUSTO_ID FROM CONHECIMENTO C"
                " LEFT JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
                " AND N.EMPRESAS_ID = C.EMP_EMITENTE_ID"
                " WHERE C.CONHECIMENTO_ID = :ID AND C.EMP_EMITENTE_ID = :EMPRESA");
    // The company is tested together with the id, so the instalments below, which are looked up by
    // the CT-e alone, are read only after this query has found the row.
    q.set("ID", Value{cteId});
    q.set("EMPRESA", Value{empresa});
    Dataset c = q.open();
    if (c.isEmpty())
        return std::nullopt;
    DadosTitulosCTe d;
    d.conhecimentoId = c.field(0).asInteger();
    d.numero = c.field(1).asInteger();
    d.tomadorId = c.field(2).asInteger();
    d.centroCustoId = c.field(3).asInteger();
    // The instalments of the CT-e's (first) invoice.
    Query dq(tx, "SELECT D.DUPLICATA_ID, D.DATA_VENC, D.VALOR FROM DUPLICATA D"
                 " WHERE D.FATURA_ID = (SELECT MIN(F.FATURA_ID) FROM FATURA F WHERE F.CONHECIMENTO_ID = :ID)"
                 " ORDER BY D.DUPLICATA_ID");
    // Without an invoice the inner MIN gives null, the comparison matches no row and duplicatas
    // stays empty.
    dq.set("ID", Value{cteId});
    Dataset dups = dq.open();
    for (dups.first(); !dups.eof(); dups.next())
        d.duplicatas.push_back({dups.field(0).asInteger(), dups.field(1).asDate(), dups.field(2).asCurrency()});
    return d;
}

// ---------------------------------------------------------------- saving and deleting

JsonText TfSMCTe::grava(ModoGravacao modo)
{
    // Shared by insert and edit. An empty body, or a save that gives no positive key, answers the
    // JSON text null; otherwise the answer carries CONHECIMENTO_ID.
    if (ConteudoVazio())
        return JsonText{"null"};
    Json corpo = ConteudoJSON();
    // Localiza goes along as a callback, so the base class can look for a CT-e by the rules of
    // this class.
    auto id = GravaDocumento(corpo, modo, [this](int64_t empresa, int64_t cte) { return Localiza(empresa, cte); });
    if (!id || *id <= 0)
        return JsonText{"null"};
    return RetornoInteiroJSON(*id, "CONHECIMENTO_ID");
}

JsonText TfSMCTe::UpdateCTe()
{
    return grava(ModoGravacao::Inclusao);
}

JsonText TfSMCTe::AcceptCTe(int)
{
    // The method's argument is ignored; the document is identified by the body.
    return grava(ModoGravacao::Edicao);
}

void TfSMCTe::CancelCTe(int AEmp_Cod, int ACTe_Id)
{
    // The same visibility test as in a save is passed on, so it covers the company and its current
    // environment.
    ExcluiDocumento(AEmp_Cod, ACTe_Id, [this](int64_t empresa, int64_t cte) { return Localiza(empresa, cte); });
}

bool TfSMCTe::TomadorFoiAlterado(int AEmp_Cod, int Tomador, std::string Chave)
{
    // Compares the payer stored for an access key with the one given. False has three causes: the
    // payer is the same, the key is unknown to the company, or the query failed.
    try {
        Query q(FDTransaction(), "SELECT C.CLI_TOMADOR_ID FROM CONHECIMENTO C"
                                 " JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
                                 " AND N.EMPRESAS_ID = C.EMP_EMITENTE_ID"
                                 " WHERE C.EMP_EMITENTE_ID = :EMPRESA AND N.CHAVE_ACESSO = :CHAVE"
                                 " ORDER BY C.CONHECIMENTO_ID");
        q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
        q.set("CHAVE", Value{Chave});
        Dataset ds = q.open();
        if (ds.isEmpty())
            return false;
        // If several CT-e carry the key, the one with the lowest id decides, by the ORDER BY.
        return ds.field(0).asInteger() != Tomador;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- clones


bool TfSMCTe::clona(int64_t empresa, int64_t id, Clone tipo)
{
    // The groups to read from the source, and the fields handed to PreparaCopia with them. The
    // second list holds the key of the CT-e and of each copied group, so a group added to the
    // first needs its key in the second. CTeLocalDifR and CTeLocalDifD share LOCALDIF_ID.
    std::vector<std::string> copiados{"CTeLocalDifR", "CTeLocalDifD", "CTeQuantCarga", "CTeModalRodoviario",
                                      "CTeCompValPrest", "CteObsCont", "CteObsFisco", "CteFat", "CteFatDup"};
    std::vector<std::string> zerados{"CONHECIMENTO_ID", "MODALRODOVIARIO_ID", "LOCALDIF_ID", "OBSERVCONT_ID",
                                     "OBSERVFISCO_ID", "COMP_VALPREST_ID", "FATURA_ID", "DUPLICATA_ID", "QUANTCAR_ID"};
    // A complement bills its own amounts, so the source's totals join the list of fields.
    if (tipo == Clone::Complemento)
        zerados.insert(zerados.end(), {"VAL_TOTPREST", "VAL_RECEB"});
    if (tipo == Clone::Substituto) {
        // Only a substitute brings over the documents carried by the source; the other kinds start
        // without them.
        copiados.insert(copiados.end(), {"CTeInfDocNFe", "CTeInfDocNF", "CTeInfDocOutros"});
        zerados.insert(zerados.end(), {"INFDOC_NFE_ID", "INFDOC_NF_ID", "INFDOC_OUTRO_ID", "VALOR_ORIG", "VALOR_DESC",
                                       "VALOR_LIQ", "CONDPAG_ID"});
    }
    Dataset fonte = AbreCTe_Id(empresa, id);
    // False means just that the source was not found for this company; failures further on are
    // thrown.
    if (fonte.isEmpty())
        return false;
    AbreGrupos(fonte, copiados);
    // The JSON form is an array of rows; at(0) relies on the test for an empty source above.
    Json objeto = platform::dataset::toJsonValue(fonte).at(0);
    // Read before PreparaCopia is given the object to change, because the substitute, annulment
    // and complement below still need the source's access key.
    const Json chave = objeto.value("CHAVE_ACESSO", Json());
    PreparaCopia(objeto, copiados, zerados);

    // Saved as an insert with no callback, since there is no existing document to look for.
    auto novo = GravaDocumento(objeto, ModoGravacao::Inclusao, {});
    if (!novo)
        throw std::runtime_error("A cópia do CT-e não foi gravada");

    // The stamp of the new document.
    std::string sets = "DATA_EMISS = :DATA, HORA_EMISS = :HORA";
    // Taken once, so that the new CT-e and the INFDOC_NFE row below bear the same date.
    const trandor::DateTime agora = AgoraDaEmpresa(FDTransaction(), empresa);
    std::vector<std::pair<std::string, Value>> params{{"DATA", Value{agora.date}},
                                                      {"HORA", Value{agora.time}},
                                                      {"ID", Value{*novo}}};
    // Adds the assignment and its value together, so the text never names a parameter that is not
    // bound. It may run only once for a clone, as the name FINALIDADE is fixed.
    auto finalidade = [&](const char* caption) {
        sets += ", FINALIDADE_ID = :FINALIDADE";
        params.emplace_back("FINALIDADE", Value{itemObrigatorio(caption, "CTe_FinalidadeEmissao")});
    };
    // A plain copy matches none of these branches and gets only the new date and time. An
    // annulment also loses its NATOP_ID.
    if (tipo == Clone::Anulacao) {
        finalidade("CT-e de anulação");
        sets += ", NATOP_ID = NULL";
    } else if (tipo == Clone::Complemento) {
        finalidade("CT-e de complemento de valores");
    } else if (tipo == Clone::Substituto) {
        finalidade("CT-e substituto");
        sets += ", CHAVE_ORIGINAL = :CHAVE";
        // A source without an access key stores null, not an empty text.
        params.emplace_back("CHAVE", chave.is_string() ? Value{chave.get<std::string>()} : Value{});
    }
    // Runs after the save because it needs the new id. For a substitute the text is "UPDATE
    // CONHECIMENTO SET DATA_EMISS = :DATA, HORA_EMISS = :HORA, FINALIDADE_ID = :FINALIDADE,
    // CHAVE_ORIGINAL = :CHAVE WHERE CONHECIMENTO_ID = :ID".
    Query q(FDTransaction(), "UPDATE CONHECIMENTO SET " + sets + " WHERE CONHECIMENTO_ID = :ID");
    for (const auto& [n, v] : params)
        q.set(n, v);
    q.execute();

    // These two kinds point at the source through a row in INFDOC_NFE, while a substitute does it
    // through CHAVE_ORIGINAL. The group CTeInfDocNFe was not read from the source for them, so
    // this row does not mix with copied ones.
    if (tipo == Clone::Anulacao || tipo == Clone::Complemento) {
        // The annulled or complemented CT-e, by its access key.
        Query nfe(FDTransaction(), "INSERT INTO INFDOC_NFE (INFDOC_NFE_ID, CONHECIMENTO_ID, CHAVE_ACESSO, DATA_EMISS)"
                                   " VALUES (0, :ID, :CHAVE, :DATA)");
        nfe.set("ID", Value{*novo});
        nfe.set("CHAVE", chave.is_string() ? Value{chave.get<std::string>()} : Value{});
        nfe.set("DATA", Value{agora.date});
        nfe.execute();
    }
    return true;
}

bool TfSMCTe::ClonarCTe(int AEmp_Cod, int ACTe_Id)
{
    return clona(AEmp_Cod, ACTe_Id, Clone::Copia);
}

bool TfSMCTe::ClonarCTe_Anulacao(int AEmp_Cod, int ACTe_Id)
{
    return clona(AEmp_Cod, ACTe_Id, Clone::Anulacao);
}

bool TfSMCTe::ClonarCTe_Complementar(int AEmp_Cod, int ACTe_Id)
{
    return clona(AEmp_Cod, ACTe_Id, Clone::Complemento);
}

bool TfSMCTe::ClonarCTe_Substituicao(int AEmp_Cod, int ACTe_Id)
{
    return clona(AEmp_Cod, ACTe_Id, Clone::Substituto);
}

// ---------------------------------------------------------------- stored XML, NF-e key

JsonText TfSMCTe::buscaXML(int64_t empresa, int64_t id, const char* letra)
{
    // The letter selects the kind of stored XML on the XML row, while the N.C_STATUS returned is
    // the state of the number row. Because the WHERE tests columns of N, an XML without a number
    // row is left out in spite of the left join.
    return AbreConsultaJson("FDQueryCTeXml",
                            "SELECT N.NUMERO, N.CHAVE_ACESSO, X.ARQ_NOME, X.RECIBO, X.PROTOCOLO, X.ARQ_XML, N.C_STATUS"
                            " FROM CONHECIMENTO_XML X"
                            " LEFT JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID"
                            " WHERE N.EMPRESAS_ID = :EMPRESA AND N.CONHECIMENTO_ID = :ID AND X.C_STATUS_XML = :LETRA",
                            {{"EMPRESA", Value{empresa}}, {"ID", Value{id}}, {"LETRA", Value{std::string(letra)}}});
}

JsonText TfSMCTe::BuscaXML_Autorizado(int AEmp_Cod, int ACTe_Id)
{
    // Takes the id of the CT-e itself, not of its number row.
    return buscaXML(AEmp_Cod, ACTe_Id, "A");
}

JsonText TfSMCTe::BuscaXML_Cancelado(int AEmp_Cod, int ACTe_Id)
{
    return buscaXML(AEmp_Cod, ACTe_Id, "C");
}

// Looks for the NF-e among the documents carried by the company's CT-e, whatever their state or
// environment. The SELECT asks for one constant row, since only its existence matters.
bool TfSMCTe::ExisteChaveGravada(int AEmp_Cod, std::string AChaveAcesso)
{
    // A failure reaches the caller as an error: "not found" would let the
    // import bill the same NF-e twice.
    Query q(FDTransaction(), "SELECT FIRST 1 1 FROM CONHECIMENTO C"
                             " JOIN INFDOC_NFE NE ON NE.CONHECIMENTO_ID = C.CONHECIMENTO_ID"
                             " WHERE C.EMP_EMITENTE_ID = :EMPRESA AND NE.CHAVE_ACESSO = :CHAVE");
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.set("CHAVE", Value{trandor::AparaTexto(AChaveAcesso)});
    return !q.open().isEmpty();
}

// ---------------------------------------------------------------- report data

JsonText TfSMCTe::relatorio(int64_t empresa, int status, int cnpjNome, int dataIni, int dataFim, bool detalhado)
{
    // Common to both reports. Without a body the answer is the JSON text null, before any filter
    // is checked.
    if (ConteudoVazio())
        return JsonText{"null"};
    // The five filters are required here (an empty filter is an empty array).
    std::vector<std::vector<int64_t>> filtros(kPapeis.size());
    auto campos = CamposConteudo();
    for (size_t p = 0; p < kPapeis.size(); ++p) {
        // A field that was not sent becomes a JSON null, which is no array, so it is refused like
        // a malformed one. The message counts from 1: with two fields sent, the error names
        // position 3.
        Json lista = p < campos.size() ? Json::parse(campos[p].second, nullptr, false) : Json();
        if (lista.is_discarded() || !lista.is_array())
            throw ErroRequisicao("Filtro de participantes inválido (posição " + std::to_string(p + 1) + ")");
        filtros[p] = idsDoFiltro(lista, kPapeis[p]);
    }
    std::vector<std::pair<std::string, Value>> params{{"EMPRESA", Value{empresa}}};
    // Passed to SqlRelatorio as well, so the date parameters are added exactly when the text uses
    // them.
    const bool periodo = dataIni > 0 && dataFim > 0;
    if (periodo) {
        params.emplace_back("DATA_INICIAL", Value{trandor::Date::fromSerial(dataIni)});
        params.emplace_back("DATA_FINAL", Value{trandor::Date::fromSerial(dataFim)});
    }
    std::string partes;
    // Done before the SQL is built because the same conditions go into the report and into the
    // query of its keys; one set of parameters then serves both.
    filtraPartes(FDTransaction(), partes, params, filtros);
    std::string chaves;
    const std::string sql = SqlRelatorio(status, cnpjNome, periodo, detalhado, partes, &chaves);
    // The values report has no groups, so the keys query is left unused.
    if (!detalhado)
        return AbreConsultaJson("FDQueryCTe", sql, params);
    // The groups of the reported CT-e are read first (by their keys); the
    // CT-e themselves go to the answer's text as they are read, each with
    // its groups, as the lists go.
    return AbreConsultaJsonComGrupos("FDQueryCTe", sql, chaves, params);
}

// Builds the text of both reports and, when sqlChaves is given, a second query for just the keys
// of the same CT-e. It binds nothing: the caller must supply EMPRESA, the two dates when periodo
// is true, and the parameters named in partes.
std::string TfSMCTe::SqlRelatorio(int status, int cnpjNome, bool periodo, bool detalhado, const std::string& partes,
                                  std::string* sqlChaves)
{
    // The separator is an SQL literal with its quotes, spaced only in the detailed report: "1 -
    // Text" against "1-Text".
    const std::string sep = detalhado ? "' - '" : "'-'";
    auto codigo = [&](const std::string& a) { return a + ".CTE_LEGENDA || " + sep + " || " + a + ".CAPTION"; };
    auto parte = [&](const std::string& a) {
        // From 1 on, parties are shown by CNPJ, or by CPF when the CNPJ is null; below that, by
        // their internal number, cast to text to be joined.
        const std::string ident = cnpjNome >= 1 ? "COALESCE(" + a + ".CNPJ, " + a + ".CPF)"
                                                : "CAST(" + a + ".ID_INTERNO AS VARCHAR(20))";
        return ident + " || " + sep + " || " + a + ".NOME";
    };
    // Joining text with a null gives null, so a party or code that is missing, or lacks one of its
    // two parts, leaves its whole column null. The aliases come from kJuncoesDoCTe, apart from FN,
    // NT and STT, which are joined further down.
    std::string sql = "SELECT C.*, " + codigo("TT") + " AS TIPO_TOMADOR, " + parte("CT") + " AS NOME_TOMADOR, " +
                      parte("CR") + " AS NOME_REMETENTE, " + parte("CD") + " AS NOME_DESTINATARIO, " + parte("CE") +
                      " AS NOME_EXPEDIDOR, " + parte("CB") + " AS NOME_RECEBEDOR, CAST(C.NATOP_ID AS VARCHAR(11)) || " +
                      sep + " || NT.ROTULO AS NATUREZA, CAST(C.ST_ID AS VARCHAR(11)) || " + sep +
                      " || STT.ROTULO AS SIT_TRIBUTARIA, " + codigo("FP") + " AS FORMA_IMPRESSAO, " + codigo("FE") +
                      " AS FORMA_EMISSAO, " + codigo("FN") + " AS FINALIDADE, " + codigo("TS") + " AS TIPO_SERVICO, " +
                      codigo("TDE") + " AS TIPO_DATA_ENT, " + codigo("THE") +
                      " AS TIPO_HORA_ENT, UO.ESTADOS_ID AS UF_ORIG_ID, UO.UF AS UF_ORIG_UF, UO.NOME_UF AS UF_ORIG_NOME,"
                      " MO.NOME_MUNICIPIO AS MUN_ORIGEM, UD.ESTADOS_ID AS UF_DEST_ID, UD.UF AS UF_DEST_UF,"
                      " UD.NOME_UF AS UF_DEST_NOME, MD.NOME_MUNICIPIO AS MUN_DESTINO, N.NUMERO, N.CHAVE_ACESSO,"
                      " N.C_STATUS, N.DATA_EMISSAO, N.HORA_EMISSAO, UPPER(N.STATUS) AS STATUS";
    // The values report repeats the NATOP_ID under the name CFOP; the detailed one has no such
    // column.
    if (!detalhado)
        sql += ", C.NATOP_ID AS CFOP";
    std::string condicao = " WHERE C.EMP_EMITENTE_ID = :EMPRESA AND N.NUMERO IS NOT NULL";
    // The same codes as in the list: 1 authorised, 2 cancelled, anything else both and other
    // states too.
    if (status == 1)
        condicao += " AND N.C_STATUS = 'A'";
    else if (status == 2)
        condicao += " AND N.C_STATUS = 'C'";
    // The detailed report goes by CT-e within each status: its index gives
    // that order only when the period is no way into the pool ("+ 0" keeps
    // the engine from reading the period by the values report's index, which
    // would leave it to sort every CT-e of the period with its columns).
    if (periodo)
        condicao += detalhado ? " AND N.DATA_EMISSAO + 0 BETWEEN :DATA_INICIAL AND :DATA_FINAL"
                              : " AND N.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL";
    // The party conditions start with " AND ", so they must come after the WHERE opened above.
    condicao += partes;
    // Numbered CT-e only: the number row leads, and its report index gives
    // the order (its own CONHECIMENTO_ID is the CT-e's).
    sql += kJuncoesRelatorio +
           " LEFT JOIN ITEMSCOMBO FN ON FN.ITEMSCOMBO_ID = N.FIN_EMISSAO"
           " LEFT JOIN NATOP NT ON NT.NATOP_ID = C.NATOP_ID"
           " LEFT JOIN ST STT ON STT.ST_ID = C.ST_ID" +
           condicao;
    // CONHECIMENTO_ID ends both orders, so rows with the same state, or the same state and date,
    // come out in a fixed order.
    sql += detalhado ? " ORDER BY N.C_STATUS, N.CONHECIMENTO_ID"
                     : " ORDER BY N.C_STATUS, N.DATA_EMISSAO, N.CONHECIMENTO_ID";
    // The conditions use only the aliases C and N, so the keys can be read without the lookup
    // joins. A condition on another alias would break this query while the report itself still
    // worked.
    if (sqlChaves)
        *sqlChaves = "SELECT C.CONHECIMENTO_ID" + kOrigemRelatorio + condicao;
    return sql;
}

JsonText TfSMCTe::Rel_CTe_Detalhamento(int AEmp_Cod, int AStatus, int ACNPJ_Nome, int ADataInicial, int ADataFinal)
{
    // The last argument chooses the detailed form, with the groups of each CT-e; Rel_CTe_Valores
    // passes false for the flat one.
    return relatorio(AEmp_Cod, AStatus, ACNPJ_Nome, ADataInicial, ADataFinal, true);
}

JsonText TfSMCTe::Rel_CTe_Valores(int AEmp_Cod, int AStatus, int ACNPJ_Nome, int ADataInicial, int ADataFinal)
{
    return relatorio(AEmp_Cod, AStatus, ACNPJ_Nome, ADataInicial, ADataFinal, false);
}

// ---------------------------------------------------------------- publication

namespace {

// These objects register the class and its methods by name as the program loads.
const RegistraClasse<TfSMCTe> classe("TfSMCTe");
// The queries are registered through m.leitura, and the methods that save, delete or clone through
// m itself; a new method has to be put in the right kind.
const RegistraMetodos<TfSMCTe> metodos("TfSMCTe", [](auto& m) {
    m.leitura("CTe", &TfSMCTe::CTe);
    m.leitura("CTe_Detalhes", &TfSMCTe::CTe_Detalhes);
    m.leitura("CTe_Detalhes_TitulosReceber", &TfSMCTe::CTe_Detalhes_TitulosReceber);
    m.leitura("AbreDataSet", &TfSMCTe::AbreDataSet);
    m("UpdateCTe", &TfSMCTe::UpdateCTe);
    m("AcceptCTe", &TfSMCTe::AcceptCTe);
    m("CancelCTe", &TfSMCTe::CancelCTe);
    m.leitura("TomadorFoiAlterado", &TfSMCTe::TomadorFoiAlterado);
    m("ClonarCTe", &TfSMCTe::ClonarCTe);
    m("ClonarCTe_Anulacao", &TfSMCTe::ClonarCTe_Anulacao);
    m("ClonarCTe_Complementar", &TfSMCTe::ClonarCTe_Complementar);
    m("ClonarCTe_Substituicao", &TfSMCTe::ClonarCTe_Substituicao);
    m.leitura("BuscaXML_Autorizado", &TfSMCTe::BuscaXML_Autorizado);
    m.leitura("BuscaXML_Cancelado", &TfSMCTe::BuscaXML_Cancelado);
    m.leitura("ExisteChaveGravada", &TfSMCTe::ExisteChaveGravada);
    m.leitura("Rel_CTe_Detalhamento", &TfSMCTe::Rel_CTe_Detalhamento);
    m.leitura("Rel_CTe_Valores", &TfSMCTe::Rel_CTe_Valores);
});
// The comma expression calls the registration and then gives true, so that the call can be the
// initialiser of a constant.
const bool grupos = (RegistraGruposDocumento<TfSMCTe>(TfSMCTe::DeclaracaoCTe()), true);

} // namespace

} // namespace trandor::server
