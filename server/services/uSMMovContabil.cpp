/*
 * Keeps a company's accounting entries with their driver and vehicle links, and computes the
 * ledger, the balance sheet, the trial balance and the settled-title report. Both saving methods
 * pass through grava, which cleans the request body before the document base stores it. The
 * reports read their selections from the body as lists known by position, and build the SQL text
 * and its named parameters side by side, so the two must stay in step. The ledger sorts and
 * streams its lines one account structure at a time, while the two balance reports sum the entries
 * once and add up subtrees in memory.
 */
#include "server/services/uSMMovContabil.h"

#include "server/services/CondicaoChaves.h"
#include "server/services/uSMDocumento.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include <algorithm>
#include <limits>
#include <map>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::FieldDef;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using trandor::Currency;
using trandor::Date;
using Json = nlohmann::ordered_json;
namespace fin = financeiro;

namespace {

// Derives the key and the cancel method from the names given: table MOV_MOT gets key MOV_MOT_ID,
// and group MovMotoristas gets Cancel_MovMotoristas. The group hangs on its entry by
// MOV_CONTABIL_ID.
GrupoDocumento vinculo(const std::string& nome, const std::string& tabela, const std::string& alias,
                       const std::string& sql)
{
    GrupoDocumento g;
    g.nome = nome;
    g.tabela = tabela;
    g.chave = tabela + "_ID";
    g.ligacao = "MOV_CONTABIL_ID";
    g.alias = alias;
    g.sql = sql;
    g.metodoCancela = "Cancel_" + nome;
    return g;
}

DeclaracaoDocumento declaracao()
{
    DeclaracaoDocumento d;
    d.classe = "TfSMMovContabil";
    d.tabela = "MOV_CONTABIL";
    d.chave = "MOV_CONTABIL_ID";
    d.colunaEmpresa = "EMPRESAS_ID";
    d.colunasGravadas = {"MOV_CONTABIL_ID", "EMPRESAS_ID",     "TITULO_MOV_ID",        "DATA_LAN",
                         "VALOR",           "HIST_PAD_ID",     "HIST_VAR",             "PLANO_CONTAS_CRED_ID",
                         "PLANO_CONTAS_DEB_ID", "CENTRO_CUSTO_ID", "NAT_VALOR_ID",     "TIPO_LAN_CONTAB_ID",
                         "OBSERVACAO",      "FLAG_BAIXA",      "ENC_CONTABIL_ID"};
    // The alias passed to each SQL builder must equal the alias given to the group, since the
    // group carries both the text and the alias.
    d.grupos = {vinculo("MovMotoristas", "MOV_MOT", "MM", fin::SqlMovMotoristas("MM")),
                vinculo("MovVeiculos", "MOV_VEIC", "MV", fin::SqlMovVeiculos("MV"))};
    return d;
}

// A dataset made by the server (rows computed from a statement's sums).
Dataset novoDataset(const std::string& nome, const std::vector<std::pair<std::string, FieldKind>>& campos)
{
    Dataset ds(nome);
    for (const auto& [n, k] : campos) {
        FieldDef f;
        f.name = n;
        f.kind = k;
        // Money columns carry two decimals; the other kinds have no scale.
        f.scale = k == FieldKind::Money ? 2 : 0;
        ds.addField(f);
    }
    ds.open();
    return ds;
}

// Needs PLANO_CONTAS joined under the alias P. It adds exactly four columns, and saldoLivro groups
// and orders by position counting on that. The last one is NULL when either the structure or the
// description is NULL, as SQL concatenation works.
const char* const kContaLivro =
    " P.ESTRUTURAM AS PLANO_CONTAS_TXT_ESTRUTURAM, P.DESCRICAO AS PLANO_CONTAS_TXT_DESCRICAO,"
    " P.REDUZIDO AS PLANO_CONTAS_TXT_REDUZIDO, P.ESTRUTURAM || ' - ' || P.DESCRICAO AS PLANO_CONTAS_TXT_NOMECONTA";

} // namespace

const DeclaracaoDocumento& TfSMMovContabil::DeclaracaoMovContabil()
{
    // Created on the first call, so the constructor and the static registrations at the end of the
    // file share one finished declaration.
    static const DeclaracaoDocumento d = declaracao();
    return d;
}

TfSMMovContabil::TfSMMovContabil() : TfSMDocumento(DeclaracaoMovContabil()) {}

// ---------------------------------------------------------------- entries

JsonText TfSMMovContabil::MovContabil(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    std::string sql = fin::SqlLinhasContabeis("ML") + " WHERE ML.EMPRESAS_ID = :EMPRESA";
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}}};
    // The period counts only when both dates are given; with either at zero or below, all the
    // company's entries come back. BETWEEN includes both end days.
    if (ADataInicial > 0 && ADataFinal > 0) {
        sql += " AND ML.DATA_LAN BETWEEN :INI AND :FIM";
        params.emplace_back("INI", Value{Date::fromSerial(ADataInicial)});
        params.emplace_back("FIM", Value{Date::fromSerial(ADataFinal)});
    }
    // With the title a line belongs to (TITULO_ID, TITULO_DOCUMENTO,
    // TITULO_DUPLICATA), so an export can name it.
    return fin::AbreConsultaJson(*this, NomeModulo(), "FDQueryMovContabil",
                                 "SELECT X.*, TMX.TITULO_ID, TX.NUMERO_DOCUMENTO AS TITULO_DOCUMENTO,"
                                 " TX.NUMERO_DUPLICATA AS TITULO_DUPLICATA FROM (" + sql + ") X"
                                 " LEFT JOIN TITULO_MOV TMX ON TMX.TITULO_MOV_ID = X.TITULO_MOV_ID"
                                 " LEFT JOIN TITULO TX ON TX.TITULO_ID = TMX.TITULO_ID ORDER BY X.MOV_CONTABIL_ID",
                                 params);
}

