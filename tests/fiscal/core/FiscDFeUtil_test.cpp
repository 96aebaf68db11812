/*
 * Checks the helpers for fiscal documents: the 44-character access key, the validators of codes
 * and document numbers, the city lookup, the hashes and the XML text functions. Key tests mostly
 * build a key with MontarChaveAcesso, read its fields back with the Extrair functions, and pass it
 * whole or altered to ValidarChave. When a key is altered, its check digit is recomputed first, so
 * that a refusal can come only from the rule under test. Failures are reported in different ways,
 * by false, zero, empty text, a message or an exception, and the tests fix which one each function
 * uses.
 */
#include "fiscal/core/FiscDFeUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fiscal/core/FiscDFeException.h"

using namespace fisc;

namespace {
// Only year and month enter a key, as in 2612 for December 2026, so the day and the fixed time of
// 10:30 have no effect on it.
trandor::DateTime quando(int y, int m, int d)
{
    trandor::DateTime dt;
    dt.date = {y, m, d};
    dt.time = {10, 30, 0, 0};
    return dt;
}

// Completes 43 characters with their correct check digit, so that a test can spoil one field and
// keep the digit right. dv starts at -1, which is no check digit, so a call that leaves it unset
// cannot pass for a result.
std::string comDV(const std::string& k43)
{
    int dv = -1;
    EXPECT_TRUE(CalcularDVChaveAcesso(k43, dv));
    return k43 + std::to_string(dv);
}
} // namespace

TEST(ChaveAcesso, KeysOfPublishedDocumentsHaveTheirCheckDigit)
{
    // The access-key example of the NF-e taxpayer manual and a published
    // homologation NF-e key.
    for (std::string chave : {"52060433009911002506550120000007800267301615",
                              "35080599999090910270550010000000015180051273"}) {
        int dv = -1;
        ASSERT_TRUE(CalcularDVChaveAcesso(chave.substr(0, 43), dv));
        EXPECT_EQ(dv, chave[43] - '0') << chave;
        EXPECT_EQ(ExtrairDigitoChaveAcesso(chave), chave[43] - '0');
    }
    EXPECT_EQ(ExtrairUFChaveAcesso("52060433009911002506550120000007800267301615"), 52);
    EXPECT_EQ(ExtrairModeloChaveAcesso("52060433009911002506550120000007800267301615"), "55");
    EXPECT_EQ(ExtrairSerieChaveAcesso("52060433009911002506550120000007800267301615"), 12);
    // This early key predates the emission-type position: it holds a 0 there.
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso("52060433009911002506550120000007800267301615"), 0);
    EXPECT_EQ(ExtrairCodigoChaveAcesso("52060433009911002506550120000007800267301615"), 26730161);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso("52060433009911002506550120000007800267301615"), "33009911002506");
}

TEST(ChaveAcesso, BuildsCTeKeyWithItsFieldsAtTheirPositions)
{
    // Punctuation in the CNPJ is dropped, and series and number are padded with zeros to 3 and 9
    // places. The fields fill 2+4+14+2+3+9+1+8 = 43 places, and the check digit is the 44th.
    std::string k = MontarChaveAcesso(35, "11.222.333/0001-81", 1, quando(2026, 12, 17), 123, 1, 12345678, 57);
    ASSERT_EQ(k.size(), 44u);
    EXPECT_EQ(k.substr(0, 2), "35");
    EXPECT_EQ(k.substr(2, 4), "2612");
    EXPECT_EQ(k.substr(6, 14), "11222333000181");
    EXPECT_EQ(k.substr(20, 2), "57");
    EXPECT_EQ(k.substr(22, 3), "001");
    EXPECT_EQ(k.substr(25, 9), "000000123");
    EXPECT_EQ(k.substr(34, 1), "1");
    EXPECT_EQ(k.substr(35, 8), "12345678");
    int dv = -1;
    // With weights 2 to 9 repeating from the right, the 43 digits add up to 509. 509 mod 11 is 3,
    // so the key ends in 11 - 3 = 8.
    ASSERT_TRUE(CalcularDVChaveAcesso(k.substr(0, 43), dv));
    EXPECT_EQ(k[43] - '0', dv);
    EXPECT_TRUE(ValidarChave(k));
    EXPECT_EQ(ExtrairCodigoChaveAcesso(k), 12345678);
    EXPECT_EQ(ExtrairSerieChaveAcesso(k), 1);

    // Month 13 at positions 5-6 does not validate, though the check digit is right.
    std::string k13 = comDV(k.substr(0, 4) + "13" + k.substr(6, 37));
    EXPECT_FALSE(ValidarChave(k13));
}

