#include "platform/report/PreparedReport.h"

#include <QFont>
#include <QPen>

#include <algorithm>

namespace platform::report {

namespace {

void drawFrame(QPainter& p, const QRectF& r, const FrameSpec& f, double pxPerMm)
{
    if (!f.any()) return;
    QPen pen(f.color);
    pen.setWidthF(std::max(0.1, f.width * 25.4 / 72.0 * pxPerMm));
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

void PreparedReport::renderPage(int index, QPainter& p, double k) const
{
    const PreparedPage& page = pages.at(index);
    const double ox = page.page.marginLeft, oy = page.page.marginTop;
    auto toPx = [&](const QRectF& r, double bandTop) {
        return QRectF((ox + r.left()) * k, (oy + bandTop + r.top()) * k, r.width() * k, r.height() * k);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (page.page.frame) {
        FrameSpec f;
        f.left = f.top = f.right = f.bottom = true;
        QRectF area(ox * k, oy * k, (page.page.width - ox - page.page.marginRight) * k,
                    (page.page.height - oy - page.page.marginBottom) * k);
        drawFrame(p, area, f, k);
    }
    for (const auto& band : page.bands) {
        for (const auto& it : band.items) {
            QRectF r = toPx(it.rect, band.top);
            switch (it.kind) {
            case PreparedItem::Text: {
                if (it.fill.isValid()) p.fillRect(r, it.fill);
                std::string text = substitutePageMarkers(it.text, page.pageNo, page.totalPages);
                if (!text.empty()) {
                    QString s = QString::fromStdString(text);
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
                if (it.squareSymbol) {
                    double side = std::min(r.width(), r.height());
                    area = QRectF(0, 0, side, side);
                    area.moveCenter(r.center());
                }
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.setRenderHint(QPainter::Antialiasing, false);
                for (const auto& m : it.modules) {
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
    p.restore();
}

QImage PreparedReport::pageImage(int index, double dpi) const
{
    const PreparedPage& page = pages.at(index);
    double k = dpi / 25.4;
    QImage img(std::max(1, static_cast<int>(page.page.width * k + 0.5)),
               std::max(1, static_cast<int>(page.page.height * k + 0.5)), QImage::Format_RGB32);
    int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    renderPage(index, p, k);
    p.end();
    return img;
}

std::vector<std::string> PreparedReport::pageTexts(int index) const
{
    std::vector<std::string> out;
    const PreparedPage& page = pages.at(index);
    for (const auto& b : page.bands)
        for (const auto& it : b.items)
            if (it.kind == PreparedItem::Text && !it.text.empty())
                out.push_back(substitutePageMarkers(it.text, page.pageNo, page.totalPages));
    return out;
}

int PreparedReport::findText(const std::string& text, int from) const
{
    std::string needle = lowerAscii(text);
    if (needle.empty()) return -1;
    for (int i = std::max(0, from); i < pageCount(); ++i)
        for (const auto& t : pageTexts(i))
            if (lowerAscii(t).find(needle) != std::string::npos) return i;
    return -1;
}

} // namespace platform::report
