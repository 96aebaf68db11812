#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace platform::firebird;
using namespace std::chrono_literals;

namespace {

class PoolTest : public fbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        script("CREATE TABLE LOG (ID INTEGER, ORIGEM VARCHAR(20));");
        att.reset();   // the pool opens its own
    }

    int64_t count(ConnectionPool& pool)
    {
        auto lease = pool.take();
        Transaction tx(*lease);
        Query q(tx, "SELECT COUNT(*) FROM LOG");
        return std::get<int64_t>(q.scalar());
    }
};

TEST_F(PoolTest, TwoThreadsWorkOnTwoAttachmentsAtOnce)
{
    ConnectionPool pool(params, {.maxSize = 2, .waitTimeout = 10s});
    std::promise<void> bothHold;
    std::shared_future<void> go = bothHold.get_future().share();
    std::atomic<int> holding{0};

    auto work = [&](const std::string& origin) {
        auto lease = pool.take();
        Transaction tx(*lease);
        for (int i = 0; i < 50; ++i) {
            Query q(tx, "INSERT INTO LOG (ID, ORIGEM) VALUES (:ID, :ORIGEM)");
            q.setInteger("ID", i).setString("ORIGEM", origin);
            q.execute();
        }
        // both threads hold an attachment with uncommitted work at the same time
        if (++holding == 2)
            bothHold.set_value();
        go.wait();
        tx.commit();
    };
    auto a = std::async(std::launch::async, work, "a");
    auto b = std::async(std::launch::async, work, "b");
    ASSERT_EQ(go.wait_for(20s), std::future_status::ready);
    a.get();
    b.get();
    EXPECT_EQ(pool.leasedCount(), 0u);
    EXPECT_EQ(pool.idleCount(), 2u);
    EXPECT_EQ(count(pool), 100);
}

TEST_F(PoolTest, AReturnedAttachmentIsRolledBackAndReused)
{
    ConnectionPool pool(params, {.maxSize = 1, .waitTimeout = 5s});
    Attachment* first = nullptr;
    {
        auto lease = pool.take();
        first = lease.get();
        auto tx = std::make_unique<Transaction>(*lease);
        Query(*tx, "INSERT INTO LOG (ID) VALUES (1)").execute();
        lease.release();   // given back while the transaction is still active
        EXPECT_FALSE(tx->active());
        // The stale transaction cannot start work on the next caller's connection.
        EXPECT_THROW(tx->start(), FirebirdError);
    }
    auto lease = pool.take();
    EXPECT_EQ(lease.get(), first);
    Transaction tx(*lease);
    Query q(tx, "SELECT COUNT(*) FROM LOG");
    EXPECT_EQ(std::get<int64_t>(q.scalar()), 0);
}

