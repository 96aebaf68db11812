#include "fiscal/core/fdlAuxiliar.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"

using namespace fisc;

TEST(fdlAuxiliar, LimparTextoXml)
{
    struct Caso { bool espacos; const char* texto; bool acentos; const char* quebra; const char* esperado; };
    const Caso casos[] = {
        {true, "Tom & Jerry", true, "", "Tom &amp; Jerry"},
        {true, "<b>negrito</b>", true, "", "&lt;b&gt;negrito&lt;/b&gt;"},
        {true, "a    b", true, "", "a b"},
        {false, "a    b", true, "", "a    b"},
        {true, "\"x\" 'y'", true, "", "&quot;x&quot; &#39;y&#39;"},
        {true, "São João, Ñandú çÇ", true, "", "Sao Joao, Nandu cC"},
        {true, "São João", false, "", "São João"},
        {true, "linha1\r\nlinha2\rlinha3\nlinha4", true, ";", "linha1;linha2;linha3;linha4"},
        {true, "linha1\r\nlinha2", true, "\n", "linha1\nlinha2"},
        {true, "  \t meio \r\n", true, "", "meio"},
        {true, "tab\there", true, "", "tab here"},           // a control character becomes a blank
        {true, "preço €5 — ok", true, "", "preco 5 ok"},       // € and — are outside printable ASCII
        {true, "北京 ok", false, "", "?? ok"},                  // not in the ANSI code page
        {true, "&amp;", true, "", "&amp;amp;"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimparTextoXml(c.espacos, c.texto, c.acentos, c.quebra, true), c.esperado) << c.texto;
    EXPECT_EQ(LimparTextoXml(true, "a\r\nb", true, ";", false), "a\r\nb");
}

TEST(fdlAuxiliar, DecodificarTextoXml)
{
    struct Caso { const char* texto; const char* esperado; };
    const Caso casos[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;x&quot; &#39;y&#39;", "<b> \"x\" 'y'"},
        {"&amp;lt;", "<"},                                   // &amp; first: doubly escaped ends plain
        {"<![CDATA[a &amp; <b>]]>", "a &amp; <b>"},          // nothing decoded inside CDATA
        {"  x <![CDATA[y]]> z ", "x y z"},
        {"Jo&#xE3;o", "João"},                               // byte E3 in the ANSI code page
        {"A&#x42", "AB"},                                    // reference without ';' runs to the end
        {"&#x41&#x42;", "41B"},                              // runs to the next ';': not hexadecimal
        {"&#x4;", ""},                                       // odd last digit dropped
        {"a&#xZZ;b", "aZZb"},                                // not hexadecimal: the digits stay
        {"&#x26;#x41;", "A"},                                // decoding can form a new reference
        {"linha 1&#xA;linha 2", "linha 1\nlinha 2"},          // other lengths: the character of that number
        {"linha 1&#xD;&#xA;linha 2", "linha 1\r\nlinha 2"},
        {"linha 1&#13;&#10;linha 2", "linha 1\r\nlinha 2"},  // decimal references
        {"caf&#233; &#8364;5 &#x20AC;5", "café €5 €5"},
        {"a&#1;b&#x1;c", "abc"},                              // control characters dropped
        {"&#12a; &#;", "&#12a; &#;"},                         // no reference: kept
        {"  texto  ", "texto"},
    };
    for (const auto& c : casos) EXPECT_EQ(DecodificarTextoXml(c.texto), c.esperado) << c.texto;
}

TEST(fdlAuxiliar, WriteThenDecodeGivesTheTextBack)
{
    for (const char* texto : {"Ação & reação <ok> \"aspas\" 'simples'", "R$ 1.234,56 > 0", "ímpar"}) {
        std::string escrito = LimparTextoXml(false, texto, false, "", true);
        EXPECT_EQ(DecodificarTextoXml(escrito), texto);
    }
}

TEST(fdlAuxiliar, InteiroComZerosAndPositions)
{
    EXPECT_EQ(InteiroComZeros(7, 3), "007");
    EXPECT_EQ(InteiroComZeros(12345, 3), "345");
    EXPECT_EQ(InteiroComZeros(0, 15), "000000000000000");
    EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 1), 3);
    EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 4), 6);
    EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 7), 0);
    EXPECT_EQ(PosicaoDesde("zz", "xxabxab", 1), 0);
    EXPECT_TRUE(TextoNumerico("0123"));
    EXPECT_FALSE(TextoNumerico(""));
    EXPECT_FALSE(TextoNumerico("1 2"));
}

TEST(fdlAuxiliar, AccessKeyChecks)
{
    trandor::DateTime dt;
    dt.date = {2026, 12, 1};
    const std::string boa = MontarChaveAcesso(35, "11222333000181", 1, dt, 123, 1, 31415926, 57);
    int dv = -1;
    ASSERT_TRUE(DigitoChaveAcesso(boa.substr(0, 43), dv));
    EXPECT_EQ(dv, boa[43] - '0');
    EXPECT_FALSE(DigitoChaveAcesso(boa.substr(0, 42), dv));
    EXPECT_TRUE(ChaveAcessoValida(boa));
    EXPECT_TRUE(ChaveAcessoValida("CTe" + boa.substr(0, 20) + " " + boa.substr(20)));  // prefix and blanks dropped
    // A letter counts (the places of an alphanumeric CNPJ): out of those places it spoils the key.
    EXPECT_FALSE(ChaveAcessoValida("CTe" + boa.substr(0, 20) + "x" + boa.substr(20)));

    auto comDV = [](std::string k43) {
        int d = 0;
        DigitoChaveAcesso(k43, d);
        return k43 + std::to_string(d);
    };
    EXPECT_FALSE(ChaveAcessoValida(comDV(boa.substr(0, 4) + "13" + boa.substr(6, 37))));  // month 13
    EXPECT_FALSE(ChaveAcessoValida(comDV("99" + boa.substr(2, 41))));                    // state 99
    EXPECT_TRUE(ChaveAcessoValida(comDV("90" + boa.substr(2, 41))));
    EXPECT_TRUE(AnoMesValido("2612"));
    EXPECT_FALSE(AnoMesValido("2600"));
    EXPECT_TRUE(CodigoUFValido(17));
    EXPECT_FALSE(CodigoUFValido(20));

    // Model 57, emission type 3: the CPF at characters 10-20.
    const std::string cpf = MontarChaveAcesso(35, "11144477735", 1, dt, 5, 3, 27182818, 57);
    EXPECT_EQ(DocumentoDaChave(cpf), "11144477735");
    EXPECT_EQ(ModeloDaChave(cpf), 57);
    EXPECT_EQ(SerieDaChave(cpf), 1);
    EXPECT_EQ(TipoEmissaoDaChave(cpf), 3);
    EXPECT_TRUE(ChaveAcessoValida(cpf));
    // Model 55 with emission type 3 and a 2 at character 30, and with a series of 910-969.
    std::string nfe = comDV("3526120001114447773555001" "00002" "0001" "3" "12345678");
    EXPECT_EQ(DocumentoDaChave(nfe), "11144477735");
    std::string nfeSerie = comDV("35261200011144477735" "55" "920" "000000001" "1" "12345678");
    EXPECT_EQ(DocumentoDaChave(nfeSerie), "11144477735");
    std::string outro = comDV("35261211222333000181" "67" "920" "000000001" "3" "12345678");
    EXPECT_EQ(DocumentoDaChave(outro), "11222333000181");
}
