// One request read from bytes handed over in pieces, as the listener reads
// it: the head, then the body as the head frames it. Shared by the reader
// tests and the fuzz targets, which compare the outcome of different
// pieces of the same bytes.
#pragma once
#include "platform/rest/HttpParse.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform::rest::teste {

struct Leitura {
    int status = 0;            // refusal, 0 when none
    bool done = false;         // a whole request was read
    std::string method, path, query, body;
    std::size_t taken = 0;     // bytes of the input the request took (0 when refused)
    bool operator==(const Leitura&) const = default;
};

inline void PrintTo(const Leitura& o, std::ostream* os)
{
    *os << "{status " << o.status << ", done " << o.done << ", " << o.method << " " << o.path << "?" << o.query
        << ", body \"" << o.body << "\", taken " << o.taken << "}";
}

struct Limites {
    std::size_t requestLine = 4096;
    std::size_t headers = 8192;
    std::size_t body = 1000;
};

// Reads one request from `bytes`, handed over `piece` bytes at a time (0:
// all at once).
inline Leitura leRequisicao(std::string_view bytes, std::size_t piece, const Limites& lim = {})
{
    Leitura o;
    HttpRequest req;
    HeadReader head(lim.requestLine, lim.headers);
    std::optional<BodyReader> body;
    std::string buffered;
    std::size_t given = 0;
    try {
        for (;;) {
            if (!head.done()) {
                const std::size_t took = head.feed(buffered, req);
                if (head.done()) {
                    buffered.erase(0, took);
                    o.taken += took;
                    body.emplace(req, lim.body, lim.headers);
                }
            }
            if (body && !body->done()) {
                const std::size_t took = body->feed(buffered, o.body);
                buffered.erase(0, took);
                o.taken += took;
            }
            if (body && body->done()) {
                o.done = true;
                break;
            }
            if (given == bytes.size())
                break;
            const std::size_t n = piece == 0 ? bytes.size() - given : std::min(piece, bytes.size() - given);
            buffered.append(bytes.substr(given, n));
            given += n;
        }
    } catch (const HttpParseError& e) {
        o.status = e.status;
        o.taken = 0;   // a refused request takes the connection with it
    }
    o.method = req.method;
    o.path = req.path;
    o.query = req.query;
    return o;
}

} // namespace platform::rest::teste
