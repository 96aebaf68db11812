/*
 * Converts the text of XML nodes and attributes into typed values. ConteudoDoNo trims a node's
 * text and lets the field code choose the conversion; dates and times are cut out at fixed
 * positions by Num, and plain decimals go through DecimalTolerante. Text that cannot be read gives
 * zero or a default DateTime rather than an error, while an unlisted code raises. No state is kept
 * between calls.
 */
#include "fiscal/core/FiscXmlBase.h"
#include "common/uFuncoes.h"
#include "fiscal/core/FiscXmlDocument.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlConversao.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace fisc {

namespace {

// Reads exactly n digits from pos. On failure it clears ok but never sets it to true, so a caller
// starts with true, makes several calls and checks the flag once.
int Num(const std::string& s, size_t pos, size_t n, bool& ok) {
    if (pos + n > s.size()) {
        ok = false;
        return 0;
    }
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            ok = false;
            return 0;
        }
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// YYYY-MM-DD or YYYY/MM/DD, optionally T or blank and hh:mm:ss; a trailing
// Z or offset is ignored.
trandor::DateTime DataHoraIso(const std::string& t) {
    trandor::DateTime d;
    bool ok = true;
    int a = Num(t, 0, 4, ok), m = Num(t, 5, 2, ok), dia = Num(t, 8, 2, ok);
    // t[4] may be read here because ok still being true means that the text has at least 10
    // characters.
    if (!ok || (t[4] != '-' && t[4] != '/'))
        return {};
    d.date = trandor::Date{a, m, dia};
    // A time that is cut short or not numeric keeps the date and leaves the default time.
    if (t.size() >= 19 && (t[10] == 'T' || t[10] == ' ')) {
        bool okh = true;
        int h = Num(t, 11, 2, okh), mi = Num(t, 14, 2, okh), s = Num(t, 17, 2, okh);
        if (okh)
            d.time = trandor::Time{h, mi, s, 0};
    }
    return d;
}

trandor::DateTime HoraDe(int h, int m, int s) {
    trandor::DateTime d;
    d.time = trandor::Time{h, m, s, 0};
    return d;
}

double DecimalTolerante(const std::string& t) {
    std::string s;
    for (char c : t)
        if (c != ' ')
            s += c;
    // "1.234,56" (thousands with point) and "1234.56" both read.
    if (s.find(',') != std::string::npos) {
        // The points go first, so "1.234,56" becomes "1234,56" and then "1234.56". Without a comma
        // a point is the decimal mark, and "1.234" reads as 1.234.
        s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
        std::replace(s.begin(), s.end(), ',', '.');
    }
    char* fim = nullptr;
    double v = std::strtod(s.c_str(), &fim);
    // The whole text must be a number: "12x" gives 0, as do empty text and infinities.
    return (s.empty() || *fim != '\0' || !std::isfinite(v)) ? 0 : v;
}

} // namespace

bool IgualSemCaixaXml(const std::string& a, const std::string& b) { return TextoIgualSemCaixa(a, b); }

std::string ConteudoDoAtributo(const TFiscXmlAttribute* atributo) {
    return atributo ? trandor::AparaTexto(atributo->Content()) : std::string();
}

std::string TextoBooleano(const std::string& texto) { return IgualSemCaixaXml(texto, "true") ? "True" : "False"; }

// A null node reads like an empty one. The code fixes which alternative the variant holds, so the
// matching helper must be used: ComoInteiro on the int64 of code 2 gives 0.
TConteudoNo ConteudoDoNo(const TFiscXmlNode* no, int codigo) {
    const std::string t = no ? trandor::AparaTexto(no->Content()) : std::string();
    switch (codigo) {
    case 0:
    case 5:
        return t;
    case 1: {
        std::string d = OnlyNumber(t);
        if (d.empty())
            return int32_t{0};
        // strtoll sets errno on overflow but does not clear it on success, hence the reset. Values
        // above INT32_MAX become 0 instead of wrapping.
        errno = 0;
        long long v = std::strtoll(d.c_str(), nullptr, 10);
        return (errno || v > INT32_MAX) ? int32_t{0} : static_cast<int32_t>(v);
    }
    case 2: {
        std::string d = OnlyNumber(t);
        if (d.empty())
            return int64_t{0};
        errno = 0;
        long long v = std::strtoll(d.c_str(), nullptr, 10);
        return errno ? int64_t{0} : static_cast<int64_t>(v);
    }
    case 3: case 4: case 15: case 18:
        return t.empty() ? trandor::DateTime{} : DataHoraIso(t);
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: {
        if (t.empty())
            return 0.0;
        // The digits carry no decimal mark, and the code tells how many of them are decimals:
        // "12345" with code 6 is 123.45. The table skips 9 places, so code 13 means 10. The sign
        // is taken from the text itself.
        if (no && no->FloatIsIntString) {
            static const int casas[] = {2, 3, 4, 5, 6, 7, 8, 10};
            std::string d = OnlyNumber(t);
            if (d.empty())
                return 0.0;
            double v = std::strtod(d.c_str(), nullptr) / std::pow(10.0, casas[codigo - 6]);
            return (!t.empty() && t[0] == '-') ? -v : v;
        }
        return DecimalTolerante(t);
    }
    case 14: {
        if (t.empty())
            return trandor::DateTime{};
        // Seconds have a flag of their own because they are optional: "08:30" gives 08:30:00,
        // while a bad hour or minute gives the default value.
        bool ok = true, oks = true;
        int h = Num(t, 0, 2, ok), m = Num(t, 3, 2, ok), s = Num(t, 6, 2, oks);
        return ok ? HoraDe(h, m, oks ? s : 0) : trandor::DateTime{};
    }
    case 16: {
        if (t.empty())
            return trandor::DateTime{};
        bool ok = true, oks = true;
        int h = Num(t, 0, 2, ok), m = Num(t, 2, 2, ok), s = Num(t, 4, 2, oks);
        return ok ? HoraDe(h, m, oks ? s : 0) : trandor::DateTime{};
    }
    case 17:
    case 22: {
        if (t.empty())
            return trandor::DateTime{};
        bool ok = true;
        int a = Num(t, 0, 2, ok), b = Num(t, 3, 2, ok), ano = Num(t, 6, 4, ok);
        if (!ok)
            return trandor::DateTime{};
        trandor::DateTime d;
        // Both codes read the same positions and differ in the order: "03/04/2024" is 3 April with
        // code 17 and 4 March with code 22.
        d.date = codigo == 17 ? trandor::Date{ano, b, a} : trandor::Date{ano, a, b};
        return d;
    }
    case 19:
        return t.empty() ? false : TextoBooleano(t) == "True";
    case 20:
    case 21:
        return std::string();
    default:
        throw EFiscXmlException("Node <" + (no ? no->Name() : std::string()) + "> com conteúdo inválido. " + t);
    }
}

// Unknown text returns the first value, taProducao, with ok false, so check ok before using the
// result.
TFiscTipoAmbiente TipoAmbienteDeTexto(bool& ok, const std::string& texto) {
    return EnumeradoDeTexto<TFiscTipoAmbiente>(ok, texto, {"1", "2"},
                                               {TFiscTipoAmbiente::taProducao, TFiscTipoAmbiente::taHomologacao});
}

} // namespace fisc
