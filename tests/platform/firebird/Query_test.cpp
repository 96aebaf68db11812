/*
 * Runs statements against a Firebird database and checks what comes back: bound and fetched
 * values, field kinds, transaction outcomes, error contents, catalogue look-ups and JSON text. The
 * database tests share one schema, created in the set-up before each test, and work from an
 * attachment to a transaction to the queries run in it. Expected keys such as 1, 2 and 3 count on
 * the generator starting at zero, so the order of inserts inside a test matters. Tests that only
 * parse text, for parameter names and database locations, need no attachment.
 */
#include "platform/firebird/Catalog.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

using namespace platform::firebird;
using platform::dataset::FieldKind;
using platform::dataset::Value;

namespace {

// One table with a column for each type the tests convert. VALOR and VALOR_NN get their meaning
// from a domain, while PRECO is a bare NUMERIC that nothing in the schema marks as money. The
// trigger draws a key from GEN_TIPOS when the given one is NULL or 0, and leaves other keys alone.
// SET TERM changes the terminator so that the semicolons inside the trigger body do not end the
// statement.
const char* kSchema = R"(
    CREATE DOMAIN D_MONEY AS NUMERIC(18,2) DEFAULT 0;
    CREATE DOMAIN D_MONEY_NN AS NUMERIC(18,2) DEFAULT 0 NOT NULL;
    CREATE DOMAIN D_DECIMAL AS NUMERIC(15,4);
    CREATE DOMAIN D_FLAG AS CHAR(1);
    CREATE TABLE TIPOS (
      TIPOS_ID INTEGER NOT NULL PRIMARY KEY,
      PEQUENO SMALLINT,
      GRANDE BIGINT,
      VALOR D_MONEY,
      VALOR_NN D_MONEY_NN,
      QUANTIDADE D_DECIMAL,
      PRECO NUMERIC(15,2),
      TAXA DOUBLE PRECISION,
      ATIVO BOOLEAN,
      FLAG D_FLAG,
      NOME VARCHAR(60),
      DATA DATE,
      HORA TIME,
      MOMENTO TIMESTAMP,
      OBS BLOB SUB_TYPE TEXT,
      FOTO BLOB SUB_TYPE BINARY);
    CREATE GENERATOR GEN_TIPOS;
    SET TERM ^ ;
    CREATE TRIGGER TIPOS_BI FOR TIPOS ACTIVE BEFORE INSERT POSITION 0 AS
    BEGIN
      IF (NEW.TIPOS_ID IS NULL OR NEW.TIPOS_ID = 0) THEN NEW.TIPOS_ID = GEN_ID(GEN_TIPOS, 1);
    END^
    SET TERM ; ^
)";

class QueryTest : public fbtest::FirebirdTest {
protected:
    // The base set-up comes first, since the script needs the database it provides.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        script(kSchema);
    }
};

// Builds the 70000 bytes used as a binary blob. Because 37 is odd, i * 37 modulo 256 goes through
// all 256 byte values before it repeats: 0, 37, 74 and so on. A text conversion or a stop at the
// first NUL on the way to or from the blob would therefore show up.
std::string binaryBytes()
{
    std::string b;
    for (int i = 0; i < 70000; ++i)
        b += static_cast<char>((i * 37) & 0xFF);   // NULs, 0xFF, invalid UTF-8, past a 32K segment
    return b;
}

// Covers both ways into the trigger, a key of 0 and a NULL key, and the three ways to read a
// RETURNING row: returnedValue(), returned() and open().
TEST_F(QueryTest, InsertReturningGivesTheTriggerKey)
{
    Transaction tx(*att);
    Query ins(tx, "INSERT INTO TIPOS (TIPOS_ID, NOME) VALUES (:ID, :NOME) RETURNING TIPOS_ID");
    // The key 0 makes the trigger take the first generator value, 1. The parameter is written
    // :NOME but set as "nome": names match whatever their case.
    ins.set("ID", int64_t{0}).set("nome", std::string("primeiro"));
    EXPECT_EQ(ins.execute(), 1u);
    EXPECT_EQ(std::get<int64_t>(ins.returnedValue("TIPOS_ID")), 1);
    // An empty Value binds NULL, so the same prepared statement now enters the trigger by its
    // other condition and gets key 2.
    ins.set("ID", Value{}).set("NOME", std::string("segundo"));
    ins.execute();
    EXPECT_EQ(std::get<int64_t>(ins.returnedValue("tipos_id")), 2);

    // open() on a RETURNING statement gives a one-row dataset.
    Query again(tx, "INSERT INTO TIPOS (NOME) VALUES ('x') RETURNING TIPOS_ID, NOME");
    // The statement names no TIPOS_ID, so the trigger sees NULL and gives the third key. The
    // insert runs as part of open(); no execute() comes before it.
    auto ds = again.open();
    ASSERT_EQ(ds.rawRowCount(), 1);
    EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[0]), 3);

    // UPDATE ... RETURNING that touches no row returns no row.
    Query upd(tx, "UPDATE TIPOS SET NOME = 'y' WHERE TIPOS_ID = -1 RETURNING TIPOS_ID");
    // A count of 0 is a normal result, not an error, and asking for a returned value afterwards
    // gives the empty Value instead of throwing.
    EXPECT_EQ(upd.execute(), 0u);
    EXPECT_EQ(upd.returned().rawRowCount(), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(upd.returnedValue("TIPOS_ID")));
}

