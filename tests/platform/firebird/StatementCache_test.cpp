// Prepared statements kept per attachment: a text that ran before is not
// prepared again, in later transactions too; DDL, a failure, a closed or
// drained attachment never let a stale statement be used.
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::firebird;
using namespace std::chrono_literals;

namespace {

class StatementCacheTest : public fbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        script("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));"
               "INSERT INTO T VALUES (1, 'um'); INSERT INTO T VALUES (2, 'dois');");
    }

    // One read in a transaction of its own, as a server call does.
    platform::dataset::Dataset read(Attachment& a, int id, bool readOnly = true)
    {
        Transaction tx(a, {.readOnly = readOnly});
        Query q(tx, "SELECT * FROM T WHERE ID = :ID");
        q.setInteger("ID", id);
        auto ds = q.open();
        tx.commit();
        return ds;
    }
};

TEST_F(StatementCacheTest, ATextThatRanBeforeIsNotPreparedAgain)
{
    read(*att, 1);
    const auto prepared = att->statementsPrepared();
    for (int i = 0; i < 20; ++i) {
        auto ds = read(*att, 1 + i % 2);
        ASSERT_EQ(ds.rawRowCount(), 1);
        EXPECT_EQ(std::get<std::string>(ds.rawRow(0)[1]), i % 2 ? "dois" : "um");
    }
    EXPECT_EQ(att->statementsPrepared(), prepared);
    EXPECT_GE(att->keptStatements(), 1u);
}

TEST_F(StatementCacheTest, TwoQueriesOfOneTextAtOnceEachHaveTheirOwnStatement)
{
    read(*att, 1);
    Transaction tx(*att);
    Query a(tx, "SELECT * FROM T WHERE ID = :ID");
    Query b(tx, "SELECT * FROM T WHERE ID = :ID");
    a.setInteger("ID", 1);
    b.setInteger("ID", 2);
    EXPECT_EQ(std::get<std::string>(a.open().rawRow(0)[1]), "um");
    EXPECT_EQ(std::get<std::string>(b.open().rawRow(0)[1]), "dois");
}

TEST_F(StatementCacheTest, DdlDropsTheKeptStatements)
{
    EXPECT_EQ(read(*att, 1).fieldCount(), 2);
    {
        Transaction tx(*att);
        Query(tx, "ALTER TABLE T ADD EXTRA INTEGER DEFAULT 7").execute();
        tx.commit();
    }
    EXPECT_EQ(att->keptStatements(), 0u);
    {
        Transaction tx(*att);
        Query(tx, "UPDATE T SET EXTRA = 7").execute();
        tx.commit();
    }
    auto ds = read(*att, 1);
    ASSERT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[2]), 7);
}

TEST_F(StatementCacheTest, DdlCommittedOnAnotherAttachmentDropsTheKeptStatements)
{
    // A server keeps statements on its pooled attachments from one call to
    // the next; a change of shape committed through another attachment of
    // the process must reach the next call, not only the next attachment.
    struct Caso {
        const char* nome;
        const char* ddl;
        std::function<void(Attachment&)> confere;
    };
    const std::string insert = "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)";
    auto insere = [&](Attachment& a, int id) {
        Transaction tx(a);
        Query q(tx, insert);
        q.setInteger("ID", id).setString("NOME", "x");
        q.execute();
        tx.commit();
    };
    const Caso casos[] = {
        {"gatilho novo",
         "CREATE EXCEPTION EX_T 'recusado'^"
         "CREATE TRIGGER TG_T FOR T BEFORE INSERT AS BEGIN IF (NEW.ID > 100) THEN EXCEPTION EX_T; END^",
         [&](Attachment& a) { EXPECT_THROW(insere(a, 101), FirebirdError); }},
        {"gatilho retirado", "DROP TRIGGER TG_T^", [&](Attachment& a) { EXPECT_NO_THROW(insere(a, 102)); }},
        {"coluna nova", "ALTER TABLE T ADD EXTRA INTEGER DEFAULT 7^",
         [&](Attachment& a) { EXPECT_EQ(read(a, 1).fieldCount(), 3); }},
    };
    for (const auto& c : casos) {
        // The statements of this attachment are kept, as after an earlier call.
        insere(*att, 10);
        EXPECT_EQ(read(*att, 1).rawRowCount(), 1);
        {
            Transaction tx(*att);
            Query(tx, "DELETE FROM T WHERE ID >= 10").execute();
            tx.commit();
        }
        ASSERT_GE(att->keptStatements(), 2u) << c.nome;
        {
            auto outra = Attachment::open(params);
            Transaction tx(*outra);
            runScript(tx, std::string("SET TERM ^;") + c.ddl + "SET TERM ;^");
            tx.commit();
        }
        c.confere(*att);
    }
}

TEST_F(StatementCacheTest, AStatementThatFailedIsNotKept)
{
    const std::string insert = "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)";
    {
        Transaction tx(*att);
        Query q(tx, insert);
        q.setInteger("ID", 1).setString("NOME", "repetido");
        EXPECT_THROW(q.execute(), FirebirdError);
    }
    const auto prepared = att->statementsPrepared();
    Transaction tx(*att);
    Query q(tx, insert);
    q.setInteger("ID", 3).setString("NOME", "tres");
    EXPECT_EQ(q.execute(), 1u);
    EXPECT_EQ(att->statementsPrepared(), prepared + 1);
}

TEST_F(StatementCacheTest, AReadOnlyTransactionRefusesAWrite)
{
    Transaction tx(*att, {.readOnly = true});
    Query q(tx, "UPDATE T SET NOME = 'x'");
    EXPECT_THROW(q.execute(), FirebirdError);
}

TEST_F(StatementCacheTest, PooledAttachmentsKeepTheirStatementsUntilDrained)
{
    att.reset();
    ConnectionPool pool(params, {.maxSize = 1, .waitTimeout = 5s});
    uint64_t prepared = 0;
    {
        auto lease = pool.take();
        read(*lease, 1);
        prepared = lease->statementsPrepared();
    }
    {
        auto lease = pool.take();   // the same attachment, given back clean
        EXPECT_EQ(read(*lease, 2).rawRowCount(), 1);
        EXPECT_EQ(lease->statementsPrepared(), prepared);
    }
    {
        auto guard = pool.drain(1s);
        // While drained (a restore would run here) the table changes shape.
        auto solo = Attachment::open(params);
        Transaction tx(*solo);
        Query(tx, "ALTER TABLE T ADD EXTRA INTEGER").execute();
        tx.commit();
    }
    auto lease = pool.take();
    EXPECT_EQ(lease->keptStatements(), 0u);
    EXPECT_EQ(read(*lease, 1).fieldCount(), 3);
}

} // namespace
