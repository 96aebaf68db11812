#include "fiscal/core/FiscValidador.h"

#include <gtest/gtest.h>

#include <string>

using namespace fisc;

namespace {
bool ieValida(const std::string& ie, const std::string& uf)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docInscEst, ie, uf).empty();
}

// Changes the last digit of the number (keeps punctuation).
std::string trocaUltimoDigito(std::string s)
{
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (*it >= '0' && *it <= '9') { *it = *it == '9' ? '0' : static_cast<char>(*it + 1); break; }
    return s;
}
} // namespace

TEST(FiscValidador, CNPJ)
{
    for (const char* ok : {"11222333000181", "11.222.333/0001-81", "33000167000101", "00000000000191"})
        EXPECT_TRUE(TFiscValidador::ValidarCNPJ(ok).empty()) << ok;
    for (const char* ruim : {"11222333000182", "1122233300018", "112223330001811", "00000000000000",
                             "11111111111111", "11a22333000181", ""})
        EXPECT_FALSE(TFiscValidador::ValidarCNPJ(ruim).empty()) << ruim;
    EXPECT_EQ(TFiscValidador::Validar(TFiscValTipoDocto::docCNPJ, ""), "CNPJ não informado");
}

TEST(FiscValidador, CPF)
{
    for (const char* ok : {"11144477735", "111.444.777-35", "52998224725"})
        EXPECT_TRUE(TFiscValidador::ValidarCPF(ok).empty()) << ok;
    for (const char* ruim : {"11144477736", "11144477725", "1114447773", "11111111111", "00000000000"})
        EXPECT_FALSE(TFiscValidador::ValidarCPF(ruim).empty()) << ruim;
}

// One published example per state, checked by hand against each state's rule.
TEST(FiscValidador, InscricaoEstadualPorEstado)
{
    struct Caso { const char* uf; const char* ie; };
    const Caso casos[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"},        {"AP", "030123459"},
        {"BA", "123456-63"},         {"BA", "1000003-06"},       {"CE", "06000001-5"},
        {"DF", "07300001001-09"},    {"GO", "10.987.654-7"},     {"MA", "120000385"},
        {"MT", "0013000001-9"},      {"MT", "130000019"},        {"MG", "062.307.904/0081"},
        {"PA", "15-999999-5"},       {"PB", "06000001-5"},       {"PR", "123.45678-50"},
        {"PE", "0321418-40"},        {"PE", "18.1.001.0000004-9"}, {"PI", "19.301.656-7"},
        {"RJ", "99.999.99-3"},       {"RN", "20.040.040-1"},     {"RN", "20.0.040.040-0"},
        {"RS", "224/3658792"},       {"RO", "0000000062521-3"},  {"RO", "101.62521-3"},
        {"RR", "24006628-1"},        {"SC", "251.040.852"},      {"SP", "110.042.490.114"},
        {"SP", "P-01100424.3/002"},  {"SE", "27123456-3"},       {"TO", "29.01.022783-6"},
        // Worked by hand with the state rule (weights 9..2, modulo 11):
        // AM 1,2,3,4,5,6,7,8 → sum 156, 156 mod 11 = 2 → 9.
        {"AM", "123456789"},
        // ES the same sum → 9; MS starts with 28: 2,8,0,0,0,0,0,1 → 84, 84 mod 11 = 7 → 4.
        {"ES", "123456789"},         {"MS", "280000014"},
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(ieValida(c.ie, c.uf)) << c.uf << " " << c.ie;
        if (std::string(c.ie).front() != 'P') {
            EXPECT_FALSE(ieValida(trocaUltimoDigito(c.ie), c.uf)) << c.uf << " " << c.ie << " altered";
        }
    }
    // The rural producer's check digit is the ninth digit; the last three are not checked.
    EXPECT_FALSE(ieValida("P-01100424.4/002", "SP"));
}