// Writes one row with a value in every column and one made almost wholly of NULLs, then reads both
// through the same query.
TEST_F(QueryTest, EveryKindOfParameterRoundTrips)
{
    // Mixes characters of one, two and three bytes in UTF-8, so a length counted in characters
    // where bytes are meant, or the reverse, would cut the text.
    const std::string accents = "Ação São João – Ñandú ç € 日本";
    const std::string bytes = binaryBytes();
    std::string longText;
    // Whole lines are appended until the size reaches 100000 bytes, so the text never ends in the
    // middle of a character.
    while (longText.size() < 100000)
        longText += accents + "\n";
    // 29 February exists only in leap years, which makes it a good test of the day conversion.
    const trandor::Date date{2024, 2, 29};
    const trandor::Time time{23, 59, 58, 0};
    const trandor::DateTime moment{{1999, 12, 31}, {8, 7, 6, 0}};

    Transaction tx(*att);
    Query ins(tx, "INSERT INTO TIPOS (TIPOS_ID, PEQUENO, GRANDE, VALOR, VALOR_NN, QUANTIDADE, PRECO, TAXA, ATIVO, FLAG, "
                  "NOME, DATA, HORA, MOMENTO, OBS, FOTO) VALUES (:ID, :PEQUENO, :GRANDE, :VALOR, :VALOR, :QTD, :PRECO, "
                  ":TAXA, :ATIVO, :FLAG, :NOME, :DATA, :HORA, :MOMENTO, :OBS, :FOTO)");
    EXPECT_EQ(ins.paramCount(), 15);   // :VALOR appears twice
    // A Currency holds four decimals in an integer: raw 15 is 0.0015, which D_DECIMAL with its
    // scale of 4 keeps exactly. Raw -12345678 is -1234.5678; the column has two decimals, so it is
    // stored as -1234.57 and read back as raw -12345700. The one :VALOR value must reach both
    // VALOR and VALOR_NN.
    ins.set("ID", int64_t{10})
        .set("PEQUENO", int64_t{-123})
        .set("GRANDE", int64_t{9000000000000000000LL})
        .setCurrency("VALOR", trandor::Currency::fromRaw(-12345678))   // -1234,5678 rounds to -1234,57
        .setCurrency("QTD", trandor::Currency::fromRaw(15))
        .set("PRECO", std::string("19.99"))                          // text converted by the engine
        .setFloat("TAXA", 0.125)
        .setBoolean("ATIVO", true)
        .setString("FLAG", "S")
        .setString("NOME", accents)
        .setDate("DATA", date)
        .setTime("HORA", time)
        .setDateTime("MOMENTO", moment)
        .setString("OBS", longText)
        .setBlob("FOTO", bytes);
    ins.execute();

    // VALOR_NN and PRECO are left out on purpose. An omitted column takes its default, so VALOR_NN
    // becomes 0 and PRECO, which has none, becomes NULL. VALOR is named and given NULL, so its
    // domain default of 0 does not apply.
    Query nulls(tx, "INSERT INTO TIPOS (TIPOS_ID, PEQUENO, GRANDE, VALOR, QUANTIDADE, TAXA, ATIVO, FLAG, NOME, DATA, "
                    "HORA, MOMENTO, OBS, FOTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // With question marks the parameters have no names and are set by position, counted from 0.
    nulls.set(0, int64_t{11});   // every other parameter stays NULL
    nulls.execute();

    Query sel(tx, "SELECT PEQUENO, GRANDE, VALOR, VALOR_NN, QUANTIDADE, PRECO, TAXA, ATIVO, FLAG, NOME, DATA, HORA, "
                  "MOMENTO, OBS, FOTO FROM TIPOS WHERE TIPOS_ID = :ID");
    sel.setInteger("ID", 10);
    auto ds = sel.open();
    ASSERT_EQ(ds.rawRowCount(), 1);
    const auto& r = ds.rawRow(0);
    EXPECT_EQ(std::get<int64_t>(r[0]), -123);
    EXPECT_EQ(std::get<int64_t>(r[1]), 9000000000000000000LL);
    EXPECT_EQ(std::get<trandor::Currency>(r[2]).raw(), -12345700);
    EXPECT_EQ(std::get<trandor::Currency>(r[3]).raw(), -12345700);
    EXPECT_EQ(std::get<trandor::Currency>(r[4]).raw(), 15);
    // The text 19.99 was turned into a number by the column: 19.99 with four decimals is raw
    // 199900.
    EXPECT_EQ(std::get<trandor::Currency>(r[5]).raw(), 199900);
    EXPECT_DOUBLE_EQ(std::get<double>(r[6]), 0.125);
    EXPECT_EQ(std::get<bool>(r[7]), true);
    EXPECT_EQ(std::get<std::string>(r[8]), "S");
    EXPECT_EQ(std::get<std::string>(r[9]), accents);
    EXPECT_EQ(std::get<trandor::Date>(r[10]), date);
    EXPECT_EQ(std::get<trandor::Time>(r[11]), time);
    EXPECT_EQ(std::get<trandor::DateTime>(r[12]), moment);
    EXPECT_EQ(std::get<std::string>(r[13]), longText);
    EXPECT_EQ(std::get<std::string>(r[14]), bytes);

    // The same prepared query is opened again with another key and gives a dataset of its own; the
    // first one stays as it was.
    sel.setInteger("ID", 11);
    auto empty = sel.open();
    ASSERT_EQ(empty.rawRowCount(), 1);
    const auto& n = empty.rawRow(0);
    // Column 3, VALOR_NN, is the one left out of this list, since it holds its default.
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(n[i])) << "column " << i;
    EXPECT_EQ(std::get<trandor::Currency>(n[3]).raw(), 0);   // NOT NULL domain default

    // Searching by an accented text finds the row.
    Query find(tx, "SELECT COUNT(*) FROM TIPOS WHERE NOME = :NOME");
    // The comparison happens in the engine, so the parameter must arrive in the same encoding as
    // the stored text.
    find.setString("NOME", accents);
    EXPECT_EQ(std::get<int64_t>(find.scalar()), 1);
}