JsonText TfSMMovContabil::MovContabil_Detalhes(int AEmp_Cod, int AMovContabil_Id)
{
    // The company is part of the condition, so an entry number belonging to another company finds
    // no row.
    Dataset ds = fin::AbreConsulta(*this, NomeModulo(), "FDQueryMovContabil",
                                   fin::SqlLinhasContabeis("ML") +
                                       " WHERE ML.EMPRESAS_ID = :EMPRESA AND ML.MOV_CONTABIL_ID = :ID",
                                   {{"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"ID", Value{int64_t{AMovContabil_Id}}}});
    // Adds the driver and vehicle links to the entry just read; the dataset must already be open,
    // as the links belong to its rows.
    AbreGrupos(ds);
    return JsonText{platform::dataset::toJson(ds)};
}

// Common path of inclusion and edition, told apart by the mode alone. An empty body stores
// nothing, and the answer is the JSON text null either way.
JsonText TfSMMovContabil::grava(ModoGravacao modo)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    Json corpo = ConteudoJSON();
    // A link the clerk did not fill (the wire's empty row) is not stored.
    if (corpo.is_object()) {
        // The group may be absent from the body, hence the search before use. Rows are dropped
        // from the body itself, which has to happen before GravaDocumento receives it.
        if (auto it = corpo.find("MovMotoristas"); it != corpo.end())
            fin::DescartaLinhasVazias(*it, "MOV_MOT_ID", {"MOTORISTAS_ID"});
        if (auto it = corpo.find("MovVeiculos"); it != corpo.end())
            fin::DescartaLinhasVazias(*it, "MOV_VEIC_ID", {"VEICULOSASSOC_ID"});
    }
    // The callback tells whether the entry exists in that company: the count is above zero only
    // when number and company match the same row.
    GravaDocumento(corpo, modo, [this](int64_t empresa, int64_t id) {
        return fin::Inteiro(FDTransaction(),
                            "SELECT COUNT(*) FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = :ID AND EMPRESAS_ID = :EMP",
                            {{"ID", Value{id}}, {"EMP", Value{empresa}}}) > 0;
    });
    return JsonText{"null"};
}

// Despite its name this one includes a new entry; AcceptMovContabil is the one that edits.
void TfSMMovContabil::UpdateMovContabil()
{
    grava(ModoGravacao::Inclusao);
}

// The argument is ignored: the entry to edit comes from the request body, through grava.
void TfSMMovContabil::AcceptMovContabil(int)
{
    grava(ModoGravacao::Edicao);
}

void TfSMMovContabil::CancelMovContabil(int AEmp_Cod, int AMovContabil_Id)
{
    Query q(FDTransaction(), "DELETE FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = :ID AND EMPRESAS_ID = :EMP");
    // The company is checked before anything is executed. The delete then matches on company as
    // well as number, and the count of deleted rows goes to ExigeLinhas, so an entry that is not
    // found does not pass as a deletion.
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{AMovContabil_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

JsonText TfSMMovContabil::MovContabil_SemContas(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}}};
    // An account counts as absent when it is NULL, zero or negative. With no debit account and
    // credit account 15, SEM_DEBITO is S and SEM_CREDITO is N. The left joins keep entries that
    // belong to no title.
    std::string sql =
        "SELECT M.MOV_CONTABIL_ID, M.DATA_LAN, M.VALOR, M.HIST_VAR, NV.CAPTION AS NAT_VALOR_TXT,"
        " IIF(M.FLAG_BAIXA = 'S', 'Sim', 'Não') AS BAIXADO,"
        " IIF(COALESCE(M.PLANO_CONTAS_DEB_ID, 0) <= 0, 'S', 'N') AS SEM_DEBITO,"
        " IIF(COALESCE(M.PLANO_CONTAS_CRED_ID, 0) <= 0, 'S', 'N') AS SEM_CREDITO,"
        " TM.TITULO_ID, T.NUMERO_DOCUMENTO AS TITULO_DOCUMENTO, T.NUMERO_DUPLICATA AS TITULO_DUPLICATA,"
        " LN.CAPTION AS TITULO_NATUREZA, C.NOME AS TITULO_CLIENTE"
        " FROM MOV_CONTABIL M"
        " LEFT JOIN ITEMSCOMBO NV ON NV.ITEMSCOMBO_ID = M.NAT_VALOR_ID"
        " LEFT JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
        " LEFT JOIN TITULO T ON T.TITULO_ID = TM.TITULO_ID"
        " LEFT JOIN ITEMSCOMBO LN ON LN.ITEMSCOMBO_ID = T.LAN_NAT_ID"
        " LEFT JOIN CLIENTES C ON C.CLIENTES_ID = T.CLIENTES_ID"
        " WHERE M.EMPRESAS_ID = :EMPRESA AND " + fin::SemContas("M");
    if (ADataInicial > 0 && ADataFinal > 0) {
        sql += " AND M.DATA_LAN BETWEEN :INI AND :FIM";
        params.emplace_back("INI", Value{Date::fromSerial(ADataInicial)});
        params.emplace_back("FIM", Value{Date::fromSerial(ADataFinal)});
    }
    // Entries of the same title stay together, and those without a title come at the end because
    // of NULLS LAST. The entry number settles ties within a date, so the order is repeatable.
    return fin::AbreConsultaJson(*this, NomeModulo(), "FDQueryMovContabilSemContas",
                                 sql + " ORDER BY TM.TITULO_ID NULLS LAST, M.DATA_LAN, M.MOV_CONTABIL_ID", params,
                                 {"VALOR"});
}

// ---------------------------------------------------------------- ledger

std::string TfSMMovContabil::RetornaEstruturaConta(int64_t empresa, int64_t conta)
{
    // The structure comes from the procedure PC_RETORNA_CONTA, and only for an account of this
    // company. When the result holds no text, the function returns an empty string.
    Query q(FDTransaction(), "SELECT R.ESTRUTURAL FROM PLANO_CONTAS P"
                             " LEFT JOIN PC_RETORNA_CONTA(P.PLANO_CONTAS_ID) R ON R.CONTA_CONTABIL = P.PLANO_CONTAS_ID"
                             " WHERE P.PLANO_CONTAS_ID = :ID AND P.EMPRESAS_ID = :EMP");
    q.set("ID", Value{conta});
    q.set("EMP", Value{empresa});
    Value v = q.scalar();
    auto s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// The selected accounts, each with its subtree: " AND (col STARTING WITH :A0 OR …)".
std::string TfSMMovContabil::filtroContas(int64_t empresa, const std::vector<int64_t>& contas,
                                          const std::string& coluna, fin::Parametros& params)
{
    // No account chosen means no restriction, so nothing is added to the statement.
    if (contas.empty())
        return {};
    // Two accounts on P.ESTRUTURAM give AND (P.ESTRUTURAM STARTING WITH :CONTA_0 OR P.ESTRUTURAM
    // STARTING WITH :CONTA_1). The parentheses keep the OR from escaping the conditions around it.
    // The values are appended to the caller's parameters, so the statement must be opened with
    // that same list.
    std::string cond;
    for (size_t i = 0; i < contas.size(); ++i) {
        const std::string nome = "CONTA_" + std::to_string(i);
        cond += (i ? " OR " : "") + coluna + " STARTING WITH :" + nome;
        params.emplace_back(nome, Value{RetornaEstruturaConta(empresa, contas[i])});
    }
    return " AND (" + cond + ")";
}

namespace {

// The order is the contract with the reports: position 0 holds the chosen accounts and position 1
// the cost centres.
const std::vector<std::string> kListasContabeis{"PLANO_CONTAS_ID", "CENTRO_CUSTO_ID"};

} // namespace

// Lists the entries by account: an entry of 100 crediting account 5 and debiting account 8 gives a
// line with VAL_CRED 100 under 5 and another with VAL_DEB 100 under 8. It first finds the
// structures that have lines, then reads them account by account and writes each structure sorted.
JsonText TfSMMovContabil::Rel_Fin_LivroRazao(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto listas = fin::ListasPorPosicao(*this, kListasContabeis, true);
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}}};
    // These conditions go into every statement of this report, always with MOV_CONTABIL as M and
    // the chart of accounts as P, so the selection is the same in all of them.
    std::string comum = " AND " + fin::ComContas("M");
    if (ADataInicial > 0 && ADataFinal > 0) {
        comum += " AND M.DATA_LAN BETWEEN :INI AND :FIM";
        params.emplace_back("INI", Value{Date::fromSerial(ADataInicial)});
        params.emplace_back("FIM", Value{Date::fromSerial(ADataFinal)});
    }
    // Filters on P, which is the joined account in the line statements but the outer account in
    // the EXISTS tests of sqlEstruturas. Renaming the alias in one place breaks the other.
    comum += filtroContas(AEmp_Cod, listas[0], "P.ESTRUTURAM", params);
    comum += CondicaoLista(FDTransaction(), "M.CENTRO_CUSTO_ID", listas[1], "CC_", params);
    // One side of the entries. The opposite amount is a zero cast to NUMERIC(18,2), so both halves
    // of the union have matching columns. The number and the date must stay the first two columns,
    // because the sort reads them by position. The plan comes last, as Firebird expects it after
    // the WHERE clause.
    auto lado = [&](const char* coluna, bool credito, const std::string& conta, const std::string& plano) {
        return std::string("SELECT M.MOV_CONTABIL_ID, M.DATA_LAN, M.EMPRESAS_ID, ") +
               (credito ? "M.VALOR" : "CAST(0 AS NUMERIC(18,2))") + " AS VAL_CRED, " +
               (credito ? "CAST(0 AS NUMERIC(18,2))" : "M.VALOR") + " AS VAL_DEB, M.OBSERVACAO, M.HIST_PAD_ID,"
               " M.HIST_VAR, M." + coluna + " AS PLANO_CONTAS_ID," + kContaLivro +
               " FROM MOV_CONTABIL M LEFT JOIN PLANO_CONTAS P ON P.PLANO_CONTAS_ID = M." + coluna +
               " WHERE M.EMPRESAS_ID = :EMPRESA AND M." + coluna + " IS NOT NULL" + comum + conta + plano;
    };
    // Both sides' lines, each side with its own condition (and plan).
    auto ambosLados = [&](const std::string& credito, const std::string& debito, const std::string& planoCredito = {},
                          const std::string& planoDebito = {}) {
        return lado("PLANO_CONTAS_CRED_ID", true, credito, planoCredito) + " UNION ALL " +
               lado("PLANO_CONTAS_DEB_ID", false, debito, planoDebito);
    };
    // The lines of one account, read by the account's own index whatever
    // the statistics say: by the index of the company and date the engine
    // would read the whole period again for every account.
    const std::string sqlConta =
        ambosLados(" AND M.PLANO_CONTAS_CRED_ID = :CONTA", " AND M.PLANO_CONTAS_DEB_ID = :CONTA",
                   " PLAN JOIN (M INDEX (IX_MOV_CONTABIL_CRED), P INDEX (PK_PLANO_CONTAS))",
                   " PLAN JOIN (M INDEX (IX_MOV_CONTABIL_DEB), P INDEX (PK_PLANO_CONTAS))");
    // The lines go in the order of their account's structure, then by date
    // and entry, the latest entry first (ORDER BY 10, 2, 1 DESC over all of
    // them, as one statement would give them), one structure at a time, and
    // they are put in order here: the engine sorts these wide rows in
    // memory of its own some 50 MB large even for a few thousand lines,
    // where one structure's lines sort here in a fraction of that. The
    // structures are those of the accounts with lines of the selection, in
    // the engine's order, each once with its accounts; lines of no structure
    // (an account missing or without one) come first, as NULL sorts first.
    auto temLinhas = [&](const char* coluna, const char* indice) {
        return std::string("EXISTS (SELECT 1 FROM MOV_CONTABIL M WHERE M.") + coluna +
               " = P.PLANO_CONTAS_ID AND M.EMPRESAS_ID = :EMPRESA" + comum + " PLAN (M INDEX (" + indice + ")))";
    };
    // Ordering by structure puts accounts that share one next to each other, which the grouping
    // loop below depends on.
    const std::string sqlEstruturas =
        "SELECT P.ESTRUTURAM, P.PLANO_CONTAS_ID FROM PLANO_CONTAS P WHERE P.ESTRUTURAM IS NOT NULL AND (" +
        temLinhas("PLANO_CONTAS_CRED_ID", "IX_MOV_CONTABIL_CRED") + " OR " +
        temLinhas("PLANO_CONTAS_DEB_ID", "IX_MOV_CONTABIL_DEB") +
        ") ORDER BY P.ESTRUTURAM, P.PLANO_CONTAS_ID";
    const char* const nome = "FDQueryLivroRazao";
    // Opens a statement with the common parameters and skips those it does not name. CONTA is not
    // among them: it is set for each account in the reading loop.
    const auto abre = [&](const std::string& sql) {
        auto q = std::make_unique<Query>(FDTransaction(), sql);
        for (const auto& [n, v] : params)
            if (ExisteParametro(q.get(), n))
                q->set(n, v);
        return q;
    };
    try {
        // Each structure with its accounts.
        std::vector<std::pair<std::string, std::vector<int64_t>>> estruturas;
        {
            Dataset ds = abre(sqlEstruturas)->open();
            for (int r = 0; r < ds.rawRowCount(); ++r) {
                const auto& linha = ds.rawRow(r);
                const auto* e = std::get_if<std::string>(&linha[0]);
                const auto* conta = std::get_if<int64_t>(&linha[1]);
                // A row without a text structure or an integer account number cannot be grouped
                // and is passed over.
                if (!e || !conta)
                    continue;
                // Only the last group is compared, which is enough because the rows are ordered.
                // Rows (1.1, 5), (1.1, 9) and (1.2, 7) become 1.1 with accounts 5 and 9, then 1.2
                // with account 7.
                if (estruturas.empty() || estruturas.back().first != *e)
                    estruturas.emplace_back(*e, std::vector<int64_t>{});
                estruturas.back().second.push_back(*conta);
            }
        }
        // One query object serves all the accounts, with only CONTA changing between openings. It
        // also supplies the column definitions before any line is read, so the answer has its
        // columns even when there are no lines.
        auto porConta = abre(sqlConta);
        // The adjustment has two halves that belong together: one for the definitions of the money
        // columns, here, and one for each row as it is written.
        const auto ajuste = AjusteMoeda({"VAL_CRED", "VAL_DEB"});
        std::vector<FieldDef> campos = porConta->fieldDefs();
        ajuste.fields(campos);
        Dataset estrutura(nome);
        for (auto& c : campos)
            estrutura.addField(std::move(c));
        std::string texto;
        // The dataset gives the stream its columns and receives no rows; the lines go straight
        // into the text, so the whole ledger is never held as a dataset.
        platform::dataset::JsonRowStream saida(estrutura, texto);
        // One structure's lines to the answer, by date, then entry latest first.
        std::vector<std::vector<Value>> linhas;
        const auto escreve = [&] {
            // A line without a date gets the smallest number and so sorts first, as NULL does in
            // the engine's ascending order.
            const auto data = [](const std::vector<Value>& l) {
                const auto* d = std::get_if<Date>(&l[1]);
                return d ? d->serial() : std::numeric_limits<int64_t>::min();
            };
            const auto lancamento = [](const std::vector<Value>& l) {
                const auto* n = std::get_if<int64_t>(&l[0]);
                return n ? *n : std::numeric_limits<int64_t>::min();
            };
            // On the same date entry 12 comes before entry 10. The sort is stable, so two lines of
            // one entry within a structure keep the order in which they were read.
            std::stable_sort(linhas.begin(), linhas.end(), [&](const auto& a, const auto& b) {
                const int64_t da = data(a), db = data(b);
                return da != db ? da < db : lancamento(a) > lancamento(b);
            });
            for (auto& l : linhas) {
                if (ajuste.row)
                    ajuste.row(l);
                saida.row(std::move(l));
            }
            // Empties the buffer for the next structure; without this its lines would be written
            // again.
            linhas.clear();
        };
        const auto junta = [&](Dataset ds) {
            for (int r = 0; r < ds.rawRowCount(); ++r)
                linhas.push_back(ds.rawRow(r));
        };
        // Lines without a structure are read only when no account was chosen, because a NULL
        // structure can never satisfy the STARTING WITH filter.
        if (listas[0].empty()) {
            junta(abre(ambosLados(" AND P.ESTRUTURAM IS NULL", " AND P.ESTRUTURAM IS NULL"))->open());
            escreve();
        }
        for (const auto& [e, contas] : estruturas) {
            for (const int64_t conta : contas) {
                porConta->set("CONTA", Value{conta});
                junta(porConta->open());
            }
            // Written after all accounts of the structure are gathered, not after each one, so the
            // date order runs across accounts that share a structure.
            escreve();
        }
        // The stream has to be finished before the text is moved out, otherwise the JSON would be
        // left incomplete.
        saida.finish();
        return JsonText{std::move(texto)};
    } catch (const platform::firebird::FirebirdError& e) {
        // The failure is logged under the report's name and thrown again, so the caller still sees
        // the error and no partial text is returned.
        GravaLogSQL(e, NomeModulo(), nome);
        throw;
    }
}