TEST(ChaveAcesso, NewNumericCodeIsDrawnForZeroAndMinusOne)
{
    std::set<std::string> codigos;
    // Both 0 and -1 ask for a drawn code. The document number is 12345678 here, so the drawn code
    // must also differ from it to be valid.
    for (int codigo : {0, -1, 0, -1, 0}) {
        std::string k = MontarChaveAcesso(35, "11222333000181", 1, quando(2026, 1, 5), 12345678, 1, codigo, 57);
        int c = ExtrairCodigoChaveAcesso(k);
        EXPECT_TRUE(ValidarCodigoDFe(c, 12345678, 8)) << c;
        EXPECT_TRUE(ValidarChave(k));
        codigos.insert(k.substr(35, 8));
    }
    // Five draws that all gave the same code would mean a constant rather than a random number.
    EXPECT_GT(codigos.size(), 1u);
    // Below -1: zeros.
    std::string k = MontarChaveAcesso(35, "11222333000181", 1, quando(2026, 1, 5), 1, 1, -7, 57);
    // ValidarCodigoDFe refuses the code 0, yet MontarChaveAcesso builds this key without
    // complaint, so a caller should not pass other negative numbers by accident.
    EXPECT_EQ(k.substr(35, 8), "00000000");
}

TEST(ChaveAcesso, ForbiddenNumericCodes)
{
    // Repeated digits and runs are refused, including runs that wrap from 9 to 0. The code is
    // compared at its full length: 1234567 counts as 01234567 here, and at seven places 123456
    // counts as 0123456.
    for (int c : {0, 11111111, 99999999, 12345678, 23456789, 90123456, 1234567})
        EXPECT_FALSE(ValidarCodigoDFe(c, 5, 8)) << c;
    for (int c : {0, 1111111, 1234567, 123456, 9012345})
        EXPECT_FALSE(ValidarCodigoDFe(c, 5, 7)) << c;
    EXPECT_FALSE(ValidarCodigoDFe(4242, 4242, 8));  // equal to the document number
    EXPECT_TRUE(ValidarCodigoDFe(4242, 4243, 8));
    EXPECT_TRUE(ValidarCodigoDFe(12345679, 1, 8));
    EXPECT_FALSE(ValidarCodigoDFe(4242, 1, 6));     // no other length
    // An unsupported length throws when a code is generated, while the validator just answers
    // false.
    EXPECT_THROW(GerarCodigoDFe(1, 6), EFiscDFeException);
    // The result is random, so the range is checked over many draws. 9999999 itself is excluded,
    // being a forbidden repetition.
    for (int i = 0; i < 200; ++i) {
        int c = GerarCodigoDFe(777, 7);
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 9999999);
    }
}

