// Exports by extension into the exports folder, the preview widget, and the
// engine reading real platform datasets.
#include "ReportTestSupport.h"
#include "platform/dataset/Dataset.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>

#include <fstream>

using namespace platform::report;
using namespace reporttest;
namespace ds = platform::dataset;
using trandor::Currency;
using trandor::test::readFile;

namespace {

// Datasets and variables are bound before prepare(), which reads them. The report is given the
// addresses of the datasets inside d, so the caller has to keep d alive as long as the report may
// be prepared again. A failing ASSERT_TRUE leaves only this helper; the calling test goes on.
void prepareSample(Report& r, SampleData& d)
{
    r.loadFromFile((templatesDir() / "amostra.json").string());
    r.setDataset("Clientes", &d.clientes);
    r.setDataset("Pedidos", &d.pedidos);
    r.setVariable("CODIGO", std::string("35190212345678000195570010000012341000012345"));
    r.setVariable("QRTEXTO", std::string("https://exemplo/qrcode?chCTe=351902"));
    ASSERT_TRUE(r.prepare());
}

// Builds rows numbered from 1 to n whose code, name and amount all carry the row number, so text
// found in an export tells which row it came from.
std::shared_ptr<TableSource> rows(int n)
{
    std::vector<std::vector<Value>> v;
    for (int i = 1; i <= n; ++i) v.push_back({int64_t(i), "Cliente número " + std::to_string(i), Currency::fromInt(i)});
    return std::make_shared<TableSource>(std::vector<std::string>{"CODIGO", "NOME", "VALOR"}, v);
}

} // namespace

TEST(ReportDatasets, SampleReadsPlatformDatasetsAndNullFields)
{
    SampleData d;
    Report r;
    prepareSample(r, d);
    // preparedText() counts pages from 0, unlike the PDF helpers further down, which count from 1.
    std::string t = preparedText(r.prepared(), 0);
    for (const char* s : {"Ana Souza", "Carla Dias", "Pedido 502 - Coleta urgente", "Pedido 503 - Entrega programada", "Total da cidade: R$ 300,75",
                          "Total geral: R$ 350,75"})
        EXPECT_NE(t.find(s), std::string::npos) << s;
    // A field that was never filled reads as an empty value, not an error.
    r.find<TextView>("MemoObs")->setText("Obs: [Clientes.\"NUNCA_PREENCHIDO\"]|");
    // The changed text shows up only after preparing again. The bar placed right after the field
    // makes the check exact: "Obs: |" can match only if the field added nothing.
    ASSERT_TRUE(r.prepare());
    EXPECT_NE(preparedText(r.prepared(), 0).find("Obs: |"), std::string::npos);
}

