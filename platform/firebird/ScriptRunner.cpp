/*
 * Works in two passes: splitScript() scans the text once, stepping over quoted texts and comments,
 * and yields statements with their line numbers; runScript() then takes them in order, deals
 * itself with the commands meant for the script tool and sends the rest to the engine. Commands
 * are told apart by their first upper-cased words, so letter case and spacing do not matter. A
 * plain COMMIT or ROLLBACK goes through the Transaction object instead of reaching the engine as
 * SQL, which keeps the object's handle and DDL flag in step with the database.
 */
#include "platform/firebird/ScriptRunner.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/Transaction.h"

#include <cctype>
#include <sstream>

namespace platform::firebird {

using namespace detail;

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Upper-cased words from the start of the text, `max` at most; a short text gives fewer, so
// callers check size() before they index.
std::vector<std::string> words(std::string_view s, size_t max)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string w;
    while (out.size() < max && in >> w)
        out.push_back(upper(w));
    return out;
}

// isql's own settings: nothing to do against the database.
bool clientOnlySetting(const std::vector<std::string>& w)
{
    if (w.size() < 2 || w[0] != "SET")
        return false;
    // Compared whole with the second word, so server statements such as SET STATISTICS or SET
    // GENERATOR match nothing here and reach the engine.
    static const char* const names[] = {"NAMES", "ECHO", "BAIL", "LIST", "COUNT", "HEADING", "PLAN", "PLANONLY",
                                        "STATS", "TIME", "BLOBDISPLAY", "BLOB", "WARNINGS", "WNG", "ROWCOUNT",
                                        "SQLDA_DISPLAY", "EXPLAIN", "AUTOTERM", "TERMINATOR"};
    if (w[1] == "SQL" && w.size() >= 3 && w[2] == "DIALECT")
        return true;
    for (const char* n : names)
        if (w[1] == n)
            return true;
    return false;
}

} // namespace

std::vector<ScriptStatement> splitScript(std::string_view script)
{
    std::vector<ScriptStatement> out;
    std::string term = ";";
    size_t i = 0, n = script.size(), start = 0;
    int line = 1, startLine = 1;

    auto unterminated = [&](const char* what, int at) {
        throw FirebirdError(std::string("unterminated ") + what + " starting at line " + std::to_string(at) +
                            " of the script");
    };
    // The one place that moves `i`, so `line` stays the line of position `i`.
    auto advance = [&](size_t to) {
        for (; i < to && i < n; ++i)
            if (script[i] == '\n')
                ++line;
    };
    auto finish = [&](size_t end) {
        std::string_view raw = script.substr(start, end - start);
        size_t lead = skipBlanksAndComments(raw);
        // line of the first real character
        int stmtLine = startLine;
        for (size_t k = 0; k < lead; ++k)
            if (raw[k] == '\n')
                ++stmtLine;
        std::string text(raw.substr(lead));
        while (!text.empty() && isSpace(text.back()))
            text.pop_back();
        // Nothing but blanks and comments, as between two terminators in a row or after the last
        // one.
        if (text.empty())
            return;
        auto w = words(text, 3);
        if (w.size() >= 2 && w[0] == "SET" && w[1] == "TERM") {
            if (w.size() < 3)
                throw FirebirdError("SET TERM without a terminator at line " + std::to_string(stmtLine) + " of the script");
            // The terminator is read from the text itself because words() upper-cases: one with
            // letters in it must match later exactly as written.
            std::istringstream in(text);
            std::string a, b;
            in >> a >> b >> term;
            return;
        }
        out.push_back({std::move(text), stmtLine});
    };

    while (i < n) {
        char c = script[i];
        if (script.compare(i, term.size(), term) == 0) {
            // With "SET TERM !! ;" the statement ends at the old one-character ";", but after
            // finish() `term` is "!!"; stepping by the new size would swallow one character of the
            // next statement.
            const size_t termSize = term.size();   // finish() may change the terminator
            finish(i);
            advance(i + termSize);
            start = i;
            startLine = line;
            continue;
        }
        const size_t end = skipQuotedOrComment(script, i);
        // Nothing has advanced yet, so `line` is still the line where the open quote or comment
        // begins.
        if (end == std::string_view::npos)
            unterminated(c == '"' ? "quoted name" : c == '/' ? "comment" : "quoted text", line);
        advance(end == i ? i + 1 : end);
    }
    // The last statement may come without a terminator.
    finish(n);
    return out;
}

