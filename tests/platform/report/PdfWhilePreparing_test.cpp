// A PDF written while its report is prepared, read back with poppler and
// qpdf against the same report prepared first and written after: the same
// pages, texts, fonts and pictures; page counts never written before they are
// known; and the reports it cannot write as they come written whole at the end.
#include "ReportTestSupport.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

using namespace platform::report;
using namespace reporttest;
namespace fs = std::filesystem;

namespace {

// A list of deliveries: a header with the page number, a picture and a QR
// code, about 39 rows a page, and the page count of the document in the footer.
const char* kLista = R"J({"page":{"size":"A4","margins":[10,10,10,10],"frame":true},"bands":[
  {"type":"pageHeader","height":30,"objects":[
    {"name":"Titulo","width":120,"height":8,"font":{"size":11,"bold":true},"text":"Relação de Entregas – [EMPRESA]"},
    {"name":"Folha","top":10,"width":60,"height":5,"text":"Folha [PAGE#]"},
    {"name":"Logo","type":"picture","left":130,"width":25,"height":25,"frame":"all"},
    {"name":"QR","type":"barcode","symbology":"qrcode","left":160,"width":25,"height":25,"data":"[EMPRESA]"}]},
  {"type":"masterData","name":"M","dataset":"Entregas","height":6,"objects":[
    {"name":"N","width":20,"height":5,"text":"[Entregas.\"N\"]"},
    {"name":"Cidade","left":20,"width":100,"height":5,"text":"[Entregas.\"CIDADE\"]"},
    {"name":"Valor","left":120,"width":40,"height":5,"align":"right","format":"%2.2m","text":"[Entregas.\"VALOR\"]"}]},
  {"type":"pageFooter","height":8,"objects":[
    {"name":"Pag","left":100,"width":90,"height":5,"align":"right","text":"Página [PAGE#] de [TOTALPAGES#]"}]}]})J";

const QImage& logo()
{
    static const QImage made = [] {
        QImage img(120, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setBrush(QColor(20, 80, 160));
        p.drawEllipse(5, 5, 110, 110);
        return img;
    }();
    return made;
}

// Rows 1..n; `failAt` makes the row of that number fail when it is read.
class Entregas : public ReportDataSource {
public:
    explicit Entregas(int n, int failAt = 0) : n_(n), failAt_(failAt) {}
    int recordCount() override { return n_; }
    void setRecNo(int r) override { cur_ = r; }
    bool hasField(std::string_view f) override { return f == "N" || f == "CIDADE" || f == "VALOR"; }
    Value fieldValue(std::string_view f) override
    {
        if (cur_ == failAt_) throw ReportError("linha ilegível");
        if (f == "N") return int64_t(cur_);
        if (f == "CIDADE") return std::string(cur_ % 2 ? "São José dos Campos" : "Ribeirão Preto");
        return trandor::Currency::fromRaw(int64_t(cur_) * 98765);
    }

private:
    int n_, failAt_, cur_ = 1;
};

// One more document of `rows` deliveries of `empresa` in the report.
void load(Report& r, const std::string& empresa, int rows, const std::string& templ, const QImage& picture,
          int failAt = 0)
{
    r.loadFromJson(templ);
    r.setVariable("EMPRESA", empresa);
    r.setDataSource("Entregas", std::make_shared<Entregas>(rows, failAt));
    r.find<PictureView>("Logo")->setPicture(picture);
}

void prepareList(Report& r, const std::string& empresa, int rows, bool append, const std::string& templ = kLista,
                 const QImage& picture = logo())
{
    load(r, empresa, rows, templ, picture);
    ASSERT_TRUE(r.prepare(append));
}

PdfInfo entregas()
{
    PdfInfo info;
    info.title = "Entregas";
    info.author = "Trandor";
    return info;
}

struct Saida {
    fs::path file;
    QFile f;
    explicit Saida(const fs::path& path) : file(path), f(QString::fromStdString(path.string()))
    {
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
};

fs::path writeAfter(const PreparedReport& p, const fs::path& file)
{
    exportPdf(p, file);
    return file;
}

std::string qpdfCheck(const fs::path& pdf) { return run("qpdf --check '" + pdf.string() + "' 2>&1"); }

// The fonts of a file as pdffonts lists them, without their object numbers.
std::string fonts(const fs::path& pdf)
{
    std::istringstream in(run("pdffonts '" + pdf.string() + "' 2>/dev/null"));
    std::string line, out;
    while (std::getline(in, line)) out += line.substr(0, std::min<size_t>(line.size(), 68)) + "\n";
    return out;
}

// The picture objects of a file (each written once however many pages show it).
std::set<std::string> pictureObjects(const fs::path& pdf)
{
    std::istringstream in(run("pdfimages -list '" + pdf.string() + "' 2>/dev/null"));
    std::string line;
    std::set<std::string> objects;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 2) continue;
        std::istringstream cols(line);
        std::string c[11];
        for (auto& s : c) cols >> s;
        objects.insert(c[10]);
    }
    return objects;
}

