// Conversions between the cell values of the field kinds, their texts, and
// the ordering used by index orders and locate.
#include "platform/dataset/DatasetImpl.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::dataset {

namespace {

using trandor::Currency;

// Strips spaces and tabs only, so a line break at either end stays and makes the number parsers
// below refuse the text. The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Being noreturn, this may stand as the last statement of a branch: the conversions below end in
// it without a return value after it.
[[noreturn]] void fail(const std::string& field, const std::string& what)
{
    throw DatasetError("Invalid value for field '" + field + "': " + what);
}

std::string quoted(std::string_view s)
{
    // Bounds the length of error messages: a text of 60 bytes is shown whole, one of 61 loses its
    // last byte and gets "..." instead.
    std::string out = "'";
    out.append(s.substr(0, 60));
    if (s.size() > 60) out += "...";
    out += "'";
    return out;
}

// Reads a whole text as a 64-bit integer. from_chars takes no leading '+', so that sign is removed
// first; "+42" gives 42, while "" and a lone "+" are refused.
bool parseInt64(std::string_view s, int64_t& out)
{
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: ec catches overflow and text without digits, the pointer catches
    // leftovers, so "12a" fails although from_chars reads 12 from it.
    return ec == std::errc() && p == s.data() + s.size();
}

// A number written with a decimal comma or point ("1234,5", "1.234,5", "1234.5", "1e3").
bool parseDouble(std::string_view s, double& out)
{
    s = trimmed(s);
    if (s.empty()) return false;
    // from_chars knows only the decimal point, so a text with a comma goes through Currency::parse
    // and is bound by the range and scale of Currency.
    if (s.find(',') != std::string_view::npos) {
        auto c = Currency::parse(s);
        if (!c) return false;
        out = c->toDouble();
        return true;
    }
    if (s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan"; isfinite keeps these out of the cells.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Rounds to a whole number, 2.5 to 2 and 3.5 to 4. The limits lie a little inside the int64_t
// range because casting a double beyond that range is undefined behaviour; NaN and infinities stop
// at the same test.
int64_t checkedRound(double d, const std::string& field)
{
    double r = std::nearbyint(d);   // ties to even, as Delphi's Round
    if (!std::isfinite(r) || r >= 9.2e18 || r <= -9.2e18) fail(field, "number out of range");
    return static_cast<int64_t>(r);
}

// Turns an exception from Currency::fromDouble into a DatasetError that names the field, so
// callers see one kind of error for bad values.
Currency currencyFrom(double d, const std::string& field)
{
    try {
        return Currency::fromDouble(d);
    } catch (const std::exception&) {
        fail(field, "number out of money range");
    }
}

// As the original's FloatToStr: 15 significant digits, decimal comma.
std::string doubleText(double d)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0,3". Large values take the exponent
    // form, 1e20 becoming "1e+20", and 64 bytes hold the longest result.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s(buf);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string currencyText(Currency c)
{
    std::string s = c.toDotString();
    for (char& ch : s)
        if (ch == '.') ch = ',';
    return s;
}

// The case numbers are the positions of the alternatives in Value, as in valueText and
// compareValues; reordering the variant means changing all three switches together. An integer
// counts as LargeInt, since the value itself does not tell which integer kind its field had.
FieldKind kindOfValue(const Value& v)
{
    switch (v.index()) {
    case 1: return FieldKind::String;
    case 2: return FieldKind::LargeInt;
    case 3: return FieldKind::Boolean;
    case 4: return FieldKind::Float;
    case 5: return FieldKind::Bcd;
    case 6: return FieldKind::Date;
    case 7: return FieldKind::Time;
    case 8: return FieldKind::DateTime;
    default: return FieldKind::String;
    }
}

// Accepts a fixed set of words and digits after trimming and foldName. On any other text it
// returns false and leaves out unset, so out may be read only after a true result.
bool textToBool(std::string_view s, bool& out)
{
    std::string up = detail::foldName(trimmed(s));
    if (up == "TRUE" || up == "T" || up == "S" || up == "1") { out = true; return true; }
    if (up == "FALSE" || up == "F" || up == "N" || up == "0") { out = false; return true; }
    return false;
}

} // namespace

// These words end up in error messages, such as "is not a valid money value" from convertValue.
const char* kindName(FieldKind k)
{
    switch (k) {
    case FieldKind::String: return "text";
    case FieldKind::Integer: return "integer";
    case FieldKind::LargeInt: return "large integer";
    case FieldKind::AutoInc: return "auto-increment";
    case FieldKind::Boolean: return "boolean";
    case FieldKind::Float: return "float";
    case FieldKind::Bcd: return "decimal";
    case FieldKind::Money: return "money";
    case FieldKind::Date: return "date";
    case FieldKind::Time: return "time";
    case FieldKind::DateTime: return "date-time";
    case FieldKind::Blob: return "blob";
    case FieldKind::Graphic: return "graphic";
    }
    return "?";
}

// Chooses the format by what the value holds. NULL gives an empty text, so it can't be told apart
// from an empty string afterwards.
std::string valueText(const Value& v, FieldKind kind)
{
    switch (v.index()) {
    case 0: return {};
    case 1: return std::get<std::string>(v);
    case 2: return std::to_string(std::get<int64_t>(v));
    case 3: return std::get<bool>(v) ? "True" : "False";
    case 4: return doubleText(std::get<double>(v));
    case 5: return currencyText(std::get<Currency>(v));
    case 6: return std::get<trandor::Date>(v).formatBr();
    case 7: return std::get<trandor::Time>(v).format();
    case 8: {
        const auto& dt = std::get<trandor::DateTime>(v);
        // As the original's date-time text: the time is left out at midnight.
        if (dt.time == trandor::Time{}) return dt.date.formatBr();
        return dt.formatBr();
    }
    }
    return {};
}

// Turns any value into the alternative that a field of this kind stores, or throws DatasetError
// through fail. NULL passes unchanged for every kind. Blank text becomes NULL for all kinds but
// the text and blob ones, which keep it as it is.
Value convertValue(const Value& v, FieldKind kind, const std::string& field)
{
    if (std::holds_alternative<std::monostate>(v)) return v;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Blob:
    case FieldKind::Graphic:
        // Text is stored untouched, without trimming; other values are written by valueText, so
        // true becomes "True" and 1234.5 becomes "1234,5".
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return valueText(v, kindOfValue(v));

    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        int64_t n = 0;
        // The chain tests one alternative after another. Money is rounded to whole units before
        // its raw value is divided by the scale, so the division leaves no remainder; dates give
        // their day number and a date-time drops its time.
        if (auto p = std::get_if<int64_t>(&v)) n = *p;
        else if (auto b = std::get_if<bool>(&v)) n = *b ? 1 : 0;
        else if (auto d = std::get_if<double>(&v)) n = checkedRound(*d, field);
        else if (auto c = std::get_if<Currency>(&v)) n = c->roundTo(0).raw() / Currency::kScale;
        else if (auto dt = std::get_if<trandor::Date>(&v)) n = dt->serial();
        else if (auto dtt = std::get_if<trandor::DateTime>(&v)) n = dtt->date.serial();
        else if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            if (!parseInt64(*s, n)) fail(field, quoted(*s) + " is not a valid integer value");
        } else fail(field, "a time is not an integer value");
        // Only Integer is held to 32 bits: 2147483648 fails there but is accepted for LargeInt and
        // AutoInc.
        if (kind == FieldKind::Integer
            && (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()))
            fail(field, std::to_string(n) + " is out of the integer range");
        return n;
    }

