// PDF output through QPdfWriter, then an incremental update that writes the
// full information dictionary (Qt writes only title and creator).
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportValue.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cstdio>
#include <regex>

namespace platform::report {

namespace {

QPageLayout layoutOf(const PageSpec& p)
{
    QPageSize size(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Every page on a paged device (PDF writer or printer) whose first page is
// already laid out; each further page takes its own size.
void paintPages(const PreparedReport& report, QPagedPaintDevice& device, int dpi, const char* failure)
{
    QPainter painter;
    if (!painter.begin(&device)) throw ReportError(failure);
    const double k = dpi / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutOf(report.pages[i].page));
            device.newPage();
        }
        report.renderPage(i, painter, k);
    }
    painter.end();
}

// A PDF text string: UTF-16BE with byte-order mark, as hexadecimal.
std::string pdfText(const std::string& utf8)
{
    QString s = QString::fromStdString(utf8);
    std::string out = "<FEFF";
    char buf[8];
    for (QChar c : s) {
        std::snprintf(buf, sizeof buf, "%04X", c.unicode());
        out += buf;
    }
    return out + ">";
}

QByteArray withInfo(const QByteArray& pdf, const PdfInfo& info)
{
    std::string doc = pdf.toStdString();
    size_t sx = doc.rfind("startxref");
    size_t tr = doc.rfind("trailer");
    if (sx == std::string::npos || tr == std::string::npos) return pdf;
    long prev = std::strtol(doc.c_str() + sx + 9, nullptr, 10);
    std::string trailer = doc.substr(tr, sx - tr);
    std::smatch m;
    if (!std::regex_search(trailer, m, std::regex(R"(/Size\s+(\d+))"))) return pdf;
    long size = std::stol(m[1]);
    if (!std::regex_search(trailer, m, std::regex(R"(/Root\s+(\d+\s+\d+\s+R))"))) return pdf;
    std::string root = m[1];

    std::string upd = "\n";
    size_t objOffset = doc.size() + upd.size();
    upd += std::to_string(size) + " 0 obj\n<<";
    auto add = [&](const char* key, const std::string& v) {
        if (!v.empty()) upd += std::string(" /") + key + " " + pdfText(v);
    };
    add("Title", info.title);
    add("Author", info.author);
    add("Subject", info.subject);
    add("Keywords", info.keywords);
    add("Creator", info.creator);
    add("Producer", info.producer);
    upd += " >>\nendobj\n";
    size_t xref = doc.size() + upd.size();
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", objOffset);
    upd += "xref\n" + std::to_string(size) + " 1\n" + line;
    upd += "trailer\n<< /Size " + std::to_string(size + 1) + " /Root " + root + " /Info " + std::to_string(size)
        + " 0 R /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf + QByteArray::fromStdString(upd);
}

} // namespace

void exportPdf(const PreparedReport& report, QIODevice& out, const PdfInfo& info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(QString::fromStdString(info.title));
        writer.setCreator(QString::fromStdString(info.creator));
        if (report.pageCount() > 0) writer.setPageLayout(layoutOf(report.pages[0].page));
        paintPages(report, writer, writer.resolution(), "não foi possível iniciar o PDF");
    }
    QByteArray pdf = withInfo(buffer.data(), info);
    if (out.write(pdf) != pdf.size()) throw ReportError("falha ao gravar o PDF");
}

void exportPdf(const PreparedReport& report, const std::filesystem::path& file, const PdfInfo& info)
{
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportError("não foi possível gravar \"" + file.string() + "\"");
    exportPdf(report, f, info);
}

void printReport(const PreparedReport& report, QPrinter& printer)
{
    if (report.pageCount() == 0) return;
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(report.pages[0].page));
    paintPages(report, printer, printer.resolution(), "não foi possível iniciar a impressão");
}

} // namespace platform::report
