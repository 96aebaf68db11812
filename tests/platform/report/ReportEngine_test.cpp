// Behaviour of the engine on small inline templates: errors named by their
// object, groups, drill-down, rules, named objects changed by the program,
// variables, several documents in one output, margins and charts.
#include "ReportTestSupport.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportOutput.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <optional>

#include <fstream>

using namespace platform::report;
using namespace reporttest;
using trandor::Currency;

namespace {

// The band text is pasted between the brackets as it stands, so a caller with several bands writes
// the commas between them itself. The page specification must be a whole JSON object for the same
// reason.
std::string page(const std::string& bands, const std::string& pageSpec = R"({"size":"A4","margins":[10,10,10,10]})")
{
    // With the default page the content area is 190 by 277 mm, A4 less 10 mm on each side; the
    // page breaks expected below are worked out from those 277 mm.
    return R"({"page":)" + pageSpec + R"(,"bands":[)" + bands + "]}";
}

// Row i gets ID i + 1, a day label shared by perDay rows, ten times its ID as value, and status A
// for odd IDs and C for even ones. With n = 7 the days are Dia 1 (10, 20, 30), Dia 2 (40, 50, 60)
// and Dia 3 (70). The totals expected by the tests follow from this, so a change here changes them
// too.
std::shared_ptr<TableSource> titulos(int n, int perDay = 3)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({int64_t(i + 1), std::string("Dia ") + std::to_string(i / perDay + 1),
                        Currency::fromInt(10 * (i + 1)), std::string(i % 2 ? "C" : "A")});
    return std::make_shared<TableSource>(std::vector<std::string>{"ID", "DIA", "VALOR", "C_STATUS"}, rows);
}

// Pages are joined in order with nothing added between them, so a position found in the result
// also tells which of two texts was prepared first.
std::string allText(const PreparedReport& r)
{
    std::string s;
    for (int p = 0; p < r.pageCount(); ++p) s += preparedText(r, p);
    return s;
}

// Finds the nth item of that name, counting from 0 through pages, bands and items in prepared
// order. A band printed once a row yields one item a row, so nth then picks the row.
std::optional<PreparedItem> item(const PreparedReport& r, const std::string& name, int nth = 0)
{
    for (int p = 0; p < r.pageCount(); ++p)
        for (auto& b : r.page(p).bands)
            for (auto& it : b.items)
                if (it.name == name && nth-- == 0) return it;
    // Fewer matches than asked for end here, so callers test the result before they dereference
    // it.
    return std::nullopt;
}

} // namespace

// An error must carry the name of the object whose expression or data caused it, whether it is met
// while the template is parsed or while pages are built.
TEST(ReportEngine, ExpressionErrorsNameTheirObject)
{
    // atLoad tells the phase: malformed syntax is expected to fail in loadFromJson, while an
    // unknown field, dataset, variable or function, or a division by zero, shows only when prepare
    // evaluates it.
    struct Case { const char* bands; const char* object; bool atLoad; };
    // The last case holds two barcodes. The error has to name the second, so the empty QR code
    // before it must pass without raising one.
    const Case cases[] = {
        {R"({"type":"title","height":5,"objects":[{"name":"MemoRuim","text":"[1 +* 2]"}]})", "MemoRuim", true},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoAspas","text":"['aberto]"}]})", "MemoAspas", true},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoSemFecho","text":"Total [SUM(x"}]})", "MemoSemFecho", true},
        {R"({"type":"title","height":5,"visibleIf":"1 = ","objects":[]})", "Band", true},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoCampo","text":"[T.\"NAO_EXISTE\"]"}]})", "MemoCampo", false},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoDataset","text":"[Outro.\"ID\"]"}]})", "MemoDataset", false},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoVar","text":"[cNaoDeclarada + 1]"}]})", "MemoVar", false},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoFuncao","text":"[Inventada(1)]"}]})", "MemoFuncao", false},
        {R"({"type":"title","height":5,"objects":[{"name":"MemoDivisao","text":"[1 / 0]"}]})", "MemoDivisao", false},
        {R"({"type":"masterData","name":"MasterSemDados","dataset":"Nenhum","height":5})", "MasterSemDados", false},
        {R"({"type":"masterData","name":"M1","dataset":"T","height":5,"groups":[{"name":"GrupoRuim","condition":"<T.\"X\">"}]})", "GrupoRuim", false},
        {R"({"type":"title","height":5,"objects":[{"name":"CodigoRuim","type":"barcode","symbology":"qrcode","data":""},
             {"name":"Codigo128","type":"barcode","width":50,"height":10,"data":"[T.\"ID\"]\u4e2d"}]})", "Codigo128", false},
    };
    // A new report for each case keeps a failed load or preparation from affecting the next one.
    for (const auto& c : cases) {
        Report r;
        r.setDataSource("T", titulos(3));
        try {
            r.loadFromJson(page(c.bands));
            // Reached only when loading succeeded, which is itself wrong for a case marked atLoad.
            // ASSERT leaves the whole test, so later cases are not run after such a failure.
            ASSERT_FALSE(c.atLoad) << c.object << " should fail at load";
            r.prepare();
            ADD_FAILURE() << c.object << " did not fail";
        } catch (const ReportError& e) {
            // Only the opening quote is put before the name, so whatever follows the name in the
            // message is left open: a message with a quoted name that starts with Band satisfies
            // the visibleIf case.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.object), std::string::npos) << e.what();
        }
    }
}

TEST(ReportEngine, BadTemplatesAreRejectedWithAMessage)
{
    // The list goes from text that is not JSON, through an array where an object is expected, to
    // well-formed templates with an unknown band type, a child that names no band, a duplicate
    // object name and an unknown page size.
    for (const char* bad : {"", "{", "[]", R"({"bands":[{"type":"nada"}]})", R"({"bands":[{"type":"title","child":"Falta"}]})",
                            R"({"bands":[{"type":"title","objects":[{"name":"A"},{"name":"A"}]}]})",
                            R"({"page":{"size":"A9"},"bands":[]})"}) {
        Report r;
        EXPECT_THROW(r.loadFromJson(bad), ReportError) << bad;
    }
    // A report that has loaded no template refuses to prepare, and a path that does not exist
    // gives the same exception type as a bad template.
    Report r;
    EXPECT_THROW(r.prepare(), ReportError);
    EXPECT_THROW(r.loadFromFile("/nao/existe.json"), ReportError);
}

