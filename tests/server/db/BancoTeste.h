// Test helpers of the database tests: a baseline database made once per
// test program and copied for each test, and one-line SQL helpers.
#pragma once
#include "platform/firebird/Attachment.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace trandor::test {

// Path of a baseline database ("3.00", with seeds) made on first use.
const std::filesystem::path& BancoBaseModelo();

// A copy of the baseline database in dir, opened.
std::unique_ptr<platform::firebird::Attachment> CopiaBancoBase(const std::filesystem::path& dir,
                                                               const std::string& nome = "banco.fdb");

// Runs one statement in its own transaction.
void Exec(platform::firebird::Attachment& att, const std::string& sql);
// First column of the first row as an integer (0 when NULL or no row).
int64_t Int(platform::firebird::Attachment& att, const std::string& sql);
// First column of the first row as text ("" when NULL or no row).
std::string Str(platform::firebird::Attachment& att, const std::string& sql);

} // namespace trandor::test
