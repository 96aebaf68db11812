// The text formats of the DACTE and DAMDFE prints, fixed in Brazilian
// Portuguese whatever the machine's regional settings: digits, access key in
// groups of four, CNPJ/CPF, postal code, phone masks, document number, city
// names without accents, dates, money and the splitting of observation
// texts at ";". Pure functions; nothing here throws on odd input.
#pragma once
#include <string>
#include <string_view>

#include "common/Currency.h"
#include "common/DateTime.h"

namespace fisc::impressao {

// The characters 0 to 9 of the text, in order.
std::string Digitos(std::string_view s);
// The digits cut into groups of four joined by one blank.
std::string ChaveEmGrupos(std::string_view chave);
// None: empty; 14 digits: 99.999.999/9999-99; any other count: padded or cut to 11, 999.999.999-99.
std::string FormatarCNPJouCPF(std::string_view doc);
std::string FormatarCNPJ(std::string_view doc);   // padded or cut to 14
std::string FormatarCPF(std::string_view doc);    // padded or cut to 11
// 99999-999 for a code above zero; empty otherwise (comZero: "00000-000").
std::string FormatarCEP(int cep, bool zeroComoCodigo = false);
// "(11)3333-4444", "(11)98765-4321", "0800-123-4567", "+55(11)3333-4444"; "0" or nothing gives "".
std::string FormatarFone(std::string_view fone);
// The number padded or cut to 9 digits, 999.999.999.
std::string FormatarNumeroDocumento(long long numero);
// Upper case without accents: accented letters become their base letter,
// other non-ASCII characters a blank; only letters, digits, blank and hyphen stay.
std::string RemoverAcentosMaiusculas(std::string_view s);
bool DataVazia(const trandor::DateTime& d);
// "dd/mm/yyyy" (empty for a date not set).
std::string FormatarData(const trandor::DateTime& d);
// "dd/mm/yyyy hh:nn:ss" (empty for a date not set).
std::string FormatarDataHora(const trandor::DateTime& d);
// "#,#0.00": thousands separators, two decimals.
std::string FormatarValor(trandor::Currency v);
// Splits at every ";" (a piece in double quotes is kept whole, without its
// quotes); each piece becomes a line ended by CR LF. A blank text gives "".
// With `aparar` every piece is trimmed.
std::string QuebrarLinhas(std::string_view texto, bool aparar = false);
// Characters [inicio, inicio+tamanho) counted from 1 of the key's digits
// (shorter when the key is short).
std::string ParteChave(std::string_view chave, int inicio, int tamanho);

} // namespace fisc::impressao
