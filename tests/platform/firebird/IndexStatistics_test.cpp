#include "platform/firebird/IndexStatistics.h"
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/Query.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform::firebird;
using namespace std::chrono_literals;

namespace {

class IndexStatisticsTest : public fbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // Indexes made on empty tables: their selectivity is 0 until computed.
        script("CREATE TABLE GRANDE (ID INTEGER NOT NULL PRIMARY KEY, GRUPO INTEGER);"
               "CREATE INDEX IX_GRANDE_GRUPO ON GRANDE (GRUPO);"
               "CREATE TABLE VAZIA (ID INTEGER NOT NULL PRIMARY KEY);"
               "CREATE TABLE SEM_INDICE (ID INTEGER);"
               "CREATE GLOBAL TEMPORARY TABLE TEMPORARIA (ID INTEGER NOT NULL PRIMARY KEY) ON COMMIT DELETE ROWS;");
    }

    // Rows GRANDE gets from an attachment of its own, gone afterwards.
    void insere(int de, int ate)
    {
        auto outro = Attachment::open(params);
        Transaction tx(*outro);
        Query q(tx, "INSERT INTO GRANDE (ID, GRUPO) VALUES (:ID, :G)");
        for (int i = de; i < ate; ++i) {
            q.setInteger("ID", i).setInteger("G", i % 50);
            q.execute();
        }
        tx.commit();
    }

    double selectividade(const std::string& indice)
    {
        Transaction tx(*att);
        Query q(tx, "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N");
        q.setString("N", indice);
        auto v = q.scalar();
        return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
    }
    // The distinct keys the primary key of GRANDE had when last computed.
    double linhasGrande()
    {
        Transaction tx(*att);
        Query q(tx, "SELECT I.RDB$STATISTICS FROM RDB$INDICES I JOIN RDB$RELATION_CONSTRAINTS C"
                    " ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = 'GRANDE'"
                    " AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
        auto v = q.scalar();
        const double s = std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
        return s > 0 ? 1.0 / s : 0.0;
    }
};

TEST_F(IndexStatisticsTest, FirstPassComputesTheIndexesNeverComputedOfTablesWithRowsOnly)
{
    insere(0, 3000);
    ASSERT_EQ(linhasGrande(), 0.0);
    IndexStatistics s;
    const StatisticsPass p = s.pass(*att);
    EXPECT_EQ(p.recomputed, std::vector<std::string>{"GRANDE"});
    EXPECT_EQ(p.indexes, 2);
    EXPECT_EQ(p.tables, 2);   // GRANDE and VAZIA: no index, or temporary, is not looked at
    EXPECT_NEAR(linhasGrande(), 3000, 1);
    EXPECT_NEAR(selectividade("IX_GRANDE_GRUPO"), 1.0 / 50, 1e-6);
    // A second pass finds nothing to do.
    EXPECT_TRUE(s.pass(*att).recomputed.empty());
}

// Statements prepared before, on any attachment of the process, are
// prepared again after a recomputation: the engine plans a statement once,
// when it is prepared, so only a new one sees the new statistics.
TEST_F(IndexStatisticsTest, StatementsKeptFromBeforeArePreparedAgainAfterARecomputation)
{
    insere(0, 3000);
    auto outro = Attachment::open(params);
    auto consulta = [&] {
        Transaction tx(*outro);
        Query q(tx, "SELECT COUNT(*) FROM GRANDE WHERE GRUPO = :G");
        q.setInteger("G", 7);
        return std::get<int64_t>(q.scalar());
    };
    EXPECT_EQ(consulta(), 60);
    const uint64_t antes = outro->statementsPrepared();
    EXPECT_EQ(consulta(), 60);
    ASSERT_EQ(outro->statementsPrepared(), antes);   // kept
    ASSERT_EQ(IndexStatistics().pass(*att).recomputed.size(), 1u);
    EXPECT_EQ(consulta(), 60);
    EXPECT_EQ(outro->statementsPrepared(), antes + 1);
}

