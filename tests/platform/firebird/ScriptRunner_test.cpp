/*
 * Checks the script splitter on plain text and then runs whole scripts against a live Firebird
 * database. The split cases compare statement texts and, where given, the line each statement
 * starts on. The database cases run a script first and then read back through Query what it left
 * behind, so they cover commit and rollback as well as parsing.
 */
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ScriptRunner.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

using namespace platform::firebird;

namespace {

// One row of the split table. An empty `lines` means line numbers are not compared, so such a case
// rests on `statements` alone.
struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> statements;
    std::vector<int> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase; failures then show the case name instead of raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitScript : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScript, SplitsAtTheCurrentTerminator)
{
    const auto& c = GetParam();
    auto got = splitScript(c.script);
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (auto& s : got) {
        texts.push_back(s.text);
        lines.push_back(s.line);
    }
    EXPECT_EQ(texts, c.statements);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitScript,
    ::testing::Values(
        SplitCase{"plain", "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n",
                  {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}, {1, 2}},
        SplitCase{"last statement without terminator", "SELECT 1 FROM RDB$DATABASE;\n\nSELECT 2 FROM RDB$DATABASE",
                  {"SELECT 1 FROM RDB$DATABASE", "SELECT 2 FROM RDB$DATABASE"}, {1, 3}},
        SplitCase{"terminators inside quotes and comments",
                  "INSERT INTO A VALUES ('a;b', 'it''s;');\n-- a comment; with a terminator\n"
                  "/* block; comment */ UPDATE \"A;\" SET X = 1;\nSELECT q'{x;y}' FROM RDB$DATABASE;",
                  {"INSERT INTO A VALUES ('a;b', 'it''s;')", "UPDATE \"A;\" SET X = 1",
                   "SELECT q'{x;y}' FROM RDB$DATABASE"},
                  {1, 3, 4}},
        SplitCase{"SET TERM around a trigger",
                  "SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND^\n"
                  "SET TERM ; ^\nCOMMIT;",
                  {"CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.X = 1;\nEND", "COMMIT"}, {2, 7}},
        SplitCase{"multi-character terminator", "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\nSELECT 1 FROM RDB$DATABASE;",
                  {"EXECUTE BLOCK AS BEGIN END", "SELECT 1 FROM RDB$DATABASE"}, {2, 4}},
        SplitCase{"comment-only and empty statements are dropped", ";;\n-- only a comment\n;\n/* x */ ;", {}, {}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "SET
        // TERM around a trigger" becomes "SET_TERM_around_a_trigger". Case names must still differ
        // after this replacement.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(SplitScriptErrors, UnterminatedTextOrCommentNamesTheLine)
{
    for (const char* bad : {"SELECT 1 FROM RDB$DATABASE;\nSELECT 'abc FROM RDB$DATABASE;", "SELECT 1;\n/* open",
                            "SELECT 1;\nSELECT \"X FROM Y;"}) {
        try {
            splitScript(bad);
            ADD_FAILURE() << "no error for: " << bad;
        } catch (const FirebirdError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

using ScriptRun = fbtest::FirebirdTest;

TEST_F(ScriptRun, CreatesTablesTriggersAndProceduresAndUsesThemInTheSameScript)
{
    // The order matters: the trigger needs the table and the generator, and the inserts need the
    // trigger to fill their keys. The names with a colon inside the procedure are PSQL variables,
    // not query parameters.
    script(R"(
        CREATE DOMAIN D_MONEY AS NUMERIC(18,2) DEFAULT 0;
        CREATE TABLE CLIENTES (CLIENTES_ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), SALDO D_MONEY);
        CREATE GENERATOR GEN_CLIENTES;
        SET TERM ^ ;
        CREATE TRIGGER CLIENTES_BI FOR CLIENTES ACTIVE BEFORE INSERT POSITION 0 AS
        BEGIN
          -- keys sent as 0 or NULL get the next generator value; a ';' here is no terminator
          IF (NEW.CLIENTES_ID IS NULL OR NEW.CLIENTES_ID = 0) THEN
            NEW.CLIENTES_ID = GEN_ID(GEN_CLIENTES, 1);
        END^
        CREATE PROCEDURE SOMA_SALDOS RETURNS (TOTAL NUMERIC(18,2), QUANTOS INTEGER) AS
        BEGIN
          SELECT SUM(SALDO), COUNT(*) FROM CLIENTES INTO :TOTAL, :QUANTOS;
          SUSPEND;
        END^
        CREATE PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER) AS
        BEGIN
          Y = X * 2;
        END^
        SET TERM ; ^
        INSERT INTO CLIENTES (CLIENTES_ID, NOME, SALDO) VALUES (0, 'Ana', 10.50);
        INSERT INTO CLIENTES (CLIENTES_ID, NOME, SALDO) VALUES (NULL, 'Bruno', 2.25);
        COMMIT WORK;
    )");

    Transaction tx(*att);
    Query q(tx, "SELECT CLIENTES_ID, NOME FROM CLIENTES ORDER BY CLIENTES_ID");
    auto ds = q.open();
    ASSERT_EQ(ds.rawRowCount(), 2);
    // The inserts sent 0 and NULL; a new generator stands at 0 and GEN_ID adds 1 each time, so the
    // trigger gives 1 and then 2.
    EXPECT_EQ(std::get<int64_t>(ds.rawRow(0)[0]), 1);
    EXPECT_EQ(std::get<int64_t>(ds.rawRow(1)[0]), 2);

    Query p(tx, "SELECT TOTAL, QUANTOS FROM SOMA_SALDOS");
    auto total = p.open();
    ASSERT_EQ(total.rawRowCount(), 1);
    // 10.50 + 2.25 = 12.75, and raw() counts ten-thousandths, hence 127500.
    EXPECT_EQ(std::get<trandor::Currency>(total.rawRow(0)[0]).raw(), 127500);
    EXPECT_EQ(std::get<int64_t>(total.rawRow(0)[1]), 2);

    // DOBRO has no SUSPEND, so it is run with EXECUTE PROCEDURE and its output read by name,
    // whereas SOMA_SALDOS suspends a row and can be selected from.
    Query dobro(tx, "EXECUTE PROCEDURE DOBRO(:X)");
    dobro.setInteger("X", 21);
    dobro.execute();
    EXPECT_EQ(std::get<int64_t>(dobro.returnedValue("Y")), 42);
}

TEST_F(ScriptRun, AFailingStatementStopsTheRunAndNamesItself)
{
    Transaction tx(*att);
    try {
        runScript(tx, "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\nINSERT INTO NAO_EXISTE VALUES (2);\n"
                      "INSERT INTO A VALUES (3);");
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        // The exception carries the statement as split, without its terminator.
        EXPECT_EQ(e.sql(), "INSERT INTO NAO_EXISTE VALUES (2)");
        EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos) << e.what();
    }
    // The DDL was committed as it ran; the insert after it was not.
    tx.rollback();
    // That this query runs at all shows that table A survived the rollback; the count of 0 shows
    // that the first insert did not.
    Transaction check(*att);
    Query q(check, "SELECT COUNT(*) FROM A");
    EXPECT_EQ(std::get<int64_t>(q.scalar()), 0);
}

TEST_F(ScriptRun, ClientOnlySettingsAreIgnoredAndCreateDatabaseRefused)
{
    Transaction tx(*att);
    // The result counts statements executed, so the three SET lines add nothing and CREATE TABLE
    // makes it 1.
    EXPECT_EQ(runScript(tx, "SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET AUTODDL ON;\nCREATE TABLE B (X INTEGER);"), 1u);
    EXPECT_THROW(runScript(tx, "CREATE DATABASE '/tmp/x.fdb';"), FirebirdError);
}

TEST_F(ScriptRun, WithoutAutoDdlTheWholeScriptIsOneTransaction)
{
    {
        Transaction tx(*att);
        runScript(tx, "SET AUTODDL OFF;\nCREATE TABLE C (X INTEGER);");
        // not committed: the destructor rolls it back
    }
    Transaction tx(*att);
    // Selecting from C would raise an error if the table is absent, so the catalogue is asked
    // instead. Firebird stores unquoted names in upper case.
    Query q(tx, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'C'");
    EXPECT_EQ(std::get<int64_t>(q.scalar()), 0);
}

} // namespace