    // Any number other than zero is true, so -1 and 0.5 both count as true. Money, dates and times
    // are refused.
    case FieldKind::Boolean: {
        if (auto b = std::get_if<bool>(&v)) return *b;
        if (auto p = std::get_if<int64_t>(&v)) return *p != 0;
        if (auto d = std::get_if<double>(&v)) return *d != 0;
        if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            bool b;
            if (textToBool(*s, b)) return b;
            fail(field, quoted(*s) + " is not a valid boolean value");
        }
        fail(field, "not a boolean value");
    }

    case FieldKind::Float: {
        if (auto d = std::get_if<double>(&v)) return *d;
        // A double holds whole numbers exactly only up to 2^53; larger integers may change in
        // their last digits here.
        if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
        if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
        if (auto c = std::get_if<Currency>(&v)) return c->toDouble();
        if (auto dt = std::get_if<trandor::Date>(&v)) return static_cast<double>(dt->serial());
        if (auto dtt = std::get_if<trandor::DateTime>(&v)) return dtt->serial();
        if (auto t = std::get_if<trandor::Time>(&v)) return t->fraction();
        // This get cannot throw: NULL left at the top of the method and every other alternative
        // has returned above, so only text remains.
        const auto& s = std::get<std::string>(v);
        if (trimmed(s).empty()) return std::monostate{};
        double d;
        if (!parseDouble(s, d)) fail(field, quoted(s) + " is not a valid floating point value");
        return d;
    }

    case FieldKind::Bcd:
    case FieldKind::Money: {
        if (auto c = std::get_if<Currency>(&v)) return *c;
        if (auto p = std::get_if<int64_t>(&v)) {
            // The limit is divided rather than the value multiplied, so the test itself cannot
            // overflow. It has to come before fromInt.
            if (*p > INT64_MAX / Currency::kScale || *p < INT64_MIN / Currency::kScale)
                fail(field, "number out of money range");
            return Currency::fromInt(*p);
        }
        if (auto d = std::get_if<double>(&v)) return currencyFrom(*d, field);
        if (auto b = std::get_if<bool>(&v)) return Currency::fromInt(*b ? 1 : 0);
        if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            // The exact money reading comes first; text it refuses is tried as a double, so a form
            // like "1e3" can still give 1000.
            if (auto c = Currency::parse(*s)) return *c;
            double d;
            if (parseDouble(*s, d)) return currencyFrom(d, field);
            fail(field, quoted(*s) + " is not a valid " + kindName(kind) + " value");
        }
        fail(field, std::string("not a ") + kindName(kind) + " value");
    }

    case FieldKind::Date: {
        if (auto d = std::get_if<trandor::Date>(&v)) return *d;
        if (auto dt = std::get_if<trandor::DateTime>(&v)) return dt->date;
        if (auto p = std::get_if<int64_t>(&v)) {
            // Both ends are allowed. The test comes before fromSerial so that no day number
            // outside this range reaches it.
            if (*p < -693593 || *p > 2958465) fail(field, "day number out of range");
            return trandor::Date::fromSerial(*p);
        }
        if (auto d = std::get_if<double>(&v)) {
            // Written as a negated range so that NaN fails too, since every comparison with NaN is
            // false. The upper limit is one day higher but excluded: 2958465.75 passes and is cut
            // to 2958465.
            if (!(*d >= -693593.0 && *d < 2958466.0)) fail(field, "day number out of range");
            return trandor::Date::fromSerial(static_cast<int64_t>(std::trunc(*d)));
        }
        if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            // A plain date is tried first, then a date with a time, whose time part is dropped.
            if (auto d = trandor::Date::parseBr(*s)) return *d;
            if (auto dt = trandor::DateTime::parseBr(*s)) return dt->date;
            fail(field, quoted(*s) + " is not a valid date");
        }
        fail(field, "not a date value");
    }

    case FieldKind::Time: {
        if (auto t = std::get_if<trandor::Time>(&v)) return *t;
        if (auto dt = std::get_if<trandor::DateTime>(&v)) return dt->time;
        if (auto d = std::get_if<double>(&v)) {
            if (!std::isfinite(*d)) fail(field, "not a time value");
            // Keeps only the part after the decimal point, without its sign: 45000.75 gives 0.75
            // and -1.25 gives 0.25. Integers have no such part and are refused below.
            double frac = std::fabs(*d - std::trunc(*d));
            return trandor::DateTime::fromSerial(frac).time;
        }
        if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            if (auto t = trandor::Time::parse(*s)) return *t;
            fail(field, quoted(*s) + " is not a valid time");
        }
        fail(field, "not a time value");
    }

    case FieldKind::DateTime: {
        if (auto dt = std::get_if<trandor::DateTime>(&v)) return *dt;
        // A date alone gets the default time, which is midnight; a time alone gets the default
        // date.
        if (auto d = std::get_if<trandor::Date>(&v)) return trandor::DateTime{*d, {}};
        if (auto t = std::get_if<trandor::Time>(&v)) return trandor::DateTime{{}, *t};
        if (auto p = std::get_if<int64_t>(&v)) {
            if (*p < -693593 || *p > 2958465) fail(field, "day number out of range");
            return trandor::DateTime{trandor::Date::fromSerial(*p), {}};
        }
        if (auto d = std::get_if<double>(&v)) {
            if (!(*d >= -693593.0 && *d < 2958466.0)) fail(field, "day number out of range");
            return trandor::DateTime::fromSerial(*d);
        }
        if (auto s = std::get_if<std::string>(&v)) {
            if (trimmed(*s).empty()) return std::monostate{};
            if (auto dt = trandor::DateTime::parseBr(*s)) return *dt;
            fail(field, quoted(*s) + " is not a valid date-time");
        }
        fail(field, "not a date-time value");
    }
    }
    // Reached only when kind is not one of the enumerators, as every case above returns or throws.
    fail(field, "unknown field kind");
}