// Serves the four balance methods of the ledger: the side picks the account column and the name of
// the sum, and the period picks the date condition. The result has one row for each account with
// entries.
JsonText TfSMMovContabil::saldoLivro(int empresa, int ini, int fim, Lado lado, Periodo periodo, const char* consulta)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto listas = fin::ListasPorPosicao(*this, kListasContabeis, true);
    const std::string coluna = lado == Lado::Credito ? "PLANO_CONTAS_CRED_ID" : "PLANO_CONTAS_DEB_ID";
    const std::string soma = lado == Lado::Credito ? "SALDO_CRED" : "SALDO_DEB";
    fin::Parametros params{{"EMPRESA", Value{int64_t{empresa}}}, {"INI", Value{Date::fromSerial(ini)}}};
    std::string sql = "SELECT M." + coluna + " AS PLANO_CONTAS_ID," + kContaLivro + ", SUM(M.VALOR) AS " + soma +
                      " FROM MOV_CONTABIL M LEFT JOIN PLANO_CONTAS P ON P.PLANO_CONTAS_ID = M." + coluna +
                      " WHERE M.EMPRESAS_ID = :EMPRESA AND M." + coluna + " IS NOT NULL AND " + fin::ComContas("M");
    // The previous balance stops before the start date and the period begins on it, so no day is
    // counted in both. A missing end date leaves the period open. FIM becomes a parameter only in
    // the branch whose text names it.
    if (periodo == Periodo::Anterior)
        sql += " AND M.DATA_LAN < :INI";
    else if (fim <= 0)
        sql += " AND M.DATA_LAN >= :INI";
    else {
        sql += " AND M.DATA_LAN BETWEEN :INI AND :FIM";
        params.emplace_back("FIM", Value{Date::fromSerial(fim)});
    }
    sql += filtroContas(empresa, listas[0], "P.ESTRUTURAM", params);
    sql += CondicaoLista(FDTransaction(), "M.CENTRO_CUSTO_ID", listas[1], "CC_", params);
    // The five positions are the account number and the four columns of kContaLivro, and position
    // 2 is the structure. A column added before the sum means changing this line too.
    sql += " GROUP BY 1, 2, 3, 4, 5 ORDER BY 2";
    return fin::AbreConsultaJson(*this, NomeModulo(), consulta, sql, params, {soma});
}

