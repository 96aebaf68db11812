/*
 * Reads and saves the payment events of manifests (PG_OPER_MDFE) with their payment groups and
 * stored XML. Insert and edit share grava, which passes the body to GravaDocumento with localiza
 * as the test that an event belongs to the company. Pg_Oper_MDFe_GravaXML_Encerrado later records
 * status, time and XML, and Retorna_NumeroSequencial works from those stored XML texts. The
 * payment group and its delete methods are also offered outside this class:
 * RegistraCancelaPagamento publishes the deletes for TfSMMDFe as well. Database work runs in the
 * call's transaction.
 */
#include "server/services/uSMPg_Oper_MDFe.h"
#include "server/services/RelogioEmpresa.h"

#include "server/services/uSMNumeracao.h"
#include "server/services/SeqEvento.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include "common/DateTime.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;

namespace {

// The key is derived from the table name: PG_OPER_COMP gives PG_OPER_COMP_ID. `sqlExtra` must
// begin with a comma and `joins` with a blank, because both are glued directly into the SELECT.
GrupoDocumento grupoPg(std::string nome, std::string tabela, std::string alias, std::string ligacao,
                       std::string sqlExtra = {}, std::string joins = {})
{
    GrupoDocumento g;
    g.nome = std::move(nome);
    g.tabela = tabela;
    g.chave = tabela + "_ID";
    g.ligacao = std::move(ligacao);
    g.alias = alias;
    g.sql = "SELECT " + alias + ".*" + sqlExtra + " FROM " + tabela + " " + alias + joins;
    return g;
}

DeclaracaoDocumento declaracao()
{
    DeclaracaoDocumento d;
    d.classe = "TfSMPg_Oper_MDFe";
    d.tabela = "PG_OPER_MDFE";
    d.chave = "PG_OPER_MDFE_ID";
    d.colunaEmpresa = "EMPRESAS_ID";
    d.colunasGravadas = {"PG_OPER_MDFE_ID", "EMPRESAS_ID", "MANIFESTO_ID", "NUMERO", "CHAVE_ACESSO", "PROTOCOLO",
                         "QTD_VIAGENS", "NRO_VIAGEM", "C_STATUS", "STATUS", "DATA_EMISSAO", "HORA_EMISSAO"};
    GrupoDocumento xml = grupoPg("Pg_Oper_MDFe_XML", "PG_OPER_MDFE_XML", "PX", "PG_OPER_MDFE_ID");
    // The XML rows are inserted by Pg_Oper_MDFe_GravaXML_Encerrado, so the group is marked
    // read-only for the saving of a document.
    xml.somenteLeitura = true;
    d.grupos = {GrupoPagamento("PG_OPER_MDFE_ID"), xml};
    return d;
}

// The payment rows of the company: those of its manifests and of its events.
const char* const kPagamentosDaEmpresa =
    "SELECT PI.PG_OPER_INFPAG_ID FROM PG_OPER_INFPAG PI WHERE"
    " PI.MANIFESTO_ID IN (SELECT M.MANIFESTO_ID FROM MANIFESTO M WHERE M.EMPRESAS_ID = :EMPRESA)"
    " OR PI.PG_OPER_MDFE_ID IN (SELECT E.PG_OPER_MDFE_ID FROM PG_OPER_MDFE E WHERE E.EMPRESAS_ID = :EMPRESA)";

} // namespace

// `ligacao` names the column that ties a payment to its parent, which lets another document type
// reuse the group with its own key. The two nested groups hang on PG_OPER_INFPAG_ID whatever the
// parent is.
GrupoDocumento GrupoPagamento(const std::string& ligacao)
{
    GrupoDocumento g = grupoPg("Pg_Oper_InfPag", "PG_OPER_INFPAG", "PI", ligacao,
                               ", CASE PI.TIPO_PESSOA WHEN 'F' THEN 'Fisica' WHEN 'J' THEN 'Jurídica' END AS PESSOA_F_J,"
                               " CASE PI.TIPO_PESSOA WHEN 'F' THEN PI.CPF WHEN 'J' THEN PI.CNPJ END AS CNPJ_CPF,"
                               " IP.CAPTION AS IND_PAG_TXT",
                               " LEFT JOIN ITEMSCOMBO IP ON IP.ITEMSCOMBO_ID = PI.IND_PAG");
    g.grupos = {grupoPg("Pg_Oper_InfPrazo", "PG_OPER_INFPRAZO", "PP", "PG_OPER_INFPAG_ID"),
                grupoPg("Pg_Oper_Comp", "PG_OPER_COMP", "PC", "PG_OPER_INFPAG_ID", ", TC.CAPTION AS TIPO_COMP_TXT",
                        " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = PC.TIPO_COMP")};
    return g;
}

