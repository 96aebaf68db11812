// What the DACTE and DAMDFE printers share around the report engine: the
// embedded font family, the template loading rule (a ".json" path or the
// template text itself), the page margins of the printer settings, the
// preview and printer outputs, the PDF export with its information, and the
// QR code picture of a document.
#pragma once
#include <QImage>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "fiscal/core/FiscDFeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

namespace fisc::impressao {

// Registers the font family the templates use (DejaVu Sans, embedded in the
// program) once per process, so pages do not depend on the machine's fonts.
// Needs a QGuiApplication; without one it does nothing.
void RegistrarFontes();

// Whether a template property names a file: its last five characters, in
// any case, are ".json" (a value ending in a blank is template text).
bool EhArquivoModelo(const std::string& valor);

// Loads a template property: blank raises `erroVazio`; a ".json" path that
// does not exist raises `erroInvalido` with the path in place of %s; any
// other text is the template itself (unless `soArquivo`).
template <class Erro>
void CarregarModelo(platform::report::Report& r, const std::string& valor, const std::string& erroVazio,
                    const std::string& erroInvalido, bool soArquivo);

// Every page's margins replaced by those of the settings that are above zero.
void AjustarMargens(platform::report::PreparedReport& p, const TFiscDFeReport& cfg);

// The PDF information of a print: author, creator and producer the system
// text, title, subject and keywords the document title.
platform::report::PdfInfo InfoPDF(const TFiscDFeReport& cfg, const std::string& titulo);

// The QR code of a document as a picture: UTF-8, level L, a quiet zone of
// one module, black on white, enlarged without smoothing.
QImage ImagemQrCode(const std::string& texto);

// Where a prepared print goes: the preview window or a printer. The printers
// call these; tests replace them.
struct Saidas {
    std::function<void(const platform::report::PreparedReport&, const TFiscDFeReport&, const std::string& titulo)> preview;
    std::function<void(const platform::report::PreparedReport&, const TFiscDFeReport&)> imprimir;
};
// The preview in a modal window, and QPrinter (printer name, copies, dialog).
Saidas SaidasPadrao();
// The preview when the settings ask for it (MostraPreview), else the printer.
void Exibir(const Saidas& saidas, const platform::report::PreparedReport& p, const TFiscDFeReport& cfg,
            const std::string& titulo);

// The full name of a PDF: the printer's PDF folder and NomeDocumento, or
// `nome` when NomeDocumento is empty.
std::string CaminhoPDF(const TFiscDFeReport& cfg, const std::string& nome);
// Writes the PDF file, creating its folder.
void GravarPDF(const platform::report::PreparedReport& p, const TFiscDFeReport& cfg, const std::string& completo,
               const std::string& titulo);
// Writes the PDF into a stream.
void GravarPDF(const platform::report::PreparedReport& p, const TFiscDFeReport& cfg, std::ostream& saida,
               const std::string& titulo);
// Prepares the report through `preparar` (true when it prepared pages) and
// writes its PDF while it is prepared, each page with the margins of the
// settings; answers what `preparar` answered. The file (its folder created)
// is only written when pages were prepared: otherwise a file of that name
// stays as it was. The prepared report stays in `r`.
bool GravarPDF(platform::report::Report& r, const TFiscDFeReport& cfg, const std::string& completo,
               const std::string& titulo, const std::function<bool()>& preparar);
// The same into a stream, written once the preparation ended.
bool GravarPDF(platform::report::Report& r, const TFiscDFeReport& cfg, std::ostream& saida, const std::string& titulo,
               const std::function<bool()>& preparar);

} // namespace fisc::impressao

#include "fiscal/print/FiscImpressaoReport.inl"
