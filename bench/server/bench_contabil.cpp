// bench_contabil: the ledger lines (Rel_Fin_LivroRazao) and the trial
// balance (Rel_Fin_Balancete) of a company with 100,000 accounting entries
// over a chart of 85 accounts, over REST on 127.0.0.1, each as a ratio to
// isql-fb running the same statements on the same database (median of
// several runs each); then the server's resident memory around the ledger's
// answer as a ratio to its JSON size (goal: the peak at most 2 times, median
// of three calls); the ratios to isql-fb have no goal of their own.
// BENCH_QUICK: 2,000 entries, two runs, one call.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/server/ApoioBench.h"
#include "bench/server/TabelaBench.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using trandor::bench::insere;
using trandor::bench::isql;
using trandor::bench::mediana;
using trandor::bench::segundos;

namespace {

// Tamanho takes the full size first and the BENCH_QUICK size second, so a quick run still goes
// through the same steps on 2,000 entries.
const int kLancamentos = trandor::bench::Tamanho(100000, 2000);
const int kRodadas = trandor::bench::Tamanho(5, 2);

// The server's statements with their values written in.
std::string scriptLivro(int64_t empresa)
{
    // Values are written into the text because isql-fb runs a plain script with no parameters to
    // bind.
    const std::string e = std::to_string(empresa);
    // Builds one half of the ledger. The flag decides which value column receives VALOR, and the
    // other gets a zero cast to NUMERIC(18,2), so both halves line up column by column as UNION
    // ALL needs. The column name picks the account that is joined and shown.
    auto lado = [&](const char* coluna, bool credito) {
        return std::string("SELECT M.MOV_CONTABIL_ID, M.DATA_LAN, M.EMPRESAS_ID, ") +
               (credito ? "M.VALOR" : "CAST(0 AS NUMERIC(18,2))") + " AS VAL_CRED, " +
               (credito ? "CAST(0 AS NUMERIC(18,2))" : "M.VALOR") +
               " AS VAL_DEB, M.OBSERVACAO, M.HIST_PAD_ID, M.HIST_VAR, M." + coluna +
               " AS PLANO_CONTAS_ID, P.ESTRUTURAM AS PLANO_CONTAS_TXT_ESTRUTURAM, P.DESCRICAO AS"
               " PLANO_CONTAS_TXT_DESCRICAO, P.REDUZIDO AS PLANO_CONTAS_TXT_REDUZIDO, P.ESTRUTURAM || ' - ' ||"
               " P.DESCRICAO AS PLANO_CONTAS_TXT_NOMECONTA FROM MOV_CONTABIL M LEFT JOIN PLANO_CONTAS P ON"
               " P.PLANO_CONTAS_ID = M." + coluna + " WHERE M.EMPRESAS_ID = " + e + " AND M." + coluna +
               " IS NOT NULL AND M.DATA_LAN BETWEEN '2025-01-01' AND '2025-12-31'";
    };
    // An entry with both accounts filled yields two lines, one per half, and UNION ALL spares the
    // engine a search for duplicates. The ORDER BY numbers are positions in the select list: 10 is
    // the account's ESTRUTURAM, 2 the date, 1 the entry's key, newest key first within a day.
    // Adding a column before the tenth changes the sort.
    return lado("PLANO_CONTAS_CRED_ID", true) + " UNION ALL " + lado("PLANO_CONTAS_DEB_ID", false) +
           " ORDER BY 10, 2, 1 DESC;\n";
}

// Gives one row per account with four sums, each a subquery that runs again for every account, so
// the cost grows with accounts times entries matched.
std::string scriptBalancete(int64_t empresa)
{
    const std::string e = std::to_string(empresa);
    // Adds up one side (debit or credit) over all accounts whose ESTRUTURAM starts with the
    // R.ESTRUTURAL of the current row. COALESCE turns the null sum of an account without entries
    // into 0. The text refers to alias R, so it only works inside the outer SELECT below.
    auto soma = [&](const char* coluna, const char* data) {
        return std::string("(SELECT COALESCE(SUM(M.VALOR), 0) FROM PLANO_CONTAS S JOIN MOV_CONTABIL M ON M.") + coluna +
               " = S.PLANO_CONTAS_ID WHERE S.EMPRESAS_ID = " + e +
               " AND S.ESTRUTURAM STARTING WITH R.ESTRUTURAL AND M.EMPRESAS_ID = " + e + " AND " + data + ")";
    };
    // The two date conditions do not overlap: everything before the year goes to the first pair of
    // sums, the year itself to the second. The literals must stay equal to the period main sends
    // over REST.
    const char* ant = "M.DATA_LAN < '2025-01-01'";
    const char* per = "M.DATA_LAN BETWEEN '2025-01-01' AND '2025-12-31'";
    // Both procedures are joined with LEFT JOIN, so an account stays in the result even when a
    // procedure returns no row for it. PC_CONCATENA_PLANO already receives the account's values as
    // arguments, hence the condition 1 = 1.
    return "SELECT P.PLANO_CONTAS_ID, P.REDUZIDO, P.ESTRUTURAM, IIF(P.CONTA_ANALITICA = 'S', 'SIM', 'NAO') AS"
           " ANALITICA, CP.DESCRICAO_PLANO AS DESCRICAO, " +
           soma("PLANO_CONTAS_DEB_ID", ant) + ", " + soma("PLANO_CONTAS_CRED_ID", ant) + ", " +
           soma("PLANO_CONTAS_DEB_ID", per) + ", " + soma("PLANO_CONTAS_CRED_ID", per) +
           " FROM PLANO_CONTAS P LEFT JOIN PC_RETORNA_CONTA(P.PLANO_CONTAS_ID) R ON R.CONTA_CONTABIL ="
           " P.PLANO_CONTAS_ID LEFT JOIN PC_CONCATENA_PLANO(P.ESTRUTURAM, P.DESCRICAO) CP ON 1 = 1"
           " WHERE P.EMPRESAS_ID = " + e + " ORDER BY P.ESTRUTURAM;\n";
}

} // namespace