TEST(ChaveAcesso, CpfEmitterAndCheckDigitRemainders)
{
    // A CPF has 11 digits and the field 14, so three zeros go in front. The emission type 3 in
    // place 35 is what later tells the reader to drop them.
    std::string k = MontarChaveAcesso(43, "111.444.777-35", 1, quando(2026, 3, 1), 9, 3, 10203040, 57);
    EXPECT_EQ(k.substr(6, 14), "00011144477735");
    // Model 57 with emission type 3: the CPF is taken from positions 10-20.
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k), "11144477735");
    EXPECT_TRUE(ValidarChave(k));
    // Same key as emission type 1: the CNPJ positions do not hold a valid CNPJ.
    std::string k1 = comDV(k.substr(0, 34) + "1" + k.substr(35, 8));
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k1), "00011144477735");
    EXPECT_FALSE(ValidarChave(k1));

    // Remainders 0 and 1 give 0, remainder 2 gives 9: a one at the last
    // position weighs 2.
    int dv = -1;
    ASSERT_TRUE(CalcularDVChaveAcesso(std::string(42, '0') + "1", dv));
    EXPECT_EQ(dv, 9);
    ASSERT_TRUE(CalcularDVChaveAcesso(std::string(43, '0'), dv));
    EXPECT_EQ(dv, 0);
    ASSERT_TRUE(CalcularDVChaveAcesso(std::string(41, '0') + "20", dv));  // 2*3 = 6 → 5
    EXPECT_EQ(dv, 5);
    ASSERT_TRUE(CalcularDVChaveAcesso(std::string(42, '0') + "6", dv));   // 12 mod 11 = 1 → 0
    EXPECT_EQ(dv, 0);
    // A wrong length or a lower-case letter is answered with false and not with an exception, so
    // callers must test the result before using dv.
    EXPECT_FALSE(CalcularDVChaveAcesso(std::string(42, '0'), dv));
    EXPECT_FALSE(CalcularDVChaveAcesso(std::string(42, '0') + "x", dv));
}

TEST(ChaveAcesso, ValidarChaveRejections)
{
    const std::string boa = MontarChaveAcesso(35, "11222333000181", 1, quando(2026, 5, 2), 123, 1, 55554444, 57);
    ASSERT_TRUE(ValidarChave(boa));
    std::string errada = boa;
    // Adding one modulo 10 gives a digit that differs from the right one whatever it was: 9
    // becomes 0.
    errada[43] = static_cast<char>('0' + (boa[43] - '0' + 1) % 10);
    struct Caso { std::string chave; bool valida; const char* porque; };
    // Rows that go through comDV have a correct check digit, so they reach the rules on state,
    // CNPJ and letter places. The last row also shows that the digit can be computed with a letter
    // in any place, and that ValidarChave is what limits letters to the CNPJ.
    const Caso casos[] = {
        {boa.substr(0, 43), false, "43 digits"},
        {boa + "1", false, "45 digits"},
        {errada, false, "wrong check digit"},
        {comDV("00" + boa.substr(2, 41)), false, "state 00"},
        {comDV("99" + boa.substr(2, 41)), false, "state 99"},
        {comDV("91" + boa.substr(2, 41)), true, "state 91"},
        {comDV(boa.substr(0, 6) + "11222333000182" + boa.substr(20, 23)), false, "bad CNPJ"},
        {"CTe" + boa, true, "prefix ignored"},
        {FormatarChaveAcessoGrupos(boa), true, "blanks ignored"},
        {boa.substr(0, 10) + ".-" + boa.substr(10), true, "punctuation among the digits"},
        // Letters count now that a key may carry an alphanumeric CNPJ.
        {boa.substr(0, 10) + "a" + boa.substr(10), false, "a letter too many"},
        {comDV(boa.substr(0, 6) + "12ABC34501DE35" + boa.substr(20, 23)), true, "alphanumeric CNPJ"},
        {comDV(boa.substr(0, 6) + "12ABC34501DE36" + boa.substr(20, 23)), false, "bad alphanumeric CNPJ"},
        {comDV(boa.substr(0, 21) + "A" + boa.substr(22, 21)), false, "a letter out of the CNPJ places"},
    };
    for (const auto& c : casos) EXPECT_EQ(ValidarChave(c.chave), c.valida) << c.porque;
}