// Aggregates in a group footer cover the rows of that group, while those naming MasterData1 in the
// data footer and the summary cover the whole band.
TEST(ReportEngine, GroupsTotalsAndCounts)
{
    Report r;
    r.loadFromJson(page(R"(
      {"type":"masterData","name":"MasterData1","dataset":"T","height":5,
       "groups":[{"name":"GH","condition":"<T.\"DIA\">",
                  "header":{"objects":[{"name":"MemoDia","width":50,"height":5,"text":"[T.DIA]"}],"height":5},
                  "footer":{"name":"GF","height":5,"objects":[{"name":"MemoTotDia","width":90,"height":5,
                     "text":"Total [T.DIA]: [SUM(<T.\"VALOR\">)] em [COUNT()] / autorizados [SUM(IIF(<T.\"C_STATUS\"> = 'A', <T.\"VALOR\">, 0))]"}]}}],
       "objects":[{"name":"MemoLinha","width":50,"height":5,"text":"[LINE#]: [T.ID]"}],
       "footer":{"name":"F1","height":5,"objects":[{"name":"MemoRodape","width":90,"height":5,"text":"Linhas [COUNT(MasterData1)]"}]}},
      {"type":"summary","height":5,"objects":[{"name":"MemoGeral","width":90,"height":5,"format":"%2.2m","text":"[SUM(<T.\"VALOR\">, MasterData1)]"}]}
    )"));
    // Seven rows give groups of 3, 3 and 1, so the last group is closed by the end of the data and
    // not by a change of day.
    r.setDataSource("T", titulos(7));
    ASSERT_TRUE(r.prepare());
    std::string t = allText(r.prepared());
    // Dia 1 is 10 + 20 + 30 = 60, of which rows 1 and 3 have status A, giving 40. Dia 2 is 150
    // with only row 5 authorised, 50. The grand total is 280. "7: 7" shows that the line number
    // runs on across groups, as it equals the ID in the third group.
    for (const char* s : {"Total Dia 1: 60 em 3 / autorizados 40", "Total Dia 2: 150 em 3 / autorizados 50",
                          "Total Dia 3: 70 em 1 / autorizados 70", "Linhas 7", "R$ 280,00", "7: 7"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // Footer of a group comes before the next group's header.
    EXPECT_LT(t.find("Total Dia 1"), t.find("Dia 2\n"));
}

// The same nine rows are prepared with and without keepTogether, and only the place of the third
// group may differ.
TEST(ReportEngine, KeepTogetherMovesAGroupToTheNextPage)
{
    // 100 mm of page area: each group is a 10 mm header + 3 rows of 10 mm.
    auto json = [](bool keep) {
        // The flag is spliced into the JSON as the word true or false. The height of 120 less two
        // margins of 10 leaves the 100 mm that the sums rely on.
        return page(std::string(R"({"type":"masterData","name":"M","dataset":"T","height":10,
          "groups":[{"name":"G","keepTogether":)") + (keep ? "true" : "false") + R"(,"condition":"<T.DIA>",
            "header":{"height":10,"objects":[{"name":"H","width":50,"height":5,"text":"[T.DIA]"}]}}],
          "objects":[{"name":"L","width":50,"height":5,"text":"Linha [T.ID]"}]})",
          R"({"size":"Custom","width":100,"height":120,"margins":[10,10,10,10]})");
    };
    // Nine rows make three groups, Dia 1 to Dia 3, with IDs 7 to 9 in the last.
    for (bool keep : {false, true}) {
        Report r;
        r.loadFromJson(json(keep));
        r.setDataSource("T", titulos(9));
        ASSERT_TRUE(r.prepare());
        // Groups of 40 mm: two fit (80), the third starts at 80 of 100.
        std::string p1 = preparedText(r.prepared(), 0);
        // The third group needs 40 mm and finds 20, so it moves as a whole, header included, and
        // makes the second page.
        if (keep) {
            EXPECT_EQ(p1.find("Dia 3"), std::string::npos) << p1;
            EXPECT_EQ(r.prepared().pageCount(), 2);
        } else {
            // Without the flag the header takes 80 to 90 mm and row 7 takes 90 to 100, which just
            // fills the page. A rounding error in the check for room would push that row out.
            EXPECT_NE(p1.find("Dia 3"), std::string::npos) << p1;
            EXPECT_NE(p1.find("Linha 7"), std::string::npos) << p1;
        }
    }
}

// Collapsing a group leaves out its rows and footer but not their values, which still count in
// totals of the band.
TEST(ReportEngine, DrillDownGroupsPrintOnlyTheirHeadersUntilExpanded)
{
    Report r;
    r.loadFromJson(page(R"({"type":"masterData","name":"M","dataset":"T","height":5,
        "groups":[{"name":"G","drillDown":true,"condition":"<T.DIA>",
          "header":{"height":5,"objects":[{"name":"H","width":50,"height":5,"text":"Grupo [T.DIA]"}]},
          "footer":{"name":"GF","height":5,"objects":[{"name":"FT","width":50,"height":5,"text":"Soma [SUM(<T.VALOR>)]"}]}}],
        "objects":[{"name":"L","width":50,"height":5,"text":"Linha [T.ID]"}]},
        {"type":"summary","height":5,"objects":[{"name":"S","width":50,"height":5,"text":"Geral [SUM(<T.VALOR>, M)]"}]})"));
    r.setDataSource("T", titulos(6));
    ASSERT_TRUE(r.prepare());
    std::string collapsed = allText(r.prepared());
    // The header stays when collapsed, and the summary still gives 10 + 20 + ... + 60 = 210
    // although no row was printed.
    EXPECT_NE(collapsed.find("Grupo Dia 2"), std::string::npos);
    EXPECT_EQ(collapsed.find("Linha"), std::string::npos);
    EXPECT_EQ(collapsed.find("Soma"), std::string::npos);
    EXPECT_NE(collapsed.find("Geral 210"), std::string::npos) << collapsed;
    // The switch is applied by the next prepare; pages already prepared are not asked to change.
    // Dia 2 then shows its rows 4 to 6 and their sum, 40 + 50 + 60 = 150.
    r.setDrillDownExpanded(true);
    ASSERT_TRUE(r.prepare());
    std::string expanded = allText(r.prepared());
    EXPECT_NE(expanded.find("Linha 4"), std::string::npos);
    EXPECT_NE(expanded.find("Soma 150"), std::string::npos);
}

// Covers conditional formatting, visibility and assignments made as rows print, with names
// resolved from the template, the program and a provider function.
TEST(ReportEngine, RulesVisibilityAndAssignments)
{
    Report r;
    r.loadFromJson(R"({"variables":{"cTotal":"0"},"bands":[
      {"type":"masterData","name":"M","dataset":"T","height":5,
       "beforePrint":[{"set":"cTotal","value":"cTotal + <T.VALOR>","when":"<T.C_STATUS> = 'A'"}],
       "objects":[{"name":"Status","width":20,"height":5,"text":"[T.C_STATUS]",
                   "rules":[{"when":"<T.C_STATUS> = 'C'","bold":true,"color":"#FF0000"},
                            {"when":"<T.C_STATUS> = 'A'","color":"green"}]},
                  {"name":"SoImpar","left":30,"width":20,"height":5,"visibleIf":"<T.ID> mod 2 = 1","text":"impar [T.ID]"},
                  {"name":"Corrente","left":60,"width":40,"height":5,"text":"acumulado [cTotal]"}]},
      {"type":"summary","height":5,"visibleIf":"Trim(bVisTotalDiario) = 'SIM'","objects":[{"name":"Tot","width":60,"height":5,"text":"TOTAL GERAL [cTotal] [CANCELADO]"}]}
    ]})");
    r.setDataSource("T", titulos(4));
    // The second argument is an expression and not a plain value, so the inner quotes are needed
    // to make it the string SIM.
    r.setVariableExpression("bVisTotalDiario", "'SIM'");
    // The provider answers for one name and returns nullopt for others, which says it does not
    // know them. The boolean it gives prints as "True" in the summary.
    r.setValueProvider([](const std::string& n) -> std::optional<Value> {
        if (n == "CANCELADO") return true;
        return std::nullopt;
    });
    ASSERT_TRUE(r.prepare());
    std::string t = allText(r.prepared());
    // visibleIf works on the single object: row 2 still prints its status and running total, but
    // not the text for odd IDs.
    EXPECT_NE(t.find("impar 1"), std::string::npos);
    EXPECT_EQ(t.find("impar 2"), std::string::npos);
    EXPECT_NE(t.find("acumulado 40"), std::string::npos);   // 10 + 30 after the third row
    EXPECT_NE(t.find("TOTAL GERAL 40 True"), std::string::npos) << t;
    // Status prints once a row, so index 0 is row 1 with status A and index 1 is row 2 with status
    // C.
    const auto a = item(r.prepared(), "Status", 0);
    const auto c = item(r.prepared(), "Status", 1);
    // ASSERT ends the test here if either item is absent, as the lines below dereference both.
    ASSERT_TRUE(a && c);
    // Bold set by the rule for C in row 2 must stay off row 1, and each row takes the colour of
    // the one rule that matches it.
    EXPECT_FALSE(a->font.bold);
    EXPECT_EQ(a->font.color, QColor("green"));
    EXPECT_TRUE(c->font.bold);
    EXPECT_EQ(c->font.color, QColor("#FF0000"));

    // The condition of the summary is evaluated again by the next preparation, so a changed
    // variable is enough and the template need not be loaded again.
    r.setVariableExpression("bVisTotalDiario", "'NAO'");
    ASSERT_TRUE(r.prepare());
    EXPECT_EQ(allText(r.prepared()).find("TOTAL GERAL"), std::string::npos);
}