// Exact ordering. Values of different alternatives are ordered by their position in Value and
// never count as equal: the integer 5 comes before the double 5.0. Both sides should therefore
// have gone through convertValue for the same kind. Text is compared by bytes, case included.
int compareValues(const Value& a, const Value& b)
{
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;   // NULL (index 0) first
    auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.index()) {
    case 0: return 0;
    case 1: {
        int c = std::get<std::string>(a).compare(std::get<std::string>(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 2: return cmp(std::get<int64_t>(a), std::get<int64_t>(b));
    case 3: return cmp(std::get<bool>(a), std::get<bool>(b));
    case 4: return cmp(std::get<double>(a), std::get<double>(b));
    case 5: return cmp(std::get<Currency>(a), std::get<Currency>(b));
    case 6: return cmp(std::get<trandor::Date>(a), std::get<trandor::Date>(b));
    case 7: return cmp(std::get<trandor::Time>(a), std::get<trandor::Time>(b));
    case 8: return cmp(std::get<trandor::DateTime>(a), std::get<trandor::DateTime>(b));
    }
    return 0;
}

namespace {

// Folds one character of a UTF-8 text for ordering: ASCII letters to upper
// case, the Latin-1 accented letters to their plain upper-case letter.
uint32_t foldForOrder(std::string_view s, size_t& i)
{
    // Moves i past the character it reads, by at least one byte, which is what lets the loop in
    // compareText end.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return static_cast<uint32_t>(std::toupper(c));
    }
    if ((c == 0xC3) && i + 1 < s.size()) {
        unsigned char c2 = static_cast<unsigned char>(s[i + 1]);
        if (c2 >= 0x80 && c2 <= 0xBF) {
            i += 2;
            uint32_t cp = 0xC0 + (c2 - 0x80);   // U+00C0..U+00FF
            // Indexed by the distance from U+00C0. For "é", bytes C3 A9, cp is 0xE9, the index is
            // 41 and the letter is 'E', so it orders with "e" and "E".
            static const char base[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY";
            char b = base[cp - 0xC0];
            if (b == 'x' || b == '/' || b == 's' || b == 'T') return cp + 0x10000;   // keep apart from letters
            return static_cast<uint32_t>(b);
        }
    }
    // Any other sequence: ordered after the plain letters, by its bytes.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A sequence cut off at the end of the text is shortened to the bytes that are there, so the
    // loop below stays inside s.
    n = std::min(n, s.size() - i);
    uint32_t v = 0x200000;
    for (size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(s[i + k]);
    i += n;
    return v;
}

} // namespace

// Orders text without regard to case or Latin-1 accents, then by length, then by bytes. "Ação" and
// "ACAO" fold alike, so the bytes decide and "ACAO" comes first. The last step means that 0 is
// returned only for identical texts, which keeps the order of near-equal rows fixed.
int compareText(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Each side has its own position because characters that fold alike can differ in length:
        // "ç" takes two bytes and "C" one.
        uint32_t x = foldForOrder(a, i), y = foldForOrder(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The folded order applies only when both sides are text; all other pairs, NULL against text
// included, go to compareValues, which puts NULL first.
int compareForOrder(const Value& a, const Value& b)
{
    auto x = std::get_if<std::string>(&a);
    auto y = std::get_if<std::string>(&b);
    if (x && y) return compareText(*x, *y);
    return compareValues(a, b);
}

// Stricter than the sort order suggests: "a" and "A" are different here. Two NULLs are equal,
// unlike in SQL.
bool equalValues(const Value& a, const Value& b)
{
    return compareValues(a, b) == 0;
}

} // namespace platform::dataset