// A key of an issuer with an alphanumeric CNPJ keeps the CNPJ's letters in
// places 7 to 20, and its check digit is computed over each character's code
// minus 48 (the authority's example CNPJ 12.ABC.345/01DE-35).
TEST(ChaveAcesso, AlphanumericCNPJ)
{
    const std::string k = MontarChaveAcesso(35, "12.ABC.345/01DE-35", 1, quando(2026, 8, 3), 77, 1, 12345678, 58);
    ASSERT_EQ(k.size(), 44u);
    EXPECT_EQ(k.substr(6, 14), "12ABC34501DE35");
    int dv = -1;
    ASSERT_TRUE(CalcularDVChaveAcesso(k.substr(0, 43), dv));
    EXPECT_EQ(k[43] - '0', dv);
    // The rule over codes minus 48, summed by hand from the rightmost character.
    int soma = 0, peso = 2;
    // Starts one character in, to leave the check digit itself out of the sum. A letter counts by
    // its code, so A is 65 - 48 = 17, and the weights run from 2 to 9 and start again.
    for (auto it = k.rbegin() + 1; it != k.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    EXPECT_EQ(dv, soma % 11 < 2 ? 0 : 11 - soma % 11);
    EXPECT_TRUE(ValidarChave(k));
    // The letters of a document prefix are dropped although letters inside the key count as
    // characters.
    EXPECT_TRUE(ValidarChave("MDFe" + k));
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k), "12ABC34501DE35");
    EXPECT_EQ(ExtrairCodigoChaveAcesso(k), 12345678);
    EXPECT_EQ(ExtrairSerieChaveAcesso(k), 1);
    EXPECT_TRUE(ValidarCNPJouCPF("12.ABC.345/01DE-35"));
}

TEST(ChaveAcesso, Formatting)
{
    const std::string k = "52060433009911002506550120000007800267301615";
    EXPECT_EQ(FormatarChaveAcessoGrupos(k),
              "5206 0433 0099 1100 2506 5501 2000 0007 8002 6730 1615");
    // An incomplete last group is kept as it is, without padding.
    EXPECT_EQ(FormatarChaveAcessoGrupos("12345"), "1234 5");
    EXPECT_EQ(FormatarNumeroDocumento("123"), "000.000.123");
    EXPECT_EQ(FormatarNumeroDocumento(" 123456789 "), "123.456.789");
    // Shorter numbers are filled with zeros on the left, but a tenth digit is cut off: the 0 at
    // the end does not appear.
    EXPECT_EQ(FormatarNumeroDocumento("1234567890"), "123.456.789");
}

TEST(ChaveAcesso, ExtractionEdgeCases)
{
    EXPECT_EQ(ExtrairDigitoChaveAcesso(""), 0);
    EXPECT_EQ(ExtrairUFChaveAcesso("xx"), 0);
    // Unlike the digit and state readers above, which answer 0 for text they cannot use, this one
    // throws on a short text, so the key has to be checked beforehand.
    EXPECT_THROW(ExtrairCodigoChaveAcesso("1234567890123456789 AB"), std::invalid_argument);
    // Model 58 with series 920-969: a CPF.
    std::string k = MontarChaveAcesso(31, "11144477735", 920, quando(2026, 1, 1), 5, 1, 11223344, 58);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k), "11144477735");
    EXPECT_TRUE(ValidarChave(k));
}

TEST(FiscDFeUtilValidadores, StateAndCityCodes)
{
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_TRUE(ValidarCodigoUF(90));
    EXPECT_TRUE(ValidarCodigoUF(35));
    EXPECT_FALSE(ValidarCodigoUF(10));
    EXPECT_TRUE(ValidarUF("EX"));
    EXPECT_TRUE(ValidarUF("SP"));
    EXPECT_FALSE(ValidarUF("sp"));
    EXPECT_FALSE(ValidarUF("XX"));

    // This code passes as a special value: 9900001 below, with the same first two digits, is
    // refused.
    EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
    // These codes are accepted exactly as written. The second check raises the last digit by one,
    // with 9 going to 0, so 2201919 passes and 2201910 does not.
    for (int c : {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962}) {
        EXPECT_TRUE(ValidarCodigoMunicipio(c)) << c;
        EXPECT_FALSE(ValidarCodigoMunicipio(c / 10 * 10 + (c % 10 + 1) % 10)) << c;
    }
    for (int c : {3550308, 4314902, 5300108, 1100015, 5101837})
        EXPECT_TRUE(ValidarCodigoMunicipio(c)) << c;
    // 3550307 is the code of São Paulo with its last digit one too low, 355030 has six digits and
    // 10000001 has eight.
    for (int c : {3550307, 355030, 10000001, 1000000 + 8, 3500002, 9900001})
        EXPECT_FALSE(ValidarCodigoMunicipio(c)) << c;
}