// Deletes one payment row, or one term or component row of a payment, if the payment belongs to
// the company. It returns false when the id is not positive or no row matched, and throws for an
// unknown name or a manifest whose status forbids the change.
bool CancelaPagamento(platform::firebird::Transaction& tx, const std::string& nome, int64_t id, int64_t empresa)
{
    if (id <= 0)
        return false;
    std::string sql;
    // Each text ends in an open IN list, which is closed below by kPagamentosDaEmpresa and a
    // bracket. `nome` only selects among these fixed texts and does not enter the SQL.
    if (nome == "Pg_Oper_InfPag")
        sql = "DELETE FROM PG_OPER_INFPAG WHERE PG_OPER_INFPAG_ID = :ID AND PG_OPER_INFPAG_ID IN (";
    else if (nome == "Pg_Oper_InfPrazo")
        sql = "DELETE FROM PG_OPER_INFPRAZO WHERE PG_OPER_INFPRAZO_ID = :ID AND PG_OPER_INFPAG_ID IN (";
    else if (nome == "Pg_Oper_Comp")
        sql = "DELETE FROM PG_OPER_COMP WHERE PG_OPER_COMP_ID = :ID AND PG_OPER_INFPAG_ID IN (";
    else
        throw ErroRequisicao("Detalhe inexistente: " + nome);
    // A payment group of a manifest that may no longer change keeps its rows.
    const std::string grupo = nome == "Pg_Oper_InfPag" ? std::string(":ID")
                              : "(SELECT X.PG_OPER_INFPAG_ID FROM " +
                                    std::string(nome == "Pg_Oper_InfPrazo" ? "PG_OPER_INFPRAZO X WHERE X.PG_OPER_INFPRAZO_ID"
                                                                           : "PG_OPER_COMP X WHERE X.PG_OPER_COMP_ID") +
                                    " = :ID)";
    // Counts the payment when its manifest has a C_STATUS other than empty, 'D' or 'N'; NULL
    // counts as empty and blanks are trimmed. A payment with no matching manifest row counts 0 and
    // goes on to the delete. The check has to come first, since afterwards the row that leads to
    // the manifest may be gone.
    Query e(tx, "SELECT COUNT(*) FROM PG_OPER_INFPAG PI JOIN MANIFESTO_NUM N ON N.MANIFESTO_ID = PI.MANIFESTO_ID"
                " WHERE PI.PG_OPER_INFPAG_ID = " + grupo +
                " AND COALESCE(TRIM(N.C_STATUS), '') NOT IN ('', 'D', 'N')");
    e.set("ID", Value{id});
    if (std::get<int64_t>(e.scalar()) > 0)
        throw ErroRequisicao("O documento já foi emitido, cancelado, encerrado ou está com o número reservado: os "
                             "seus detalhes não podem ser excluídos.");
    Query q(tx, sql + kPagamentosDaEmpresa + ")");
    q.set("ID", Value{id});
    // The name :EMPRESA occurs twice in the subquery, once for manifests and once for events; it
    // is set here by name for both.
    q.set("EMPRESA", Value{empresa});
    return q.execute() > 0;
}

// Publishes three methods for `classe`, such as Cancel_Pg_Oper_Comp, all running the same body
// with a different group name.
void RegistraCancelaPagamento(const std::string& classe)
{
    for (const char* nome : {"Pg_Oper_InfPag", "Pg_Oper_InfPrazo", "Pg_Oper_Comp"}) {
        // The lambda captures this string by value because it is kept in the registry after the
        // loop has ended.
        const std::string n = nome;
        RegistroClasses::instancia().registraMetodo(
            classe, "Cancel_" + n, [n](TfServerMethods& base, const std::vector<std::string>& args) {
                const int id = detail::converte<int>(args, 0);
                const int empresa = detail::converte<int>(args, 1);
                // Argument 0 is the detail's key and argument 1 the company; both must be positive
                // before the database is touched.
                if (id <= 0 || empresa <= 0)
                    throw ErroRequisicao("A exclusão do detalhe precisa da sua chave e da empresa do documento");
                // The false result becomes an error here, so the client learns that nothing was
                // deleted.
                if (!CancelaPagamento(base.FDTransaction(), n, id, empresa))
                    throw ErroNaoEncontrado("O detalhe não foi encontrado em um documento desta empresa: já foi "
                                            "excluído ou pertence a outra.");
                return std::vector<std::string>{"null"};
            });
    }
}

