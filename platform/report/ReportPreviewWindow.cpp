/*
 * Wraps a ReportPreview in a dialog window with a toolbar and shortcuts, and carries out the
 * printing, exporting, searching and zooming behind them. Commands act on the preview, whose
 * pageChanged and zoomChanged signals bring the page box and the zoom box back in line with it.
 * The window's dialogs go through runDialog() and its texts through message(), which use
 * process-wide hooks when these are installed. The report is held by reference and must outlive
 * the window; printing and exporting take it directly, independent of the zoom on screen.
 */
#include "platform/report/ReportPreviewWindow.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace fs = std::filesystem;

namespace {

constexpr double kZoomMin = 0.25;
constexpr double kZoomMax = 3.25;   // the furthest "Ampliar" goes, as on the report screens
// Tolerance for the limit tests, so a zoom that is off by a rounding error still counts as being
// at the limit.
constexpr double kEps = 1e-9;
// The size a page wants: an A4 page at about whole-page zoom with the toolbar.
constexpr int kWantedWidth = 900;
constexpr int kWantedHeight = 1000;

// One runner shared by the windows of the process. As a static inside the function it is built on
// first use, so it can be installed from other static initialisers. An empty function means that
// no hook is installed.
ReportPreviewWindow::DialogRunner& dialogRunner()
{
    static ReportPreviewWindow::DialogRunner r;
    return r;
}

ReportPreviewWindow::MessageHandler& messageHandler()
{
    static ReportPreviewWindow::MessageHandler h;
    return h;
}

// A title used as a file name: no folder separators, control or reserved characters.
QString fileNameOf(const QString& title)
{
    QString s = title.trimmed();
    for (auto& c : s)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || c.unicode() < 0x20)
            c = '_';
    return s.isEmpty() ? QStringLiteral("Documento") : s;
}

// The extension keeps its dot, as exportAs() expects it; code that needs the bare suffix skips the
// first character. The table's order is the order of the menu.
struct ExportKind {
    const char* extension;
    const char* caption;
};
// The formats the engine writes, in the order of the report screens' export menu.
constexpr ExportKind kExports[] = {
    {".pdf", "Arquivo PDF"},   {".xlsx", "Arquivo XLS"},  {".docx", "Arquivo DOC"},
    {".html", "Arquivo HTML"}, {".csv", "Arquivo CSV"},   {".jpg", "Arquivo JPEG"},
};

} // namespace

// Installing an empty function brings back the plain Qt dialogs.
void ReportPreviewWindow::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }
void ReportPreviewWindow::setMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }

ReportPreviewWindow::ReportPreviewWindow(const PreparedReport& report, const QString& title, QWidget* parent)
    : QDialog(parent), report_(report), pdfInfo_(std::make_unique<PdfInfo>())
{
    setObjectName("ReportPreviewWindow");
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    exportBaseName_ = fileNameOf(title);
    pdfInfo_->title = title.toStdString();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBar");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolBar_);
    preview_ = new ReportPreview(this);
    preview_->setObjectName("frxPreview");
    layout->addWidget(preview_, 1);

    auto* printB = button("PrintB", "Imprimir", "Imprimir (Ctrl+P)");
    connect(printB, &QToolButton::clicked, this, [this] { print(); });
    auto* pdfB = button("PdfB", "PDF", "Exportar para PDF");
    connect(pdfB, &QToolButton::clicked, this, [this] { exportAs(".pdf"); });
    auto* exportB = button("ExportB", "Exportar", "Exportar para outro formato");
    auto* menu = new QMenu(exportB);
    menu->setObjectName("ExportMenu");
    for (const auto& k : kExports) {
        QAction* a = menu->addAction(QString::fromUtf8(k.caption));
        // Skips the dot, so ".pdf" gives the object name "Exppdf".
        a->setObjectName(QString("Exp") + QString::fromLatin1(k.extension + 1));
        // A copy of its own for the lambda, which runs long after the loop has ended.
        const std::string ext = k.extension;
        connect(a, &QAction::triggered, this, [this, ext] { exportAs(ext); });
    }
    exportB->setMenu(menu);
    // The button has no click handler; pressing it opens the menu at once.
    exportB->setPopupMode(QToolButton::InstantPopup);
    auto* findB = button("FindB", "Localizar", "Localizar (Ctrl+F)");
    connect(findB, &QToolButton::clicked, this, [this] { findText(); });
    toolBar_->addSeparator();
    auto* zoomMinusB = button("ZoomMinusB", "−", "Reduzir");
    connect(zoomMinusB, &QToolButton::clicked, this, [this] { zoomOut(); });
    zoomCombo_ = new QComboBox(toolBar_);
    zoomCombo_->setObjectName("ZoomCB");
    zoomCombo_->setEditable(true);
    // Typed percentages are applied but not added to the list.
    zoomCombo_->setInsertPolicy(QComboBox::NoInsert);
    zoomCombo_->addItems({"25%", "50%", "75%", "100%", "150%", "200%", kPageWidth, kWholePage});
    zoomCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    toolBar_->addWidget(zoomCombo_);
    // activated is emitted for a user's choice, not for text set by the program, so
    // updateZoomText() does not lead back here.
    connect(zoomCombo_, &QComboBox::activated, this, [this] { applyZoomText(); });
    connect(zoomCombo_->lineEdit(), &QLineEdit::returnPressed, this, [this] { applyZoomText(); });
    auto* zoomPlusB = button("ZoomPlusB", "+", "Ampliar");
    connect(zoomPlusB, &QToolButton::clicked, this, [this] { zoomIn(); });
    toolBar_->addSeparator();
    auto* firstB = button("FirstB", "|<", "Primeira página");
    // The page buttons talk to the preview directly; the page box follows through pageChanged.
    connect(firstB, &QToolButton::clicked, preview_, &ReportPreview::firstPage);
    auto* priorB = button("PriorB", "<", "Página anterior");
    connect(priorB, &QToolButton::clicked, preview_, &ReportPreview::priorPage);
    pageEdit_ = new QLineEdit(toolBar_);
    pageEdit_->setObjectName("PageE");
    pageEdit_->setMaximumWidth(50);
    pageEdit_->setAlignment(Qt::AlignRight);
    toolBar_->addWidget(pageEdit_);
    connect(pageEdit_, &QLineEdit::returnPressed, this, [this] { goToTypedPage(); });
    pageLabel_ = new QLabel(toolBar_);
    pageLabel_->setObjectName("OfNL");
    pageLabel_->setContentsMargins(4, 0, 4, 0);
    toolBar_->addWidget(pageLabel_);
    auto* nextB = button("NextB", ">", "Próxima página");
    connect(nextB, &QToolButton::clicked, preview_, &ReportPreview::nextPage);
    auto* lastB = button("LastB", ">|", "Última página");
    connect(lastB, &QToolButton::clicked, preview_, &ReportPreview::lastPage);
    toolBar_->addSeparator();
    auto* closeB = button("CancelB", "Fechar", "Fechar a visualização");
    connect(closeB, &QToolButton::clicked, this, &QDialog::reject);

    auto* printKey = new QShortcut(QKeySequence::Print, this);
    connect(printKey, &QShortcut::activated, this, [this] { print(); });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] { findText(); });
    auto* zoomInKey = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomInKey, &QShortcut::activated, this, [this] { zoomIn(); });
    auto* zoomOutKey = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOutKey, &QShortcut::activated, this, [this] { zoomOut(); });

    // Connected before setReport(), because its pageChanged signal is what first fills the page
    // box and the page count.
    connect(preview_, &ReportPreview::pageChanged, this, [this](int p, int n) { updatePageLabel(p, n); });
    connect(preview_, &ReportPreview::zoomChanged, this, [this](double) { updateZoomText(); });
    preview_->setReport(&report_);
    // The page keys are handled by the preview, so it has the focus rather than a text box of the
    // toolbar.
    preview_->setFocus();
    resize(kWantedWidth, kWantedHeight);
}

// Defined here because the header merely declares PdfInfo, and deleting pdfInfo_ needs the
// complete type.
ReportPreviewWindow::~ReportPreviewWindow() = default;

// Replaces the whole record, including the title the constructor put there.
void ReportPreviewWindow::setPdfInfo(const PdfInfo& info) { *pdfInfo_ = info; }

// Appends to the toolbar, so the order of the calls in the constructor is the order of the
// buttons. The toolbar owns the button.
QToolButton* ReportPreviewWindow::button(const char* name, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    toolBar_->addWidget(b);
    return b;
}

// The result depends on who ran the dialog: exec() on a message box returns the button pressed,
// while a runner answers Accepted or Rejected. A caller that asks a question has to accept both
// forms.
int ReportPreviewWindow::runDialog(QDialog& d)
{
    if (dialogRunner()) return dialogRunner()(d);
    return d.exec();
}

void ReportPreviewWindow::message(const QString& text, bool error)
{
    if (messageHandler()) {
        messageHandler()(text, error);
        return;
    }
    if (error) QMessageBox::critical(this, "Erro", text);
    else QMessageBox::information(this, "Informação", text);
}

void ReportPreviewWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Done at the first show alone, so a window hidden and shown again keeps the size and zoom the
    // user gave it. The fit comes before the zoom, which is computed from the preview's size.
    if (!fitted_) {
        fitted_ = true;
        fitToScreen();
        // The whole page in the room the window got.
        preview_->setZoomMode(ReportPreview::ZoomMode::WholePage);
    }
}

void ReportPreviewWindow::fitToScreen()
{
    // Takes the parent's screen, so the window opens where the user is working, then its own
    // screen, then the primary one.
    QScreen* scr = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : screen();
    if (!scr) scr = QGuiApplication::primaryScreen();
    if (!scr) return;
    const QRect area = scr->availableGeometry();
    // The window manager's frame; before the window is mapped it is not known yet.
    QSize frame = frameGeometry().size() - size();
    // A zero difference means the frame is not known yet, so 8 by 38 pixels are assumed. On the
    // offscreen platform the zero stands.
    if (frame.width() <= 0 && frame.height() <= 0 && QGuiApplication::platformName() != "offscreen")
        frame = QSize(8, 38);
    // The room for the contents, with a floor of 300 by 200 for very small screens. An area of
    // 1366 by 728 with the assumed frame leaves 1358 by 690, so the wanted 900 by 1000 becomes 900
    // by 690.
    const QSize most(std::max(300, area.width() - frame.width()), std::max(200, area.height() - frame.height()));
    const QSize wanted = QSize(kWantedWidth, kWantedHeight).boundedTo(most);
    if (wanted != size()) resize(wanted);
    // Centred on the area (on its parent when that fits), never beyond it:
    // the whole frame, title bar included, counted (before the window is
    // mapped its frame is the estimate above, and goes where it is moved).
    const QSize whole = size() + frame;
    QPoint centre = area.center();
    if (parentWidget() && parentWidget()->isVisible()) centre = parentWidget()->frameGeometry().center();
    int x = centre.x() - whole.width() / 2;
    int y = centre.y() - whole.height() / 2;
    // QRect::right() is the last pixel inside, hence the + 1. With an area 1366 wide starting at 0
    // and a window 908 wide, a parent centred at 1200 asks for 746 and gets 458. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow; a
    // window that is too wide then starts at the left edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - whole.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - whole.height()));
    // For a top-level window move() places the corner of the frame, which is why the frame was
    // counted in the size.
    move(x, y);
}

void ReportPreviewWindow::print()
{
    if (report_.pageCount() == 0) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!printerName_.isEmpty()) printer.setPrinterName(printerName_);
    // The name and copies set here are the dialog's starting values. The dialog works on this same
    // printer object, so what the user changes there reaches printReport().
    printer.setCopyCount(std::max(1, copies_));
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName("DialogoImpressao");
    dlg.setWindowTitle("Imprimir");
    if (runDialog(dlg) != QDialog::Accepted) return;
    // Caught here because an exception must not travel out of a slot into Qt's event loop.
    try {
        printReport(report_, printer);
    } catch (const std::exception& e) {
        message(QString("Não foi possível imprimir: %1").arg(QString::fromUtf8(e.what())), true);
    }
}

bool ReportPreviewWindow::exportAs(const std::string& extension)
{
    try {
        const ExportFormat format = formatForExtension(extension);
        fs::path folder = exportFolder_;
        if (!folder.empty()) {
            std::error_code ec;
            // With the error code overload a folder that cannot be created does not throw, and the
            // dialog still opens.
            fs::create_directories(folder, ec);
        }
        const QString ext = QString::fromStdString(extension);
        QFileDialog dlg(this, "Exportar", QString::fromStdString(folder.string()));
        dlg.setObjectName("DialogoExportacao");
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        // The question further down goes through runDialog(), so an installed runner gets it too.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);   // asked below
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilter(QString("*%1").arg(ext));
        // The suffix is given without the dot: ".pdf" gives "pdf", and a typed "nota" comes back
        // as "nota.pdf".
        dlg.setDefaultSuffix(ext.mid(1));
        dlg.selectFile(exportBaseName_ + ext);
        if (runDialog(dlg) != QDialog::Accepted) return false;
        const QStringList chosen = dlg.selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
        fs::path file = chosen.front().toStdString();
        if (fs::exists(file) && fs::is_regular_file(file)) {
            QMessageBox ask(QMessageBox::Question, "Confirmação",
                            QString("O arquivo \"%1\" já existe. Deseja substituí-lo?")
                                .arg(QString::fromStdString(file.filename().string())),
                            QMessageBox::Yes | QMessageBox::No, this);
            ask.setObjectName("ConfirmaSubstituir");
            ask.button(QMessageBox::Yes)->setText("&Sim");
            ask.button(QMessageBox::No)->setText("&Não");
            // Enter on the question keeps the existing file.
            ask.setDefaultButton(QMessageBox::No);
            const int r = runDialog(ask);
            // Yes comes from a message box run by exec(), Accepted from an installed runner. Any
            // other answer leaves the file alone and returns false without a message.
            if (r != QMessageBox::Yes && r != QDialog::Accepted) return false;
        }
        // The format was fixed by the extension passed in, so typing another suffix in the dialog
        // changes the file's name but not its contents.
        exportReport(report_, format, file, *pdfInfo_);
        return true;
    } catch (const std::exception& e) {
        message(QString("Não foi possível exportar o arquivo: %1").arg(QString::fromUtf8(e.what())), true);
        return false;
    }
}

