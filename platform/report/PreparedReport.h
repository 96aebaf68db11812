// A prepared report: the pages the engine laid out, with every object already
// evaluated and placed. Every output (preview, printer, PDF, exports) draws or
// writes these pages. Geometry is in millimetres; object positions are taken
// from the top left of the page's printable area, so margins changed after
// preparation move the content.
#pragma once
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <string>
#include <vector>

namespace platform::report {

struct PreparedItem {
    enum Kind { Text, Line, Box, Picture, Barcode, Chart } kind = Text;
    std::string name;           // the template object's name
    QRectF rect;                // mm, from the band's top left while preparing, from the page area afterwards
    // Text
    std::string text;           // may hold page markers until drawn
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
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
    std::vector<std::pair<std::string, double>> chartPoints;
};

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
};

class PreparedReport {
public:
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    void clear() { pages.clear(); }

    // Draws page `index` with the painter's origin at the page's top left;
    // pxPerMm converts millimetres to painter units.
    void renderPage(int index, QPainter& painter, double pxPerMm) const;
    // The page as an image at `dpi` (white background).
    QImage pageImage(int index, double dpi) const;

    // The texts of a page as drawn (page markers replaced), in band order.
    std::vector<std::string> pageTexts(int index) const;
    // Pages (0-based) whose texts contain `text` (case-insensitive), from `from`.
    int findText(const std::string& text, int from) const;
};

// The Qt font of a template font (the same for measuring and drawing).
QFont qtFont(const FontSpec& f);

// Draws one chart into a rectangle (Qt Charts).
void renderChart(const PreparedItem& item, QPainter& painter, const QRectF& target);

} // namespace platform::report