TEST(ReportExports, EveryFormatByExtensionIntoTheExportsFolder)
{
    SampleData d;
    Report r;
    prepareSample(r, d);
    auto home = tempDir("home");
    // exportsFolder() also creates the folder it returns, which the directory check below
    // confirms.
    auto folder = exportsFolder(home);
    EXPECT_EQ(folder, home / "Exportacoes");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // The written name can differ from the requested extension: .xls produces an .xlsx file.
    struct Case { const char* ext; const char* written; };
    const Case cases[] = {{".pdf", "Saldos.pdf"}, {".xls", "Saldos.xlsx"}, {".docx", "Saldos.docx"},
                          {".html", "Saldos.html"}, {".csv", "Saldos.csv"}, {".jpg", "Saldos.jpg"}};
    for (const auto& c : cases) {
        auto files = exportByExtension(r.prepared(), folder, "Saldos", c.ext, {"Saldos", "Trandor"});
        ASSERT_EQ(files.size(), 1u) << c.ext;
        EXPECT_EQ(files[0], folder / c.written);
        // The size limit only rules out empty or barely started files; the contents are checked
        // per format below.
        EXPECT_GT(std::filesystem::file_size(files[0]), 100u) << c.ext;
    }
    // An extension with no exporter is an error; there is no fallback format.
    EXPECT_THROW(formatForExtension(".odt"), ReportError);

    EXPECT_NE(pdfText(folder / "Saldos.pdf").find("Carla Dias"), std::string::npos);
    std::string csv = readFile(folder / "Saldos.csv");
    // rfind with position 0 tests for a prefix: the file has to start with the UTF-8 byte order
    // mark, by which spreadsheet programs recognise the encoding of accented names.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
    // Columns are separated by semicolons because the comma is the decimal sign inside the
    // amounts, so R$ 100,50 needs no quoting. Lines end in CR LF.
    EXPECT_NE(csv.find("Ana Souza;Campinas;R$ 100,50\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Cliente;Cidade;Valor\r\n"), std::string::npos);
    // An .xlsx file is a zip archive that can keep its cell texts in a shared string table, so
    // reading that one entry is enough to find them.
    std::string sheet = run("unzip -p '" + (folder / "Saldos.xlsx").string() + "' xl/sharedStrings.xml");
    EXPECT_NE(sheet.find("Bruno Lima"), std::string::npos);
    EXPECT_NE(sheet.find("Total geral: R$ 350,75"), std::string::npos);
    std::string docx = run("unzip -l '" + (folder / "Saldos.docx").string() + "'");
    EXPECT_NE(docx.find("word/document.xml"), std::string::npos);
    EXPECT_NE(docx.find("word/media/page1.png"), std::string::npos);
    // unzip -t reads every entry and compares its checksum, which a listing of names would not do.
    EXPECT_NE(run("unzip -tq '" + (folder / "Saldos.docx").string() + "'").find("No errors"), std::string::npos);
    std::string html = readFile(folder / "Saldos.html");
    EXPECT_NE(html.find("Carla Dias"), std::string::npos);
    EXPECT_NE(html.find("data:image/png;base64,"), std::string::npos);   // the barcodes
    QImage jpg((folder / "Saldos.jpg").string().c_str());
    EXPECT_FALSE(jpg.isNull());
    // The height to width ratio of A4 is about 1.414 at any resolution, so this check does not
    // depend on the pixel density of the picture.
    EXPECT_NEAR(double(jpg.height()) / jpg.width(), 297.0 / 210.0, 0.01);
}

TEST(ReportExports, MultiPageExportsKeepEveryPage)
{
    Report r;
    r.loadFromFile((templatesDir() / "listagem.json").string());
    // A page of this listing holds 31 rows, so 40 rows make two pages: 31 and 9.
    r.setDataSource("frDBDataset", rows(40));
    ASSERT_TRUE(r.prepare());
    ASSERT_EQ(r.prepared().pageCount(), 2);
    auto folder = tempDir("multi");
    // With more than one page, a picture export writes one numbered file per page and returns them
    // in page order. The extension is accepted without its dot too.
    auto jpgs = exportByExtension(r.prepared(), folder, "Lista", "jpg");
    ASSERT_EQ(jpgs.size(), 2u);
    EXPECT_EQ(jpgs[1], folder / "Lista_2.jpg");
    // .doc yields the same kind of zip package as .docx, here with one picture per page.
    auto docx = exportByExtension(r.prepared(), folder, "Lista", ".doc");
    EXPECT_NE(run("unzip -l '" + docx[0].string() + "'").find("word/media/page2.png"), std::string::npos);
    auto csv = readFile(exportByExtension(r.prepared(), folder, "Lista", ".csv")[0]);
    // The footer reaches the CSV with its page markers already replaced by numbers.
    EXPECT_NE(csv.find("Pagina 2 de 2"), std::string::npos);
    EXPECT_NE(csv.find("40;Cliente número 40;R$ 40,00"), std::string::npos);
}

