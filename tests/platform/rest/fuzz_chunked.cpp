// Fuzz target: the chunked body reader. The first byte chooses the size of
// the pieces the bytes come in and the second the body limit; the rest is
// what follows the head of a chunked request. Whatever the pieces, the
// outcome is the one of the whole bytes at once, and the body never passes
// its limit.
#include "platform/rest/HttpParse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace platform::rest;

namespace {

struct Result {
    int status = 0;
    bool done = false;
    std::string body;
    std::size_t taken = 0;
};

Result readChunks(std::string_view bytes, std::size_t piece, std::size_t limit)
{
    HttpRequest req;
    req.version = "HTTP/1.1";
    req.headers.emplace_back("Transfer-Encoding", "chunked");
    Result r;
    try {
        BodyReader body(req, limit, 256);
        std::size_t given = 0;
        std::string pending;
        while (!body.done() && given < bytes.size()) {
            const std::size_t n = std::min(piece, bytes.size() - given);
            pending.append(bytes.substr(given, n));
            given += n;
            const std::size_t took = body.feed(pending, r.body);
            if (took > pending.size())
                std::abort();
            pending.erase(0, took);
            r.taken += took;
            if (r.body.size() > limit)
                std::abort();
        }
        r.done = body.done();
    } catch (const HttpParseError& e) {
        if (e.status != 400 && e.status != 413 && e.status != 431)
            std::abort();
        r.status = e.status;
        r.taken = 0;
        r.body.clear();
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t piece = 1 + data[0] % 17;
    const std::size_t limit = static_cast<std::size_t>(data[1]) * 8;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const Result whole = readChunks(bytes, bytes.size() + 1, limit);
    const Result pieces = readChunks(bytes, piece, limit);
    if (whole.status != pieces.status || whole.done != pieces.done || whole.body != pieces.body ||
        whole.taken != pieces.taken)
        std::abort();
    if (whole.taken > bytes.size())
        std::abort();
    return 0;
}