TEST(FiscValidador, InscricaoEstadualCasosEspeciais)
{
    EXPECT_TRUE(ieValida("ISENTO", "SP"));
    EXPECT_TRUE(ieValida("isento", "RS"));
    EXPECT_FALSE(ieValida("", "SP"));
    EXPECT_FALSE(ieValida("110042490114", "XX"));      // unknown state
    EXPECT_FALSE(ieValida("110042490114", "RS"));      // SP number in RS
    EXPECT_FALSE(ieValida("11004249011A", "SP"));      // letter
    EXPECT_FALSE(ieValida("250000003", "AL"));         // AL must start with 24
    EXPECT_FALSE(ieValida("241000005", "AL"));         // company kind 1 does not exist
    EXPECT_FALSE(ieValida("29.04.022783-6", "TO"));    // kind 04 does not exist
    EXPECT_EQ(TFiscValidador::Validar(TFiscValTipoDocto::docInscEst, "123", "ZZ"), "UF inválida");
}

TEST(FiscValidador, GTINAndPrefix)
{
    for (const char* ok : {"7891000315507", "78935761", "036000291452", "17891000315504"})
        EXPECT_TRUE(TFiscValidador::ValidarGTIN(ok).empty()) << ok;
    for (const char* ruim : {"7891000315508", "789100031550", "SEM GTIN", "123456789012345"})
        EXPECT_FALSE(TFiscValidador::ValidarGTIN(ruim).empty()) << ruim;
    EXPECT_TRUE(TFiscValidador::ValidarPrefixoGTIN("7891000315507").empty());   // 789 Brazil
    EXPECT_TRUE(TFiscValidador::ValidarPrefixoGTIN("036000291452").empty());    // UPC
    EXPECT_TRUE(TFiscValidador::ValidarPrefixoGTIN("9788535902778").empty());   // ISBN
    EXPECT_FALSE(TFiscValidador::ValidarPrefixoGTIN("2001234567893").empty());  // restricted 200
    EXPECT_FALSE(TFiscValidador::ValidarPrefixoGTIN("9801234567896").empty());  // refund 980
}

TEST(FiscCalcDigito, Modulo11)
{
    // Remainder 0 or 1 gives 0; remainder 2 gives 9.
    EXPECT_EQ(TFiscCalcDigito::Modulo11("0"), 0);
    EXPECT_EQ(TFiscCalcDigito::Modulo11("6"), 0);    // 12 mod 11 = 1 → 0
    EXPECT_EQ(TFiscCalcDigito::Modulo11("5"), 1);    // 10 mod 11 = 10 → 1
    EXPECT_EQ(TFiscCalcDigito::Modulo11("1"), 9);    // 2 mod 11 = 2 → 9
    EXPECT_EQ(TFiscCalcDigito::Modulo11("112223330001"), 8);
    EXPECT_EQ(TFiscCalcDigito::Modulo11("1122233300018"), 1);
}

// The alphanumeric CNPJ issued since July 2026: twelve letters or digits and
// two check digits over each character's code minus 48. The authority's
// published example is 12.ABC.345/01DE-35.
TEST(FiscValidador, CNPJAlfanumerico)
{
    struct Caso {
        const char* cnpj;
        bool valido;
    };
    const Caso casos[] = {
        {"12.ABC.345/01DE-35", true},   // the authority's example, printed
        {"12ABC34501DE35", true},       // and bare
        {"12abc34501de35", true},       // letters of either case
        {"12ABC34501DE36", false},      // wrong second check digit
        {"12ABC34501DE45", false},      // wrong first check digit
        {"12ABC34501D35", false},       // short
        {"12ABC34501DEA5", false},      // a letter in a check-digit place
        {"12ABC34501DE3", false},
        {"12ABC*4501DE35", false},      // a character that is neither
    };
    for (const auto& c : casos)
        EXPECT_EQ(TFiscValidador::ValidarCNPJ(c.cnpj).empty(), c.valido) << c.cnpj;
    EXPECT_EQ(TFiscCalcDigito::Modulo11Alfanumerico("12ABC34501DE"), 3);
    EXPECT_EQ(TFiscCalcDigito::Modulo11Alfanumerico("12ABC34501DE3"), 5);
    // On digits alone it is the numeric rule.
    EXPECT_EQ(TFiscCalcDigito::Modulo11Alfanumerico("112223330001"), TFiscCalcDigito::Modulo11("112223330001"));
    EXPECT_EQ(SomenteAlfanumericos("12.abc.345/01DE-35"), "12ABC34501DE35");
}