JsonText TfSMMovContabil::Rel_Fin_LivroRazao_SaldoCredAnt(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    return saldoLivro(AEmp_Cod, ADataInicial, ADataFinal, Lado::Credito, Periodo::Anterior, "FDQuerySaldoCredAnt");
}

JsonText TfSMMovContabil::Rel_Fin_LivroRazao_SaldoDebAnt(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    return saldoLivro(AEmp_Cod, ADataInicial, ADataFinal, Lado::Debito, Periodo::Anterior, "FDQuerySaldoDebAnt");
}

JsonText TfSMMovContabil::Rel_Fin_LivroRazao_SaldoCred(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    return saldoLivro(AEmp_Cod, ADataInicial, ADataFinal, Lado::Credito, Periodo::DoPeriodo, "FDQuerySaldoCred");
}

JsonText TfSMMovContabil::Rel_Fin_LivroRazao_SaldoDeb(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    return saldoLivro(AEmp_Cod, ADataInicial, ADataFinal, Lado::Debito, Periodo::DoPeriodo, "FDQuerySaldoDeb");
}

void TfSMMovContabil::Rel_Fin_LivroRazao_Saldo(int, int, int) {}

void TfSMMovContabil::Rel_Fin_LivroRazao_SaldoAnterior(int, int, int) {}

