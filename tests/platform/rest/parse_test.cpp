// The request head and body readers on their own: the strict request-line
// and header rules, the framing of a body, chunk sizes that would wrap a
// sum, and the same outcome whatever pieces the bytes come in.
#include "platform/rest/HttpParse.h"
#include "tests/platform/rest/LeituraRequisicao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::rest;
using platform::rest::teste::Leitura;
using platform::rest::teste::leRequisicao;

namespace {

// The status a parse is refused with, or 0 when it parses.
template <typename F>
int statusOf(F&& f)
{
    // Only HttpParseError is turned into a status. An exception of another type leaves this helper
    // and fails the test instead of being mistaken for a refusal, and 0 stays free to mean that
    // nothing was thrown.
    try {
        f();
        return 0;
    } catch (const HttpParseError& e) {
        return e.status;
    }
}

TEST(HttpParse, RequestLinesAreStrict)
{
    struct Case {
        std::string line;
        int status;        // 0: parses
        std::string path;  // when it parses
    } cases[] = {
        {"GET /datasnap/rest/C/M HTTP/1.1", 0, "/datasnap/rest/C/M"},
        {"GET /a?b=1 HTTP/1.0", 0, "/a"},
        {"GET http://servidor:2210/a/b?x HTTP/1.1", 0, "/a/b"},
        {"GET HTTPS://servidor/ HTTP/1.1", 0, "/"},
        {"OPTIONS * HTTP/1.1", 0, "*"},
        {"GET  /a HTTP/1.1", 400, ""},          // two spaces
        {"GET /a  HTTP/1.1", 400, ""},
        {"GET /a HTTP/1.1 ", 400, ""},
        {" GET /a HTTP/1.1", 400, ""},
        {"GET\t/a HTTP/1.1", 400, ""},
        {"GET /a\tb HTTP/1.1", 400, ""},
        {std::string("GET /a\0b HTTP/1.1", 17), 400, ""},
        {"GET /a\rb HTTP/1.1", 400, ""},        // a bare CR
        {"G(T /a HTTP/1.1", 400, ""},           // not a token
        {"CONNECT servidor:443 HTTP/1.1", 400, ""},
        {"CONNECT /a HTTP/1.1", 400, ""},
        {"GET http://servidor HTTP/1.1", 400, ""},      // absolute form without a path
        {"GET http://servidor?x=1 HTTP/1.1", 400, ""},
        {"GET http:///a HTTP/1.1", 400, ""},
        {"GET servidor:443 HTTP/1.1", 400, ""},
        {"GET * HTTP/1.1", 400, ""},
        {"GET /a HTTP/2.0", 400, ""},
        {"GET /a http/1.1", 400, ""},
        {"GET /" + std::string(5000, 'x') + " HTTP/1.1", 414, ""},
    };
    for (const auto& c : cases) {
        // A fresh request for each row, so a path left by an earlier line cannot satisfy a later
        // check.
        HttpRequest req;
        // The limit of 4096 is what the last row runs into: its target is 5001 characters long,
        // and it must give 414 rather than the 400 of a malformed line. The message is cut to 60
        // characters to keep that row readable.
        EXPECT_EQ(statusOf([&] { parseRequestLine(c.line, 4096, req); }), c.status) << c.line.substr(0, 60);
        if (c.status == 0) {
            EXPECT_EQ(req.path, c.path) << c.line;
        }
    }
}

// Spaces and tabs around a value are trimmed while those inside it stay, so a tab between two
// letters survives. A CR is not trimmed as blank space, even as the last character: the line is
// expected here without its line ending, and a leftover CR is refused.
TEST(HttpParse, HeaderLinesAreStrict)
{
    struct Case {
        std::string line;
        int status;
        std::string name, value;
    } cases[] = {
        {"Host: x", 0, "Host", "x"},
        {"X-A:\t valor com espaço \t", 0, "X-A", "valor com espaço"},
        {"X-Vazio:", 0, "X-Vazio", ""},
        {"X-Tab: a\tb", 0, "X-Tab", "a\tb"},
        {std::string("Ho\0st: x", 8), 400, "", ""},     // NUL in the name
        {std::string("Host: a\0b", 9), 400, "", ""},    // NUL in the value
        {"Host : x", 400, "", ""},
        {" Host: x", 400, "", ""},                        // folded
        {"Ho st: x", 400, "", ""},
        {"Host: a\rb", 400, "", ""},
        {"Host: a\r", 400, "", ""},
        {": x", 400, "", ""},
        {"SemDoisPontos", 400, "", ""},
        {"Nome(): x", 400, "", ""},
    };
    for (const auto& c : cases) {
        HttpRequest req;
        EXPECT_EQ(statusOf([&] { parseHeaderLine(c.line, req); }), c.status) << c.line;
        if (c.status == 0) {
            // ASSERT rather than EXPECT, since the next lines index the first header. A failure
            // here ends the whole test, so the rows after it are not tried.
            ASSERT_EQ(req.headers.size(), 1u);
            EXPECT_EQ(req.headers[0].first, c.name);
            EXPECT_EQ(req.headers[0].second, c.value);
        }
    }
}

// Sizes are hexadecimal, so 1a is 1 * 16 + 10 = 26. The bound is on the value and not on the
// number of digits: a long run of leading zeros before 10 still gives 16, while a 1 followed by
// sixteen zeros needs 65 bits and is refused. The row of sixteen f digits expects the largest
// std::size_t, which holds where that type has 64 bits.
TEST(HttpParse, ChunkSizesNeverWrapTheBodyLimit)
{
    struct Case {
        std::string line;
        int status;
        std::size_t size;
    } cases[] = {
        {"1a", 0, 26},
        {"1A;nome=valor", 0, 26},
        {"0000000000000000000010", 0, 16},   // leading zeros
        {"ff ;ext", 0, 255},
        {"ffffffffffffffff", 0, ~std::size_t(0)},
        {"10000000000000000", 400, 0},       // does not fit
        {"", 400, 0},
        {" 1", 400, 0},
        {"-1", 400, 0},
        {"0x10", 400, 0},
        {"1 2", 400, 0},
        {"1;\x01", 400, 0},
    };
    for (const auto& c : cases) {
        std::size_t n = 0;
        EXPECT_EQ(statusOf([&] { n = chunkSize(c.line); }), c.status) << c.line;
        if (c.status == 0) {
            EXPECT_EQ(n, c.size) << c.line;
        }
    }
    // A chunk as large as a size can be, after a first one: refused before
    // any of its bytes, the sum with what came before never wraps.
    const std::string head = "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The first chunk has already put 10 bytes in the body. Added to them, the first two sizes
    // would wrap a 64-bit sum to 9 and 8, which look well within a limit. The third is 2^64 - 999
    // and does not wrap with 10, so it must be refused simply for being too large.
    for (const std::string& sizes : {std::string("ffffffffffffffff"), std::string("fffffffffffffffe"),
                                     std::string("fffffffffffffc19")}) {
        Leitura o = leRequisicao(head + "a\r\n0123456789\r\n" + sizes + "\r\n" + std::string(100, 'x'), 0);
        EXPECT_EQ(o.status, 413) << sizes;
        // The body still holds just the first chunk, which shows that none of the 100 bytes sent
        // after the oversized size line were taken.
        EXPECT_EQ(o.body, "0123456789") << sizes;
    }
}

// A request with both framings is refused in either order of the headers, as two readers could
// disagree on where it ends. Malformed framing gives 400, a well-formed but unknown coding 501,
// and a body over the limit 413. Both limit rows announce 1001 bytes, the chunked one as 3e8
// (1000) and then 1. Lines ending in a bare LF are accepted in the chunked framing.
TEST(HttpParse, BodyFramingAndSmuggling)
{
    struct Case {
        std::string name;
        std::string bytes;
        int status;
        std::string body;
    } cases[] = {
        {"length", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcdeGET", 0, "abcde"},
        {"chunked", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=1\r\nde\r\n0\r\nT: 1\r\n\r\n", 0, "abcde"},
        {"chunked in any case", "POST /a HTTP/1.1\r\nTransfer-Encoding: ChUnKeD\r\n\r\n1\nz\n0\n\n", 0, "z"},
        {"no body", "GET /a HTTP/1.1\r\n\r\n", 0, ""},
        {"both framings", "POST /a HTTP/1.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, ""},
        {"both, reversed", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 4\r\n\r\n0\r\n\r\n", 400, ""},
        {"chunks from HTTP/1.0", "POST /a HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, ""},
        {"chunked not last", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", 400, ""},
        {"chunked twice", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n", 400, ""},
        {"unknown coding", "POST /a HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501, ""},
        {"empty coding", "POST /a HTTP/1.1\r\nTransfer-Encoding: \r\n\r\n", 400, ""},
        {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\nabcde", 400, ""},
        {"same length twice", "POST /a HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 4\r\n\r\nabcd", 0, "abcd"},
        {"length list", "POST /a HTTP/1.1\r\nContent-Length: 4, 4\r\n\r\nabcd", 400, ""},
        {"signed length", "POST /a HTTP/1.1\r\nContent-Length: +4\r\n\r\nabcd", 400, ""},
        {"length too large", "POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400, ""},
        {"over the limit", "POST /a HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", 413, ""},
        {"chunks over the limit", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + std::string(1000, 'x') + "\r\n1\r\n", 413, ""},
        {"chunk without its end", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n", 400, ""},
        {"bad trailer", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nsem dois pontos\r\n\r\n", 400, ""},
        {"trailers too long", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nT: " + std::string(9000, 'x') + "\r\n\r\n", 431, ""},
        {"blank lines first", "\r\n\n\r\nGET /a HTTP/1.1\r\n\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        Leitura o = leRequisicao(c.bytes, 0);
        EXPECT_EQ(o.status, c.status) << c.name;
        // The body column means something only for accepted rows. Checking done as well keeps a
        // row from passing merely because no error was raised.
        if (c.status == 0) {
            EXPECT_TRUE(o.done) << c.name;
            EXPECT_EQ(o.body, c.body) << c.name;
        }
    }
    // The length framing leaves what follows to the next request.
    Leitura o = leRequisicao(cases[0].bytes, 0);
    // This relies on the "length" row staying first in the table and ending in the three bytes of
    // GET, which lie beyond its Content-Length of 5.
    EXPECT_EQ(o.taken, cases[0].bytes.size() - 3);
}

// The last request is broken on purpose, with an X where the chunk's line ending belongs, so
// refusals are compared across piece sizes too. The first two carry extra bytes after their end.
TEST(HttpParse, AnyPiecesGiveTheSameRequest)
{
    const std::string requests[] = {
        "\r\nPOST /datasnap/rest/C/M?a=1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5;e=1\r\nabcde\r\n10\r\n0123456789abcdef\r\n0\r\nX-Fim: 1\r\n\r\nresto",
        "PUT /a HTTP/1.1\r\nContent-Length: 11\r\n\r\nhello worldGET",
        "GET /a HTTP/1.1\r\nX: " + std::string(200, 'y') + "\r\n\r\n",
        "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcdeX\r\n",
    };
    for (const auto& bytes : requests) {
        const Leitura whole = leRequisicao(bytes, 0);
        // Pieces of one byte put a break inside each CRLF, chunk size and header name. The larger
        // sizes move the breaks to other places and let one piece span several lines.
        for (std::size_t piece : {1u, 2u, 3u, 7u, 64u})
            EXPECT_EQ(leRequisicao(bytes, piece), whole) << "pieces of " << piece << ": " << bytes.substr(0, 40);
    }
}

TEST(HttpParse, HeadLimits)
{
    HttpRequest req;
    // Header lines beyond the limit together, and a line that never ends.
    std::string many = "GET /a HTTP/1.1\r\n";
    // Each line is under 60 bytes, but the 200 together come to 11690, so only a limit on their
    // sum can refuse them.
    for (int i = 0; i < 200; ++i)
        many += "X-" + std::to_string(i) + ": " + std::string(50, 'v') + "\r\n";
    EXPECT_EQ(leRequisicao(many + "\r\n", 0).status, 431);
    // No line ending ever arrives, so the refusal has to come while the line is still being
    // collected. The same holds for the unfinished request line below, which gives 414 instead of
    // 431.
    EXPECT_EQ(leRequisicao("GET /a HTTP/1.1\r\nX: " + std::string(9000, 'v'), 0).status, 431);
    EXPECT_EQ(leRequisicao("GET /" + std::string(5000, 'v'), 0).status, 414);
    // A few blank lines before the request are skipped, but they are not free: 9000 of them are
    // refused even though a valid request follows.
    EXPECT_EQ(leRequisicao(std::string(9000, '\n') + "GET / HTTP/1.1\r\n\r\n", 0).status, 400);
    // Limits at the top of the type do not wrap.
    HeadReader wide(~std::size_t(0), ~std::size_t(0));
    // The count is the whole head: 17 bytes of request line, 6 of header and 2 of blank line. A
    // limit that wrapped when something was added to it would turn tiny and refuse this short
    // request.
    EXPECT_EQ(wide.feed("GET /a HTTP/1.1\r\nX: 1\r\n\r\n", req), 25u);
}

} // namespace
