// PDF output: our own writer (PdfWriter.h), or for the reports it does not
// draw QPdfWriter, then an incremental update that writes the full
// information dictionary (Qt writes only title and creator).
#include "platform/report/ReportOutput.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportValue.h"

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
// already laid out; each further page takes its own size. Pages are unpacked
// one at a time.
void paintPages(const PreparedReport& report, QPagedPaintDevice& device, int dpi, const char* failure)
{
    QPainter painter;
    if (!painter.begin(&device)) throw ReportError(failure);
    const double k = dpi / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage page = report.page(i);
        if (i > 0) {
            device.setPageLayout(layoutOf(page.page));
            device.newPage();
        }
        page.render(painter, k);
    }
    painter.end();
}

// What the PDF writer writes goes straight on to the output; the end of it
// is kept to find the trailer the information dictionary is added to.
class PdfOutput : public QIODevice {
public:
    explicit PdfOutput(QIODevice& out) : out_(out) { open(QIODevice::WriteOnly); }

    qint64 written() const { return written_; }
    const QByteArray& tail() const { return tail_; }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (out_.write(data, len) != len) {
            failed_ = true;
            return -1;
        }
        written_ += len;
        tail_.append(data, len);
        if (tail_.size() > 2 * kTail) tail_.remove(0, tail_.size() - kTail);
        return len;
    }

private:
    static constexpr qsizetype kTail = 64 * 1024;
    QIODevice& out_;
    QByteArray tail_;
    qint64 written_ = 0;
    bool failed_ = false;
};

// The incremental update that adds the full information dictionary to a
// PDF of `size` bytes whose last bytes are `tail`; empty when the trailer is
// not found.
std::string infoUpdate(const QByteArray& tail, qint64 size, const PdfInfo& info)
{
    const std::string doc = tail.toStdString();
    size_t sx = doc.rfind("startxref");
    size_t tr = doc.rfind("trailer");
    if (sx == std::string::npos || tr == std::string::npos || tr > sx) return {};
    long prev = std::strtol(doc.c_str() + sx + 9, nullptr, 10);
    std::string trailer = doc.substr(tr, sx - tr);
    std::smatch m;
    if (!std::regex_search(trailer, m, std::regex(R"(/Size\s+(\d+))"))) return {};
    long objects = std::stol(m[1]);
    if (!std::regex_search(trailer, m, std::regex(R"(/Root\s+(\d+\s+\d+\s+R))"))) return {};
    std::string root = m[1];

    std::string upd = "\n";
    const size_t base = static_cast<size_t>(size);
    size_t objOffset = base + upd.size();
    upd += std::to_string(objects) + " 0 obj\n<<" + pdfInfoEntries(info) + " >>\nendobj\n";
    size_t xref = base + upd.size();
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", objOffset);
    upd += "xref\n" + std::to_string(objects) + " 1\n" + line;
    upd += "trailer\n<< /Size " + std::to_string(objects + 1) + " /Root " + root + " /Info " +
           std::to_string(objects) + " 0 R /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return upd;
}

} // namespace

void exportPdf(const PreparedReport& report, QIODevice& out, const PdfInfo& info)
{
    // Our own writer draws the pages; what it does not draw (charts, fonts
    // without TrueType outlines) goes through Qt's writer below.
    if (PdfWriter::write(report, out, info)) return;
    // Written as the pages are drawn, never held whole.
    PdfOutput device(out);
    {
        QPdfWriter writer(&device);
        writer.setResolution(600);
        writer.setTitle(QString::fromStdString(info.title));
        writer.setCreator(QString::fromStdString(info.creator));
        if (report.pageCount() > 0) writer.setPageLayout(layoutOf(report.pageSpec(0)));
        paintPages(report, writer, writer.resolution(), "não foi possível iniciar o PDF");
    }
    const std::string update = infoUpdate(device.tail(), device.written(), info);
    if (device.failed() || out.write(update.data(), static_cast<qint64>(update.size())) != static_cast<qint64>(update.size()))
        throw ReportError("falha ao gravar o PDF");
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
    printer.setPageLayout(layoutOf(report.pageSpec(0)));
    paintPages(report, printer, printer.resolution(), "não foi possível iniciar a impressão");
}

} // namespace platform::report
