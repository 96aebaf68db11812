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

#include <memory>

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

// The same writer taking the pages one by one as they are handed over, so a
// report is written while its later pages are still being laid out: each
// page's content is made on a thread of the writer's own (and compressed on
// a few more) and the pages are written in the order given. Pages are handed
// over on the thread that laid them out, since the fonts of their glyphs are
// read there; their page markers are replaced with the numbers they carry.
// A few pages at most wait for the writer (add() waits for room).
class PdfPageStream {
public:
    PdfPageStream(QIODevice& out, const PdfInfo& info);
    // Stops the writer; a file not finished stays unfinished.
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream&) = delete;
    PdfPageStream& operator=(const PdfPageStream&) = delete;

    // Takes the next page. False, taking this page and every later one no
    // more, once a page holds what this writer does not draw (a chart, a text
    // in a font without TrueType outlines) or the output refused what was
    // written: the output then holds the start of a file.
    bool add(PreparedPage page);
    // Writes the end of the file after the last page and answers true; false
    // when a page was refused or none was given. Throws ReportError ("falha
    // ao gravar o PDF") when the output refused what was written.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The entries of a PDF information dictionary (" /Title <…> /Author <…> …"),
// each text as UTF-16: the same in our files and in Qt's.
std::string pdfInfoEntries(const PdfInfo& info);

} // namespace platform::report