void ReportPreviewWindow::findText()
{
    QDialog dlg(this);
    dlg.setObjectName("DialogoLocalizar");
    dlg.setWindowTitle("Localizar");
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(new QLabel("Texto a localizar:", &dlg));
    auto* text = new QLineEdit(preview_->findText(), &dlg);
    text->setObjectName("FindE");
    lay->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(buttons);
    if (runDialog(dlg) != QDialog::Accepted || text->text().isEmpty()) return;
    // Compared before find() runs, since find() stores the new text. The same text again moves on
    // to the page after the last hit; a different one starts at the current page.
    const bool next = text->text() == preview_->findText();
    if (!preview_->find(text->text(), next)) message("Texto não encontrado.", false);
}

void ReportPreviewWindow::zoomIn()
{
    const double z = preview_->zoom();
    // The last step starts at 300% and ends at 325%. A typed 310% is already past this test, so it
    // gets the message instead of a shorter step.
    if (z > 3 + kEps) {
        message("Ampliação Máxima Atingida.", true);
        return;
    }
    preview_->setZoom(std::min(kZoomMax, z + ReportPreview::kZoomStep));
    updateZoomText();
}

void ReportPreviewWindow::zoomOut()
{
    const double z = preview_->zoom();
    // A page fitted at 20% is below the minimum as well and gets the message. From 40% a step
    // would give 15%, so the max below stops it at 25%.
    if (z <= kZoomMin + kEps) {
        message("Redução Mínima Atingida.", true);
        return;
    }
    preview_->setZoom(std::max(kZoomMin, z - ReportPreview::kZoomStep));
    updateZoomText();
}

void ReportPreviewWindow::applyZoomText()
{
    const int page = preview_->currentPage();
    const QString text = zoomCombo_->currentText();
    if (text == kPageWidth) {
        preview_->setZoomMode(ReportPreview::ZoomMode::PageWidth);
    } else if (text == kWholePage) {
        preview_->setZoomMode(ReportPreview::ZoomMode::WholePage);
    } else {
        QString n = text;
        n.remove('%').remove(' ').replace(',', '.');
        bool ok = false;
        const double v = n.toDouble(&ok);
        // Only what the buttons reach: a huge factor would draw pages of gigabytes.
        if (ok && std::isfinite(v) && v > 0) preview_->setZoom(std::clamp(v / 100, kZoomMin, kZoomMax));
    }
    preview_->setCurrentPage(page);
    // Needed for text that was not applied or was clamped: "abc" goes back to the zoom in force,
    // and "1000%" shows 325%.
    updateZoomText();
}

void ReportPreviewWindow::goToTypedPage()
{
    bool ok = false;
    int page = pageEdit_->text().trimmed().toInt(&ok);
    if (!ok) page = preview_->currentPage();
    preview_->setCurrentPage(page);
    // Written back by hand because setCurrentPage() sends no signal when the page stays the same:
    // typing 99 on page 12 of 12 is clamped to 12, and the box would go on showing 99.
    pageEdit_->setText(QString::number(preview_->currentPage()));
    preview_->setFocus();
}

// An empty report shows page 0 "de 0".
void ReportPreviewWindow::updatePageLabel(int page, int count)
{
    pageLabel_->setText(QString("de %1").arg(count));
    pageEdit_->setText(QString::number(page));
}

void ReportPreviewWindow::updateZoomText()
{
    // Shows whole percentages, so a fitted zoom of 0.8734 reads "87%" while the preview keeps the
    // exact factor.
    zoomCombo_->setEditText(QString::number(std::lround(preview_->zoom() * 100)) + "%");
}

} // namespace platform::report