// The program can change a loaded template by object name, and a callback can supply content while
// the report is being prepared.
TEST(ReportEngine, ProgramChangesNamedObjectsBeforePrinting)
{
    // Titulo is chained to ChildProcEvento. The other two child bands are linked from nowhere in
    // the template, and a child band prints only when some band names it.
    const std::string json = R"({"bands":[
      {"type":"title","name":"Titulo","height":45,"child":"ChildProcEvento","objects":[
        {"name":"MemoTitulo","width":100,"height":6,"text":"Original"},
        {"name":"ImgQrCode","type":"picture","top":8,"width":35,"height":35}]},
      {"type":"child","name":"ChildProcEvento","height":6,"objects":[{"name":"MemoProc","width":100,"height":5,"text":"Processo"}]},
      {"type":"child","name":"ChildJustificativa","height":6,"objects":[{"name":"MemoJust","width":100,"height":5,"text":"Justificativa"}]},
      {"type":"child","name":"ChildCorrecao","height":6,"objects":[{"name":"MemoCorr","width":100,"height":5,"text":"Correcao"}]}
    ]})";
    const std::string qr = "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=35190212345678000195570010000012341000012345&tpAmb=1";
    Report r;
    r.loadFromJson(json);
    // Extends the chain to Titulo, ChildProcEvento, ChildCorrecao, which leaves ChildJustificativa
    // outside it and so absent from the output.
    r.find<Band>("ChildProcEvento")->setChild("ChildCorrecao");
    // Text set by the program is still a template text: the bracketed name is evaluated during
    // prepare, so the variable may be set after this call.
    r.find<TextView>("MemoTitulo")->setText("Carta de [Tipo]");
    r.setVariable("Tipo", std::string("Correção"));
    int calls = 0;
    // The callback runs during prepare and is handed objects through their base type. The cast is
    // unchecked and relies on ImgQrCode being declared as a picture in the JSON. It captures
    // locals by reference, so those must live as long as the report may call it.
    r.setBeforePrint([&](ReportObject& o) {
        ++calls;
        if (o.name == "ImgQrCode") static_cast<PictureView&>(o).setPicture(qrCodeImage(qr));
    });
    ASSERT_TRUE(r.prepare());
    std::string t = allText(r.prepared());
    EXPECT_NE(t.find("Carta de Correção"), std::string::npos);
    EXPECT_NE(t.find("Processo"), std::string::npos);
    EXPECT_NE(t.find("Correcao"), std::string::npos);
    EXPECT_EQ(t.find("Justificativa"), std::string::npos);
    EXPECT_GT(calls, 3);
    auto pdf = tempDir("named") / "evento.pdf";
    exportPdf(r.prepared(), pdf);
    // Reading the code back from the PDF checks the picture through preparation and export
    // together, at a size a decoder can still resolve.
    auto codes = decodeBarcodes(pdf, 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:" + qr), codes.end());

    // The template comes back as written when it is loaded again.
    r.loadFromJson(json);
    // The callback belongs to the report and not to the template, so loading again does not remove
    // it; it is cleared by hand.
    r.setBeforePrint(nullptr);
    ASSERT_TRUE(r.prepare());
    t = allText(r.prepared());
    EXPECT_NE(t.find("Original"), std::string::npos);
    EXPECT_EQ(t.find("Correcao"), std::string::npos);
}