// A value need not have the type of the column it goes to. The first half stores values of another
// type and reads them back; the second checks values that must be refused.
TEST_F(QueryTest, ValuesAreConvertedToTheParameterType)
{
    script("CREATE TABLE FLAGS (ID INTEGER, ATIVO_NUM SMALLINT, ATIVO BOOLEAN, QTD INTEGER, DATA DATE);");
    Transaction tx(*att);
    struct Case {
        const char* name;
        const char* column;
        Value given;
        Value stored;
    };
    // Raw 25000 is 2.5, which must become 3, so a half is rounded up here and not cut off to 2.
    const Case cases[] = {
        {"Boolean into a 1/0 flag", "ATIVO_NUM", Value{true}, Value{int64_t{1}}},
        {"integer into a BOOLEAN", "ATIVO", Value{int64_t{0}}, Value{false}},
        {"text into an INTEGER", "QTD", Value{std::string("42")}, Value{int64_t{42}}},
        {"money into an INTEGER rounds", "QTD", Value{trandor::Currency::fromRaw(25000)}, Value{int64_t{3}}},
        {"ISO text into a DATE", "DATA", Value{std::string("2024-02-29")}, Value{trandor::Date{2024, 2, 29}}},
    };
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        // A column name cannot be a parameter, so it is joined into the text from the fixed list
        // above. Each case writes a row with its own ID, which lets the SELECT find exactly that
        // one.
        Query ins(tx, std::string("INSERT INTO FLAGS (ID, ") + c.column + ") VALUES (:ID, :V)");
        ins.setInteger("ID", id).set("V", c.given);
        ins.execute();
        Query sel(tx, std::string("SELECT ") + c.column + " FROM FLAGS WHERE ID = :ID");
        sel.setInteger("ID", id);
        // Two Values are equal only when they hold the same type and the same content, so an
        // integer 1 read back as true would fail here.
        EXPECT_EQ(sel.scalar(), c.stored) << c.name;
    }

    // Impossible dates and times and over-long texts never reach the engine.
    Query bad(tx, "INSERT INTO FLAGS (ID, DATA) VALUES (99, :DATA)");
    // 2023 is not a leap year. The value is accepted when it is set and refused at execute(),
    // which is why only that call is expected to throw.
    bad.setDate("DATA", trandor::Date{2023, 2, 29});
    EXPECT_THROW(bad.execute(), FirebirdError);
    Query badTime(tx, "SELECT CAST(:HORA AS TIME) FROM RDB$DATABASE");
    // Hours run from 0 to 23, so 24:00:00 is refused and not taken as midnight.
    badTime.setTime("HORA", trandor::Time{24, 0, 0, 0});
    EXPECT_THROW(badTime.execute(), FirebirdError);
    Query longText(tx, "SELECT COUNT(*) FROM FLAGS WHERE CAST(ID AS VARCHAR(10)) = :T");
    // A VARCHAR holds at most 32767 bytes in Firebird, and this text has 40000.
    longText.setString("T", std::string(40000, 'x'));
    EXPECT_THROW(longText.scalar(), FirebirdError);
}