TEST(FiscDFeUtilValidadores, DocumentNumbers)
{
    EXPECT_TRUE(ValidarCNPJouCPF("11.222.333/0001-81"));
    EXPECT_TRUE(ValidarCNPJouCPF("111.444.777-35"));
    EXPECT_FALSE(ValidarCNPJouCPF("11222333000180"));
    EXPECT_TRUE(ValidarIE("110.042.490.114", "SP"));

    // SUFRAMA: weights 9..2 over the first 8, punctuation ignored.
    EXPECT_TRUE(ValidarISUF("10.0000.01-0"));  // 1*9 + 1*2 = 11, 11 - 0 = 11 > 9 → 0
    EXPECT_TRUE(ValidarISUF("20.1234.56-4"));  // 95 mod 11 = 7 → 4
    EXPECT_FALSE(ValidarISUF("20.1234.56-5"));
    EXPECT_FALSE(ValidarISUF("10.0000.01-1"));
    EXPECT_FALSE(ValidarISUF("12345678"));

    EXPECT_TRUE(ValidarNumeros("0123"));
    // Empty text is not a number, so an optional field must be tested for emptiness before this
    // call.
    EXPECT_FALSE(ValidarNumeros(""));
    EXPECT_FALSE(ValidarNumeros("12a"));
    EXPECT_TRUE(ValidarAAMM("2612"));
    EXPECT_FALSE(ValidarAAMM("2613"));
    EXPECT_FALSE(ValidarAAMM("2600"));
    EXPECT_FALSE(ValidarAAMM("261"));

    // Two letters of either case followed by exactly four digits.
    EXPECT_TRUE(ValidarNVE("AA0001"));
    EXPECT_TRUE(ValidarNVE("zb9999"));
    EXPECT_FALSE(ValidarNVE("A10001"));
    EXPECT_FALSE(ValidarNVE("AA001"));
    EXPECT_FALSE(ValidarNVE("AA00A1"));

    // The accepted models depend on the layout version: model 2 is refused at 3.10 and accepted at
    // 4.00.
    EXPECT_TRUE(ValidarModNF(1, 3.10));
    EXPECT_FALSE(ValidarModNF(2, 3.10));
    EXPECT_TRUE(ValidarModNF(2, 4.00));
    EXPECT_FALSE(ValidarModNF(4, 4.00));

    EXPECT_TRUE(ValidarListaServicos(101));
    EXPECT_TRUE(ValidarListaServicos(1724));
    EXPECT_TRUE(ValidarListaServicos(4001));
    // Codes are checked against a list and not a range: 1707 lies between the accepted 101 and
    // 1724.
    EXPECT_FALSE(ValidarListaServicos(1707));
    EXPECT_FALSE(ValidarListaServicos(714));
    EXPECT_FALSE(ValidarListaServicos(301));
}

