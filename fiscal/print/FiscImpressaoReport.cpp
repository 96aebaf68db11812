// The preview widget declares its signals with the Qt keyword; this unit
// reads no fiscal model, so the keywords are back on here.
#undef QT_NO_KEYWORDS
#include "fiscal/print/FiscImpressaoReport.h"

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportPreviewWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>


namespace fisc::impressao {

namespace fs = std::filesystem;
using platform::report::PreparedReport;

// The application test comes before the once flag, so a call made before a QGuiApplication exists
// does not use up the single registration: a later call still registers both fonts. The call_once
// keeps two threads from registering them at the same time.
void RegistrarFontes()
{
    static std::once_flag feito;
    if (!QGuiApplication::instance()) return;
    std::call_once(feito, [] {
        for (const char* f : {":/fiscal/print/fontes/DejaVuSans.ttf", ":/fiscal/print/fontes/DejaVuSans-Bold.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(f));
    });
}

bool EhArquivoModelo(const std::string& valor)
{
    // Five is the length of ".json". Without this test a shorter value such as "abc" would make
    // size() - 5 wrap round to a huge position and substr would throw.
    if (valor.size() < 5) return false;
    std::string fim = valor.substr(valor.size() - 5);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // the bytes of accented UTF-8 letters can be. "dacte.Json" gives ".JSON" and counts as a file.
    std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return std::toupper(c); });
    return fim == ".JSON";
}

namespace {

// Adjusts one page. A setting of zero or below keeps the margin the page already has: with
// MargemSuperior 0 and MargemEsquerda 5 only the left margin changes.
void AjustarMargens(platform::report::PageSpec& pagina, const TFiscDFeReport& cfg)
{
    if (cfg.MargemSuperior > 0) pagina.marginTop = cfg.MargemSuperior;
    if (cfg.MargemInferior > 0) pagina.marginBottom = cfg.MargemInferior;
    if (cfg.MargemEsquerda > 0) pagina.marginLeft = cfg.MargemEsquerda;
    if (cfg.MargemDireita > 0) pagina.marginRight = cfg.MargemDireita;
}

} // namespace

void AjustarMargens(PreparedReport& p, const TFiscDFeReport& cfg)
{
    // Changes the prepared pages in place. The outputs that take a PreparedReport apply no margins
    // themselves, so this has to run before them.
    for (int i = 0; i < p.pageCount(); ++i) AjustarMargens(p.pageSpec(i), cfg);
}

platform::report::PdfInfo InfoPDF(const TFiscDFeReport& cfg, const std::string& titulo)
{
    platform::report::PdfInfo info;
    info.author = info.creator = info.producer = cfg.Sistema;
    info.title = info.subject = info.keywords = titulo;
    return info;
}

QImage ImagemQrCode(const std::string& texto)
{
    // Eight pixels a module, drawn so by the encoder (no scaling of the picture).
    return platform::report::qrCodeImage(texto, "L", 8);
}

Saidas SaidasPadrao()
{
    Saidas s;
    s.preview = [](const PreparedReport& p, const TFiscDFeReport& cfg, const std::string& titulo) {
        // The preview of the report screens: print, exports, find, zoom and pages,
        // over the window the clerk is working in and within its screen.
        platform::report::ReportPreviewWindow janela(p, QString::fromStdString(titulo), QApplication::activeWindow());
        if (!cfg.Impressora.empty()) janela.setPrinterName(QString::fromStdString(cfg.Impressora));
        // A setting of zero or a negative number of copies still gives one copy.
        janela.setCopies(std::max(1, cfg.NumCopias()));
        janela.setPdfInfo(InfoPDF(cfg, titulo));
        const std::string pasta = cfg.PathPDF();
        if (!pasta.empty()) janela.setExportFolder(fs::path(pasta));
        janela.run();
    };
    s.imprimir = [](const PreparedReport& p, const TFiscDFeReport& cfg) {
        QPrinter impressora(QPrinter::HighResolution);
        if (!cfg.Impressora.empty()) impressora.setPrinterName(QString::fromStdString(cfg.Impressora));
        impressora.setCopyCount(std::max(1, cfg.NumCopias()));
        // The dialog opens after the printer name and the copies are set, so it starts from the
        // settings and the clerk's choices replace them. Cancelling returns without printing and
        // without telling the caller.
        if (cfg.MostraSetup) {
            QPrintDialog dialogo(&impressora);
            if (dialogo.exec() != QDialog::Accepted) return;
        }
        platform::report::printReport(p, impressora);
    };
    return s;
}

void Exibir(const Saidas& saidas, const PreparedReport& p, const TFiscDFeReport& cfg, const std::string& titulo)
{
    // With MostraPreview on and no preview function set, nothing is shown and nothing is printed:
    // the printer is not a fallback. Both functions are tested because calling an empty
    // std::function throws.
    if (cfg.MostraPreview) {
        if (saidas.preview) saidas.preview(p, cfg, titulo);
    } else if (saidas.imprimir) {
        saidas.imprimir(p, cfg);
    }
}

std::string CaminhoPDF(const TFiscDFeReport& cfg, const std::string& nome)
{
    // The trim makes a NomeDocumento of blanks count as empty. With the folder "/pdf" and the name
    // "a.pdf" the result is "/pdf/a.pdf"; without a folder it is the bare name. No extension is
    // added.
    std::string arquivo = fisc::Trim(cfg.NomeDocumento());
    if (arquivo.empty()) arquivo = nome;
    std::string pasta = cfg.PathPDF();
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    return pasta + arquivo;
}

void GravarPDF(const PreparedReport& p, const TFiscDFeReport& cfg, const std::string& completo,
               const std::string& titulo)
{
    const fs::path pasta = fs::path(completo).parent_path();
    // A bare file name has an empty parent path, and there is then no folder to create. An
    // existing folder is no error, but one that cannot be created throws.
    if (!pasta.empty()) fs::create_directories(pasta);
    platform::report::exportPdf(p, fs::path(completo), InfoPDF(cfg, titulo));
}

void GravarPDF(const PreparedReport& p, const TFiscDFeReport& cfg, std::ostream& saida, const std::string& titulo)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::report::exportPdf(p, buffer, InfoPDF(cfg, titulo));
    saida.write(buffer.data().constData(), buffer.data().size());
}

