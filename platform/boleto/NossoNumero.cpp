/*
 * Computes check digits as weighted digit sums modulo 11 or 10, returned as text because some
 * remainders map to a letter. Each public routine passes its base through ExigeDigitos before
 * summing, so the loops can subtract '0' without testing, and an empty or non-digit base throws
 * std::invalid_argument. SomaPesos holds the rising-weight sum that the modulo 11 rules share
 * where their weights start at 2. No state is kept between calls.
 */
#include "platform/boleto/NossoNumero.h"

#include <stdexcept>

namespace trandor::boleto {

namespace {

void ExigeDigitos(std::string_view s) {
    if (s.empty()) throw std::invalid_argument("Nosso número vazio");
    for (char c : s)
        if (c < '0' || c > '9') throw std::invalid_argument("Nosso número com caractere não numérico: " + std::string(s));
}

// Sum of digit × weight, weights from `pesoMin` to `pesoMax` from the right, restarting.
int SomaPesos(std::string_view s, int pesoMin, int pesoMax) {
    int soma = 0, peso = pesoMin;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == pesoMax ? pesoMin : peso + 1;
    }
    return soma;
}

} // namespace

std::string DvNossoNumeroBB(std::string_view base) {
    ExigeDigitos(base);
    // Weights 9..2 from the right: the check digit is the remainder itself.
    int soma = 0, peso = 9;
    // For "12345" the sum is 5×9 + 4×8 + 3×7 + 2×6 + 1×5 = 115, and 115 % 11 gives "5".
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    int resto = soma % 11;
    return resto == 10 ? "X" : std::to_string(resto);
}

std::string DvNossoNumeroSantander(std::string_view base) {
    ExigeDigitos(base);
    int resto = SomaPesos(base, 2, 9) % 11;
    if (resto <= 1) return "0";
    if (resto == 10) return "1";
    return std::to_string(11 - resto);
}

std::string DvNossoNumeroCaixa(std::string_view base) {
    ExigeDigitos(base);
    int dv = 11 - SomaPesos(base, 2, 9) % 11;
    // Remainders 0 and 1 give 11 and 10, which do not fit one digit, so both become "0".
    return dv > 9 ? "0" : std::to_string(dv);
}

std::string DvNossoNumeroBradesco(std::string_view carteira, std::string_view numero) {
    std::string base = std::string(carteira) + std::string(numero);
    ExigeDigitos(base);
    int resto = SomaPesos(base, 2, 7) % 11;
    if (resto == 0) return "0";
    if (resto == 1) return "P";
    return std::to_string(11 - resto);
}

std::string DvModulo10(std::string_view base) {
    ExigeDigitos(base);
    int soma = 0, peso = 2;
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
        int p = (*it - '0') * peso;
        // A two-digit product counts as the sum of its digits: "85" gives 5×2 = 10, counted as 1,
        // plus 8×1, so 9 and the check digit "1".
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    int resto = soma % 10;
    return resto == 0 ? "0" : std::to_string(10 - resto);
}

std::string DvNossoNumeroSicredi(std::string_view base) {
    ExigeDigitos(base);
    int dv = 11 - SomaPesos(base, 2, 9) % 11;
    return dv >= 10 ? "0" : std::to_string(dv);
}

std::string DvNossoNumeroSicoob(std::string_view base) {
    ExigeDigitos(base);
    static constexpr int kConstante[] = {3, 1, 9, 7};
    int soma = 0;
    // Weights count from the left, so a dropped leading zero would shift the weight of each digit
    // after it.
    for (size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * kConstante[i % 4];
    int resto = soma % 11;
    return resto <= 1 ? "0" : std::to_string(11 - resto);
}

std::string DvNossoNumeroBanrisul(std::string_view numero) {
    ExigeDigitos(numero);
    int dv1 = std::stoi(DvModulo10(numero));
    // Ends by the second pass: raising the first digit adds 2 to the sum (remainder 1 becomes 3),
    // and wrapping 9 to 0 takes 18 off (remainder 5).
    for (;;) {
        std::string base = std::string(numero) + static_cast<char>('0' + dv1);
        int resto = SomaPesos(base, 2, 7) % 11;
        if (resto == 0) return base.substr(base.size() - 1) + "0";
        if (resto != 1) return std::to_string(dv1) + std::to_string(11 - resto);
        dv1 = (dv1 + 1) % 10;  // remainder 1 is not a digit: the first digit moves on and both are computed again
    }
}

} // namespace trandor::boleto
