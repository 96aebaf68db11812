/*
 * Draws the pages of a report with a QPainter and keeps them in memory as compressed bytes.
 * store() packs the bands of a page through Packer, puts its pictures and fonts into tables the
 * whole report shares, and leaves the compression to a worker; reading a page waits for that
 * worker, uncompresses and rebuilds the bands through Unpacker. Packer and Unpacker have to agree
 * field by field, since the bytes carry no names or types. The stored picture and font numbers are
 * positions in the shared tables, so those may grow at the end but not be reordered while pages
 * refer to them. A listener, when set, hears of pages added or removed and of new page totals.
 */
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportWorkers.h"

#include <QFont>
#include <QPen>

#include <algorithm>
#include <cstring>

namespace platform::report {

namespace {

void drawFrame(QPainter& p, const QRectF& r, const FrameSpec& f, double pxPerMm)
{
    if (!f.any()) return;
    QPen pen(f.color);
    // The width is in points: divided by 72 and times 25.4 it is millimetres, then pixels. One
    // point at 4 px/mm gives about 1.41 px. The floor of 0.1 matters because Qt takes a pen of
    // width 0 as a one-pixel cosmetic line at every scale.
    pen.setWidthF(std::max(0.1, f.width * 25.4 / 72.0 * pxPerMm));
    // Each side is a line of its own, so there are no joins; the square caps reach half a pen
    // width past the ends and fill the corners where two sides meet.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (f.left) p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top) p.drawLine(r.topLeft(), r.topRight());
    if (f.right) p.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

QFont qtFont(const FontSpec& f)
{
    QFont font(QString::fromStdString(f.family));
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// k is pixels per millimetre. Items are drawn in stored order, so a later one covers an earlier
// one; within an item the fill comes first and the frame last.
void PreparedPage::render(QPainter& p, double k) const
{
    const PreparedPage& page = *this;
    const double ox = page.page.marginLeft, oy = page.page.marginTop;
    // An item's rectangle is relative to its band, and the band's top to the area inside the
    // margins, all in millimetres. With a left margin of 10, an item at 5 and k = 4, the left edge
    // falls on pixel 60.
    auto toPx = [&](const QRectF& r, double bandTop) {
        return QRectF((ox + r.left()) * k, (oy + bandTop + r.top()) * k, r.width() * k, r.height() * k);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& band : page.bands) {
        for (const auto& it : band.items) {
            QRectF r = toPx(it.rect, band.top);
            switch (it.kind) {
            case PreparedItem::Text: {
                if (it.fill.isValid()) p.fillRect(r, it.fill);
                // A laid-out text is drawn from its glyph runs as they stand; page markers are
                // replaced only on the other path, where the text is still a string. Both paths
                // end with the same frame.
                if (it.laidOut) {
                    if (!it.layout.runs.empty()) {
                        p.setPen(it.font.color);
                        const double pad = 0.5 * k;
                        drawTextLayout(p, it.layout, r.adjusted(pad, 0, -pad, 0), k);
                    }
                    drawFrame(p, r, it.frame, k);
                    break;
                }
                std::string text = substitutePageMarkers(it.text, page.pageNo, page.totalPages);
                if (!text.empty()) {
                    QString s = QString::fromStdString(text);
                    // The pair goes first: replacing lone carriage returns before it would turn
                    // one "\r\n" into two line breaks. layOutItemText() treats its text the same
                    // way.
                    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                    p.setFont(qtFont(it.font));
                    p.setPen(it.font.color);
                    // A small inner padding, as report designers draw text.
                    double pad = 0.5 * k;
                    QRectF inner = r.adjusted(pad, 0, -pad, 0);
                    int flags = static_cast<int>(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0);
                    // Without Qt::TextDontClip Qt clips a text that does not fit to its rectangle.
                    p.drawText(inner, flags, s);
                }
                drawFrame(p, r, it.frame, k);
                break;
            }
            case PreparedItem::Box:
                if (it.fill.isValid()) p.fillRect(r, it.fill);
                drawFrame(p, r, it.frame, k);
                break;
            case PreparedItem::Line: {
                QPen pen(it.lineColor);
                pen.setWidthF(std::max(0.1, it.lineWidth * 25.4 / 72.0 * k));
                p.setPen(pen);
                // A line that is not diagonal follows the longer side of its rectangle: the top
                // edge when the width is at least the height, else the left edge. A rectangle of
                // 50 by 0 gives a horizontal line, one of 0 by 20 a vertical one.
                if (it.diagonal) p.drawLine(r.topLeft(), r.bottomRight());
                else if (it.rect.width() >= it.rect.height()) p.drawLine(r.topLeft(), r.topRight());
                else p.drawLine(r.topLeft(), r.bottomLeft());
                break;
            }
            case PreparedItem::Picture: {
                if (it.fill.isValid()) p.fillRect(r, it.fill);
                if (!it.image.isNull()) {
                    QRectF target = r;
                    if (it.keepAspect) {
                        // A picture of 200 x 100 in a 60 x 60 rectangle becomes 60 x 30: at the
                        // top when not centred, with 15 free above and below when it is. The fill
                        // and the frame still take the whole rectangle.
                        QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                        target = QRectF(r.topLeft(), s);
                        if (it.center) target.moveCenter(r.center());
                    }
                    p.drawImage(target, it.image);
                }
                drawFrame(p, r, it.frame, k);
                break;
            }
            case PreparedItem::Barcode: {
                p.fillRect(r, Qt::white);
                QRectF area = r;
                // A square symbol gets the largest square that fits, in the middle of the item;
                // the white drawn before covers the rest.
                if (it.squareSymbol) {
                    double side = std::min(r.width(), r.height());
                    area = QRectF(0, 0, side, side);
                    area.moveCenter(r.center());
                }
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                // Neighbouring modules share edges that seldom fall on whole pixels; smoothed,
                // they would show grey seams between black areas. Smoothing is turned on again
                // after the loop for the items that follow.
                p.setRenderHint(QPainter::Antialiasing, false);
                for (const auto& m : it.modules) {
                    // Modules are stored as fractions of the symbol's area, so the same list
                    // serves every size: a left of 0.25 in an area 80 px wide starting at pixel 10
                    // lies at pixel 30.
                    QRectF mr(area.left() + m.left() * area.width(), area.top() + m.top() * area.height(),
                              m.width() * area.width(), m.height() * area.height());
                    p.drawRect(mr);
                }
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setBrush(Qt::NoBrush);
                drawFrame(p, r, it.frame, k);
                break;
            }
            case PreparedItem::Chart:
                renderChart(it, p, r);
                drawFrame(p, r, it.frame, k);
                break;
            }
        }
    }
    // The page frame last: a shaded band at the page's edge (the standard
    // header and footer) would otherwise paint over half of its line.
    if (page.page.frame) {
        FrameSpec f;
        f.left = f.top = f.right = f.bottom = true;
        QRectF area(ox * k, oy * k, (page.page.width - ox - page.page.marginRight) * k,
                    (page.page.height - oy - page.page.marginBottom) * k);
        drawFrame(p, area, f, k);
    }
    p.restore();
}

QImage PreparedPage::image(double dpi) const
{
    // Pixels per millimetre. At 96 dpi a page of 210 x 297 mm comes out as 794 x 1123 pixels,
    // rounded to the nearest; the floor of one pixel keeps a page of no size from giving a null
    // image.
    double k = dpi / 25.4;
    QImage img(std::max(1, static_cast<int>(page.width * k + 0.5)),
               std::max(1, static_cast<int>(page.height * k + 0.5)), QImage::Format_RGB32);
    // Fonts are set in points, and Qt turns points into pixels by the resolution of the device
    // painted on. Without these values the text drawn from strings would not follow dpi while the
    // rectangles around it do. 96 dpi gives 3780 dots per metre.
    int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    render(p, k);
    p.end();
    return img;
}

// The non-empty texts in band and item order, with the page numbers filled in as they would be
// drawn.
std::vector<std::string> PreparedPage::texts() const
{
    std::vector<std::string> out;
    for (const auto& b : bands)
        for (const auto& it : b.items)
            if (it.kind == PreparedItem::Text && !it.text.empty())
                out.push_back(substitutePageMarkers(it.text, pageNo, totalPages));
    return out;
}

// ---- the packed form of a page's bands

namespace {

// Writes the bands of one page as plain bytes in the machine's own byte order, without padding or
// tags: a form for memory, not for exchange. On the way it fills the report's tables of pictures
// and fonts, so a page is packed on the thread that owns the report. A field added here has to be
// read at the same place in Unpacker.
class Packer {
public:
    Packer(std::vector<QImage>& images, std::vector<QRawFont>& fonts, std::unordered_map<qint64, QImage>& bitonal,
           bool& charts, std::vector<FontSpec>& drawnFonts)
        : images_(images), fonts_(fonts), bitonal_(bitonal), charts_(charts), drawnFonts_(drawnFonts)
    {
        out_.resize(64 * 1024);
        at_ = out_.data();
        end_ = at_ + out_.size();
    }

    // Written straight into the buffer (a page is thousands of small writes;
    // the buffer doubles when full and is cut to what was written at the end).
    void bytes(const void* p, size_t n)
    {
        if (n > static_cast<size_t>(end_ - at_)) grow(n);
        std::memcpy(at_, p, n);
        at_ += n;
    }
    // Copies the value's bytes as they lie in memory, so T has to be trivially copyable. The type
    // passed decides how many bytes are written, which is why the callers cast wherever the reader
    // expects a fixed width.
    template <class T> void pod(T v) { bytes(&v, sizeof v); }
    void size(size_t n) { pod(static_cast<uint32_t>(n)); }
    void text(const std::string& s)
    {
        size(s.size());
        bytes(s.data(), s.size());
    }
    void color(const QColor& c)
    {
        // The validity is written apart because a zero value is also a real colour, transparent
        // black; the reader needs the flag to tell it from no colour.
        pod(c.isValid() ? static_cast<uint32_t>(c.rgba()) : 0u);
        pod(c.isValid());
    }
    // Written as qreal and read back as double, so the two have to be the same type.
    void rect(const QRectF& r)
    {
        pod(r.x());
        pod(r.y());
        pod(r.width());
        pod(r.height());
    }
    void frame(const FrameSpec& f)
    {
        // One bit a side: left 1, top 2, right 4, bottom 8. A frame with left and bottom only is
        // stored as 9.
        pod(static_cast<uint8_t>(f.left | f.top << 1 | f.right << 2 | f.bottom << 3));
        pod(f.width);
        color(f.color);
    }
    void font(const FontSpec& f)
    {
        text(f.family);
        pod(f.size);
        pod(static_cast<uint8_t>(f.bold | f.italic << 1 | f.underline << 2));
        color(f.color);
    }
    // The kind comes first after nothing else, since the reader chooses by it which fields follow
    // the common ones.
    void item(const PreparedItem& it)
    {
        pod(static_cast<uint8_t>(it.kind));
        text(it.name);
        rect(it.rect);
        frame(it.frame);
        color(it.fill);
        switch (it.kind) {
        case PreparedItem::Text:
            text(it.text);
            font(it.font);
            pod(static_cast<uint32_t>(it.align));
            pod(it.wordWrap);
            pod(it.laidOut);
            if (it.laidOut)
                layout(it.layout);
            else if (!it.text.empty())
                drawnFont(it.font);
            break;
        case PreparedItem::Line:
            pod(it.lineWidth);
            color(it.lineColor);
            pod(it.diagonal);
            break;
        case PreparedItem::Box:
            break;
        case PreparedItem::Picture:
            // The number is taken before the picture is appended, so it is the place the picture
            // is about to get; -1 stands for no picture. Each picture shown gets an entry of its
            // own, even a repeated one, which lets truncate() and tell() count pictures by page.
            pod(static_cast<int32_t>(it.image.isNull() ? -1 : static_cast<int32_t>(images_.size())));
            if (!it.image.isNull())
                images_.push_back(kept(it.image));   // shared, not copied
            pod(it.keepAspect);
            pod(it.center);
            break;
        case PreparedItem::Barcode:
            size(it.modules.size());
            for (const auto& m : it.modules)
                rect(m);
            pod(it.squareSymbol);
            text(it.barcodeData);
            break;
        case PreparedItem::Chart:
            charts_ = true;
            text(it.chartKind);
            text(it.chartTitle);
            pod(it.chartLegend);
            text(it.chartValueFormat);
            pod(it.chartPercent);
            size(it.chartPoints.size());
            for (const auto& [label, value] : it.chartPoints) {
                text(label);
                pod(value);
            }
            break;
        }
    }
    // The glyphs of a laid-out text: per run its font (in the report's
    // table), decorations, glyph indexes and positions.
    void layout(const TextLayout& l)
    {
        pod(l.clip);
        size(l.runs.size());
        for (const QGlyphRun& run : l.runs) {
            const QRawFont f = run.rawFont();
            // The table is searched by font equality and only appended to here, so the numbers in
            // pages packed earlier stay right.
            auto at = std::find(fonts_.begin(), fonts_.end(), f);
            if (at == fonts_.end())
                at = fonts_.insert(fonts_.end(), f);
            pod(static_cast<uint32_t>(at - fonts_.begin()));
            pod(static_cast<uint8_t>(run.underline() | run.overline() << 1 | run.strikeOut() << 2));
            // Glyphs of one line share their baseline: its height once, then
            // each glyph's index and place across (a run whose glyphs stand
            // on several heights keeps each one's).
            const QList<quint32> glyphs = run.glyphIndexes();
            // The reader takes as many positions as there are glyphs, without a count of their
            // own; the two lists have to be equally long.
            const QList<QPointF> positions = run.positions();
            size(glyphs.size());
            // Glyph indexes in two bytes each when they all fit (they do in
            // every font but the largest).
            const bool estreitos = std::all_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g <= 0xFFFFu; });
            // The flag tells the reader which width follows. In the usual case a glyph costs six
            // bytes, two for its index and four for its place across; with wide indexes and
            // several heights it costs twelve.
            pod(estreitos);
            if (estreitos)
                for (quint32 g : glyphs) pod(static_cast<uint16_t>(g));
            else
                bytes(glyphs.constData(), sizeof(quint32) * static_cast<size_t>(glyphs.size()));
            // For a run without glyphs all_of answers true without calling the test, so front() is
            // not touched, and a height of 0 is written that the reader still takes.
            const bool umaLinha = std::all_of(positions.begin(), positions.end(), [&](const QPointF& p) {
                return p.y() == positions.front().y();
            });
            pod(umaLinha);
            if (umaLinha)
                pod(static_cast<float>(positions.isEmpty() ? 0 : positions.front().y()));
            for (const QPointF& p : positions) {
                pod(static_cast<float>(p.x()));
                if (!umaLinha) pod(static_cast<float>(p.y()));
            }
        }
    }
    void band(const PreparedBand& b)
    {
        text(b.name);
        pod(static_cast<int32_t>(b.type));
        pod(b.top);
        pod(b.height);
        size(b.items.size());
        for (const auto& it : b.items)
            item(it);
    }
    // Ends the packing: the buffer is cut to what was written and the write pointers are dropped,
    // so nothing may be packed afterwards. The caller may move the bytes out.
    QByteArray& result()
    {
        out_.resize(at_ - out_.constData());
        at_ = end_ = nullptr;
        return out_;
    }

private:
    void grow(size_t n)
    {
        // The offset is taken before resizing, because the buffer may move and both pointers have
        // to be set anew. Doubling alone may not do: with 65,000 bytes used of 65,536 and a text
        // of 200,000 to come, the size becomes 265,000.
        const qsizetype used = at_ - out_.constData();
        out_.resize(std::max(out_.size() * 2, used + static_cast<qsizetype>(n)));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    // A picture as the report keeps it: a black-and-white one (a QR code
    // drawn as pixels) in one bit a pixel, the same picture for every page
    // that shows it; any other as it came, shared with its source.
    QImage kept(const QImage& image)
    {
        // Only 32-bit pictures without alpha are tried: one bit a pixel has no room for
        // transparency, and the loop below reads four bytes a pixel.
        if (image.depth() != 32 || image.hasAlphaChannel()) return image;
        const auto at = bitonal_.find(image.cacheKey());
        if (at != bitonal_.end()) return at->second;
        // One pass: each pixel white (0) or black (1), or the picture is kept as it came.
        QImage mono(image.size(), QImage::Format_Mono);
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        mono.setDotsPerMeterX(image.dotsPerMeterX());
        mono.setDotsPerMeterY(image.dotsPerMeterY());
        const int w = image.width(), h = image.height();
        const auto* in = image.constBits();
        const qsizetype inLine = image.bytesPerLine(), outLine = mono.bytesPerLine();
        // All pixels start as white, so the loop only has to set the black ones.
        mono.fill(0);
        uchar* out = mono.bits();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(in + y * inLine);
            uchar* bits = out + y * outLine;
            for (int x = 0; x < w; ++x) {
                // The top byte of an RGB32 pixel is not part of the colour and is masked off
                // before comparing.
                const QRgb c = line[x] & 0xFFFFFFu;
                // The leftmost pixel is the highest bit of its byte: pixel 10 sets 0x20 in byte 1.
                // The first pixel that is neither black nor white ends the attempt, and such a
                // picture is not entered in bitonal_.
                if (c == 0) bits[x >> 3] |= static_cast<uchar>(0x80u >> (x & 7));
                else if (c != 0xFFFFFFu) return image;
            }
        }
        bitonal_.emplace(image.cacheKey(), mono);
        return mono;
    }

    // The font of a text laid out only when drawn, once.
    void drawnFont(const FontSpec& f)
    {
        // The colour is left out of the comparison: texts that differ only in colour count as one
        // font.
        for (const FontSpec& d : drawnFonts_)
            if (d.family == f.family && d.size == f.size && d.bold == f.bold && d.italic == f.italic &&
                d.underline == f.underline)
                return;
        drawnFonts_.push_back(f);
    }

    std::vector<QImage>& images_;
    std::vector<QRawFont>& fonts_;
    std::unordered_map<qint64, QImage>& bitonal_;
    bool& charts_;
    std::vector<FontSpec>& drawnFonts_;
    QByteArray out_;
    // The next byte to write and the end of the buffer, both pointing into out_; every resize has
    // to renew them.
    char* at_ = nullptr;
    char* end_ = nullptr;
};

// Reads back what Packer wrote, in the same order. It holds references only, so the bytes and both
// tables have to outlive it. Reading past the end, a font number outside the table or an unknown
// item kind throws ReportError.
class Unpacker {
public:
    Unpacker(const QByteArray& in, const std::vector<QImage>& images, const std::vector<QRawFont>& fonts)
        : in_(in), images_(images), fonts_(fonts)
    {
    }

    void bytes(void* p, size_t n)
    {
        // Compared with what is left rather than by adding n to pos_, so a huge n cannot wrap
        // around. pos_ never passes the size, which keeps the subtraction from going below zero.
        if (n > static_cast<size_t>(in_.size()) - pos_) throw ReportError("página preparada danificada");
        std::memcpy(p, in_.constData() + pos_, n);
        pos_ += n;
    }
    template <class T> T pod()
    {
        T v;
        bytes(&v, sizeof v);
        return v;
    }
    size_t size() { return pod<uint32_t>(); }
    std::string text()
    {
        const size_t n = size();
        // Checked before the string is built, so a damaged length throws instead of reading beyond
        // the buffer.
        if (n > static_cast<size_t>(in_.size()) - pos_) throw ReportError("página preparada danificada");
        std::string s(in_.constData() + pos_, n);
        pos_ += n;
        return s;
    }
    QColor color()
    {
        const auto rgba = pod<uint32_t>();
        return pod<bool>() ? QColor::fromRgba(rgba) : QColor();
    }
    QRectF rect()
    {
        // Declarators of one statement are evaluated from left to right. Reading straight in the
        // arguments of QRectF would leave the order open and could swap the values.
        const double x = pod<double>(), y = pod<double>(), w = pod<double>(), h = pod<double>();
        return QRectF(x, y, w, h);
    }
    FrameSpec frame()
    {
        FrameSpec f;
        const auto sides = pod<uint8_t>();
        f.left = sides & 1;
        f.top = sides & 2;
        f.right = sides & 4;
        f.bottom = sides & 8;
        f.width = pod<double>();
        f.color = color();
        return f;
    }
    FontSpec font()
    {
        FontSpec f;
        f.family = text();
        f.size = pod<double>();
        const auto style = pod<uint8_t>();
        f.bold = style & 1;
        f.italic = style & 2;
        f.underline = style & 4;
        f.color = color();
        return f;
    }
    PreparedItem item()
    {
        PreparedItem it;
        it.kind = static_cast<PreparedItem::Kind>(pod<uint8_t>());
        it.name = text();
        it.rect = rect();
        it.frame = frame();
        it.fill = color();
        switch (it.kind) {
        case PreparedItem::Text:
            it.text = text();
            it.font = font();
            it.align = static_cast<Qt::Alignment>(pod<uint32_t>());
            it.wordWrap = pod<bool>();
            it.laidOut = pod<bool>();
            if (it.laidOut)
                it.layout = layout();
            break;
        case PreparedItem::Line:
            it.lineWidth = pod<double>();
            it.lineColor = color();
            it.diagonal = pod<bool>();
            break;
        case PreparedItem::Box:
            break;
        case PreparedItem::Picture:
            // A number of -1, or one outside the table, leaves the item without a picture;
            // render() then draws only its fill and frame.
            if (const auto i = pod<int32_t>(); i >= 0 && static_cast<size_t>(i) < images_.size()) it.image = images_[i];
            it.keepAspect = pod<bool>();
            it.center = pod<bool>();
            break;
        case PreparedItem::Barcode: {
            const size_t n = size();
            for (size_t i = 0; i < n; ++i) it.modules.push_back(rect());
            it.squareSymbol = pod<bool>();
            it.barcodeData = text();
            break;
        }
        case PreparedItem::Chart: {
            it.chartKind = text();
            it.chartTitle = text();
            it.chartLegend = pod<bool>();
            it.chartValueFormat = text();
            it.chartPercent = pod<bool>();
            const size_t n = size();
            for (size_t i = 0; i < n; ++i) {
                // The label is read into a variable first, because the order in which the
                // arguments of one call are evaluated is not fixed and the value could be read
                // before it.
                std::string label = text();
                it.chartPoints.emplace_back(std::move(label), pod<double>());
            }
            break;
        }
        default:
            throw ReportError("página preparada danificada");
        }
        return it;
    }
    TextLayout layout()
    {
        TextLayout l;
        l.clip = pod<bool>();
        const size_t runs = size();
        l.runs.reserve(runs);
        for (size_t r = 0; r < runs; ++r) {
            const auto font = pod<uint32_t>();
            const auto decoration = pod<uint8_t>();
            const size_t n = size();
            // Checked before the glyph list is allocated. Every glyph takes at least six bytes,
            // index and place together, so a sound run always passes this limit of four bytes
            // each.
            if (font >= fonts_.size() || n > (static_cast<size_t>(in_.size()) - pos_) / sizeof(quint32))
                throw ReportError("página preparada danificada");
            QList<quint32> glyphs(static_cast<qsizetype>(n));
            if (pod<bool>())
                for (auto& g : glyphs) g = pod<uint16_t>();
            else
                bytes(glyphs.data(), sizeof(quint32) * n);
            QList<QPointF> positions;
            positions.reserve(static_cast<qsizetype>(n));
            const bool umaLinha = pod<bool>();
            // The shared height is present only when the flag is set; otherwise each glyph's
            // height follows its place across.
            const float base = umaLinha ? pod<float>() : 0.f;
            for (size_t i = 0; i < n; ++i) {
                const float x = pod<float>();
                positions.push_back(QPointF(x, umaLinha ? base : pod<float>()));
            }
            QGlyphRun run;
            run.setRawFont(fonts_[font]);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            run.setUnderline(decoration & 1);
            run.setOverline(decoration & 2);
            run.setStrikeOut(decoration & 4);
            l.runs.push_back(std::move(run));
        }
        return l;
    }
    PreparedBand band()
    {
        PreparedBand b;
        b.name = text();
        b.type = static_cast<BandType>(pod<int32_t>());
        b.top = pod<double>();
        b.height = pod<double>();
        const size_t n = size();
        b.items.reserve(n);
        for (size_t i = 0; i < n; ++i) b.items.push_back(item());
        return b;
    }
    bool atEnd() const { return pos_ >= static_cast<size_t>(in_.size()); }

private:
    const QByteArray& in_;
    const std::vector<QImage>& images_;
    const std::vector<QRawFont>& fonts_;
    size_t pos_ = 0;
};

} // namespace

TextLayout layOutItemText(const PreparedItem& it, const std::string& text, TextLayoutCache* cache)
{
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int flags = static_cast<int>(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0);
    // In millimetres. The width is less by 1.0 for the padding of 0.5 on each side that render()
    // leaves when drawing the layout; if one changes, the other has to follow, or lines break at a
    // width other than the one drawn.
    const QSizeF box(it.rect.width() - 1.0, it.rect.height());
    // Without a cache the text is laid out anew on each call.
    return cache ? cache->get(s, it.font, box, flags) : layOutText(s, it.font, box, flags);
}

void PreparedReport::clear()
{
    pages_.clear();
    images_.clear();
    fonts_.clear();
    bitonal_.clear();
    hasCharts_ = false;
    drawnFonts_.clear();
    compressing_.clear();
    if (listener_) listener_->pagesRemoved(0);
}

// Keeps the first count pages; a negative count, or one that removes nothing, changes nothing and
// tells the listener nothing.
void PreparedReport::truncate(int count)
{
    if (count < 0 || count >= pageCount()) return;
    // Pictures stand in page order, so those of the removed pages are the tail starting at the
    // first removed page's firstImage. This has to be read before the pages go. The fonts stay, as
    // the remaining pages refer to them by number.
    images_.resize(static_cast<size_t>(pages_[static_cast<size_t>(count)].firstImage));
    pages_.resize(static_cast<size_t>(count));
    while (!compressing_.empty() && compressing_.back() >= static_cast<size_t>(count)) compressing_.pop_back();
    if (listener_) listener_->pagesRemoved(count);
}

// Waits for the compression of a page if it is still running and takes its result. Emptying the
// future marks the page as done, so a second call returns at once.
void PreparedReport::settle(const Stored& s) const
{
    if (!s.pending.valid()) return;
    s.packed = s.pending.get();
    s.pending = {};
}

void PreparedReport::addPage(const PreparedPage& page)
{
    store(page);
    // The copy is made only when someone listens. store() has to come first, since tell() looks up
    // the page and its pictures in the report's tables.
    if (listener_) tell(PreparedPage(page));
}

void PreparedReport::addPage(PreparedPage&& page)
{
    store(page);
    if (listener_) tell(std::move(page));
}

void PreparedReport::tell(PreparedPage&& page)
{
    // The listener gets the page as it is kept: its pictures the report's (a code in one bit a pixel).
    size_t image = static_cast<size_t>(pages_.back().firstImage);
    // Walks the bands and items in the order Packer did and skips null pictures as it does;
    // otherwise the running number would hand an item the picture of another.
    for (auto& b : page.bands)
        for (auto& it : b.items)
            if (it.kind == PreparedItem::Picture && !it.image.isNull()) it.image = images_[image++];
    listener_->pageAdded(pageCount() - 1, std::move(page));
}

void PreparedReport::store(const PreparedPage& page)
{
    Stored s;
    s.page = page.page;
    s.pageNo = page.pageNo;
    s.totalPages = page.totalPages;
    s.document = page.document;
    // Taken before packing, which appends this page's pictures to the table.
    s.firstImage = static_cast<int>(images_.size());
    Packer pk(images_, fonts_, bitonal_, hasCharts_, drawnFonts_);
    pk.size(page.bands.size());
    for (const auto& b : page.bands) pk.band(b);
    // Fast compression (the texts and geometry of a page repeat a lot), on a
    // worker while the next page is laid out; a few pages at most wait for it.
    if (!compressor_) compressor_ = std::make_shared<Workers>(1);
    // The worker gets the raw bytes as its own and touches nothing of the report; the tables were
    // already filled on this thread.
    s.pending = compressor_->run([raw = std::move(pk.result())] {
                    QByteArray packed = qCompress(raw, 1);
                    packed.squeeze();   // zlib's room for the worst case is not kept with every page
                    return packed;
                }).share();
    pages_.push_back(std::move(s));
    compressing_.push_back(pages_.size() - 1);
    // At most three pages are left waiting. Storing the fourth makes the list 0, 1, 2, 3 and waits
    // for page 0, which bounds the uncompressed bytes held when pages come faster than they are
    // compressed. A page already read in the meantime costs no wait.
    while (compressing_.size() > 3) {
        settle(pages_[compressing_.front()]);
        compressing_.pop_front();
    }
}

// The temporary bytes live until the whole expression is done, so the reference Unpacker keeps to
// them holds while the page is built.
PreparedPage PreparedReport::page(int index) const { return page(index, packedBands(index)); }

QByteArray PreparedReport::packedBands(int index) const
{
    // An index outside the pages throws std::out_of_range.
    const Stored& s = pages_.at(static_cast<size_t>(index));
    settle(s);
    return qUncompress(s.packed);
}

PreparedPage PreparedReport::page(int index, const QByteArray& raw) const
{
    const Stored& s = pages_.at(static_cast<size_t>(index));
    PreparedPage p;
    // The page's measures, number and total are kept outside the packed bytes, so pageSpec() and
    // setTotalPages() can change them without unpacking; a page built later carries the new
    // values.
    p.page = s.page;
    p.pageNo = s.pageNo;
    p.totalPages = s.totalPages;
    p.document = s.document;
    Unpacker up(raw, images_, fonts_);
    const size_t n = up.size();
    p.bands.reserve(n);
    for (size_t i = 0; i < n; ++i) p.bands.push_back(up.band());
    return p;
}

PageSpec& PreparedReport::pageSpec(int index) { return pages_.at(static_cast<size_t>(index)).page; }
const PageSpec& PreparedReport::pageSpec(int index) const { return pages_.at(static_cast<size_t>(index)).page; }

void PreparedReport::setTotalPages(int document, int total)
{
    // A report may hold several documents, each with its own count; pages of the others keep
    // theirs.
    for (auto& s : pages_)
        if (s.document == document) s.totalPages = total;
    if (listener_) listener_->totalPagesSet(document, total);
}

void PreparedReport::renderPage(int index, QPainter& painter, double pxPerMm) const
{
    page(index).render(painter, pxPerMm);
}

QImage PreparedReport::pageImage(int index, double dpi) const { return page(index).image(dpi); }

std::vector<std::string> PreparedReport::pageTexts(int index) const { return page(index).texts(); }

// Gives the index of the first page from `from` on that has the text, or -1; a negative start
// counts as 0 and an empty text is never found. To go on searching, pass the last result plus one.
int PreparedReport::findText(const std::string& text, int from) const
{
    std::string needle = lowerAscii(text);
    if (needle.empty()) return -1;
    // Every page looked at is uncompressed and rebuilt. Each item's text is searched by itself, so
    // words spread over two items are not found.
    for (int i = std::max(0, from); i < pageCount(); ++i)
        for (const auto& t : pageTexts(i))
            if (lowerAscii(t).find(needle) != std::string::npos) return i;
    return -1;
}

} // namespace platform::report