// ---------------------------------------------------------------- balance sheet and trial balance

namespace {

// The sums of the entries of one account of the company, on each side, for
// each date condition asked (in their order).
struct SomasConta {
    std::string estrutura;   // its ESTRUTURAM
    // One sum for each date condition, at the same position as the condition in the list asked
    // for.
    std::vector<Currency> debito, credito;
};

// Every account of the company (of a structure: no subtree takes the
// others) with the sums of its entries (both of their accounts, and
// `comuns`) in one pass over the company's entries, summed by pair of
// accounts, instead of a pass over an account's whole subtree for each
// account of the chart (the root accounts read every entry again).
std::vector<SomasConta> somasPorConta(TfServerMethods& sm, const std::string& modulo, const std::string& nome,
                                      const std::vector<std::string>& datas, const std::string& comuns,
                                      const fin::Parametros& params)
{
    // The map takes an account number to its position in the vector, so each summed row finds its
    // accounts without a search.
    std::vector<SomasConta> contas;
    std::map<int64_t, size_t> indice;
    {
        Dataset ds = fin::AbreConsulta(sm, modulo, nome,
                                       "SELECT S.PLANO_CONTAS_ID, S.ESTRUTURAM FROM PLANO_CONTAS S"
                                       " WHERE S.EMPRESAS_ID = :EMPRESA AND S.ESTRUTURAM IS NOT NULL",
                                       params);
        for (ds.first(); !ds.eof(); ds.next()) {
            // The size is taken before the account is appended, so it is the position the account
            // is about to receive. Swapping these two statements would shift every index by one.
            indice.emplace(ds.field(0).asInteger(), contas.size());
            contas.push_back({ds.field(1).asString(), std::vector<Currency>(datas.size()),
                              std::vector<Currency>(datas.size())});
        }
    }
    // Each date condition becomes its own conditional sum: two conditions give SOMA_0 and SOMA_1
    // in columns 2 and 3, after the two account numbers. An entry may count in several of them,
    // since the conditions are independent.
    std::string sql = "SELECT M.PLANO_CONTAS_DEB_ID, M.PLANO_CONTAS_CRED_ID";
    for (size_t i = 0; i < datas.size(); ++i)
        sql += ", SUM(IIF(" + datas[i] + ", M.VALOR, 0)) AS SOMA_" + std::to_string(i);
    sql += " FROM MOV_CONTABIL M WHERE M.EMPRESAS_ID = :EMPRESA AND " + fin::ComContas("M") + comuns +
           " GROUP BY M.PLANO_CONTAS_DEB_ID, M.PLANO_CONTAS_CRED_ID";
    Dataset ds = fin::AbreConsulta(sm, modulo, nome, sql, params);
    for (ds.first(); !ds.eof(); ds.next()) {
        // A group's sum goes to its debit account on one side and to its credit account on the
        // other. An account outside the map, for instance one without a structure, is left out
        // while the other side still counts.
        const auto deb = indice.find(ds.field(0).asInteger());
        const auto cred = indice.find(ds.field(1).asInteger());
        for (size_t i = 0; i < datas.size(); ++i) {
            const Currency soma = ds.field(static_cast<int>(i) + 2).asCurrency();
            if (deb != indice.end())
                contas[deb->second].debito[i] += soma;
            if (cred != indice.end())
                contas[cred->second].credito[i] += soma;
        }
    }
    return contas;
}

// The sums of the subtree whose structure begins with `prefixo` (the
// account's R.ESTRUTURAL; none when the account has no level: nothing).
void somaSubarvore(const std::vector<SomasConta>& contas, const Value& prefixo, std::vector<Currency>& debito,
                   std::vector<Currency>& credito, size_t n)
{
    // The caller reuses the same vectors for every account, so they are reset first. This also
    // makes an account without a prefix come out as zeros.
    debito.assign(n, Currency{});
    credito.assign(n, Currency{});
    const auto* p = std::get_if<std::string>(&prefixo);
    if (!p)
        return;
    for (const auto& c : contas) {
        // A begins-with test: prefix 1.01 takes 1.01 and 1.01.003 but not 1.02. A structure
        // shorter than the prefix never matches, because compare stops at its end and finds the
        // lengths different.
        if (c.estrutura.compare(0, p->size(), *p) != 0)
            continue;
        for (size_t i = 0; i < n; ++i) {
            debito[i] += c.debito[i];
            credito[i] += c.credito[i];
        }
    }
}

// Every account of the company with the columns of both account reports,
// then `somas`, in structure order (after the account filter).
std::string sqlContas(const std::string& somas, const std::string& filtro)
{
    // The left joins keep an account even when a procedure returns nothing for it. What is passed
    // as somas starts at field 5, where both reports read the subtree prefix.
    return "SELECT P.PLANO_CONTAS_ID, P.REDUZIDO, P.ESTRUTURAM,"
           " IIF(P.CONTA_ANALITICA = 'S', 'SIM', 'NAO') AS ANALITICA, CP.DESCRICAO_PLANO AS DESCRICAO, " +
           somas +
           " FROM PLANO_CONTAS P"
           " LEFT JOIN PC_RETORNA_CONTA(P.PLANO_CONTAS_ID) R ON R.CONTA_CONTABIL = P.PLANO_CONTAS_ID"
           " LEFT JOIN PC_CONCATENA_PLANO(P.ESTRUTURAM, P.DESCRICAO) CP ON 1 = 1"
           " WHERE P.EMPRESAS_ID = :EMPRESA" +
           filtro + " ORDER BY P.ESTRUTURAM";
}

// The rows of both account reports: the account's five columns, then `resto`.
Dataset contasComSaldos(const std::string& nome, const std::vector<std::pair<std::string, FieldKind>>& resto)
{
    // These five must stay in the order of the first columns of sqlContas, as adicionaConta copies
    // them by position.
    std::vector<std::pair<std::string, FieldKind>> campos{{"PLANO_CONTAS_ID", FieldKind::Integer},
                                                         {"REDUZIDO", FieldKind::String},
                                                         {"ESTRUTURAM", FieldKind::String},
                                                         {"ANALITICA", FieldKind::String},
                                                         {"DESCRICAO", FieldKind::String}};
    campos.insert(campos.end(), resto.begin(), resto.end());
    return novoDataset(nome, campos);
}

void adicionaConta(Dataset& ds, Dataset& somas, const std::vector<Value>& resto)
{
    // Takes the account from the row where somas currently stands and appends the computed values,
    // which must follow the order of the columns given to contasComSaldos.
    std::vector<Value> linha;
    for (int i = 0; i < 5; ++i)
        linha.push_back(somas.field(i).value());
    linha.insert(linha.end(), resto.begin(), resto.end());
    ds.appendRow(std::move(linha));
}

} // namespace

