// The report's own PDF writer, read back with poppler and qpdf: texts that
// extract as laid out, pages that look like the preview, pictures written
// once, codes that decode, page sizes, write failures and the charts that go
// through Qt's writer.
#include "ReportTestSupport.h"
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform::report;
using namespace reporttest;

namespace {

// A page of everything the writer draws: texts (accents, a ligature, a
// clipped one, underlined, coloured, page markers), boxes, fills, lines, a
// picture and both codes.
const char* kPagina = R"J({"page":{"size":"A4","margins":[10,10,10,10],"frame":true},"bands":[
  {"type":"pageHeader","height":40,"objects":[
    {"name":"Titulo","width":190,"height":10,"align":"center","font":{"size":16,"bold":true},
     "text":"CONHECIMENTO DE TRANSPORTE – Nº 1.234"},
    {"name":"Acentos","top":12,"width":120,"height":5,"text":"Ação, coração, Çarpim, nº 5 e 3º andar"},
    {"name":"Ligadura","top":18,"width":120,"height":5,"font":{"italic":true},"text":"Certificado fiscal eficiente"},
    {"name":"Cor","top":24,"width":80,"height":6,"fill":"#FFE0A0","frame":"all","font":{"color":"#C00000","underline":true},
     "text":"Valor a receber"},
    {"name":"Cortado","top":32,"width":20,"height":4,"wordWrap":false,"text":"TEXTO LONGO QUE NÃO CABE NA CAIXA"},
    {"name":"Logo","type":"picture","left":130,"width":30,"height":30,"frame":"all"},
    {"name":"QR","type":"barcode","symbology":"qrcode","left":165,"width":25,"height":25,"data":"[QRTEXTO]"}]},
  {"type":"title","height":30,"objects":[
    {"name":"Caixa","type":"box","width":190,"height":28,"fill":"#E0E8FF"},
    {"name":"Linha","type":"line","top":14,"width":190,"height":0,"lineWidth":1.5,"color":"#008000"},
    {"name":"Barras","type":"barcode","symbology":"code128","left":10,"top":2,"width":120,"height":10,"data":"[CODIGO]"},
    {"name":"Justo","left":10,"top":16,"width":170,"height":10,"align":"justify",
     "text":"Declaro que recebi os volumes deste conhecimento em perfeito estado, pela qual assino e dou fé."}]},
  {"type":"masterData","name":"M","rowCount":3,"height":8,"objects":[
    {"name":"Linhas","width":190,"height":7,"frame":["bottom"],"text":"Linha [LINE#] — São Paulo/SP"}]},
  {"type":"pageFooter","height":8,"objects":[
    {"name":"Pag","left":100,"width":90,"height":5,"align":"right","text":"Página [PAGE#] de [TOTALPAGES#]"}]}]})J";

// The page feeds this to the QR code through the QRTEXTO variable, and the tests expect the
// decoder to return it unchanged. kBarras, the digits after "chCTe=", goes the same way through
// CODIGO into the linear code.
const std::string kQr = "https://exemplo/qrcode?chCTe=35190212345678000195570010000012341000012345";
const std::string kBarras = "35190212345678000195570010000012341000012345";

