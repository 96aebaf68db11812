// The preview window of a prepared print (DACTE, DACTE OS, DAMDFE, events):
// the page viewer with the toolbar of the report screens: print (Ctrl+P,
// through Qt's print dialog), quick export to PDF and to the other formats
// the engine writes (with the file dialog), find (Ctrl+F), zoom in and out,
// the zoom combo with page width and whole page, and the page navigator.
// It opens within the free area of the screen it is shown on.
//
// The dialogs it opens (print, file, find) and its messages go through
// hooks the program may install, so they take the program's own dialog
// service; without them they are shown as plain Qt dialogs.
#pragma once
#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace platform::report {

class PreparedReport;
class ReportPreview;
struct PdfInfo;

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // Zoom texts of the combo after the percentages.
    static constexpr const char* kPageWidth = "Largura da página";
    static constexpr const char* kWholePage = "Página inteira";

    ReportPreviewWindow(const PreparedReport& report, const QString& title, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    // Where the export dialog opens (created when missing), and the file name it proposes (no extension).
    void setExportFolder(const std::filesystem::path& folder) { exportFolder_ = folder; }
    void setExportBaseName(const QString& name) { exportBaseName_ = name; }
    void setPdfInfo(const PdfInfo& info);
    // The printer chosen in advance (empty: the system's default) and the copies.
    void setPrinterName(const QString& name) { printerName_ = name; }
    void setCopies(int copies) { copies_ = copies; }

    ReportPreview* preview() const { return preview_; }

    // Shows the window modally, through the installed dialog runner when there is one.
    int run() { return runDialog(*this); }

    // The toolbar's operations.
    void print();
    // Exports in the format of the extension (".pdf", ".xlsx", ".docx", ".html", ".csv", ".jpg")
    // after the file dialog; false when the dialog was left or writing failed (reported).
    bool exportAs(const std::string& extension);
    void findText();
    void zoomIn();
    void zoomOut();
    void applyZoomText();
    void goToTypedPage();

    // Sizes and moves the window into the free area of its screen.
    void fitToScreen();

    // Runs a modal dialog of the window; answers QDialog::Accepted or Rejected.
    using DialogRunner = std::function<int(QDialog&)>;
    // Shows a message of the window (error true: something failed).
    using MessageHandler = std::function<void(const QString& text, bool error)>;
    static void setDialogRunner(DialogRunner runner);
    static void setMessageHandler(MessageHandler handler);

protected:
    void showEvent(QShowEvent* e) override;

private:
    int runDialog(QDialog& d);
    void message(const QString& text, bool error);
    void updatePageLabel(int page, int count);
    void updateZoomText();
    QToolButton* button(const char* name, const QString& text, const QString& tip);

    const PreparedReport& report_;
    ReportPreview* preview_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QComboBox* zoomCombo_ = nullptr;
    QLineEdit* pageEdit_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    std::filesystem::path exportFolder_;
    QString exportBaseName_;
    std::unique_ptr<PdfInfo> pdfInfo_;
    QString printerName_;
    int copies_ = 1;
    bool fitted_ = false;
};

} // namespace platform::report
