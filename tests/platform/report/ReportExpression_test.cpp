// The template expression language, display formats and the two script
// functions of the report screens.
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace platform::report;
using trandor::Currency;
using trandor::Date;
using trandor::DateTime;

namespace {

// Lets an expression be evaluated without a report behind it: a test fills the two maps and passes
// the context to evaluate(). An unknown name throws ReportError from the lookup, so the fault
// reaches the test through evaluate() and not through parse().
struct MapContext : EvalContext {
    std::map<std::string, Value> vars;
    std::map<std::string, Value> fields;   // "DS.FIELD"
    Value variable(std::string_view n) override
    {
        auto it = vars.find(std::string(n));
        if (it == vars.end()) throw ReportError("variável \"" + std::string(n) + "\" não existe");
        return it->second;
    }
    Value field(std::string_view d, std::string_view f) override
    {
        // The key is the dataset and field name joined by one dot, without the quotes of the
        // template syntax: Veiculos."CPF/CNPJ" is looked up as Veiculos.CPF/CNPJ. The match is
        // exact, including case.
        auto it = fields.find(std::string(d) + "." + std::string(f));
        if (it == fields.end()) throw ReportError("campo \"" + std::string(f) + "\" não existe");
        return it->second;
    }
    Value aggregate(int) override { return {}; }
};

// Goes through the text form of the result, so one table can check numbers, strings and
// comparisons alike; a comparison comes out as True.
std::string evalText(const std::string& expr, MapContext& ctx) { return toText(Expression::parse(expr).evaluate(ctx)); }

} // namespace

TEST(ReportExpression, EvaluatesTheTemplateLanguage)
{
    MapContext ctx;
    ctx.vars["bVisTotalDiario"] = std::string("SIM");
    // A raw Currency counts ten-thousandths: 12345678 is 1234,5678 and 15000 is 1,5, hence the sum
    // 1236,0678 in the table.
    ctx.vars["cTotal"] = Currency::fromRaw(12345678);
    ctx.fields["frDBDataset.C_STATUS"] = std::string("A");
    ctx.fields["frDBDataset.VAL_TOTPREST"] = Currency::fromRaw(15000);
    ctx.fields["Veiculos.CPF/CNPJ"] = std::string("12.345.678/0001-95");
    ctx.fields["frDBDataset.DATA_LAN"] = Date{2026, 12, 16};
    struct Case { const char* expr; const char* expected; };
    // Copy and Pos count characters from 1, so 'dor' is found at 5 in 'Trandor'. The hours row
    // spans four days (96 h) plus 04:30:15, which gives 100:30:15.
    const Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 div 2", "3"},
        {"7 mod 2", "1"},
        {"'Total: ' + 10", "Total: 10"},
        {"'It''s'", "It's"},
        {"<frDBDataset.\"C_STATUS\"> = 'A'", "True"},
        {"frDBDataset.C_STATUS <> 'A' or 1 = 1", "True"},
        {"not (1 > 2) and 'b' > 'a'", "True"},
        {"IIF(<frDBDataset.\"C_STATUS\"> = 'C', 'Cancelado', 'Autorizado')", "Autorizado"},
        {"cTotal + frDBDataset.VAL_TOTPREST", "1236,0678"},
        {"FormatFloat(',0.00', cTotal)", "1.234,57"},
        {"FormatFloat('#0.00', 0)", "0,00"},
        {"FormatFloat('#0', 1234.6)", "1235"},
        {"FormatDateTime('dd/mm/yyyy', frDBDataset.DATA_LAN)", "16/12/2026"},
        {"Trim(bVisTotalDiario) = 'SIM'", "True"},
        {"Copy('35190212345678000195570010000012341000012345', 23, 3)", "001"},
        {"UpperCase('abc') + LowerCase('DEF')", "ABCdef"},
        {"Length('Trandor')", "7"},
        {"Pos('dor', 'Trandor')", "5"},
        {"Veiculos.\"CPF/CNPJ\"", "12.345.678/0001-95"},
        {"Abs(-3)", "3"},
        {"CalcularEmHoras('01/12/2026', '08:00:00', '05/12/2026', '12:30:15')", "100:30:15"},
        {"SomarHoras('10:50:40', '02:20:30')", "13:11:10"},
    };
    for (const auto& c : cases) EXPECT_EQ(evalText(c.expr, ctx), c.expected) << c.expr;
}

TEST(ReportExpression, ReportsFaultsWithoutCrashing)
{
    MapContext ctx;
    // These must fail in parse() already, before a context is involved: an operand, quote,
    // parenthesis or field name left open, an unknown character, and an aggregate without an
    // argument.
    for (const char* bad : {"1 +", "'open", "(1 + 2", "Foo(", "1 $ 2", "<Dataset.", "SUM()"})
        EXPECT_THROW(Expression::parse(bad), ReportError) << bad;
    // Very deep nesting has to end in a ReportError. A chain of minus signs nests without any
    // parenthesis, so it is tried separately. Fifty levels must still parse, which puts the
    // accepted depth somewhere from 50 up to below 100000.
    EXPECT_THROW(Expression::parse(std::string(100000, '(') + "1" + std::string(100000, ')')), ReportError);
    EXPECT_THROW(Expression::parse(std::string(100000, '-') + "1"), ReportError);
    EXPECT_NO_THROW(Expression::parse(std::string(50, '(') + "1" + std::string(50, ')')));
    // Parsing and evaluation share one statement here, so a fault raised in either step satisfies
    // the check.
    for (const char* bad : {"Desconhecida", "X.Y", "1 / 0", "NaoExiste(1)", "Copy('a')"})
        EXPECT_THROW(Expression::parse(bad).evaluate(ctx), ReportError) << bad;
}

