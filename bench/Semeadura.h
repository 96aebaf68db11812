// What the benchmarks seed their databases with: documents that pass the
// checks a real register would apply (check digits, one per party), so a
// seed never trips the database's uniqueness rules.
#pragma once
#include <string>

namespace trandor::bench {

// The n-th CNPJ of the seeds (n from 0 to 89,999,999): root 10000000 + n,
// branch 0001, with its two check digits.
inline std::string CNPJValido(long n)
{
    std::string s = std::to_string(10000000 + n) + "0001";
    for (const int tamanho : {12, 13}) {
        int soma = 0;
        for (int i = 0, peso = tamanho - 7; i < tamanho; ++i) {
            soma += (s[static_cast<std::size_t>(i)] - '0') * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int resto = soma % 11;
        s += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    }
    return s;
}

} // namespace trandor::bench
