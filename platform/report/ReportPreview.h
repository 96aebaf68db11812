// The report preview of the client's report screens: one page at a time in a
// scroll area, zoom by factor, page width or whole page, page navigation and
// find. It shows a prepared report it does not own; call refresh() after the
// report is prepared again.
#pragma once
#include <QImage>
#include <QScrollArea>
#include <QString>

namespace platform::report {

class PreparedReport;
class ReportPageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Factor, PageWidth, WholePage };
    static constexpr double kZoomStep = 0.25;

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setReport(const PreparedReport* report);
    const PreparedReport* report() const { return report_; }
    // Redraws after the report was prepared again; keeps the page when it still exists.
    void refresh();

    int pageCount() const;
    int currentPage() const { return page_; }   // 1-based; 0 when there is no page
    void setCurrentPage(int page);              // clamped to the pages
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    double zoom() const { return zoom_; }        // 1.0 = 100%
    void setZoom(double factor);                 // switches to ZoomMode::Factor
    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    void zoomIn() { setZoom(zoom_ + kZoomStep); }
    void zoomOut() { setZoom(zoom_ - kZoomStep); }

    // Finds the text from the current page on (after the current hit with
    // `next`), shows its page and marks the objects holding it. False when absent.
    bool find(const QString& text, bool next = false);
    QString findText() const { return findText_; }

    // The picture of the current page as shown (for tests and thumbnails).
    QImage currentPageImage() const;

signals:
    void pageChanged(int page, int pageCount);
    void zoomChanged(double factor);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class ReportPageView;
    void updateView();
    double pixelsPerMm() const;
    void applyModeZoom();

    const PreparedReport* report_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ReportPageView* view_ = nullptr;
    int page_ = 0;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::Factor;
    QString findText_;
    int findPage_ = -1;
};

} // namespace platform::report
