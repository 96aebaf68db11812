// The layout of a report's texts, made once when the report is prepared:
// each text object is broken into lines and shaped into positioned glyphs
// the way the painter would lay it out in its box (alignment, word wrap,
// clipping to the box), on the 600 dpi reference the engine measures texts
// on. Painting and exporting then draw the glyphs as they are, at any
// resolution, without laying the text out again. Repeated texts (captions,
// the same values) are laid out once per preparation.
#pragma once
#include "platform/report/ReportTemplate.h"

#include <QGlyphRun>
#include <QRectF>
#include <QString>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::report {

// Pixels of the reference layout per millimetre (600 dpi).
inline constexpr double kLayoutPxPerMm = 600.0 / 25.4;

struct TextLayout {
    // The glyphs, positioned from the top left of the text's box in
    // reference pixels (every line's alignment applied).
    std::vector<QGlyphRun> runs;
    // The text overflows its box: it is drawn clipped to the box.
    bool clip = false;
};

// Lays out `text` in a box of `boxMm` (millimetres), as QPainter::drawText
// with `flags` (alignment, Qt::TextWordWrap) would on the reference device.
TextLayout layOutText(const QString& text, const FontSpec& font, const QSizeF& boxMm, int flags);

// The layouts of one preparation, by text, font, box and flags: a text met
// again is not laid out again. Holds at most a few thousand of them.
class TextLayoutCache {
public:
    const TextLayout& get(const QString& text, const FontSpec& font, const QSizeF& boxMm, int flags);

private:
    static constexpr size_t kMost = 4096;
    std::unordered_map<std::string, TextLayout> layouts_;
};

// Draws a laid-out text into its box `box` (painter units); `pxPerMm`
// converts millimetres to painter units.
void drawTextLayout(QPainter& painter, const TextLayout& layout, const QRectF& box, double pxPerMm);

} // namespace platform::report