const DeclaracaoDocumento& TfSMPg_Oper_MDFe::DeclaracaoPg_Oper()
{
    static const DeclaracaoDocumento d = declaracao();
    return d;
}

TfSMPg_Oper_MDFe::TfSMPg_Oper_MDFe() : TfSMDocumento(DeclaracaoPg_Oper()) {}

bool TfSMPg_Oper_MDFe::localiza(int64_t empresa, int64_t id)
{
    Query q(FDTransaction(), "SELECT 1 FROM PG_OPER_MDFE WHERE PG_OPER_MDFE_ID = :ID AND EMPRESAS_ID = :EMPRESA");
    q.set("ID", Value{id});
    q.set("EMPRESA", Value{empresa});
    // The id test stands first, so a zero or negative id gives false without opening the query.
    return id > 0 && !q.open().isEmpty();
}

JsonText TfSMPg_Oper_MDFe::Pg_Oper_MDFe(int AEmp_Cod)
{
    return AbreConsultaJson("FDQueryPg_Oper_MDFe", "SELECT E.* FROM PG_OPER_MDFE E WHERE E.EMPRESAS_ID = :EMPRESA",
                            {{"EMPRESA", Value{int64_t{AEmp_Cod}}}});
}

// Filters by company as well as by id, so an id of another company gives no event row. The groups
// must be opened before toJson, which turns the dataset into the answer.
JsonText TfSMPg_Oper_MDFe::Pg_Oper_MDFe_Detalhes(int AEmp_Cod, int APg_Oper_MDFe_Id)
{
    Dataset ds = AbreConsulta("FDQueryPg_Oper_MDFe",
                              "SELECT E.* FROM PG_OPER_MDFE E WHERE E.EMPRESAS_ID = :EMPRESA AND E.PG_OPER_MDFE_ID = :ID",
                              {{"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"ID", Value{int64_t{APg_Oper_MDFe_Id}}}});
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

// Both an empty body and a save that yields no positive id answer the text null; otherwise the key
// of the saved event is returned. The mode is the only difference between insert and edit.
JsonText TfSMPg_Oper_MDFe::grava(ModoGravacao modo)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto id = GravaDocumento(ConteudoJSON(), modo, [this](int64_t empresa, int64_t e) { return localiza(empresa, e); });
    if (!id || *id <= 0)
        return JsonText{"null"};
    return RetornoInteiroJSON(*id, "PG_OPER_MDFE_ID");
}

JsonText TfSMPg_Oper_MDFe::UpdatePg_Oper_MDFe()
{
    return grava(ModoGravacao::Inclusao);
}

// The argument is not read: the event to edit is taken from the body alone.
JsonText TfSMPg_Oper_MDFe::AcceptPg_Oper_MDFe(int)
{
    return grava(ModoGravacao::Edicao);
}

void TfSMPg_Oper_MDFe::CancelPg_Oper_MDFe(int AEmp_Cod, int APg_Oper_MDFe_Id)
{
    Query q(FDTransaction(), "DELETE FROM PG_OPER_MDFE WHERE PG_OPER_MDFE_ID = :ID AND EMPRESAS_ID = :EMPRESA");
    q.set("ID", Value{int64_t{APg_Oper_MDFe_Id}});
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    // Zero deleted rows means that the event does not exist or is another company's; the two cases
    // get the same message.
    if (q.execute() == 0)
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
}

// The steps are ordered: ownership, then the repeat check, then the status update and the XML
// insert. True is returned on each normal exit, so it does not prove that a row was written; a
// database fault leaves as an exception.
bool TfSMPg_Oper_MDFe::Pg_Oper_MDFe_GravaXML_Encerrado(int AEmp_Cod, int APg_Oper_MDFe_Id, std::string A_CStatus,
                                                       std::string A_Status, std::string A_Arq_Xml)
{
    if (!localiza(AEmp_Cod, APg_Oper_MDFe_Id))
        return true;
    // Stored already (a store repeated after its answer was lost): nothing
    // to add, so the event's registrations are counted once.
    Query ja(FDTransaction(), "SELECT ARQ_XML FROM PG_OPER_MDFE_XML WHERE PG_OPER_MDFE_ID = :ID");
    ja.set("ID", Value{int64_t{APg_Oper_MDFe_Id}});
    Dataset feitos = ja.open();
    // A repeat is recognised by the exact XML text, with NULL rows skipped. A different XML for
    // the same event goes on and is added beside the earlier ones.
    for (feitos.first(); !feitos.eof(); feitos.next())
        if (!feitos.field(0).isNull() && feitos.field(0).asString() == A_Arq_Xml)
            return true;
    Query q(FDTransaction(), "UPDATE PG_OPER_MDFE SET C_STATUS = :C_STATUS, STATUS = :STATUS, DATA_EMISSAO = :DATA,"
                             " HORA_EMISSAO = :HORA WHERE PG_OPER_MDFE_ID = :ID AND EMPRESAS_ID = :EMPRESA");
    q.set("C_STATUS", Value{A_CStatus});
    q.set("STATUS", Value{A_Status});
    // Read once from the company's clock, so date and time belong to the same instant even around
    // midnight.
    const trandor::DateTime agora = AgoraDaEmpresa(FDTransaction(), AEmp_Cod);
    q.set("DATA", Value{agora.date});
    q.set("HORA", Value{agora.time});
    q.set("ID", Value{int64_t{APg_Oper_MDFe_Id}});
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.execute();
    Query x(FDTransaction(), "INSERT INTO PG_OPER_MDFE_XML (PG_OPER_MDFE_XML_ID, PG_OPER_MDFE_ID, ARQ_XML)"
                             " VALUES (0, :ID, :XML)");
    x.set("ID", Value{int64_t{APg_Oper_MDFe_Id}});
    x.set("XML", Value{A_Arq_Xml});
    x.execute();
    return true;
}

// The stored XML of all the company's events with this access key is handed on, not that of one
// event, because the sequence runs per key. An empty key answers 0 without reading.
int TfSMPg_Oper_MDFe::Retorna_NumeroSequencial(int AEmp_Cod, std::string AChave_Acesso)
{
    if (AChave_Acesso.empty())
        return 0;
    return ProximoSeqEventoRegistrado([&] {
        Query q(FDTransaction(), "SELECT X.ARQ_XML FROM PG_OPER_MDFE_XML X"
                                 " JOIN PG_OPER_MDFE E ON E.PG_OPER_MDFE_ID = X.PG_OPER_MDFE_ID"
                                 " WHERE E.EMPRESAS_ID = :EMP AND E.CHAVE_ACESSO = :CHAVE");
        q.set("EMP", Value{int64_t{AEmp_Cod}});
        q.set("CHAVE", Value{AChave_Acesso});
        return q.open();
    });
}

namespace {

// Objects at namespace scope in one file are initialised from top to bottom, so the class is
// registered before its table, its methods and the extra names below.
const RegistraClasse<TfSMPg_Oper_MDFe> classe("TfSMPg_Oper_MDFe");
const bool tabela = (RegistraTabela({"TfSMPg_Oper_MDFe", "PG_OPER_MDFE", "PG_OPER_MDFE_ID", "EMPRESAS_ID"}), true);
const RegistraMetodos<TfSMPg_Oper_MDFe> metodos("TfSMPg_Oper_MDFe", [](auto& m) {
    m.leitura("Pg_Oper_MDFe", &TfSMPg_Oper_MDFe::Pg_Oper_MDFe);
    m.leitura("Pg_Oper_MDFe_Detalhes", &TfSMPg_Oper_MDFe::Pg_Oper_MDFe_Detalhes);
    m("UpdatePg_Oper_MDFe", &TfSMPg_Oper_MDFe::UpdatePg_Oper_MDFe);
    m("AcceptPg_Oper_MDFe", &TfSMPg_Oper_MDFe::AcceptPg_Oper_MDFe);
    m("CancelPg_Oper_MDFe", &TfSMPg_Oper_MDFe::CancelPg_Oper_MDFe);
    m.leitura("Retorna_NumeroSequencial", &TfSMPg_Oper_MDFe::Retorna_NumeroSequencial);
});
const bool publicados = [] {
    RegistraCancelaPagamento("TfSMPg_Oper_MDFe");
    // Initialisation order between source files is not fixed by the language, so this may run
    // before or after TfSMMDFe's other registrations.
    RegistraCancelaPagamento("TfSMMDFe");
    auto f = detail::fazMetodo(&TfSMPg_Oper_MDFe::Pg_Oper_MDFe_GravaXML_Encerrado);
    // The same function is published under two names: the one with the update prefix goes through
    // ComCorpo, the plain one is registered directly. `f` is therefore still needed after this
    // call.
    RegistroClasses::instancia().registraMetodo("TfSMPg_Oper_MDFe", "updatePg_Oper_MDFe_GravaXML_Encerrado",
                                                ComCorpo(f));
    RegistroClasses::instancia().registraMetodo("TfSMPg_Oper_MDFe", "Pg_Oper_MDFe_GravaXML_Encerrado", f);
    return true;
}();

} // namespace

} // namespace trandor::server