// Loading the same path twice must give the contents of the moment, so templates may be edited
// while a program runs.
TEST(ReportEngine, TemplateFileIsReadAgainOnEveryLoad)
{
    auto dir = tempDir("reload");
    auto file = dir / "DACTE_EVENTOS.json";
    auto write = [&](const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of the statement, so the file
        // is complete before loadFromFile opens it.
        std::ofstream(file) << R"({"bands":[{"type":"title","height":6,"objects":[{"name":"M","width":80,"height":5,"text":")"
                            << text << R"("}]}]})";
    };
    write("Primeira versão");
    Report r;
    r.loadFromFile(file.string());
    ASSERT_TRUE(r.prepare());
    EXPECT_NE(preparedText(r.prepared(), 0).find("Primeira versão"), std::string::npos);
    write("Segunda versão");
    r.loadFromFile(file.string());
    ASSERT_TRUE(r.prepare());
    EXPECT_NE(preparedText(r.prepared(), 0).find("Segunda versão"), std::string::npos);
}

// prepare(true) appends to the pages already there, and PAGE# and TOTALPAGES# still count within
// each document.
TEST(ReportEngine, SeveralDocumentsInOneOutputKeepTheirOwnPageNumbers)
{
    const std::string json = page(R"({"type":"title","height":6,"objects":[{"name":"M","width":80,"height":5,"text":"Documento [Doc]"}]},
        {"type":"masterData","name":"D","dataset":"T","height":100,"objects":[{"name":"L","width":80,"height":5,"text":"Linha [T.ID]"}]},
        {"type":"pageFooter","height":6,"objects":[{"name":"P","width":80,"height":5,"text":"Pagina [PAGE#] de [TOTALPAGES#]"}]})");
    Report r;
    r.loadFromJson(json);
    r.setDataSource("T", titulos(3));
    r.setVariable("Doc", int64_t(1));
    ASSERT_TRUE(r.prepare());
    const int first = r.prepared().pageCount();
    // Title and footer take 6 mm each, so two rows reach 212 of 277 mm and a third would need 312.
    ASSERT_EQ(first, 2);   // 277 mm: title + two rows of 100 mm, then one more
    // Template, data and variables are replaced between the two preparations; the pages of the
    // first document must keep the values they were prepared with.
    r.loadFromJson(json);
    r.setDataSource("T", titulos(1));
    r.setVariable("Doc", int64_t(2));
    ASSERT_TRUE(r.prepare(true));
    ASSERT_EQ(r.prepared().pageCount(), 3);
    auto pdf = tempDir("docs") / "docs.pdf";
    exportPdf(r.prepared(), pdf);
    ASSERT_EQ(pdfPageCount(pdf), 3);
    // The PDF helpers count pages from 1, unlike preparedText, which counts from 0. Page 3 of the
    // file is page 1 of 1 of the second document.
    EXPECT_NE(pdfPageText(pdf, 2).find("Pagina 2 de 2"), std::string::npos);
    EXPECT_NE(pdfPageText(pdf, 3).find("Documento 2"), std::string::npos);
    EXPECT_NE(pdfPageText(pdf, 3).find("Pagina 1 de 1"), std::string::npos);
    // A fresh preparation starts a new output.
    ASSERT_TRUE(r.prepare());
    // Without the argument the three pages are dropped and the one-row document is prepared alone.
    EXPECT_EQ(r.prepared().pageCount(), 1);
}

// An appended document that fails halfway must leave the output as it was before it began.
TEST(ReportEngine, AFailedPreparationAddsNoPagesToThoseBeforeIt)
{
    // Rows whose fifth cannot be read: the failure comes after pages of the
    // document went out.
    class Falha : public ReportDataSource {
    public:
        // With rows of 100 mm two fit on a page, so rows 1 to 4 fill two pages before row 5 is
        // read.
        int recordCount() override { return 8; }
        // Record numbers start at 1, as the initial value of row_ does, and the position is kept
        // here for the next fieldValue.
        void setRecNo(int n) override { row_ = n; }
        bool hasField(std::string_view f) override { return f == "ID"; }
        Value fieldValue(std::string_view) override
        {
            // A plain runtime_error is thrown on purpose: the engine has to turn it into a
            // ReportError that still contains this message.
            if (row_ == 5) throw std::runtime_error("linha ilegível");
            return int64_t(row_);
        }

    private:
        int row_ = 1;
    };
    const std::string json = page(R"({"type":"masterData","name":"D","dataset":"T","height":100,"objects":[
        {"name":"L","width":80,"height":5,"text":"Linha [T.ID]"}]})");
    Report r;
    r.loadFromJson(json);
    r.setDataSource("T", titulos(3));
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.prepared().pageCount(), 2);
    r.setDataSource("T", std::make_shared<Falha>());
    try {
        r.prepare(true);
        ADD_FAILURE() << "a preparação deveria falhar";
    } catch (const ReportError& e) {
        EXPECT_NE(std::string(e.what()).find("linha ilegível"), std::string::npos) << e.what();
    }
    // Two pages remain from the three rows printed first, and the second still holds row 3, so the
    // earlier document was neither extended nor cut.
    EXPECT_EQ(r.prepared().pageCount(), 2);
    EXPECT_NE(preparedText(r.prepared(), 1).find("Linha 3"), std::string::npos);
}

