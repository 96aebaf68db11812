// Scanning of SQL texts shared by the parameter parser and the script
// splitter: quoted texts, quoted names, q'…' literals and comments.
#include "platform/firebird/FbApi.h"

#include <cctype>

namespace platform::firebird::detail {

namespace {

// The four bracket kinds close with their counterpart; any other character closes itself, as in
// q'!text!'.
char closingDelimiter(char open)
{
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

} // namespace

bool sqlIdentChar(char c)
{
    // isalnum() is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Answers `i` itself when nothing quoted or commented starts there, the position after it when
// something does, and npos when it is never closed. `i` must be inside the text.
size_t skipQuotedOrComment(std::string_view sql, size_t i)
{
    constexpr size_t npos = std::string_view::npos;
    const size_t n = sql.size();
    const char c = sql[i];
    if (c == '\'' || c == '"') {
        for (size_t j = i + 1; j < n; ++j) {
            if (sql[j] != c)
                continue;
            // For 'it''s' the quotes at 3 and 4 are passed as a pair and the one at 6 closes, so
            // the answer is 7.
            if (j + 1 < n && sql[j + 1] == c) {
                ++j;   // a doubled quote stands for itself
                continue;
            }
            return j + 1;
        }
        return npos;
    }
    // The character before must not belong to a name, or the last letter of seq'x' would open a
    // literal. In q'{it's}' the inner quote does not count, since only "}'" closes.
    if ((c == 'q' || c == 'Q') && i + 2 < n && sql[i + 1] == '\'' && (i == 0 || !sqlIdentChar(sql[i - 1]))) {
        const char close = closingDelimiter(sql[i + 2]);
        for (size_t j = i + 3; j + 1 < n; ++j)
            if (sql[j] == close && sql[j + 1] == '\'')
                return j + 2;
        return npos;
    }
    if (c != '-' && c != '/')
        return i;
    if (sql.compare(i, 2, "--") == 0) {
        // Stops on the newline, not after it, and a comment on the last line simply ends with the
        // text.
        const size_t e = sql.find('\n', i);
        return e == npos ? n : e;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        const size_t e = sql.find("*/", i + 2);
        return e == npos ? npos : e + 2;
    }
    return i;
}

// Length of the leading blanks and comments; the whole size when there is nothing else, which
// includes a block comment that is never closed.
size_t skipBlanksAndComments(std::string_view sql)
{
    size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        if (sql.compare(i, 2, "--") == 0) {
            const size_t e = sql.find('\n', i);
            i = e == std::string_view::npos ? sql.size() : e + 1;
            continue;
        }
        if (sql.compare(i, 2, "/*") == 0) {
            const size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? sql.size() : e + 2;
            continue;
        }
        break;
    }
    return i;
}

} // namespace platform::firebird::detail
