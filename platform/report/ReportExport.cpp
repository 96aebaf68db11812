// File exports of a prepared report: XLSX (for the XLS choice), DOCX, HTML,
// CSV and JPEG, plus the folder and extension rules of the report screens.
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportValue.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace platform::report {

namespace fs = std::filesystem;

namespace {

// The printed lines of a report: for every band, its texts ordered by
// position, and the charts it draws (for the exports that can hold them).
struct Line {
    // Zero-based page index; exportXlsx compares it from line to line to find where a new page
    // begins.
    int page = 0;
    std::vector<std::pair<double, std::string>> cells;   // left (mm), text
    // Copies of the chart items. The XLSX export draws them, while the CSV export passes them
    // over.
    std::vector<PreparedItem> charts;
};

// Flattens the pages and bands, in their stored order, into at most one Line per band; this is the
// common input of the CSV and XLSX exports. Boxes, rules, pictures and charts without points leave
// nothing behind.
std::vector<Line> reportLines(const PreparedReport& r)
{
    std::vector<Line> out;
    for (int p = 0; p < r.pageCount(); ++p) {
        const PreparedPage page = r.page(p);
        for (const auto& b : page.bands) {
            Line line;
            line.page = p;
            for (const auto& it : b.items) {
                if (it.kind == PreparedItem::Text) {
                    // The item still holds placeholders for the page number and the total, so they
                    // are filled in here, where the page they belong to is at hand.
                    std::string t = substitutePageMarkers(it.text, page.pageNo, page.totalPages);
                    line.cells.emplace_back(it.rect.left(), t);
                } else if (it.kind == PreparedItem::Barcode) {
                    // A barcode is exported as the data it encodes, not as a picture.
                    line.cells.emplace_back(it.rect.left(), it.barcodeData);
                } else if (it.kind == PreparedItem::Chart && !it.chartPoints.empty()) {
                    line.charts.push_back(it);
                }
            }
            // A band that held only drawings gives no line, so it makes no blank row in the
            // output.
            if (line.cells.empty() && line.charts.empty()) continue;
            // The sort is stable, so texts with the same left edge keep the band's item order;
            // exportXlsx joins them in that order.
            std::stable_sort(line.cells.begin(), line.cells.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            out.push_back(std::move(line));
        }
    }
    return out;
}

// A spreadsheet must not take a printed text for a formula: texts starting
// with = + - @ (other than plain numbers and money) get a leading apostrophe.
std::string neutralised(const std::string& s)
{
    // A leading tab or carriage return is treated like the four signs. The empty test has to come
    // first because s[0] is read after it.
    if (s.empty() || std::string("=+-@\t\r").find(s[0]) == std::string::npos) return s;
    // Lets "-1.234,56" and "+R$ 10,00" through unchanged, while "-5+A1" does not match and becomes
    // "'-5+A1". The pattern is static, so it is compiled once and not for each cell.
    static const std::regex number(R"(^[+-]?(R\$ )?[0-9][0-9.,]*$)");
    if (std::regex_match(s, number)) return s;
    return "'" + s;
}

// Quotes a field only when it holds a semicolon, a quote or a line break, and doubles the quotes
// inside: a;"b" becomes "a;""b""". Neutralising runs first, so its apostrophe ends up inside the
// quotes.
std::string csvField(const std::string& raw)
{
    std::string s = neutralised(raw);
    if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

void writeFile(const fs::path& file, const std::string& data)
{
    // Binary mode keeps the CSV line ends and the ZIP bytes exactly as built, and trunc drops the
    // content of an earlier export.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw ReportError("não foi possível gravar \"" + file.string() + "\"");
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw ReportError("falha ao gravar \"" + file.string() + "\"");
}

void exportCsv(const PreparedReport& r, const fs::path& file)
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of accented
    // letters.
    std::string out = "\xEF\xBB\xBF";
    for (const auto& line : reportLines(r)) {
        // A line that holds only charts has nothing to show in a CSV.
        if (line.cells.empty()) continue;
        for (size_t i = 0; i < line.cells.size(); ++i) {
            // This separator must stay the character csvField looks for when it decides whether to
            // quote.
            if (i) out += ';';
            out += csvField(line.cells[i].second);
        }
        out += "\r\n";
    }
    writeFile(file, out);
}

// Rebuilds the report as a grid on one worksheet: each distinct left edge is a column, each band
// with text is a row, and each chart is a block of data rows followed by a native chart.
void exportXlsx(const PreparedReport& r, const fs::path& file)
{
    auto lines = reportLines(r);
    // Columns: the distinct left positions of the texts, to the millimetre.
    std::set<int> lefts;
    for (auto& l : lines)
        for (auto& c : l.cells) lefts.insert(static_cast<int>(std::lround(c.first)));
    std::vector<int> cols(lefts.begin(), lefts.end());
    // Rounds in the same way as the set above, so the search hits an exact entry. With edges 0, 50
    // and 120, a text at 49.7 mm rounds to 50 and lands in column 1.
    auto column = [&](double left) {
        return static_cast<lxw_col_t>(std::lower_bound(cols.begin(), cols.end(), static_cast<int>(std::lround(left)))
                                      - cols.begin());
    };
    lxw_workbook* wb = workbook_new(file.string().c_str());
    if (!wb) throw ReportError("não foi possível criar \"" + file.string() + "\"");
    // A null name makes the library choose its default sheet name; the chart ranges below read it
    // back from ws->name.
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    std::vector<double> widths;
    for (size_t i = 0; i < cols.size(); ++i) {
        // The width is the gap to the next column in millimetres, halved to get character units,
        // and at least 4. The last column counts as 30 mm wide. Edges 0, 50 and 53 give the widths
        // 25, 4 and 15.
        double widthMm = (i + 1 < cols.size() ? cols[i + 1] : cols[i] + 30) - cols[i];
        widths.push_back(std::max(4.0, widthMm / 2.0));
    }
    // A chart's rows (label, amount, share) need their first three columns wide enough to read.
    if (std::any_of(lines.begin(), lines.end(), [](const Line& l) { return !l.charts.empty(); })) {
        const double minimos[] = {24, 14, 9};
        // There may be fewer than three text columns, so the list has to grow before indexes 0 to
        // 2 are touched.
        if (widths.size() < 3) widths.resize(3, 4.0);
        for (size_t i = 0; i < 3; ++i) widths[i] = std::max(widths[i], minimos[i]);
    }
    for (size_t i = 0; i < widths.size(); ++i)
        worksheet_set_column(ws, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), widths[i], nullptr);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "\"R$\" #,##0.00");
    lxw_format* number = workbook_add_format(wb);
    format_set_num_format(number, "#,##0.00");
    lxw_format* share = workbook_add_format(wb);
    format_set_num_format(share, "0.0%");
    std::vector<lxw_row_t> breaks;
    lxw_row_t row = 0;
    int lastPage = 0;
    for (auto& l : lines) {
        // The break goes before the first row of the new page. Row 0 is left out since nothing
        // stands above it, and after 1000 breaks the remaining pages run on without one.
        if (l.page != lastPage && row > 0 && breaks.size() < 1000) breaks.push_back(row);
        lastPage = l.page;
        if (!l.cells.empty()) {
            // Texts whose edges round to the same column are joined first, because a second write
            // to a cell would replace the first: "Total" and "10" become "Total 10".
            std::map<lxw_col_t, std::string> cells;
            for (auto& c : l.cells) {
                auto& cell = cells[column(c.first)];
                cell += cell.empty() ? c.second : " " + c.second;
            }
            // Everything is written as a string, so printed amounts stay text in the sheet.
            for (auto& [col, text] : cells) worksheet_write_string(ws, row, col, text.c_str(), nullptr);
            ++row;
        }
        // A chart: its points as rows (label, amount, share of the whole),
        // then the spreadsheet's own chart of those rows, with the values and
        // shares on it as the page shows them.
        for (const auto& c : l.charts) {
            // Kept so that the chart's ranges cover exactly the rows written below, from first to
            // row - 1.
            const lxw_row_t first = row;
            for (size_t i = 0; i < c.chartPoints.size(); ++i, ++row) {
                worksheet_write_string(ws, row, 0, neutralised(c.chartPoints[i].first).c_str(), nullptr);
                // An 'm' in the chart's value format selects the money format; without it the
                // plain two-decimal one is used.
                worksheet_write_number(ws, row, 1, c.chartPoints[i].second,
                                       c.chartValueFormat.find('m') != std::string::npos ? money : number);
                // The share comes as a percentage and the cell format multiplies by 100 for
                // display, so 25 is stored as 0.25.
                if (c.chartPercent) worksheet_write_number(ws, row, 2, chartPointShare(c, i) / 100.0, share);
            }
            // Only the kind "bar" gives columns; any other kind is drawn as a pie.
            lxw_chart* chart = workbook_add_chart(wb, c.chartKind == "bar" ? LXW_CHART_COLUMN : LXW_CHART_PIE);
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(series, ws->name, first, 0, row - 1, 0);
            chart_series_set_values(series, ws->name, first, 1, row - 1, 1);
            if (!c.chartValueFormat.empty() || c.chartPercent) {
                chart_series_set_labels(series);
                // The flags are series name, category and value. A pie names its slices on the
                // labels, whereas a bar chart already has the categories along its axis.
                chart_series_set_labels_options(series, LXW_FALSE, c.chartKind != "bar" ? LXW_TRUE : LXW_FALSE,
                                                c.chartValueFormat.empty() ? LXW_FALSE : LXW_TRUE);
                // Shares become labels on a pie only; for a bar chart they remain in the third
                // column of the data rows.
                if (c.chartPercent && c.chartKind != "bar") chart_series_set_labels_percentage(series);
                if (c.chartValueFormat.find('m') != std::string::npos)
                    chart_series_set_labels_num_format(series, "\"R$\" #,##0.00");
            }
            if (!c.chartTitle.empty()) chart_title_set_name(chart, c.chartTitle.c_str());
            else chart_title_off(chart);
            // A bar chart gets no legend even when chartLegend is set.
            if (!c.chartLegend || c.chartKind == "bar") chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
            // The chart floats over the sheet without taking up rows, so row has to be moved past
            // it or the next band's texts would lie beneath it.
            worksheet_insert_chart(ws, row, 0, chart);
            row += 16;   // the chart's height in rows, at the spreadsheet's default size
        }
    }
    // The library reads the breaks up to the first zero, so this terminator is required, and a
    // real break at row 0 would cut the list short. A list with nothing but the terminator is not
    // passed on.
    breaks.push_back(0);
    if (breaks.size() > 1) worksheet_set_h_pagebreaks(ws, breaks.data());
    // Closing writes the file and frees the workbook, so a failed write is reported here and wb
    // must not be used afterwards.
    if (workbook_close(wb) != LXW_NO_ERROR) throw ReportError("falha ao gravar \"" + file.string() + "\"");
}

// Encodes in memory, for the images embedded in the HTML and the page pictures of the DOCX. The
// buffer writes straight into bytes.
QByteArray png(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// One item drawn alone into a picture (pictures, barcodes and charts of the HTML export).
QImage itemImage(const PreparedItem& item, double dpi)
{
    PreparedPage page;
    // At least 1 mm each way, so that a very thin item still gives a picture with some pixels.
    page.page.width = std::max(1.0, item.rect.width());
    page.page.height = std::max(1.0, item.rect.height());
    // Without margins or frame, and with the item moved to the origin below, the picture holds
    // just the item and fits the box that exportHtml reserves for it.
    page.page.marginLeft = page.page.marginTop = page.page.marginRight = page.page.marginBottom = 0;
    page.page.frame = false;
    PreparedBand band;
    PreparedItem copy = item;
    copy.rect.moveTopLeft(QPointF(0, 0));
    band.items.push_back(copy);
    page.bands.push_back(band);
    return page.image(dpi);
}

// Serves both element text and double-quoted attributes. A line feed becomes a line break element
// and a carriage return is dropped, so CRLF gives one break. Working byte by byte does not harm
// UTF-8, whose multi-byte sequences contain no ASCII characters.
std::string htmlEscape(const std::string& s)
{
    std::string o;
    for (char c : s) {
        switch (c) {
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '&': o += "&amp;"; break;
        case '"': o += "&quot;"; break;
        case '\n': o += "<br>"; break;
        case '\r': break;
        default: o += c;
        }
    }
    return o;
}

std::string mm(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2fmm", v);
    return b;
}

// The colour name has the form #rrggbb, so transparency is not carried into the HTML.
std::string css(const QColor& c) { return c.name().toStdString(); }

std::string borders(const FrameSpec& f)
{
    std::string s;
    // Frame widths are in points, 72 to 25.4 mm, so a width of 1 becomes 0.35mm.
    std::string b = mm(f.width * 25.4 / 72.0) + " solid " + css(f.color);
    if (f.left) s += "border-left:" + b + ";";
    if (f.top) s += "border-top:" + b + ";";
    if (f.right) s += "border-right:" + b + ";";
    if (f.bottom) s += "border-bottom:" + b + ";";
    return s;
}

// Places every item absolutely inside its page's block, in millimetres from the page corner.
// Images are embedded as base64, which makes the result a single file that can be moved around
// alone.
void exportHtml(const PreparedReport& r, const fs::path& file)
{
    std::string o = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(file.stem().string())
        + "</title>\n<style>body{background:#888;margin:0;padding:8px}"
          ".page{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}"
          ".o{position:absolute;box-sizing:border-box;overflow:hidden;white-space:pre-wrap}</style></head><body>\n";
    for (int p = 0; p < r.pageCount(); ++p) {
        const PreparedPage page = r.page(p);
        o += "<div class=\"page\" style=\"width:" + mm(page.page.width) + ";height:" + mm(page.page.height) + "\">\n";
        for (const auto& b : page.bands) {
            for (const auto& it : b.items) {
                // An item's rectangle is relative to its band, and the band's top is relative to
                // the top margin: a margin of 10, a band at 40 and an item at 2 give 52mm.
                double x = page.page.marginLeft + it.rect.left(), y = page.page.marginTop + b.top + it.rect.top();
                std::string pos = "left:" + mm(x) + ";top:" + mm(y) + ";width:" + mm(it.rect.width()) + ";height:"
                    + mm(it.rect.height()) + ";";
                switch (it.kind) {
                case PreparedItem::Text: {
                    std::string st = pos + borders(it.frame) + "font-family:'" + it.font.family + "';font-size:"
                        + std::to_string(it.font.size) + "pt;color:" + css(it.font.color) + ";";
                    if (it.font.bold) st += "font-weight:bold;";
                    if (it.font.italic) st += "font-style:italic;";
                    if (it.font.underline) st += "text-decoration:underline;";
                    if (it.fill.isValid()) st += "background:" + css(it.fill) + ";";
                    // Left alignment needs no rule because it is what the browser does by default
                    // for left-to-right text.
                    if (it.align & Qt::AlignRight) st += "text-align:right;";
                    else if (it.align & Qt::AlignHCenter) st += "text-align:center;";
                    // Overrides the pre-wrap of the shared class: line breaks in the text remain,
                    // automatic wrapping stops.
                    if (!it.wordWrap) st += "white-space:pre;";
                    std::string text = substitutePageMarkers(it.text, page.pageNo, page.totalPages);
                    o += "<div class=\"o\" style=\"" + st + "\">" + htmlEscape(text) + "</div>\n";
                    break;
                }
                case PreparedItem::Box:
                    o += "<div class=\"o\" style=\"" + pos + borders(it.frame)
                        + (it.fill.isValid() ? "background:" + css(it.fill) + ";" : "") + "\"></div>\n";
                    break;
                case PreparedItem::Line: {
                    std::string w = mm(it.lineWidth * 25.4 / 72.0);
                    // A rule is an empty block with a single border. The longer side decides the
                    // direction and the other is set to 0, so 80 by 0.2 becomes an 80mm wide block
                    // with a top border.
                    bool horiz = it.rect.width() >= it.rect.height();
                    o += "<div class=\"o\" style=\"left:" + mm(x) + ";top:" + mm(y) + ";width:"
                        + (horiz ? mm(it.rect.width()) : "0") + ";height:" + (horiz ? "0" : mm(it.rect.height())) + ";"
                        + (horiz ? "border-top:" : "border-left:") + w + " solid " + css(it.lineColor) + "\"></div>\n";
                    break;
                }
                default: {
                    // This break leaves the switch, so a picture without image data produces no
                    // element. The other kinds that arrive here are drawn by the page renderer at
                    // 150 dpi.
                    if (it.kind == PreparedItem::Picture && it.image.isNull()) break;
                    QByteArray data = png(itemImage(it, 150)).toBase64();
                    o += "<img class=\"o\" style=\"" + pos + "\" src=\"data:image/png;base64," + data.toStdString()
                        + "\" alt=\"" + htmlEscape(it.name) + "\">\n";
                }
                }
            }
        }
        o += "</div>\n";
    }
    o += "</body></html>\n";
    writeFile(file, o);
}

// ---- DOCX: a minimal package written with stored ZIP entries ----

class ZipWriter {
public:
    // Appends the local header and the data, and remembers checksum, size and offset for the
    // directory that finish writes. The caller must use each name once.
    void add(const std::string& name, const std::string& data)
    {
        // The offset is the length of the archive before this entry, so it has to be taken before
        // the first put call below.
        Entry e{name, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()),
                                                  static_cast<uInt>(data.size()))),
                static_cast<uint32_t>(data.size()), static_cast<uint32_t>(out_.size())};
        // Local header: signature, version 2.0, the flag for UTF-8 names, method 0 for stored
        // data, then time zero and the earliest date the format can hold.
        put32(0x04034b50); put16(20); put16(0x0800); put16(0); put16(0); put16(0x21);
        // The compressed and the plain size are the same because the data is stored as it is.
        put32(e.crc); put32(e.size); put32(e.size); put16(static_cast<uint16_t>(name.size())); put16(0);
        out_ += name;
        out_ += data;
        entries_.push_back(e);
    }
    // Call once, after the last add: the directory is appended to the same buffer, so a second
    // call would append another one.
    std::string finish()
    {
        uint32_t start = static_cast<uint32_t>(out_.size());
        for (auto& e : entries_) {
            put32(0x02014b50); put16(20); put16(20); put16(0x0800); put16(0); put16(0); put16(0x21);
            put32(e.crc); put32(e.size); put32(e.size); put16(static_cast<uint16_t>(e.name.size()));
            // No extra field, comment, disk number or attributes; the final value leads back to
            // the entry's local header.
            put16(0); put16(0); put16(0); put16(0); put32(0); put32(e.offset);
            out_ += e.name;
        }
        // Taken before the end record is appended, so that it covers the directory headers alone.
        uint32_t size = static_cast<uint32_t>(out_.size()) - start;
        put32(0x06054b50); put16(0); put16(0);
        // The count is written twice, for the entries on this disk and for those in the whole
        // archive.
        put16(static_cast<uint16_t>(entries_.size())); put16(static_cast<uint16_t>(entries_.size()));
        put32(size); put32(start); put16(0);
        return out_;
    }

