// The sample reports rendered to PDF and read back with pdftotext and zbarimg.
#include "ReportTestSupport.h"
#include "platform/report/ReportOutput.h"

#include <gtest/gtest.h>

#include <regex>

using namespace platform::report;
using namespace reporttest;
using trandor::Currency;

namespace {

// Both texts go into the template as variables and are expected back unchanged from the barcode
// reader, so input and expectation share one constant.
const std::string kCode128 = "35190212345678000195570010000012341000012345";
const std::string kQrText = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=35190212345678000195570010000012341000012345&tpAmb=2";

// Binds the sample data but leaves prepare() to the test, so that objects can still be changed by
// name in between. The report gets the addresses of the datasets, so d must stay alive until
// preparing is done.
void loadSample(Report& r, SampleData& d)
{
    r.loadFromFile((templatesDir() / "amostra.json").string());
    r.setDataset("Clientes", &d.clientes);
    r.setDataset("Pedidos", &d.pedidos);
    r.setVariable("CODIGO", kCode128);
    r.setVariable("QRTEXTO", kQrText);
}

} // namespace

TEST(ReportSample, RendersBandsGroupsChildAndCodesToPdf)
{
    SampleData d;
    Report r;
    loadSample(r, d);
    r.find<Band>("ChildObs")->visible = false;   // hidden by name before printing
    ASSERT_TRUE(r.prepare());
    auto dir = tempDir("sample");
    auto pdf = dir / "amostra.pdf";
    exportPdf(r.prepared(), pdf, {"Amostra", "Trandor", "", "", "Trandor", ""});

    // Fatal, because the text order and the barcodes below are all read as belonging to one page.
    ASSERT_EQ(pdfPageCount(pdf), 1);
    std::string text = pdfText(pdf);
    for (const char* s : {"Relatório de Amostra", "Cliente", "Cidade: Campinas", "Cidade: Santos", "Ana Souza",
                          "Bruno Lima", "Carla Dias", "Pedido 501 - Frete Campinas-Santos", "Pedido 502 - Coleta urgente",
                          "Pedido 503 - Entrega programada", "R$ 100,50", "Total da cidade: R$ 300,75",
                          "Total da cidade: R$ 50,00", "Total geral: R$ 350,75", "Clientes impressos: 3",
                          "Pagina 1 de 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_EQ(text.find("Observação confidencial"), std::string::npos);
    // Details follow their master: order of the lines on the page.
    auto pos = [&](const char* s) { return text.find(s); };
    EXPECT_LT(pos("Ana Souza"), pos("Pedido 501"));
    EXPECT_LT(pos("Pedido 503"), pos("Bruno Lima"));
    EXPECT_LT(pos("Total da cidade: R$ 300,75"), pos("Cidade: Santos"));

    auto codes = decodeBarcodes(pdf, 1);
    // The reader puts the kind of code before its contents. The order in which it reports codes
    // does not matter here, so each is searched for in the whole list.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:" + kCode128), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:" + kQrText), codes.end());
}

TEST(ReportSample, ChildBandPrintsWhenNotHidden)
{
    SampleData d;
    Report r;
    loadSample(r, d);
    ASSERT_TRUE(r.prepare());
    // Reads the prepared page directly, without a PDF. This is the counterpart of the hidden band
    // above: the same sample, unchanged, must print the remark for the clients checked.
    std::string t = preparedText(r.prepared(), 0);
    EXPECT_NE(t.find("Observação confidencial de Ana Souza"), std::string::npos);
    EXPECT_NE(t.find("Observação confidencial de Carla Dias"), std::string::npos);
}

TEST(ReportSample, TwoHundredRowsPaginateWithHeaderOnEveryPage)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back({int64_t(i), "Cliente número " + std::to_string(i), Currency::fromInt(i)});
    Report r;
    r.loadFromFile((templatesDir() / "listagem.json").string());
    r.setDataSource("frDBDataset", std::make_shared<TableSource>(std::vector<std::string>{"CODIGO", "NOME", "VALOR"}, rows));
    ASSERT_TRUE(r.prepare());
    const int pages = r.prepared().pageCount();
    // 277 mm of page area: 15 header + 6 column header + 8 footer leave 248 mm, 31 rows of 8 mm.
    EXPECT_EQ(pages, 7);
    auto pdf = tempDir("listagem") / "listagem.pdf";
    exportPdf(r.prepared(), pdf);
    ASSERT_EQ(pdfPageCount(pdf), pages);
    for (int p = 1; p <= pages; ++p) {
        // Reading page by page proves that the header and footer repeat; a search in the whole
        // document would be content with a single one.
        std::string text = pdfPageText(pdf, p);
        EXPECT_NE(text.find("Nome do Cliente"), std::string::npos) << "page " << p;
        EXPECT_NE(text.find("Listagem de Títulos"), std::string::npos) << "page " << p;
        std::string footer = "Pagina " + std::to_string(p) + " de " + std::to_string(pages);
        EXPECT_NE(text.find(footer), std::string::npos) << footer;
    }
    std::string last = pdfPageText(pdf, pages);
    EXPECT_NE(last.find("Cliente número 200"), std::string::npos);
    // Six full pages of 31 rows end with row 186, so the last page starts at 187. The space after
    // the number marks its end.
    EXPECT_EQ(last.find("Cliente número 186 "), std::string::npos);
    // Every row printed exactly once across the pages.
    std::string all = pdfText(pdf);
    // Samples the places where a row could get lost or be printed twice: the first row, both sides
    // of the first page break, one in the middle and the last two.
    for (int i : {1, 31, 32, 100, 199, 200}) {
        std::string needle = "Cliente número " + std::to_string(i) + " ";
        // The word boundary keeps row 1 from also matching rows 10, 100 or 199, which would spoil
        // the count.
        std::regex re("Cliente número " + std::to_string(i) + "\\b");
        auto n = std::distance(std::sregex_iterator(all.begin(), all.end(), re), std::sregex_iterator());
        EXPECT_EQ(n, 1) << needle;
    }
}

TEST(ReportSample, PdfCarriesTitleAndAuthor)
{
    SampleData d;
    Report r;
    loadSample(r, d);
    ASSERT_TRUE(r.prepare());
    auto pdf = tempDir("info") / "info.pdf";
    // The values go in by position; the checks below tie the first to the title, the second to the
    // author and the fourth to the keywords.
    exportPdf(r.prepared(), pdf,
              {"Conhecimento de Transporte Eletrônico", "Trandor Sistemas", "Conhecimento de Transporte Eletrônico",
               "CT-e", "Trandor Sistemas", "Trandor Sistemas"});
    std::string info = run("pdfinfo '" + pdf.string() + "'");
    // The pattern allows any padding after the label but requires the line to end right after the
    // value, so a title with something appended would fail.
    EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+Conhecimento de Transporte Eletrônico\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Author:\\s+Trandor Sistemas\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Keywords:\\s+CT-e\n"))) << info;
    EXPECT_EQ(pdfPageCount(pdf), 1);
}