std::size_t runScript(Transaction& tx, std::string_view script, ScriptOptions options)
{
    const auto statements = splitScript(script);   // checks the whole text first
    bool autoDdl = options.autoDdl;
    std::size_t executed = 0;
    for (const auto& s : statements) {
        auto w = words(s.text, 3);
        if (w.empty())
            continue;
        if ((w[0] == "COMMIT") && (w.size() == 1 || w[1] == "WORK")) {
            tx.checkpoint();
            continue;
        }
        if ((w[0] == "ROLLBACK") && (w.size() == 1 || w[1] == "WORK")) {
            // A rollback leaves the Transaction inactive, and the next statement needs an active
            // one.
            tx.rollback();
            tx.start();
            continue;
        }
        if (w.size() >= 2 && w[0] == "SET" && w[1] == "AUTODDL") {
            // Only OFF turns it off; a bare SET AUTODDL or any other word turns it on.
            autoDdl = w.size() < 3 || w[2] != "OFF";
            continue;
        }
        if (clientOnlySetting(w))
            continue;
        if ((w[0] == "CREATE" && w.size() >= 2 && (w[1] == "DATABASE" || w[1] == "SCHEMA")) || w[0] == "CONNECT") {
            FirebirdError e("line " + std::to_string(s.line) + " of the script: " + w[0] + " cannot run inside a script");
            e.setStatement(s.text, {});
            throw e;
        }
        try {
            // Both handles are fetched again for each statement, since a checkpoint or rollback in
            // between replaces the transaction's handle.
            Firebird::IAttachment* att = tx.state().liveAttachment();
            Firebird::ITransaction* tra = tx.state().activeTransaction();
            Status st;
            unsigned type = guarded([&] {
                Firebird::IStatement* stmt =
                    att->prepare(&st, tra, 0, s.text.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
                struct Release { Firebird::IStatement* s; ~Release() { s->release(); } } rel{stmt};
                unsigned t = stmt->getType(&st);
                Firebird::IMessageMetadata* outMeta = stmt->getOutputMetadata(&st);
                struct ReleaseMeta { Firebird::IMessageMetadata* m; ~ReleaseMeta() { m->release(); } } relMeta{outMeta};
                // A statement with a cursor is fetched to its end and its rows dropped, so that a
                // selectable procedure runs all of its body and not just the part before its first
                // row.
                if (stmt->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) {
                    std::vector<unsigned char> buf(outMeta->getMessageLength(&st));
                    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, outMeta, 0);
                    try {
                        while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
                        }
                        // A successful close also releases the result set; the release below is
                        // for the failing path alone.
                        rs->close(&st);
                    } catch (...) {
                        rs->release();
                        throw;
                    }
                } else {
                    unsigned outCount = outMeta->getCount(&st);
                    std::vector<unsigned char> buf(outCount ? outMeta->getMessageLength(&st) : 0);
                    stmt->execute(&st, tra, nullptr, nullptr, outCount ? outMeta : nullptr,
                                  outCount ? buf.data() : nullptr);
                }
                return t;
            });
            ++executed;
            if (type == isc_info_sql_stmt_ddl) {
                tx.attachment().clearCatalogCache();
                // Set before the checkpoint, because commit() looks at this flag to announce the
                // new schema. With AUTODDL off it stays set until a later commit, or until a
                // rollback clears it.
                tx.state().ranDdl = true;
                if (autoDdl)
                    tx.checkpoint();
            }
        } catch (FirebirdError& e) {
            // An error that already carries its SQL keeps it. The commit after DDL is inside this
            // try too, so its failure names the DDL statement that led to it.
            if (e.sql().empty())
                e.setStatement(s.text, {});
            throw;
        }
    }
    return executed;
}

} // namespace platform::firebird