// A logo with translucent corners, the same picture for every document.
const QImage& logo()
{
    // Made on the first call and kept, so every caller gets the same QImage with the same shared
    // pixels. The test for pictures written once depends on this: it puts this one image into
    // three documents.
    static const QImage made = [] {
    QImage img(120, 120, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting. The circle then
    // leaves the corners at alpha 0, and that transparency is what shows up as an smask row in the
    // picture list.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(QColor(20, 80, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, 120, 120);
    // Painting ends before the image is returned; otherwise the painter would still be active on
    // it while the return value is made.
    p.end();
    return img;
    }();
    return made;
}

// Prepares the page; with `append` as a further document of the same output.
void prepare(Report& r, bool append = false)
{
    // Variables and picture are set anew after each load and before prepare(), so an appended
    // document is filled just like the first. The find() below relies on the page having a picture
    // named "Logo".
    r.loadFromJson(kPagina);
    r.setVariable("QRTEXTO", kQr);
    r.setVariable("CODIGO", kBarras);
    r.find<PictureView>("Logo")->setPicture(logo());
    // A failed ASSERT in a helper leaves just the helper, and the calling test runs on. Tests that
    // need the pages therefore check pageCount() themselves.
    ASSERT_TRUE(r.prepare(append));
}

// Exports to a fresh path and returns it for the command-line tools. The folder comes from the
// stem, so "textos.pdf" lands in "pdfwriter-textos"; a new test needs a name of its own to stay
// apart from the others.
std::filesystem::path write(const PreparedReport& p, const std::string& name, const PdfInfo& info = {})
{
    // A folder per file: the tests run side by side.
    auto file = tempDir("pdfwriter-" + std::filesystem::path(name).stem().string()) / name;
    exportPdf(p, file, info);
    return file;
}

// qpdf's structural check of the file ("No syntax or stream encoding errors").
void expectValid(const std::filesystem::path& pdf)
{
    // The redirection joins qpdf's error output to its normal output, so that warnings reach the
    // string too. Both checks are needed: the sentence must be there and no WARNING may stand
    // beside it.
    const std::string check = run("qpdf --check '" + pdf.string() + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
}

// An output that takes `room` bytes and then refuses.
class FullDisk : public QIODevice {
public:
    // Opens itself for writing, so the export receives a device that is ready and that first
    // refuses when the room runs out.
    explicit FullDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // All or nothing: a block that doesn't fit is refused whole and takes no room. With 500
        // bytes left, a block of 600 fails but a later one of 50 is still accepted, so a good last
        // write doesn't mean that the whole output arrived.
        if (len > room_) return -1;
        room_ -= len;
        return len;
    }

private:
    // Bytes that can still be accepted; it goes down with each write that succeeds.
    qint64 room_;
};

} // namespace

TEST(PdfWriter, EveryPageTextExtractsAsLaidOut)
{
    // Two documents in one output, so the page markers count per document.
    Report r;
    // The first call starts the output and the second appends to it. Each document has one page,
    // hence "Página 1 de 1" is expected on both pages rather than "2 de 2".
    prepare(r);
    prepare(r, true);
    ASSERT_EQ(r.prepared().pageCount(), 2);
    const auto pdf = write(r.prepared(), "textos.pdf", {"Conhecimento de Transporte Eletrônico", "Trandor Gestão"});
    expectValid(pdf);
    ASSERT_EQ(pdfPageCount(pdf), 2);
    for (int page = 1; page <= 2; ++page) {
        const std::string text = pdfPageText(pdf, page);
        // The samples cover what is easily lost in extraction: dashes, ordinal signs, accents, and
        // the "fi" pairs in "Certificado fiscal eficiente", which must come back as separate
        // letters. Of the justified paragraph just the end is sought, because its lines may break
        // anywhere.
        for (const char* s : {"CONHECIMENTO DE TRANSPORTE – Nº 1.234", "Ação, coração, Çarpim, nº 5 e 3º andar",
                              "Certificado fiscal eficiente", "Valor a receber", "Linha 1 — São Paulo/SP",
                              "Linha 3 — São Paulo/SP", "Página 1 de 1", "dou fé."})
            EXPECT_NE(text.find(s), std::string::npos) << "page " << page << ": " << s << "\n" << text;
        // The clipped text still extracts whole; what shows is cut at its box.
        EXPECT_NE(text.find("TEXTO LONGO"), std::string::npos) << text;
    }
    const std::string info = run("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Title:           Conhecimento de Transporte Eletrônico\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Trandor Gestão\n"), std::string::npos) << info;
    // Each font once, embedded, as a TrueType subset.
    std::istringstream fonts(run("pdffonts '" + pdf.string() + "'"));
    std::string line;
    std::vector<std::string> names;
    for (int n = 0; std::getline(fonts, line); ++n) {
        // pdffonts prints a heading and a rule before the first font.
        if (n < 2) continue;
        EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        // The name runs up to the first blank and is compared whole below, so a name with a subset
        // prefix in front of "DejaVuSans-Bold" would not match.
        names.push_back(line.substr(0, line.find(' ')));
    }
    // Sorting brings equal names together, which adjacent_find needs in order to notice a font
    // that was written twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVuSans-Bold"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVuSans-Oblique"), names.end());
}