// Margins are applied when a page is drawn, so they can be changed on prepared pages without
// preparing again.
TEST(ReportEngine, MarginsChangedAfterPreparationMoveTheContent)
{
    Report r;
    r.loadFromJson(page(R"({"type":"title","height":20,"objects":[{"name":"B","type":"box","width":20,"height":20,"fill":"black"}]})"));
    ASSERT_TRUE(r.prepare());
    // Returns the first dark pixel from the left in pixel row 15, which crosses the box because
    // that spans 10 to 30 mm from the top. The page is drawn anew on each call. -1 means nothing
    // dark was met, which fails the comparisons below.
    auto firstDark = [&]() {
        QImage img = r.prepared().pageImage(0, 25.4);   // one pixel per millimetre
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, 15)) < 128) return x;
        return -1;
    };
    EXPECT_NEAR(firstDark(), 10, 1);
    // pageSpec gives access to the page's own settings, so each page is changed in turn.
    for (int p = 0; p < r.prepared().pageCount(); ++p) r.prepared().pageSpec(p).marginLeft = 35;
    EXPECT_NEAR(firstDark(), 35, 1);
}

// A band with a stretching text takes the height that text needs in that row, and the next row
// starts from its own declared height again.
TEST(ReportEngine, StretchedTextGrowsItsBand)
{
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "palavra" + std::to_string(i) + " ";
    Report r;
    r.loadFromJson(page(R"({"type":"masterData","name":"M","dataset":"T","height":5,"objects":[
        {"name":"Longo","width":40,"height":5,"stretch":true,"text":"[T.TEXTO]"}]})"));
    r.setDataSource("T", std::make_shared<TableSource>(std::vector<std::string>{"TEXTO"},
                                                       std::vector<std::vector<Value>>{{longText}, {std::string("curto")}}));
    ASSERT_TRUE(r.prepare());
    // Band positions are measured from the top of the content area and not of the sheet: the first
    // band starts at 0, so the second starts exactly at the height of the first.
    const auto bands = r.prepared().page(0).bands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_GT(bands[0].height, 30);
    EXPECT_DOUBLE_EQ(bands[1].height, 5);
    EXPECT_DOUBLE_EQ(bands[1].top, bands[0].height);
}

// A chart in a group footer takes its points from the rows of the group being closed.
TEST(ReportEngine, ChartInAGroupFooterPlotsItsGroupsRows)
{
    Report r;
    // The raw string has the delimiter J because the label expression contains a parenthesis
    // followed by a quote, which would end an undelimited one. The data band has height 0: its
    // rows take no room but still feed the chart.
    r.loadFromJson(page(R"J({"type":"masterData","name":"M","dataset":"T","height":0,
        "groups":[{"name":"G","condition":"<T.DIA>","header":{"height":6,"objects":[{"name":"H","width":50,"height":5,"text":"[T.DIA]"}]},
          "footer":{"name":"GF","height":60,"objects":[{"name":"Pizza","type":"chart","kind":"pie","source":"M","width":90,"height":55,
             "label":"'Despesa ' + IntToStr(<T.ID>)","value":"<T.VALOR>"}]}}]})J"));
    r.setDataSource("T", titulos(5));
    ASSERT_TRUE(r.prepare());
    // Five rows make groups of three and two. The first pie ends with ID 3 at 30, the second holds
    // 40 and 50, so points of the first group must not carry over.
    const auto first = item(r.prepared(), "Pizza", 0);
    const auto second = item(r.prepared(), "Pizza", 1);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->chartPoints.size(), 3u);
    EXPECT_EQ(first->chartPoints[2].first, "Despesa 3");
    EXPECT_DOUBLE_EQ(first->chartPoints[2].second, 30);
    ASSERT_EQ(second->chartPoints.size(), 2u);
    EXPECT_DOUBLE_EQ(second->chartPoints[1].second, 50);
    auto pdf = tempDir("chart") / "grafico.pdf";
    exportPdf(r.prepared(), pdf);
    EXPECT_NE(pdfText(pdf).find("Despesa 4"), std::string::npos);
}

// An overlay band is placed at its own top and takes no room from the data bands.
TEST(ReportEngine, OverlayPrintsOnEveryPage)
{
    Report r;
    r.loadFromJson(page(R"({"type":"masterData","name":"M","dataset":"T","height":100,"objects":[{"name":"L","width":50,"height":5,"text":"Linha [T.ID]"}]},
        {"type":"overlay","name":"Marca","top":120,"visibleIf":"CANCELADO","objects":[{"name":"Cancelado","width":190,"height":20,
          "align":"center","font":{"size":30,"bold":true,"color":"#C00000"},"text":"CANCELADO"}]})"));
    // Two rows of 100 mm fit on a page, so five rows make three pages.
    r.setDataSource("T", titulos(5));
    r.setVariable("CANCELADO", true);
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.prepared().pageCount(), 3);
    // The text has no brackets and prints literally. The variable of the same name acts only
    // through visibleIf, and that is what hides the mark in the second preparation.
    for (int p = 0; p < 3; ++p) EXPECT_NE(preparedText(r.prepared(), p).find("CANCELADO"), std::string::npos) << p;
    r.setVariable("CANCELADO", false);
    ASSERT_TRUE(r.prepare());
    EXPECT_EQ(preparedText(r.prepared(), 0).find("CANCELADO"), std::string::npos);
}