// Every page of a file rendered at 50 dpi.
std::vector<QImage> rendered(const fs::path& pdf)
{
    const fs::path dir = pdf.parent_path() / (pdf.stem().string() + "-png");
    fs::create_directories(dir);
    run("pdftoppm -r 50 -png '" + pdf.string() + "' '" + (dir / "p").string() + "'");
    std::vector<QImage> pages;
    QDir d(QString::fromStdString(dir.string()));
    for (const QString& name : d.entryList({"p-*.png"}, QDir::Files, QDir::Name)) pages.emplace_back(d.filePath(name));
    return pages;
}

} // namespace

TEST(PdfWhilePreparing, WritesTheSamePagesAsAReportPreparedFirst)
{
    const fs::path dir = tempDir("pdfwhile-same");
    Report r;
    Saida during(dir / "durante.pdf");
    {
        PdfWhilePreparing pdf(r.prepared(), during.f, entregas());
        prepareList(r, "TRANSPORTADORA ALFA", 50, false);
        prepareList(r, "TRANSPORTADORA BETA", 100, true);
        prepareList(r, "TRANSPORTADORA GAMA", 10, true);
        EXPECT_TRUE(pdf.finish()) << "written as prepared";
    }
    during.f.close();
    ASSERT_EQ(r.prepared().pageCount(), 6);
    const fs::path after = writeAfter(r.prepared(), dir / "depois.pdf");

    const std::string check = qpdfCheck(during.file);
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    EXPECT_EQ(pdfPageCount(during.file), 6);
    EXPECT_NE(run("pdfinfo '" + during.file.string() + "'").find("Author:          Trandor\n"), std::string::npos);
    const auto texts = trandor::test::pdfPages(during.file);
    EXPECT_EQ(texts, trandor::test::pdfPages(after));
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_NE(texts[2].find("Relação de Entregas – TRANSPORTADORA BETA"), std::string::npos) << texts[2];
    EXPECT_NE(texts[2].find("Folha 1"), std::string::npos) << texts[2];
    EXPECT_NE(texts[2].find("São José dos Campos"), std::string::npos) << texts[2];
    // The same embedded subsets, and the logo written once for its six pages.
    EXPECT_EQ(fonts(during.file), fonts(after));
    EXPECT_NE(fonts(during.file).find("DejaVuSans-Bold"), std::string::npos);
    EXPECT_EQ(pictureObjects(during.file).size(), 1u);
    EXPECT_EQ(pictureObjects(after).size(), 1u);
    // Page by page the same picture, and the codes still decode.
    const auto a = rendered(during.file), b = rendered(after);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "page " << i + 1;
    const auto codes = decodeBarcodes(during.file, 6);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QR-Code:TRANSPORTADORA GAMA"), codes.end());
}

TEST(PdfWhilePreparing, PageCountsAreThoseOfTheirDocuments)
{
    // A document far longer than the pages kept while they wait for their
    // count, alone and between short ones.
    const std::vector<std::vector<int>> cases = {{420}, {50, 420, 10, 1}, {1, 1, 1}};
    for (const auto& documents : cases) {
        const fs::path dir = tempDir("pdfwhile-counts");
        Report r;
        Saida out(dir / "contagens.pdf");
        {
            PdfWhilePreparing pdf(r.prepared(), out.f);
            for (size_t d = 0; d < documents.size(); ++d)
                prepareList(r, "EMPRESA " + std::to_string(d + 1), documents[d], d > 0);
            EXPECT_TRUE(pdf.finish());
        }
        out.f.close();
        const auto texts = trandor::test::pdfPages(out.file);
        ASSERT_EQ(static_cast<int>(texts.size()), r.prepared().pageCount());
        int longest = 0;
        for (int i = 0; i < r.prepared().pageCount(); ++i) {
            const PreparedPage page = r.prepared().page(i);
            longest = std::max(longest, page.totalPages);
            const std::string expected =
                "Página " + std::to_string(page.pageNo) + " de " + std::to_string(page.totalPages) + "\n";
            EXPECT_NE(texts[size_t(i)].find(expected), std::string::npos) << "page " << i + 1 << ": " << texts[size_t(i)];
            EXPECT_NE(texts[size_t(i)].find("Folha " + std::to_string(page.pageNo) + "\n"), std::string::npos);
        }
        EXPECT_GE(longest, documents.size() == 3 ? 1 : 10);
    }
}

namespace {

// An output that keeps what it is given and cannot go back.
class Pipe : public QIODevice {
public:
    Pipe() { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    QByteArray bytes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        bytes.append(data, len);
        return len;
    }
};

// The summary of the list with a chart of the deliveries.
std::string withChart()
{
    std::string t = kLista;
    t.insert(t.rfind("]}"), R"J(,
  {"type":"summary","height":60,"objects":[{"name":"Pizza","type":"chart","kind":"pie","source":"M","width":90,
    "height":55,"title":"Entregas por cidade","label":"<Entregas.\"CIDADE\">","value":"1"}]})J");
    return t;
}

// The list with the page number alone in its footer: each page is final as soon as it is laid out.
std::string withoutPageCount()
{
    std::string t = kLista;
    const std::string count = " de [TOTALPAGES#]";
    t.erase(t.find(count), count.size());
    return t;
}

// A picture that does not compress: its stream goes out with the first page.
QImage noise()
{
    QImage img(420, 420, QImage::Format_RGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, gen.generate() | 0xFF000000u);
    return img;
}

} // namespace