TEST(ReportPreviewWidget, NavigatesZoomsAndFinds)
{
    Report r;
    r.loadFromFile((templatesDir() / "listagem.json").string());
    r.setDataSource("frDBDataset", rows(200));
    ASSERT_TRUE(r.prepare());
    ReportPreview preview;
    preview.resize(800, 600);
    // Both signals are recorded from before setReport(), so the lists can also hold what the
    // preview emits while loading. The checks therefore look at the last entry and not at the
    // length.
    std::vector<std::pair<int, int>> pages;
    std::vector<double> zooms;
    QObject::connect(&preview, &ReportPreview::pageChanged, [&](int p, int n) { pages.emplace_back(p, n); });
    QObject::connect(&preview, &ReportPreview::zoomChanged, [&](double z) { zooms.push_back(z); });
    preview.setReport(&r.prepared());
    // 200 rows at 31 per page fill six pages and leave 14 rows for the seventh.
    EXPECT_EQ(preview.pageCount(), 7);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.nextPage();
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), std::make_pair(3, 7));
    preview.lastPage();
    // Moving past either end stays on the last or first page, and a page number that is too high
    // is brought back to the last one.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 7);
    preview.firstPage();
    preview.priorPage();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.setCurrentPage(99);
    EXPECT_EQ(preview.currentPage(), 7);

    preview.setZoom(1.0);
    // Serves as the reference for the zoomed picture. The zoom factor has to change the rendered
    // width itself, so the two widths are compared with a small allowance for rounding to whole
    // pixels.
    QImage at100 = preview.currentPageImage();
    preview.zoomIn();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
    ASSERT_FALSE(zooms.empty());
    EXPECT_DOUBLE_EQ(zooms.back(), 1.25);
    QImage at125 = preview.currentPageImage();
    EXPECT_NEAR(double(at125.width()) / at100.width(), 1.25, 0.01);
    // The fitted factor follows from the size of the widget, so it is checked against loose bounds
    // and not an exact value.
    preview.setZoomMode(ReportPreview::ZoomMode::WholePage);
    EXPECT_LT(preview.zoom(), 1.0);
    EXPECT_GT(preview.zoom(), 0.3);   // a 600 px high view shows an A4 page at about half size
    preview.setZoomMode(ReportPreview::ZoomMode::PageWidth);
    EXPECT_GT(preview.zoom(), 0.7);

    EXPECT_TRUE(preview.find("Cliente número 100"));
    // findText() returns a page index from 0 and the preview counts from 1, hence the + 1. Row 100
    // lies behind three full pages of 31, so it is on page 4.
    EXPECT_EQ(preview.currentPage(), r.prepared().findText("Cliente número 100", 0) + 1);
    EXPECT_GT(preview.currentPage(), 1);
    EXPECT_TRUE(preview.find("Nome do Cliente"));
    // The column header is on every page, so searching on must land on the very next page. The
    // expected number wraps round: from page 4 to 5, from page 7 to 1.
    int first = preview.currentPage();
    EXPECT_TRUE(preview.find("Nome do Cliente", true));
    EXPECT_EQ(preview.currentPage(), first % 7 + 1);
    EXPECT_FALSE(preview.find("texto que não existe"));

    // The page shows ink where the report drew something.
    preview.setZoom(1.0);
    QImage img = preview.currentPageImage();
    // Looks at every second pixel in both directions and adds 1 for each dark one. A blank page
    // would leave the count at 0.
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
}

TEST(ReportOutputs, PrinterAndStreamCarryEveryPage)
{
    Report r;
    r.loadFromFile((templatesDir() / "listagem.json").string());
    r.setDataSource("frDBDataset", rows(40));
    ASSERT_TRUE(r.prepare());
    auto dir = tempDir("printer");
    {
        // The printer lives in its own block so that it is gone, and its output finished, before
        // the file is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "impresso.pdf").string()));
        printReport(r.prepared(), printer);
    }
    EXPECT_EQ(pdfPageCount(dir / "impresso.pdf"), 2);
    EXPECT_NE(pdfPageText(dir / "impresso.pdf", 2).find("Pagina 2 de 2"), std::string::npos);

    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    exportPdf(r.prepared(), stream, {"Lista", "Trandor"});
    ASSERT_TRUE(stream.data().startsWith("%PDF-"));
    // The PDF helpers read from a path, so the bytes in memory go to disk first. The unnamed
    // stream closes at the end of the statement, which flushes the file before it is opened again,
    // and binary mode keeps line ends from being translated.
    std::ofstream(dir / "stream.pdf", std::ios::binary).write(stream.data().constData(), stream.data().size());
    EXPECT_EQ(pdfPageCount(dir / "stream.pdf"), 2);
    // Row 31 is the last one that fits on page 1, so finding it there shows that the page break
    // falls in the same place in a stream export.
    EXPECT_NE(pdfPageText(dir / "stream.pdf", 1).find("Cliente número 31"), std::string::npos);
}