TEST(PdfWriter, PageLooksLikeThePreview)
{
    Report r;
    prepare(r);
    const auto pdf = write(r.prepared(), "imagem.pdf");
    // At 72 dpi one pixel is one PDF point, so an A4 page is about 595 x 842 pixels.
    const int dpi = 72;
    // With -singlefile pdftoppm adds ".png" to the given name and no page number, which is why the
    // image can be opened under a fixed name below.
    run("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf.string() + "' '" +
        (pdf.parent_path() / "imagem").string() + "'");
    QImage printed((pdf.parent_path() / "imagem.png").string().c_str());
    ASSERT_FALSE(printed.isNull());
    const QImage preview = r.prepared().page(0).image(dpi);
    // The two renderers may round the page size differently, so one pixel is allowed; the
    // comparison then uses the smaller width and height.
    ASSERT_LE(std::abs(printed.width() - preview.width()), 1);
    ASSERT_LE(std::abs(printed.height() - preview.height()), 1);
    // Compared in 3 x 3 pixel cells (edges are smoothed differently).
    const int w = std::min(printed.width(), preview.width()) / 3, h = std::min(printed.height(), preview.height()) / 3;
    double total = 0;
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sums of red, green and blue over the nine pixels of the cell, for the PDF and for
            // the preview.
            int a[3] = {}, b[3] = {};
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    const QRgb p = printed.pixel(x * 3 + dx, y * 3 + dy), q = preview.pixel(x * 3 + dx, y * 3 + dy);
                    a[0] += qRed(p), a[1] += qGreen(p), a[2] += qBlue(p);
                    b[0] += qRed(q), b[1] += qGreen(q), b[2] += qBlue(q);
                }
            int d = 0;
            // The cell's difference is that of its worst channel, as a mean per pixel. One black
            // pixel against a white one gives 255 / 9 = 28 and passes as edge smoothing; three
            // give 765 / 9 = 85, over the limit of 64, and the cell counts as far off.
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]) / 9);
            total += d;
            far += d > 64;
        }
    // Thin lines come out a little darker in poppler than in the preview.
    EXPECT_LT(total / (w * h), 4.0);
    // The mean alone would hide a small missing object, so far-off cells have a limit of their
    // own: of the 198 x 280 cells of an A4 page, about 277 may differ.
    EXPECT_LT(double(far) / (w * h), 0.005) << far << " of " << w * h << " cells differ";
}

