// Currency: parsing, formatting and the rounding steps of fixed-point money.
#include "common/Currency.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace trandor {

namespace {

// Indexed by a number of decimals from 0 to 4, so callers clamp theirs first.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Divides n by d (d > 0), rounding half away from zero.
__int128 divRoundHalfAway(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    // The direction comes from n, because q may be 0 and carry no sign. For -25 / 10, q is -2 and
    // the remainder 5 is half, giving -3; -7 / 10 goes from 0 to -1.
    if (2 * r >= d) q += (n < 0) ? -1 : 1;
    return q;
}

bool fitsInt64(__int128 v)
{
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

std::string_view trim(std::string_view s)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads sign, integer digits (already stripped of group separators) and
// fraction digits; rounds the fraction to 4 places, half away from zero.
std::optional<Currency> build(bool negative, std::string_view intDigits, std::string_view fracDigits)
{
    // Either side of the separator may be missing, as in "5," or ",5", but not both.
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    __int128 value = 0;
    for (char c : intDigits) {
        value = value * 10 + (c - '0');
        // Tested at every digit, so text of any length stops before the 128-bit value could
        // overflow.
        if (value > (__int128)std::numeric_limits<int64_t>::max()) return std::nullopt;
    }
    value *= Currency::kScale;
    int64_t frac = 0;
    // Missing places count as zero: "5" becomes 5000 ten-thousandths.
    for (size_t i = 0; i < 4; ++i)
        frac = frac * 10 + (i < fracDigits.size() ? fracDigits[i] - '0' : 0);
    value += frac;
    // The fifth digit alone decides, which is enough for half away from zero. The carry may reach
    // the integer part: 0.99995 gives 9999 + 1, that is 1.0000.
    if (fracDigits.size() > 4 && fracDigits[4] >= '5') value += 1;
    // The sign goes on before the range check, since the lowest int64 value has no positive
    // counterpart.
    if (negative) value = -value;
    if (!fitsInt64(value)) return std::nullopt;
    return Currency::fromRaw(static_cast<int64_t>(value));
}

// Splits an optional leading sign off the text.
std::string_view takeSign(std::string_view s, bool& negative)
{
    negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    return s;
}

} // namespace

Currency Currency::fromDouble(double d)
{
    double scaled = std::round(d * kScale);   // std::round: ties away from zero
    // Also catches NaN and infinity. The limit lies slightly inside the int64 range, so the cast
    // below is always defined.
    if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
        throw std::out_of_range("valor fora da faixa de moeda");
    return fromRaw(static_cast<int64_t>(scaled));
}

std::optional<Currency> Currency::parseDot(std::string_view text)
{
    bool negative;
    std::string_view s = takeSign(trim(text), negative);
    size_t dot = s.find('.');
    // Without a dot, substr up to npos takes the whole text as the integer part.
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    for (char c : ip) if (!isDigit(c)) return std::nullopt;
    for (char c : fp) if (!isDigit(c)) return std::nullopt;
    return build(negative, ip, fp);
}

std::optional<Currency> Currency::parse(std::string_view text)
{
    std::string_view t = trim(text);
    // The comma alone selects the Brazilian form: "1.234" is read as one and a fraction,
    // "1.234,00" as one thousand two hundred and thirty-four.
    if (t.find(',') == std::string_view::npos) return parseDot(t);

    // Brazilian form: comma as decimal point, dots group the integer part by thousands.
    bool negative;
    std::string_view s = takeSign(t, negative);
    size_t comma = s.find(',');
    std::string_view ip = s.substr(0, comma);
    std::string_view fp = s.substr(comma + 1);
    // Also refuses a second comma, which would fall in the fraction.
    for (char c : fp) if (!isDigit(c)) return std::nullopt;

    std::string digits;
    if (ip.find('.') != std::string_view::npos) {
        // Every group after the first has exactly three digits.
        size_t start = 0;
        bool first = true;
        while (true) {
            size_t dot = ip.find('.', start);
            std::string_view group = ip.substr(start, dot == std::string_view::npos ? ip.npos : dot - start);
            // "1.234.567,89" passes with groups of 1, 3 and 3 digits; "12.34,5" fails on its
            // second group, and a leading or doubled dot on an empty one.
            if (group.empty() || group.size() > 3 || (!first && group.size() != 3)) return std::nullopt;
            for (char c : group) if (!isDigit(c)) return std::nullopt;
            digits.append(group);
            first = false;
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
    } else {
        for (char c : ip) if (!isDigit(c)) return std::nullopt;
        digits.assign(ip);
    }
    return build(negative, digits, fp);
}

std::string Currency::format(int decimals, char decimalSep, char thousandsSep) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const int64_t unit = kPow10[4 - decimals];
    // Rounded before the split, so a carry reaches the integer digits: 1.9999 with two decimals
    // becomes 200 and prints as 2,00.
    __int128 v = divRoundHalfAway(raw_, unit);   // value in units of 10^-decimals
    // The sign is taken after rounding, so -0.0040 with two decimals prints without a minus.
    bool negative = v < 0;
    if (negative) v = -v;
    __int128 intPart = v / kPow10[decimals];
    int64_t fracPart = static_cast<int64_t>(v % kPow10[decimals]);

    std::string ints;
    // Runs at least once, so an amount below one still gets its leading 0.
    do {
        ints.insert(ints.begin(), char('0' + int(intPart % 10)));
        intPart /= 10;
    } while (intPart > 0);
    if (thousandsSep) {
        // Goes from right to left, so an insertion does not shift the places still to come:
        // 1234567 is split at 4, then at 1.
        for (int pos = int(ints.size()) - 3; pos > 0; pos -= 3) ints.insert(ints.begin() + pos, thousandsSep);
    }
    std::string out;
    if (negative) out += '-';
    out += ints;
    if (decimals > 0) {
        out += decimalSep;
        std::string f = std::to_string(fracPart);
        // Restores the zeros that to_string drops: a fraction of 5 with two decimals is written
        // 05.
        out.append(decimals - f.size(), '0');
        out += f;
    }
    return out;
}

std::string Currency::format2() const
{
    return format(2, ',', 0);
}

std::string Currency::toDotString() const
{
    // The four decimals guarantee a point, which stops the trimming of zeros: 100.0000 shrinks to
    // "100." and then to "100", never to "1".
    std::string s = format(4, '.', 0);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

Currency Currency::operator*(Currency o) const
{
    // Both factors are scaled, so one scale is divided out again: 1.5 * 2 is 15000 * 20000 / 10000
    // = 30000. The 128-bit product cannot overflow.
    __int128 p = divRoundHalfAway((__int128)raw_ * o.raw_, kScale);
    if (!fitsInt64(p)) throw std::overflow_error("estouro no produto de moeda");
    return fromRaw(static_cast<int64_t>(p));
}

Currency Currency::operator/(Currency o) const
{
    if (o.raw_ == 0) throw std::domain_error("divisão por zero");
    // Scaled up before dividing to keep four decimals: 2 / 3 is 20000 * 10000 / 30000, rounded to
    // 6667, or 0.6667.
    __int128 n = (__int128)raw_ * kScale;
    __int128 d = o.raw_;
    // divRoundHalfAway needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) { n = -n; d = -d; }
    __int128 q = divRoundHalfAway(n, d);
    if (!fitsInt64(q)) throw std::overflow_error("estouro no quociente de moeda");
    return fromRaw(static_cast<int64_t>(q));
}

Currency Currency::roundTo(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    const int64_t unit = kPow10[4 - decimals];
    int64_t q = raw_ / unit;
    int64_t r = raw_ % unit;
    int64_t ar = r < 0 ? -r : r;
    // An exact half goes to the even neighbour, unlike in format: with two decimals 1.2450 stays
    // at 1.24 here but prints as 1,25. An odd quotient moves away from zero, so 1.2350 also gives
    // 1.24.
    if (2 * ar > unit || (2 * ar == unit && (q % 2 != 0)))
        q += raw_ < 0 ? -1 : 1;
    return fromRaw(q * unit);
}

} // namespace trandor