TEST(PdfWhilePreparing, WhatItCannotWriteAsItComesIsWrittenWholeAtTheEnd)
{
    // Every document starts with a picture that does not compress, so the
    // first page goes out at once.
    const QImage big = noise();
    const std::string chart = withChart(), noCount = withoutPageCount();
    struct Case {
        const char* name;
        std::function<void(Report&, std::function<void()> start)> run;
        bool asPrepared;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {"a chart on the last page",
         [&](Report& r, std::function<void()> start) {
             start();
             prepareList(r, "ALFA", 50, false, noCount, big);
             prepareList(r, "BETA", 200, true, chart, big);
         },
         false, {"Entregas por cidade", "Relação de Entregas – ALFA", "Relação de Entregas – BETA"}, {}},
        {"pages written, then taken back by a preparation that failed",
         [&](Report& r, std::function<void()> start) {
             start();
             prepareList(r, "ALFA", 50, false, noCount, big);
             load(r, "BETA", 200, noCount, big, 150);
             EXPECT_THROW(r.prepare(true), ReportError);
         },
         false, {"Relação de Entregas – ALFA"}, {"BETA"}},
        {"a failed preparation whose pages were still waiting for their count",
         [&](Report& r, std::function<void()> start) {
             start();
             prepareList(r, "ALFA", 50, false, kLista, big);
             load(r, "BETA", 200, kLista, big, 150);
             EXPECT_THROW(r.prepare(true), ReportError);
             prepareList(r, "GAMA", 10, true, kLista, big);
         },
         true, {"Relação de Entregas – ALFA", "Relação de Entregas – GAMA", "Página 2 de 2"}, {"BETA"}},
        {"pages the report held before",
         [&](Report& r, std::function<void()> start) {
             prepareList(r, "ALFA", 10, false, kLista, big);
             start();
             prepareList(r, "BETA", 10, true, kLista, big);
         },
         false, {"Relação de Entregas – ALFA", "Relação de Entregas – BETA"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tempDir("pdfwhile-whole");
        Report r;
        Saida out(dir / "inteiro.pdf");
        std::unique_ptr<PdfWhilePreparing> pdf;
        c.run(r, [&] { pdf = std::make_unique<PdfWhilePreparing>(r.prepared(), out.f, entregas()); });
        EXPECT_EQ(pdf->finish(), c.asPrepared);
        pdf.reset();
        out.f.close();
        const std::string check = qpdfCheck(out.file);
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        EXPECT_EQ(pdfPageCount(out.file), r.prepared().pageCount());
        // Nothing of what was written before is left: one file, ending where it ends.
        const std::string bytes = trandor::test::readFile(out.file);
        EXPECT_EQ(bytes.find("%PDF-", 1), std::string::npos);
        EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");
        const std::string text = pdfText(out.file);
        for (const auto& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << s;
        for (const auto& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s;
    }

    // An output that cannot go back gets the report at the end.
    Report r;
    Pipe pipe;
    PdfWhilePreparing pdf(r.prepared(), pipe);
    prepareList(r, "ALFA", 50, false);
    EXPECT_TRUE(pipe.bytes.isEmpty());
    EXPECT_FALSE(pdf.finish());
    EXPECT_EQ(pipe.bytes.left(5), QByteArray("%PDF-"));
    EXPECT_TRUE(pipe.bytes.endsWith("%%EOF\n"));
}

namespace {

// A buffer that takes `room` bytes and then refuses.
class FullBuffer : public QBuffer {
public:
    explicit FullBuffer(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        if (pos() + len > room_) return -1;
        return QBuffer::writeData(data, len);
    }

private:
    qint64 room_;
};

} // namespace

TEST(PdfWhilePreparing, AnOutputThatFailsIsReported)
{
    const QImage big = noise();
    const std::string noCount = withoutPageCount();
    Report whole;
    prepareList(whole, "ALFA", 400, false, noCount, big);
    QBuffer all;
    all.open(QIODevice::WriteOnly);
    exportPdf(whole.prepared(), all);
    const qint64 size = all.data().size();
    ASSERT_GT(size, 500000);
    // Refused at the start, with the first picture, after it and at the very end.
    for (qint64 room : {qint64(0), qint64(1000), size / 2, size - 1}) {
        Report r;
        FullBuffer out(room);
        PdfWhilePreparing pdf(r.prepared(), out);
        prepareList(r, "ALFA", 400, false, noCount, big);
        try {
            pdf.finish();
            ADD_FAILURE() << "no failure reported with room for " << room << " bytes";
        } catch (const ReportError& e) {
            EXPECT_STREQ(e.what(), "falha ao gravar o PDF");
        }
    }
    FullBuffer enough(size + 100);
    PdfWhilePreparing pdf(whole.prepared(), enough);
    prepareList(whole, "ALFA", 400, false, noCount, big);
    EXPECT_TRUE(pdf.finish());
}