TEST(PdfWriter, PicturesOnceAndCodesThatDecode)
{
    // Three documents: the same logo on every page, written once.
    Report r;
    prepare(r);
    prepare(r, true);
    prepare(r, true);
    ASSERT_EQ(r.prepared().pageCount(), 3);
    const auto pdf = write(r.prepared(), "figuras.pdf");
    expectValid(pdf);
    std::istringstream list(run("pdfimages -list '" + pdf.string() + "'"));
    std::string line;
    std::vector<std::string> objects;
    int smasks = 0;
    for (int n = 0; std::getline(list, line); ++n) {
        if (n < 2) continue;
        std::istringstream cols(line);
        // The columns in the order in which pdfimages prints them; all of those before the object
        // number must be read to reach it.
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        cols >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
        // The logo's transparency is a separate mask image, listed in a row of its own next to the
        // picture.
        if (type == "smask") {
            ++smasks;
            continue;
        }
        EXPECT_EQ(type, "image");
        // The logo's own pixel width: it goes into the file without being scaled to its 30 mm box.
        EXPECT_EQ(width, "120");
        EXPECT_EQ(color, "rgb");
        objects.push_back(object);
    }
    // One picture row per page and no more, so the QR code and the bars must be drawn as shapes:
    // written as images they would add rows here.
    ASSERT_EQ(objects.size(), 3u);
    // pdfimages lists each use of a picture. Equal object numbers show that the three pages refer
    // to one stored image.
    EXPECT_EQ(objects[0], objects[1]);
    EXPECT_EQ(objects[1], objects[2]);
    EXPECT_EQ(smasks, 3);
    for (int page = 1; page <= 3; ++page) {
        const auto codes = decodeBarcodes(pdf, page);
        EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:" + kQr), codes.end()) << page;
        EXPECT_NE(std::find(codes.begin(), codes.end(), "CODE-128:" + kBarras), codes.end()) << page;
    }
}

TEST(PdfWriter, BlackAndWhitePictureInOneBit)
{
    Report r;
    r.loadFromJson(R"({"bands":[{"type":"title","height":40,"objects":[
        {"name":"Codigo","type":"picture","width":30,"height":30}]}]})");
    // Handed over as 32-bit colour although it holds just black and white, so the image format
    // doesn't reveal that one bit is enough.
    QImage code = qrCodeImage(kQr, "L", 4).convertToFormat(QImage::Format_RGB32);
    r.find<PictureView>("Codigo")->setPicture(code);
    ASSERT_TRUE(r.prepare());
    const auto pdf = write(r.prepared(), "mono.pdf");
    expectValid(pdf);
    std::istringstream list(run("pdfimages -list '" + pdf.string() + "'"));
    std::string line, page, num, type, width, height, color, comp, bpc;
    // Two reads pass over the heading and the rule; the third leaves the row of the page's one
    // picture in `line`.
    std::getline(list, line);
    std::getline(list, line);
    std::getline(list, line);
    std::istringstream(line) >> page >> num >> type >> width >> height >> color >> comp >> bpc;
    EXPECT_EQ(type, "image") << line;
    EXPECT_EQ(comp, "1") << line;
    EXPECT_EQ(bpc, "1") << line;   // one bit a pixel
    const auto codes = decodeBarcodes(pdf, 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:" + kQr), codes.end());
}

TEST(PdfWriter, PagesOfDifferentSizesInOneFile)
{
    // The page as JSON and its size as pdfinfo prints it, in points.
    struct Case { const char* page; const char* size; };
    // Millimetres / 25.4 * 72, in whole points: 210 x 297 mm gives 595 x 842, and 100 x 50 mm
    // gives 283.46 x 141.73, expected as 283 x 142. The search text runs straight on into " pts",
    // so a size with decimals would not match.
    const Case cases[] = {{R"({"size":"A4"})", "595 x 842"},
                          {R"({"size":"A4","orientation":"landscape"})", "842 x 595"},
                          {R"({"size":"Custom","width":100,"height":50})", "283 x 142"}};
    Report r;
    for (size_t i = 0; i < std::size(cases); ++i) {
        r.loadFromJson(std::string(R"({"page":)") + cases[i].page +
                       R"(,"bands":[{"type":"title","height":5,"objects":[{"name":"M","width":30,"height":5,"text":"Folha )" +
                       std::to_string(i + 1) + R"("}]}]})");
        // The first case starts the output and the others append, each with the page size of the
        // layout just loaded.
        ASSERT_TRUE(r.prepare(i > 0));
    }
    const auto pdf = write(r.prepared(), "folhas.pdf");
    expectValid(pdf);
    // Without a page range pdfinfo reports the size of the first page alone.
    const std::string info = run("pdfinfo -f 1 -l 3 '" + pdf.string() + "'");
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NE(info.find("Page    " + std::to_string(i + 1) + " size:  " + cases[i].size + " pts"), std::string::npos)
            << cases[i].page << "\n" << info;
        // The text ties each size to its content, so pages in the wrong order would fail too.
        EXPECT_NE(pdfPageText(pdf, int(i + 1)).find("Folha " + std::to_string(i + 1)), std::string::npos);
    }
}