// A column is Money by its domain (VALOR) or by its name being on the attachment's list (PRECO,
// TOTAL_GERAL); other scaled numbers are Bcd. The table has no rows here, so the kinds come from
// the statement's description and not from data.
TEST_F(QueryTest, FieldKindsFollowTypeAndDomain)
{
    // Set before the query is made, so that its fields are described with the list in place. The
    // list is matched without regard to case: "preco" covers PRECO.
    att->setMoneyColumns({"preco", "TOTAL_GERAL"});
    Transaction tx(*att);
    // SOMA and TOTAL_GERAL are the same expression, and a sum carries no domain. Only the listed
    // name makes the second one Money.
    Query sel(tx, "SELECT T.*, SUM(T.VALOR) OVER () AS SOMA, SUM(T.VALOR) OVER () AS TOTAL_GERAL FROM TIPOS T");
    auto ds = sel.open();
    struct Expect {
        const char* field;
        FieldKind kind;
        int size;
        int scale;
    };
    // In the order of the SELECT: the 16 columns of TIPOS, then the two sums. Sizes are in
    // characters, so NOME is 60 although a UTF-8 character may take several bytes, and a text blob
    // is a String of size 0.
    const Expect expected[] = {
        {"TIPOS_ID", FieldKind::Integer, 0, 0},  {"PEQUENO", FieldKind::Integer, 0, 0},
        {"GRANDE", FieldKind::LargeInt, 0, 0},   {"VALOR", FieldKind::Money, 0, 2},
        {"VALOR_NN", FieldKind::Money, 0, 2},    {"QUANTIDADE", FieldKind::Bcd, 0, 4},
        {"PRECO", FieldKind::Money, 0, 2},       {"TAXA", FieldKind::Float, 0, 0},
        {"ATIVO", FieldKind::Boolean, 0, 0},     {"FLAG", FieldKind::String, 1, 0},
        {"NOME", FieldKind::String, 60, 0},      {"DATA", FieldKind::Date, 0, 0},
        {"HORA", FieldKind::Time, 0, 0},         {"MOMENTO", FieldKind::DateTime, 0, 0},
        {"OBS", FieldKind::String, 0, 0},        {"FOTO", FieldKind::Blob, 0, 0},
        {"SOMA", FieldKind::Bcd, 0, 2},          {"TOTAL_GERAL", FieldKind::Money, 0, 2},
    };
    // Stops the test on a mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(ds.fieldCount(), static_cast<int>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& def = ds.fieldDefs()[i];
        EXPECT_EQ(def.name, expected[i].field);
        EXPECT_EQ(def.kind, expected[i].kind) << def.name;
        EXPECT_EQ(def.size, expected[i].size) << def.name;
        EXPECT_EQ(def.scale, expected[i].scale) << def.name;
    }
    // TIPOS_ID is declared NOT NULL and PEQUENO is not.
    EXPECT_TRUE(ds.fieldDefs()[0].required);
    EXPECT_FALSE(ds.fieldDefs()[1].required);

    // The catalogue answers the same kinds for the table's columns.
    auto cols = tableColumns(tx, "tipos");
    // The loop compares with the first 16 entries of the expected list, leaving out the two sums,
    // which are not columns of the table. The indexes used after it are 3 for VALOR, 10 for NOME
    // and 14 for OBS.
    ASSERT_EQ(cols.size(), 16u);
    for (size_t i = 0; i < cols.size(); ++i)
        EXPECT_EQ(cols[i].kind, expected[i].kind) << cols[i].name;
    EXPECT_EQ(cols[3].domain, "D_MONEY");
    EXPECT_EQ(cols[3].typeName, "NUMERIC");
    EXPECT_EQ(cols[3].scale, 2);
    EXPECT_EQ(cols[10].length, 60);
    EXPECT_EQ(cols[14].typeName, "BLOB SUB_TYPE TEXT");

    // Through a view and a join the column keeps its domain; an expression does not.
    script("CREATE VIEW V_TIPOS (CODIGO, VALOR_VIEW) AS SELECT TIPOS_ID, VALOR FROM TIPOS;");
    // Started after the view was created, for the statement that uses it.
    Transaction tx2(*att);
    Query viaView(tx2, "SELECT V.VALOR_VIEW, T.VALOR AS VALOR_T, T.VALOR * 2 AS DOBRO "
                       "FROM V_TIPOS V JOIN TIPOS T ON T.TIPOS_ID = V.CODIGO");
    auto vds = viaView.open();
    EXPECT_EQ(vds.fieldDefs()[0].kind, FieldKind::Money);
    EXPECT_EQ(vds.fieldDefs()[1].kind, FieldKind::Money);
    EXPECT_EQ(vds.fieldDefs()[2].kind, FieldKind::Bcd);
}