private:
    struct Entry { std::string name; uint32_t crc, size, offset; };
    // Writes the low byte first, the order ZIP requires, whatever the machine's own byte order:
    // 0x0800 goes out as 00 08.
    void put16(uint16_t v) { out_ += static_cast<char>(v & 0xff); out_ += static_cast<char>(v >> 8); }
    void put32(uint32_t v) { put16(static_cast<uint16_t>(v & 0xffff)); put16(static_cast<uint16_t>(v >> 16)); }
    std::string out_;
    std::vector<Entry> entries_;
};

// Each page becomes one picture of the full page, so the layout is kept but the text cannot be
// edited. The body and the relationships grow inside the loop and are added to the archive after
// it, once they are complete.
void exportDocx(const PreparedReport& r, const fs::path& file)
{
    ZipWriter zip;
    // The png default covers all page pictures, so a further page needs no entry here.
    zip.add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>");
    zip.add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string body;
    for (int p = 0; p < r.pageCount(); ++p) {
        const PreparedPage page = r.page(p);
        // This id ties the relationship to the r:embed of the drawing; the two must stay equal or
        // the picture is not found.
        std::string id = "rIdPage" + std::to_string(p + 1);
        std::string media = "media/page" + std::to_string(p + 1) + ".png";
        QByteArray bytes = png(r.pageImage(p, 150));
        // Relationship targets are relative to the word folder, so the prefix appears in the
        // archive name only.
        zip.add("word/" + media, bytes.toStdString());
        rels += "<Relationship Id=\"" + id
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"" + media
            + "\"/>";
        // Drawing sizes are in EMU, 36000 to the millimetre, so a width of 210 mm is 7560000.
        long long cx = std::llround(page.page.width * 36000), cy = std::llround(page.page.height * 36000);
        std::string n = std::to_string(p + 1);
        body += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr><w:r>";
        // The break comes before the picture and only from the second page on, so neither a first
        // nor a last blank page is asked for.
        if (p > 0) body += "<w:br w:type=\"page\"/>";
        body += "<w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy)
            + "\"/><wp:docPr id=\"" + n + "\" name=\"Pagina " + n
            + "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
              "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"page" + n + ".png\"/><pic:cNvPicPr/></pic:nvPicPr>"
              "<pic:blipFill><a:blip r:embed=\"" + id + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
              "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\""
            + std::to_string(cy) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
              "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    }
    rels += "</Relationships>";
    // The document has a single section, so the first page's size applies to all pages. A report
    // without pages falls back to A4.
    double w = r.pageCount() ? r.pageSpec(0).width : 210, h = r.pageCount() ? r.pageSpec(0).height : 297;
    // A twip is 1/1440 of an inch: 210 mm gives 11906.
    auto twips = [](double mmv) { return std::to_string(std::llround(mmv / 25.4 * 1440)); };
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
        + body + "<w:sectPr><w:pgSz w:w=\"" + twips(w) + "\" w:h=\"" + twips(h) + "\"" + (w > h ? " w:orient=\"landscape\"" : "")
        + "/><w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>"
          "</w:sectPr></w:body></w:document>";
    zip.add("word/document.xml", doc);
    zip.add("word/_rels/document.xml.rels", rels);
    writeFile(file, zip.finish());
}

// Writes one file per page and returns the names in page order. A single page keeps the given
// name; with three pages, a.jpg becomes a_1.jpg, a_2.jpg and a_3.jpg.
std::vector<fs::path> exportJpeg(const PreparedReport& r, const fs::path& file)
{
    std::vector<fs::path> out;
    for (int p = 0; p < r.pageCount(); ++p) {
        fs::path name = r.pageCount() == 1
            ? file
            : file.parent_path() / (file.stem().string() + "_" + std::to_string(p + 1) + file.extension().string());
        QImageWriter w(QString::fromStdString(name.string()), "JPEG");
        w.setQuality(90);
        // A failure on a later page ends the export, but the files of the earlier pages stay on
        // disk.
        if (!w.write(r.pageImage(p, 150)))
            throw ReportError("não foi possível gravar \"" + name.string() + "\": " + w.errorString().toStdString());
        out.push_back(name);
    }
    return out;
}

} // namespace