int64_t connectionId(Attachment& att)
{
    Transaction tx(att);
    return std::get<int64_t>(Query(tx, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").scalar());
}

void kill(const ConnectionParams& params, int64_t id)
{
    auto admin = Attachment::open(params);
    Transaction tx(*admin);
    Query kill(tx, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID");
    kill.setInteger("ID", id);
    EXPECT_EQ(kill.execute(), 1u);
    tx.commit();
}

TEST_F(PoolTest, AnIdleAttachmentKilledMeanwhileIsReplacedWhenTaken)
{
    // Idle longer than the limit: checked when taken.
    ConnectionPool pool(params, {.maxSize = 1, .waitTimeout = 5s, .checkAfterIdle = 0ms});
    int64_t killed = 0;
    {
        auto lease = pool.take();
        killed = connectionId(*lease);
    }
    kill(params, killed);
    std::this_thread::sleep_for(5ms);
    auto lease = pool.take();
    EXPECT_NE(connectionId(*lease), killed);
    EXPECT_EQ(pool.checks(), 1u);
}

TEST_F(PoolTest, OnlyAnAttachmentWhoseCallFailedOrThatIdledIsChecked)
{
    ConnectionPool pool(params, {.maxSize = 2, .waitTimeout = 5s, .checkAfterIdle = 1h});
    // Healthy, recently returned attachments go straight to the next caller.
    int64_t first = 0;
    for (int i = 0; i < 50; ++i) {
        auto lease = pool.take();
        first = connectionId(*lease);
    }
    EXPECT_EQ(pool.checks(), 0u);

    // Killed while pooled: the next call fails on it and says so; the
    // attachment is then checked and replaced.
    kill(params, first);
    {
        auto lease = pool.take();
        EXPECT_THROW(connectionId(*lease), FirebirdError);
        lease.markFailed();
    }
    auto lease = pool.take();
    EXPECT_EQ(pool.checks(), 1u);
    EXPECT_NE(connectionId(*lease), first);
    lease.release();
    // A failed call on a sound attachment costs one check, and it serves on.
    {
        auto again = pool.take();
        const int64_t id = connectionId(*again);
        again.markFailed();
        again.release();
        auto next = pool.take();
        EXPECT_EQ(connectionId(*next), id);
    }
    EXPECT_EQ(pool.checks(), 2u);
}

TEST_F(PoolTest, EveryWaiterGetsAnAttachmentWhenTheyComeBackOneAtATime)
{
    // Many more takers than attachments: each returned attachment wakes one
    // waiter, and no wake-up is lost (every taker is served within its time).
    ConnectionPool pool(params, {.maxSize = 2, .waitTimeout = 30s});
    std::atomic<int> served{0};
    std::vector<std::future<void>> takers;
    for (int t = 0; t < 24; ++t)
        takers.push_back(std::async(std::launch::async, [&] {
            for (int i = 0; i < 20; ++i) {
                auto lease = pool.take();
                ++served;
                if (i % 5 == 0)
                    std::this_thread::sleep_for(1ms);
            }
        }));
    for (auto& f : takers)
        f.get();
    EXPECT_EQ(served.load(), 24 * 20);
    EXPECT_EQ(pool.leasedCount(), 0u);
    EXPECT_EQ(pool.idleCount(), 2u);
}

TEST_F(PoolTest, AttachmentsIdleTooLongAreClosedButTheMostRecentOne)
{
    ConnectionPool pool(params, {.maxSize = 3, .waitTimeout = 5s, .closeAfterIdle = 50ms, .keepIdle = 1});
    auto ours = [&] {
        auto admin = Attachment::open(params);
        Transaction tx(*admin);
        return std::get<int64_t>(Query(tx, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION").scalar());
    };
    {
        auto a = pool.take();
        auto b = pool.take();
        auto c = pool.take();
    }
    EXPECT_EQ(pool.closeIdle(), 0u);   // just given back
    EXPECT_EQ(ours(), 3);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(pool.closeIdle(), 2u);
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(ours(), 1);
    EXPECT_EQ(pool.closeIdle(), 0u);
    // The pool serves on, opening again what it needs.
    auto a = pool.take();
    auto b = pool.take();
    EXPECT_EQ(ours(), 2);
    EXPECT_EQ(pool.served(), 5u);
}

TEST_F(PoolTest, AFullPoolMakesTakersWaitAndTimesOut)
{
    ConnectionPool pool(params, {.maxSize = 1, .waitTimeout = 300ms});
    auto held = pool.take();
    EXPECT_THROW(pool.take(), FirebirdError);

    auto waiter = std::async(std::launch::async, [&] { return pool.take().get() != nullptr; });
    std::this_thread::sleep_for(50ms);
    held.release();
    EXPECT_TRUE(waiter.get());
}

TEST_F(PoolTest, DrainClosesEverythingAndHoldsTakersUntilItEnds)
{
    ConnectionPool pool(params, {.maxSize = 3, .waitTimeout = 5s});
    {
        auto a = pool.take();
        auto b = pool.take();
    }
    EXPECT_EQ(pool.idleCount(), 2u);

    // A lease still out makes the drain wait, then fail when it does not come back.
    {
        auto out = pool.take();
        EXPECT_THROW(pool.drain(100ms), FirebirdError);
        EXPECT_FALSE(pool.drained());
    }

    std::atomic<bool> gotOne{false};
    std::future<void> taker;
    {
        auto guard = pool.drain(1s);
        EXPECT_TRUE(pool.drained());
        EXPECT_EQ(pool.idleCount(), 0u);
        // No attachment of the pool is left on the database.
        {
            auto solo = Attachment::open(params);
            Transaction tx(*solo);
            Query q(tx, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
            EXPECT_EQ(std::get<int64_t>(q.scalar()), 0);
        }
        taker = std::async(std::launch::async, [&] {
            auto lease = pool.take();
            gotOne = true;
        });
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(gotOne.load());
    }
    taker.get();
    EXPECT_TRUE(gotOne.load());
    EXPECT_FALSE(pool.drained());
}

TEST_F(PoolTest, AMissingDatabaseFailsTheTakeAndFreesTheSlot)
{
    ConnectionParams missing = params;
    missing.database = (dir / "nao_existe.fdb").string();
    ConnectionPool pool(missing, {.maxSize = 1, .waitTimeout = 200ms});
    try {
        pool.take();
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_NE(std::string(e.what()).find("nao_existe.fdb"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(params.password), std::string::npos);
        EXPECT_EQ(e.gdsCode(), gds::ioError);
    }
    EXPECT_THROW(pool.take(), FirebirdError);   // not a time-out: the slot came back
    EXPECT_EQ(pool.leasedCount(), 0u);
}

} // namespace

TEST_F(PoolTest, AfterTheEngineFailedUnderACallEveryAttachmentIsReplaced)
{
    ConnectionPool pool(params, {.maxSize = 2, .waitTimeout = 5s});
    int64_t idleId = 0, leasedId = 0;
    {
        auto idle = pool.take();
        auto leased = pool.take();
        idleId = connectionId(*idle);
        leasedId = connectionId(*leased);
        idle.release();
        // The leased attachment's connection is shut down from outside: its
        // next statement fails as a lost connection, not as a fault of the SQL.
        kill(params, leasedId);
        EngineFault fault = EngineFault::None;
        try {
            Transaction tx(*leased);
            Query(tx, "SELECT 1 FROM RDB$DATABASE").scalar();
        } catch (const FirebirdError& e) {
            fault = e.engineFault();
        }
        EXPECT_EQ(fault, EngineFault::Lost);
        EXPECT_EQ(pool.discardAll(), 1u);   // the idle one, at once
        EXPECT_EQ(pool.idleCount(), 0u);
    }
    // The leased one came back and was not kept; the next call attaches anew.
    EXPECT_EQ(pool.idleCount(), 0u);
    auto next = pool.take();
    const int64_t id = connectionId(*next);
    EXPECT_NE(id, idleId);
    EXPECT_NE(id, leasedId);
    EXPECT_EQ(pool.discards(), 1u);
}

TEST(FirebirdErrorTest, EngineFaultsFromTheStatusCodes)
{
    struct Caso {
        std::vector<intptr_t> codes;
        int osError;
        EngineFault fault;
    };
    const Caso casos[] = {
        {{gds::ioError, gds::ioWriteError}, ENOSPC, EngineFault::DiskFull},
        {{gds::ioError, gds::ioWriteError}, EIO, EngineFault::Io},
        {{gds::ioError, gds::ioReadError}, 0, EngineFault::Io},
        {{gds::bugCheck}, 0, EngineFault::Bugcheck},
        {{gds::attShutdown}, 0, EngineFault::Lost},
        {{gds::uniqueKey}, 0, EngineFault::None},
        {{gds::lockConflict, gds::deadlock}, 0, EngineFault::None},
        // The backup service writing its file: its own codes.
        {{gds::backupDiskFull}, 0, EngineFault::DiskFull},
        {{gds::backupWriteError}, ENOSPC, EngineFault::DiskFull},
        {{gds::backupHeaderWrite}, EDQUOT, EngineFault::DiskFull},
        {{gds::backupWriteError}, EACCES, EngineFault::None},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codes.front());
        const FirebirdError e("x", -902, c.codes, c.osError, "");
        EXPECT_EQ(e.engineFault(), c.fault);
        EXPECT_EQ(e.gdsCode(), c.codes.front());
    }
}
