// A prepared report: the pages the engine laid out, with every object already
// evaluated and placed. Every output (preview, printer, PDF, exports) draws or
// writes these pages. Geometry is in millimetres; object positions are taken
// from the top left of the page's printable area, so margins changed after
// preparation move the content.
#pragma once
#include "platform/report/ReportTemplate.h"
#include "platform/report/ReportTextLayout.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QByteArray>
#include <QRawFont>
#include <QRectF>

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::report {

class Workers;

struct PreparedItem {
    enum Kind { Text, Line, Box, Picture, Barcode, Chart } kind = Text;
    std::string name;           // the template object's name
    QRectF rect;                // mm, from the band's top left while preparing, from the page area afterwards
    // Text
    std::string text;           // may hold page markers until drawn
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    // The text laid out when the report was prepared (a text without page
    // markers): drawn as it is. A text not laid out is laid out as it is drawn.
    bool laidOut = false;
    TextLayout layout;
    // Frames and fills (text, box, picture)
    FrameSpec frame;
    QColor fill;
    // Line
    double lineWidth = 0.5;
    QColor lineColor = Qt::black;
    bool diagonal = false;
    // Picture
    QImage image;
    bool keepAspect = true, center = true;
    // Barcode: dark modules in a unit square (0..1 on both axes); square symbols keep their aspect
    std::vector<QRectF> modules;
    bool squareSymbol = false;
    std::string barcodeData;
    // Chart
    std::string chartKind, chartTitle;
    bool chartLegend = true;
    std::string chartValueFormat;   // display format of the values on the slices (empty: none)
    bool chartPercent = false;      // each slice's share of the whole on it
    std::vector<std::pair<std::string, double>> chartPoints;
};

// The layout of `text` (an item's text, its page markers replaced or none)
// in the item's font, alignment and box, inside the small padding the
// painter keeps, through `cache` when given.
TextLayout layOutItemText(const PreparedItem& it, const std::string& text, TextLayoutCache* cache = nullptr);

struct PreparedBand {
    std::string name;           // the template band's name
    BandType type = BandType::MasterData;
    double top = 0;             // mm from the top of the printable area
    double height = 0;
    std::vector<PreparedItem> items;
};

struct PreparedPage {
    PageSpec page;              // size and margins (margins may be changed after preparation)
    int pageNo = 1;             // within its document
    int totalPages = 1;         // pages of its document
    int document = 0;           // index of the preparation that made it
    std::vector<PreparedBand> bands;

    // Draws the page with the painter's origin at its top left; pxPerMm
    // converts millimetres to painter units.
    void render(QPainter& painter, double pxPerMm) const;
    // The page as an image at `dpi` (white background).
    QImage image(double dpi) const;
    // The texts of the page as drawn (page markers replaced), in band order.
    std::vector<std::string> texts() const;
};

// Told of a prepared report's pages as they come and go, on the thread that
// prepares it: an output that writes the pages while later ones are laid out.
class PageListener {
public:
    virtual ~PageListener() = default;
    // Page `index` was added; `page` holds its pictures as the report keeps them.
    virtual void pageAdded(int index, PreparedPage&& page) = 0;
    // The page count of `document` was set on its pages.
    virtual void totalPagesSet(int document, int total) = 0;
    // The pages from `count` on were removed (a failed preparation, a new one).
    virtual void pagesRemoved(int count) = 0;
};

// The pages of a report as the engine laid them out. Each page is kept
// packed as it is added (its texts, their glyphs, geometry and codes in a
// compressed block, its pictures and fonts shared), so a report of thousands
// of pages costs a few kilobytes a page wherever it goes (preview, printer,
// PDF, exports): a page is unpacked when it is drawn or read.
class PreparedReport {
public:
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void clear();
    // Keeps only the first `count` pages.
    void truncate(int count);
    void addPage(const PreparedPage& page);
    void addPage(PreparedPage&& page);
    // The page, unpacked. Throws std::out_of_range for a page that does not exist.
    PreparedPage page(int index) const;
    // The same in two steps, for an output that uncompresses pages on other
    // threads (one thread per page at a time) and unpacks them on its own:
    // the page's bands uncompressed, then the page made of them.
    QByteArray packedBands(int index) const;
    PreparedPage page(int index, const QByteArray& packedBands) const;

    // Size and margins of a page, without unpacking it; the margins may be
    // changed after preparation.
    PageSpec& pageSpec(int index);
    const PageSpec& pageSpec(int index) const;
    // Sets the page count of a document on each of its pages (what
    // "TotalPages#" prints).
    void setTotalPages(int document, int total);

    // Draws page `index` with the painter's origin at the page's top left;
    // pxPerMm converts millimetres to painter units.
    void renderPage(int index, QPainter& painter, double pxPerMm) const;
    // The page as an image at `dpi` (white background).
    QImage pageImage(int index, double dpi) const;

    // The texts of a page as drawn (page markers replaced), in band order.
    std::vector<std::string> pageTexts(int index) const;
    // Pages (0-based) whose texts contain `text` (case-insensitive), from `from`.
    int findText(const std::string& text, int from) const;

    // The one listener told of the pages added and removed (nullptr: none).
    void setListener(PageListener* listener) { listener_ = listener; }
    PageListener* listener() const { return listener_; }

    // What the pages hold, for the outputs that do not draw everything:
    // whether some page holds a chart, the fonts of the laid-out glyphs, and
    // the fonts of the texts laid out only when drawn (with page markers).
    bool hasCharts() const { return hasCharts_; }
    const std::vector<QRawFont>& glyphFonts() const { return fonts_; }
    const std::vector<FontSpec>& drawnTextFonts() const { return drawnFonts_; }

private:
    struct Stored {
        PageSpec page;
        int pageNo = 1, totalPages = 1, document = 0;
        int firstImage = 0;  // its pictures in images_ start here
        mutable QByteArray packed;   // the bands, compressed
        // The bands while a worker compresses them (taken into `packed`
        // when the page is first read, or when too many are on the way).
        mutable std::shared_future<QByteArray> pending;
    };
    void settle(const Stored& s) const;
    void store(const PreparedPage& page);
    void tell(PreparedPage&& page);   // the listener, of the page just stored
    std::vector<Stored> pages_;
    std::vector<QImage> images_;   // the pictures the packed pages refer to (shared with their sources)
    std::vector<QRawFont> fonts_;  // the fonts of the packed pages' glyphs
    std::unordered_map<qint64, QImage> bitonal_;  // black-and-white pictures kept in one bit a pixel, by their source
    bool hasCharts_ = false;
    std::vector<FontSpec> drawnFonts_;
    std::deque<size_t> compressing_;   // pages whose bands are being compressed, oldest first
    std::shared_ptr<Workers> compressor_;   // the thread that compresses them, made with the first page
    PageListener* listener_ = nullptr;
};

// The Qt font of a template font (the same for measuring and drawing).
QFont qtFont(const FontSpec& f);

// Draws one chart into a rectangle (Qt Charts).
void renderChart(const PreparedItem& item, QPainter& painter, const QRectF& target);
// The text on point `i` of a chart: its label, then its value in the
// chart's format and its share of the whole ("COMBUSTIVEL R$ 450,00 (59,2%)")
// as the chart asks; the same on the page and in the exports.
std::string chartPointLabel(const PreparedItem& item, size_t i);
// A point's share of the chart's whole, in percent (0 when the whole is 0).
double chartPointShare(const PreparedItem& item, size_t i);

} // namespace platform::report