// Domains found for a table are remembered by the attachment, so a column added later must not be
// answered from the old set. DDL is sent in two ways, by a script and by a Query, because both
// must lead to a fresh read.
TEST_F(QueryTest, DomainsAreReadAgainAfterDdlOnTheSameAttachment)
{
    // Each call uses a new transaction and a new query. AutoInc stands for "no such field": it
    // differs from the Money expected, so a missing column fails the check instead of indexing
    // with -1.
    auto kindOf = [&](const char* column) {
        Transaction tx(*att);
        Query q(tx, "SELECT * FROM TIPOS");
        auto ds = q.open();
        int i = ds.fieldIndex(column);
        return i < 0 ? FieldKind::AutoInc : ds.fieldDefs()[i].kind;
    };
    EXPECT_EQ(kindOf("VALOR"), FieldKind::Money);   // the domains of TIPOS are cached now
    script("ALTER TABLE TIPOS ADD DESCONTO D_MONEY;");
    EXPECT_EQ(kindOf("DESCONTO"), FieldKind::Money);
    {
        Transaction tx(*att);
        Query(tx, "ALTER TABLE TIPOS ADD ACRESCIMO D_MONEY").execute();
        // The new column can be used by other transactions only once the DDL is committed.
        tx.commit();
    }
    EXPECT_EQ(kindOf("ACRESCIMO"), FieldKind::Money);
}

// Closing an attachment ends the transaction still open on it. The objects left over must then
// throw FirebirdError when used and still be destroyable.
TEST_F(QueryTest, WorkAfterTheAttachmentClosedFailsCleanly)
{
    // Held by pointers so that the test can choose when each is destroyed.
    auto tx = std::make_unique<Transaction>(*att);
    auto q = std::make_unique<Query>(*tx, "INSERT INTO TIPOS (NOME) VALUES (:NOME)");
    q->setString("NOME", "x").execute();
    att->close();
    EXPECT_FALSE(tx->active());
    EXPECT_THROW(q->execute(), FirebirdError);
    EXPECT_THROW(tx->start(), FirebirdError);
    // The query goes before the transaction it was made on, and both go after the attachment has
    // been closed.
    q.reset();
    tx.reset();
    // Nothing was committed.
    att = Attachment::open(params);
    // The insert made before the close succeeded, so a count of 0 shows that closing rolled it
    // back.
    Transaction check(*att);
    EXPECT_EQ(std::get<int64_t>(Query(check, "SELECT COUNT(*) FROM TIPOS").scalar()), 0);
}

