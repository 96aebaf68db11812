// Fuzz target: the request head as the listener reads it from anybody
// before the credentials are known. Lines are cut as the listener cuts
// them; every line either parses or is refused with an HTTP status, and
// what parses keeps its shape (a method, a path without "?", a version the
// listener speaks, header names without blanks).
#include "platform/rest/HttpParse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace platform::rest;

namespace {

// The next line without its LF and one CR before it; false when no LF is left.
bool nextLine(std::string_view& rest, std::string_view& line)
{
    size_t nl = rest.find('\n');
    if (nl == std::string_view::npos)
        return false;
    line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    rest.remove_prefix(nl + 1);
    return true;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    HttpRequest req;
    try {
        std::string_view line;
        int blank = 0;
        do {
            if (!nextLine(rest, line) || ++blank > 9)
                return 0;
        } while (line.empty());
        parseRequestLine(line, 4096, req);
        check(!req.method.empty() && req.path.find('?') == std::string::npos);
        check(req.version == "HTTP/1.1" || req.version == "HTTP/1.0");
        size_t headerBytes = 0;
        while (nextLine(rest, line) && !line.empty()) {
            headerBytes += line.size() + 2;
            if (headerBytes > 8192)
                throw HttpParseError{431};
            parseHeaderLine(line, req);
            const auto& name = req.headers.back().first;
            check(!name.empty() && name.find_first_of(" \t:") == std::string::npos);
        }
        (void)req.header("Host");
        const size_t n = contentLength(req);
        if (const std::string* te = req.header("Transfer-Encoding"); te && containsToken(*te, "chunked")) {
            while (nextLine(rest, line)) {
                size_t chunk = chunkSize(line);
                if (chunk == 0 || chunk > rest.size())
                    break;
                rest.remove_prefix(chunk);
                if (!nextLine(rest, line))
                    break;
            }
        } else {
            check(n != 0 || !req.header("Content-Length") || trimBlanks(*req.header("Content-Length")).find_first_not_of('0') == std::string_view::npos);
        }
    } catch (const HttpParseError& e) {
        check(e.status >= 400 && e.status < 600);
    }
    return 0;
}
