// The value a field of the fiscal XML carries between a model and the
// writer or reader: empty, text, integer, floating point, Boolean, Currency
// or date-time (the zero date-time, 30/12/1899 00:00, stands for "no date").
// Conversions follow the fiscal layouts' needs: integers and decimals read
// from text, dates from ISO or Brazilian text; a value that cannot be
// converted raises std::invalid_argument.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/Currency.h"
#include "common/DateTime.h"

namespace fisc {

class TVariante {
public:
    using Valor = std::variant<std::monostate, std::string, int64_t, double, bool, trandor::Currency,
                               trandor::DateTime>;

    TVariante() = default;
    TVariante(const char* s) : v_(std::string(s ? s : "")) {}
    TVariante(std::string s) : v_(std::move(s)) {}
    TVariante(std::string_view s) : v_(std::string(s)) {}
    template <std::integral T>
    TVariante(T n)
    {
        if constexpr (std::same_as<T, bool>) v_ = n;
        else v_ = static_cast<int64_t>(n);
    }
    TVariante(double d) : v_(d) {}
    TVariante(float d) : v_(static_cast<double>(d)) {}
    TVariante(trandor::Currency c) : v_(c) {}
    TVariante(trandor::DateTime dt) : v_(dt) {}
    TVariante(trandor::Date d) : v_(trandor::DateTime{d, {}}) {}
    // A time alone sits on the zero date.
    TVariante(trandor::Time t) : v_(trandor::DateTime{trandor::Date{}, t}) {}

    bool Vazio() const { return std::holds_alternative<std::monostate>(v_); }
    const Valor& valor() const { return v_; }

    // Text form: integers in decimal, floating point in the shortest form with
    // '.', Booleans "True"/"False", date-times "YYYY-MM-DDThh:mm:ss" (a zero
    // date-time gives the empty text only when it is empty).
    std::string AsString() const;
    int64_t AsInt64() const;      // text must be an integer
    int AsInteger() const;
    double AsFloat() const;       // text with '.' or ',' as decimal separator
    trandor::Currency AsCurrency() const;
    trandor::DateTime AsDateTime() const;  // text ISO or DD/MM/YYYY; a number is a day serial
    bool AsBoolean() const;       // "true"/"false" (any case), numbers (non-zero is true)

private:
    Valor v_;
};

// Fixed decimals, ties away from zero on the decimal form of the value (not
// on its binary approximation), no thousands separator.
std::string FormatarDecimal(double valor, int casas, char separador = '.');
std::string FormatarDecimal(trandor::Currency valor, int casas, char separador = '.');

} // namespace fisc