// Balance of each account from its first entry to the end date; the start date received is not
// used. Each row covers the account's whole subtree, so an upper account includes the ones below
// it.
JsonText TfSMMovContabil::Rel_Fin_Balanco(int AEmp_Cod, int, int ADataFinal, int ASemSaldo, int ASemEncerramento)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto listas = fin::ListasPorPosicao(*this, kListasContabeis, true);
    // Without an end date the balance runs up to today.
    const Date fim = ADataFinal < 1 ? Date::today() : Date::fromSerial(ADataFinal);
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"FIM", Value{fim}}};
    // When asked, leaves out the entries tied to a closing; NULL and zero both mean that an entry
    // has none.
    std::string comuns = ASemEncerramento > 0 ? " AND COALESCE(M.ENC_CONTABIL_ID, 0) = 0" : "";
    comuns += CondicaoLista(FDTransaction(), "M.CENTRO_CUSTO_ID", listas[1], "CC_", params);
    // The sums are taken before the account filter is built, over all the company's accounts. The
    // filter only chooses which accounts are shown, so a chosen account still gets its complete
    // subtree.
    const std::vector<SomasConta> porConta =
        somasPorConta(*this, NomeModulo(), "FDQueryBalanco", {"M.DATA_LAN <= :FIM"}, comuns, params);
    const std::string sql =
        sqlContas("R.ESTRUTURAL", filtroContas(AEmp_Cod, listas[0], "P.ESTRUTURAM", params));
    Dataset somas = fin::AbreConsulta(*this, NomeModulo(), "FDQueryBalanco", sql, params);
    Dataset ds = contasComSaldos("FDQueryBalanco", {{"MOVIMENTACAO_DEB", FieldKind::Money},
                                                {"MOVIMENTACAO_CRED", FieldKind::Money},
                                                {"SALDO", FieldKind::Money},
                                                {"D_C", FieldKind::String}});
    const Currency zero;
    std::vector<Currency> debitos, creditos;
    for (somas.first(); !somas.eof(); somas.next()) {
        somaSubarvore(porConta, somas.field(5).value(), debitos, creditos, 1);
        const Currency deb = debitos[0], cred = creditos[0];
        // Looks at the movement, not at the balance: an account with debits of 100 and credits of
        // 100 stays in the report although the two cancel out.
        if (ASemSaldo > 0 && !(deb > zero || cred > zero))
            continue;
        auto [saldo, dc] = fin::SaldoDC(deb, cred);
        adicionaConta(ds, somas, {Value{deb}, Value{cred}, Value{saldo}, Value{dc}});
    }
    ds.first();
    return JsonText{platform::dataset::toJson(ds)};
}

