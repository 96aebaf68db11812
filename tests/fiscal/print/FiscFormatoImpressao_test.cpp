/*
 * Checks the print formatting functions by comparing whole output strings. A table drives the
 * functions that take one text and return one, while direct calls cover numbers, dates, access
 * keys and calls with an extra flag. The two tests share no state, so a case can be added to
 * either alone.
 */
#include "fiscal/print/FiscFormatoImpressao.h"

#include <gtest/gtest.h>

using namespace fisc::impressao;

TEST(FiscFormatoImpressao, DocumentsPhonesAndPostalCodes)
{
    struct Caso { std::string (*f)(std::string_view); const char* entrada; const char* saida; };
    // Short input is padded with zeros on the left and long input is cut from the right:
    // "123456789" becomes 00123456789 and prints as 001.234.567-89, while the 16-digit text keeps
    // its first 11 digits.
    const Caso casos[] = {
        {FormatarCNPJouCPF, "12345678000195", "12.345.678/0001-95"},
        {FormatarCNPJouCPF, "123456789", "001.234.567-89"},
        {FormatarCNPJouCPF, "", ""},
        {FormatarCNPJouCPF, "12.345.678/0001-95", "12.345.678/0001-95"},
        {FormatarCNPJouCPF, "1234567890123456", "123.456.789-01"},
        {FormatarCNPJ, "123", "00.000.000/0001-23"},
        {FormatarCPF, "52998224725", "529.982.247-25"},
        {FormatarFone, "(11) 3333-4444", "(11)3333-4444"},
        {FormatarFone, "011 98765 4321", "(11)98765-4321"},
        {FormatarFone, "0800 123 4567", "0800-123-4567"},
        {FormatarFone, "0", ""},
        {FormatarFone, "", ""},
        {FormatarFone, "33334444", "3333-4444"},
        {FormatarFone, "987654321", "98765-4321"},
        {FormatarFone, "551133334444", "+55(11)3333-4444"},
        {FormatarFone, "5511987654321", "+55(11)98765-4321"},
        {FormatarFone, "123", "0000-0123"},
        {RemoverAcentosMaiusculas, "SÃO JOÃO D'ALIANÇA", "SAO JOAO DALIANCA"},
        {RemoverAcentosMaiusculas, "Mogi-Guaçu ñandú ÿ", "MOGI-GUACU NANDU Y"},
        {RemoverAcentosMaiusculas, "Área € 1", "AREA   1"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.f(c.entrada), c.saida) << c.entrada;
}

TEST(FiscFormatoImpressao, NumbersKeysDatesAndLines)
{
    EXPECT_EQ(FormatarCEP(1310100), "01310-100");
    EXPECT_EQ(FormatarCEP(0), "");
    EXPECT_EQ(FormatarCEP(0, true), "00000-000");
    EXPECT_EQ(FormatarNumeroDocumento(1234), "000.001.234");
    // Ten digits do not fit the nine-digit mask, so the last one is dropped.
    EXPECT_EQ(FormatarNumeroDocumento(1234567890), "123.456.789");
    EXPECT_EQ(ChaveEmGrupos("CTe35190212345678000195570010000012341000012345"),
              "3519 0212 3456 7800 0195 5700 1000 0012 3410 0001 2345");
    const std::string chave = "35190212345678000195570010000012341000012345";
    // Positions count from 1: characters 21 and 22 of the key are "57".
    EXPECT_EQ(ParteChave(chave, 21, 2), "57");
    EXPECT_EQ(ParteChave(chave, 23, 3), "001");
    EXPECT_EQ(ParteChave(chave, 26, 9), "000001234");
    // Characters 3 to 6 hold year before month, so "1902" is read in two cuts to print 02/19.
    EXPECT_EQ(ParteChave(chave, 5, 2) + "/" + ParteChave(chave, 3, 2), "02/19");
    EXPECT_EQ(ParteChave("ABC", 23, 3), "");   // a malformed key cuts to nothing, never throws
    EXPECT_EQ(FormatarData(trandor::DateTime{trandor::Date{2024, 3, 5}, {}}), "05/03/2024");
    EXPECT_EQ(FormatarData(trandor::DateTime{}), "");
    EXPECT_EQ(FormatarDataHora(trandor::DateTime{trandor::Date{2024, 3, 5}, trandor::Time{9, 7, 1}}), "05/03/2024 09:07:01");
    EXPECT_EQ(FormatarValor(*trandor::Currency::parseDot("1234567.895")), "1.234.567,90");
    EXPECT_EQ(QuebrarLinhas("A;B"), "A\r\nB\r\n");
    // Quotes shield the semicolon inside them and are themselves removed.
    EXPECT_EQ(QuebrarLinhas("\"X;Y\";Z"), "X;Y\r\nZ\r\n");
    EXPECT_EQ(QuebrarLinhas("  "), "");
    EXPECT_EQ(QuebrarLinhas(" a ; b ", true), "a\r\nb\r\n");
}