// Pictures may come from a field holding encoded image bytes or from a file; an empty field leaves
// its area blank.
TEST(ReportEngine, PicturesFromFieldsAndFiles)
{
    auto dir = tempDir("pictures");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString((dir / "logo.png").string())));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
    // The file name logo.png is relative and the picture was saved beside the template, so it has
    // to be found from the template's own directory.
    std::ofstream(dir / "modelo.json") << page(R"({"type":"title","height":40,"objects":[
        {"name":"Logo","type":"picture","field":"Parametros.LogoCarregado","left":0,"width":30,"height":30},
        {"name":"Arquivo","type":"picture","file":"logo.png","left":50,"width":30,"height":30},
        {"name":"Vazio","type":"picture","field":"Parametros.Nada","left":100,"width":30,"height":30,"frame":"all"},
        {"name":"Linha","type":"line","left":0,"top":35,"width":150,"height":0,"lineWidth":2}]})");
    Report r;
    r.loadFromFile((dir / "modelo.json").string());
    // The PNG travels as a std::string, which keeps zero bytes, and the second field holds an
    // empty value.
    r.setDataSource("Parametros", std::make_shared<TableSource>(std::vector<std::string>{"LogoCarregado", "Nada"},
        std::vector<std::vector<Value>>{{bytes.toStdString(), Value{}}}));
    ASSERT_TRUE(r.prepare());
    QImage img = r.prepared().pageImage(0, 254);   // ten pixels per millimetre; content starts at 10,10 mm
    // The samples fall in the middle of the pictures: the red one spans 10 to 40 mm, the blue 60
    // to 90 and the empty one 110 to 140, so 25, 75 and 125 mm stay clear of edges and of the
    // frame.
    EXPECT_EQ(QColor(img.pixel(250, 250)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(750, 250)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(1250, 250)), QColor(Qt::white));
    // The line is at 35 mm in the band, 45 mm on the sheet; 3 mm lower the paper must be white
    // again.
    EXPECT_LT(qGray(img.pixel(800, 450)), 128);   // the line
    EXPECT_EQ(QColor(img.pixel(800, 480)), QColor(Qt::white));
}

// A black-and-white picture of its own on every row (a QR code as the fiscal
// prints draw it) is kept in one bit a pixel, so a report of hundreds of them
// does not hold each at four bytes a pixel; it draws as it came, and pictures
// in colour or grey are kept as they came.
TEST(ReportEngine, BlackAndWhitePicturesAreKeptInOneBitAPixel)
{
    // Encodes to PNG bytes so that each picture reaches the report through a field, as data and
    // not as a QImage.
    auto png = [](const QImage& img) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes.toStdString();
    };
    std::vector<std::vector<Value>> rows;
    std::vector<QImage> pictures;
    for (int i = 0; i < 6; ++i) {
        // In 32 bits a pixel, as a picture from elsewhere may come.
        QImage img = qrCodeImage("https://exemplo/qrcode?chCTe=" + std::to_string(1000 + i), "L", 8)
                         .convertToFormat(QImage::Format_RGB32);
        // A single grey pixel is enough to rule out one bit, since it could not be given back
        // exactly.
        if (i == 4) img.setPixel(3, 3, qRgb(128, 128, 128));      // grey: kept as it came
        if (i == 5) img.fill(Qt::red);                            // colour: kept as it came
        pictures.push_back(img);
        rows.push_back({png(img)});
    }
    Report r;
    r.loadFromJson(page(R"({"type":"masterData","name":"M","dataset":"T","height":45,"objects":[
        {"name":"QR","type":"picture","field":"T.FIG","left":0,"width":40,"height":40,"keepAspect":false}]})"));
    r.setDataSource("T", std::make_shared<TableSource>(std::vector<std::string>{"FIG"}, rows));
    ASSERT_TRUE(r.prepare());
    for (int i = 0; i < 6; ++i) {
        auto qr = item(r.prepared(), "QR", i);
        ASSERT_TRUE(qr) << i;
        EXPECT_EQ(qr->image.depth(), i < 4 ? 1 : 32) << i;
        ASSERT_EQ(qr->image.size(), pictures[i].size()) << i;
        bool same = true;
        for (int y = 0; y < pictures[i].height() && same; ++y)
            for (int x = 0; x < pictures[i].width() && same; ++x)
                same = qr->image.pixel(x, y) == pictures[i].pixel(x, y);
        EXPECT_TRUE(same) << i;
    }
    // Drawn as it came: at one pixel a module (8 picture pixels, 40 mm wide
    // on 10 px/mm) the page shows the modules of the first QR code.
    const QImage drawn = r.prepared().pageImage(0, 254);
    const QImage& first = pictures[0];
    int wrong = 0;
    // Starting at 4 and stepping by 8 samples the middle of each module, where scaling cannot blur
    // the result. The target point adds the 10 mm margin, 100 pixels, to the position scaled to
    // 400 pixels.
    for (int y = 4; y < first.height(); y += 8)
        for (int x = 4; x < first.width(); x += 8) {
            const QPoint at(100 + x * 400 / first.width(), 100 + y * 400 / first.height());
            wrong += (qGray(drawn.pixel(at)) < 128) != (qGray(first.pixel(x, y)) < 128);
        }
    EXPECT_EQ(wrong, 0);
}

// Drawn at any size of module the QR code is the one-pixel code enlarged
// (what the prints once scaled), in one bit a pixel, white 0 and black 1.
TEST(ReportEngine, QrCodePictureAtAnyModuleSize)
{
    const std::string text = "https://exemplo/qrcode?chCTe=35261212345678000195570010000012341000012345&tpAmb=2";
    // The reference has one pixel a module and is widened to 32 bits so that both sides can be
    // compared in the same format.
    const QImage one = qrCodeImage(text, "L", 1).convertToFormat(QImage::Format_RGB32);
    for (int ppm : {1, 3, 8, 9}) {
        const QImage img = qrCodeImage(text, "L", ppm);
        EXPECT_EQ(img.format(), QImage::Format_Mono) << ppm;
        // The order of the table matters as well as its colours: index 0 is white and index 1
        // black, so a set bit is ink.
        EXPECT_EQ(img.colorTable(), (QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)})) << ppm;
        // Fast transformation copies the nearest pixel without smoothing, so each module becomes
        // an exact block, 9 by 9 pixels at the largest size.
        const QImage expected = one.scaled(one.width() * ppm, one.height() * ppm, Qt::KeepAspectRatio,
                                           Qt::FastTransformation);
        ASSERT_EQ(img.size(), expected.size()) << ppm;
        EXPECT_EQ(img.convertToFormat(QImage::Format_RGB32), expected) << ppm;
    }
}