namespace {

// Prepares the report through `preparar`, its pages written to `saida` as they
// are prepared, each with the margins of the settings.
bool PrepararEmPDF(platform::report::Report& r, const TFiscDFeReport& cfg, QIODevice& saida,
                   const std::string& titulo, const std::function<bool()>& preparar)
{
    // The writer is tied to the prepared report before `preparar` runs, since it has to be there
    // as the pages come out. The settings are captured by reference and must outlive it.
    platform::report::PdfWhilePreparing pdf(r.prepared(), saida, InfoPDF(cfg, titulo),
                                            [&cfg](platform::report::PageSpec& p) { AjustarMargens(p, cfg); });
    // Without pages finish() is skipped, so whatever `saida` holds by then is no complete PDF and
    // the caller has to drop it.
    if (!preparar()) return false;
    pdf.finish();
    return true;
}

} // namespace

bool GravarPDF(platform::report::Report& r, const TFiscDFeReport& cfg, const std::string& completo,
               const std::string& titulo, const std::function<bool()>& preparar)
{
    const fs::path pasta = fs::path(completo).parent_path();
    if (!pasta.empty()) fs::create_directories(pasta);
    // Written beside the file and put in its place once whole.
    QSaveFile arquivo(QString::fromStdString(completo));
    if (!arquivo.open(QIODevice::WriteOnly))
        throw platform::report::ReportError("não foi possível gravar \"" + completo + "\"");
    // Leaving without commit(), here or through an exception from `preparar`, makes QSaveFile
    // discard its temporary file and keep the old one.
    if (!PrepararEmPDF(r, cfg, arquivo, titulo, preparar)) return false;   // the file is not written
    // commit() also answers false when an earlier write failed, so a full disk is noticed here.
    if (!arquivo.commit()) throw platform::report::ReportError("não foi possível gravar \"" + completo + "\"");
    return true;
}

bool GravarPDF(platform::report::Report& r, const TFiscDFeReport& cfg, std::ostream& saida, const std::string& titulo,
               const std::function<bool()>& preparar)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The pages go to memory first, so a preparation that fails or throws leaves the caller's
    // stream untouched.
    if (!PrepararEmPDF(r, cfg, buffer, titulo, preparar)) return false;
    saida.write(buffer.data().constData(), buffer.data().size());
    return true;
}

} // namespace fisc::impressao
