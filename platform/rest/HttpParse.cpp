/*
 * Turns raw bytes into a checked HttpRequest and its body without doing any input or output
 * itself. Free functions judge one line or one header value, and two resumable readers drive them
 * over input cut at arbitrary points. HeadReader walks a buffer its caller keeps growing and hands
 * each line to parseRequestLine or parseHeaderLine until the empty line. BodyReader then chooses
 * its framing from the finished headers, so it must be built after the head is done, and consumes
 * bytes as a state machine. A refusal is thrown as HttpParseError with a status, and nothing
 * already stored in the reader or the request is rolled back.
 */
#include "platform/rest/HttpParse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace platform::rest {

namespace {

// Token characters (method and header names).
bool isTchar(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(std::string_view s)
{
    // all_of is true for an empty range, so the first test is what refuses an empty name. The cast
    // matters because isalnum is undefined for negative char values.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isTchar(static_cast<unsigned char>(c)); });
}

// Tab (0x09) counts as a control here, so callers that allow it exempt it themselves. Bytes from
// 0x80 up are not controls and pass.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Optional white space (space and tab) off both ends.
std::string_view trimOws(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && iequalsAscii(s.substr(0, prefix.size()), prefix);
}

// a + b, or the largest size when the sum would not fit.
std::size_t addCapped(std::size_t a, std::size_t b)
{
    // The test subtracts instead of adding, so it cannot wrap itself: a limit set to the largest
    // size plus 32 stays the largest size, where a plain sum would become 31.
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

// Room left under `limit` once `used` is spent (0 when none).
std::size_t room(std::size_t limit, std::size_t used) { return used >= limit ? 0 : limit - used; }

// The request line around its target: "GET " and " HTTP/1.1" with room to spare.
constexpr std::size_t kRequestLineExtra = 32;

} // namespace

bool iequalsAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // ASCII only, whatever the locale.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Unlike trimOws this also drops CRs, but only at the back; a leading CR stays and stops the
    // trimming there.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool containsToken(std::string_view list, std::string_view token)
{
    size_t pos = 0;
    // The bound is inclusive so the element after the last comma is looked at too, even an empty
    // one. The last element sets pos to size + 1, which ends the loop.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos)
            comma = list.size();
        if (iequalsAscii(trimBlanks(list.substr(pos, comma - pos)), token))
            return true;
        pos = comma + 1;
    }
    return false;
}

void parseRequestLine(std::string_view line, std::size_t maxTarget, HttpRequest& req)
{
    const size_t sp1 = line.find(' ');
    if (sp1 == std::string_view::npos)
        throw HttpParseError{400};
    const size_t sp2 = line.find(' ', sp1 + 1);
    // Exactly two spaces are accepted: "GET  /a HTTP/1.1" holds three and is refused.
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        throw HttpParseError{400};
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    // Checked before the other parts, so an overlong target answers 414 even when the method or
    // version is also wrong.
    if (target.size() > maxTarget)
        throw HttpParseError{414};
    if (!isToken(method) || target.empty() || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        throw HttpParseError{400};
    // Spaces are already excluded by the split, so this is where a tab or a stray CR inside the
    // target is refused.
    if (std::any_of(target.begin(), target.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        throw HttpParseError{400};
    // A tunnel is no request for this server, and its target names no path.
    if (method == "CONNECT")
        throw HttpParseError{400};
    if (target.front() == '/') {
        // origin form
    } else if (target == "*") {
        if (method != "OPTIONS")
            throw HttpParseError{400};
    } else if (startsWithNoCase(target, "http://") || startsWithNoCase(target, "https://")) {
        // absolute form: the path after the authority is what counts
        const size_t from = target.find("//") + 2;
        const size_t end = target.find_first_of("/?#", from);
        if (end == from || end == std::string_view::npos || target[end] != '/')
            throw HttpParseError{400};
        target = target.substr(end);
    } else {
        throw HttpParseError{400};
    }
    size_t q = target.find('?');
    // Fields are assigned only after every check, so a refused line leaves req untouched. With no
    // '?', q is npos and the path takes the whole target.
    req.method.assign(method);
    req.version.assign(version);
    req.path.assign(target.substr(0, q));
    if (q == std::string_view::npos)
        req.query.clear();
    else
        req.query.assign(target.substr(q + 1));
}

void parseHeaderLine(std::string_view line, HttpRequest& req)
{
    if (line.empty() || line[0] == ' ' || line[0] == '\t')
        throw HttpParseError{400};   // a folded line
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        throw HttpParseError{400};
    std::string_view name = line.substr(0, colon);
    // The name is not trimmed first, so "Content-Length : 5" is refused for its blank instead of
    // being read as a header that another program might ignore.
    if (!isToken(name))
        throw HttpParseError{400};
    std::string_view value = trimOws(line.substr(colon + 1));
    // Lines are cut at LF only, so a CR in the middle of a value reaches this loop and is refused.
    for (char c : value)
        if (isControl(static_cast<unsigned char>(c)) && c != '\t')
            throw HttpParseError{400};
    req.headers.emplace_back(std::string(name), std::string(value));
}

std::size_t contentLength(const HttpRequest& req)
{
    const std::string* first = nullptr;
    size_t n = 0;
    for (const auto& [k, v] : req.headers) {
        if (!iequalsAscii(k, "Content-Length"))
            continue;
        if (first) {
            // Copies are compared as text, not as numbers: "5" twice is accepted, "5" and "05" are
            // refused.
            if (trimOws(v) != trimOws(*first))
                throw HttpParseError{400};
            continue;
        }
        first = &v;
        std::string_view t = trimOws(v);
        if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw HttpParseError{400};
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        // from_chars reports a number too large for size_t as an error, so a huge length is
        // refused instead of wrapping to a small one.
        if (ec != std::errc() || p != t.data() + t.size())
            throw HttpParseError{400};
    }
    return n;
}

std::size_t chunkSize(std::string_view v)
{
    size_t digits = 0;
    // For "1a;ext=1" this stops at 2 digits, giving 26 and the rest ";ext=1". For "0x10" it stops
    // after the 0, and the leftover "x10" is refused below.
    while (digits < v.size() && std::isxdigit(static_cast<unsigned char>(v[digits])))
        ++digits;
    if (digits == 0)
        throw HttpParseError{400};
    size_t n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + digits, n, 16);
    if (ec != std::errc() || p != v.data() + digits)
        throw HttpParseError{400};   // does not fit: far beyond any limit anyway
    std::string_view ext = trimOws(v.substr(digits));
    if (!ext.empty() && ext.front() != ';')
        throw HttpParseError{400};
    for (char c : ext)
        if (isControl(static_cast<unsigned char>(c)) && c != '\t')
            throw HttpParseError{400};
    return n;
}

// ---- HeadReader ----

HeadReader::HeadReader(std::size_t maxRequestLine, std::size_t maxHeaderBytes)
    : maxRequestLine_(maxRequestLine), maxHeaderBytes_(maxHeaderBytes)
{
}

std::size_t HeadReader::feed(std::string_view in, HttpRequest& req)
{
    // Zero also means that more bytes are needed, so done() is what tells the two apart.
    if (done_)
        return 0;
    // Also guards the subtractions in.size() - pos_ below, which would wrap on a shorter buffer.
    if (pos_ > in.size())
        throw HttpParseError{400};   // the caller's bytes went backwards
    const size_t lineLimit = addCapped(maxRequestLine_, kRequestLineExtra);
    for (;;) {
        // The search resumes after the bytes already scanned, so a long line arriving in small
        // pieces is not searched from its start on each call.
        const size_t nl = in.find('\n', pos_ + std::min(scan_, in.size() - pos_));
        if (nl == std::string_view::npos) {
            const size_t partial = in.size() - pos_;
            scan_ = partial;
            if (!requestLine_) {
                // A lone CR may still turn out to be an empty line, so it does not count as the
                // head having begun.
                if (partial > 0 && in[pos_] != '\r')
                    begun_ = true;
                // The line so far may end with the CR of its line end.
                if (partial > addCapped(lineLimit, 1))
                    throw HttpParseError{414};
            } else if (partial > room(maxHeaderBytes_, headerBytes_)) {
                throw HttpParseError{431};
            }
            return 0;
        }
        size_t end = nl;
        if (end > pos_ && in[end - 1] == '\r')
            --end;
        const std::string_view line = in.substr(pos_, end - pos_);
        const size_t lineBytes = nl + 1 - pos_;
        // scan_ is relative to pos_, so the two change together; a stale scan_ could skip the next
        // line end.
        pos_ = nl + 1;
        scan_ = 0;
        if (!requestLine_) {
            if (line.empty()) {
                // Empty lines before a request are skipped, up to the header limit.
                if (lineBytes > room(maxHeaderBytes_, headerBytes_))
                    throw HttpParseError{400};
                // Charging these lines bounds them; otherwise a peer could send line ends forever
                // without the head ever beginning.
                headerBytes_ += lineBytes;
                continue;
            }
            begun_ = true;
            if (line.size() > lineLimit)
                throw HttpParseError{414};
            parseRequestLine(line, maxRequestLine_, req);
            requestLine_ = true;
            // Leading empty lines are forgotten here, so the headers get the full limit.
            headerBytes_ = 0;
            continue;
        }
        if (line.empty()) {
            done_ = true;
            // The count includes leading empty lines and the closing one; bytes from here on
            // belong to the body or the next request.
            return pos_;
        }
        if (lineBytes > room(maxHeaderBytes_, headerBytes_))
            throw HttpParseError{431};
        headerBytes_ += lineBytes;
        parseHeaderLine(line, req);
    }
}

// ---- BodyReader ----

BodyReader::BodyReader(const HttpRequest& req, std::size_t maxBody, std::size_t maxTrailerBytes)
    : maxBody_(maxBody), maxTrailerBytes_(maxTrailerBytes)
{
    bool hasCodings = false;
    bool chunkedLast = false;
    bool other = false;
    int chunkedCount = 0;
    for (const auto& [k, v] : req.headers) {
        if (!iequalsAscii(k, "Transfer-Encoding"))
            continue;
        // Set even when the value is empty, so an empty Transfer-Encoding is refused below instead
        // of being taken as no body.
        hasCodings = true;
        size_t pos = 0;
        while (pos <= v.size()) {
            size_t comma = v.find(',', pos);
            if (comma == std::string::npos)
                comma = v.size();
            std::string_view coding = std::string_view(v).substr(pos, comma - pos);
            coding = trimOws(coding.substr(0, coding.find(';')));
            pos = comma + 1;
            if (coding.empty())
                continue;
            // Overwritten by each coding across all copies of the header, so it ends up describing
            // the last one. "gzip, chunked" reaches the 501, while "chunked, gzip" and "chunked,
            // chunked" answer 400.
            chunkedLast = iequalsAscii(coding, "chunked");
            if (chunkedLast)
                ++chunkedCount;
            else
                other = true;
        }
    }
    if (hasCodings) {
        // Two framings at once could hide a second request behind the body;
        // an HTTP/1.0 peer cannot send chunks.
        if (req.header("Content-Length") || req.version == "HTTP/1.0")
            throw HttpParseError{400};
        if (!chunkedLast || chunkedCount != 1)
            throw HttpParseError{400};
        if (other)
            throw HttpParseError{501};   // no decoder for it
        chunked_ = true;
        state_ = State::ChunkSize;
        return;
    }
    announced_ = contentLength(req);
    if (announced_ > maxBody_)
        throw HttpParseError{413};
    left_ = announced_;
    // A body of zero bytes is done at once; feed changes state only when given input, so done()
    // would otherwise stay false.
    state_ = left_ > 0 ? State::Length : State::Done;
}

std::size_t BodyReader::takeLine(std::string_view in, std::size_t limit, int status, bool& whole)
{
    // The line may hold one byte more than the limit: the CR before its LF.
    const size_t left = room(addCapped(limit, 1), line_.size());
    const size_t nl = in.find('\n');
    if (nl == std::string_view::npos) {
        if (in.size() > left)
            throw HttpParseError{status};
        line_.append(in);
        whole = false;
        return in.size();
    }
    if (nl > left)
        throw HttpParseError{status};
    line_.append(in.substr(0, nl));
    // Removed from line_ and not from in, because the CR may have come in an earlier piece.
    if (!line_.empty() && line_.back() == '\r')
        line_.pop_back();
    // Refuses a line that used the extra byte for something other than a CR. With limit 0, "\r\n"
    // leaves an empty line and passes, while "x\n" leaves one character and is refused.
    if (line_.size() > limit)
        throw HttpParseError{status};
    whole = true;
    return nl + 1;
}

std::size_t BodyReader::feed(std::string_view in, std::string& body)
{
    constexpr size_t kChunkLine = 1024;   // size and extensions
    size_t taken = 0;
    while (taken < in.size() && state_ != State::Done) {
        const std::string_view rest = in.substr(taken);
        bool whole = false;
        switch (state_) {
        case State::Length:
        case State::ChunkData: {
            // Taking no more than left_ keeps a following request's bytes out: with 5 due and 8
            // present, 3 stay with the caller.
            const size_t k = std::min(left_, rest.size());
            body.append(rest.data(), k);
            left_ -= k;
            taken += k;
            if (left_ == 0)
                state_ = state_ == State::Length ? State::Done : State::ChunkEnd;
            break;
        }
        case State::ChunkSize: {
            taken += takeLine(rest, kChunkLine, 400, whole);
            // The partial line stays in line_ for the next call; each whole line must be cleared
            // after use or the next would be appended to it.
            if (!whole)
                return taken;
            const size_t n = chunkSize(line_);
            line_.clear();
            if (n == 0) {
                state_ = State::Trailer;
                break;
            }
            // Refused before its bytes come; the sum cannot wrap.
            if (n > room(maxBody_, body.size()))
                throw HttpParseError{413};
            // The limit test above counts what body already holds, so the caller must pass the
            // same string on each call, starting empty and not drained between chunks.
            left_ = n;
            state_ = State::ChunkData;
            break;
        }
        case State::ChunkEnd:
            // Limit 0 means only a line end may follow the chunk's data, so a chunk longer than
            // its announced size is refused.
            taken += takeLine(rest, 0, 400, whole);
            if (!whole)
                return taken;
            line_.clear();
            state_ = State::ChunkSize;
            break;
        case State::Trailer: {
            const size_t left = room(maxTrailerBytes_, trailerBytes_);
            taken += takeLine(rest, left, 431, whole);
            if (!whole)
                return taken;
            // Tested before the size check, so the closing empty line is accepted even when the
            // trailer limit is used up.
            if (line_.empty()) {
                state_ = State::Done;
                break;
            }
            // The 2 stands for CR and LF, even if only LF came. With 10 bytes left, a line of 8
            // characters fits and one of 9 is refused.
            if (line_.size() + 2 > left)
                throw HttpParseError{431};
            trailerBytes_ += line_.size() + 2;
            // Dropping them keeps a late field from changing headers on which the framing was
            // already decided.
            HttpRequest ignored;   // trailer fields are checked, then dropped
            parseHeaderLine(line_, ignored);
            line_.clear();
            break;
        }
        case State::Done:
            break;
        }
    }
    return taken;
}

} // namespace platform::rest