// The order matters: load and commit the rows, time isql-fb while the server is still stopped,
// start the server, time the REST calls, then measure memory.
int main()
{
    if (std::system("command -v isql-fb > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench_contabil: isql-fb é necessário\n");
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    int64_t empresa = 0;
    {
        // The inner block ends the life of the queries and the transaction before isql-fb opens
        // the same database.
        auto b = srv.banco();
        Transaction tx(*b);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        empresa = insere(emp);
        // 5 groups, 4 subgroups each, 3 analytic accounts under each subgroup.
        Query conta(tx, "INSERT INTO PLANO_CONTAS (PLANO_CONTAS_ID, EMPRESAS_ID, ESTRUTURAM, DESCRICAO, CONTA_ANALITICA,"
                        " NIVEL1, NIVEL2, NIVEL3) VALUES (0, :E, :S, :D, :A, :N1, :N2, :N3) RETURNING PLANO_CONTAS_ID");
        std::vector<int64_t> analiticas;
        // One prepared insert serves all 85 accounts (5 + 20 + 60). Each call sets every parameter
        // again, and an empty level becomes null: group 2 has only N1 = 2, while 2.03.001 has N1 =
        // 2, N2 = 03 and N3 = 001.
        auto nova = [&](const std::string& s, const std::string& a, int n1, const std::string& n2, const std::string& n3) {
            conta.set("E", Value{empresa});
            conta.set("S", Value{s});
            conta.set("D", Value{"Conta " + s});
            conta.set("A", Value{a});
            conta.set("N1", Value{int64_t{n1}});
            conta.set("N2", n2.empty() ? Value{} : Value{n2});
            conta.set("N3", n3.empty() ? Value{} : Value{n3});
            return insere(conta);
        };
        for (int g = 1; g <= 5; ++g) {
            nova(std::to_string(g), "N", g, "", "");
            for (int s = 1; s <= 4; ++s) {
                const std::string n2 = "0" + std::to_string(s);
                nova(std::to_string(g) + "." + n2, "N", g, n2, "");
                for (int a = 1; a <= 3; ++a) {
                    const std::string n3 = "00" + std::to_string(a);
                    // Only the third level is kept, since entries are posted to analytic accounts
                    // alone. The position is (g-1)*12 + (s-1)*3 + (a-1), so 2.03.001 sits at 18.
                    analiticas.push_back(nova(std::to_string(g) + "." + n2 + "." + n3, "S", g, n2, n3));
                }
            }
        }
        Query mov(tx, "INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID,"
                      " PLANO_CONTAS_CRED_ID, HIST_VAR) VALUES (0, :E, :D, :V, :DEB, :CRED, 'Lançamento')");
        const trandor::Date inicio{2024, 1, 1};
        for (int i = 0; i < kLancamentos; ++i) {
            mov.set("E", Value{empresa});
            // 2024 has 366 days, so offsets 366 to 729 fall in 2025, from 1 January to 30
            // December. Of 100,000 entries 49,858 land there, which makes 99,716 ledger lines; the
            // other 50,142 feed the balance before the period.
            mov.set("D", Value{inicio.addDays(i % 730)});
            // The raw amount runs from 12,500 at i = 0 to 9,972,500 at i = 996 and then repeats.
            mov.set("V", Value{trandor::Currency::fromRaw(int64_t{10000} * (1 + i % 997) + 2500)});
            mov.set("DEB", Value{analiticas[static_cast<size_t>(i % 60)]});
            // 7 shares no factor with 60, so every analytic account gets credits too. Debit and
            // credit never meet on one account, because 6i + 13 is never a multiple of 60; entry 0
            // debits position 0 and credits position 13.
            mov.set("CRED", Value{analiticas[static_cast<size_t>((i * 7 + 13) % 60)]});
            mov.execute();
        }
        // Without the commit isql-fb and the server, on connections of their own, would not see
        // these rows.
        tx.commit();
    }

    const double isqlLivro = isql(srv, "livro.sql", scriptLivro(empresa), kRodadas);
    const double isqlBalancete = isql(srv, "balancete.sql", scriptBalancete(empresa), kRodadas);
    if (isqlLivro < 0 || isqlBalancete < 0) {
        std::fprintf(stderr, "bench_contabil: isql-fb falhou\n");
        return 1;
    }

    srv.inicia();
    auto cli = srv.cliente();
    cli->set_read_timeout(600, 0);
    // Times the whole request, body included. One failed round ends the series with -1, which the
    // caller tests, and bytes keeps the size of the last good answer.
    auto mede = [&](const std::string& caminho, size_t& bytes) {
        std::vector<double> t;
        for (int i = 0; i < kRodadas; ++i) {
            auto a = std::chrono::steady_clock::now();
            auto r = cli->Get(caminho);
            t.push_back(segundos(a));
            if (!r || r->status != 200)
                return -1.0;
            bytes = r->body.size();
        }
        return mediana(t);
    };
    // The REST call takes the dates as day serials, here the same year the scripts above spell
    // out.
    const std::string periodo = "/" + std::to_string(empresa) + "/" + std::to_string(trandor::Date{2025, 1, 1}.serial()) +
                                "/" + std::to_string(trandor::Date{2025, 12, 31}.serial());
    size_t bLivro = 0, bBalancete = 0;
    const double livro = mede("/datasnap/rest/TfSMMovContabil/Rel_Fin_LivroRazao" + periodo + "?a=[]&b=[]", bLivro);
    const double balancete =
        mede("/datasnap/rest/TfSMMovContabil/Rel_Fin_Balancete" + periodo + "/0/0?a=[]&b=[]", bBalancete);
    if (livro < 0 || balancete < 0) {
        std::fprintf(stderr, "bench_contabil: a chamada falhou\n");
        return 1;
    }
    std::printf("bench_contabil (127.0.0.1, %d entries, median of %d)\n", kLancamentos, kRodadas);
    std::printf("  Rel_Fin_LivroRazao, one year: %.4f s (%zu bytes); isql-fb %.4f s; ratio %.2f\n", livro, bLivro,
                isqlLivro, livro / isqlLivro);
    std::printf("  Rel_Fin_Balancete, one year: %.4f s (%zu bytes); isql-fb %.4f s; ratio %.2f\n", balancete,
                bBalancete, isqlBalancete, balancete / isqlBalancete);
    // A ratio above 1 means the REST call took longer than isql-fb, whose time is used whole, its
    // own start included.
    trandor::bench::Figura("Rel_Fin_LivroRazao, one year / isql-fb", livro / isqlLivro, "");
    trandor::bench::Figura("Rel_Fin_Balancete, one year / isql-fb", balancete / isqlBalancete, "");
    // The server's memory around the ledger's answer, read by curl.
    const bool ok = benchserver::memoriaEmRodadas("Rel_Fin_LivroRazao memory", srv.porta(), o.usuario, o.senha,
                                                  "/datasnap/rest/TfSMMovContabil/Rel_Fin_LivroRazao" + periodo +
                                                      "?a=[]&b=[]",
                                                  trandor::bench::Tamanho(3, 1));
    // Only the memory rounds decide the exit code at this point; the ratios are just reported.
    return ok ? 0 : 1;
}
