// Fuzz target: the byte stream of a connection as the listener reads it,
// request after request (head, then the body its headers frame). The first
// byte chooses the size of the pieces the bytes come in. Whatever the
// pieces, every request comes out as from the whole bytes at once; no body
// passes its limit, and a refused request ends the stream.
#include "platform/rest/HttpParse.h"
#include "tests/platform/rest/LeituraRequisicao.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace platform::rest;
using platform::rest::teste::Leitura;
using platform::rest::teste::Limites;
using platform::rest::teste::leRequisicao;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 23;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Limites lim;
    lim.requestLine = 512;
    lim.headers = 1024;
    lim.body = 2048;
    for (int requests = 0; requests < 64 && !bytes.empty(); ++requests) {
        const Leitura whole = leRequisicao(bytes, 0, lim);
        if (!(leRequisicao(bytes, piece, lim) == whole))
            std::abort();
        if (whole.body.size() > lim.body || whole.taken > bytes.size())
            std::abort();
        if (whole.status != 0) {
            if (whole.status < 400 || whole.status > 501)
                std::abort();
            break;
        }
        if (!whole.done)
            break;
        if (whole.taken == 0 || whole.path.find('?') != std::string_view::npos)
            std::abort();
        bytes.remove_prefix(whole.taken);
    }
    return 0;
}
