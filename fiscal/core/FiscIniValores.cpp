/*
 * Supplies the conversions behind TEscritaIni and TLeituraIni, and the ways to open an INI text or
 * file. Unreadable numbers fall back to zero or to the caller's default, whereas unreadable dates
 * and times throw, so code that reads a document must expect std::invalid_argument.
 */
#include "fiscal/core/FiscIniValores.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlVariante.h"

namespace fisc::ini {

using trandor::Currency;
using trandor::DateTime;

std::string Numero(int n, int digitos)
{
    // digitos is a minimum width: 7 gives "007" with three digits, and 1234 stays "1234".
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", digitos, n);
    return buf;
}

namespace {

std::string SemZerosComVirgula(std::string t)
{
    // Zeros are cut only after a decimal point, or "100" would become "1". "10.5000" gives "10,5"
    // and "3.0000" gives "3".
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    for (char& c : t)
        if (c == '.') c = ',';
    return t;
}

// The decimal text with "." as its only separator, or empty.
std::string NormalizarDecimal(std::string_view texto)
{
    std::string t = Trim(texto);
    for (char& c : t)
        if (c == ',') c = '.';
    // Removes the first point while another follows: "1.234,56" is by now "1.234.56" and becomes
    // "1234.56". A single separator counts as decimal, so "1.234" stays a little over one.
    for (auto p = t.find('.'); p != std::string::npos && t.find('.', p + 1) != std::string::npos; p = t.find('.'))
        t.erase(p, 1);
    return t;
}

} // namespace

std::string TextoDecimal(Currency v) { return SemZerosComVirgula(FormatarDecimal(v, 4, '.')); }

std::string TextoDecimal(double v)
{
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return SemZerosComVirgula(std::string(buf, ec == std::errc() ? p : buf));
}

std::string TextoData(const DateTime& d) { return d.serial() == 0 ? std::string() : d.date.formatBr(); }

std::string TextoDataHora(const DateTime& d) { return d.serial() == 0 ? std::string() : d.formatBr(); }

std::string TextoHora(const DateTime& d) { return d.time.format(); }

Currency LerDecimal(std::string_view texto)
{
    const auto v = Currency::parseDot(NormalizarDecimal(texto));
    return v ? *v : Currency{};
}

double LerFloat(std::string_view texto)
{
    const std::string t = NormalizarDecimal(texto);
    double v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be a number: "12abc" gives 0, not 12.
    return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

DateTime LerDataHora(std::string_view texto)
{
    std::string t = Trim(texto);
    if (t.empty() || t == "0") return {};
    const auto branco = t.find(' ');
    std::string data = t.substr(0, branco);
    // One separator is chosen, "/" before "-" before ".", and turned into "/" for parseBr:
    // "05-03-2024" is read as "05/03/2024".
    const char sep = data.find('/') != std::string::npos ? '/' : data.find('-') != std::string::npos ? '-' : '.';
    for (char& c : data)
        if (c == sep) c = '/';
    const auto d = trandor::Date::parseBr(data);
    if (!d) throw std::invalid_argument("'" + t + "' não é uma data válida");
    DateTime r{*d, {}};
    // Without a blank the time stays at midnight; with one, the rest must be a valid time.
    if (branco != std::string::npos) {
        const auto h = trandor::Time::parse(Trim(t.substr(branco + 1)));
        if (!h) throw std::invalid_argument("'" + t + "' não é uma data válida");
        r.time = *h;
    }
    return r;
}

DateTime LerHora(std::string_view texto)
{
    const std::string t = Trim(texto);
    if (t == "0") return {};
    const auto h = trandor::Time::parse(t);
    if (!h) throw std::invalid_argument("'" + t + "' não é uma hora válida");
    return DateTime{trandor::Date{}, *h};
}

std::string TEscritaIni::Texto() const
{
    std::string t = ini.toText();
    // The search resumes at the same position after each cut, so several blank lines in a row also
    // shrink to none.
    for (auto p = t.find("\r\n\r\n"); p != std::string::npos; p = t.find("\r\n\r\n", p)) t.erase(p, 2);
    return t;
}

int TLeituraIni::I(const std::string& sec, std::string_view chave, int padrao) const
{
    const std::string t = Trim(S(sec, chave));
    int v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Trailing characters or a number too large for int also give the default: "12x" is not read
    // as 12.
    return !t.empty() && ec == std::errc() && p == t.data() + t.size() ? v : padrao;
}

trandor::IniFile IniDeTexto(const std::string& texto)
{
    if (texto.find('[') == std::string::npos || texto.find(']') == std::string::npos ||
        texto.find('=') == std::string::npos)
        throw std::runtime_error("String INI informada não é válida.");
    return trandor::IniFile::fromText(texto);
}

trandor::IniFile IniDeArquivo(const std::string& caminho)
{
    if (Trim(caminho).empty()) throw std::runtime_error("String INI informada não é válida.");
    std::string texto;
    if (!LerArquivoExistente(caminho, texto)) throw std::runtime_error("Arquivo: " + caminho + " não encontrado.");
    // Unlike IniDeTexto, the content is not tested for "[", "]" and "=" before it is parsed.
    return trandor::IniFile::fromText(texto);
}

} // namespace fisc::ini
