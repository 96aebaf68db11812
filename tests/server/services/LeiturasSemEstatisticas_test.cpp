// The lists and reports whose plans matter, on a database whose index
// statistics say nothing: every index of the tables they read was made on
// an empty table and its selectivity never computed since (the server's
// upkeep of the statistics is off), the rows written afterwards, and the
// server started again on it, so every statement and procedure is planned
// afresh on the full tables; and the same once the statistics are current.
// No call may read a table once for each row of another, as the engine's
// own counters of the rows each table gave (by a full read, or through an
// index) show.
#include "platform/firebird/Catalog.h"
#include "platform/firebird/IndexStatistics.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/EscritorioTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

// Rows each table gave since the database opened, by a full read of it
// and through an index.
struct Leituras {
    int64_t sequenciais = 0;
    int64_t indexadas = 0;
};

std::map<std::string, Leituras> leituras(platform::firebird::Attachment& banco)
{
    Transaction tx(banco);
    Query q(tx, "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS FROM MON$TABLE_STATS T"
                " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE T.MON$STAT_GROUP = 0");
    auto ds = q.open();
    std::map<std::string, Leituras> r;
    for (ds.first(); !ds.eof(); ds.next())
        r[ds.field(0).asString()] = {ds.field(1).asInteger(), ds.field(2).asInteger()};
    tx.commit();
    return r;
}

int64_t linhas(platform::firebird::Attachment& banco, const std::string& tabela)
{
    Transaction tx(banco);
    Query q(tx, "SELECT COUNT(*) FROM " + platform::firebird::quoteIdentifier(tabela));
    const auto v = q.scalar();
    return std::get<int64_t>(v);
}

double selectividade(platform::firebird::Attachment& banco, const std::string& indice)
{
    Transaction tx(banco);
    Query q(tx, "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N");
    q.setString("N", indice);
    const auto v = q.scalar();
    return std::holds_alternative<double>(v) ? std::get<double>(v) : -1.0;
}

// A growing office's company (600 titles, 1,200 entries, 300 CT-e) on a
// database whose indexes were all made on empty tables.
int64_t semeia(const trandor::test::ServidorTeste& srv)
{
    auto banco = srv.banco();
    trandor::test::Escritorio escritorio(*banco);
    escritorio.titulos(0, 600);
    escritorio.lancamentos(1200);
    escritorio.conhecimentos(0, 300);
    for (const char* indice : {"IX_TITULO_MOV_TITULO", "IX_MOV_CONTABIL_PARCELA", "PK_TITULO_MOV", "PK_MOV_CONTABIL",
                               "IX_TITULO_EMP_NAT", "IX_MOV_CONTABIL_EMP_DATA", "IX_CONHECIMENTO_EMITENTE"})
        EXPECT_EQ(selectividade(*banco, indice), 0.0) << indice;
    return escritorio.empresa;
}

// Every list and report whose plan matters, each call read by the engine's
// counters: no table is read in full more than twice in a call, and no
// table of a thousand rows or more gives more than 40 times its rows (a
// range read again for every row of another table gives hundreds of times).
void confereLeituras(trandor::test::ServidorTeste& srv, int64_t empresa)
{
    auto banco = srv.banco();
    const std::string e = std::to_string(empresa);
    const std::string titulo = srv.sql("SELECT MIN(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = " + e);
    auto dia = [](int d, int m, int a) { return std::to_string(trandor::Date{a, m, d}.serial()); };
    const std::string ano = "/" + dia(1, 1, 2025) + "/" + dia(31, 12, 2025);
    const std::string vazias = "?a=[]&b=[]&c=[]";
    const std::string cteVazias = "?a=%5B%5D&b=%5B%5D&c=%5B%5D&d=%5B%5D&e=%5B%5D";
    const std::string rest = "/datasnap/rest/";
    const std::pair<const char*, std::string> chamadas[] = {
        {"receivables", "TfSMTitulosReceber/TitulosReceber/" + e + "/0/0"},
        {"receivables due in a period", "TfSMTitulosReceber/TitulosReceber/" + e + "/" + dia(1, 3, 2024) + "/" +
                                            dia(30, 6, 2024)},
        {"payables", "TfSMTitulosPagar/TitulosPagar/" + e + "/0/0"},
        {"title detail", "TfSMTitulosReceber/TitulosReceber_Detalhes/" + e + "/" + titulo},
        {"receivables report", "TfSMTitulosReceber/Rel_Fin_TitulosReceber/" + e + "/0/0/0/0/0/0" + vazias},
        {"payables report", "TfSMTitulosPagar/Rel_Fin_TitulosPagar/" + e + "/0/0/0/0/0/0" + vazias},
        {"balances of settled titles", "TfSMMovContabil/Rel_Fin_Saldos/" + e + ano + vazias + "&d=[]"},
        {"entries", "TfSMMovContabil/MovContabil/" + e + ano},
        {"ledger", "TfSMMovContabil/Rel_Fin_LivroRazao/" + e + ano + "?a=[]&b=[]"},
        {"trial balance", "TfSMMovContabil/Rel_Fin_Balancete/" + e + ano + "/0/0?a=[]&b=[]"},
        {"balance sheet", "TfSMMovContabil/Rel_Fin_Balanco/" + e + "/0/" + dia(31, 12, 2025) + "/1/0?a=[]&b=[]"},
        {"CT-e list", "TfSMCTe/CTe/" + e + "/0/0/0"},
        {"CT-e values report", "TfSMCTe/Rel_CTe_Valores/" + e + "/0/0/0/0" + cteVazias},
        {"CT-e detailed report", "TfSMCTe/Rel_CTe_Detalhamento/" + e + "/0/0/0/0" + cteVazias},
    };
    std::map<std::string, int64_t> tamanho;
    for (const auto& [nome, caminho] : chamadas) {
        SCOPED_TRACE(nome);
        const auto antes = leituras(*banco);
        auto r = srv.get(rest + caminho);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body.substr(0, 300);
        for (const auto& [tabela, depois] : leituras(*banco)) {
            if (tabela.rfind("RDB$", 0) == 0 || tabela.rfind("MON$", 0) == 0)
                continue;
            const auto a = antes.find(tabela);
            const Leituras d{depois.sequenciais - (a == antes.end() ? 0 : a->second.sequenciais),
                             depois.indexadas - (a == antes.end() ? 0 : a->second.indexadas)};
            if (d.sequenciais == 0 && d.indexadas == 0)
                continue;
            if (!tamanho.count(tabela))
                tamanho[tabela] = linhas(*banco, tabela);
            const int64_t n = tamanho[tabela];
            EXPECT_LE(d.sequenciais, 2 * n + 10)
                << tabela << " (" << n << " rows) read in full " << d.sequenciais / std::max<int64_t>(n, 1) << " times";
            if (n >= 1000)
                EXPECT_LE(d.sequenciais + d.indexadas, 40 * n)
                    << tabela << " (" << n << " rows) gave " << d.sequenciais + d.indexadas << " rows";
        }
    }
}

} // namespace

