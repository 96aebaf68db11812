// Windows-1252 <-> UTF-8 conversion tables and UTF-8 decoding.
#include "common/Cp1252.h"

namespace trandor {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Lies above the last Unicode code point, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Strict decode: kInvalid on any malformed sequence (pos then advances one byte).
char32_t decodeStrict(std::string_view s, size_t& pos)
{
    // The caller guarantees pos < s.size(); the first byte is read unchecked.
    const unsigned char c0 = static_cast<unsigned char>(s[pos]);
    if (c0 < 0x80) { ++pos; return c0; }
    int len;
    char32_t cp;
    char32_t min;
    // min is the smallest code point that needs this length. C0 80 would decode to 0, below 0x80,
    // and is refused later as overlong.
    if ((c0 & 0xE0) == 0xC0) { len = 2; cp = c0 & 0x1F; min = 0x80; }
    else if ((c0 & 0xF0) == 0xE0) { len = 3; cp = c0 & 0x0F; min = 0x800; }
    else if ((c0 & 0xF8) == 0xF0) { len = 4; cp = c0 & 0x07; min = 0x10000; }
    else { ++pos; return kInvalid; }
    // A sequence cut off by the end of the text is invalid, and only its first byte is passed
    // over.
    if (pos + len > s.size()) { ++pos; return kInvalid; }
    for (int i = 1; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) { ++pos; return kInvalid; }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return kInvalid; }
    pos += len;
    return cp;
}

} // namespace

void appendUtf8(std::string& out, char32_t cp)
{
    // The caller passes a valid code point; this only picks the length, so 0xE7 becomes C3 A7.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t decodeUtf8(std::string_view text, size_t& pos)
{
    char32_t cp = decodeStrict(text, pos);
    // A real U+FFFD in the text gives the same result as a bad byte; isValidUtf8 tells them apart.
    return cp == kInvalid ? char32_t(0xFFFD) : cp;
}

bool isValidUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size())
        if (decodeStrict(text, pos) == kInvalid) return false;
    return true;
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // Only an estimate: a byte from 0x80 up grows to two or three, and the string expands if
    // needed.
    out.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c < 0xA0) appendUtf8(out, kHigh[c - 0x80]);
        else appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        // A malformed sequence is passed byte by byte, so a cut-off E2 82 yields two replacements,
        // while a valid character with no place in the page yields one.
        const char32_t cp = decodeStrict(text, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
        } else {
            char byte = replacement;
            if (cp != kInvalid) {
                // Reverse search of the table: U+20AC is entry 0 and becomes 0x80. The undefined
                // bytes are listed as their own C1 controls, so each byte turned into UTF-8 comes
                // back unchanged.
                for (int i = 0; i < 32; ++i)
                    if (kHigh[i] == cp) { byte = static_cast<char>(0x80 + i); break; }
            }
            out += byte;
        }
    }
    return out;
}

} // namespace trandor
