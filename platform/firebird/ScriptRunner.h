// Runs a text of several SQL statements, as the database upgrade stores
// them: statements end with the current terminator (";" at first), "SET
// TERM <new> <current>" changes it (for procedure and trigger bodies),
// comments and quoted texts are skipped when looking for terminators.
//
// The whole text is split (and so checked) before anything runs. Statements
// run in the caller's transaction; after each DDL statement the work so far
// is committed and the run goes on in a fresh transaction (Transaction::
// checkpoint, what isql calls AUTODDL), so later statements see the new
// objects. "COMMIT [WORK]" in the text commits the same way; "SET AUTODDL
// OFF" stops the commits after DDL. isql's client-only settings (SET SQL
// DIALECT, SET NAMES, SET ECHO, SET BAIL, ...) are accepted and ignored.
// A failure throws FirebirdError naming the statement; the caller rolls back
// what was not committed yet.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::firebird {

class Transaction;

struct ScriptStatement {
    std::string text;   // without its terminator, trimmed
    int line = 0;       // 1-based line where it starts
};

// Splits a script into statements; SET TERM lines are consumed here.
// Throws FirebirdError on an unterminated quoted text or comment.
std::vector<ScriptStatement> splitScript(std::string_view script);

struct ScriptOptions {
    bool autoDdl = true;   // commit after each DDL statement
};

// Runs the script; answers the number of statements executed.
std::size_t runScript(Transaction& tx, std::string_view script, ScriptOptions options = {});

} // namespace platform::firebird
