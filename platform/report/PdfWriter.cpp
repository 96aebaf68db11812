/*
 * Turns prepared report pages into a PDF 1.4 file sent to a QIODevice, with the TrueType glyphs in
 * use embedded. Document makes each page's drawing operators on one thread, has Workers compress
 * them, and writes the pages in order through Writer, which notes the byte offset of each object.
 * Its calls go begin, addPage for each page, end; fonts, resources and the page tree come last
 * because they depend on what the pages used. PdfWriter::write draws a whole report this way on
 * the calling thread. PdfPageStream takes pages one at a time, prepares their fonts and late texts
 * on the caller's thread, and passes them through a short queue to a writer thread. A false result
 * from either means that the report was not written completely by this writer.
 */
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportValue.h"
#include "platform/report/ReportWorkers.h"

#include <QRawFont>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::report {

namespace {

// Points per millimetre, about 2.8346: a PDF unit is 1/72 inch and an inch is 25.4 mm.
constexpr double kPtPerMm = 72.0 / 25.4;

// ---- numbers and bytes

// A page side in whole points, as Qt's page sizes are (A4: 595 x 842).
double pagePoints(double mm) { return std::max(1.0, std::round(mm * kPtPerMm)); }

// Appends the number and a space, so callers can append the next operand or operator directly.
// -1.25 becomes n = -1250; the sign goes out first, then 1250 / 1000 = 1 and the rest 250, cut to
// "25": "-1.25 ".
void number(std::string& s, double v)
{
    // Three decimals (a micrometre in page units), no trailing zeros.
    long long n = std::llround(v * 1000.0);
    // The sign is written by itself because the whole part of a value such as -0.5 is 0 and would
    // lose it.
    if (n < 0) {
        s += '-';
        n = -n;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n / 1000);
    s.append(buf, r.ptr);
    if (int f = static_cast<int>(n % 1000)) {
        // The fraction is padded to three digits before the zeros at its end are cut: a rest of 5
        // is "005", so 2.005 does not turn into 2.5.
        char d[4] = {char('0' + f / 100), char('0' + f / 10 % 10), char('0' + f % 10), 0};
        int len = 3;
        while (len > 0 && d[len - 1] == '0') --len;
        s += '.';
        s.append(d, static_cast<size_t>(len));
    }
    s += ' ';
}

// Unlike number(), adds no space after the digits; callers write their own separator.
void integer(std::string& s, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

const char kHex[] = "0123456789ABCDEF";

// Four digits whatever the value, as glyph ids and UTF-16 units need in the hexadecimal strings:
// 0x1F gives "001F".
void hex4(std::string& s, unsigned v)
{
    const char d[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    s.append(d, 4);
}

// Font tables are big-endian. A read past the end gives 0 instead of touching memory outside the
// table, and the font parsers below lean on this when a count or offset in the table is wrong.
uint16_t be16(const QByteArray& t, size_t at)
{
    if (at + 2 > static_cast<size_t>(t.size())) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(t.constData()) + at;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
int16_t sbe16(const QByteArray& t, size_t at) { return static_cast<int16_t>(be16(t, at)); }
uint32_t be32(const QByteArray& t, size_t at) { return uint32_t(be16(t, at)) << 16 | be16(t, at + 2); }

void put16(std::string& s, uint16_t v)
{
    s += char(v >> 8);
    s += char(v & 0xFF);
}
void put32(std::string& s, uint32_t v)
{
    put16(s, uint16_t(v >> 16));
    put16(s, uint16_t(v & 0xFFFF));
}

// Compresses a whole block in a single call. The output is sized by deflateBound, so Z_FINISH has
// room to end the stream at once, and any result but Z_STREAM_END is an error.
std::string deflate(const char* data, size_t size, int level)
{
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) throw ReportError("falha ao gravar o PDF");
    std::string out(deflateBound(&z, static_cast<uLong>(size)), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = ::deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Tested after deflateEnd, so that zlib's state is freed before the exception leaves.
    if (rc != Z_STREAM_END) throw ReportError("falha ao gravar o PDF");
    return out;
}

// A PDF text string: UTF-16BE with byte-order mark, as hexadecimal.
std::string pdfText(const std::string& utf8)
{
    const QString s = QString::fromStdString(utf8);
    std::string out = "<FEFF";
    // QString already holds UTF-16, so a character beyond 0xFFFF goes out as its two surrogates.
    // "Oi" gives <FEFF004F0069>.
    for (QChar c : s) hex4(out, c.unicode());
    return out + ">";
}

// A PDF name from outside text: only letters, digits and a few signs.
std::string pdfName(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '+') out += char(c);
    // Spaces and delimiters would end a PDF name, so they are dropped: "Arial Narrow" becomes
    // "ArialNarrow". When nothing is left the name is "Font", a result postScriptName tests for.
    return out.empty() ? std::string("Font") : out;
}

// ---- fonts

// The tables of one font file, read once (on the thread that owns the font).
struct FaceTables {
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep, os2, post, cmap, gsub, name;
};

// What the writer reads of one font as the pages use it (one size of a
// face): read on the thread whose font engine made it, so the writer may
// make the pages' contents on another thread. `raw` is only compared there.
struct FontFacts {
    QRawFont raw;
    std::string key;               // the face: family, style and header
    std::shared_ptr<const FaceTables> tables;
    QString family, style;
    double pixelSize = 0;
    int weight = QFont::Normal;
    QFont::Style fontStyle = QFont::StyleNormal;
    double underlinePos = 0, thickness = 1, ascent = 0, xHeight = 0;
};

// Reads the facts of the fonts met, each face's tables once.
class FontReader {
public:
    // Called for each font size met. Sizes of one face get the same key and share one set of
    // tables; the figures that depend on the size are read each time.
    FontFacts read(const QRawFont& raw)
    {
        FontFacts f;
        f.raw = raw;
        f.family = raw.familyName();
        f.style = raw.styleName();
        // Read on each call because it is part of the key; the other tables are fetched the first
        // time the key is seen.
        const QByteArray head = raw.fontTable("head");
        // Family and style alone could be equal for two different font files; the 54 bytes of the
        // header tell them apart. The zero bytes keep the two names from running into each other.
        f.key = f.family.toStdString() + '\0' + f.style.toStdString() + '\0' +
                std::string(head.constData(), size_t(std::min<qsizetype>(head.size(), 54)));
        // Clears bytes 8 to 11 of the header copy inside the key, the checksum adjustment, so
        // fonts that differ in that field alone count as one face. The header starts at the key's
        // size minus its own length.
        if (head.size() >= 12) std::memset(&f.key[f.key.size() - size_t(std::min<qsizetype>(head.size(), 54)) + 8], 0, 4);
        auto& tables = faces_[f.key];
        if (!tables) {
            auto t = std::make_shared<FaceTables>();
            t->head = head;
            // Tags are four characters long, hence the space in "cvt ". A table the font lacks
            // comes back empty.
            for (auto [table, tag] : {std::pair{&t->hhea, "hhea"}, {&t->maxp, "maxp"}, {&t->hmtx, "hmtx"}, {&t->loca, "loca"},
                                      {&t->glyf, "glyf"}, {&t->cvt, "cvt "}, {&t->fpgm, "fpgm"}, {&t->prep, "prep"},
                                      {&t->os2, "OS/2"}, {&t->post, "post"}, {&t->cmap, "cmap"}, {&t->gsub, "GSUB"},
                                      {&t->name, "name"}})
                *table = raw.fontTable(tag);
            tables = std::move(t);
        }
        // The tables are shared as const and do not change once stored, so the writer's thread can
        // read them without a lock.
        f.tables = tables;
        f.pixelSize = raw.pixelSize();
        f.weight = raw.weight();
        f.fontStyle = raw.style();
        f.underlinePos = raw.underlinePosition();
        f.thickness = raw.lineThickness();
        f.ascent = raw.ascent();
        f.xHeight = raw.xHeight();
        return f;
    }

private:
    std::map<std::string, std::shared_ptr<const FaceTables>> faces_;
};

// One font file, embedded once per document, subset to the glyphs used.
struct Face {
    std::string key;
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep, os2, post, cmap, gsub, name;
    // hMetrics is the number of glyphs with an advance of their own in hmtx; the glyphs after them
    // repeat the last one.
    int unitsPerEm = 1000, glyphs = 0, hMetrics = 0;
    bool longLoca = false, boldFace = false, italicFace = false, fixedPitch = false;
    int weightClass = 400;
    std::vector<int> widths;       // advance of each glyph in 1/1000 em
    // One flag per glyph id, set while pages are drawn and read when the font is written: it
    // decides the outlines, the widths and the text map.
    std::vector<uint8_t> used;
    std::string baseName;
    // text() reserves this number the first time a page draws with the face. 0 means that no page
    // did, and writeFonts and writeResources then leave the face out.
    int objFont = 0;               // object numbers, given when the font is written
    // Set at the end of loadFace, once the tables have passed its checks; a face without it makes
    // text() refuse the page.
    bool drawable = false;

    // Glyph g occupies the bytes from its own offset up to the offset of g + 1. The short form of
    // loca stores half of each offset, so an entry of 300 means byte 600.
    uint32_t glyphOffset(int g) const
    {
        return longLoca ? be32(loca, size_t(g) * 4) : uint32_t(be16(loca, size_t(g) * 2)) * 2;
    }
};

// One size of a face as the pages use it.
struct SizedFont {
    QRawFont raw;
    int index = 0;                 // in the document's list
    // Index into the document's faces_, not a pointer, because that vector moves its elements when
    // it grows.
    int face = 0;
    double sizeMm = 0;             // the em in millimetres
    // Styles the font file lacks: bold is imitated by stroking the outlines, italic by slanting
    // the text matrix.
    bool synthBold = false, synthItalic = false;
    double underlinePos = 0, thickness = 1, ascent = 0, xHeight = 0;   // reference pixels
};

std::string postScriptName(const Face& f, const FontFacts& facts)
{
    // The name table's PostScript name (id 6), else family and style.
    const QByteArray& t = f.name;
    // The name table has its count at byte 2, the start of its text area at byte 4 and records of
    // 12 bytes from byte 6 on.
    const int count = be16(t, 2), strings = be16(t, 4);
    for (int i = 0; i < count; ++i) {
        const size_t r = 6 + size_t(i) * 12;
        const int platform = be16(t, r), nameId = be16(t, r + 6), len = be16(t, r + 8), off = be16(t, r + 10);
        // Skips the other names, and records whose text would run past the end of the table.
        if (nameId != 6 || size_t(strings + off + len) > size_t(t.size())) continue;
        std::string s;
        // These platforms store UTF-16, read here one unit at a time with the low seven bits kept,
        // enough for a PostScript name. The others store one byte per character.
        if (platform == 3 || platform == 0)
            for (int k = 0; k + 1 < len; k += 2) s += char(be16(t, size_t(strings + off + k)) & 0x7F);
        else
            s.assign(t.constData() + strings + off, size_t(len));
        s = pdfName(s);
        // "Font" is what pdfName answers when nothing usable was left; the next record may do
        // better.
        if (!s.empty() && s != "Font") return s;
    }
    std::string style = facts.style.toStdString();
    // Family "DejaVu Sans" with style "Bold" gives "DejaVuSans-Bold".
    return pdfName(facts.family.toStdString()) + (style.empty() ? "" : "-" + pdfName(style));
}

// Checks the tables and derives the figures the writer needs. On a failed check it returns early
// with `drawable` still false but the key set, so later sizes of the font find this face and are
// refused in the same way.
Face loadFace(const FontFacts& facts)
{
    Face f;
    f.key = facts.key;
    const FaceTables& t = *facts.tables;
    f.head = t.head;
    f.hhea = t.hhea;
    f.maxp = t.maxp;
    f.hmtx = t.hmtx;
    f.loca = t.loca;
    f.glyf = t.glyf;
    // The lengths cover the last field read of each table: head up to byte 51, hhea up to 35, maxp
    // up to 5.
    if (f.head.size() < 54 || f.hhea.size() < 36 || f.maxp.size() < 6 || f.hmtx.isEmpty() || f.loca.isEmpty() ||
        f.glyf.isEmpty())
        return f;   // no TrueType outlines
    f.cvt = t.cvt;
    f.fpgm = t.fpgm;
    f.prep = t.prep;
    f.os2 = t.os2;
    f.post = t.post;
    f.cmap = t.cmap;
    f.gsub = t.gsub;
    f.name = t.name;
    // 16 is the smallest em TrueType allows; the limit also keeps the divisions by unitsPerEm away
    // from zero.
    f.unitsPerEm = std::max<int>(16, be16(f.head, 18));
    f.longLoca = sbe16(f.head, 50) != 0;
    f.glyphs = be16(f.maxp, 4);
    // The count stated in hhea is limited to the four-byte entries hmtx really holds.
    f.hMetrics = std::min<int>(be16(f.hhea, 34), static_cast<int>(f.hmtx.size() / 4));
    const size_t locaEntries = static_cast<size_t>(f.loca.size()) / (f.longLoca ? 4 : 2);
    // loca needs one entry more than there are glyphs, since the end of the last glyph is read
    // from it.
    if (f.glyphs == 0 || f.hMetrics == 0 || locaEntries < size_t(f.glyphs) + 1) return f;
    f.widths.resize(size_t(f.glyphs));
    for (int g = 0; g < f.glyphs; ++g) {
        const int adv = be16(f.hmtx, size_t(std::min(g, f.hMetrics - 1)) * 4);
        // To thousandths of an em: an advance of 1139 in an em of 2048 gives 556. These rounded
        // values go both into the file and into the pen position of text(), so the two agree.
        f.widths[size_t(g)] = static_cast<int>(std::lround(adv * 1000.0 / f.unitsPerEm));
    }
    f.used.assign(size_t(f.glyphs), 0);
    // Glyph 0, the missing-glyph shape, is embedded with any font: text() draws it in place of an
    // id beyond the font's count.
    f.used[0] = 1;
    const int macStyle = be16(f.head, 44);
    if (f.os2.size() >= 64) {
        // fsSelection: bit 5 (32) is bold, bit 0 (1) italic and bit 9 (512) oblique. Without a
        // usable OS/2 table the two low bits of macStyle in head decide.
        const int sel = be16(f.os2, 62);
        f.boldFace = sel & 32;
        f.italicFace = sel & 1 || sel & 512;
        f.weightClass = be16(f.os2, 4);
    } else {
        f.boldFace = macStyle & 1;
        f.italicFace = macStyle & 2;
    }
    f.fixedPitch = f.post.size() >= 16 && be32(f.post, 12) != 0;
    f.baseName = postScriptName(f, facts);
    // The name table served for baseName alone; subsetFile does not write it.
    f.name.clear();
    f.drawable = true;
    return f;
}

// Marks a glyph and the components of a composite glyph as used.
void markGlyph(Face& f, unsigned g, int depth = 0)
{
    // The depth limit ends the recursion on composites nested too deeply, and ids beyond the font
    // are ignored.
    if (g >= unsigned(f.glyphs) || depth > 8) return;
    f.used[g] = 1;
    const uint32_t a = f.glyphOffset(int(g)), b = f.glyphOffset(int(g) + 1);
    // A composite glyph has a negative contour count. An empty glyph, a simple one or one outside
    // the table has no components to follow. The header before the components is 10 bytes long.
    if (b <= a + 10 || b > uint32_t(f.glyf.size()) || sbe16(f.glyf, a) >= 0) return;
    for (size_t p = a + 10; p + 4 <= b;) {
        const uint16_t flags = be16(f.glyf, p);
        const uint16_t component = be16(f.glyf, p + 2);
        // A component already marked is not visited again, which also ends a cycle of glyphs that
        // name each other.
        if (component < f.glyphs && !f.used[component]) markGlyph(f, component, depth + 1);
        // A component record is 4 bytes of flags and id, then two offsets as words (flag 1) or
        // bytes, then an optional scale of 2, 4 or 8 bytes. Flags 0x21 give 4 + 4 = 8 bytes, and
        // 0x20 says that another record follows.
        p += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8) p += 2;
        else if (flags & 0x40) p += 4;
        else if (flags & 0x80) p += 8;
        if (!(flags & 0x20)) break;
    }
}

// The TrueType file of the glyphs used (ids kept; the others empty).
std::string subsetFile(const Face& f)
{
    std::string glyf, loca;
    for (int g = 0; g < f.glyphs; ++g) {
        // The offset is noted before the glyph is added, so an unused glyph starts where the next
        // one does and has length zero. Keeping the ids spares renumbering inside composites and
        // lets the PDF map codes to glyphs by identity.
        put32(loca, uint32_t(glyf.size()));
        if (!f.used[size_t(g)]) continue;
        const uint32_t a = f.glyphOffset(g), b = f.glyphOffset(g + 1);
        if (b > a && b <= uint32_t(f.glyf.size())) {
            glyf.append(f.glyf.constData() + a, b - a);
            while (glyf.size() % 4) glyf += '\0';
        }
    }
    // The closing entry, which gives the last glyph its end.
    put32(loca, uint32_t(glyf.size()));
    std::string head(f.head.constData(), size_t(f.head.size()));
    std::memset(&head[8], 0, 4);   // checkSumAdjustment, set below
    // The loca above is written with 32-bit offsets whatever the font had, so the header has to
    // announce the long form.
    head[50] = 0;
    head[51] = 1;                  // long offsets
    std::string post;
    if (f.post.size() >= 32) {
        post.assign(f.post.constData(), 32);   // format 3: no glyph names
        post[0] = 0, post[1] = 3, post[2] = 0, post[3] = 0;
    }
    auto bytes = [](const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); };
    // Listed in the order of their tags, as the table directory must be sorted, with capitals
    // before small letters. The character map and the names are left out: the PDF addresses glyphs
    // by id and carries its own text map.
    std::vector<std::pair<std::string, std::string>> tables = {
        {"OS/2", bytes(f.os2)}, {"cvt ", bytes(f.cvt)}, {"fpgm", bytes(f.fpgm)}, {"glyf", glyf},
        {"head", head},         {"hhea", bytes(f.hhea)}, {"hmtx", bytes(f.hmtx)}, {"loca", loca},
        {"maxp", bytes(f.maxp)}, {"post", post},         {"prep", bytes(f.prep)}};
    tables.erase(std::remove_if(tables.begin(), tables.end(), [](const auto& t) { return t.second.empty(); }),
                 tables.end());
    // The TrueType checksum: the sum, modulo 2^32, of the data read as big-endian 32-bit words, a
    // short last word filled with zeros. The bytes 00 00 00 01 02 give 1 + 0x02000000 =
    // 0x02000001.
    auto checksum = [](const std::string& d) {
        uint32_t sum = 0;
        for (size_t i = 0; i < d.size(); i += 4) {
            uint32_t v = 0;
            for (size_t k = 0; k < 4; ++k) v = v << 8 | (i + k < d.size() ? uint8_t(d[i + k]) : 0);
            sum += v;
        }
        return sum;
    };
    const uint16_t n = uint16_t(tables.size());
    // The directory's search fields need the largest power of two up to n. With 11 tables that is
    // 8: the fields are 8 * 16 = 128, log 3, and 176 - 128 = 48.
    uint16_t power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    std::string out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, uint16_t(power * 16));
    put16(out, log);
    put16(out, uint16_t(n * 16 - power * 16));
    // Data begins after the 12-byte header and 16 bytes per directory entry: 188 for 11 tables.
    uint32_t offset = 12 + 16u * n;
    size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, uint32_t(data.size()));
        if (tag == "head") headAt = offset;
        // Rounded up to four, just as the data is padded below: a head table of 54 bytes takes 56.
        // The two must agree or the offsets would point beside the tables.
        offset += uint32_t((data.size() + 3) & ~size_t(3));
    }
    for (const auto& t : tables) {
        out += t.second;
        while (out.size() % 4) out += '\0';
    }
    // Computed over the whole file while the adjustment field is still zero, then stored in head:
    // with it the sum of the file comes to 0xB1B0AFBA, as TrueType requires.
    const uint32_t adjust = 0xB1B0AFBAu - checksum(out);
    for (int k = 0; k < 4; ++k) out[headAt + 8 + size_t(k)] = char(adjust >> (24 - 8 * k));
    return out;
}

