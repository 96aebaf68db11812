// TArredondamento: rounding through the decimal text of the scaled value.
#include "common/Arredondamento.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

} // namespace

long double TArredondamento::Arrendondamento(long double Value, int Decimals) const
{
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 18) Decimals = 18;
    const long double p = std::pow(10.0L, Decimals);
    const long double a = through15Digits(Value * p);
    long double b = std::trunc(a);
    // The fraction decides as it is: 123.496 goes down, whatever its first
    // decimals would round to. An exact half goes to the even neighbour (toward
    // zero when negative); with no decimals a half goes away from zero.
    const long double f = a - b;
    if (f > 0.5L) {
        b += 1;
    } else if (f == 0.5L) {
        if (Decimals == 0 || std::fmod(std::fabs(b), 2.0L) == 1.0L) b += 1;
    } else if (f < -0.5L || (f == -0.5L && Decimals == 0)) {
        b -= 1;
    }
    return b / p;
}

} // namespace trandor
