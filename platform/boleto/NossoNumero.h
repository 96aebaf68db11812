// Check digits of the "nosso número" (the bank's number of a bank slip), one
// rule per bank as each bank publishes it. Every routine takes digits only.
#pragma once
#include <string>
#include <string_view>

namespace trandor::boleto {

// Banco do Brasil, agreements of 4 or 6 digits: agreement + sequence; "X" for 10.
std::string DvNossoNumeroBB(std::string_view base);
// Santander: the 12 (CNAB 240) or 7 (CNAB 400) digits of the number.
std::string DvNossoNumeroSantander(std::string_view base);
// CAIXA: "XY" + 15 digits.
std::string DvNossoNumeroCaixa(std::string_view base);
// Bradesco: wallet (2 digits) + number (11); "P" when the remainder is 1.
std::string DvNossoNumeroBradesco(std::string_view carteira, std::string_view numero);
// Itaú (and the agency/account check of its records): modulo 10, weights 2,1.
std::string DvModulo10(std::string_view base);
// Sicredi: cooperative (4) + post (2) + payee (5) + year (2) + byte (1) + sequence (5).
std::string DvNossoNumeroSicredi(std::string_view base);
// Sicoob: cooperative (4) + client (10) + number (7), constant 3197 from the left.
std::string DvNossoNumeroSicoob(std::string_view base);
// Banrisul: the two check digits ("NC") of the 8-digit number.
std::string DvNossoNumeroBanrisul(std::string_view numero);

} // namespace trandor::boleto
