// The read transaction an attachment keeps for reads (sharedReads): every
// use sees what is committed at that moment, it refuses writes, it outlives
// its users and the pool's clean-up, the engine keeps no old record versions
// for it, and DDL committed elsewhere is seen by the next use.
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ReadTurns.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>
#include <vector>

using namespace platform::firebird;

namespace {

constexpr TransactionOptions kLeitura{.readOnly = true, .lockTimeoutSeconds = 10, .sharedReads = true};

int64_t inteiro(Transaction& tx, const std::string& sql)
{
    return std::get<int64_t>(Query(tx, sql).scalar());
}

class SharedReadsTest : public fbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        script("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));"
               "INSERT INTO T VALUES (1, 'um');");
        outra = Attachment::open(params);
    }

    // One use, as a call that only reads makes it.
    int64_t le(Attachment& a, const std::string& sql)
    {
        Transaction tx(a, kLeitura);
        const int64_t v = inteiro(tx, sql);
        tx.commit();
        return v;
    }

    void escreve(const std::string& sql)
    {
        Transaction tx(*outra);
        Query(tx, sql).execute();
        tx.commit();
    }

    std::unique_ptr<Attachment> outra;
};

TEST_F(SharedReadsTest, EveryUseSeesWhatIsCommittedAndTheTransactionOutlivesItsUsers)
{
    const int64_t transacao = le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    EXPECT_EQ(le(*att, "SELECT COUNT(*) FROM T"), 1);
    escreve("INSERT INTO T VALUES (2, 'dois')");
    // The same engine transaction, and the row committed meanwhile is seen.
    EXPECT_EQ(le(*att, "SELECT COUNT(*) FROM T"), 2);
    EXPECT_EQ(le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
    // A rollback and the pool's clean-up let go of it without ending it.
    {
        Transaction tx(*att, kLeitura);
        EXPECT_EQ(inteiro(tx, "SELECT COUNT(*) FROM T"), 2);
        tx.rollback();
        EXPECT_FALSE(tx.active());
    }
    {
        Transaction tx(*att, kLeitura);
        att->reset();
        EXPECT_FALSE(tx.active());
    }
    EXPECT_EQ(le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
    // Two users at once share it.
    Transaction a(*att, kLeitura), b(*att, kLeitura);
    EXPECT_EQ(inteiro(a, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
    EXPECT_EQ(inteiro(b, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
}

TEST_F(SharedReadsTest, AWriteIsRefused)
{
    Transaction tx(*att, kLeitura);
    EXPECT_THROW(Query(tx, "INSERT INTO T VALUES (9, 'nove')").execute(), FirebirdError);
    tx.rollback();
    Transaction conta(*att);
    EXPECT_EQ(inteiro(conta, "SELECT COUNT(*) FROM T"), 1);
}

TEST_F(SharedReadsTest, RowsAUseWroteToATemporaryTableGoWithIt)
{
    // A read-only call may still fill a temporary table (a long selection of
    // keys): those rows end with the use, as they would with a transaction of
    // its own, also when another user still held the transaction then.
    script("CREATE GLOBAL TEMPORARY TABLE TMP (ID INTEGER) ON COMMIT DELETE ROWS;");
    const int64_t transacao = le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    {
        Transaction outro(*att, kLeitura);
        {
            Transaction tx(*att, kLeitura);
            Query(tx, "INSERT INTO TMP VALUES (1)").execute();
            Query(tx, "INSERT INTO TMP VALUES (2)").execute();
            EXPECT_EQ(inteiro(tx, "SELECT COUNT(*) FROM TMP"), 2);
            tx.commit();
        }
        EXPECT_EQ(inteiro(outro, "SELECT COUNT(*) FROM TMP"), 2);
    }
    EXPECT_EQ(le(*att, "SELECT COUNT(*) FROM TMP"), 0);
    const int64_t nova = le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    EXPECT_NE(nova, transacao);
    // Plain reads keep it.
    EXPECT_EQ(le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), nova);
    // Rolled back or cleaned up by the pool, the same.
    {
        Transaction tx(*att, kLeitura);
        Query(tx, "INSERT INTO TMP VALUES (3)").execute();
        att->reset();
    }
    EXPECT_EQ(le(*att, "SELECT COUNT(*) FROM TMP"), 0);
}

TEST_F(SharedReadsTest, TheEngineKeepsNoOldVersionsForIt)
{
    const int64_t transacao = le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    for (int i = 0; i < 5; ++i)
        escreve("UPDATE T SET NOME = 'volta " + std::to_string(i) + "' WHERE ID = 1");
    // The oldest active transaction went past the one kept open for reads.
    Transaction tx(*outra);
    const int64_t maisAntiga = inteiro(tx, "SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE");
    tx.commit();
    EXPECT_GT(maisAntiga, transacao);
    EXPECT_EQ(le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
}

TEST_F(SharedReadsTest, DdlCommittedElsewhereIsSeenByTheNextUse)
{
    const int64_t transacao = le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    {
        Transaction tx(*outra);
        Query(tx, "ALTER TABLE T ADD IDADE INTEGER").execute();
        tx.commit();
    }
    escreve("UPDATE T SET IDADE = 42");
    EXPECT_EQ(le(*att, "SELECT IDADE FROM T WHERE ID = 1"), 42);
    // The kept transaction was ended and a new one started.
    EXPECT_NE(le(*att, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
}

TEST_F(SharedReadsTest, PooledAttachmentsKeepItAcrossLeases)
{
    att.reset();
    ConnectionPool pool(params, {.maxSize = 1});
    int64_t transacao = 0;
    {
        auto lease = pool.take();
        transacao = le(*lease, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    }
    escreve("INSERT INTO T VALUES (2, 'dois')");
    auto lease = pool.take();
    EXPECT_EQ(le(*lease, "SELECT COUNT(*) FROM T"), 2);
    EXPECT_EQ(le(*lease, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), transacao);
}

TEST_F(SharedReadsTest, ReadsTakeTurnsAndWritesNeverWaitForOne)
{
    // More readers than turns: never more of them inside at once than there
    // are turns, and a statement inside a statement's turn takes no second one.
    const int turns = ReadTurn::turns();
    std::atomic<int> inside{0}, most{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3 * turns; ++i)
        readers.emplace_back([&] {
            const ReadTurn turn(true);
            const ReadTurn nested(true);
            const int now = ++inside;
            for (int m = most; now > m && !most.compare_exchange_weak(m, now);)
                ;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            --inside;
        });
    for (auto& t : readers)
        t.join();
    EXPECT_LE(most, turns);
    EXPECT_GE(most, 1);

    // Every turn held by readers that wait: a read waits for its turn, a
    // write runs and commits at once.
    std::latch holding(turns);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    readers.clear();
    for (int i = 0; i < turns; ++i)
        readers.emplace_back([&] {
            const ReadTurn turn(true);
            holding.count_down();
            released.wait();
        });
    holding.wait();
    auto read = std::async(std::launch::async, [&] { return le(*att, "SELECT COUNT(*) FROM T"); });
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    escreve("INSERT INTO T VALUES (2, 'dois')");
    go.set_value();
    EXPECT_EQ(read.get(), 2);
    for (auto& t : readers)
        t.join();
}

// A turn made on a transaction whose statements take turns (read-only, on
// the kept reads) is one of the turns, so its statements wait for none; one
// made on a transaction that writes takes none.
TEST_F(SharedReadsTest, ATurnOnAReadTransactionIsOneOfTheTurnsAndAWriteTakesNone)
{
    const int turns = ReadTurn::turns();
    Transaction leitura(*att, kLeitura);
    Transaction escrita(*outra);
    std::latch holding(turns);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::vector<std::thread> readers;
    for (int i = 0; i < turns; ++i)
        readers.emplace_back([&] {
            const ReadTurn turn(leitura);
            holding.count_down();
            released.wait();
        });
    holding.wait();
    auto terceira = Attachment::open(params);
    auto read = std::async(std::launch::async, [&] { return le(*terceira, "SELECT COUNT(*) FROM T"); });
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    auto write = std::async(std::launch::async, [&] {
        const ReadTurn turn(escrita);
        return inteiro(escrita, "SELECT COUNT(*) FROM T");
    });
    EXPECT_EQ(write.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    go.set_value();
    EXPECT_EQ(read.get(), 1);
    EXPECT_EQ(write.get(), 1);
    for (auto& t : readers)
        t.join();
}

// A process of this program started to count its turns: it answers them as
// its exit status (the count is made once per process).
TEST(ReadTurns, CountOfAProcessStartedForIt)
{
    if (!std::getenv("TRANDOR_CONTA_TURNOS"))
        GTEST_SKIP() << "run by FollowTheProcessorsTheProcessMayUse";
    std::fflush(nullptr);
    ::_exit(std::min(ReadTurn::turns(), 254));
}

// The turns a process started with `cpus` processors of its affinity takes;
// -1 when the machine has fewer processors.
int turnosCom(int cpus)
{
    cpu_set_t meus;
    CPU_ZERO(&meus);
    if (::sched_getaffinity(0, sizeof meus, &meus) != 0 || CPU_COUNT(&meus) < cpus)
        return -1;
    cpu_set_t alguns;
    CPU_ZERO(&alguns);
    for (int c = 0, postos = 0; c < CPU_SETSIZE && postos < cpus; ++c)
        if (CPU_ISSET(c, &meus)) {
            CPU_SET(c, &alguns);
            ++postos;
        }
    const pid_t filho = ::fork();
    if (filho == 0) {
        if (::sched_setaffinity(0, sizeof alguns, &alguns) != 0)
            ::_exit(255);
        ::setenv("TRANDOR_CONTA_TURNOS", "1", 1);
        char programa[] = "/proc/self/exe", filtro[] = "--gtest_filter=ReadTurns.CountOfAProcessStartedForIt";
        char* argv[] = {programa, filtro, nullptr};
        const int nulo = ::open("/dev/null", O_WRONLY);
        ::dup2(nulo, 1);
        ::execv(programa, argv);
        ::_exit(255);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

TEST(ReadTurns, FollowTheProcessorsTheProcessMayUse)
{
    // One read per processor of the process's affinity (fewer under a quota
    // of processor time, which holds for its children too), from two up to
    // the engine's capacity of four.
    cpu_set_t meus;
    CPU_ZERO(&meus);
    ASSERT_EQ(::sched_getaffinity(0, sizeof meus, &meus), 0);
    const int todos = ReadTurn::turns();
    EXPECT_GE(todos, 2);
    EXPECT_LE(todos, std::clamp(CPU_COUNT(&meus), 2, 4));
    for (const int cpus : {1, 2, 3, 4, 6, 12}) {
        const int t = turnosCom(cpus);
        if (t == -1 && cpus > 1)
            continue;   // the machine has fewer processors
        EXPECT_EQ(t, std::clamp(std::min(cpus, todos), 2, 4)) << cpus << " processors";
    }
}

} // namespace