TEST(PdfWriter, AnOutputThatFailsIsReported)
{
    Report r;
    prepare(r);
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    exportPdf(r.prepared(), whole);
    const qint64 size = whole.data().size();
    // Also makes sure that the three amounts of room below are well apart.
    ASSERT_GT(size, 1000);
    // Refused at the start, in the middle and at the very end.
    for (qint64 room : {qint64(0), size / 2, size - 1}) {
        // With size - 1 all but the last byte would fit, so the failure comes in the final write.
        // This counts on each export of the same pages having the same length.
        FullDisk out(room);
        try {
            exportPdf(r.prepared(), out);
            // Reached when the export returns as if all had been written. An exception of another
            // type isn't caught here and fails the test by itself.
            ADD_FAILURE() << "no failure reported with room for " << room << " of " << size << " bytes";
        } catch (const ReportError& e) {
            EXPECT_STREQ(e.what(), "falha ao gravar o PDF");
        }
    }
    // Exactly the measured size must do, which shows that the failures above come from the missing
    // room and not from the device.
    FullDisk enough(size);
    EXPECT_NO_THROW(exportPdf(r.prepared(), enough));
}

TEST(PdfWriter, ChartReportGoesThroughQtsWriter)
{
    Report r;
    r.loadFromJson(R"J({"bands":[{"type":"masterData","name":"M","rowCount":3,"height":5,"objects":[
        {"name":"L","width":50,"height":5,"text":"Despesa [LINE#]"}]},
      {"type":"summary","height":60,"objects":[{"name":"Pizza","type":"chart","kind":"pie","source":"M","width":90,
        "height":55,"title":"Despesas do mês","label":"'Despesa ' + IntToStr(LINE#)","value":"LINE# * 10"}]}]})J");
    ASSERT_TRUE(r.prepare());
    const auto chart = write(r.prepared(), "grafico.pdf", {"Despesas", "Trandor"});
    EXPECT_EQ(pdfPageCount(chart), 1);
    const std::string text = pdfText(chart);
    EXPECT_NE(text.find("Despesa 3"), std::string::npos) << text;
    EXPECT_NE(text.find("Despesas do mês"), std::string::npos) << text;
    EXPECT_NE(run("pdfinfo '" + chart.string() + "'").find("Author:          Trandor\n"), std::string::npos);
    // Qt's file, then the update with the whole information dictionary.
    auto updates = [](const std::filesystem::path& pdf) {
        // Each section of a PDF ends with its own "startxref", so counting the word counts the
        // file as first written plus the updates appended to it.
        const std::string bytes = trandor::test::readFile(pdf);
        size_t n = 0;
        for (size_t p = bytes.find("startxref"); p != std::string::npos; p = bytes.find("startxref", p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(updates(chart), 2u);
    // The same report without its chart is written by our own writer, in one piece.
    r.find<ChartView>("Pizza")->visible = false;
    ASSERT_TRUE(r.prepare());
    const auto plain = write(r.prepared(), "semgrafico.pdf", {"Despesas", "Trandor"});
    expectValid(plain);
    EXPECT_EQ(updates(plain), 1u);
    EXPECT_NE(pdfText(plain).find("Despesa 3"), std::string::npos);
}

namespace {

// The standard report page in small: a page frame, a shaded header and
// footer at its edges (the footer's page markers laid out as it is drawn),
// a shaded text with its own frame and a framed text between them.
const char* kFaixas = R"J({"page":{"size":"A4","margins":[10,10,10,10],"frame":true},"bands":[
  {"type":"pageHeader","height":31,"objects":[
    {"name":"Fundo","type":"box","width":190,"height":31,"frame":"none","fill":"#E4ECF7"},
    {"name":"Titulo","top":24,"width":190,"height":6,"align":"center","font":{"size":12,"bold":true},
     "text":"Relatório de Saldos"}]},
  {"type":"masterData","name":"M","rowCount":3,"height":8,"objects":[
    {"name":"Sombra","left":20,"width":80,"height":6,"fill":"#C8D4E8","frame":"all","text":"Conta [LINE#]"},
    {"name":"Borda","left":110,"width":60,"height":6,"frame":["left","bottom"],"text":"R$ 1.500,00 C"}]},
  {"type":"pageFooter","height":7,"objects":[
    {"name":"FundoRodape","type":"box","width":190,"height":7,"frame":"none","fill":"#E4ECF7"},
    {"name":"Pagina","left":100,"top":1,"width":88,"height":5,"align":"right",
     "text":"Pagina [PAGE#] de [TOTALPAGES#]"}]}]})J";

