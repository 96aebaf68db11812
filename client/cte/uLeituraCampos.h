// Reading the CT-e rows as the builders need them: a field that is missing
// or NULL reads as empty, money and quantities from the wire's "0,00" texts
// or numbers, dates and times only when they hold a value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "platform/dataset/Dataset.h"

namespace trandor::client::cte_campos {

using platform::dataset::Dataset;

std::string Txt(Dataset& ds, std::string_view campo);
int64_t Int(Dataset& ds, std::string_view campo);
trandor::Currency Moeda(Dataset& ds, std::string_view campo);
// The date of a field when it converts to a date after 30/12/1899.
std::optional<trandor::DateTime> Data(Dataset& ds, std::string_view campo);
// The time of a field when it converts to a time after midnight.
std::optional<trandor::DateTime> Hora(Dataset& ds, std::string_view campo);
// The emission date and time of a document's row: the stored date with the
// stored time of day (the present time of day of `agora` when the row has
// none); `agora` itself when the row has no date.
trandor::DateTime DataHoraEmissao(Dataset& ds, std::string_view campoData, std::string_view campoHora,
                                  const trandor::DateTime& agora);

// The text of a field in a raw row of the dataset (a grid's model row);
// empty when the field or the row is missing or the value is not text or
// a whole number.
std::string TxtDaLinha(Dataset& ds, int linha, std::string_view campo);

std::string Trim(std::string_view s);
std::string Maiusculas(std::string_view s);
// The first n characters (UTF-8).
std::string Primeiros(std::string_view s, std::size_t n);
// The text as an integer; 0 when it is not a number.
int ParaInt(std::string_view s);
// An items-combo code as an integer; throws when it is not a number.
int CodigoNumerico(const std::string& s);
// The same, with 0 for a code that is not a number.
int CodigoOuZero(const std::string& s);
// An access key of a fiscal document: 44 digits whose check digit agrees.
bool ChaveAcessoValida(std::string_view chave);

} // namespace trandor::client::cte_campos
