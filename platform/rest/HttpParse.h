// The pieces of an HTTP/1.1 request head, parsed one line at a time: what
// the listener runs on bytes from anybody before the credentials are known,
// kept apart so it can be exercised on its own (fuzz targets).
#pragma once
#include "platform/rest/HttpListener.h"

#include <cstddef>
#include <string_view>

namespace platform::rest {

// A request the listener refuses with this status (400, 414, 431, 501, …).
struct HttpParseError {
    int status;
};

bool iequalsAscii(std::string_view a, std::string_view b);
// Blanks (space, tab, a trailing CR) off both ends.
std::string_view trimBlanks(std::string_view s);
// True when the comma-separated `list` holds `token` (case-insensitive).
bool containsToken(std::string_view list, std::string_view token);

// "GET /a/b?x=1 HTTP/1.1" into method, path, query and version; an absolute
// target ("http://host/a") keeps its path. Throws HttpParseError.
void parseRequestLine(std::string_view line, std::size_t maxTarget, HttpRequest& req);
// "Name: value" appended to req.headers. Throws HttpParseError.
void parseHeaderLine(std::string_view line, HttpRequest& req);
// The Content-Length of the headers (0 when absent); every copy of the
// header must agree. Throws HttpParseError{400}.
std::size_t contentLength(const HttpRequest& req);
// The size of a chunk line ("1a;ext=1"). Throws HttpParseError{400}.
std::size_t chunkSize(std::string_view line);

} // namespace platform::rest
