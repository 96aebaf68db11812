// Money and fixed-point decimals: a 64-bit integer scaled by 10^4, exact in
// every step (parsing, formatting, arithmetic). Never a double for money.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trandor {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static constexpr Currency fromInt(int64_t units) { return fromRaw(units * kScale); }
    // Nearest value to d at 4 decimals (ties away from zero).
    static Currency fromDouble(double d);

    // Parses "1.234,56", "1234,56", "1234.56", "-0,5", "12" (the Brazilian form
    // when the text has a comma; otherwise the dot is the decimal point).
    // Blanks around are ignored. More than 4 decimals are rounded half away from zero.
    static std::optional<Currency> parse(std::string_view text);
    // Parses only the dot form ("1234.5678", as JSON numbers and SQL use).
    static std::optional<Currency> parseDot(std::string_view text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }

    // "#0.00" with comma: two decimals (half away from zero), no thousands separator.
    std::string format2() const;
    // Fixed number of decimals (0..4), chosen decimal separator, optional thousands separator.
    std::string format(int decimals, char decimalSep = ',', char thousandsSep = 0) const;
    // Dot form with up to 4 decimals and no trailing zeros ("12.5", "3").
    std::string toDotString() const;

    Currency operator-() const { return fromRaw(-raw_); }
    Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    // Product and quotient rounded to 4 decimals, half away from zero (Delphi's Currency).
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency operator*(int64_t n) const { return fromRaw(raw_ * n); }

    // Rounds to `decimals` places, ties to even (the banker's rounding of Delphi's Round).
    Currency roundTo(int decimals) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    int64_t raw_ = 0;
};

} // namespace trandor