// A page much larger than the packing buffer's first size keeps all it holds.
TEST(ReportEngine, LargePageKeepsEveryText)
{
    // Four hundred texts of just over 300 characters make about 124,000 on one page.
    std::string objects;
    for (int i = 0; i < 400; ++i) {
        if (i) objects += ",";
        // The remainder puts the objects at tops 0 to 19 mm, inside the 30 mm title, so they
        // overlap but stay on a single page.
        objects += R"({"name":"T)" + std::to_string(i) + R"(","top":)" + std::to_string(i % 20) +
                   R"(,"width":5,"height":1,"text":"texto )" + std::to_string(i) + " " + std::string(300, 'x') + "\"}";
    }
    Report r;
    r.loadFromJson(page(R"({"type":"title","height":30,"objects":[)" + objects + "]}"));
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.prepared().pageCount(), 1);
    // Whole strings are compared, so a text that was cut or overwritten fails as a lost one does.
    // The 5 mm width of the objects must not shorten what is stored.
    const auto texts = r.prepared().pageTexts(0);
    for (int i = 0; i < 400; ++i)
        EXPECT_NE(std::find(texts.begin(), texts.end(), "texto " + std::to_string(i) + " " + std::string(300, 'x')),
                  texts.end())
            << i;
}

// A value set by the program wins over the default in the template even when it is set after
// loading, and cTotal, which is not overridden, keeps its default.
TEST(ReportEngine, ProgramVariablesOverrideTheTemplatesDefaults)
{
    const std::string json = R"({"variables":{"bVisTotalDiario":"'SIM'","cTotal":"0"},"bands":[
      {"type":"title","height":6,"objects":[{"name":"V","width":80,"height":5,"text":"[bVisTotalDiario]/[cTotal]"}]}]})";
    Report r;
    r.loadFromJson(json);
    ASSERT_TRUE(r.prepare());
    EXPECT_NE(preparedText(r.prepared(), 0).find("SIM/0"), std::string::npos);
    r.setVariableExpression("bVisTotalDiario", "'NAO'");
    ASSERT_TRUE(r.prepare());
    EXPECT_NE(preparedText(r.prepared(), 0).find("NAO/0"), std::string::npos);
}

// Moving the master record narrows the detail dataset to its linked rows, and the report follows
// that without a filter of its own.
TEST(ReportEngine, LinkedPlatformDatasetsFollowTheirMaster)
{
    namespace pd = platform::dataset;
    auto master = std::make_shared<pd::Dataset>("Titulos");
    master->addField({"TITULO_ID", pd::FieldKind::Integer});
    master->addField({"CLI_NOME", pd::FieldKind::String, 40});
    master->open();
    master->appendRow({int64_t(10), std::string("Transportes Alfa")});
    master->appendRow({int64_t(20), std::string("Logística Beta")});
    auto detail = std::make_shared<pd::Dataset>("TituloMov");
    detail->addField({"TITULO_MOV_ID", pd::FieldKind::Integer});
    detail->addField({"TITULO_ID", pd::FieldKind::Integer});
    detail->addField({"VAL_BRUTO", pd::FieldKind::Money, 0, 2});
    detail->open();
    // The detail rows are interleaved on purpose, 10, 20, 10: printing them in stored order
    // without the link would put 200 under the first master.
    detail->appendRow({int64_t(1), int64_t(10), Currency::fromInt(100)});
    detail->appendRow({int64_t(2), int64_t(20), Currency::fromInt(200)});
    detail->appendRow({int64_t(3), int64_t(10), Currency::fromInt(300)});
    master->addDetail("TituloMov", detail, {{"TITULO_ID", "TITULO_ID"}});
    Report r;
    r.loadFromJson(page(R"({"type":"masterData","name":"M","dataset":"frDBDataset","height":5,
        "objects":[{"name":"N","width":80,"height":5,"text":"Titulo [frDBDataset.CLI_NOME]"}],
        "details":[{"name":"D","dataset":"frDBDataset_TitMov","height":5,
          "objects":[{"name":"P","left":10,"width":80,"height":5,"format":"%2.2m","text":"Parcela [frDBDataset_TitMov.\"VAL_BRUTO\"]"}],
          "footer":{"name":"DF","height":5,"objects":[{"name":"S","left":10,"width":80,"height":5,"format":"%2.2m","text":"Soma [SUM(<frDBDataset_TitMov.\"VAL_BRUTO\">)]"}]}}]})"));
    // The report gets raw pointers while the shared pointers stay in the test, so the datasets
    // must live until the preparation is done.
    r.setDataset("frDBDataset", master.get());
    r.setDataset("frDBDataset_TitMov", detail.get());
    ASSERT_TRUE(r.prepare());
    std::string t = preparedText(r.prepared(), 0);
    // One unbroken string fixes the order as well as the values: each master is followed by its
    // own rows and sum, 100 + 300 = 400 and then 200, so the sum starts again for each master.
    EXPECT_NE(t.find("Titulo Transportes Alfa\nParcela R$ 100,00\nParcela R$ 300,00\nSoma R$ 400,00\n"
                     "Titulo Logística Beta\nParcela R$ 200,00\nSoma R$ 200,00\n"),
              std::string::npos)
        << t;
}

