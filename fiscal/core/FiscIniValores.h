// The value forms of the INI exchange of the fiscal documents (CT-e,
// MDF-e): how texts, integers, decimals, dates, date-times and times are
// written into and read from the INI text another program exchanges with
// us, and the numbering of repeated sections. The forms are fixed (not the
// machine's regional settings): decimals with a comma and no trailing
// zeros, dates DD/MM/YYYY, times hh:mm:ss; reading takes "." and "," alike
// ("1.234,56", "1234.56" and "1234,56" are the same number).
#pragma once
#include <string>
#include <string_view>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "common/IniFile.h"

namespace fisc::ini {

// n with `digitos` digits and leading zeros ("001").
std::string Numero(int n, int digitos = 3);

// Money and quantities: up to four decimals, comma, no trailing zeros.
std::string TextoDecimal(trandor::Currency v);
// Floating-point fields: the shortest text of the value, with a comma.
std::string TextoDecimal(double v);
// "DD/MM/YYYY" (the time of day is not written); empty for no date.
std::string TextoData(const trandor::DateTime& d);
// "DD/MM/YYYY hh:mm:ss"; empty for no date.
std::string TextoDataHora(const trandor::DateTime& d);
// "hh:mm:ss".
std::string TextoHora(const trandor::DateTime& d);

// Every "." and "," taken as the decimal separator, all but the last one
// dropped; 0 for empty or unreadable text. Money is rounded to 4 decimals.
trandor::Currency LerDecimal(std::string_view texto);
double LerFloat(std::string_view texto);
// "0" or empty: no date (the zero date-time). Otherwise day, month and year
// separated by "/", "-" or ".", optionally a blank and a time. A text that
// is no date raises std::invalid_argument.
trandor::DateTime LerDataHora(std::string_view texto);
// A time ("hh:mm" or "hh:mm:ss"; "0" is midnight) on the zero date; raises
// std::invalid_argument for a text that is no time.
trandor::DateTime LerHora(std::string_view texto);

// Writing: every value as the model holds it, empty ones included.
struct TEscritaIni {
    trandor::IniFile ini = trandor::IniFile::fromText("");
    void S(const std::string& sec, std::string_view chave, const std::string& v) { ini.WriteString(sec, chave, v); }
    void I(const std::string& sec, std::string_view chave, int v) { ini.WriteString(sec, chave, std::to_string(v)); }
    void D(const std::string& sec, std::string_view chave, trandor::Currency v) { ini.WriteString(sec, chave, TextoDecimal(v)); }
    void F(const std::string& sec, std::string_view chave, double v) { ini.WriteString(sec, chave, TextoDecimal(v)); }
    void Dt(const std::string& sec, std::string_view chave, const trandor::DateTime& v) { ini.WriteString(sec, chave, TextoData(v)); }
    void DT(const std::string& sec, std::string_view chave, const trandor::DateTime& v) { ini.WriteString(sec, chave, TextoDataHora(v)); }
    void H(const std::string& sec, std::string_view chave, const trandor::DateTime& v) { ini.WriteString(sec, chave, TextoHora(v)); }
    bool Existe(const std::string& sec) const { return ini.SectionExists(sec); }
    // The INI text with CR LF line ends and no blank line between sections.
    std::string Texto() const;
};

// Reading, with each form's default.
struct TLeituraIni {
    const trandor::IniFile& ini;
    std::string S(const std::string& sec, std::string_view chave, std::string_view padrao = {}) const
    {
        return ini.ReadString(sec, chave, padrao);
    }
    // A value that is not an integer gives the default.
    int I(const std::string& sec, std::string_view chave, int padrao = 0) const;
    trandor::Currency D(const std::string& sec, std::string_view chave) const { return LerDecimal(S(sec, chave)); }
    double F(const std::string& sec, std::string_view chave) const { return LerFloat(S(sec, chave)); }
    trandor::DateTime DT(const std::string& sec, std::string_view chave) const { return LerDataHora(S(sec, chave, "0")); }
    trandor::DateTime H(const std::string& sec, std::string_view chave) const { return LerHora(S(sec, chave, "0")); }
    bool Existe(const std::string& sec) const { return ini.SectionExists(sec); }
    bool Tem(const std::string& sec, std::string_view chave) const { return ini.ValueExists(sec, chave); }
    // The end key of a numbered list: "FIM" when the key is absent.
    std::string Fim(const std::string& sec, std::string_view chave) const { return S(sec, chave, "FIM"); }
};

// INI text (holding "[", "]" and "=") read into an IniFile; any other text
// raises std::runtime_error "String INI informada não é válida." (a text is
// never taken for a file name).
trandor::IniFile IniDeTexto(const std::string& texto);
// An INI file; "Arquivo: <nome> não encontrado." when there is none, "String
// INI informada não é válida." for an empty name (std::runtime_error).
trandor::IniFile IniDeArquivo(const std::string& caminho);

} // namespace fisc::ini
