// CT-e codes and conversions. For now the document model and layout version
// (the configuration decides everything by them); the other CT-e code tables
// join this unit with the document model.
#pragma once
#include <string>
#include <string_view>

namespace fisc::cte {

enum class TModeloCTe { moCTe, moCTeOS, moGTVe };
enum class TVersaoCTe { ve200, ve300, ve400 };

// "57", "67", "64".
std::string ModeloCTeToStr(TModeloCTe m);
// Case-insensitive, last match wins; unknown → moCTe with ok false.
TModeloCTe StrToModeloCTe(bool& ok, std::string_view s);
// "CTe", "CTeOS", "GTVe".
std::string ModeloCTeToNome(TModeloCTe m);

// "2.00", "3.00", "4.00".
std::string VersaoCTeToStr(TVersaoCTe v);
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s);
// 2.0, 3.0, 4.0.
double VersaoCTeToDbl(TVersaoCTe v);
// The member whose number equals the argument exactly; else ve200 with ok false.
TVersaoCTe DblToVersaoCTe(bool& ok, double d);

} // namespace fisc::cte
