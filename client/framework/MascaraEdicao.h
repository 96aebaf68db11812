// Edit masks of the system, written in the original's notation
// ("00\.000\-000;0;_": mask; 0 = literals not kept; blank character), and
// their translation into Qt's input-mask language, plus the display of a
// stored value (literals left out) through such a mask.
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace trandor::client {

// Masks the Parts name.
inline constexpr const char* kMascaraCep = "00\\.000\\-000;0;_";
inline constexpr const char* kMascaraCepEdicao = "!99999-999;0; ";
inline constexpr const char* kMascaraCPF = "000\\.000\\.000\\-00;0;_";
inline constexpr const char* kMascaraCNPJ = "00\\.000\\.000\\/0000-00;0;_";
inline constexpr const char* kMascaraPlaca = "!LLL-9A99;0; ";
inline constexpr const char* kMascaraCfop = "!9.999;0; ";
inline constexpr const char* kMascaraFone11 = "!(99)99999-9999;0; ";
inline constexpr const char* kMascaraFone10 = "!(99)9999-99999;0; ";
inline constexpr const char* kMascaraFoneLongo = "\\(00\\)000000000;0;_";

struct MascaraQt {
    QString mascara;          // Qt input mask, blank character included (";c")
    bool guardaLiterais = true;
};

// "00\.000\-000;0;_" -> "99.999-999;_". Digits: 0 -> 9 (required), 9 -> 0
// (optional); letters L/l -> A/a; alphanumerics A/a -> N/n; any C/c -> X/x;
// > < and <> keep their case meaning; "!" (blanks trimmed on the left) has no
// Qt counterpart and is dropped; literals that Qt reads as mask characters are escaped.
MascaraQt ConverteMascara(std::string_view mascaraOriginal);

// The stored characters (no literals) laid into the mask: "01001000" through
// the postal-code mask gives "01.001-000". Characters beyond the mask are
// appended; an empty value gives an empty text.
QString AplicaMascara(std::string_view mascaraOriginal, const QString& valor);

} // namespace trandor::client