TEST(ReportExpression, TextTemplatesKeepPageMarkersUntilDrawn)
{
    auto t = TextTemplate::parse("Pagina [PAGE#] de [TOTALPAGES#]");
    // The four segments are "Pagina ", PAGE#, " de " and TOTALPAGES#. The expressions therefore
    // sit at 1 and 3, and no empty segment follows the last bracket.
    ASSERT_EQ(t.segments().size(), 4u);
    EXPECT_TRUE(t.segments()[1].expr->isPageNumber());
    EXPECT_TRUE(t.segments()[3].expr->isTotalPages());
    // The page total is not known while text is being prepared, so markers hold the places until
    // the page number and the total are passed in.
    std::string s = "Pagina " + std::string(kPageMarker) + " de " + std::string(kTotalPagesMarker);
    EXPECT_EQ(substitutePageMarkers(s, 3, 7), "Pagina 3 de 7");
    EXPECT_THROW(TextTemplate::parse("Total [SUM(x"), ReportError);
    // Brackets inside quotes do not close the expression.
    auto q = TextTemplate::parse("[IIF(1 = 1, '[a]', 'b')]");
    MapContext ctx;
    EXPECT_EQ(toText(q.segments()[0].expr->evaluate(ctx)), "[a]");
}

TEST(ReportFormat, DisplayFormats)
{
    struct Case { Value v; const char* format; const char* expected; };
    // The type held by the Value matters as much as the format. Text such as "1234,5" is read as a
    // number with a decimal comma, and text holding a date is reformatted as one. After hh, mm
    // means minutes (08:05), while in dd/mm it is the month. Empty text and an empty Value give
    // empty text, not zero.
    const Case cases[] = {
        {Currency::fromRaw(12345678), "%2.2m", "R$ 1.234,57"},
        {Currency::fromRaw(-5000), "%2.2m", "-R$ 0,50"},
        {Currency::fromRaw(0), "%2.2m", "R$ 0,00"},
        {1234.5, "%2.2f", "1234,50"},
        {1234.5, "%2.2n", "1.234,50"},
        {int64_t(1234567), ",0.00", "1.234.567,00"},
        {-1234.5, "#,#0.00", "-1.234,50"},
        {0.0, "#0.00", "0,00"},
        {12.0, "#0", "12"},
        {std::string("1234,5"), "#0.00", "1234,50"},
        {Date{2026, 12, 16}, "dd/mm/yyyy", "16/12/2026"},
        {DateTime{{2026, 2, 3}, {8, 5, 9, 0}}, "dd/mm/yyyy hh:nn:ss", "03/02/2026 08:05:09"},
        {DateTime{{2026, 2, 3}, {8, 5, 9, 0}}, "hh:mm", "08:05"},
        {std::string("16/12/2026"), "dd/mm/yy", "16/12/26"},
        {std::string(""), "dd/mm/yyyy", ""},
        {Value{}, "%2.2m", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatValue(c.v, c.format), c.expected) << c.format;
}

TEST(ReportFunctions, HoursLikeTheReportScreens)
{
    EXPECT_EQ(CalcularEmHoras("01/12/2026", "08:00:00", "05/12/2026", "12:30:15"), "100:30:15");
    // Swapping start and end gives the same result: the difference is taken without its sign.
    EXPECT_EQ(CalcularEmHoras("05/12/2026", "12:30:15", "01/12/2026", "08:00:00"), "100:30:15");
    EXPECT_EQ(CalcularEmHoras("01/12/2026", "08:00:00", "01/12/2026", "09:01:02"), "01:01:02");
    EXPECT_EQ(CalcularEmHoras("xx/12/2026", "08:00:00", "01/12/2026", "09:00:00"), "");
    EXPECT_EQ(SomarHoras("10:50:40", "02:20:30"), "13:11:10");
    EXPECT_EQ(SomarHoras("", ""), "00:00:00");
    // Hours are a running total, not a time of day, so they neither wrap at 24 nor stop at two
    // digits.
    EXPECT_EQ(SomarHoras("99:59:59", "00:00:01"), "100:00:00");
    EXPECT_EQ(SomarHoras("5", "00:30:00"), "05:30:00");
    // A part that is not a number counts as zero and the rest still adds up: 00:10:00 + 01:00:05 =
    // 01:10:05.
    EXPECT_EQ(SomarHoras("aa:10:00", "01:bb:05"), "01:10:05");
}