TEST(FiscDFeUtilValidadores, YearWindowsAndModulo11Codes)
{
    // Empty text and twelve zeros both count as not informed and pass.
    EXPECT_TRUE(ValidarnRE("", 2026));
    EXPECT_TRUE(ValidarnRE("000000000000", 2026));
    // The first two digits are the year, which may be one away from the reference year: for 2026,
    // 25 to 27 pass and 24 fails. The number after them cannot be zero.
    EXPECT_TRUE(ValidarnRE("260000000001", 2026));
    EXPECT_TRUE(ValidarnRE("250000000999", 2026));
    EXPECT_TRUE(ValidarnRE("270000000010", 2026));
    EXPECT_FALSE(ValidarnRE("240000000010", 2026));
    EXPECT_FALSE(ValidarnRE("260000000000", 2026));
    EXPECT_FALSE(ValidarnRE("26000000001", 2026));
    EXPECT_TRUE(ValidarnRE("990000000001", 2000));  // the window crosses the century

    // nDraw: 9 digits (11 with two leading digits dropped), check digit of the first 8.
    // 2,6,0,0,0,0,0,1 weights 9..2 → 18+48+2 = 68, 68 mod 11 = 2 → 9.
    EXPECT_TRUE(ValidarnDraw("260000019", 2026));
    EXPECT_TRUE(ValidarnDraw("20260000019", 2026));
    EXPECT_TRUE(ValidarnDraw("2600.0001-9", 2026));
    EXPECT_FALSE(ValidarnDraw("260000018", 2026));
    EXPECT_FALSE(ValidarnDraw("260000019", 2030));
    // A code of 2026 still passes in 2028, two years later, which ValidarnRE would refuse, but no
    // longer in 2030.
    EXPECT_TRUE(ValidarnDraw("260000019", 2028));

    // RECOPI: 20 digits, digits 19 and 20 modulo 11 with weights 1..18 and 1..19 from the right.
    // 18 zeros then "1": digit 19 over 18 digits "000000000000000001" → 1*1 = 1 → 0;
    // digit 20 over "0000000000000000010" → 1*2 = 2 → 9.
    EXPECT_TRUE(ValidarRECOPI("00000000000000000109"));
    EXPECT_TRUE(ValidarRECOPI("0000.0000.0000.0000.0109"));
    EXPECT_FALSE(ValidarRECOPI("00000000000000000108"));
    EXPECT_FALSE(ValidarRECOPI("0000000000000000010"));
}

TEST(FiscDFeUtilValidadores, ValidarCodigoPais)
{
    // The answer has three values: 1 for a listed code, 0 for an unlisted one whose check digit is
    // right, -1 for a refused one. Used as a boolean, -1 would count as true, so compare it with a
    // number.
    EXPECT_EQ(ValidarCodigoPais(1058), 1);   // Brazil, listed
    EXPECT_EQ(ValidarCodigoPais(3595), 1);   // listed though its check digit fails
    EXPECT_EQ(ValidarCodigoPais(1066), 0);   // unlisted: 1*4+0*3+6*2 = 16, 16 mod 11 = 5 → 6
    EXPECT_EQ(ValidarCodigoPais(1067), -1);
    EXPECT_EQ(ValidarCodigoPais(12345), -1);
}

TEST(FiscDFeUtilCidades, LookupByCodeAndName)
{
    std::string uf;
    EXPECT_EQ(ObterNomeMunicipio(3550308, uf), "São Paulo");
    EXPECT_EQ(uf, "SP");
    // The folder does not exist and the name is still found, so these cities do not depend on
    // files there.
    EXPECT_EQ(ObterNomeMunicipio(4314902, uf, "/nao/existe", true), "Porto Alegre");
    EXPECT_EQ(uf, "RS");
    // uf held "RS" from the call before. A failed lookup clears it, so no state of an earlier city
    // is left behind.
    EXPECT_EQ(ObterNomeMunicipio(1000000, uf), "");  // state 10 does not exist
    EXPECT_EQ(uf, "");
    EXPECT_EQ(ObterNomeMunicipio(3599999, uf), "");

    // Case and accents are ignored in the name.
    EXPECT_EQ(ObterCodigoMunicipio("SAO PAULO", "SP"), 3550308);
    EXPECT_EQ(ObterCodigoMunicipio("são paulo", "SP"), 3550308);
    EXPECT_EQ(ObterCodigoMunicipio("Brasília", "DF"), 5300108);
    // A real city under the wrong state gives 0, while an empty name or an unknown state throws,
    // so callers need to handle both.
    EXPECT_EQ(ObterCodigoMunicipio("Porto Alegre", "SP"), 0);
    EXPECT_THROW(ObterCodigoMunicipio("", "SP"), EFiscException);
    EXPECT_THROW(ObterCodigoMunicipio("Porto Alegre", "ZZ"), EFiscException);
}