// Only commit() keeps work; rollback() and leaving scope both discard it.
TEST_F(QueryTest, CommitKeepsRollbackAndDestructionDiscard)
{
    // Counts in a transaction of its own, so it sees only what was committed.
    auto count = [&] {
        Transaction tx(*att, {.readOnly = true});
        Query q(tx, "SELECT COUNT(*) FROM TIPOS");
        return std::get<int64_t>(q.scalar());
    };
    {
        Transaction tx(*att);
        Query(tx, "INSERT INTO TIPOS (NOME) VALUES ('kept')").execute();
        tx.commit();
        EXPECT_FALSE(tx.active());
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction tx(*att);
        Query(tx, "INSERT INTO TIPOS (NOME) VALUES ('rolled back')").execute();
        tx.rollback();
        // A transaction that has ended can be started again through the same object. The row
        // inserted next belongs to this second run, so the final count covers both ways of
        // discarding.
        tx.start();
        Query(tx, "INSERT INTO TIPOS (NOME) VALUES ('never committed')").execute();
        // leaves scope active: rolled back, not committed
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(QueryTest, ALockedRowFailsAfterTheLockTimeout)
{
    {
        Transaction tx(*att);
        Query(tx, "INSERT INTO TIPOS (TIPOS_ID, NOME) VALUES (1, 'a')").execute();
        tx.commit();
    }
    // The conflict needs two attachments, each with its own transaction, touching the same row.
    auto other = Attachment::open(params);
    // Stays uncommitted to the end of the test; a commit or rollback here would release the row
    // and the updates below would go through.
    Transaction first(*att);
    Query(first, "UPDATE TIPOS SET NOME = 'b' WHERE TIPOS_ID = 1").execute();
    // Waiting one second, or not at all: both end in a lock conflict.
    for (int timeout : {1, 0}) {
        Transaction second(*other, {.lockTimeoutSeconds = timeout});
        Query upd(second, "UPDATE TIPOS SET NOME = 'c' WHERE TIPOS_ID = :ID");
        upd.setInteger("ID", 1);
        try {
            upd.execute();
            // Reached only if the update went through. It records a failure and leaves the test,
            // and is not caught below.
            FAIL() << "no lock conflict";
        } catch (const FirebirdError& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.what();
            EXPECT_NE(std::string(e.what()).find("update conflicts with concurrent update"), std::string::npos);
            // The error carries the statement as the caller wrote it, with :ID and not the
            // question mark sent to the engine.
            EXPECT_EQ(e.sql(), "UPDATE TIPOS SET NOME = 'c' WHERE TIPOS_ID = :ID");
        }
    }
    // A read-only transaction refuses to write.
    Transaction reader(*other, {.readOnly = true});
    EXPECT_THROW(Query(reader, "INSERT INTO TIPOS (NOME) VALUES ('r')").execute(), FirebirdError);
}

// Follows errors from three stages: preparing a statement, executing it, and checking parameters
// before anything is sent.
TEST_F(QueryTest, ErrorsCarryFirebirdsMessageCodesAndRedactedParameters)
{
    Transaction tx(*att);
    try {
        // The constructor prepares the statement, so a syntax error or an unknown table throws
        // here, without any execute().
        Query bad(tx, "SELEC NOME FROM TIPOS");
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_EQ(e.sql(), "SELEC NOME FROM TIPOS");
    }
    try {
        Query bad(tx, "SELECT NOME FROM NAO_EXISTE");
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos) << e.what();
        EXPECT_EQ(e.sqlCode(), -204);
    }

    // Gives key 5 an owner, so that both inserts below break the primary key. A failed statement
    // does not end the transaction, and this row is still there for the second one.
    Query(tx, "INSERT INTO TIPOS (TIPOS_ID, NOME) VALUES (5, 'x')").execute();
    Query dup(tx, "INSERT INTO TIPOS (TIPOS_ID, NOME, OBS) VALUES (:ID, :NOME, :SENHA)");
    dup.setInteger("ID", 5).setString("NOME", "Zé").setString("SENHA", "segredo123");
    // The mark also ignores case: "senha" covers :SENHA.
    dup.markSecret("senha");
    try {
        dup.execute();
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_EQ(e.gdsCode(), gds::uniqueKey) << e.what();
        EXPECT_FALSE(e.isLockConflict());
        ASSERT_EQ(e.params().size(), 3u);
        // One line for each parameter, with its name and value; a secret one shows asterisks in
        // place of the value. The message itself must not contain the value either.
        EXPECT_EQ(e.paramsText(), "ID = 5\nNOME = Zé\nSENHA = ***\n");
        EXPECT_EQ(std::string(e.what()).find("segredo123"), std::string::npos);
    }

    // Names registered as secret are redacted without being marked.
    setSecretParameterNames({"senha"});
    // Built and filled while the name is registered, which is what decides the redaction of this
    // query.
    Query dup2(tx, "INSERT INTO TIPOS (TIPOS_ID, OBS) VALUES (:ID, :SENHA)");
    dup2.setInteger("ID", 5).setString("SENHA", "outro-segredo");
    // Cleared before execute(), so the redaction below must rest on what the query already knew.
    // It also keeps the list, which belongs to no single query, from reaching other tests.
    setSecretParameterNames({});
    try {
        dup2.execute();
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_EQ(e.paramsText(), "ID = 5\nSENHA = ***\n");
    }

    // Unknown parameter names and mixed styles are refused before the engine sees them.
    Query q(tx, "SELECT NOME FROM TIPOS WHERE TIPOS_ID = :ID");
    // NOME is a column in this statement and not a parameter, so it cannot be set.
    EXPECT_TRUE(q.hasParam("id"));
    EXPECT_FALSE(q.hasParam("NOME"));
    EXPECT_THROW(q.set("NOME", int64_t{1}), FirebirdError);
    EXPECT_THROW(Query(tx, "SELECT NOME FROM TIPOS WHERE TIPOS_ID = :ID AND NOME = ?"), FirebirdError);
}

TEST_F(QueryTest, CatalogueChecksAndGenerators)
{
    Transaction tx(*att);
    // The look-up ignores case and answers with the name as the catalogue stores it.
    EXPECT_EQ(findTable(tx, "tipos"), std::optional<std::string>("TIPOS"));
    // The whole text is looked up as one name, and no table is called that.
    EXPECT_FALSE(tableExists(tx, "TIPOS; DROP TABLE TIPOS"));
    EXPECT_FALSE(tableExists(tx, ""));
    EXPECT_EQ(findColumn(tx, "Tipos", "nome"), std::optional<std::string>("NOME"));
    EXPECT_FALSE(columnExists(tx, "TIPOS", "NAO_EXISTE"));
    EXPECT_TRUE(tableColumns(tx, "NAO_EXISTE").empty());

    // The engine's own tables only when asked for.
    for (const char* system : {"RDB$RELATIONS", "mon$attachments", "SEC$USERS"})
        EXPECT_FALSE(tableExists(tx, system)) << system;
    EXPECT_EQ(findTable(tx, "rdb$relations", true), std::optional<std::string>("RDB$RELATIONS"));
    EXPECT_FALSE(columnExists(tx, "RDB$RELATIONS", "RDB$RELATION_NAME"));
    EXPECT_TRUE(columnExists(tx, "RDB$RELATIONS", "RDB$RELATION_NAME", true));
    EXPECT_FALSE(tableColumns(tx, "RDB$RELATIONS", true).empty());

    EXPECT_TRUE(generatorExists(tx, "gen_tipos"));
    // With no step the generator is read and not moved. With a step it moves first and gives the
    // new value: 0 + 1 is 1, then 1 + 5 is 6, and a plain read still gives 6.
    EXPECT_EQ(generatorValue(tx, "GEN_TIPOS"), 0);
    EXPECT_EQ(generatorValue(tx, "GEN_TIPOS", 1), 1);
    EXPECT_EQ(generatorValue(tx, "GEN_TIPOS", 5), 6);
    EXPECT_EQ(generatorValue(tx, "GEN_TIPOS"), 6);
    EXPECT_THROW(generatorValue(tx, "GEN_NAO_EXISTE"), FirebirdError);

    // A quote inside a quoted identifier is written twice, so three characters become six.
    EXPECT_EQ(quoteIdentifier("A\"B"), "\"A\"\"B\"");
}

TEST_F(QueryTest, NewDatabasesAreUtf8Page8192Dialect3)
{
    ConnectionParams other = params;
    // A second file beside the fixture's own, so openOrCreate() finds nothing there and has to
    // create it.
    other.database = (dir / "other.fdb").string();
    bool created = false;
    auto safe = Attachment::openOrCreate(other, &created);
    EXPECT_TRUE(created);
    struct Case {
        Attachment* att;
        int64_t forcedWrites;
    };
    // The two databases share page size, dialect and character set, and differ in forced writes: 1
    // for the one made here, 0 for the fixture's.
    for (auto c : {Case{safe.get(), 1}, Case{att.get(), 0}}) {
        Transaction tx(*c.att);
        // Both tables hold a single row, so the cross join gives one row. TRIM takes off the
        // blanks that pad catalogue names.
        Query q(tx, "SELECT M.MON$PAGE_SIZE, M.MON$SQL_DIALECT, TRIM(D.RDB$CHARACTER_SET_NAME), M.MON$FORCED_WRITES "
                    "FROM MON$DATABASE M CROSS JOIN RDB$DATABASE D");
        auto ds = q.open();
        ASSERT_EQ(ds.rawRowCount(), 1);
        EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[0]), 8192);
        EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[1]), 3);
        EXPECT_EQ(std::get<std::string>(ds.rawRow(0)[2]), "UTF8");
        EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[3]), c.forcedWrites);
    }
    // The first attachment is closed before the file is opened again. The flag is still true from
    // the first call, so the check after this also shows that opening an existing file sets it to
    // false.
    safe.reset();
    auto reopened = Attachment::openOrCreate(other, &created);
    EXPECT_FALSE(created);
}

