// TArredondamento: rounding through the decimal text of the scaled value.
#include "common/Arredondamento.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace trandor {

namespace {

// The value written with 15 significant digits and read back: 100.49999999999999
// becomes 100.5.
long double through15Digits(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", v);
    return std::strtold(buf, nullptr);
}

// `f` (|f| < 1) written with `decimals` places, rounding half away from zero
// on its decimal digits (as a "0.00" mask does), and read back.
long double roundFraction(long double f, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lf", std::fabs(f));   // "0.496000000000009"
    std::string s = buf;
    const size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1);   // integer digits then 15 decimals
    const size_t keep = dot + static_cast<size_t>(decimals);      // digits kept
    bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    // Propagate the carry.
    for (size_t i = digits.size(); up && i > 0; --i) {
        if (digits[i - 1] == '9') digits[i - 1] = '0';
        else { ++digits[i - 1]; up = false; }
    }
    if (up) digits.insert(digits.begin(), '1');
    const size_t intLen = digits.size() - static_cast<size_t>(decimals);
    std::string text = digits.substr(0, intLen) + "." + digits.substr(intLen);
    long double g = std::strtold(text.c_str(), nullptr);
    return f < 0 ? -g : g;
}

} // namespace

long double TArredondamento::Arrendondamento(long double Value, int Decimals) const
{
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 18) Decimals = 18;
    const long double p = std::pow(10.0L, Decimals);
    const long double a = through15Digits(Value * p);
    long double b = std::trunc(a);
    const long double f = a - b;
    const long double g = roundFraction(f, Decimals);
    if (g > 0.5L) {
        b += 1;
    } else if (g == 0.5L) {
        if (std::fmod(std::fabs(b), 2.0L) == 1.0L) b += 1;
    } else if (g < -0.5L) {
        b -= 1;
    }
    return b / p;
}

} // namespace trandor