// ---- the text a glyph stands for: the font's character map, then the
// substitutions (ligatures, variants) that lead to glyphs outside it.

void appendUtf16(std::u16string& s, char32_t c)
{
    if (c >= 0x10000) {
        // Splits a character into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
        // part 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
        c -= 0x10000;
        s += char16_t(0xD800 + (c >> 10));
        s += char16_t(0xDC00 + (c & 0x3FF));
    } else {
        s += char16_t(c);
    }
}

// Gives one text per glyph id, empty where none could be found. The character map is read
// backwards, from character to glyph, and the substitution rules then carry text on to glyphs that
// no character reaches directly.
std::vector<std::u16string> glyphTexts(const Face& f)
{
    std::vector<std::u16string> text(size_t(f.glyphs));
    auto set = [&](unsigned g, char32_t c) {
        // The first character to reach a glyph keeps it, so a second one mapped to the same shape
        // does not replace it. Glyph 0 gets no text.
        if (g < text.size() && g != 0 && text[g].empty() && c != 0 && c != 0xFFFF) appendUtf16(text[g], c);
    };
    const QByteArray& t = f.cmap;
    size_t best = 0;
    int bestRank = 0;
    for (int i = 0, n = be16(t, 2); i < n; ++i) {
        const size_t r = 4 + size_t(i) * 8;
        const int platform = be16(t, r), encoding = be16(t, r + 2);
        const size_t off = be32(t, r + 4);
        const int format = be16(t, off);
        int rank = 0;
        // Format 12 reaches characters beyond 0xFFFF and is preferred to format 4. On platform 3,
        // format 4 counts just with encoding 1, Unicode, because other encodings there hold codes
        // that are not Unicode.
        if (format == 12 && (platform == 3 || platform == 0)) rank = 3;
        else if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) rank = 2;
        if (rank > bestRank) bestRank = rank, best = off;
    }
    if (bestRank == 3) {
        const uint32_t groups = be32(t, best + 12);
        // The size test ends the loop at the end of the table, whatever count it states.
        for (uint32_t i = 0; i < groups && best + 16 + size_t(i) * 12 + 12 <= size_t(t.size()); ++i) {
            const size_t p = best + 16 + size_t(i) * 12;
            const uint32_t start = be32(t, p), end = std::min<uint32_t>(be32(t, p + 4), 0x10FFFF), g = be32(t, p + 8);
            // A group maps consecutive characters to consecutive glyphs: with start 0x41 and first
            // glyph 36, character 0x43 is glyph 38. Overlong groups are skipped to keep the loop
            // short.
            for (uint32_t c = start; c <= end && end - start < 0x20000; ++c) set(g + (c - start), c);
        }
    } else if (bestRank == 2) {
        const int segs = be16(t, best + 6) / 2;
        // Format 4 holds four parallel arrays, one entry per segment; the extra 2 skips a padding
        // word between the ends and the starts.
        const size_t ends = best + 14, starts = ends + size_t(segs) * 2 + 2, deltas = starts + size_t(segs) * 2,
                     ranges = deltas + size_t(segs) * 2;
        for (int s = 0; s < segs; ++s) {
            const unsigned end = be16(t, ends + size_t(s) * 2), start = be16(t, starts + size_t(s) * 2);
            const unsigned delta = be16(t, deltas + size_t(s) * 2), ro = be16(t, ranges + size_t(s) * 2);
            // The test against 0xFFFF leaves out the closing segment, which marks the end and
            // stands for no character.
            for (unsigned c = start; c <= end && c != 0xFFFF; ++c) {
                unsigned g;
                // The delta works modulo 65536, so it can also go down: character 65 with delta
                // 65506 gives 65571, which is glyph 35.
                if (ro == 0) g = (c + delta) & 0xFFFF;
                else {
                    // The range offset counts from the position of its own entry, so that position
                    // is part of the address. A 0 found there means no glyph and is not shifted by
                    // the delta.
                    g = be16(t, ranges + size_t(s) * 2 + ro + (c - start) * 2);
                    if (g) g = (g + delta) & 0xFFFF;
                }
                set(g, c);
            }
        }
    }

    // Substitutions: single (1), multiple (2), ligature (4), through extensions (7).
    const QByteArray& s = f.gsub;
    if (s.size() < 10) return text;
    // Lists the glyphs a subtable applies to, in coverage order. The position in this list is the
    // index into the subtable's other arrays, so the order must be kept. An unknown format gives
    // an empty list and so no rules.
    auto coverage = [&](size_t at) {
        std::vector<unsigned> gl;
        const int format = be16(s, at);
        const int count = be16(s, at + 2);
        if (format == 1)
            for (int i = 0; i < count; ++i) gl.push_back(be16(s, at + 4 + size_t(i) * 2));
        else if (format == 2)
            for (int i = 0; i < count; ++i) {
                const size_t r = at + 4 + size_t(i) * 6;
                // The limit on the list stops a table whose ranges overlap or repeat from growing
                // it without end.
                for (unsigned g = be16(s, r); g <= be16(s, r + 2) && gl.size() < 65536; ++g) gl.push_back(g);
            }
        return gl;
    };
    // Says that the text of `target` is the texts of `sources` joined in order.
    struct Rule {
        unsigned target;
        std::vector<unsigned> sources;
        bool ligature = false;   // its letters win over a presentation form ("ﬁ" is "fi")
    };
    std::vector<Rule> rules;
    const size_t lookups = be16(s, 8);
    // Lookups are read without regard to the feature or script that uses them: what counts here is
    // which glyph can stand for which, not when a layout makes the change.
    for (int l = 0, nl = be16(s, lookups); l < nl; ++l) {
        // Offsets in this table are relative to the structure that holds them: a lookup to the
        // list, a subtable to its lookup.
        const size_t lookup = lookups + be16(s, lookups + 2 + size_t(l) * 2);
        const int type = be16(s, lookup);
        for (int k = 0, nk = be16(s, lookup + 4); k < nk; ++k) {
            size_t sub = lookup + be16(s, lookup + 6 + size_t(k) * 2);
            int kind = type;
            if (kind == 7) {
                // An extension subtable only points on: the real type is at byte 2 and a 32-bit
                // offset, relative to itself, at byte 4. The type is read first because `sub`
                // moves on the next line.
                kind = be16(s, sub + 2);
                sub += be32(s, sub + 4);
            }
            const int format = be16(s, sub);
            const std::vector<unsigned> cov = coverage(sub + be16(s, sub + 2));
            if (kind == 1 && format == 1) {
                const unsigned delta = be16(s, sub + 4);
                for (unsigned g : cov) rules.push_back({(g + delta) & 0xFFFF, {g}});
            } else if (kind == 1 && format == 2) {
                for (size_t i = 0; i < cov.size() && i < be16(s, sub + 4); ++i)
                    rules.push_back({be16(s, sub + 6 + i * 2), {cov[i]}});
            } else if (kind == 2 && format == 1) {
                for (size_t i = 0; i < cov.size() && i < be16(s, sub + 4); ++i) {
                    const size_t seq = sub + be16(s, sub + 6 + i * 2);
                    // One glyph became several: the first takes the whole text and the others get
                    // none from this rule, so copied text does not repeat the letter.
                    if (be16(s, seq) > 0) rules.push_back({be16(s, seq + 2), {cov[i]}});
                }
            } else if (kind == 4 && format == 1) {
                for (size_t i = 0; i < cov.size() && i < be16(s, sub + 4); ++i) {
                    const size_t set = sub + be16(s, sub + 6 + i * 2);
                    for (int j = 0, nj = be16(s, set); j < nj; ++j) {
                        const size_t lig = set + be16(s, set + 2 + size_t(j) * 2);
                        Rule r{be16(s, lig), {cov[i]}, true};
                        // The component count includes the first glyph, which comes from the
                        // coverage and is not listed. A ligature of three states 3 and lists two,
                        // hence the loop from 1.
                        for (int c = 1, nc = be16(s, lig + 2); c < nc; ++c) r.sources.push_back(be16(s, lig + 4 + size_t(c - 1) * 2));
                        rules.push_back(std::move(r));
                    }
                }
            }
        }
    }
    std::vector<uint8_t> byLigature(text.size(), 0);
    // A rule can depend on text another rule gives, as with a variant of a ligature whose own rule
    // comes later in the list. Three passes follow such chains, and a pass without change ends the
    // search early.
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (const Rule& r : rules) {
            // Text from the character map stays unless a ligature rule offers its letters; text
            // set by a ligature is final.
            if (r.target >= text.size() || byLigature[r.target] || (!text[r.target].empty() && !r.ligature)) continue;
            std::u16string joined;
            bool known = true;
            for (unsigned g : r.sources) {
                // Each source must have a text, since a partial join would give a wrong word when
                // copied.
                if (g >= text.size() || text[g].empty()) {
                    known = false;
                    break;
                }
                joined += text[g];
            }
            if (known && !joined.empty()) {
                text[r.target] = std::move(joined);
                byLigature[r.target] = r.ligature;
                changed = true;
            }
        }
        if (!changed) break;
    }
    return text;
}