// The darkest grey across a line at (x, y): `across` pixels either side.
int darkest(const QImage& img, int x, int y, bool vertical, int across = 2)
{
    // Starts at white, and pixels outside the image are skipped; a place wholly off the page
    // therefore reads as 255, a missing line.
    int v = 255;
    for (int d = -across; d <= across; ++d) {
        const int px = vertical ? x + d : x, py = vertical ? y : y + d;
        if (px >= 0 && py >= 0 && px < img.width() && py < img.height()) v = std::min(v, qGray(img.pixel(px, py)));
    }
    return v;
}

// The ends go from left to right or from top to bottom; the length and the sampling along the line
// count on that order.
struct Segment {
    QPointF a, b;   // millimetres
};

// Every frame line of the page (the page's own and its items').
std::vector<Segment> frameLines(const PreparedPage& page)
{
    std::vector<Segment> out;
    auto add = [&](const QRectF& r, const FrameSpec& f) {
        if (f.left) out.push_back({r.topLeft(), r.bottomLeft()});
        if (f.top) out.push_back({r.topLeft(), r.topRight()});
        if (f.right) out.push_back({r.topRight(), r.bottomRight()});
        if (f.bottom) out.push_back({r.bottomLeft(), r.bottomRight()});
    };
    // Item positions count from the margins and from the top of their band, while the lines are
    // wanted from the corner of the sheet. A text at left 20 with a 10 mm margin has its left edge
    // at 30 mm.
    const double ox = page.page.marginLeft, oy = page.page.marginTop;
    if (page.page.frame) {
        // The page frame follows the margins: on A4 with 10 mm all round it is 190 x 277 mm,
        // starting at (10, 10).
        FrameSpec f;
        f.left = f.top = f.right = f.bottom = true;
        add(QRectF(ox, oy, page.page.width - ox - page.page.marginRight,
                   page.page.height - oy - page.page.marginBottom),
            f);
    }
    for (const auto& band : page.bands)
        for (const auto& it : band.items)
            add(QRectF(ox + it.rect.left(), oy + band.top + it.rect.top(), it.rect.width(), it.rect.height()),
                it.frame);
    return out;
}

} // namespace

