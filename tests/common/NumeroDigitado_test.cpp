#include "common/NumeroDigitado.h"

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
