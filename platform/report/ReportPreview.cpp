/*
 * Draws one page of a prepared report as an image in a scroll area and keeps page, zoom and search
 * hit in step. Navigation, zoom and search change the preview's fields and then call updateView(),
 * which drops the page view's cached picture, resizes the view and schedules a repaint. The
 * picture is rendered again when painting or currentPageImage() next needs it. The page view reads
 * page, zoom and hit from its owner, so a change to them must be followed by updateView(). page_
 * counts from 1, while findPage_ and the report's own calls count from 0.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/PreparedReport.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::report {

// The page itself, drawn at the preview's zoom.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(ReportPreview* owner) : QWidget(nullptr), owner_(owner) {}

    // Sizes the view in whole pixels: an A4 width of 210 mm at zoom 1 and 96 dpi is 793.7, rounded
    // to 794, plus 8 on each side, so 810. Without a page it shrinks to 1 by 1.
    void invalidate()
    {
        cache_ = QImage();
        const PreparedReport* r = owner_->report_;
        if (!r || owner_->page_ < 1) { setFixedSize(1, 1); return; }
        const auto& p = r->pageSpec(owner_->page_ - 1);
        double k = owner_->pixelsPerMm();
        setFixedSize(std::max(1, int(p.width * k + 0.5)) + 2 * kBorder, std::max(1, int(p.height * k + 0.5)) + 2 * kBorder);
        update();
    }

    // The search marks are painted into the cached picture, so a new search needs invalidate()
    // before they show.
    QImage image()
    {
        const PreparedReport* r = owner_->report_;
        if (!r || owner_->page_ < 1) return {};
        if (cache_.isNull()) {
            const int index = owner_->page_ - 1;
            double k = owner_->pixelsPerMm();
            // At the zoom's resolution, so fonts in points come out at the zoomed size.
            cache_ = r->pageImage(index, k * 25.4);
            QPainter p(&cache_);
            markFound(p, index, k);
        }
        return cache_;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        QImage img = image();
        if (!img.isNull()) p.drawImage(kBorder, kBorder, img);
    }

private:
    void markFound(QPainter& p, int index, double k)
    {
        if (owner_->findText_.isEmpty() || owner_->findPage_ != index) return;
        const PreparedPage pg = owner_->report_->page(index);
        const QString needle = owner_->findText_;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 0, 90));
        for (const auto& b : pg.bands)
            for (const auto& it : b.items) {
                if (it.kind != PreparedItem::Text) continue;
                // Page markers are replaced first, so the search compares the text with its page
                // numbers filled in.
                QString t = QString::fromStdString(substitutePageMarkers(it.text, pg.pageNo, pg.totalPages));
                if (!t.contains(needle, Qt::CaseInsensitive)) continue;
                // Item positions are relative to their band, and the band to the margin: margin
                // 10, band 20 and item 5 put the mark at 35 mm, which k turns into pixels.
                p.drawRect(QRectF((pg.page.marginLeft + it.rect.left()) * k, (pg.page.marginTop + b.top + it.rect.top()) * k,
                                  it.rect.width() * k, it.rect.height() * k));
            }
    }

    static constexpr int kBorder = 8;
    ReportPreview* owner_;
    QImage cache_;
};

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new ReportPageView(this);
    // The scroll area takes ownership of the view, which was created without a parent.
    scroll_->setWidget(view_);
    layout->addWidget(scroll_);
    setFocusPolicy(Qt::StrongFocus);
}

ReportPreview::~ReportPreview() = default;

// The pointer is kept, so the report must outlive its use here. Page 0 makes refresh() start at
// page 1.
void ReportPreview::setReport(const PreparedReport* report)
{
    report_ = report;
    page_ = 0;
    findPage_ = -1;
    refresh();
}

void ReportPreview::refresh()
{
    int n = pageCount();
    // Page 7 of a report that now has 5 pages becomes page 5.
    page_ = n == 0 ? 0 : std::clamp(page_ == 0 ? 1 : page_, 1, n);
    applyModeZoom();
    updateView();
    emit pageChanged(page_, n);
}

int ReportPreview::pageCount() const { return report_ ? report_->pageCount() : 0; }

void ReportPreview::setCurrentPage(int page)
{
    int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 1, n);
    if (page == page_) return;
    page_ = page;
    // Pages may differ in size, so a fitted zoom is worked out again before the new page is drawn.
    applyModeZoom();
    updateView();
    scroll_->verticalScrollBar()->setValue(0);
    emit pageChanged(page_, n);
}

void ReportPreview::firstPage() { setCurrentPage(1); }
void ReportPreview::priorPage() { setCurrentPage(page_ - 1); }
void ReportPreview::nextPage() { setCurrentPage(page_ + 1); }
void ReportPreview::lastPage() { setCurrentPage(pageCount()); }

void ReportPreview::setZoom(double factor)
{
    // Set before the equality test, so asking for the zoom already in force still leaves a fitted
    // mode.
    mode_ = ZoomMode::Factor;
    factor = std::max(0.05, factor);
    if (factor == zoom_) return;
    zoom_ = factor;
    updateView();
    emit zoomChanged(zoom_);
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    double before = zoom_;
    applyModeZoom();
    updateView();
    if (zoom_ != before) emit zoomChanged(zoom_);
}

void ReportPreview::applyModeZoom()
{
    if (mode_ == ZoomMode::Factor || !report_ || page_ < 1) return;
    const auto& p = report_->pageSpec(page_ - 1);
    const double screen = logicalDpiX() / 25.4;
    // The preview fills the widget; leave room for a scroll bar and the page border.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The 2 * 8 is the page view's kBorder on both sides; change them together.
    QSize area = size() - QSize(bar + 2 * 8 + 4, 2 * 8 + 4);
    double byWidth = area.width() / (p.width * screen);
    double byHeight = area.height() / (p.height * screen);
    zoom_ = std::max(0.05, mode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight));
}

double ReportPreview::pixelsPerMm() const { return zoom_ * logicalDpiX() / 25.4; }

void ReportPreview::updateView() { view_->invalidate(); }

bool ReportPreview::find(const QString& text, bool next)
{
    if (!report_ || text.isEmpty()) return false;
    int from = page_ > 0 ? page_ - 1 : 0;
    // A repeated search starts after the last hit: a hit at index 4 continues from index 5. A
    // search that started past the first page is retried from index 0.
    if (next && findPage_ >= 0 && text == findText_) from = findPage_ + 1;
    int hit = report_->findText(text.toStdString(), from);
    if (hit < 0 && from > 0) hit = report_->findText(text.toStdString(), 0);
    findText_ = text;
    findPage_ = hit;
    if (hit < 0) { updateView(); return false; }
    // setCurrentPage() returns early for the page already shown, so the marks need a direct redraw
    // there.
    if (hit + 1 != page_) setCurrentPage(hit + 1);
    else updateView();
    return true;
}

QImage ReportPreview::currentPageImage() const { return view_->image(); }

void ReportPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (mode_ != ZoomMode::Factor) setZoomMode(mode_);
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: nextPage(); break;
    case Qt::Key_PageUp: priorPage(); break;
    case Qt::Key_Home: if (e->modifiers() & Qt::ControlModifier) firstPage(); else QWidget::keyPressEvent(e); break;
    case Qt::Key_End: if (e->modifiers() & Qt::ControlModifier) lastPage(); else QWidget::keyPressEvent(e); break;
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace platform::report