TEST(ParseParameters, NamesOutsideQuotesAndComments)
{
    // Of the names here only :A, :b and :A are parameters; the others sit in a string, a quoted
    // identifier and two comments. The line comment ends at the line break, so the :A after it
    // counts.
    auto p = parseParameters("SELECT ':NAO', \":NAO\" FROM T -- :NAO\n WHERE A = :A /* :NAO */ AND B = :b AND C = :A");
    EXPECT_EQ(p.sql, "SELECT ':NAO', \":NAO\" FROM T -- :NAO\n WHERE A = ? /* :NAO */ AND B = ? AND C = ?");
    // One entry for each question mark, in order and in capitals, with repeats kept: this is how
    // one value set for A can fill the first and third places.
    EXPECT_EQ(p.occurrences, (std::vector<std::string>{"A", "B", "A"}));
    // The alternative quoting q'{...}' is a string too, so neither the :x nor the question mark
    // inside it counts.
    auto q = parseParameters("SELECT q'{:x ?}' FROM T WHERE A = ? AND B = ?");
    EXPECT_EQ(q.occurrences.size(), 2u);
    EXPECT_THROW(parseParameters("SELECT 1 FROM T WHERE A = :A AND B = ?"), FirebirdError);
}

TEST(RemoteDatabase, HostFormsAndLocalPaths)
{
    struct Case {
        const char* database;
        bool remote;
    };
    // A colon alone does not make a database remote: a single letter before it is a drive, and a
    // text that starts with a slash is a local path even with a colon further on. A host may carry
    // a port after a slash, and may itself be followed by a drive letter.
    for (const auto& c : {Case{"/var/lib/trandor/QUORVEL.FDB", false}, Case{"relative/db.fdb", false},
                          Case{"C:\\BD\\QUORVEL.FDB", false}, Case{"c:/bd/x.fdb", false},
                          Case{"server:/data/x.fdb", true}, Case{"10.0.0.5/3051:/data/x.fdb", true},
                          Case{"server:C:\\BD\\X.FDB", true}, Case{"/data/odd:name.fdb", false},
                          Case{"inet://host/x.fdb", true}})
        EXPECT_EQ(isRemoteDatabase(c.database), c.remote) << c.database;
}

} // namespace

