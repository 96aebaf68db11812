// The pieces of an HTTP/1.1 request as the listener reads them from bytes
// that come in pieces of any size: the head (request line and headers) and
// the body as the headers frame it (Content-Length or chunked). This is what
// the listener runs on bytes from anybody before the credentials are known,
// kept apart so it can be exercised on its own (fuzz targets).
//
// The rules are the strict ones of HTTP/1.1 message syntax: one space
// between the parts of the request line, header names of token characters,
// no control characters, a request that announces both Content-Length and
// Transfer-Encoding refused (it could hide a second request), and every size
// check written so that no sum can wrap.
#pragma once
#include "platform/rest/HttpListener.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::rest {

// A request the listener refuses with this status (400, 413, 414, 431, 501, …).
// The connection is closed after the refusal.
struct HttpParseError {
    int status;
};

bool iequalsAscii(std::string_view a, std::string_view b);
// Blanks (space, tab, a trailing CR) off both ends.
std::string_view trimBlanks(std::string_view s);
// True when the comma-separated `list` holds `token` (case-insensitive).
bool containsToken(std::string_view list, std::string_view token);

// "GET /a/b?x=1 HTTP/1.1" into method, path, query and version; an absolute
// target ("http://host/a") keeps its path. Refused: anything but single
// spaces between the three parts, a method that is not a token, control
// characters or blanks in the target, CONNECT and targets that name no path
// (400), a target longer than `maxTarget` (414). Throws HttpParseError.
void parseRequestLine(std::string_view line, std::size_t maxTarget, HttpRequest& req);
// "Name: value" appended to req.headers; a name of token characters, a value
// without control characters (tab allowed). Throws HttpParseError{400}.
void parseHeaderLine(std::string_view line, HttpRequest& req);
// The Content-Length of the headers (0 when absent): digits only, and every
// copy of the header must agree. Throws HttpParseError{400}.
std::size_t contentLength(const HttpRequest& req);
// The size of a chunk line ("1a;ext=1"): hex digits, then optionally
// extensions. Throws HttpParseError{400}, also when the size does not fit.
std::size_t chunkSize(std::string_view line);

// The request head, read from the bytes buffered for it so far.
class HeadReader {
public:
    // `maxRequestLine`: the request target's limit (414 beyond);
    // `maxHeaderBytes`: all header lines together (431 beyond).
    HeadReader(std::size_t maxRequestLine, std::size_t maxHeaderBytes);

    // `in` is every byte buffered since the head began (the same bytes again,
    // and more, on each call, until the head is done). Answers the number of
    // bytes the head took once it is complete (done() turns true and `req`
    // holds method, target, version and headers), 0 while more is needed.
    // Empty lines before the request line are skipped (they count against
    // the header limit). Throws HttpParseError.
    std::size_t feed(std::string_view in, HttpRequest& req);
    bool done() const { return done_; }
    // True once a byte of the request line has come (the head has begun).
    bool begun() const { return begun_; }

private:
    std::size_t maxRequestLine_;
    std::size_t maxHeaderBytes_;
    std::size_t pos_ = 0;          // first byte of `in` not parsed yet
    std::size_t scan_ = 0;         // bytes after pos_ already searched for a line end
    std::size_t headerBytes_ = 0;  // header lines (and leading empty lines) so far
    bool requestLine_ = false;     // the request line has been parsed
    bool begun_ = false;
    bool done_ = false;
};

// The body of one request, framed as its headers say, taken from bytes as
// they come. Refusals: both Content-Length and Transfer-Encoding, a
// Transfer-Encoding on an HTTP/1.0 request or whose last coding is not
// chunked (400), a coding other than chunked (501), a body beyond the limit
// (413, before its bytes are read), a malformed chunk (400), trailers beyond
// the header limit (431).
class BodyReader {
public:
    // Throws HttpParseError when the framing itself is refused.
    BodyReader(const HttpRequest& req, std::size_t maxBody, std::size_t maxTrailerBytes);

    // Takes what belongs to the body from the front of `in`, appending the
    // body's bytes to `body`; answers how many bytes of `in` it took (what is
    // left belongs to the next request). Throws HttpParseError.
    std::size_t feed(std::string_view in, std::string& body);
    bool done() const { return state_ == State::Done; }
    bool chunked() const { return chunked_; }
    // The size a Content-Length announced (0 for chunked or no body).
    std::size_t announced() const { return announced_; }

private:
    enum class State { Length, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
    // One line (without its LF and a CR before it) from `in` into line_;
    // answers the bytes taken and whether the line is whole.
    std::size_t takeLine(std::string_view in, std::size_t limit, int status, bool& whole);

    std::size_t maxBody_;
    std::size_t maxTrailerBytes_;
    std::size_t announced_ = 0;
    std::size_t left_ = 0;            // bytes still due for the body or the current chunk
    std::size_t trailerBytes_ = 0;
    bool chunked_ = false;
    State state_ = State::Done;
    std::string line_;                // the chunk-size, chunk-end or trailer line being read
};

} // namespace platform::rest
