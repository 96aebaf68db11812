/*
 * Holds what the engine reported about a failed call and sorts it into answers callers can act on.
 * The constructors store the message, codes and SQLSTATE; setStatement() adds the SQL and its
 * parameters afterwards. engineFault() judges the state of the engine from the codes, while
 * dataRefusal() judges a refused row from the leading code, the SQLSTATE and the message text.
 * refusedTable(), refusedColumn() and maxLength() start from dataRefusal() and then cut their
 * answer out of the message, so they depend on its English wording and yield empty or 0 when it
 * differs.
 */
#include "platform/firebird/FirebirdError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

namespace platform::firebird {

FirebirdError::FirebirdError(const std::string& message, int sqlCode, intptr_t gdsCode, std::string sqlState)
    : std::runtime_error(message), sqlCode_(sqlCode), gdsCode_(gdsCode), sqlState_(std::move(sqlState))
{
}

// The first code becomes the leading one, 0 for an empty list. Members are initialised in the
// order the class declares them, so gdsCode_ must stay declared before codes_, which moves the
// vector away.
FirebirdError::FirebirdError(const std::string& message, int sqlCode, std::vector<intptr_t> gdsCodes, int osError,
                             std::string sqlState)
    : std::runtime_error(message),
      sqlCode_(sqlCode),
      gdsCode_(gdsCodes.empty() ? 0 : gdsCodes.front()),
      sqlState_(std::move(sqlState)),
      codes_(std::move(gdsCodes)),
      osError_(osError)
{
}

EngineFault FirebirdError::engineFault() const
{
    // The leading code is compared too, because the constructor taking a single code leaves codes_
    // empty.
    auto has = [&](intptr_t c) {
        return gdsCode_ == c || std::find(codes_.begin(), codes_.end(), c) != codes_.end();
    };
    if (has(gds::bugCheck))
        return EngineFault::Bugcheck;
    const bool io = has(gds::ioError) || has(gds::ioReadError) || has(gds::ioWriteError);
    const bool noSpace = osError_ == ENOSPC || osError_ == EDQUOT;
    // Has to come before the plain I/O answer: a full disk also carries an I/O code, and just the
    // system's error number tells them apart. ioWriteError with ENOSPC gives DiskFull, with
    // another number Io.
    if (io && noSpace)
        return EngineFault::DiskFull;
    // The backup service writing its file (it says so in codes of its own).
    if (has(gds::backupDiskFull) || ((has(gds::backupWriteError) || has(gds::backupHeaderWrite)) && noSpace))
        return EngineFault::DiskFull;
    if (io)
        return EngineFault::Io;
    if (has(gds::shutdown) || has(gds::attShutdown) || has(gds::networkError) || has(gds::lostConnection))
        return EngineFault::Lost;
    return EngineFault::None;
}

void FirebirdError::setStatement(std::string sql, std::vector<LoggedParam> params)
{
    sql_ = std::move(sql);
    params_ = std::move(params);
}

bool FirebirdError::isLockConflict() const
{
    // Looks at the leading code alone, unlike engineFault(), so a conflict code further down the
    // status does not count.
    return gdsCode_ == gds::deadlock || gdsCode_ == gds::lockConflict || gdsCode_ == gds::updateConflict ||
           gdsCode_ == gds::lockTimeout;
}

namespace {

// The text between the double quotes that follow `after` in the message
// (inner doubled quotes kept single); empty when there is none.
std::string quotedAfter(std::string_view msg, std::string_view after, size_t skip = 0)
{
    size_t p = msg.find(after);
    if (p == std::string_view::npos)
        return {};
    p += after.size();
    // Each round reads one quoted text and skip says how many to pass over. After "validation
    // error for column ", the text "T"."C" gives T for skip 0 and C for skip 1.
    for (size_t i = 0;; ++i) {
        p = msg.find('"', p);
        if (p == std::string_view::npos)
            return {};
        std::string out;
        size_t q = p + 1;
        for (; q < msg.size(); ++q) {
            if (msg[q] == '"') {
                // A doubled quote belongs to the name: "a""b" is read as a"b.
                if (q + 1 < msg.size() && msg[q + 1] == '"') {
                    out += '"';
                    ++q;
                    continue;
                }
                break;
            }
            out += msg[q];
        }
        // The closing quote was never found, so a cut-off name is not returned.
        if (q >= msg.size())
            return {};
        if (i == skip)
            return out;
        p = q + 1;
    }
}

} // namespace

DataRefusal FirebirdError::dataRefusal() const
{
    const std::string_view msg = what();
    if (gdsCode_ == gds::uniqueKey || gdsCode_ == gds::noDuplicate)
        return DataRefusal::UniqueKey;
    // Without that phrase the violation counts as a missing reference.
    if (gdsCode_ == gds::foreignKey)
        return msg.find("references are present") != std::string_view::npos ? DataRefusal::ReferencedRow
                                                                              : DataRefusal::ReferenceMissing;
    // isc_not_valid is also a CHECK of a domain; only the NULL value is a missing one.
    if (gdsCode_ == gds::notNull && msg.find("\"*** null ***\"") != std::string_view::npos)
        return DataRefusal::NotNull;
    if (sqlState_ == "22001")
        return DataRefusal::TooLong;
    // An exception whose text cannot be extracted falls through to None, so RuleRefused comes with
    // a non-empty ruleMessage().
    if (gdsCode_ == gds::userException && !ruleMessage().empty())
        return DataRefusal::RuleRefused;
    return DataRefusal::None;
}

std::string FirebirdError::ruleMessage() const
{
    if (gdsCode_ != gds::userException)
        return {};
    // "exception N" / "-NAME" / "-text" / "-At trigger ...": the third line, without its dash.
    const std::string_view msg = what();
    std::vector<std::string_view> linhas;
    // With <=, an empty message or a final newline still yields an empty last line; ini then
    // passes the size and the loop ends.
    for (size_t ini = 0; ini <= msg.size();) {
        size_t fim = msg.find('\n', ini);
        if (fim == std::string_view::npos)
            fim = msg.size();
        linhas.push_back(msg.substr(ini, fim - ini));
        ini = fim + 1;
    }
    if (linhas.size() < 3 || linhas[2].size() < 2 || linhas[2][0] != '-')
        return {};
    return std::string(linhas[2].substr(1));
}

std::string FirebirdError::refusedTable() const
{
    switch (dataRefusal()) {
    case DataRefusal::NotNull:
        return quotedAfter(what(), "validation error for column ");
    case DataRefusal::UniqueKey:
    case DataRefusal::ReferenceMissing:
    case DataRefusal::ReferencedRow:
        return quotedAfter(what(), " on table ");
    default:
        return {};
    }
}

std::string FirebirdError::refusedColumn() const
{
    switch (dataRefusal()) {
    case DataRefusal::NotNull:
        return quotedAfter(what(), "validation error for column ", 1);
    case DataRefusal::UniqueKey:
    case DataRefusal::ReferenceMissing:
    case DataRefusal::ReferencedRow:
        // For a key of several columns this gives the first: ("A" = 1, "B" = 2) answers A.
        return quotedAfter(what(), "Problematic key value is (");
    default:
        return {};
    }
}

int FirebirdError::maxLength() const
{
    if (dataRefusal() != DataRefusal::TooLong)
        return 0;
    const std::string_view msg = what();
    static constexpr std::string_view marca = "expected length ";
    const size_t p = msg.find(marca);
    if (p == std::string_view::npos)
        return 0;
    int n = 0;
    const char* ini = msg.data() + p + marca.size();
    // Reading stops at the first non-digit, so "expected length 10, actual 12" gives 10. No digits
    // or a number too large for int gives 0.
    auto [fim, ec] = std::from_chars(ini, msg.data() + msg.size(), n);
    return ec == std::errc() && fim != ini ? n : 0;
}

std::string FirebirdError::paramsText() const
{
    // One "name = value" line per parameter, each ended by a newline; empty when there are none.
    std::string out;
    for (const auto& p : params_) {
        out += p.name;
        out += " = ";
        out += p.value;
        out += '\n';
    }
    return out;
}

} // namespace platform::firebird
