#include "common/NumeroDigitado.h"
#include "common/uFuncoes.h"

#include <gtest/gtest.h>

using namespace trandor;

// What the clerk types into a money, percent or quantity field: the comma
// is the decimal point, dots mark thousands only (never decimals).
TEST(Numeros, ValorDigitadoComoOBalconistaDigita)
{
    struct Caso {
        const char* texto;
        const char* valor;   // nullptr: not a number
    } casos[] = {
        {"2.000,00", "2000"},
        {"2000,00", "2000"},
        {"1.234.567,89", "1234567.89"},
        {"0,5", "0.5"},
        {"12,00", "12"},
        {"6,159", "6.159"},
        {"2.000", "2000"},            // a dot alone is a thousands mark
        {"6.159", "6159"},
        {"1.234", "1234"},
        {"-1.234,5", "-1234.5"},
        {"  R$ 1.234,56 ", "1234.56"},   // pasted from a statement
        {"R$\xC2\xA0" "1.234,56", "1234.56"},
        {"-R$ 10,00", "-10"},
        {"12,5%", "12.5"},
        {"7", "7"},
        {",5", "0.5"},
        {"1,23456", "1.2346"},       // past four decimals: rounded
        {"", nullptr},
        {"-", nullptr},
        {"1,234.56", nullptr},       // the dot after the comma
        {"1.234,56,7", nullptr},
        {".5", nullptr},             // no thousands before the mark
        {"1..000", nullptr},
        {"2.,5", nullptr},
        {"12a", nullptr},
        {"--1", nullptr},
    };
    for (const auto& c : casos) {
        const auto v = ValorDigitado(c.texto);
        if (!c.valor) {
            EXPECT_FALSE(v) << c.texto << " deu " << v->toDotString();
            continue;
        }
        ASSERT_TRUE(v) << c.texto;
        EXPECT_EQ(v->toDotString(), c.valor) << c.texto;
    }
}

// While typing: a text on its way to a number is a number still.
TEST(Numeros, NumeroDigitadoAMeioCaminho)
{
    auto n = LeNumeroDigitado("2.");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->pontoNoFim);
    EXPECT_EQ(n->FormaPonto(), "2");
    n = LeNumeroDigitado("2.000,");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->virgula);
    EXPECT_EQ(n->FormaPonto(), "2000");
    n = LeNumeroDigitado("-");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->Vazio());
    EXPECT_FALSE(LeNumeroDigitado("2,0."));
}

// A number typed with more decimals than its column holds, rounded to them
// as money is: half away from zero by the first digit left out.
TEST(Numeros, NumeroDigitadoComAsCasasDaColuna)
{
    struct Caso {
        const char* texto;
        int casas;
        const char* valor;   // nullptr: not a number
    } casos[] = {
        {"38,459", 2, "38.46"},   {"38,459", 4, "38.459"},   {"1.234,567", 2, "1234.57"},
        {"22,365", 2, "22.37"},   {"22,364", 2, "22.36"},    {"-22,365", 2, "-22.37"},
        {"6,5432", 4, "6.5432"},  {"6,54325", 4, "6.5433"},  {"6,54324999", 4, "6.5432"},
        {"0,005", 2, "0.01"},     {"0,0049", 2, "0"},        {"9,995", 2, "10"},
        {"12", 2, "12"},          {"2,5", 0, "3"},           {"-2,5", 0, "-3"},
        {"1.234.567.890.123,45", 2, "1234567890123.45"},
        {"123456789012345", 2, nullptr},   // more than a Currency holds
        {"", 2, nullptr},         {"abc", 2, nullptr},
    };
    for (const auto& c : casos) {
        const auto v = ValorDigitadoComCasas(c.texto, c.casas);
        if (!c.valor) {
            EXPECT_FALSE(v) << c.texto;
            continue;
        }
        ASSERT_TRUE(v) << c.texto;
        EXPECT_EQ(v->toDotString(), c.valor) << c.texto << " com " << c.casas;
    }
}

// The same rule on a computed value: for two decimals it is ArredondaMoeda's.
TEST(Numeros, ArredondaCasasComoDinheiro)
{
    for (const char* t : {"22.365", "22.3649", "-1.005", "-1.0049", "0.005", "1538.36", "7.4550", "-0.0001"}) {
        const Currency c = *Currency::parseDot(t);
        EXPECT_EQ(ArredondaCasas(c, 2), ArredondaMoeda(c)) << t;
    }
    EXPECT_EQ(ArredondaCasas(*Currency::parseDot("6.15945"), 3).toDotString(), "6.16");    // 6.1595 at four
    EXPECT_EQ(ArredondaCasas(*Currency::parseDot("6.1594"), 3).toDotString(), "6.159");
    EXPECT_EQ(ArredondaCasas(*Currency::parseDot("-6.1595"), 3).toDotString(), "-6.16");
    EXPECT_EQ(ArredondaCasas(*Currency::parseDot("2.5"), 0).toDotString(), "3");
    EXPECT_EQ(ArredondaCasas(*Currency::parseDot("7.4551"), 4).toDotString(), "7.4551");
}

// Past four decimals (coordinates of six) the typed digits are rounded as
// text, the same rule, no Currency in between.
TEST(Numeros, TextoDigitadoComMaisDeQuatroCasas)
{
    struct Caso {
        const char* texto;
        int casas;
        const char* valor;   // nullptr: not a number
    } casos[] = {
        {"-22,906847", 6, "-22.906847"}, {"-22,9068465", 6, "-22.906847"}, {"-43,1728964", 6, "-43.172896"},
        {"1,5", 6, "1.500000"},          {"9,9999995", 6, "10.000000"},    {"0,0000004", 6, "0.000000"},
        {"-0,0000004", 6, "0.000000"},   {"38,459", 2, "38.46"},           {"1.234,567", 0, "1235"},
        {"", 6, nullptr},                {"x", 6, nullptr},
    };
    for (const auto& c : casos) {
        const auto v = TextoDigitadoComCasas(c.texto, c.casas);
        if (!c.valor) {
            EXPECT_FALSE(v) << c.texto;
            continue;
        }
        ASSERT_TRUE(v) << c.texto;
        EXPECT_EQ(*v, c.valor) << c.texto << " com " << c.casas;
    }
}