// ---- the writer

class Writer {
public:
    // The room above the flush limit lets a nearly full buffer take another small stream without
    // growing much.
    Writer(QIODevice& out) : out_(out) { buffer_.reserve(kFlush + 65536); }

    // Gives out an object number before the object is written, so that others can refer to it
    // ahead of time. A number reserved has to be written with begin() before the file ends, or its
    // entry in the cross-reference table stays 0.
    int reserve()
    {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size()) - 1;
    }
    void begin(int obj)
    {
        // Bytes already sent plus bytes waiting: the object's place counted from the first byte
        // this writer sent, which is what the cross-reference table records.
        offsets_[size_t(obj)] = written_ + buffer_.size();
        integer(buffer_, obj);
        buffer_ += " 0 obj\n";
    }
    void end() { buffer_ += "endobj\n"; flushIfFull(); }
    // The same string serves for the whole life of the writer, and a flush just empties it, so a
    // reference taken before flushIfFull() can still be appended to afterwards.
    std::string& raw() { return buffer_; }
    void stream(int obj, const std::string& dict, const std::string& data)
    {
        begin(obj);
        buffer_ += "<<";
        buffer_ += dict;
        buffer_ += " /Length ";
        integer(buffer_, static_cast<long long>(data.size()));
        buffer_ += " >>\nstream\n";
        // Large data skips the buffer and the copy it would cost. What is waiting has to go out
        // first to keep the bytes in order.
        if (data.size() > 65536) {
            flush();
            send(data.data(), data.size());
        } else {
            buffer_ += data;
        }
        buffer_ += "\nendstream\n";
        end();
    }
    void flushIfFull()
    {
        if (buffer_.size() >= kFlush) flush();
    }
    void flush()
    {
        send(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    size_t position() const { return written_ + buffer_.size(); }
    const std::vector<size_t>& offsets() const { return offsets_; }

private:
    void send(const char* data, size_t n)
    {
        if (n == 0) return;
        // A short write counts as failure, and the exception ends the document.
        if (out_.write(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) throw ReportError("falha ao gravar o PDF");
        written_ += n;
    }
    static constexpr size_t kFlush = 256 * 1024;
    QIODevice& out_;
    std::string buffer_;
    size_t written_ = 0;
    // Entry 0 belongs to the free-object record each cross-reference table starts with, so the
    // first number given out is 1.
    std::vector<size_t> offsets_{0};
};

// The graphics state a page's content has set, to leave out what is set already.
struct State {
    // Black and render mode 0 are what PDF sets at the start of a page, so they need no operator.
    // The -1 in width and font matches no real value and makes the first use write one.
    QRgb fill = qRgb(0, 0, 0), stroke = qRgb(0, 0, 0);
    double lineWidth = -1;
    int font = -1;
    int renderMode = 0;
};

// Holds all that one file collects while its pages are drawn: faces and their used glyphs,
// pictures, opacities and page numbers. Apart from the compression handed to the workers, its
// methods run on one thread and take no lock.
class Document {
public:
    // `facts` answers the facts of a font the pages use; by default they are
    // read from the font (the pages then come from this thread).
    Document(QIODevice& out, const PdfInfo& info, std::function<const FontFacts*(const QRawFont&)> facts = {})
        : w_(out), info_(info), facts_(std::move(facts))
    {
    }

    // Whether this writer draws every page of `report` (it has pages, no
    // chart, and every font of its texts has TrueType outlines).
    bool drawsAll(const PreparedReport& report)
    {
        // Writes nothing, but sized() enters the fonts it tests in the lists. They get no object
        // number there, so a font tested and not drawn stays out of the file.
        if (report.pageCount() == 0 || report.hasCharts()) return false;
        for (const QRawFont& f : report.glyphFonts())
            if (!faces_[size_t(sized(f).face)].drawable) return false;
        for (const FontSpec& spec : report.drawnTextFonts()) {
            // These texts are laid out while the pages are drawn, so their fonts are not among the
            // glyph fonts yet. Laying out a sample of digits shows which fonts the layout would
            // choose.
            const TextLayout l = layOutText(QStringLiteral("0123456789"), spec, QSizeF(100, 100), 0);
            for (const QGlyphRun& run : l.runs)
                if (!faces_[size_t(sized(run.rawFont()).face)].drawable) return false;
        }
        return true;
    }

    // The start of the file, before the first page. `workers` compress the
    // pages' contents (a few pages at most wait for them); they outlive end().
    void begin(Workers& workers)
    {
        workers_ = &workers;
        // One page more than there are workers may wait for its compression before addPage() stops
        // to write the oldest.
        window_ = workers.size() + 1;
        // The comment line with four bytes above 127 marks the file as binary for programs that
        // would treat it as text.
        w_.raw() += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        // Numbered now because each page refers to the page tree and the resources, which end()
        // writes after the last page.
        catalog_ = w_.reserve();
        pages_ = w_.reserve();
        resources_ = w_.reserve();
        const int info = w_.reserve();
        w_.begin(info);
        std::string& s = w_.raw();
        s += "<<" + pdfInfoEntries(info_) + " >>\n";
        w_.end();
        info_obj_ = info;
        started_ = true;
    }
    bool started() const { return started_; }

    // Makes the next page's content; the workers compress it while the next
    // pages are made, and pages are written in the order given. False, having
    // written nothing of it, when the page holds a text in a font this
    // writer does not draw.
    bool addPage(const PreparedPage& page)
    {
        std::string content;
        content.reserve(64 * 1024);
        // text() sets this flag somewhere below pageContent when it meets a font it cannot draw,
        // so it must be cleared for each page.
        refused_ = false;
        pageContent(page, content);
        if (refused_) return false;
        // Level 1 trades size for speed, as page contents make up much of the work. The content
        // moves into the job, and this thread keeps no copy.
        done_.push_back({page.page.width, page.page.height,
                         workers_->run([c = std::move(content)] { return deflate(c.data(), c.size(), 1); })});
        // Looks at the front page alone, so a later page that is ready first still waits for its
        // turn. Beyond the window writeOne() blocks until the oldest is compressed, which bounds
        // the memory held.
        while (!done_.empty() && (done_.size() > window_ ||
                                  done_.front().content.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            writeOne();
        return true;
    }

    // The rest of the file after the last page: fonts, resources, the page
    // tree, the cross-reference table and the trailer.
    void end()
    {
        while (!done_.empty()) writeOne();
        // Must follow the last page: until then glyphs can still be marked, and the resources can
        // still gain fonts, pictures and opacities.
        writeFonts();
        writeResources();
        w_.begin(pages_);
        std::string& p = w_.raw();
        p += "<< /Type /Pages /Count ";
        integer(p, static_cast<long long>(kids_.size()));
        p += " /Kids [";
        for (size_t i = 0; i < kids_.size(); ++i) {
            integer(p, kids_[i]);
            p += i % 16 == 15 ? " 0 R\n" : " 0 R ";
            w_.flushIfFull();
        }
        p += "] >>\n";
        w_.end();
        w_.begin(catalog_);
        w_.raw() += "<< /Type /Catalog /Pages " + std::to_string(pages_) + " 0 R >>\n";
        w_.end();
        // Taken before "xref" is appended, since startxref must give the position of that word.
        const size_t xref = w_.position();
        std::string& x = w_.raw();
        x += "xref\n0 " + std::to_string(w_.offsets().size()) + "\n0000000000 65535 f \n";
        char line[24];
        for (size_t i = 1; i < w_.offsets().size(); ++i) {
            // Entries must be exactly 20 bytes long, because readers find them by calculation:
            // offset 15 gives "0000000015 00000 n " and a line feed.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", w_.offsets()[i]);
            x += line;
            w_.flushIfFull();
        }
        x += "trailer\n<< /Size " + std::to_string(w_.offsets().size()) + " /Root " + std::to_string(catalog_) +
             " 0 R /Info " + std::to_string(info_obj_) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        w_.flush();
    }

private:
    // A page whose content is being compressed; its size in millimetres waits with it until the
    // page object is written.
    struct Done {
        double width, height;
        std::future<std::string> content;
    };

    void writeOne()
    {
        Done d = std::move(done_.front());
        done_.pop_front();
        const int contents = w_.reserve();
        // get() waits for the worker and throws here whatever the compression threw there.
        w_.stream(contents, " /Filter /FlateDecode", d.content.get());
        const int obj = w_.reserve();
        // Pages are written in the order given, so this list is already the reading order of the
        // page tree.
        kids_.push_back(obj);
        w_.begin(obj);
        std::string& p = w_.raw();
        p += "<< /Type /Page /Parent ";
        integer(p, pages_);
        p += " 0 R /MediaBox [0 0 ";
        number(p, pagePoints(d.width));
        number(p, pagePoints(d.height));
        p += "] /Resources ";
        integer(p, resources_);
        p += " 0 R /Contents ";
        integer(p, contents);
        p += " 0 R >>\n";
        w_.end();
    }

    // ---- fonts in use

    SizedFont& sized(const QRawFont& raw)
    {
        // Each size of a font is entered once; its place in the list is the index State compares.
        for (auto& s : sizes_)
            if (s.raw == raw) return s;
        FontFacts own;
        const FontFacts* facts = facts_ ? facts_(raw) : nullptr;
        if (!facts) {
            if (facts_) {
                // Not known to the thread that made the page: nothing of it is drawn.
                own.raw = raw;
                // The length is passed because the text begins with a zero byte. Fonts unknown to
                // the caller share this face without tables, which loadFace leaves undrawable, so
                // text() refuses the page.
                own.key = std::string("\0unknown", 8);
                own.tables = std::make_shared<FaceTables>();
            } else {
                own = reader_.read(raw);
            }
            facts = &own;
        }
        SizedFont s;
        s.raw = raw;
        s.index = static_cast<int>(sizes_.size());
        auto at = std::find_if(faces_.begin(), faces_.end(), [&](const Face& f) { return f.key == facts->key; });
        // Inserting can move the faces already in the vector, so a Face reference must not be held
        // across a call to sized().
        if (at == faces_.end()) at = faces_.insert(faces_.end(), loadFace(*facts));
        s.face = static_cast<int>(at - faces_.begin());
        const Face& f = *at;
        s.sizeMm = facts->pixelSize / kLayoutPxPerMm;
        // As Qt's font engine makes up a style the font file lacks.
        s.synthBold = facts->weight >= QFont::Bold && !f.boldFace && f.weightClass < 700 && !f.fixedPitch &&
                      facts->pixelSize < 64;
        // Slanted just when italic was asked for and the face is not italic already, or the slant
        // would be applied twice.
        s.synthItalic = facts->fontStyle != QFont::StyleNormal && !f.italicFace;
        s.underlinePos = facts->underlinePos;
        s.thickness = facts->thickness;
        s.ascent = facts->ascent;
        s.xHeight = facts->xHeight;
        sizes_.push_back(std::move(s));
        return sizes_.back();
    }

    void writeFonts()
    {
        for (Face& f : faces_) {
            if (!f.objFont) continue;
            // A composite font takes five objects: the font named by the pages (objFont), its
            // glyph-addressed descendant, the descriptor, the font file and the text map.
            // Numbering them together lets each refer to the next.
            const int descendant = w_.reserve(), descriptor = w_.reserve(), file = w_.reserve(), cmap = w_.reserve();
            const double k = 1000.0 / f.unitsPerEm;
            // Widths of the glyphs used, in runs of consecutive ids.
            std::string widths = "[";
            // Glyphs 0, 36 and 37 with widths 500, 667 and 667 come out as "0 [500 ]" and "36 [667
            // 667 ]"; unused ids between the runs cost nothing.
            for (int g = 0; g < f.glyphs;) {
                if (!f.used[size_t(g)]) {
                    ++g;
                    continue;
                }
                integer(widths, g);
                widths += " [";
                for (; g < f.glyphs && f.used[size_t(g)]; ++g) {
                    integer(widths, f.widths[size_t(g)]);
                    widths += ' ';
                }
                widths += "]\n";
            }
            widths += "]";
            w_.begin(f.objFont);
            // Identity-H makes each two-byte code in the page a glyph id, which is what text()
            // writes.
            w_.raw() += "<< /Type /Font /Subtype /Type0 /BaseFont /" + f.baseName +
                        " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) + " 0 R] /ToUnicode " +
                        std::to_string(cmap) + " 0 R >>\n";
            w_.end();
            w_.begin(descendant);
            // The identity map holds because subsetFile keeps the font's own glyph ids.
            w_.raw() += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f.baseName +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                        std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>\n";
            w_.end();
            const int ascent = int(std::lround(sbe16(f.hhea, 4) * k)), descent = int(std::lround(sbe16(f.hhea, 6) * k));
            // The capital height is a field of OS/2 from version 2 on, at byte 88; older tables
            // fall back to the ascent.
            const int capHeight =
                f.os2.size() >= 90 && be16(f.os2, 0) >= 2 ? int(std::lround(sbe16(f.os2, 88) * k)) : ascent;
            // The angle is a signed 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
            const double italic = f.post.size() >= 8 ? int32_t(be32(f.post, 4)) / 65536.0 : 0;
            // Descriptor flags: 4 for symbolic, which fits a font addressed by glyph id, 1 for
            // fixed pitch and 64 for italic.
            std::string d = "<< /Type /FontDescriptor /FontName /" + f.baseName + " /Flags " +
                            std::to_string(4 | (f.fixedPitch ? 1 : 0) | (italic != 0 ? 64 : 0)) + " /FontBBox [";
            for (size_t at : {36u, 38u, 40u, 42u}) {
                integer(d, std::lround(sbe16(f.head, at) * k));
                d += ' ';
            }
            d += "] /ItalicAngle ";
            number(d, italic);
            d += "/Ascent " + std::to_string(ascent) + " /Descent " + std::to_string(descent) + " /CapHeight " +
                 std::to_string(capHeight) + " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>\n";
            w_.begin(descriptor);
            w_.raw() += d;
            w_.end();
            const std::string font = subsetFile(f);
            // Length1 is the size of the font file before compression, which PDF asks for beside
            // the stream's own length.
            w_.stream(file, " /Filter /FlateDecode /Length1 " + std::to_string(font.size()),
                      deflate(font.data(), font.size(), Z_DEFAULT_COMPRESSION));
            w_.stream(cmap, " /Filter /FlateDecode", [&] {
                const std::string c = toUnicode(f);
                return deflate(c.data(), c.size(), Z_DEFAULT_COMPRESSION);
            }());
            // Written: its tables are not kept to the end of the document.
            for (QByteArray* t : {&f.head, &f.hhea, &f.maxp, &f.hmtx, &f.loca, &f.glyf, &f.cvt, &f.fpgm, &f.prep, &f.os2,
                                  &f.post, &f.cmap, &f.gsub})
                *t = QByteArray();
        }
    }

    // Builds the map that lets a reader copy and search the text. A page holds glyph ids alone, so
    // without an entry here a glyph can be seen but not read.
    static std::string toUnicode(const Face& f)
    {
        const std::vector<std::u16string> texts = glyphTexts(f);
        std::vector<int> mapped;
        for (int g = 0; g < f.glyphs; ++g)
            if (f.used[size_t(g)] && !texts[size_t(g)].empty()) mapped.push_back(g);
        std::string c = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        // A block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
        for (size_t i = 0; i < mapped.size(); i += 100) {
            const size_t n = std::min<size_t>(100, mapped.size() - i);
            c += std::to_string(n) + " beginbfchar\n";
            for (size_t j = i; j < i + n; ++j) {
                c += '<';
                hex4(c, unsigned(mapped[j]));
                c += "> <";
                // One glyph can stand for several letters: an "fi" ligature maps to <00660069>.
                for (char16_t u : texts[size_t(mapped[j])]) hex4(c, u);
                c += ">\n";
            }
            c += "endbfchar\n";
        }
        c += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return c;
    }

    // All pages share this one dictionary. Its names must match what the page contents use: /F
    // with the face's index, /Im with the picture's number, /A with the alpha value.
    void writeResources()
    {
        w_.begin(resources_);
        std::string& r = w_.raw();
        r += "<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]";
        r += " /Font <<";
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i].objFont) r += " /F" + std::to_string(i) + " " + std::to_string(faces_[i].objFont) + " 0 R";
        r += " >> /XObject <<";
        for (const auto& [key, img] : images_) r += " /Im" + std::to_string(img.first) + " " + std::to_string(img.second) + " 0 R";
        r += " >> /ExtGState <<";
        for (const auto& [alpha, name] : alphas_) {
            // /ca applies to fills and /CA to strokes; both are set so that one state serves
            // either. Alpha 128 gives 128 / 255 = 0.502.
            r += " /A" + std::to_string(alpha) + " << /ca ";
            number(r, alpha / 255.0);
            r += "/CA ";
            number(r, alpha / 255.0);
            r += ">>";
        }
        r += " >> >>\n";
        w_.end();
    }

    // ---- pictures

    // The picture's name on the pages; written the first time it is met.
    int image(const QImage& source)
    {
        // Copies of a QImage that share their data have the same key, so a logo repeated on each
        // page is embedded once.
        const qint64 key = source.cacheKey();
        if (auto at = images_.find(key); at != images_.end()) return at->second.first;
        const int name = static_cast<int>(images_.size());
        // The picture goes to the file while the page's content is still being made. That is
        // possible because the content grows in a string of its own, outside the writer's buffer.
        const int obj = w_.reserve();
        images_.emplace(key, std::make_pair(name, obj));
        const int wd = source.width(), ht = source.height();
        std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(wd) + " /Height " +
                           std::to_string(ht);
        std::string data;
        int smask = 0;
        if (source.depth() == 1) {
            // PDF reads the leftmost pixel from the highest bit, as Format_Mono has it; the other
            // one-bit format is converted.
            const QImage m = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
            // The indexed colour space below declares two colours, so a short table is filled up:
            // white for a missing first entry, black for a missing second.
            QList<QRgb> table = m.colorTable();
            while (table.size() < 2) table.push_back(table.isEmpty() ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            dict += " /ColorSpace [/Indexed /DeviceRGB 1 <";
            for (int i = 0; i < 2; ++i) {
                const char c[6] = {kHex[qRed(table[i]) >> 4],   kHex[qRed(table[i]) & 15], kHex[qGreen(table[i]) >> 4],
                                   kHex[qGreen(table[i]) & 15], kHex[qBlue(table[i]) >> 4], kHex[qBlue(table[i]) & 15]};
                dict.append(c, 6);
            }
            dict += ">] /BitsPerComponent 1";
            // Bytes a row needs: 10 pixels take (10 + 7) / 8 = 2. QImage pads its scan lines to
            // four bytes, so rows are copied one by one without the padding.
            const size_t row = (size_t(wd) + 7) / 8;
            data.reserve(row * size_t(ht));
            for (int y = 0; y < ht; ++y) data.append(reinterpret_cast<const char*>(m.constScanLine(y)), row);
        } else if (source.isGrayscale() && !source.hasAlphaChannel()) {
            const QImage g = source.convertToFormat(QImage::Format_Grayscale8);
            dict += " /ColorSpace /DeviceGray /BitsPerComponent 8";
            for (int y = 0; y < ht; ++y) data.append(reinterpret_cast<const char*>(g.constScanLine(y)), size_t(wd));
        } else {
            // This format does not premultiply the colours by alpha, as PDF expects when the
            // opacity comes in a separate mask.
            const QImage c = source.convertToFormat(QImage::Format_ARGB32);
            dict += " /ColorSpace /DeviceRGB /BitsPerComponent 8";
            data.reserve(size_t(wd) * size_t(ht) * 3);
            std::string alpha;
            bool translucent = false;
            for (int y = 0; y < ht; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(c.constScanLine(y));
                for (int x = 0; x < wd; ++x) {
                    data += char(qRed(line[x]));
                    data += char(qGreen(line[x]));
                    data += char(qBlue(line[x]));
                    alpha += char(qAlpha(line[x]));
                    translucent |= qAlpha(line[x]) != 255;
                }
            }
            // The mask is written just for a picture with some pixel that is not opaque. It goes
            // out whole before the picture's own object begins, since objects cannot be nested.
            if (translucent) {
                smask = w_.reserve();
                w_.stream(smask,
                          " /Type /XObject /Subtype /Image /Width " + std::to_string(wd) + " /Height " +
                              std::to_string(ht) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                          deflate(alpha.data(), alpha.size(), Z_DEFAULT_COMPRESSION));
            }
        }
        if (smask) dict += " /SMask " + std::to_string(smask) + " 0 R";
        w_.stream(obj, dict + " /Filter /FlateDecode", deflate(data.data(), data.size(), Z_DEFAULT_COMPRESSION));
        return name;
    }

    // ---- page content (user space in millimetres from the top left)

    void fillColor(std::string& s, const QColor& c)
    {
        // The alpha is dropped from the comparison: transparency comes from the graphics state
        // beginAlpha() sets, not from the colour.
        const QRgb rgb = c.rgb() | 0xFF000000u;
        if (rgb == st_.fill) return;
        st_.fill = rgb;
        rgbOp(s, rgb, "rg\n");
    }
    void strokeColor(std::string& s, const QColor& c)
    {
        const QRgb rgb = c.rgb() | 0xFF000000u;
        if (rgb == st_.stroke) return;
        st_.stroke = rgb;
        rgbOp(s, rgb, "RG\n");
    }
    static void rgbOp(std::string& s, QRgb rgb, const char* op)
    {
        // Equal components are written with the shorter grey operator, small g for fills and
        // capital G for strokes: white is "1 g" instead of "1 1 1 rg".
        if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
            number(s, qRed(rgb) / 255.0);
            s += op[0] == 'r' ? "g\n" : "G\n";
            return;
        }
        number(s, qRed(rgb) / 255.0);
        number(s, qGreen(rgb) / 255.0);
        number(s, qBlue(rgb) / 255.0);
        s += op;
    }
    void lineWidth(std::string& s, double mm)
    {
        // Widths closer than a ten-thousandth of a millimetre count as equal; number() would write
        // three decimals anyway.
        if (std::abs(mm - st_.lineWidth) < 1e-4) return;
        st_.lineWidth = mm;
        number(s, mm);
        s += "w\n";
    }
    // Opens a partly transparent drawing (q ... Q); false for an invisible colour.
    bool beginAlpha(std::string& s, const QColor& c, bool& pushed)
    {
        // `pushed` tells the caller that a state was saved and must be closed with restore() after
        // drawing. Opaque colours save nothing, and an invisible colour draws nothing at all.
        pushed = false;
        if (c.alpha() == 255) return true;
        if (c.alpha() == 0) return false;
        alphas_.emplace(c.alpha(), 0);
        // Saved before the opacity is set, so that the restore brings the page back to opaque.
        save(s);
        s += "/A" + std::to_string(c.alpha()) + " gs\n";
        pushed = true;
        return true;
    }
    void save(std::string& s)
    {
        s += "q\n";
        // The record of what is set must follow q and Q. After Q the viewer returns to the older
        // colours, width and font, and an operator left out on the strength of the newer ones
        // would be missing.
        saved_.push_back(st_);
    }
    void restore(std::string& s)
    {
        s += "Q\n";
        st_ = saved_.back();
        saved_.pop_back();
    }
    static void rect(std::string& s, const QRectF& r)
    {
        number(s, r.x());
        number(s, r.y());
        number(s, r.width());
        number(s, r.height());
        s += "re\n";
    }
    void fillRect(std::string& s, const QRectF& r, const QColor& c)
    {
        bool pushed;
        if (!beginAlpha(s, c, pushed)) return;
        fillColor(s, c);
        rect(s, r);
        s += "f\n";
        if (pushed) restore(s);
    }
    static void segment(std::string& s, const QPointF& a, const QPointF& b)
    {
        number(s, a.x());
        number(s, a.y());
        s += "m ";
        number(s, b.x());
        number(s, b.y());
        s += "l\n";
    }
    void frame(std::string& s, const QRectF& r, const FrameSpec& f)
    {
        if (!f.any()) return;
        bool pushed;
        if (!beginAlpha(s, f.color, pushed)) return;
        strokeColor(s, f.color);
        // Frame widths are in points and the page in millimetres: 1 pt is 25.4 / 72 = 0.353 mm.
        // The lower limit of a tenth of a layout pixel keeps a width of 0 from vanishing.
        lineWidth(s, std::max(0.1 / kLayoutPxPerMm, f.width * 25.4 / 72.0));
        if (f.left) segment(s, r.topLeft(), r.bottomLeft());
        if (f.top) segment(s, r.topLeft(), r.topRight());
        if (f.right) segment(s, r.topRight(), r.bottomRight());
        if (f.bottom) segment(s, r.bottomLeft(), r.bottomRight());
        // The sides drawn are gathered in one path and stroked once.
        s += "S\n";
        if (pushed) restore(s);
    }

    // The glyphs of a laid-out text in its box (millimetres).
    void text(std::string& s, const TextLayout& layout, const QRectF& box, const QColor& color)
    {
        if (layout.runs.empty()) return;
        bool pushed;
        if (!beginAlpha(s, color, pushed)) return;
        if (layout.clip) {
            // A clip can only be undone by restoring the state, so it needs its own save, closed
            // after the decorations.
            save(s);
            rect(s, box);
            s += "W n\n";
        }
        fillColor(s, color);
        const double k = 1.0 / kLayoutPxPerMm;
        s += "BT\n";
        bool decorated = false;
        for (const QGlyphRun& run : layout.runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            if (glyphs.isEmpty() || positions.size() != glyphs.size()) continue;
            SizedFont& sf = sized(run.rawFont());
            Face& face = faces_[size_t(sf.face)];
            if (!face.drawable) {
                // The rest of the page is still made, but addPage() drops it once it sees this
                // flag.
                refused_ = true;
                continue;
            }
            // From here on the face belongs to the file, and writeFonts embeds it.
            if (!face.objFont) face.objFont = w_.reserve();
            if (sf.index != st_.font) {
                st_.font = sf.index;
                s += "/F" + std::to_string(sf.face) + ' ';
                number(s, sf.sizeMm);
                s += "Tf\n";
            }
            // Mode 2 fills and strokes the outlines; the stroke of 1/24 em in the text's colour is
            // what thickens a face without a bold style.
            const int mode = sf.synthBold ? 2 : 0;
            if (mode != st_.renderMode) {
                st_.renderMode = mode;
                s += mode ? "2 Tr\n" : "0 Tr\n";
            }
            if (sf.synthBold) {
                strokeColor(s, color);
                lineWidth(s, sf.sizeMm / 24.0);
            }
            decorated |= run.underline() || run.overline() || run.strikeOut();
            // One text operation per line of the run: glyph ids, moved
            // where the layout put them when the font's advance differs.
            qsizetype i = 0;
            while (i < glyphs.size()) {
                const double y = positions[i].y();
                // The page's y axis points down, so the text matrix turns it up again with -1, or
                // the glyphs would stand on their heads. The value 0.2126 leans them by about 12
                // degrees.
                s += "1 0 ";
                number(s, sf.synthItalic ? 0.2126 : 0);
                s += "-1 ";
                number(s, box.x() + positions[i].x() * k);
                number(s, box.y() + y * k);
                s += "Tm\n[<";
                // The pen follows, in millimetres from the box's left edge, where a viewer would
                // be after each glyph.
                double pen = positions[i].x() * k;
                for (; i < glyphs.size() && std::abs(positions[i].y() - y) < 1e-3; ++i) {
                    const unsigned g = glyphs[i] < unsigned(face.glyphs) ? glyphs[i] : 0;
                    // Marking takes the parts of a composite glyph along, which the embedded font
                    // needs to draw it.
                    if (!face.used[g]) markGlyph(face, g);
                    const double target = positions[i].x() * k;
                    // TJ takes corrections in thousandths of an em, and positive ones move left.
                    // At 4 mm with the pen at 10.00 and the target at 10.02 the result is -5,
                    // which moves the pen 0.02 mm to the right.
                    const long adjust = std::lround((pen - target) * 1000.0 / sf.sizeMm);
                    if (adjust != 0) {
                        s += "> ";
                        integer(s, adjust);
                        s += " <";
                        // The pen moves by the rounded correction and is not set to the target, so
                        // what rounding left over counts in the next comparison and errors do not
                        // add up along the line.
                        pen -= adjust * sf.sizeMm / 1000.0;
                    }
                    hex4(s, g);
                    pen += face.widths[g] * sf.sizeMm / 1000.0;
                }
                s += ">] TJ\n";
            }
        }
        s += "ET\n";
        // Lines cannot be drawn inside a text object, so they wait for ET. They still fall under
        // the text's clip and opacity.
        if (decorated) decorations(s, layout, box, color);
        // Undone in the reverse order of the saves: the clip first, then the opacity.
        if (layout.clip) restore(s);
        if (pushed) restore(s);
    }

    // Underline, overline and strike-out as lines, as the painter draws them.
    void decorations(std::string& s, const TextLayout& layout, const QRectF& box, const QColor& color)
    {
        const double k = 1.0 / kLayoutPxPerMm;
        strokeColor(s, color);
        for (const QGlyphRun& run : layout.runs) {
            if (!run.underline() && !run.overline() && !run.strikeOut()) continue;
            const QList<QPointF> positions = run.positions();
            if (positions.isEmpty()) continue;
            SizedFont& sf = sized(run.rawFont());
            const Face& face = faces_[size_t(sf.face)];
            const unsigned last = run.glyphIndexes().back();
            // A position is the left end of a glyph, so the line must run on by the last glyph's
            // advance to reach the end of the text.
            const double advance = last < unsigned(face.widths.size()) ? face.widths[last] * sf.sizeMm / 1000.0 : 0;
            const double x0 = box.x() + positions.front().x() * k, x1 = box.x() + positions.back().x() * k + advance;
            const double base = box.y() + positions.front().y() * k;
            lineWidth(s, std::max(1.0, sf.thickness) * k);
            // Flat ends keep the line to the exact width of the text. The square ends set at the
            // start of the page are put back after it, because State does not track the cap style.
            s += "0 J\n";
            auto line = [&](double y) { segment(s, QPointF(x0, y), QPointF(x1, y)); };
            // y grows downwards here: the underline is added to the baseline, while the other two
            // are subtracted to lie above it.
            if (run.underline()) line(base + sf.underlinePos * k);
            if (run.overline()) line(base - sf.ascent * k);
            if (run.strikeOut()) line(base - sf.xHeight * k / 2);
            s += "S\n2 J\n";
        }
    }

    void pageContent(const PreparedPage& page, std::string& s)
    {
        // Each page starts with the viewer's defaults, so nothing may be carried over from the
        // page before, the font included.
        st_ = State{};
        saved_.clear();
        const double ox = page.page.marginLeft, oy = page.page.marginTop;
        // Millimetres from the top left, as the pages are laid out.
        number(s, kPtPerMm);
        s += "0 0 ";
        // The negative scale and the page height as offset turn y around: the point (0, 0) in
        // millimetres lands at (0, 842) on an A4 page, its top left corner.
        number(s, -kPtPerMm);
        s += "0 ";
        number(s, pagePoints(page.page.height));
        // Square line ends fill the corners where two sides of a frame meet.
        s += "cm\n2 J\n";
        for (const auto& band : page.bands) {
            for (const auto& it : band.items) {
                // Items are placed relative to their band, and bands relative to the top margin.
                const QRectF r(ox + it.rect.left(), oy + band.top + it.rect.top(), it.rect.width(), it.rect.height());
                switch (it.kind) {
                case PreparedItem::Text: {
                    if (it.fill.isValid()) fillRect(s, r, it.fill);
                    // Half a millimetre is left free on each side of the text; the fill and the
                    // frame use the whole rectangle.
                    const QRectF inner = r.adjusted(0.5, 0, -0.5, 0);
                    if (it.laidOut) {
                        text(s, it.layout, inner, it.font.color);
                    } else if (!it.text.empty()) {
                        // A text with page markers, laid out now as the engine lays out the others.
                        text(s, layOutItemText(it, substitutePageMarkers(it.text, page.pageNo, page.totalPages)),
                             inner, it.font.color);
                    }
                    // Drawn after the fill and the text, so that neither covers it.
                    frame(s, r, it.frame);
                    break;
                }
                case PreparedItem::Box:
                    if (it.fill.isValid()) fillRect(s, r, it.fill);
                    frame(s, r, it.frame);
                    break;
                case PreparedItem::Line: {
                    bool pushed;
                    if (!beginAlpha(s, it.lineColor, pushed)) break;
                    strokeColor(s, it.lineColor);
                    lineWidth(s, std::max(0.1 / kLayoutPxPerMm, it.lineWidth * 25.4 / 72.0));
                    if (it.diagonal) segment(s, r.topLeft(), r.bottomRight());
                    else if (it.rect.width() >= it.rect.height()) segment(s, r.topLeft(), r.topRight());
                    else segment(s, r.topLeft(), r.bottomLeft());
                    s += "S\n";
                    if (pushed) restore(s);
                    break;
                }
                case PreparedItem::Picture: {
                    if (it.fill.isValid()) fillRect(s, r, it.fill);
                    if (!it.image.isNull()) {
                        QRectF target = r;
                        if (it.keepAspect) {
                            // The largest size of the same proportions that fits: a picture of 200
                            // x 100 in a square of 50 mm becomes 50 x 25, at the top left unless
                            // it is to be centred.
                            const QSizeF sz = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                            target = QRectF(r.topLeft(), sz);
                            if (it.center) target.moveCenter(r.center());
                        }
                        const int name = image(it.image);
                        s += "q ";
                        number(s, target.width());
                        s += "0 0 ";
                        // A picture fills a unit square with its top at 1, so on this page, where
                        // y points down, it is turned by a negative height and placed from its
                        // bottom edge.
                        number(s, -target.height());
                        number(s, target.x());
                        number(s, target.bottom());
                        // Plain q and Q suffice here, without save(): the matrix alone changes
                        // between them, and State does not track it.
                        s += "cm /Im" + std::to_string(name) + " Do Q\n";
                    }
                    frame(s, r, it.frame);
                    break;
                }
                case PreparedItem::Barcode: {
                    // The ground is painted white whatever lies below, so the bars keep their
                    // contrast.
                    fillRect(s, r, Qt::white);
                    QRectF area = r;
                    if (it.squareSymbol) {
                        const double side = std::min(r.width(), r.height());
                        area = QRectF(0, 0, side, side);
                        area.moveCenter(r.center());
                    }
                    if (!it.modules.empty()) {
                        fillColor(s, Qt::black);
                        // Module rectangles are fractions of the symbol's area, scaled here to
                        // millimetres. They form one path filled once, which keeps the content
                        // short.
                        for (const auto& m : it.modules)
                            rect(s, QRectF(area.left() + m.left() * area.width(), area.top() + m.top() * area.height(),
                                           m.width() * area.width(), m.height() * area.height()));
                        s += "f\n";
                    }
                    frame(s, r, it.frame);
                    break;
                }
                case PreparedItem::Chart:
                    break;   // reports with charts go through Qt's writer
                }
            }
        }
        // The page frame over the bands, as the preview draws it.
        if (page.page.frame) {
            FrameSpec f;
            f.left = f.top = f.right = f.bottom = true;
            frame(s, QRectF(ox, oy, page.page.width - ox - page.page.marginRight,
                            page.page.height - oy - page.page.marginBottom),
                  f);
        }
    }

    Writer w_;
    PdfInfo info_;
    std::function<const FontFacts*(const QRawFont&)> facts_;
    FontReader reader_;
    int catalog_ = 0, pages_ = 0, resources_ = 0, info_obj_ = 0;
    bool started_ = false, refused_ = false;
    Workers* workers_ = nullptr;
    size_t window_ = 1;
    // Pages in order, waiting for their compressed content; the front is the next to be written.
    std::deque<Done> done_;
    std::vector<int> kids_;
    std::vector<Face> faces_;
    std::deque<SizedFont> sizes_;    // a deque: references to it stay valid as fonts are added
    std::map<qint64, std::pair<int, int>> images_;   // cache key -> name, object
    // Opacities met on the pages, keyed by alpha; writeResources makes one graphics state for
    // each.
    std::map<int, int> alphas_;
    State st_;
    std::vector<State> saved_;
};

} // namespace

