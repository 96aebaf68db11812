// Outputs of a prepared report: PDF (file or stream, with its information
// dictionary), printer, and the file exports of the report screens (PDF,
// XLS written as XLSX, DOCX, HTML, CSV with ";", JPEG pages).
#pragma once
#include "platform/report/PreparedReport.h"

#include <QIODevice>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace platform::report {

struct PdfInfo {
    std::string title, author, subject, keywords, creator, producer;
};

void exportPdf(const PreparedReport& report, QIODevice& out, const PdfInfo& info = {});
// Creates the folder when missing. Throws ReportError when the file cannot be written.
void exportPdf(const PreparedReport& report, const std::filesystem::path& file, const PdfInfo& info = {});
void printReport(const PreparedReport& report, QPrinter& printer);

// A PDF written while its report is prepared: made on the prepared pages
// before the preparation (and on the thread that prepares them), it writes
// each page as soon as it is final (at once; a page that prints the page
// count of its document once that count is known) while the engine lays out
// the next ones, and finish() writes what is left after the last
// preparation. The pages stay in the prepared report for the preview and the
// printer. `adjustPage` changes the size and margins of each page as it is
// added (also in the prepared report), since a page may be written before
// the preparation ends.
//
//   PdfWhilePreparing pdf(r.prepared(), file, info);
//   if (r.prepare()) pdf.finish();
//
// A report this writer cannot write as it comes (a chart, a font without
// TrueType outlines, pages removed after they were written, pages the report
// held before) is written whole by finish() through exportPdf, over what was
// written from where the output stood: so only a file or a buffer is written
// to while the report is prepared (any other output is written by finish()).
// Without finish() (the preparation failed) the output holds an unfinished file.
class PdfWhilePreparing {
public:
    PdfWhilePreparing(PreparedReport& report, QIODevice& out, const PdfInfo& info = {},
                      std::function<void(PageSpec&)> adjustPage = {});
    ~PdfWhilePreparing();
    PdfWhilePreparing(const PdfWhilePreparing&) = delete;
    PdfWhilePreparing& operator=(const PdfWhilePreparing&) = delete;

    // Writes the pages not written yet and the end of the file; true when
    // the pages were written as they were prepared, false when the report was
    // written whole now. Throws ReportError as exportPdf does.
    bool finish();

private:
    class Pages;
    std::unique_ptr<Pages> pages_;
};

enum class ExportFormat { Pdf, Xls, Docx, Html, Csv, Jpeg };

// The folder the report screens export to: "Exportacoes" under the client's
// home folder, created when missing.
std::filesystem::path exportsFolder(const std::filesystem::path& home);

// The format of an extension (".pdf", ".xls", ".xlsx", ".doc", ".docx",
// ".html", ".htm", ".csv", ".jpg", ".jpeg"); throws ReportError otherwise.
ExportFormat formatForExtension(const std::string& extension);

// Writes the report in `format` to `file` and returns the files written:
//   Xls  an XLSX workbook (the extension becomes ".xlsx"), one row per printed band line
//   Docx one page of the document per report page, each page as a picture
//   Html one file, pages of fixed width, pictures as PNG inside the file
//   Csv  UTF-8, fields separated by ";", one line per printed band
//   Jpeg one picture per page ("name.jpg", or "name_1.jpg", "name_2.jpg"... for several pages)
std::vector<std::filesystem::path> exportReport(const PreparedReport& report, ExportFormat format,
                                                const std::filesystem::path& file, const PdfInfo& info = {});

// Exports into `folder` as baseName + extension, the format chosen by the extension.
std::vector<std::filesystem::path> exportByExtension(const PreparedReport& report, const std::filesystem::path& folder,
                                                     const std::string& baseName, const std::string& extension,
                                                     const PdfInfo& info = {});

} // namespace platform::report