// For each account's subtree gives the balance before the period, the movement within it and the
// balance at its end.
JsonText TfSMMovContabil::Rel_Fin_Balancete(int AEmp_Cod, int ADataInicial, int ADataFinal, int ASemSaldo,
                                            int ASemEncerramento)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    auto listas = fin::ListasPorPosicao(*this, kListasContabeis, true);
    Date ini = Date::fromSerial(ADataInicial), fim = Date::fromSerial(ADataFinal);
    // If either date is missing both are replaced, even when the other was given, by the 365 days
    // up to today.
    if (ADataInicial < 1 || ADataFinal < 1) {
        fim = Date::today();
        ini = fim.addDays(-365);
    }
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}}, {"INI", Value{ini}}, {"FIM", Value{fim}}};
    std::string comuns = ASemEncerramento > 0 ? " AND COALESCE(M.ENC_CONTABIL_ID, 0) = 0" : "";
    comuns += CondicaoLista(FDTransaction(), "M.CENTRO_CUSTO_ID", listas[1], "CC_", params);
    // Previous and period sums; the final balance (entries up to the end)
    // is their total, asked apart only when the period runs backwards.
    const bool aparte = fim < ini;
    // The positions are read by number below: 0 is before the period, 1 is the period and 2, when
    // present, is everything up to the end date.
    std::vector<std::string> datas{"M.DATA_LAN < :INI", "M.DATA_LAN BETWEEN :INI AND :FIM"};
    if (aparte)
        datas.push_back("M.DATA_LAN <= :FIM");
    const std::vector<SomasConta> porConta =
        somasPorConta(*this, NomeModulo(), "FDQueryBalancete", datas, comuns, params);
    const std::string sql =
        sqlContas("R.ESTRUTURAL", filtroContas(AEmp_Cod, listas[0], "P.ESTRUTURAM", params));
    Dataset somas = fin::AbreConsulta(*this, NomeModulo(), "FDQueryBalancete", sql, params);
    Dataset ds = contasComSaldos("FDQueryBalancete", {{"SALDO_ANTERIOR", FieldKind::Money},
                                                  {"D_C_ANTERIOR", FieldKind::String},
                                                  {"MOVIMENTACAO_DEB", FieldKind::Money},
                                                  {"MOVIMENTACAO_CRED", FieldKind::Money},
                                                  {"SALDO", FieldKind::Money},
                                                  {"D_C", FieldKind::String}});
    const Currency zero;
    std::vector<Currency> debitos, creditos;
    for (somas.first(); !somas.eof(); somas.next()) {
        somaSubarvore(porConta, somas.field(5).value(), debitos, creditos, datas.size());
        const Currency antDeb = debitos[0], antCred = creditos[0];
        const Currency deb = debitos[1], cred = creditos[1];
        // Only the period's movement decides, so an account with a previous balance but no entries
        // in the period is dropped when this option is on.
        if (ASemSaldo > 0 && !(deb > zero || cred > zero))
            continue;
        // Previous debits of 300 and period debits of 50 give 350 with no third sum. With the
        // start on 10 June and the end on 1 June, the previous sum already reaches 9 June and the
        // period matches nothing, so adding them would overshoot; the third sum stops at 1 June.
        const Currency finDeb = aparte ? debitos[2] : antDeb + deb;
        const Currency finCred = aparte ? creditos[2] : antCred + cred;
        auto [anterior, dcAnterior] = fin::SaldoDC(antDeb, antCred);
        auto [saldo, dc] = fin::SaldoDC(finDeb, finCred);
        adicionaConta(ds, somas,
                      {Value{anterior}, Value{dcAnterior}, Value{deb}, Value{cred}, Value{saldo}, Value{dc}});
    }
    ds.first();
    return JsonText{platform::dataset::toJson(ds)};
}

// ---------------------------------------------------------------- balances of settled titles