bool PdfWriter::write(const PreparedReport& report, QIODevice& out, const PdfInfo& info)
{
    Document d(out, info);
    // Asked before the first byte goes out, so on false the device is untouched and the caller can
    // turn to another writer.
    if (!d.drawsAll(report)) return false;
    // The pages are uncompressed and their contents compressed on the
    // workers while the contents are made here, in page order (fonts,
    // pictures and the texts laid out now are this thread's).
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int count = report.pageCount();
    // Short reports, up to four pages, start no worker. Otherwise one core is left for this
    // thread: 8 cores give 3 workers, 2 give 1 and a single core gives none.
    Workers workers(count > 4 ? std::min(3u, cores - 1) : 0u);
    d.begin(workers);
    const size_t window = workers.size() + 1;
    std::deque<std::future<QByteArray>> unpacked;
    int next = 0;
    for (int i = 0; i < count; ++i) {
        // Keeps a few pages unpacking ahead. They are queued in page order and one is taken per
        // turn, so the front belongs to page i.
        for (; next < count && unpacked.size() < window; ++next)
            unpacked.push_back(workers.run([&report, next] { return report.packedBands(next); }));
        const PreparedPage page = report.page(i, unpacked.front().get());
        unpacked.pop_front();
        d.addPage(page);
    }
    d.end();
    return true;
}

