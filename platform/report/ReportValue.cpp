/*
 * Converts report values between types, formats them for printing and compares them. The
 * conversions fall back to a default such as 0 or false when a value does not fit, instead of
 * raising an error. formatValue picks by the shape of the format between printf-like codes, date
 * masks and number masks, and passes the converted value to fixed, formatDateMask or
 * formatFloatMask. Numbers print with a comma for decimals and dots between thousands.
 */
#include "platform/report/ReportValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::report {

using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

// Reads the whole text as a number: "1.234,56" gives 1234.56, but "1.234" has no comma, so its dot
// is the decimal point. Blank text or leftovers, as in "12 kg", give nullopt, which lets
// formatValue tell them from a real zero.
std::optional<double> parseNumber(std::string_view text)
{
    std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    // Brazilian form when there is a comma: dots are thousands separators.
    std::string n;
    bool comma = t.find(',') != std::string::npos;
    for (char c : t) {
        if (comma && c == '.')
            continue;
        n += (comma && c == ',') ? '.' : c;
    }
    char* end = nullptr;
    double d = std::strtod(n.c_str(), &end);
    if (end == n.c_str() || *end != '\0')
        return std::nullopt;
    return d;
}

// Digits of |v| rounded to `decimals`, as integer and fraction texts.
void splitFixed(double v, int decimals, std::string& intPart, std::string& fracPart)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::string s = buf;
    auto dot = s.find('.');
    intPart = dot == std::string::npos ? s : s.substr(0, dot);
    fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
}

std::string groupThousands(const std::string& digits, char sep)
{
    std::string r;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        r += digits[i];
        // Counting the digits still to come forms the groups from the right: in 1234567 six remain
        // after the 1 and three after the 4, giving 1.234.567.
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            r += sep;
    }
    return r;
}

bool isZeroText(const std::string& intPart, const std::string& fracPart)
{
    return std::all_of(intPart.begin(), intPart.end(), [](char c) { return c == '0'; })
        && std::all_of(fracPart.begin(), fracPart.end(), [](char c) { return c == '0'; });
}

std::string fixed(double v, int decimals, bool thousands)
{
    std::string ip, fp;
    splitFixed(v, decimals, ip, fp);
    std::string r = thousands ? groupThousands(ip, '.') : ip;
    if (decimals > 0)
        r += "," + fp;
    // The sign depends on the rounded digits: -0.001 with two decimals prints as "0,00", not
    // "-0,00".
    if (v < 0 && !isZeroText(ip, fp))
        r = "-" + r;
    return r;
}

std::string shortFloat(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return "0";
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0,3".
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string two(int v) { char b[8]; std::snprintf(b, sizeof b, "%02d", v); return b; }

} // namespace

// Works byte by byte and keeps the length; formatDateMask relies on this when it uses positions in
// the uppercased mask to copy from the original. The unsigned cast is needed because toupper is
// undefined for negative values.
std::string upperAscii(std::string_view s)
{
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string lowerAscii(std::string_view s)
{
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

bool isNumeric(const Value& v)
{
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v)
        || std::holds_alternative<Currency>(v);
}

bool isText(const Value& v) { return std::holds_alternative<std::string>(v); }

std::string toText(const Value& v)
{
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(double d) const { return shortFloat(d); }
        std::string operator()(Currency c) const
        {
            // CurrToStr: no trailing zeros.
            std::string s = c.format(4, ',');
            while (!s.empty() && s.back() == '0') s.pop_back();
            // The comma stops the stripping of zeros, so "10,0000" ends as "10" and not "1".
            if (!s.empty() && s.back() == ',') s.pop_back();
            return s == "-0" ? "0" : s;
        }
        std::string operator()(const Date& d) const { return d.formatBr(); }
        std::string operator()(const Time& t) const { return t.format(); }
        std::string operator()(const DateTime& dt) const { return dt.formatBr(); }
    };
    return std::visit(V{}, v);
}

// Null and unreadable text give 0. Text returns before the date test, so a date held as text gives
// 0, while a Date gives its serial.
double toDouble(const Value& v)
{
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* c = std::get_if<Currency>(&v)) return c->toDouble();
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) return parseNumber(*s).value_or(0);
    if (auto s = toDateSerial(v)) return *s;
    return 0;
}

int64_t toInt(const Value& v)
{
    // Returned directly, because a double cannot hold every integer above 2^53. Other values round
    // half away from zero: 2.5 to 3, -2.5 to -3.
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    return static_cast<int64_t>(std::llround(toDouble(v)));
}

// Case and surrounding spaces do not matter for text. Text outside the list is false, even "2",
// although the number 2 is true. Null, dates and times are false.
bool toBool(const Value& v)
{
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string u = upperAscii(trimmed(*s));
        return u == "S" || u == "SIM" || u == "T" || u == "TRUE" || u == "1";
    }
    if (isNumeric(v)) return toDouble(v) != 0;
    return false;
}

