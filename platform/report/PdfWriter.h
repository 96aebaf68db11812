// The report's own PDF writer: writes the pages of a prepared report
// straight as PDF, without a painter. Each glyph run is one text operation;
// the fonts are embedded once per document as TrueType subsets (glyph ids
// kept, with widths and the text they stand for, so the text can be copied
// and searched); each picture is written once; the page contents are
// compressed at zlib's fastest level. The file is written as the pages come,
// never held whole.
#pragma once
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportOutput.h"

#include <QIODevice>

namespace platform::report {

class PdfWriter {
public:
    // Writes every page of `report` to `out` and returns true. Returns false,
    // having written nothing, when the writer does not draw every page: a
    // report without pages, a page with a chart, or a text in a font without
    // TrueType outlines (those go through Qt's PDF writer). Throws
    // ReportError ("falha ao gravar o PDF") when the output refuses what is
    // written.
    static bool write(const PreparedReport& report, QIODevice& out, const PdfInfo& info);
};

// The entries of a PDF information dictionary (" /Title <…> /Author <…> …"),
// each text as UTF-16: the same in our files and in Qt's.
std::string pdfInfoEntries(const PdfInfo& info);

} // namespace platform::report