// A text without stretch is clipped to its object when drawn, both in the line that is too tall
// and in those that wrap below. A 20 point line is about 7 mm high and the object 5.
TEST(ReportEngine, TextThatDoesNotFitStaysInsideItsObject)
{
    Report r;
    r.loadFromJson(page(R"({"type":"title","height":30,"objects":[{"name":"Grande","width":60,"height":5,"font":{"size":20},
        "text":"linha um muito longa que quebra em várias linhas abaixo do objeto"}]})"));
    ASSERT_TRUE(r.prepare());
    QImage img = r.prepared().pageImage(0, 254);
    int inkBelow = 0;
    // The scan covers the width of the object, 10 to 70 mm, down to the end of the band at 40 mm.
    for (int y = 160; y < 400; ++y)          // from 1 mm below the object (10 + 5 mm) down
        for (int x = 100; x < 700; ++x) inkBelow += qGray(img.pixel(x, y)) < 128;
    EXPECT_EQ(inkBelow, 0);
}

TEST(ReportEngine, ShrinkingTextsFitTheirBoxes)
{
    // A text a little too long stays on one line in a smaller font; one
    // that fits no line at any size the box holds goes on two lines when
    // the box is tall enough for them; a growing one wraps when it does not
    // fit across at the smallest size.
    std::string medio = "RUA DAS PALMEIRAS IMPERIAIS 1234";
    std::string longo, enorme;
    // Seven words make 63 characters, which is too much for one line of 40 mm but not for two;
    // forty words make about 390, too much for the box even at the smallest size.
    for (int i = 0; i < 7; ++i) longo += "PALAVRA" + std::to_string(i) + " ";
    for (int i = 0; i < 40; ++i) enorme += "PALAVRA" + std::to_string(i) + " ";
    Report r;
    r.loadFromJson(page(R"({"type":"title","height":40,"objects":[
        {"name":"Medio","width":40,"height":3.2,"wordWrap":false,"shrink":true,"font":{"size":8},"text":")" + medio + R"("},
        {"name":"Longo","top":5,"width":40,"height":3.2,"wordWrap":false,"shrink":true,"font":{"size":8},"text":")" + longo + R"("},
        {"name":"Cresce","top":10,"width":40,"height":3.2,"wordWrap":false,"shrink":true,"stretch":true,"font":{"size":8},"text":")" + enorme + R"("}]})"));
    ASSERT_TRUE(r.prepare());
    const auto m = item(r.prepared(), "Medio");
    const auto l = item(r.prepared(), "Longo");
    const auto c = item(r.prepared(), "Cresce");
    ASSERT_TRUE(m && l && c);
    // The first text ends smaller than 8 points and unwrapped, so the font is reduced before
    // wrapping is considered.
    EXPECT_LT(m->font.size, 8);
    EXPECT_FALSE(m->wordWrap);
    // Wrapping is switched on in the prepared item although the template turned it off. The size
    // stays above the floor of 3 points and the box keeps its height.
    EXPECT_TRUE(l->wordWrap);
    EXPECT_GT(l->font.size, 3);
    EXPECT_DOUBLE_EQ(l->rect.height(), 3.2);
    // With stretch the text goes down to exactly 3 points, then wraps and makes the box grow.
    EXPECT_TRUE(c->wordWrap);
    EXPECT_DOUBLE_EQ(c->font.size, 3);
    EXPECT_GT(c->rect.height(), 3.2);
}

// Hiding a data band must also hide the header and footer attached to it, while the master that
// contains it goes on printing.
TEST(ReportEngine, SwitchedOffDataBandTakesItsHeaderAndFooterAlong)
{
    const std::string json = page(R"({"type":"masterData","name":"Veiculos","dataset":"T","height":5,
        "objects":[{"name":"V","width":50,"height":5,"text":"Veiculo [T.ID]"}],
        "details":[{"name":"SecaoConsumo","dataset":"T","height":5,"filter":"<T.ID> = 1",
          "header":{"name":"TituloConsumo","height":5,"objects":[{"name":"TC","width":80,"height":5,"text":"CONSUMO DE COMBUSTÍVEL"}]},
          "objects":[{"name":"C","width":50,"height":5,"visibleIf":"<T.C_STATUS> = 'A'","text":"Linha [T.ID]"}],
          "footer":{"name":"Totais","height":5,"objects":[{"name":"TT","width":80,"height":5,"text":"Totais [COUNT()]"}]}}]})");
    Report r;
    r.loadFromJson(json);
    // One row is enough: its ID passes the filter and its status A shows the line, so the footer
    // counts 1.
    r.setDataSource("T", titulos(1));
    ASSERT_TRUE(r.prepare());
    std::string on = preparedText(r.prepared(), 0);
    EXPECT_NE(on.find("CONSUMO DE COMBUSTÍVEL"), std::string::npos);
    EXPECT_NE(on.find("Totais 1"), std::string::npos);
    // visible is changed on the loaded template and read by the next prepare, with no need to load
    // again.
    r.find<Band>("SecaoConsumo")->visible = false;
    ASSERT_TRUE(r.prepare());
    std::string off = preparedText(r.prepared(), 0);
    EXPECT_NE(off.find("Veiculo 1"), std::string::npos);
    EXPECT_EQ(off.find("CONSUMO"), std::string::npos);
    EXPECT_EQ(off.find("Totais"), std::string::npos);
}

// A chart in the summary collects the rows of the whole band, where one in a group footer takes
// those of its group.
TEST(ReportEngine, BarChartOfTheWholeReportInTheSummary)
{
    Report r;
    // The delimiter J is needed here too, as the label ends in a parenthesis and a quote.
    r.loadFromJson(page(R"J({"type":"masterData","name":"M","dataset":"T","height":0},
        {"type":"summary","height":80,"objects":[{"name":"Barras","type":"chart","kind":"bar","source":"M","width":150,"height":75,
           "title":"Média de Consumo","label":"'Abast. ' + IntToStr(<T.ID>)","value":"<T.VALOR>"}]})J"));
    r.setDataSource("T", titulos(4));
    ASSERT_TRUE(r.prepare());
    const auto bars = item(r.prepared(), "Barras");
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->chartPoints.size(), 4u);
    auto pdf = tempDir("bars") / "barras.pdf";
    exportPdf(r.prepared(), pdf);
    // Title and labels must come out of the PDF as text that can be extracted, so a chart exported
    // as a plain picture would fail here.
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Média de Consumo"), std::string::npos) << text;
    EXPECT_NE(text.find("Abast. 3"), std::string::npos) << text;
}