Currency toMoney(const Value& v)
{
    if (auto* c = std::get_if<Currency>(&v)) return *c;
    if (auto* i = std::get_if<int64_t>(&v)) return Currency::fromInt(*i);
    if (auto* s = std::get_if<std::string>(&v)) return Currency::parse(*s).value_or(Currency{});
    return Currency::fromDouble(toDouble(v));
}

// Puts dates, times and date texts on one number line for comparing and formatting. Numbers give
// nullopt, so formatValue prints a number under a date mask as plain text.
std::optional<double> toDateSerial(const Value& v)
{
    if (auto* d = std::get_if<Date>(&v)) return static_cast<double>(d->serial());
    if (auto* dt = std::get_if<DateTime>(&v)) return dt->serial();
    if (auto* t = std::get_if<Time>(&v)) return t->fraction();
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto dt = DateTime::parseBr(trimmed(*s))) return dt->serial();
    }
    return std::nullopt;
}

std::string formatFloatMask(std::string_view mask, double value)
{
    // Delphi FormatFloat subset: sections split by ';' (positive;negative;zero),
    // '0' forced digit, '#' optional digit, '.' decimal point, ',' thousands,
    // quoted literals kept.
    std::vector<std::string> sections;
    {
        // The last section is pushed after the loop even when empty, so sections[0] exists for an
        // empty mask too.
        std::string cur;
        bool q = false;
        for (char c : mask) {
            if (c == '\'' || c == '"') q = !q;
            if (c == ';' && !q) { sections.push_back(cur); cur.clear(); continue; }
            cur += c;
        }
        sections.push_back(cur);
    }
    std::string sec = sections[0];
    bool useNegSection = false;
    // An empty section falls back to the first. The choice uses the value before rounding, so
    // 0.001 does not take the zero section.
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) { sec = sections[1]; useNegSection = true; }
    if (value == 0 && sections.size() > 2 && !sections[2].empty()) sec = sections[2];

    std::string prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false, seenDot = false, seenDigit = false;
    bool q = false;
    char qc = 0;
    // Literals before the first digit place go to the prefix, later ones to the suffix. "R$
    // #,##0.00" gives the prefix "R$ ", one forced integer digit, two forced decimals and
    // thousands, so 1234.5 prints as "R$ 1.234,50".
    for (char c : sec) {
        if (q) {
            if (c == qc) { q = false; continue; }
            (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == '\'' || c == '"') { q = true; qc = c; continue; }
        if (c == '0' || c == '#') {
            seenDigit = true;
            // minDec becomes the position of the last '0', so an optional place before a forced
            // one is kept too: ".#0" has two forced decimals.
            if (seenDot) { ++maxDec; if (c == '0') minDec = maxDec; }
            else if (c == '0') ++minInt;
            continue;
        }
        if (c == '.') { seenDot = true; seenDigit = true; continue; }
        if (c == ',') { thousands = true; continue; }
        (seenDigit ? suffix : prefix) += c;
    }
    std::string ip, fp;
    splitFixed(value, maxDec, ip, fp);
    while (static_cast<int>(fp.size()) > minDec && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Integer part: strip leading zeros down to minInt digits.
    size_t lz = 0;
    while (lz + 1 < ip.size() && ip[lz] == '0') ++lz;
    ip = ip.substr(lz);
    if (ip == "0" && minInt == 0) ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip = "0" + ip;
    // Grouping follows padding so that added zeros are grouped as well: 5 under "0,000" prints as
    // "0.005".
    std::string r = thousands ? groupThousands(ip, '.') : ip;
    if (!fp.empty()) r += "," + fp;
    if (r.empty()) r.assign(1, '0');
    bool zero = isZeroText(ip.empty() ? "0" : ip, fp);
    // A negative section brings its own mark: -5 under "0.00;(0.00)" prints as "(5,00)". Otherwise
    // the minus goes after the prefix, as in "R$ -5,00".
    if (value < 0 && !useNegSection && !zero) r = "-" + r;
    return prefix + r + suffix;
}

std::string formatDateMask(std::string_view mask, double serial)
{
    DateTime dt = DateTime::fromSerial(serial);
    std::string out;
    std::string m = upperAscii(mask);
    size_t i = 0;
    // An M after an H means minutes. Separators leave the flag alone, so in "dd/mm/yyyy hh:mm" the
    // first mm is the month and the second the minutes.
    bool lastWasHour = false;
    auto count = [&](char c) {
        size_t n = 0;
        while (i + n < m.size() && m[i + n] == c) ++n;
        return n;
    };
    static const char* months[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                   "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    while (i < m.size()) {
        char c = m[i];
        // Quoting keeps letters such as d from being read as fields: dd "de" mmmm prints "05 de
        // março". An unclosed quote runs to the end of the mask.
        if (c == '"' || c == '\'') {
            size_t e = m.find(c, i + 1);
            if (e == std::string::npos) e = m.size();
            out += std::string(mask.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        size_t n = count(c);
        switch (c) {
        case 'Y':
            out += n >= 3 ? std::to_string(dt.date.year) : two(dt.date.year % 100);
            lastWasHour = false;
            break;
        case 'M':
            if (lastWasHour) out += n >= 2 ? two(dt.time.minute) : std::to_string(dt.time.minute);
            else if (n >= 4) out += months[dt.date.month - 1];
            else out += n >= 2 ? two(dt.date.month) : std::to_string(dt.date.month);
            lastWasHour = false;
            break;
        case 'D':
            out += n >= 2 ? two(dt.date.day) : std::to_string(dt.date.day);
            lastWasHour = false;
            break;
        case 'H':
            out += n >= 2 ? two(dt.time.hour) : std::to_string(dt.time.hour);
            lastWasHour = true;
            break;
        case 'N':
            out += n >= 2 ? two(dt.time.minute) : std::to_string(dt.time.minute);
            lastWasHour = false;
            break;
        case 'S':
            out += n >= 2 ? two(dt.time.second) : std::to_string(dt.time.second);
            lastWasHour = false;
            break;
        case 'Z': {
            char b[8];
            std::snprintf(b, sizeof b, "%03d", dt.time.msec);
            out += b;
            break;
        }
        // `continue` skips the shared advance after the switch, since i has already moved past the
        // run.
        default:
            out += std::string(mask.substr(i, n));
            i += n;
            continue;
        }
        i += n;
    }
    return out;
}

std::string formatValue(const Value& v, std::string_view format)
{
    if (format.empty() || isNull(v))
        return toText(v);
    if (format[0] == '%') {
        // %[w][.p]{m,f,n,d,s}
        char kind = format.back();
        // Used when the code has no dot, as in "%n". With one, atoi stops at the letter, so "%.3n"
        // gives 3. A width before the dot has no effect.
        int prec = 2;
        auto dot = format.find('.');
        if (dot != std::string_view::npos)
            prec = std::atoi(std::string(format.substr(dot + 1)).c_str());
        switch (std::tolower(static_cast<unsigned char>(kind))) {
        case 'm': {
            double d = toDouble(v);
            std::string s = fixed(std::fabs(d), prec, true);
            // Formatting the signed value shows whether a minus survives rounding: -0.001 prints
            // as "R$ 0,00", -1234.5 as "-R$ 1.234,50".
            bool neg = d < 0 && fixed(d, prec, false).front() == '-';
            return (neg ? "-R$ " : "R$ ") + s;
        }
        case 'f': return fixed(toDouble(v), prec, false);
        case 'n': return fixed(toDouble(v), prec, true);
        case 'd': return std::to_string(toInt(v));
        default: return toText(v);
        }
    }
    bool dateMask = format.find_first_of("dDyYhHnNsS") != std::string_view::npos;
    if (dateMask) {
        auto serial = toDateSerial(v);
        if (!serial) {
            // Blank text under a date mask prints nothing, where toText would keep its spaces.
            if (isText(v) && trimmed(std::get<std::string>(v)).empty()) return {};
            return toText(v);
        }
        return formatDateMask(format, *serial);
    }
    if (isText(v)) {
        // Numbers held as text get the mask too: "1234,5" under "#,##0.00" prints as "1.234,50".
        // Other text is returned unchanged.
        auto d = parseNumber(std::get<std::string>(v));
        if (!d) return std::get<std::string>(v);
        return formatFloatMask(format, *d);
    }
    return formatFloatMask(format, toDouble(v));
}

// Returns -1, 0 or 1. Money and integers are compared first, without going through double; then
// come dates, doubles and finally texts. Null counts as 0 against a number and as empty text
// against text.
int compareValues(const Value& a, const Value& b)
{
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (isNull(a) && isNull(b)) return 0;
    if (auto* ca = std::get_if<Currency>(&a)) {
        if (auto* cb = std::get_if<Currency>(&b)) return cmp(ca->raw(), cb->raw());
        if (auto* ib = std::get_if<int64_t>(&b)) return cmp(ca->raw(), Currency::fromInt(*ib).raw());
    }
    if (auto* ia = std::get_if<int64_t>(&a)) {
        if (auto* ib = std::get_if<int64_t>(&b)) return cmp(*ia, *ib);
        if (auto* cb = std::get_if<Currency>(&b)) return cmp(Currency::fromInt(*ia).raw(), cb->raw());
    }
    // Text alone does not make this a date comparison, but beside a real date it is parsed as one.
    // If that fails, the pair goes on to the tests below.
    bool da = toDateSerial(a).has_value() && !isText(a);
    bool db = toDateSerial(b).has_value() && !isText(b);
    if (da || db) {
        auto sa = toDateSerial(a), sb = toDateSerial(b);
        if (sa && sb) return cmp(*sa, *sb);
    }
    if ((isNumeric(a) || std::holds_alternative<bool>(a)) || (isNumeric(b) || std::holds_alternative<bool>(b))) {
        // Text against a number compares as numbers, so "10" is above 9. Text against a bool
        // compares as text, with the bool as "True" or "False". Two texts skip this block, so "10"
        // sorts before "9".
        if (!(isText(a) && !isNumeric(b)) && !(isText(b) && !isNumeric(a)))
            return cmp(toDouble(a), toDouble(b));
    }
    return cmp(toText(a), toText(b));
}

} // namespace platform::report