// ---- pages written as they are handed over

struct PdfPageStream::Impl {
    Impl(QIODevice& o, const PdfInfo& i) : out(o), info(i) {}

    // A page for the writer's thread, with the facts of the fonts it is
    // the first to use.
    struct Job {
        // The page and its new fonts travel together, so the writer knows a font before it meets a
        // glyph of it.
        PreparedPage page;
        std::vector<FontFacts> facts;
    };

    // The writer's thread: contents made in page order, fonts known by the
    // facts that came with the pages.
    void run()
    {
        std::vector<FontFacts> known;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        Workers workers(std::min(2u, cores - 1));
        // Finds a font by comparison alone and asks nothing of its engine, which belongs to the
        // other thread. The pointer is used within sized(), before `known` can grow and move its
        // elements.
        Document doc(out, info, [&known](const QRawFont& raw) -> const FontFacts* {
            for (const FontFacts& f : known)
                if (f.raw == raw) return &f;
            return nullptr;
        });
        try {
            for (;;) {
                Job job;
                {
                    std::unique_lock lock(mutex);
                    work.wait(lock, [this] { return !queue.empty() || closing || stopping; });
                    // An abandoned stream drops the pages still waiting; `closing`, in contrast,
                    // lets them all be written first.
                    if (stopping) return;
                    // Awake with an empty queue and not stopping means that finish() was called
                    // and the last page is done.
                    if (queue.empty()) break;
                    job = std::move(queue.front());
                    queue.pop_front();
                }
                // A place in the queue is free again; the lock is already released, so add() can
                // go on at once.
                room.notify_one();
                for (FontFacts& f : job.facts) known.push_back(std::move(f));
                // Started by the first page, so a stream that got none writes nothing, not even
                // the header.
                if (!doc.started()) doc.begin(workers);
                if (!doc.addPage(job.page)) {
                    // Turns away further pages. `stopping` is not needed, as this thread ends by
                    // itself on the next line.
                    stop(false);
                    return;
                }
            }
            if (doc.started()) {
                doc.end();
                std::lock_guard lock(mutex);
                written = true;
            }
        } catch (...) {
            // An exception must not leave the thread function, which would end the program. It is
            // kept for finish() to throw on the caller's thread.
            std::lock_guard lock(mutex);
            error = std::current_exception();
            refused = true;
            // add() may be waiting for room that this thread will not make any more.
            room.notify_all();
        }
    }

