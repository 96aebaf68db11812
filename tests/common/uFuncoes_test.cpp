/*
 * Pins down the shared helpers for texts, rounding, hours, SQL filters, lists and files, mostly
 * through tables of input and expected output. Much of what is fixed here is the answer to bad
 * input, which differs by routine: an empty text, a zero, today's date, an exception or a message
 * to a handler. Several helpers change their first argument in place, so those tests follow one
 * variable through successive calls. The file tests work inside a temporary directory.
 */
#include "common/uFuncoes.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

using namespace trandor;
using trandor::test::TempDir;
using trandor::test::writeFile;

namespace {

TEST(Textos, CleaningRoutines)
{
    EXPECT_EQ(RetiraMascara("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(RetiraMascara("(a);b\\c_d|e,f"), "abcdef");
    EXPECT_EQ(SoNumeros("(11) 9876-5432"), "1198765432");
    EXPECT_EQ(SoNumeros("ação"), "");
    // Blanks go wherever they stand, but the tab stays.
    EXPECT_EQ(RetiraEspacos(" a b\tc "), "ab\tc");
    EXPECT_EQ(RepeteCaractere('0', 3), "000");
    EXPECT_EQ(RepeteCaractere('0', 0), "");
    // A negative count is taken as zero.
    EXPECT_EQ(RepeteCaractere('0', -2), "");
    EXPECT_EQ(RepeteCaractere("é", 2), "éé");
    EXPECT_TRUE(BoolDeByte(1));
    EXPECT_FALSE(BoolDeByte(2));
    EXPECT_FALSE(BoolDeByte(0));
    EXPECT_TRUE(BoolDeWord(1));
    // 257 has a low byte of 1, so this fails if the word is cut to a byte before the comparison.
    EXPECT_FALSE(BoolDeWord(257));
}

TEST(Textos, PreencheEsquerda)
{
    // The size is a minimum in characters, and a longer text is never cut. Each missing character
    // adds one whole fill: "x" at 3 lacks two, so "ab" goes in twice and the result has five
    // characters.
    struct { const char* fill; const char* text; int size; const char* out; } cases[] = {
        {"0", "7", 3, "007"}, {"0", "1234", 3, "1234"}, {"0", "123", 3, "123"}, {" ", "", 2, "  "},
        {"0", "ã", 3, "00ã"}, {"ab", "x", 3, "ababx"}, {"0", "7", -1, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(PreencheEsquerda(c.fill, c.text, c.size), c.out) << c.text;
}

TEST(Textos, RetiraAcentos)
{
    // The hyphen turns into a blank, so " - " comes out as three blanks.
    EXPECT_EQ(RetiraAcentos("Ação - São Paulo"), "Acao   Sao Paulo");
    EXPECT_EQ(RetiraAcentos("áãâäà ÁÃÂÄÀ éêë ÉÊË íîï ÍÎÏ óõôö ÓÕÔÖ úûü ÚÛÜ çÇ ºª &"),
              "aaaaa AAAAA eee EEE iii III oooo OOOO uuu UUU cC oa E");
    EXPECT_EQ(RetiraAcentos("§´`^~-"), "      ");
    EXPECT_EQ(RetiraAcentos("è ò ù ñ 'x'"), "è ò ù ñ 'x'");   // others unchanged
    EXPECT_EQ(RetiraAcentos("Cobrança"), "Cobranca");
}

TEST(Textos, ConverteTextoRoundTrip)
{
    for (const char* t : {"", "12345678000190", "usuário"}) EXPECT_EQ(DesconverteTexto(ConverteTexto(t)), t);
    EXPECT_EQ(DesconverteTexto("não é codificado"), "");   // the failure gives an empty text
}

TEST(Textos, VersaoExe)
{
    EXPECT_EQ(VersaoExe(1, 3, 2), "1.32");
    // Two digits follow the dot whatever the input: 10 and 0 give "00", not "100".
    EXPECT_EQ(VersaoExe(2, 10, 0), "2.00");
    EXPECT_EQ(VersaoExe(0, 1, 0), "0.10");
    EXPECT_EQ(VersaoExe(899, 0, 0), "9.00");
    EXPECT_EQ(VersaoExe(900, 0, 0), "00.00");
    EXPECT_FALSE(VersaoExe().empty());
}

TEST(Numeros, ArredondaMoeda)
{
    // The third decimal alone decides. 12,3449 has a 4 there and stays at 12,34; rounding first to
    // three decimals would give 12,345 and then wrongly 12,35. Negative values mirror the positive
    // ones.
    struct { const char* in; const char* out; } cases[] = {
        {"12,3449", "12,34"}, {"12,3450", "12,35"}, {"0,0050", "0,01"}, {"7", "7,00"}, {"0,0049", "0,00"},
        {"9,9951", "10,00"}, {"0", "0,00"}, {"-12,3450", "-12,35"}, {"-12,3449", "-12,34"},
    };
    for (const auto& c : cases) EXPECT_EQ(ArredondaMoeda(*Currency::parse(c.in)), *Currency::parse(c.out)) << c.in;
}

TEST(Horas, DiferencaHoras)
{
    EXPECT_EQ(DiferencaHoras("01/01/2024", "23:00:00", "02/01/2024", "01:30:15"), "02:30:15");
    // The order of the two moments doesn't matter; the difference has no sign.
    EXPECT_EQ(DiferencaHoras("02/01/2024", "01:30:15", "01/01/2024", "23:00:00"), "02:30:15");
    // Days are folded into hours: 5 x 24 + 4 = 124.
    EXPECT_EQ(DiferencaHoras("01/01/2024", "00:00:00", "06/01/2024", "04:00:00"), "124:00:00");
    EXPECT_EQ(DiferencaHoras("01/01/2024", "10:00:00", "01/01/2024", "10:00:00"), "00:00:00");
    EXPECT_EQ(DiferencaHoras("31/02/2024", "10:00:00", "01/01/2024", "10:00:00"), "");
    EXPECT_EQ(DiferencaHoras("01/01/2024", "25:00:00", "01/01/2024", "10:00:00"), "");
    // Hours are kept to 16 bits.
    EXPECT_EQ(DiferencaHoras("01/01/2000", "00:00:00", "01/01/2008", "00:00:00"), "4592:00:00");   // 70128 h
}

TEST(Horas, SomaHoras)
{
    // A blank text counts as zero, but one that can't be read makes the whole sum zero: "abc" plus
    // one hour is 00:00:00. Hours don't wrap at 24. In the fourth row 30 + 45 seconds leave 15 and
    // carry 1, then 45 + 20 + 1 minutes leave 6 and carry 1.
    struct { const char* a; const char* b; const char* out; } cases[] = {
        {"99:59:59", "00:00:01", "100:00:00"}, {"", "01:30:00", "01:30:00"}, {"  ", "", "00:00:00"},
        {"01:45:30", "02:20:45", "04:06:15"}, {"abc", "01:00:00", "00:00:00"}, {"1:2:3:4", "00:00:00", "00:00:00"},
        {"10:00", "00:30", "10:30:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(SomaHoras(c.a, c.b), c.out) << c.a << " + " << c.b;
}

TEST(Horas, HorasDoTextoERetiraAteDoisPontos)
{
    EXPECT_EQ(HorasDoTexto(" 12:30:00 "), 12);
    EXPECT_EQ(HorasDoTexto("125"), 125);
    EXPECT_EQ(HorasDoTexto(""), 0);
    EXPECT_EQ(HorasDoTexto("ab:10"), 0);
    EXPECT_EQ(RetiraAteDoisPontos("12:30:00"), "30:00");
    EXPECT_EQ(RetiraAteDoisPontos("sem"), "sem");
    EXPECT_EQ(RetiraAteDoisPontos(""), "");
}

TEST(Horas, StrToDataHora)
{
    DateTime dt = StrToDataHora("17/12/2026", "19:05:47");
    EXPECT_EQ(dt.formatBr(), "17/12/2026 19:05:47");
    DateTime blankDate = StrToDataHora("", "10:00:00");
    EXPECT_EQ(blankDate.date, Date::today());
    EXPECT_EQ(blankDate.time, (Time{10, 0, 0, 0}));
    // An impossible date is replaced by today, just like a blank one.
    EXPECT_EQ(StrToDataHora("31/02/2024", "10:00:00").date, Date::today());
    // Taken before the call because a time of 00:00:00 is replaced by the current time, which then
    // can't be earlier than this.
    const Time before = Time::now();
    DateTime midnight = StrToDataHora("17/12/2026", "00:00:00");
    EXPECT_EQ(midnight.date, (Date{2026, 12, 17}));
    // The result has its milliseconds cleared, so they are taken off the earlier reading too, with
    // a second of slack.
    EXPECT_GE(midnight.time.msecOfDay() + 1000, before.msecOfDay() - before.msec);
    EXPECT_EQ(midnight.time.msec, 0);
}

TEST(Filtros, ColocaParenteses)
{
    // "(A) and (B)" begins and ends with parentheses that are not a pair. With the flag on they
    // are matched and an outer pair is added; with it off the text is left as it is.
    struct { const char* in; bool balanced; const char* out; } cases[] = {
        {"(A) and (B)", true, "((A) and (B))"}, {"(A and B)", true, "(A and B)"}, {"X = 1", true, "(X = 1)"},
        {"X", true, "X"}, {"", true, ""}, {"(A) and (B)", false, "(A) and (B)"}, {"X = 1", false, "(X = 1)"},
        {"  ", false, "  "}, {"(A and (B or C))", true, "(A and (B or C))"},
    };
    for (const auto& c : cases) {
        std::string e = c.in;
        ColocaParenteses(e, c.balanced);
        EXPECT_EQ(e, c.out) << c.in << " " << c.balanced;
    }
}

TEST(Filtros, QuotedStrDoublesQuotes)
{
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("D'Ávila"), "'D''Ávila'");
    // The inner quote is doubled, so it stays inside the literal and can't end it.
    EXPECT_EQ(QuotedStr("' or 1=1"), "''' or 1=1'");
}

TEST(Filtros, AdicionaFiltro)
{
    std::string f;
    AdicionaFiltro(f, "X = 1", "and", true);
    EXPECT_EQ(f, "(X = 1)");
    AdicionaFiltro(f, "Y = 2 or Z = 3", "and", true);
    // Both sides are enclosed, so the "or" inside the second condition can't escape the "and".
    EXPECT_EQ(f, "(X = 1) and (Y = 2 or Z = 3)");
    AdicionaFiltro(f, "", "and", true);
    EXPECT_EQ(f, "(X = 1) and (Y = 2 or Z = 3)");
    AdicionaFiltro(f, "W = 4", "or", true);
    // What was gathered so far is enclosed as one operand, so conditions combine in the order of
    // the calls and not by SQL precedence.
    EXPECT_EQ(f, "((X = 1) and (Y = 2 or Z = 3)) or (W = 4)");
    std::string g = "A = 1";
    AdicionaFiltro(g, "B = 2", "and", false);
    EXPECT_EQ(g, "A = 1 and B = 2");
}

TEST(Listas, InteirosEEventos)
{
    TResultArray l{9};
    AdicionaInteiro(l, 1, false);
    AdicionaInteiro(l, 2, false);
    EXPECT_EQ(l, (TResultArray{9, 1, 2}));
    // The flag empties the list before adding, so 9, 1 and 2 are gone.
    AdicionaInteiro(l, 3, true);
    EXPECT_EQ(l, (TResultArray{3}));

    std::vector<TXmlEveImp> ev;
    AdicionaXmlEveImp(ev, "A1", "<a/>");
    AdicionaXmlEveImp(ev, "B2", "<b/>");
    AdicionaXmlEveImp(ev, "A1", "<c/>");
    // With a repeated key the first position is the one found.
    EXPECT_EQ(IndiceXmlEveImp(ev, "A1"), 0);
    EXPECT_EQ(IndiceXmlEveImp(ev, "B2"), 1);
    EXPECT_EQ(IndiceXmlEveImp(ev, "a1"), -1);
    EXPECT_EQ(IndiceXmlEveImp({}, "A1"), -1);
}

TEST(Arquivos, ArquivoParaJSON)
{
    TempDir dir;
    writeFile(dir / "abc.txt", "ABC");
    nlohmann::json j = ArquivoParaJSON(dir / "abc.txt");
    EXPECT_EQ(j.dump(), R"(["65, 66, 67",3,"abc.txt"])");
    writeFile(dir / "vazio.bin", "");
    EXPECT_EQ(ArquivoParaJSON(dir / "vazio.bin").dump(), R"(["",0,"vazio.bin"])");
    // The length is given because the zero byte would otherwise end the literal after one
    // character.
    writeFile(dir / "alto.bin", std::string("\xFF\x00", 2));
    // Bytes are read as unsigned: 0xFF is 255, not -1.
    EXPECT_EQ(ArquivoParaJSON(dir / "alto.bin")[0], "255, 0");
    EXPECT_THROW(ArquivoParaJSON(dir / "nao-existe"), std::runtime_error);
}

TEST(Arquivos, RetornoResultInteiro)
{
    EXPECT_EQ(RetornoResultInteiro(R"({"result":[42]})"), 42);
    EXPECT_EQ(RetornoResultInteiro(R"({"result":["17", 3]})"), 17);
    EXPECT_EQ(RetornoResultInteiro(R"({"result":[]})"), 0);
    EXPECT_EQ(RetornoResultInteiro(R"({"outra":[1]})"), 0);
    EXPECT_EQ(RetornoResultInteiro(R"({"result":5})"), 0);
    // Text that isn't JSON gives 0, as does a missing or empty result, while valid JSON that isn't
    // an object throws.
    EXPECT_EQ(RetornoResultInteiro("não é JSON"), 0);
    EXPECT_THROW(RetornoResultInteiro("[1,2]"), EInvalidCast);
    EXPECT_THROW(RetornoResultInteiro("7"), EInvalidCast);
}

TEST(Arquivos, CriaDiretorioEExcluiArquivo)
{
    std::vector<std::string> boxes;
    // The lambda refers to the local vector, so the handler is removed before the test ends.
    SetMensagemErroHandler([&](const std::string& t) { boxes.push_back(t); });
    TempDir dir;
    CriaDiretorio(dir / "a" / "b" / "c");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
    CriaDiretorio(dir / "a");   // already there: nothing
    EXPECT_TRUE(boxes.empty());

    writeFile(dir / "arquivo", "x");
    CriaDiretorio(dir / "arquivo" / "sub");   // a file in the way
    ASSERT_EQ(boxes.size(), 1u);
    // Searching back from position 0 matches only at the start, so whatever follows this prefix is
    // left open.
    EXPECT_EQ(boxes[0].rfind("Erro ao Criar Diretorio no Caminho: \r\n" + (dir / "arquivo" / "sub").string() +
                                 "\r\nTente novamente \r\n", 0),
              0u);

    ExcluiArquivo(dir / "arquivo");
    EXPECT_FALSE(std::filesystem::exists(dir / "arquivo"));
    ExcluiArquivo(dir / "nao-existe");
    // Deleting a missing file reports nothing: the count is still the one from the failed
    // directory.
    EXPECT_EQ(boxes.size(), 1u);
    SetMensagemErroHandler(nullptr);
}

} // namespace