TEST(Hashes, CSRTAndDeliveryProof)
{
    // SHA-1 of "abc" is a9993e364706816aba3e25717850c26c9cd0d89d.
    EXPECT_EQ(CalcularHashCSRT("a", "bc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // A SHA-1 hash has 20 bytes, which Base64 writes in 28 characters, whatever the length of the
    // input.
    EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697").size(), 28u);
    // Accented text is hashed in Windows-1252 (one byte per letter).
    EXPECT_NE(CalcularHashCSRT("ç", ""), CalcularHashCSRT("Ã§", ""));

    EXPECT_THROW(CalcularHashDados(std::string_view(), "1"), EFiscDFeException);
    // The check above has shown that this call throws, so the second call is there only to read
    // the message.
    try {
        CalcularHashDados(std::string_view(), "1");
    } catch (const EFiscDFeException& e) {
        EXPECT_STREQ(e.what(), "Dados não especificados");
    }
    // Base64("abc") = "YWJj"; hash = Base64(SHA-1(key + "YWJj")).
    std::istringstream fluxo("abc");
    fluxo.get();  // the stream is read from its start whatever its position
    // CalcularHashCSRT hashes its two arguments joined, so with an empty second one it gives the
    // plain hash of "KYWJj", the key followed by the Base64 of the data.
    EXPECT_EQ(CalcularHashDados(fluxo, "K"), CalcularHashCSRT("KYWJj", ""));

    // The stream below lives in its own block, which closes the file and writes its bytes out
    // before it is hashed.
    auto arq = std::filesystem::temp_directory_path() / "fiscal1_hash_test.bin";
    { std::ofstream f(arq, std::ios::binary); f << "abc"; }
    EXPECT_EQ(CalcularHashArquivo(arq.string(), "K"), CalcularHashCSRT("KYWJj", ""));
    std::filesystem::remove(arq);
    // The same path again, now that the file is gone. An empty path, tested next, has a message of
    // its own.
    try {
        CalcularHashArquivo(arq.string(), "K");
        FAIL();
    } catch (const EFiscDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Arquivo:  " + arq.string() + "não encontrado");
    }
    try {
        CalcularHashArquivo("", "K");
        FAIL();
    } catch (const EFiscDFeException& e) {
        EXPECT_STREQ(e.what(), "Path Arquivo não especificados");
    }
}

TEST(XmlHelpers, SignatureTemplateAndUri)
{
    EXPECT_TRUE(XmlPossuiAssinatura("<a><Signature xmlns=\"x\"/></a>"));
    EXPECT_TRUE(XmlPossuiAssinatura("<a><SIGNATURE/></a>"));
    // Upper and lower case are alike, but a prefixed signature is not recognised, so a document
    // signed as ds:Signature counts as unsigned.
    EXPECT_FALSE(XmlPossuiAssinatura("<a><ds:Signature/></a>"));

    // The two Id texts are inserted as given, so each must bring its leading space. The true adds
    // the empty X509Data element, to be filled when signing.
    std::string s = SignatureElement("CTe123", true, " Id=\"S1\"", " Id=\"V1\"");
    EXPECT_EQ(s,
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              "<Reference URI=\"#CTe123\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue Id=\"V1\"></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    // An empty URI refers to the whole document in XML Signature. SHA-256 has to change both the
    // signature and the digest algorithm.
    std::string s2 = SignatureElement("", false, {}, {}, TSSLDgst::dgstSHA256);
    EXPECT_NE(s2.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_NE(s2.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(s2.find("xmlenc#sha256"), std::string::npos);
    EXPECT_NE(s2.find("<KeyInfo></KeyInfo>"), std::string::npos);

    const std::string xml = "<CTe><infCte versao=\"4.00\" Id=\"CTe3512\"><x Id=\"outro\"/></infCte></CTe>";
    // Without an element name the first Id in the text is taken, and naming an element starts the
    // search there. A missing element or attribute gives empty text.
    EXPECT_EQ(ExtraiURI(xml), "CTe3512");
    EXPECT_EQ(ExtraiURI(xml, "x"), "outro");
    EXPECT_EQ(ExtraiURI(xml, "nada"), "");
    EXPECT_EQ(ExtraiURI(xml, "", "Zz"), "");
    // An attribute that is present but badly quoted throws, unlike one that is absent.
    EXPECT_THROW(ExtraiURI("<a Id=x>", ""), EFiscDFeException);
    try {
        ExtraiURI("<a Id=\"x>", "");
    } catch (const EFiscDFeException& e) {
        EXPECT_STREQ(e.what(), "Não encontrei inicio do URI: aspas final");
    }
}

TEST(XmlHelpers, ExtrairDFeXML)
{
    const std::string ns = "http://www.portalfiscal.inf.br/cte";
    const std::string proc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc versao=\"4.00\" xmlns=\"" + ns +
        "\"><CTe xmlns=\"" + ns + "\"><infCte Id=\"x\"/></CTe><protCTe/></cteProc>";
    // The XML declaration is carried over in front of the group, while the cteProc wrapper and the
    // protocol are left out.
    EXPECT_EQ(ExtrairDFeXML(proc, "CTe", ns),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe xmlns=\"" + ns + "\"><infCte Id=\"x\"/></CTe>");
    // No namespace on the group: the inner content is wrapped in a start tag that has it.
    EXPECT_EQ(ExtrairDFeXML("<a><ns1:cte Id=\"1\"><b>1</b></ns1:cte></a>", "CTe", ns),
              "<CTe xmlns=\"" + ns + "\"><b>1</b></CTe>");
    EXPECT_EQ(ExtrairDFeXML("<a><b/></a>", "CTe", ns), "");
}

// A key entering a document is checked for its length, its model and its
// check digit, each refusal said as the clerk reads it.
TEST(ChaveAcesso, ConfereChaveDoDocumento)
{
    const std::string nfe = "35080599999090910270550010000000015180051273";   // a published homologation NF-e
    const std::string cte = MontarChaveAcesso(35, "12345678000195", 1, quando(2024, 3, 10), 77, 1, 12345678, 57);
    const std::string alfa = MontarChaveAcesso(35, "12.ABC.345/01DE-35", 1, quando(2026, 8, 3), 77, 1, 12345678, 55);
    std::string digitoErrado = nfe;
    digitoErrado[43] = '4';
    struct Caso {
        std::string chave;
        // The numbers of an initializer_list live in a temporary array. It lasts as long as the
        // table only because the lists are written directly in the table's braces, so do not fill
        // this member by assignment later.
        std::initializer_list<int> modelos;
        const char* motivo;   // "" when taken
    };
    // Empty text has its own message, before any count of digits. Letters pass in the CNPJ places,
    // as in alfa, but an X in the last place does not. The model message names the key's model and
    // then each accepted one, joined by "ou".
    const Caso casos[] = {
        {nfe, {55}, ""},
        {"3508 0599 9990 9091 0270 5500 1000 0000 0151 8005 1273", {55}, ""},   // typed in groups
        {alfa, {55}, ""},
        {cte, {55, 57}, ""},
        {digitoErrado, {55}, "o dígito verificador da chave de acesso não confere: o último dígito seria 3, não 4"},
        {nfe.substr(0, 43), {55}, "a chave de acesso deve ter 44 dígitos e tem 43"},
        {nfe + "1", {55}, "a chave de acesso deve ter 44 dígitos e tem 45"},
        {"", {55}, "chave de acesso não informada"},
        {"3508059999909091027055001000000001518005127X", {55}, "a chave de acesso tem caracteres que não são números"},
        {cte, {55}, "a chave de acesso é de CT-e (modelo 57), não de NF-e (modelo 55)"},
        {nfe, {57, 67}, "a chave de acesso é de NF-e (modelo 55), não de CT-e (modelo 57) ou CT-e OS (modelo 67)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ConfereChaveAcesso(c.chave, c.modelos), c.motivo) << c.chave;
}