    // No page is taken any more (refused, failed or abandoned).
    void stop(bool abandon)
    {
        // The flags change under the mutex so that a thread about to wait cannot miss them; both
        // conditions are signalled because either side may be asleep.
        std::lock_guard lock(mutex);
        refused = true;
        if (abandon) stopping = true;
        work.notify_all();
        room.notify_all();
    }

    void join()
    {
        // No thread exists until the first page is added, and none is left after an earlier join;
        // both cases pass here without effect.
        if (thread.joinable()) thread.join();
    }

    // A text laid out only when drawn (it holds page markers) is laid out
    // now, with its page's numbers, as the engine lays out the others: the
    // writer's thread lays nothing out.
    void layOutMarkers(PreparedPage& page)
    {
        for (auto& band : page.bands)
            for (auto& it : band.items) {
                if (it.kind != PreparedItem::Text || it.laidOut || it.text.empty()) continue;
                it.layout = layOutItemText(it, substitutePageMarkers(it.text, page.pageNo, page.totalPages), &markers);
                // pageContent then takes the ready layout and does not lay the text out on the
                // writer's thread.
                it.laidOut = true;
            }
    }

    // The facts of the fonts no page handed over used before.
    std::vector<FontFacts> newFonts(const PreparedPage& page)
    {
        std::vector<FontFacts> facts;
        for (const auto& band : page.bands)
            for (const auto& it : band.items) {
                // Has to run after layOutMarkers(), or the fonts of texts with page markers would
                // be missed and the writer would refuse the page.
                if (it.kind != PreparedItem::Text || !it.laidOut) continue;
                for (const QGlyphRun& run : it.layout.runs) {
                    const QRawFont raw = run.rawFont();
                    if (std::find(seen.begin(), seen.end(), raw) != seen.end()) continue;
                    seen.push_back(raw);
                    facts.push_back(reader.read(raw));
                }
            }
        return facts;
    }