// Runs each statement twice, once into a dataset turned into JSON and once written directly by
// openJson(), and requires the same text. The dataset route is the reference, so a change to the
// JSON form must reach both.
TEST_F(QueryTest, RowsWrittenStraightToTheWireTextAreThoseOfTheDataset)
{
    Transaction tx(*att);
    Query ins(tx, "INSERT INTO TIPOS (TIPOS_ID, PEQUENO, VALOR, QUANTIDADE, TAXA, ATIVO, FLAG, NOME, DATA, HORA, "
                  "MOMENTO, OBS) VALUES (0, 7, 12.5, 1.2345, 0.5, TRUE, 'S', :NOME, '2024-02-29', '23:59:58', "
                  "'1999-12-31 08:07:06', 'texto \"longo\"')");
    // Quotes, a line break and characters outside ASCII all need care in JSON.
    ins.set("NOME", std::string("Ação \"São\" João\n€"));
    ins.execute();
    // A row with nothing but its key and the defaults, so NULLs of nearly every kind are written
    // as well.
    Query(tx, "INSERT INTO TIPOS (TIPOS_ID) VALUES (0)").execute();

    // Several rows of every kind, no row at all, and the one-field shape.
    for (const char* sql : {"SELECT * FROM TIPOS ORDER BY TIPOS_ID", "SELECT * FROM TIPOS WHERE TIPOS_ID < 0",
                            "SELECT NOME FROM TIPOS ORDER BY TIPOS_ID", "SELECT NOME FROM TIPOS WHERE 1 = 0",
                            // a list of about 9 MB: written in blocks outside the text and joined at the end
                            "WITH RECURSIVE R (N) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R "
                            "WHERE N < 300) SELECT A.N * 1000 + B.N AS N, LPAD('', 70, 'x') || 'Ç' || B.N AS T "
                            "FROM R A CROSS JOIN R B ORDER BY 1"}) {
        Query a(tx, sql);
        auto ds = a.open("T");
        Query b(tx, sql);
        // openJson() adds to the end of the text it is given; what was already there must survive.
        std::string texto = "prefixo";
        b.openJson(texto, "T");
        EXPECT_EQ(texto, "prefixo" + platform::dataset::toJson(ds)) << sql;
    }
}

TEST_F(QueryTest, AStreamedAnswerTakesTheCallersChangesToFieldsAndRows)
{
    // The changes a caller asks for (here: a small integer as money, a text
    // in capitals) reach the written text as they would reach a dataset
    // (money travels as text, an empty one as zero).
    Transaction tx(*att);
    Query(tx, "INSERT INTO TIPOS (TIPOS_ID, PEQUENO, NOME) VALUES (1, 7, 'um')").execute();
    Query(tx, "INSERT INTO TIPOS (TIPOS_ID, PEQUENO, NOME) VALUES (2, NULL, 'dois')").execute();
    // The first function changes the field descriptions and the second the values of each row.
    // They must agree: once PEQUENO is declared Money, its integers have to become Currency.
    // Fields are found by name but values by position, so the statements below all return PEQUENO
    // second and NOME third.
    Query::JsonAdjust ajuste{[](std::vector<platform::dataset::FieldDef>& campos) {
                                 for (auto& f : campos)
                                     if (f.name == "PEQUENO") {
                                         f.kind = FieldKind::Money;
                                         f.scale = 2;
                                     }
                             },
                             [](std::vector<Value>& linha) {
                                 // A NULL holds no integer, so it is left alone here and comes out
                                 // as "0,00" because of the field's new kind.
                                 if (auto n = std::get_if<int64_t>(&linha[1]))
                                     linha[1] = trandor::Currency::fromInt(*n);
                                 if (auto s = std::get_if<std::string>(&linha[2]))
                                     for (auto& c : *s)
                                         c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                             }};
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // The UPDATE comes last because it changes a row the first case reads. It stores 'uno' and the
    // text shows UNO: the adjustment works on the answer.
    for (const Caso& c : {Caso{"SELECT TIPOS_ID, PEQUENO, NOME FROM TIPOS ORDER BY TIPOS_ID",
                               R"([{"TIPOS_ID":1,"PEQUENO":"7,00","NOME":"UM"},)"
                               R"({"TIPOS_ID":2,"PEQUENO":"0,00","NOME":"DOIS"}])"},
                          // no row: the empty form of the adjusted fields
                          Caso{"SELECT TIPOS_ID, PEQUENO, NOME FROM TIPOS WHERE 1 = 0",
                               R"([{"TIPOS_ID":0,"PEQUENO":"0,00","NOME":null}])"},
                          // a statement without a cursor: its one row
                          Caso{"UPDATE TIPOS SET NOME = 'uno' WHERE TIPOS_ID = 1 RETURNING TIPOS_ID, PEQUENO, NOME",
                               R"([{"TIPOS_ID":1,"PEQUENO":"7,00","NOME":"UNO"}])"}}) {
        Query q(tx, c.sql);
        std::string texto;
        q.openJson(texto, "T", ajuste);
        EXPECT_EQ(texto, c.esperado) << c.sql;
    }
}
