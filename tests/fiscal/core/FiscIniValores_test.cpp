// The value forms of the fiscal INI exchange: decimals with either
// separator, dates with any of three separators, times, and the text form.
#include "fiscal/core/FiscIniValores.h"

#include <gtest/gtest.h>

using namespace fisc::ini;
using trandor::Currency;
using trandor::DateTime;

// The separator is decided by what else is in the text. A dot followed by a comma groups
// thousands, so 1.234,56 is 1234.56, while a lone dot is the decimal mark.
TEST(IniValores, Decimais)
{
    struct Caso { const char* texto; const char* valor; };
    // 0,00005 rounds up at the fourth place to 0.0001. Text that is not wholly a number, such as
    // 12x, gives 0 instead of throwing or keeping its leading digits.
    for (const Caso& c : {Caso{"1.234,56", "1234.56"}, Caso{"1234.56", "1234.56"}, Caso{"1234,56", "1234.56"},
                          Caso{"1.234.567,8", "1234567.8"}, Caso{"0,00005", "0.0001"}, Caso{"-2,5", "-2.5"},
                          Caso{"", "0"}, Caso{"abc", "0"}, Caso{"12x", "0"}})
        EXPECT_EQ(LerDecimal(c.texto), *Currency::parseDot(c.valor)) << c.texto;
    EXPECT_DOUBLE_EQ(LerFloat("1.234,5"), 1234.5);
    EXPECT_EQ(TextoDecimal(*Currency::parseDot("1500.00")), "1500");
    EXPECT_EQ(TextoDecimal(*Currency::parseDot("1200.5")), "1200,5");
    EXPECT_EQ(TextoDecimal(0.125), "0,125");
}

TEST(IniValores, DatasEHoras)
{
    const DateTime d{trandor::Date{2024, 3, 15}, {}};
    for (const char* t : {"15/03/2024", "15-03-2024", "15.03.2024"}) EXPECT_EQ(LerDataHora(t), d) << t;
    EXPECT_EQ(LerDataHora("15/03/2024 10:30:05"), (DateTime{trandor::Date{2024, 3, 15}, trandor::Time{10, 30, 5}}));
    // A lone zero stands for no date and gives the default DateTime, unlike unreadable text, which
    // throws.
    EXPECT_EQ(LerDataHora("0"), DateTime{});
    EXPECT_EQ(LerDataHora(""), DateTime{});
    EXPECT_THROW(LerDataHora("ontem"), std::invalid_argument);
    // The shape is right but February has no day 31, so the calendar is checked as well as the
    // format.
    EXPECT_THROW(LerDataHora("31/02/2024"), std::invalid_argument);
    EXPECT_EQ(LerHora("0"), DateTime{});
    EXPECT_EQ(LerHora("08:15").time, (trandor::Time{8, 15, 0}));
    EXPECT_THROW(LerHora("oito"), std::invalid_argument);
    EXPECT_EQ(TextoData(DateTime{trandor::Date{2024, 3, 15}, trandor::Time{10, 30, 0}}), "15/03/2024");
    EXPECT_EQ(TextoData(DateTime{}), "");
    EXPECT_EQ(TextoHora(DateTime{trandor::Date{}, trandor::Time{7, 5, 9}}), "07:05:09");
}

TEST(IniValores, TextoEArquivo)
{
    TEscritaIni w;
    w.S("a", "x", "1");
    w.I("b", "y", 2);
    EXPECT_EQ(w.Texto(), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
    // The names were written in lower case and are read in upper case: lookup ignores case for
    // section and key.
    EXPECT_EQ(IniDeTexto(w.Texto()).ReadString("B", "Y"), "2");
    EXPECT_THROW(IniDeTexto("/etc/hosts"), std::runtime_error);
    EXPECT_THROW(IniDeArquivo(""), std::runtime_error);
    const TLeituraIni r{IniDeTexto("[s]\r\nn=12\r\nm=1.5\r\nv=\r\n")};
    EXPECT_EQ(r.I("s", "n"), 12);
    // 1.5 is not an integer, so the caller's default of 7 comes back, not a truncated 1.
    EXPECT_EQ(r.I("s", "m", 7), 7);
    // FIM marks a key that is absent; a key that is present with no value does not get it.
    EXPECT_EQ(r.Fim("s", "falta"), "FIM");
    EXPECT_EQ(r.Fim("s", "v"), "");
}