    // The limit makes add() wait when pages come faster than they are written, so memory does not
    // grow with the report.
    static constexpr size_t kWaiting = 4;   // pages handed over and not yet taken by the writer

    // Held by reference: the device must live until the writer's thread has been joined.
    QIODevice& out;
    PdfInfo info;
    // The preparing thread's: the fonts whose facts went to the writer
    // (kept until the writer ends, so their engines die on their own thread).
    FontReader reader;
    std::vector<QRawFont> seen;
    TextLayoutCache markers;
    // Shared, under the mutex.
    std::mutex mutex;
    // `work` wakes the writer for a page or a change of flags; `room` wakes add() when a place is
    // free or pages are no longer taken.
    std::condition_variable work, room;
    std::deque<Job> queue;
    // closing: no more pages come, write what waits. stopping: leave the waiting pages. refused:
    // add() answers false. written: the end of the file went out.
    bool closing = false, stopping = false, refused = false, written = false;
    std::exception_ptr error;
    std::thread thread;
};

PdfPageStream::PdfPageStream(QIODevice& out, const PdfInfo& info) : d_(std::make_unique<Impl>(out, info)) {}

PdfPageStream::~PdfPageStream()
{
    // Without a finish() before it, this abandons the file: waiting pages are dropped, and the
    // join keeps the thread from outliving the members it uses.
    d_->stop(true);
    d_->join();
}