JsonText TfSMMovContabil::Rel_Fin_Saldos(int AEmp_Cod, int ADataInicial, int ADataFinal)
{
    if (ConteudoVazio())
        return JsonText{"null"};
    // Two lists bear the same name and are told apart only by position. Each gets its own
    // parameter prefix further down, so their values do not collide in the statement.
    auto listas =
        fin::ListasPorPosicao(*this, {"CLIENTES_ID", "CLIENTES_ID", "CENTRO_CUSTO_ID", "HIST_PAD_ID"}, true);
    Transaction& tx = FDTransaction();
    Date ini = Date::fromSerial(ADataInicial), fim = Date::fromSerial(ADataFinal);
    // As in the trial balance, one missing date replaces both by the 365 days up to today.
    if (ADataInicial < 1 || ADataFinal < 1) {
        fim = Date::today();
        ini = fim.addDays(-365);
    }
    // The statement needs the numbers of these items, so they are looked up by caption and group
    // in the current transaction. The captions are therefore part of the logic, accents included.
    auto item = [&](const char* c, const char* g) { return Value{trandor::serverdb::Retorna_ItemComboID(tx, c, g)}; };
    fin::Parametros params{{"EMPRESA", Value{int64_t{AEmp_Cod}}},
                           {"INI", Value{ini}},
                           {"FIM", Value{fim}},
                           {"RECEBER", item("A Receber", "Lan_Tipo")},
                           {"PAGAR", item("A Pagar", "Lan_Tipo")},
                           {"ID_BRUTO", item("Valor bruto", "MovContab_NatValor")},
                           {"ID_DESCONTO", item("Desconto", "MovContab_NatValor")},
                           {"ID_ACRESCIMO", item("Acréscimo", "MovContab_NatValor")},
                           {"ID_BAIXA", item("Baixa", "MovContab_NatValor")},
                           {"ID_CREDITO", item("Crédito", "MovContab_TipoLan")},
                           {"ID_DEBITO", item("Débito", "MovContab_TipoLan")}};
    std::string filtros = CondicaoLista(tx, "T.CLIENTES_ID", listas[0], "CLI_", params) +
                          CondicaoLista(tx, "T.CLIENTES_ID", listas[1], "FOR_", params) +
                          CondicaoLista(tx, "T.CENTRO_CUSTO_ID", listas[2], "CC_", params) +
                          CondicaoLista(tx, "T.HIST_PAD_ID", listas[3], "HP_", params);
    // One half of the report, receivable or payable. A settled 100 to receive gives VALOR_RECEBER
    // 100 and SALDO -100; a settled 100 to pay gives VALOR_PAGAR 100 and SALDO 100. The condition
    // on VAL_BAIXADO also drops titles for which the procedure returns no row, since NULL is not
    // above zero.
    auto metade = [&](bool receber) {
        return std::string("SELECT T.LAN_NAT_ID, TT.LAN_NAT_CAPTION, TT.DATA_LAN, T.CLIENTES_ID,"
                           " COALESCE(TT.CLI_NOME, 'NAO INFORMADO') AS CLI_NOME, T.CENTRO_CUSTO_ID,"
                           " COALESCE(CC.DESCRICAO, 'NAO INFORMADO') AS CENTRO_CUSTO_TXT, T.HIST_PAD_ID,"
                           " COALESCE(HP.HISTORICO, 'NAO INFORMADO') AS HIST_PAD_TXT, TT.DATA_VENC, TT.DATA_PAG,"
                           " TT.SITUACAO_ID, TT.SITUACAO_CAPTION, ") +
               (receber ? "CAST(0 AS NUMERIC(18,2)) AS VALOR_PAGAR, TT.VAL_BAIXADO AS VALOR_RECEBER,"
                          " 0 - TT.VAL_BAIXADO AS SALDO"
                        : "TT.VAL_BAIXADO AS VALOR_PAGAR, CAST(0 AS NUMERIC(18,2)) AS VALOR_RECEBER,"
                          " TT.VAL_BAIXADO AS SALDO") +
               " FROM TITULO T"
               " LEFT JOIN PC_TIT_TOTAL(T.TITULO_ID, :ID_BRUTO, :ID_DESCONTO, :ID_ACRESCIMO, :ID_BAIXA, :ID_CREDITO,"
               " :ID_DEBITO) TT ON TT.TITULO_ID = T.TITULO_ID"
               " LEFT JOIN CENTRO_CUSTO CC ON CC.CENTRO_CUSTO_ID = T.CENTRO_CUSTO_ID"
               " LEFT JOIN HIST_PAD HP ON HP.HIST_PAD_ID = T.HIST_PAD_ID"
               " WHERE T.EMPRESAS_ID = :EMPRESA AND T.LAN_NAT_ID = " +
               (receber ? ":RECEBER" : ":PAGAR") + " AND TT.VAL_BAIXADO > 0 AND TT.DATA_LAN BETWEEN :INI AND :FIM" +
               filtros;
    };
    // Position 3 is DATA_LAN, so the order by date covers both halves together. Both halves share
    // one parameter list, bound by name.
    return fin::AbreConsultaJson(*this, NomeModulo(), "FDQuerySaldos",
                                 metade(true) + " UNION ALL " + metade(false) + " ORDER BY 3", params,
                                 {"VALOR_PAGAR", "VALOR_RECEBER", "SALDO"});
}

namespace {

const RegistraClasse<TfSMMovContabil> classe("TfSMMovContabil");
// Methods are published under the text given here, separately from their C++ names, so renaming
// one in the class does not change the name it is registered under.
const RegistraMetodos<TfSMMovContabil> metodos("TfSMMovContabil", [](auto& m) {
    m.leitura("MovContabil", &TfSMMovContabil::MovContabil);
    m.leitura("MovContabil_Detalhes", &TfSMMovContabil::MovContabil_Detalhes);
    m.leitura("MovContabil_SemContas", &TfSMMovContabil::MovContabil_SemContas);
    m("AcceptMovContabil", &TfSMMovContabil::AcceptMovContabil);
    m("UpdateMovContabil", &TfSMMovContabil::UpdateMovContabil);
    m("CancelMovContabil", &TfSMMovContabil::CancelMovContabil);
    m("Rel_Fin_LivroRazao", &TfSMMovContabil::Rel_Fin_LivroRazao);
    m("Rel_Fin_LivroRazao_SaldoCredAnt", &TfSMMovContabil::Rel_Fin_LivroRazao_SaldoCredAnt);
    m("Rel_Fin_LivroRazao_SaldoDebAnt", &TfSMMovContabil::Rel_Fin_LivroRazao_SaldoDebAnt);
    m("Rel_Fin_LivroRazao_SaldoCred", &TfSMMovContabil::Rel_Fin_LivroRazao_SaldoCred);
    m("Rel_Fin_LivroRazao_SaldoDeb", &TfSMMovContabil::Rel_Fin_LivroRazao_SaldoDeb);
    m.leitura("Rel_Fin_LivroRazao_Saldo", &TfSMMovContabil::Rel_Fin_LivroRazao_Saldo);
    m.leitura("Rel_Fin_LivroRazao_SaldoAnterior", &TfSMMovContabil::Rel_Fin_LivroRazao_SaldoAnterior);
    m("Rel_Fin_Balanco", &TfSMMovContabil::Rel_Fin_Balanco);
    m("Rel_Fin_Balancete", &TfSMMovContabil::Rel_Fin_Balancete);
    m("Rel_Fin_Saldos", &TfSMMovContabil::Rel_Fin_Saldos);
});
// Uses the same declaration as the constructor, so the link groups registered are the ones the
// service works with.
const bool grupos = (RegistraGruposDocumento<TfSMMovContabil>(TfSMMovContabil::DeclaracaoMovContabil()), true);

} // namespace

} // namespace trandor::server
