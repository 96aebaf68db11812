/*
 * Lays a text out once at 600 dpi as positioned glyphs, then draws those glyphs at whatever scale
 * the painter needs. TextLayoutCache::get looks a text up by content, font, box size and flags,
 * and calls layOutText on a miss; drawTextLayout maps the stored runs into a box. Glyph positions
 * are relative to the box's top left, so one layout serves every place the same text occurs.
 * Colour is not part of a layout: the painter's pen must be set before drawing.
 */
#include "platform/report/ReportTextLayout.h"
#include "platform/report/PreparedReport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace platform::report {

namespace {

// The device texts are measured and laid out on: 600 dots per inch.
const QImage& referenceDevice()
{
    // One pixel is enough, because only the image's resolution matters: 600 / 0.0254 is 23622.05,
    // stored as 23622 dots per metre.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(600 / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

} // namespace

// As QPainter::drawText(rect, flags, text) lays a text out (Qt's
// qt_format_text): line breaks become line separators, tabs and carriage
// returns spaces; lines on whole pixels one leading apart, laid out until
// the box is full; the block aligned in the box, each line across by its own
// advance; clipped to the box when it does not fit.
TextLayout layOutText(const QString& source, const FontSpec& spec, const QSizeF& boxMm, int flags)
{
    TextLayout out;
    QString text = source;
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    if (text.isEmpty())
        return out;
    const QPaintDevice* device = &referenceDevice();
    // The font on the reference device, and its leading, made once per font.
    struct Fonte {
        QFont font;
        qreal leading = 0;
    };
    // One store per thread, so no lock is needed. Style packs into bits: bold and underlined gives
    // 1 + 4 = 5. Colour is left out because it changes neither glyphs nor metrics.
    thread_local std::map<std::tuple<std::string, double, int>, Fonte> fontes;
    const auto chave = std::make_tuple(spec.family, spec.size, spec.bold | spec.italic << 1 | spec.underline << 2);
    auto at = fontes.find(chave);
    if (at == fontes.end()) {
        if (fontes.size() >= 256) fontes.clear();
        Fonte f{QFont(qtFont(spec), device)};
        f.leading = QFontMetricsF(f.font, device).leading();
        at = fontes.emplace(chave, std::move(f)).first;
    }
    const QFont& font = at->second.font;
    const QRectF r(0, 0, boxMm.width() * kLayoutPxPerMm, boxMm.height() * kLayoutPxPerMm);
    const bool wordWrap = flags & Qt::TextWordWrap;

    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // Only justification is left to Qt. Right and centre are worked out per line below, because
    // without word wrap the line width is a huge constant and aligning to it would push the glyphs
    // far outside the box.
    option.setAlignment((flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const qreal lineWidth = wordWrap ? qMax<qreal>(0, r.width()) : 0x01000000;
    const qreal leading = at->second.leading;
    qreal height = -leading, width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(lineWidth);
        height += leading;
        height = qCeil(height);
        l.setPosition(QPointF(0., height));
        height += l.ascent() + l.descent();
        width = qMax(width, l.naturalTextWidth());
        // The line that reaches the bottom is kept, so a text that is too tall still shows its cut
        // last line.
        if (height >= r.height())
            break;
    }
    layout.endLayout();

    qreal yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    // A block 120 high, bottom-aligned in a box of 100, starts at -20 and so is clipped. xoff
    // comes from the widest line and serves this test alone; the glyphs use each line's own x.
    out.clip = !r.contains(QRectF(xoff, yoff, width, height));

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            x = (r.width() - advance) / 2;
        const QPointF deslocamento(x, yoff);
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> posicoes = run.positions();
            for (QPointF& p : posicoes)
                p += deslocamento;
            run.setPositions(posicoes);
            out.runs.push_back(std::move(run));
        }
    }
    return out;
}

const TextLayout& TextLayoutCache::get(const QString& text, const FontSpec& font, const QSizeF& boxMm, int flags)
{
    // The text's UTF-16, then the font's family, then its size, style, the
    // box and the flags as they are stored.
    std::string key(reinterpret_cast<const char*>(text.constData()), static_cast<size_t>(text.size()) * sizeof(QChar));
    key += '\0';
    key += font.family;
    key += '\0';
    // Sizes are matched by their exact bytes. Whatever layOutText reads must be in this key, or a
    // text would get a layout made for other settings.
    const double numeros[] = {font.size, boxMm.width(), boxMm.height()};
    key.append(reinterpret_cast<const char*>(numeros), sizeof numeros);
    const int bits[] = {font.bold | font.italic << 1 | font.underline << 2, flags};
    key.append(reinterpret_cast<const char*>(bits), sizeof bits);
    if (auto it = layouts_.find(key); it != layouts_.end())
        return it->second;
    // Dropping the whole store ends the life of references returned earlier, so a caller must
    // finish with a layout before asking for another.
    if (layouts_.size() >= kMost)
        layouts_.clear();
    return layouts_.emplace(std::move(key), layOutText(text, font, boxMm, flags)).first->second;
}

namespace {

// A run's underline, overline and strike-out, drawn as lines: the painter's
// own decorations of a glyph run land off their run once it is scaled.
void drawDecorations(QPainter& p, const QGlyphRun& run)
{
    const QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return;
    const QRawFont font = run.rawFont();
    // Positions mark where glyphs begin; the last glyph's advance carries the line to the run's
    // right edge.
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{run.glyphIndexes().back()});
    const qreal x0 = positions.front().x(), baseline = positions.front().y();
    const qreal x1 = positions.back().x() + (advances.isEmpty() ? 0 : advances.front().x());
    QPen pen(p.pen().color());
    pen.setWidthF(std::max<qreal>(1, font.lineThickness()));
    pen.setCapStyle(Qt::FlatCap);
    p.save();
    p.setPen(pen);
    auto line = [&](qreal y) { p.drawLine(QPointF(x0, y), QPointF(x1, y)); };
    if (run.underline())
        line(baseline + font.underlinePosition());
    if (run.overline())
        line(baseline - font.ascent());
    if (run.strikeOut())
        line(baseline - font.xHeight() / 2);
    p.restore();
}

} // namespace

void drawTextLayout(QPainter& p, const TextLayout& layout, const QRectF& box, double pxPerMm)
{
    if (layout.runs.empty())
        return;
    const double s = pxPerMm / kLayoutPxPerMm;
    const bool scaled = s != 1.0;
    const bool restore = layout.clip || scaled;
    if (restore)
        p.save();
    // The box is in painter units, so the clip must be set before the translate and scale below
    // change the coordinates.
    if (layout.clip)
        p.setClipRect(box, Qt::IntersectClip);
    if (scaled) {
        p.translate(box.topLeft());
        p.scale(s, s);
        for (const QGlyphRun& run : layout.runs) {
            if (!run.underline() && !run.overline() && !run.strikeOut()) {
                p.drawGlyphRun(QPointF(0, 0), run);
                continue;
            }
            // A copy, because the layout is const and may be drawn again. The painter draws the
            // bare glyphs and drawDecorations adds the lines.
            QGlyphRun plain = run;
            plain.setUnderline(false);
            plain.setOverline(false);
            plain.setStrikeOut(false);
            p.drawGlyphRun(QPointF(0, 0), plain);
            drawDecorations(p, run);
        }
    } else {
        for (const QGlyphRun& run : layout.runs)
            p.drawGlyphRun(box.topLeft(), run);
    }
    if (restore)
        p.restore();
}

} // namespace platform::report