// Prepares the page on the caller's thread and queues it, waiting when the queue is full. False
// means that the stream takes no more pages.
bool PdfPageStream::add(PreparedPage page)
{
    {
        std::lock_guard lock(d_->mutex);
        // An early look that spares the layout and font work when the writer has already given up.
        if (d_->refused) return false;
    }
    for (const auto& band : page.bands)
        for (const auto& it : band.items)
            if (it.kind == PreparedItem::Chart) {
                d_->stop(true);   // charts go through Qt's writer
                return false;
            }
    // The layout comes first, because it adds glyph runs whose fonts newFonts() must collect.
    d_->layOutMarkers(page);
    std::vector<FontFacts> facts = d_->newFonts(page);
    Impl::Job job{std::move(page), std::move(facts)};
    {
        std::unique_lock lock(d_->mutex);
        // `refused` is part of the condition because a writer that failed makes no more room, and
        // the wait would not end.
        d_->room.wait(lock, [this] { return d_->refused || d_->queue.size() < Impl::kWaiting; });
        // Tested again, as the writer may have failed while the page was prepared or waited for
        // room.
        if (d_->refused) return false;
        d_->queue.push_back(std::move(job));
    }
    d_->work.notify_one();
    // The first page starts the thread, which finds it already in the queue.
    if (!d_->thread.joinable()) d_->thread = std::thread([this] { d_->run(); });
    return true;
}

// Lets the writer empty the queue and end the file, then reports the outcome. With no page added
// there was no thread, nothing was written and the answer is false.
bool PdfPageStream::finish()
{
    {
        std::lock_guard lock(d_->mutex);
        d_->closing = true;
    }
    d_->work.notify_all();
    d_->join();
    std::lock_guard lock(d_->mutex);
    // Taken out as it is thrown, so a second call does not throw the same error again.
    if (d_->error) std::rethrow_exception(std::exchange(d_->error, nullptr));
    return d_->written && !d_->refused;
}

// Gives the inside of the information dictionary without its brackets, which begin() adds. Each
// entry starts with a space, and title "Oi" gives " /Title <FEFF004F0069>".
std::string pdfInfoEntries(const PdfInfo& info)
{
    std::string s;
    auto add = [&](const char* key, const std::string& v) {
        // Fields left empty are omitted, not written as empty strings.
        if (!v.empty()) s += std::string(" /") + key + " " + pdfText(v);
    };
    add("Title", info.title);
    add("Author", info.author);
    add("Subject", info.subject);
    add("Keywords", info.keywords);
    add("Creator", info.creator);
    add("Producer", info.producer);
    return s;
}

} // namespace platform::report
