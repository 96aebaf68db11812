/*
 * Extracts an element's content from a SOAP answer, decodes character entities and gzips outgoing
 * messages. The lookup is a text scan, not an XML parse; absence gives an empty string, while
 * compression failures raise EFiscDFeException. The functions share no state.
 */
#include "fiscal/core/FiscSoapUtil.h"

#include "fiscal/core/FiscDFeException.h"

#include <zlib.h>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

std::string SepararDados(const std::string& texto, const std::string& elemento) {
    // Only ASCII letters are lowered, which keeps byte positions, so offsets found in baixo cut
    // texto correctly and the content keeps its case.
    const std::string baixo = LowerAscii(texto);
    const std::string e = LowerAscii(elemento);
    for (std::size_t i = baixo.find('<'); i != std::string::npos; i = baixo.find('<', i + 1)) {
        std::size_t n = i + 1;
        if (n < baixo.size() && (baixo[n] == '/' || baixo[n] == '?' || baixo[n] == '!'))
            continue;
        std::size_t fimNome = baixo.find_first_of(" />\t\r\n", n);
        if (fimNome == std::string::npos)
            return {};
        std::string nome = baixo.substr(n, fimNome - n);
        const auto dp = nome.find(':');
        const std::string prefixo = dp == std::string::npos ? "" : texto.substr(n, dp + 1);
        if (dp != std::string::npos)
            nome = nome.substr(dp + 1);
        if (nome != e)
            continue;
        const std::size_t abre = baixo.find('>', fimNome);
        if (abre == std::string::npos || baixo[abre - 1] == '/')
            return {};
        const std::string fecha = "</" + LowerAscii(prefixo) + e + ">";
        const std::size_t f = baixo.find(fecha, abre);
        if (f == std::string::npos)
            return {};
        return texto.substr(abre + 1, f - abre - 1);
    }
    return {};
}

std::string DecodificarEntidadesXml(std::string s) {
    // "&amp;" must come last: "&amp;lt;" then ends as the literal text "&lt;" and is not decoded a
    // second time into "<".
    for (auto [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                            {"&#45;", "-"}, {"&amp;", "&"}})
        s = SubstituirTodos(s, de, para);
    return s;
}

std::string CompactarGzip(const std::string& dados) {
    z_stream z{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EFiscDFeException("Falha ao compactar a mensagem");
    // The bound covers the worst case, so a single deflate call with Z_FINISH can complete the
    // stream.
    std::string saida(deflateBound(&z, static_cast<uLong>(dados.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int rc = deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw EFiscDFeException("Falha ao compactar a mensagem");
    return saida;
}

} // namespace fisc
