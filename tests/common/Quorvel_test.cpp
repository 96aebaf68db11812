/*
 * Exercises the error report, the tolerant number reader, the column filler and the reversible
 * text encoding. The error tests share a fixture that installs a recording handler before each
 * test and removes it afterwards, so what TrataErro passes on can be compared pair by pair. The
 * other tests keep no state and compare results with expected texts or raw values.
 */
#include "common/Quorvel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace trandor;

namespace {

struct Captured {
    std::vector<std::pair<std::string, std::string>> calls;
};

class TrataErroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds this, so the handler must not outlive the fixture; TearDown removes it,
        // even after a failed ASSERT.
        SetTrataErroHandler([this](const std::string& m, const std::string& d) { seen.calls.emplace_back(m, d); });
    }
    void TearDown() override { SetTrataErroHandler(nullptr); }
    Captured seen;
};

TEST_F(TrataErroTest, ReportsMessageAndExceptionText)
{
    TrataErro("Não há nenhum registro.");
    TrataErro("Falha", std::runtime_error("x"));
    try {
        throw std::invalid_argument("valor inválido");
    } catch (...) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", std::current_exception());
    }
    try {
        // An int carries no what(), so the detail becomes a fixed text.
        throw 42;
    } catch (...) {
        TrataErro("Outro", std::current_exception());
    }
    // Rethrowing a null exception_ptr is undefined, so it has to count as no exception and leave
    // the detail empty.
    TrataErro("Sem exceção", std::exception_ptr{});
    // Stops here if a report is missing, since the indexing below would run past the vector.
    ASSERT_EQ(seen.calls.size(), 5u);
    EXPECT_EQ(seen.calls[0], (std::pair<std::string, std::string>{"Não há nenhum registro.", ""}));
    EXPECT_EQ(seen.calls[1], (std::pair<std::string, std::string>{"Falha", "x"}));
    EXPECT_EQ(seen.calls[2].second, "valor inválido");
    EXPECT_EQ(seen.calls[3].second, "Exceção desconhecida");
    EXPECT_EQ(seen.calls[4].second, "");
}

TEST_F(TrataErroTest, NeverRaisesEvenWhenTheHandlerDoes)
{
    SetTrataErroHandler([](const std::string&, const std::string&) { throw std::runtime_error("handler"); });
    EXPECT_NO_THROW(TrataErro("x", std::runtime_error("y")));
    SetTrataErroHandler(nullptr);
    EXPECT_NO_THROW(TrataErro("to stderr"));
}

TEST(StrToFloatDef, ReadsNumbersOrGivesTheDefault)
{
    // The raw value counts ten-thousandths: "12.5" is 125000, and "0,00005" is half a unit,
    // rounded up to 1.
    struct { const char* text; double def; int64_t raw; } cases[] = {
        {"5.000,00", 0, 50000000}, {"1234,5", 0, 12345000}, {"12.5", 0, 125000}, {" -3 ", 0, -30000},
        {"", 0, 0}, {"abc", 0, 0}, {"abc", 1.5, 15000}, {"1,2,3", 7, 70000}, {"0,00005", 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToFloatDef(c.text, c.def).raw(), c.raw) << c.text;
}

TEST(AlignText, FillsCutsAndCountsCharacters)
{
    // A cut keeps the start of the text even for "R": "123456" at width 4 gives "1234".
    struct { const char* text; int width; const char* fill; const char* side; const char* out; } cases[] = {
        {"1", 5, "0", "R", "00001"},
        {"ABC", 5, " ", "L", "ABC  "},
        {"ABC", 5, "", "L", "ABC  "},          // empty fill: blanks
        {"ABC", 5, "", "R", "  ABC"},
        {"ABCDEF", 4, " ", "L", "ABCD"},       // longer than the width: cut
        {"123456", 4, "0", "R", "1234"},
        {"ação", 6, ".", "L", "ação.."},       // width in characters
        {"ação", 2, " ", "L", "aç"},
        {"x", 5, "ab", "L", "xabab"},          // fill of several characters repeats up to the width
        {"", 3, "0", "R", "000"},
        {"abc", 0, " ", "L", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AlignText(c.text, c.width, c.fill, c.side), c.out) << c.text << c.width;
    EXPECT_EQ(AlignText("x", 500, " ", "L").size(), 500u);
}

TEST(Converte, RoundTripsAndIsPrintableWithoutLineBreaks)
{
    const std::string texts[] = {"", "a", "ab", "abc", "senha123", "12345678000190", "joão.silva",
                                 "línea\r\nnova", "€ ✓ 😀", std::string(300, 'x')};
    for (const auto& t : texts) {
        const std::string enc = Converte(t, -1);
        for (char c : enc) {
            // The range leaves out blanks, control characters and the bytes of UTF-8 sequences,
            // whether char is signed or not.
            EXPECT_TRUE(c > ' ' && c < 127 && c != '"' && c != '\'') << t;
        }
        EXPECT_EQ(Desconverte(enc, static_cast<int>(enc.size())), t);
        if (!t.empty()) {
            EXPECT_NE(enc, t);
        }
    }
}

TEST(Converte, LengthLimitsTheEncodedCharacters)
{
    // The limit counts characters, not bytes: "aç" is two characters in three bytes.
    EXPECT_EQ(Desconverte(Converte("abcdef", 3)), "abc");
    EXPECT_EQ(Desconverte(Converte("ação", 2)), "aç");
    EXPECT_EQ(Desconverte(Converte("abc", 99)), "abc");
}

TEST(Converte, RejectsTextsItCouldNotHaveMade)
{
    for (const char* bad : {"abc", "ab$=", "a===", "=abc", "ab=c"})
        EXPECT_THROW(Desconverte(bad), std::invalid_argument) << bad;
}

} // namespace
