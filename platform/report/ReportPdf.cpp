// PDF output: our own writer (PdfWriter.h), or for the reports it does not
// draw QPdfWriter, then an incremental update that writes the full
// information dictionary (Qt writes only title and creator).
#include "platform/report/ReportOutput.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportValue.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cstdio>
#include <deque>
#include <optional>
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

// ---- a PDF written while its report is prepared

namespace {

// Outputs that can be written again from an earlier place (and cut there).
bool rewindable(QIODevice& out)
{
    return out.isOpen() && !out.isSequential() && (qobject_cast<QBuffer*>(&out) || qobject_cast<QFileDevice*>(&out));
}

bool rewind(QIODevice& out, qint64 start)
{
    if (out.pos() == start && out.size() == start) return true;
    if (auto* b = qobject_cast<QBuffer*>(&out)) {
        b->buffer().truncate(start);
        return b->seek(start);
    }
    if (auto* f = qobject_cast<QFileDevice*>(&out)) return f->seek(start) && f->resize(start);
    return false;
}

// A page that prints the page count of its document, not known before the document ends.
bool printsPageCount(const PreparedPage& page)
{
    for (const auto& b : page.bands)
        for (const auto& it : b.items)
            if (it.kind == PreparedItem::Text && !it.laidOut && it.text.find(kTotalPagesMarker) != std::string::npos)
                return true;
    return false;
}

} // namespace

// Follows the pages as the report is prepared and hands each final page to
// the stream in page order; a page waiting for its document's page count
// holds back the ones after it (the first few kept as they came, the rest
// read back from the report when their turn comes).
class PdfWhilePreparing::Pages : public PageListener {
public:
    Pages(PreparedReport& report, QIODevice& out, const PdfInfo& info, std::function<void(PageSpec&)> adjust)
        : report_(report), out_(out), info_(info), adjust_(std::move(adjust)), previous_(report.listener())
    {
        start_ = out.pos();
        if (rewindable(out)) stream_ = std::make_unique<PdfPageStream>(out, info);
        inStep_ = report.pageCount() == 0;
        report.setListener(this);
    }
    ~Pages() override { detach(); }

    void detach()
    {
        if (report_.listener() == this) report_.setListener(previous_);
    }

    void pageAdded(int index, PreparedPage&& page) override
    {
        if (adjust_) {
            adjust_(report_.pageSpec(index));
            page.page = report_.pageSpec(index);
        }
        if (!stream_) return;
        if (!inStep_ || index != handed_ + static_cast<int>(waiting_.size())) return giveUp();
        const bool final = !printsPageCount(page);
        if (waiting_.empty() && final) return hand(std::move(page));
        Waiting w{index, page.document, final, {}};
        if (held_ < kHeld) {
            w.page = std::move(page);
            ++held_;
        }
        waiting_.push_back(std::move(w));
    }

    void totalPagesSet(int document, int total) override
    {
        if (!stream_) return;
        for (auto& w : waiting_)
            if (w.document == document) {
                w.final = true;
                if (w.page) w.page->totalPages = total;
            }
        while (stream_ && !waiting_.empty() && waiting_.front().final) handFirst();
    }

    void pagesRemoved(int count) override
    {
        if (!stream_) return;
        if (count < handed_) return giveUp();   // pages already written
        if (count == 0) inStep_ = true;
        while (!waiting_.empty() && waiting_.back().index >= count) {
            if (waiting_.back().page) --held_;
            waiting_.pop_back();
        }
    }

    bool finish()
    {
        detach();
        if (stream_ && inStep_) {
            // Pages of a document whose count was never set: as the report holds them.
            while (stream_ && !waiting_.empty()) {
                waiting_.front().page.reset();
                handFirst();
            }
            if (stream_ && handed_ == report_.pageCount() && stream_->finish()) return true;
        }
        stream_.reset();
        if (!rewind(out_, start_)) throw ReportError("falha ao gravar o PDF");
        exportPdf(report_, out_, info_);
        return false;
    }

private:
    struct Waiting {
        int index, document;
        bool final;
        std::optional<PreparedPage> page;
    };
    static constexpr int kHeld = 8;

    void handFirst()
    {
        Waiting w = std::move(waiting_.front());
        waiting_.pop_front();
        if (w.page) {
            --held_;
            hand(std::move(*w.page));
        } else {
            hand(report_.page(w.index));
        }
    }

    void hand(PreparedPage&& page)
    {
        if (stream_->add(std::move(page))) ++handed_;
        else giveUp();
    }

    // The report is written whole by finish().
    void giveUp()
    {
        stream_.reset();
        waiting_.clear();
        held_ = 0;
    }

    PreparedReport& report_;
    QIODevice& out_;
    PdfInfo info_;
    std::function<void(PageSpec&)> adjust_;
    PageListener* previous_;
    qint64 start_ = 0;
    std::unique_ptr<PdfPageStream> stream_;
    bool inStep_ = false;   // the report's pages are those this output was told of
    int handed_ = 0;
    std::deque<Waiting> waiting_;
    int held_ = 0;
};

PdfWhilePreparing::PdfWhilePreparing(PreparedReport& report, QIODevice& out, const PdfInfo& info,
                                     std::function<void(PageSpec&)> adjustPage)
    : pages_(std::make_unique<Pages>(report, out, info, std::move(adjustPage)))
{
}

PdfWhilePreparing::~PdfWhilePreparing() = default;

bool PdfWhilePreparing::finish() { return pages_->finish(); }

void printReport(const PreparedReport& report, QPrinter& printer)
{
    if (report.pageCount() == 0) return;
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(report.pageSpec(0)));
    paintPages(report, printer, printer.resolution(), "não foi possível iniciar a impressão");
}

} // namespace platform::report