// Frame lines show whole in the PDF as in the preview, also where a shaded
// band or a shaded text meets them (the page frame beside the standard
// header and footer was painted over); every text once, page markers
// replaced.
TEST(PdfWriter, FrameLinesAndTextsAsInThePreview)
{
    struct Caso {
        const char* nome;
        const char* modelo;
    };
    for (const Caso& c : {Caso{"faixas", kFaixas}, Caso{"pagina", kPagina}}) {
        SCOPED_TRACE(c.nome);
        Report r;
        r.loadFromJson(c.modelo);
        // Both layouts get the variables, though just kPagina uses them; the logo is set where the
        // layout has one.
        r.setVariable("QRTEXTO", kQr);
        r.setVariable("CODIGO", kBarras);
        if (auto* logoView = r.find<PictureView>("Logo")) logoView->setPicture(logo());
        ASSERT_TRUE(r.prepare());
        const PreparedPage& page = r.prepared().page(0);
        const auto pdf = write(r.prepared(), std::string("molduras-") + c.nome + ".pdf");
        // Finer than the 72 dpi of the page comparison, for the sake of thin lines: 1 mm is about
        // 5.9 pixels, and the five pixels that darkest() looks at span about 0.85 mm.
        const int dpi = 150;
        const auto png = pdf.parent_path() / (std::string("molduras-") + c.nome);
        run("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
        QImage printed((png.string() + ".png").c_str());
        ASSERT_FALSE(printed.isNull());
        const QImage preview = page.image(dpi);
        const double k = dpi / 25.4;
        const auto lines = frameLines(page);
        ASSERT_FALSE(lines.empty());
        for (const Segment& s : lines) {
            const bool vertical = std::abs(s.a.x() - s.b.x()) < 1e-6;
            const double length = vertical ? s.b.y() - s.a.y() : s.b.x() - s.a.x();
            // An 80 mm edge is sampled from 1 to 79 mm in steps of 0.5, at 157 places; a 6 mm one
            // at 9. A line shorter than 2 mm gets no samples and passes.
            int samples = 0, missingPrinted = 0, missingPreview = 0;
            // Along the line, 1 mm off its ends (corners meet other lines).
            for (double t = 1.0; t <= length - 1.0; t += 0.5) {
                const double xmm = vertical ? s.a.x() : s.a.x() + t, ymm = vertical ? s.a.y() + t : s.a.y();
                const int x = int(xmm * k), y = int(ymm * k);
                ++samples;
                // The limit lies between line and shade: the fills of kFaixas have greys of 234
                // and 211, so a fill painted over a line reads as a missing line and can't pass
                // for one.
                missingPrinted += darkest(printed, x, y, vertical) > 140;
                missingPreview += darkest(preview, x, y, vertical) > 140;
            }
            // The preview is measured the same way as a control: if it misses a line too, the
            // fault lies in the expected position or the layout rather than in the PDF.
            EXPECT_EQ(missingPreview, 0) << (vertical ? "vertical" : "horizontal") << " line at " << s.a.x() << ","
                                         << s.a.y() << " mm: " << missingPreview << " of " << samples;
            EXPECT_EQ(missingPrinted, 0) << (vertical ? "vertical" : "horizontal") << " line at " << s.a.x() << ","
                                         << s.a.y() << " mm: " << missingPrinted << " of " << samples;
        }
        // The texts: each the preview shows, as many times as it shows it.
        const std::string text = pdfPageText(pdf, 1);
        for (const std::string& t : page.texts()) {
            size_t inPreview = 0, inPdf = 0;
            // Counts the texts that contain this one, not just those equal to it, because the
            // search in the PDF also finds it inside longer texts. "R$ 1.500,00 C" stands in three
            // rows and must be found three times.
            for (const std::string& u : page.texts()) inPreview += u.find(t) != std::string::npos;
            for (size_t at = text.find(t); at != std::string::npos; at = text.find(t, at + t.size())) ++inPdf;
            // Texts with a line break or of 60 bytes or more are left out, since extraction may
            // split them over lines and a plain search would miss them.
            if (t.find('\n') == std::string::npos && t.size() < 60)
                EXPECT_EQ(inPdf, inPreview) << t << "\n" << text;
        }
        // The footer's markers are filled in while it is drawn, so a writer that took the text as
        // laid out would leave the raw marker here.
        EXPECT_EQ(text.find("[PAGE#]"), std::string::npos) << text;
    }
}
