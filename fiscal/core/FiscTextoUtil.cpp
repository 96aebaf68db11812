/*
 * Pads, trims, changes case, converts, escapes and reads texts for the fiscal engines. The
 * functions keep no state and return new strings, apart from LerArquivoExistente, which fills its
 * argument. Case and digit tests are written out over ASCII instead of asking the locale, so the
 * bytes of multi-byte UTF-8 characters pass through them unchanged. Code-page conversions go
 * through the trandor helpers.
 */
#include "fiscal/core/FiscTextoUtil.h"

#include "common/Cp1252.h"
#include "common/uFuncoes.h"

#include <fstream>
#include <iterator>

namespace fisc {

std::string OnlyNumber(std::string_view s) { return trandor::SoNumeros(s); }

std::string PoemZeros(std::string_view s, std::size_t tamanho)
{
    // PoemZeros("123", 5) gives "00123" and PoemZeros("123456", 5) gives "12345": the rightmost
    // digits are the ones lost.
    if (s.size() >= tamanho) return std::string(s.substr(0, tamanho));
    return std::string(tamanho - s.size(), '0') + std::string(s);
}

std::string PoemZeros(int64_t valor, std::size_t tamanho)
{
    return PoemZeros(std::to_string(valor), tamanho);
}

std::string Trim(std::string_view s)
{
    // The casts to unsigned char below matter: where char is signed, UTF-8 bytes from 0x80 up
    // would be negative and be trimmed as blanks.
    std::size_t i = 0, j = s.size();
    while (i < j && static_cast<unsigned char>(s[i]) <= 0x20) ++i;
    while (j > i && static_cast<unsigned char>(s[j - 1]) <= 0x20) --j;
    return std::string(s.substr(i, j - i));
}

std::string TrimRight(std::string_view s)
{
    std::size_t j = s.size();
    while (j > 0 && static_cast<unsigned char>(s[j - 1]) <= 0x20) --j;
    return std::string(s.substr(0, j));
}

std::string UpperAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool StrIsNumber(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::size_t ComprimentoTexto(std::string_view s)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "ção" counts 3 although
    // it takes 5 bytes.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para)
{
    // An empty search text would match at every position and the loop would never end.
    if (de.empty()) return s;
    std::size_t pos = 0;
    while ((pos = s.find(de, pos)) != std::string::npos) {
        s.replace(pos, de.size(), para);
        // Resuming after the inserted text keeps a replacement that contains de, such as "&" to
        // "&amp;", from being replaced again.
        pos += para.size();
    }
    return s;
}

std::string Utf8ParaAnsi(std::string_view utf8) { return trandor::utf8ToCp1252(utf8, '?'); }

std::string AnsiParaUtf8(std::string_view ansi) { return trandor::cp1252ToUtf8(ansi); }

std::string NormalizarAnsi(std::string_view utf8) { return AnsiParaUtf8(Utf8ParaAnsi(utf8)); }

std::string TiraAcentos(std::string_view utf8)
{
    // Base letters of the Windows-1252 bytes 0xC0-0xFF ('\0' = not a letter).
    static constexpr char kBase[64 + 1] =
        "AAAAAAACEEEEIIII" "DNOOOOO\0OUUUUY\0\0"   // C0-DF: Æ→A, Ð→D, ×, Ø→O, Þ, ß
        "aaaaaaaceeeeiiii" "dnooooo\0ouuuuy\0y";  // E0-FF: æ→a, ð→d, ÷, ø→o, þ, ÿ→y
    std::string ansi = Utf8ParaAnsi(utf8);
    std::string r;
    r.reserve(ansi.size());
    // Every ANSI byte yields exactly one output byte, so "ação" gives "acao", Æ gives a single "A"
    // and a tab gives a blank.
    for (unsigned char b : ansi) {
        char c;
        if (b >= 0x20 && b < 0x7F) c = static_cast<char>(b);
        else if (b == 8 || b == 10 || b == 13) c = static_cast<char>(b);
        else if (b >= 0xC0) c = kBase[b - 0xC0] ? kBase[b - 0xC0] : ' ';
        else if (b == 0x8A) c = 'S';
        else if (b == 0x9A) c = 's';
        else if (b == 0x8E) c = 'Z';
        else if (b == 0x9E) c = 'z';
        else if (b == 0x9F) c = 'Y';
        else c = ' ';
        r += c;
    }
    return r;
}

std::string TextoEntre(std::string_view texto, std::string_view ini, std::string_view fim)
{
    std::size_t p = texto.find(ini);
    if (p == std::string_view::npos) return {};
    p += ini.size();
    const std::size_t q = texto.find(fim, p);
    return std::string(q == std::string_view::npos ? texto.substr(p) : texto.substr(p, q - p));
}

std::string EscaparTextoXml(std::string_view texto, bool quebrasComoReferencias)
{
    std::string r;
    r.reserve(texto.size());
    // One pass over the bytes: the ampersands it writes are never read back, so nothing is escaped
    // twice.
    for (char c : texto) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&#39;"; break;
        case '\r': r += quebrasComoReferencias ? "&#13;" : "\r"; break;
        case '\n': r += quebrasComoReferencias ? "&#10;" : "\n"; break;
        case '\t': r += quebrasComoReferencias ? "&#9;" : "\t"; break;
        default: r += c;
        }
    }
    return r;
}

bool LerArquivoExistente(const std::string& caminho, std::string& texto)
{
    std::error_code ec;
    // The error_code form makes a failed lookup return false instead of throwing.
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec)) return false;
    // A regular file that cannot be opened still returns true, with texto left empty.
    texto = LerArquivoInteiro(caminho).value_or(std::string());
    return true;
}

std::optional<std::string> LerArquivoInteiro(const std::filesystem::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace fisc
