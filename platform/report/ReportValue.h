// Values the report works with (the cells of the datasets it prints and the
// results of template expressions) and their display formats: the money,
// float and date masks the report templates use ("%2.2m", "%2.2f", ",0.00",
// "#0.00", "dd/mm/yyyy"). Texts follow the Brazilian locale: comma as the
// decimal separator, dot for thousands, "R$" for money.
#pragma once
#include "platform/dataset/Dataset.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::report {

using Value = platform::dataset::Value;

// Any fault of a template or of its evaluation. The message names the
// object (band, text, picture...) whose expression or settings failed.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Template names and words compared without regard to case (ASCII letters),
// and texts without their surrounding blanks.
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
std::string trimmed(std::string_view s);

bool isNull(const Value& v);
bool isNumeric(const Value& v);          // integer, float or money
bool isText(const Value& v);
std::string toText(const Value& v);      // the default display form
double toDouble(const Value& v);         // texts are parsed ("1.234,56" or "1234.56"); others 0
int64_t toInt(const Value& v);
bool toBool(const Value& v);             // "S", "SIM", "T", "TRUE", "1" and non-zero numbers are true
trandor::Currency toMoney(const Value& v);
// Day serial (30/12/1899 = 0) of a date, date-time or date text; nullopt otherwise.
std::optional<double> toDateSerial(const Value& v);

// Applies a display format; an empty format gives toText.
//   "%2.2m" money "R$ 1.234,56"; "%2.2f" fixed "1234,56"; "%2.2n" "1.234,56"; "%d" integer
//   "#0.00", ",0.00", "#,#0.00", "0" (FormatFloat masks)
//   "dd/mm/yyyy", "hh:nn:ss", "dd/mm/yyyy hh:nn" (date masks)
std::string formatValue(const Value& v, std::string_view format);
std::string formatFloatMask(std::string_view mask, double value);
std::string formatDateMask(std::string_view mask, double serial);

// Equality and order used by expressions and group breaks.
int compareValues(const Value& a, const Value& b);

} // namespace platform::report