TEST(ReportOutputs, LandscapeAndCustomPagesKeepTheirSize)
{
    struct Case { const char* page; const char* size; };
    // Sizes are in millimetres in the template and in points of 1/72 inch in the PDF: 210 mm /
    // 25.4 * 72 is 595, and a width of 100 mm gives 283.
    const Case cases[] = {{R"({"size":"A4","orientation":"landscape"})", "842 x 595"},
                          {R"({"size":"A4"})", "595 x 842"},
                          {R"({"size":"Custom","width":100,"height":50})", "283 x 142"}};
    auto dir = tempDir("pagesize");
    for (const auto& c : cases) {
        Report r;
        r.loadFromJson(std::string(R"({"page":)") + c.page
                       + R"(,"bands":[{"type":"title","height":5,"objects":[{"name":"M","width":30,"height":5,"text":"Folha"}]}]})");
        ASSERT_TRUE(r.prepare());
        auto pdf = dir / "folha.pdf";
        exportPdf(r.prepared(), pdf);
        std::string info = run("pdfinfo '" + pdf.string() + "'");
        // The search text repeats the column spacing of pdfinfo and expects whole points; a size
        // printed as 595.276 would not match.
        EXPECT_NE(info.find(std::string("Page size:       ") + c.size), std::string::npos) << c.page << "\n" << info;
    }
}

TEST(ReportExports, CsvNeverHandsAFormulaToTheSpreadsheet)
{
    Report r;
    // The fixed second column shows where the first cell ends: ";fim" has to follow each value
    // directly, whatever quoting that value needed.
    r.loadFromJson(R"({"bands":[{"type":"masterData","name":"M","dataset":"T","height":5,"objects":[
        {"name":"A","width":50,"height":5,"text":"[T.TEXTO]"},{"name":"B","left":60,"width":50,"height":5,"text":"fim"}]}]})");
    r.setDataSource("T", std::make_shared<TableSource>(std::vector<std::string>{"TEXTO"},
        std::vector<std::vector<Value>>{{std::string("=HYPERLINK(\"http://x\")")}, {std::string("@SUM(A1)")},
                                        {std::string("-R$ 0,50")}, {std::string("+55 11 5555-0000")},
                                        {std::string("-12,5")}, {std::string("Ana; \"Bia\"")}}));
    ASSERT_TRUE(r.prepare());
    auto file = exportByExtension(r.prepared(), tempDir("csv"), "Lista", ".csv")[0];
    std::string csv = readFile(file);
    // A spreadsheet may take a cell starting with =, @, + or - for a formula, so such text gets a
    // leading apostrophe. Negative amounts such as -12,5 and -R$ 0,50 stay as they are. A cell
    // containing quotes is wrapped in quotes and its own are doubled, after the apostrophe has
    // been added.
    for (const char* line : {"\"'=HYPERLINK(\"\"http://x\"\")\";fim\r\n", "'@SUM(A1);fim\r\n", "-R$ 0,50;fim\r\n",
                             "'+55 11 5555-0000;fim\r\n", "-12,5;fim\r\n", "\"Ana; \"\"Bia\"\"\";fim\r\n"})
        EXPECT_NE(csv.find(line), std::string::npos) << line << "\n" << csv;
}