TEST_F(IndexStatisticsTest, RecomputedOnlyOnceTheTableGrewPastTheFactor)
{
    insere(0, 3000);
    IndexStatistics s;   // factor 2, at least 100 rows more
    ASSERT_EQ(s.pass(*att).recomputed.size(), 1u);
    struct Caso {
        int ate;           // GRANDE then holds this many rows
        bool recalcula;
        double linhas;     // what its statistics then say
    } casos[] = {
        {4500, false, 3000},   // half again: left as it is
        {5999, false, 3000},   // one row short of twice
        {6000, true, 6000},    // twice the rows
        {6900, false, 6000},   // counted from the new figure
        {13000, true, 13000},
    };
    int de = 3000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ate);
        insere(de, c.ate);   // inserted by an attachment gone before the pass
        de = c.ate;
        const auto p = s.pass(*att);
        EXPECT_EQ(!p.recomputed.empty(), c.recalcula);
        EXPECT_NEAR(linhasGrande(), c.linhas, 1);
    }
}

TEST_F(IndexStatisticsTest, ATableEmptyAtFirstIsComputedOnceItHoldsAHundredRows)
{
    IndexStatistics s;
    EXPECT_TRUE(s.pass(*att).recomputed.empty());
    insere(0, 99);
    EXPECT_TRUE(s.pass(*att).recomputed.empty());
    insere(99, 100);
    EXPECT_EQ(s.pass(*att).recomputed, std::vector<std::string>{"GRANDE"});
    EXPECT_NEAR(linhasGrande(), 100, 0.5);
}

TEST_F(IndexStatisticsTest, FirstPassOfAProcessCountsTheRowsOfSmallTables)
{
    insere(0, 3000);
    ASSERT_EQ(IndexStatistics().pass(*att).recomputed.size(), 1u);
    // What a process that started after the table grew finds.
    struct Caso {
        int ate;
        int64_t contaAte;   // the option: tables of at most this many rows are counted
        bool recalcula;
    } casos[] = {
        {4000, 100000, false},   // grown, not past the factor
        {6500, 100000, true},    // past it
        {14000, 1000, false},    // too large to be counted at start: followed from then on only
    };
    int de = 3000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ate);
        insere(de, c.ate);
        de = c.ate;
        // The engine's counters start over with the database.
        att.reset();
        att = Attachment::open(params);
        StatisticsOptions o;
        o.countUpTo = c.contaAte;
        const double antes = linhasGrande();
        const auto p = IndexStatistics(o).pass(*att);
        EXPECT_EQ(!p.recomputed.empty(), c.recalcula);
        EXPECT_NEAR(linhasGrande(), c.recalcula ? c.ate : antes, 1);
    }
}

TEST_F(IndexStatisticsTest, KeeperPassesAtOnceThenOnlyAfterCallsAndStopsPromptly)
{
    insere(0, 3000);
    att.reset();
    auto pool = std::make_shared<ConnectionPool>(params, PoolOptions{.maxSize = 2});
    std::vector<StatisticsPass> relatos;
    std::mutex m;
    StatisticsOptions o;
    o.interval = 100ms;
    auto keeper = std::make_unique<StatisticsKeeper>(pool, o, [&](const StatisticsPass& p) {
        std::lock_guard lk(m);
        relatos.push_back(p);
    });
    auto espera = [&](uint64_t passes) {
        for (int i = 0; i < 100 && keeper->passes() < passes; ++i)
            std::this_thread::sleep_for(50ms);
        return keeper->passes();
    };
    ASSERT_EQ(espera(1), 1u);
    {
        std::lock_guard lk(m);
        ASSERT_EQ(relatos.size(), 1u);
        EXPECT_EQ(relatos[0].recomputed, std::vector<std::string>{"GRANDE"});
    }
    EXPECT_EQ(pool->leasedCount(), 0u);
    // A quiet pool: no pass takes an attachment.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(keeper->passes(), 1u);
    // Rows come through the pool: the next pass follows them.
    {
        auto lease = pool->take();
        Transaction tx(*lease);
        Query q(tx, "INSERT INTO GRANDE (ID, GRUPO) SELECT ID + 100000, GRUPO FROM GRANDE");
        q.execute();
        tx.commit();
    }
    // A pass that ran while the rows were being written saw none of them:
    // the next one follows (a report says a pass recomputed).
    auto relatados = [&] {
        std::lock_guard lk(m);
        return relatos.size();
    };
    for (int i = 0; i < 100 && relatados() < 2; ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_GE(keeper->passes(), 2u);
    ASSERT_EQ(relatados(), 2u);
    // A drain (backup, restore) does not wait on the keeper.
    { auto guard = pool->drain(5s); }
    const auto antes = std::chrono::steady_clock::now();
    keeper.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - antes, 2s);
    att = Attachment::open(params);
    EXPECT_NEAR(linhasGrande(), 6000, 1);
}

} // namespace
