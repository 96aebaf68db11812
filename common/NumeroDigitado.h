// Numbers as the clerk types or pastes them into money, percent and
// quantity fields (the screens' number editors read them through here).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/Currency.h"

namespace trandor {

// A number as the clerk types or pastes it, the Brazilian way: the comma is
// the decimal point and dots only mark thousands, wherever they stand
// ("2.000,00", "1.234.567,89", "2000,00", "0,5"): a dot never starts the
// decimals. Blanks, a leading "R$" and a trailing "%" are left out.
struct TNumeroDigitado {
    bool negativo = false;
    std::string inteiros;   // the digits before the comma
    std::string decimais;   // the digits after it
    bool virgula = false;   // the comma was typed
    bool pontoNoFim = false;   // the text ends with a thousands dot (typing goes on)
    bool Vazio() const { return inteiros.empty() && decimais.empty(); }
    // "1234.5" (no grouping, a dot before the decimals, "0" when empty).
    std::string FormaPonto() const;
};
// nullopt when the text cannot be the start of such a number: another
// character, a second comma or sign, a dot after the comma, two dots
// together, or a dot with no digit before it.
std::optional<TNumeroDigitado> LeNumeroDigitado(std::string_view Texto);
// The value of a typed number (more than 4 decimals rounded half away from
// zero); nullopt when the text is not such a number or has no digits.
std::optional<Currency> ValorDigitado(std::string_view Texto);
// The typed number with `Casas` decimals (0 to 4): half away from zero by
// the first digit left out, as money is rounded (ArredondaMoeda: "22,365"
// gives 22,37 with two), read from the digits as typed; nullopt as
// ValorDigitado, and when the whole part does not fit a Currency.
std::optional<Currency> ValorDigitadoComCasas(std::string_view Texto, int Casas);
// The typed number with `Casas` decimals (any number of them), half away
// from zero by the first digit left out, in the dot form ("-22.906847");
// nullopt when the text is not such a number or has no digits.
std::optional<std::string> TextoDigitadoComCasas(std::string_view Texto, int Casas);
// A value with `Casas` decimals (0 to 4), half away from zero: the money
// rule of ArredondaMoeda for two decimals, the same rule for the others.
Currency ArredondaCasas(Currency Valor, int Casas);

} // namespace trandor
