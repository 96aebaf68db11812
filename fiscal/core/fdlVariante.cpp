/*
 * Converts a variant field value to the type a caller asks for, and formats decimals for the XML.
 * Most conversions visit the held alternative; Currency, date and Boolean first try the
 * alternatives they can take directly and leave the rest to AsFloat. Text passes through two
 * strict parsers that must consume the whole trimmed string, and any refusal ends in
 * erroConversao. An empty variant converts to zero, false or no date, while empty text is refused
 * by the numeric and Boolean conversions.
 */
#include "fiscal/core/fdlVariante.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

namespace {

[[noreturn]] void erroConversao(const std::string& texto, const char* tipo)
{
    throw std::invalid_argument("'" + texto + "' não é um valor " + tipo + " válido");
}

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// such as 0.1 for 0.1, independent of the locale.
std::string doubleCurto(double d)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

// Returns false for empty text, a lone sign, any non-digit and a number beyond 64 bits; out is
// meaningful only when the result is true.
bool lerInteiro(std::string_view s, int64_t& out)
{
    std::string t = Trim(s);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    // std::from_chars accepts a minus but no plus, so a leading plus is stepped over.
    const char* ini = t.data() + (t[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(ini, t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

// A comma counts as the decimal point, and thousands separators are not supported: "1.234,56"
// becomes "1.234.56", parsing stops at the second point and the text is refused.
bool lerDouble(std::string_view s, double& out)
{
    std::string t = Trim(s);
    if (t.empty()) return false;
    for (char& c : t)
        if (c == ',') c = '.';
    // Keeps out the words "inf" and "nan", which std::from_chars would accept.
    if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    if (t[0] == '+') t.erase(0, 1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

} // namespace

std::string TVariante::AsString() const
{
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const { return doubleCurto(d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(trandor::Currency c) const { return c.toDotString(); }
        std::string operator()(const trandor::DateTime& dt) const { return dt.formatIso(); }
    };
    return std::visit(V{}, v_);
}

// Fractions round to the nearest integer with ties away from zero, so 2.5 gives 3 and -2.5 gives
// -3.
int64_t TVariante::AsInt64() const
{
    struct V {
        int64_t operator()(std::monostate) const { return 0; }
        int64_t operator()(const std::string& s) const
        {
            int64_t n = 0;
            if (!lerInteiro(s, n)) erroConversao(s, "inteiro");
            return n;
        }
        int64_t operator()(int64_t n) const { return n; }
        int64_t operator()(double d) const
        {
            // The bound lies just under 2^63 (about 9.223e18), because std::llround has no defined
            // result outside the 64-bit range.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) erroConversao(doubleCurto(d), "inteiro");
            return static_cast<int64_t>(std::llround(d));
        }
        int64_t operator()(bool b) const { return b ? 1 : 0; }
        int64_t operator()(trandor::Currency c) const
        {
            return static_cast<int64_t>(std::llround(c.toDouble()));
        }
        int64_t operator()(const trandor::DateTime& dt) const
        {
            // Keeps the day and drops the time: serial 45000.75 gives 45000.
            return static_cast<int64_t>(std::floor(dt.serial()));
        }
    };
    return std::visit(V{}, v_);
}

// Goes through AsInt64 and then refuses what does not fit an int, instead of cutting off the high
// bits.
int TVariante::AsInteger() const
{
    int64_t n = AsInt64();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        erroConversao(AsString(), "inteiro");
    return static_cast<int>(n);
}

double TVariante::AsFloat() const
{
    struct V {
        double operator()(std::monostate) const { return 0; }
        double operator()(const std::string& s) const
        {
            double d = 0;
            if (!lerDouble(s, d)) erroConversao(s, "numérico");
            return d;
        }
        double operator()(int64_t n) const { return static_cast<double>(n); }
        double operator()(double d) const { return d; }
        double operator()(bool b) const { return b ? 1 : 0; }
        double operator()(trandor::Currency c) const { return c.toDouble(); }
        double operator()(const trandor::DateTime& dt) const { return dt.serial(); }
    };
    return std::visit(V{}, v_);
}

// Currency, integers and text avoid the detour through double, so their decimals are not disturbed
// by binary rounding; the other alternatives go through AsFloat.
trandor::Currency TVariante::AsCurrency() const
{
    if (auto c = std::get_if<trandor::Currency>(&v_)) return *c;
    if (auto n = std::get_if<int64_t>(&v_)) return trandor::Currency::fromInt(*n);
    if (auto s = std::get_if<std::string>(&v_)) {
        std::string t = Trim(*s);
        for (char& c : t)
            if (c == ',') c = '.';
        auto c = trandor::Currency::parseDot(t);
        if (!c) erroConversao(*s, "numérico");
        return *c;
    }
    return trandor::Currency::fromDouble(AsFloat());
}

trandor::DateTime TVariante::AsDateTime() const
{
    if (auto dt = std::get_if<trandor::DateTime>(&v_)) return *dt;
    if (Vazio()) return {};
    if (auto s = std::get_if<std::string>(&v_)) {
        std::string t = Trim(*s);
        if (t.empty()) return {};
        if (auto dt = trandor::DateTime::parseIso(t)) return *dt;
        if (auto dt = trandor::DateTime::parseBr(t)) return *dt;
        if (auto d = trandor::Date::parseIso(t)) return {*d, {}};
        if (auto d = trandor::Date::parseBr(t)) return {*d, {}};
        if (auto h = trandor::Time::parse(t)) return {trandor::Date{}, *h};
        erroConversao(*s, "de data e hora");
    }
    if (std::holds_alternative<bool>(v_)) erroConversao(AsString(), "de data e hora");
    return trandor::DateTime::fromSerial(AsFloat());
}

// Text that is neither TRUE nor FALSE is read as a number: "0" is false and "2" is true. A
// date-time is refused.
bool TVariante::AsBoolean() const
{
    if (auto b = std::get_if<bool>(&v_)) return *b;
    if (auto s = std::get_if<std::string>(&v_)) {
        std::string t = UpperAscii(Trim(*s));
        if (t == "TRUE") return true;
        if (t == "FALSE") return false;
        double d = 0;
        if (lerDouble(t, d)) return d != 0;
        erroConversao(*s, "lógico");
    }
    if (std::holds_alternative<trandor::DateTime>(v_)) erroConversao(AsString(), "lógico");
    return AsFloat() != 0;
}

// Rounds by hand on the shortest decimal text. For 1.005 with 2 places the digits "1.005" show a 5
// after the cut, so "100" becomes "101" and the result is 1.01, although the binary value lies
// slightly below 1.005.
std::string FormatarDecimal(double valor, int casas, char separador)
{
    if (!std::isfinite(valor)) erroConversao(doubleCurto(valor), "numérico");
    if (casas < 0) casas = 0;
    // Large enough for any double in fixed notation, which can need more than 300 digits before or
    // after the point.
    char buf[400];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    std::string s = ec == std::errc() ? std::string(buf, p) : std::string("0");
    bool negativo = !s.empty() && s[0] == '-';
    if (negativo) s.erase(0, 1);
    std::size_t ponto = s.find('.');
    std::string inteiros = ponto == std::string::npos ? s : s.substr(0, ponto);
    std::string fracao = ponto == std::string::npos ? "" : s.substr(ponto + 1);
    // Only the first dropped digit decides. It must be read before the resize below cuts it off or
    // pads a short fraction with zeros.
    bool sobe = fracao.size() > static_cast<std::size_t>(casas) && fracao[static_cast<std::size_t>(casas)] >= '5';
    fracao.resize(static_cast<std::size_t>(casas), '0');
    std::string digitos = inteiros + fracao;
    if (sobe) {
        // The carry runs leftwards through nines. For 9.995 with 2 places, "999" turns into "000"
        // and a 1 is put in front, giving 10.00; that is why nInt is counted from the end
        // afterwards.
        int i = static_cast<int>(digitos.size()) - 1;
        for (; i >= 0; --i) {
            if (digitos[static_cast<std::size_t>(i)] == '9') digitos[static_cast<std::size_t>(i)] = '0';
            else { ++digitos[static_cast<std::size_t>(i)]; break; }
        }
        if (i < 0) digitos.insert(digitos.begin(), '1');
    }
    std::size_t nInt = digitos.size() - static_cast<std::size_t>(casas);
    std::string r = digitos.substr(0, nInt);
    if (casas > 0) {
        r += separador;
        r += digitos.substr(nInt);
    }
    // The sign returns only if some digit is not zero, so -0.001 with 2 places gives 0.00 and not
    // -0.00.
    if (negativo && digitos.find_first_not_of('0') != std::string::npos) r.insert(r.begin(), '-');
    return r;
}

std::string FormatarDecimal(trandor::Currency valor, int casas, char separador)
{
    if (casas <= 4) return valor.format(casas, separador, 0);
    return valor.format(4, separador, 0) + std::string(static_cast<std::size_t>(casas - 4), '0');
}

} // namespace fisc
