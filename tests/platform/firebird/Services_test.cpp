/*
 * Backs up a live database and restores it, both over the original and in ways that must fail.
 * Replacing the database needs every attachment closed first, so the tests close the fixture's
 * `att` before the restore and open a new one afterwards.
 */
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Services.h"

#include "FirebirdFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform::firebird;

namespace {

using ServicesTest = fbtest::FirebirdTest;

// Reads in a fresh transaction, so it sees what is committed at the time of the call. Table A must
// hold a single row for the value to be meaningful.
int64_t valueOf(Attachment& att)
{
    Transaction tx(att);
    return std::get<int64_t>(Query(tx, "SELECT X FROM A").scalar());
}

TEST_F(ServicesTest, BackupThenRestoreOverTheDatabaseBringsTheOldDataBack)
{
    // The accented name checks that text comes through backup and restore unchanged.
    script("CREATE TABLE A (X INTEGER, NOME VARCHAR(20)); INSERT INTO A VALUES (1, 'Conceição');");
    const std::string fbk = (dir / "copia.fbk").string();
    std::vector<std::string> lines;
    backupDatabase(params, fbk, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(std::filesystem::exists(fbk));
    EXPECT_GT(std::filesystem::file_size(fbk), 0u);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("gbak"), std::string::npos) << lines.front();

    // Changed after the backup, so reading 1 again at the end can only come from the restored
    // copy.
    script("UPDATE A SET X = 2;");
    EXPECT_EQ(valueOf(*att), 2);

    // Replacing a database in use fails; with every attachment closed it works.
    EXPECT_THROW(restoreDatabase(params, fbk, true), FirebirdError);
    att->close();
    std::vector<std::string> restoreLines;
    restoreDatabase(params, fbk, true, [&](const std::string& l) { restoreLines.push_back(l); });
    EXPECT_FALSE(restoreLines.empty());

    att = Attachment::open(params);
    EXPECT_EQ(valueOf(*att), 1);
    Transaction tx(*att);
    EXPECT_EQ(std::get<std::string>(Query(tx, "SELECT NOME FROM A").scalar()), "Conceição");
}

TEST_F(ServicesTest, FailuresCarryTheServiceMessage)
{
    const std::string fbk = (dir / "copia.fbk").string();
    ConnectionParams missing = params;
    missing.database = (dir / "nao_existe.fdb").string();
    EXPECT_THROW(backupDatabase(missing, fbk), FirebirdError);

    // Restore without replace does not overwrite an existing database.
    backupDatabase(params, fbk);
    // Closed first so that the refusal below cannot be put down to the database being in use.
    att->close();
    try {
        restoreDatabase(params, fbk, false);
        FAIL() << "no error";
    } catch (const FirebirdError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    // A backup file that does not exist.
    EXPECT_THROW(restoreDatabase(params, (dir / "nada.fbk").string(), true), FirebirdError);
    att = Attachment::open(params);   // the database survived both
}

} // namespace