fs::path exportsFolder(const fs::path& home)
{
    fs::path dir = home / "Exportacoes";
    // An existing folder is not an error here; a folder that cannot be created throws a filesystem
    // error.
    fs::create_directories(dir);
    return dir;
}

// Takes the extension with or without its dot and in any ASCII case, so "XLSX" is read as ".xlsx".
// Empty text matches nothing and reaches the throw, whose message shows the caller's own spelling.
ExportFormat formatForExtension(const std::string& extension)
{
    std::string e = lowerAscii(extension);
    if (!e.empty() && e[0] != '.') e = "." + e;
    if (e == ".pdf") return ExportFormat::Pdf;
    if (e == ".xls" || e == ".xlsx") return ExportFormat::Xls;
    if (e == ".doc" || e == ".docx") return ExportFormat::Docx;
    if (e == ".html" || e == ".htm") return ExportFormat::Html;
    if (e == ".csv") return ExportFormat::Csv;
    if (e == ".jpg" || e == ".jpeg") return ExportFormat::Jpeg;
    throw ReportError("formato de exportação desconhecido \"" + extension + "\"");
}

// Returns the files actually written, which can differ from fileIn: the spreadsheet and DOCX cases
// replace the extension, and JPEG may number its pages. Callers should open the returned paths.
std::vector<fs::path> exportReport(const PreparedReport& report, ExportFormat format, const fs::path& fileIn,
                                   const PdfInfo& info)
{
    fs::path file = fileIn;
    // A bare file name has no parent folder to create.
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    switch (format) {
    case ExportFormat::Pdf: exportPdf(report, file, info); break;
    case ExportFormat::Xls:
        // The content is XLSX even if the user chose .xls, so the name has to follow it.
        file.replace_extension(".xlsx");
        exportXlsx(report, file);
        break;
    case ExportFormat::Docx:
        file.replace_extension(".docx");
        exportDocx(report, file);
        break;
    case ExportFormat::Html: exportHtml(report, file); break;
    case ExportFormat::Csv: exportCsv(report, file); break;
    case ExportFormat::Jpeg: return exportJpeg(report, file);
    }
    return {file};
}

std::vector<fs::path> exportByExtension(const PreparedReport& report, const fs::path& folder, const std::string& baseName,
                                        const std::string& extension, const PdfInfo& info)
{
    // The dot is needed here as well as in formatForExtension, since ext is joined to the base
    // name: "pdf" and "a" give a.pdf. An unknown extension throws before exportReport creates a
    // folder.
    std::string ext = extension.empty() || extension[0] == '.' ? extension : "." + extension;
    return exportReport(report, formatForExtension(ext), folder / (baseName + ext), info);
}

} // namespace platform::report
