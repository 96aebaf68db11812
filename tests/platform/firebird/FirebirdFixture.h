// A fresh embedded database in a temp folder for each test.
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/ScriptRunner.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace fbtest {

class FirebirdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        params.database = (dir / "test.fdb").string();
        params.password = "masterkey";
        att = platform::firebird::Attachment::create(params, {.forcedWrites = false});
    }

    // Runs a script and commits it.
    void script(std::string_view text)
    {
        platform::firebird::Transaction tx(*att);
        platform::firebird::runScript(tx, text);
        tx.commit();
    }

    trandor::test::TempDir dir{"trandor-fb"};
    platform::firebird::ConnectionParams params;
    std::unique_ptr<platform::firebird::Attachment> att;
};

} // namespace fbtest