TEST(LeiturasSemEstatisticas, NoListOrReportReadsATableOncePerRowOfAnother)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    o.estatisticas = false;
    trandor::test::ServidorTeste srv(o);
    const int64_t empresa = semeia(srv);
    // Planned afresh: the engine closed the database with the last attachment.
    srv.inicia();
    confereLeituras(srv, empresa);
}

// The same plans once the statistics are current, as the server's upkeep
// leaves them.
TEST(LeiturasSemEstatisticas, NorOnceTheStatisticsAreComputed)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    o.estatisticas = false;
    trandor::test::ServidorTeste srv(o);
    const int64_t empresa = semeia(srv);
    {
        auto banco = srv.banco();
        ASSERT_FALSE(platform::firebird::IndexStatistics().pass(*banco).recomputed.empty());
        ASSERT_GT(selectividade(*banco, "IX_MOV_CONTABIL_EMP_DATA"), 0.0);
    }
    srv.inicia();
    confereLeituras(srv, empresa);
}

// The same once the statistics are computed while the database stays open:
// the engine keeps the sizes of the tables it learnt when they were small,
// and plans with those and the new statistics (as a server running while
// its office grows does).
TEST(LeiturasSemEstatisticas, NorWhenTheStatisticsAreComputedWhileTheDatabaseStaysOpen)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    o.estatisticas = false;
    trandor::test::ServidorTeste srv(o);
    auto banco = srv.banco();
    trandor::test::Escritorio escritorio(*banco);
    escritorio.titulos(0, 10);
    escritorio.lancamentos(20);
    escritorio.conhecimentos(0, 5);
    srv.inicia();
    confereLeituras(srv, escritorio.empresa);
    escritorio.titulos(10, 600);
    escritorio.lancamentos(1180);
    escritorio.conhecimentos(5, 300);
    ASSERT_FALSE(platform::firebird::IndexStatistics().pass(*banco).recomputed.empty());
    confereLeituras(srv, escritorio.empresa);
}

// The server computes at its start the statistics its database lacks
// (indexes made on empty tables that now hold rows), off the calls, and
// says so in its log.
TEST(LeiturasSemEstatisticas, TheServerComputesAtStartTheStatisticsItsDatabaseLacks)
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    {
        auto banco = srv.banco();
        trandor::test::Escritorio escritorio(*banco);
        escritorio.titulos(0, 300);
        ASSERT_EQ(selectividade(*banco, "IX_MOV_CONTABIL_PARCELA"), 0.0);
    }
    srv.inicia();
    const auto log = [&] { return trandor::test::readFile(srv.home() / "trandor-server.log"); };
    for (int i = 0; i < 300 && log().find("índices recalculadas: ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto banco = srv.banco();
    // 600 instalments, one gross line each and 100 settlement lines.
    EXPECT_NEAR(selectividade(*banco, "IX_MOV_CONTABIL_PARCELA"), 1.0 / 600, 1e-6);
    EXPECT_NEAR(selectividade(*banco, "PK_TITULO"), 1.0 / 300, 1e-6);
    // Tables still empty are left as they are.
    EXPECT_EQ(selectividade(*banco, "PK_MANIFESTO"), 0.0);
    const std::string texto = log();
    const auto linha = texto.find("índices recalculadas: ");
    ASSERT_NE(linha, std::string::npos) << texto;
    const std::string tabelas = texto.substr(linha, texto.find('\n', linha) - linha);
    for (const char* t : {"CLIENTES", "MOV_CONTABIL", "PLANO_CONTAS", "TITULO", "TITULO_MOV"})
        EXPECT_NE(tabelas.find(t), std::string::npos) << t << " in " << tabelas;
    EXPECT_EQ(tabelas.find("MANIFESTO"), std::string::npos) << tabelas;
}
