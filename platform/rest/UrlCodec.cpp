/*
 * Decodes the two halves of a request target. percentDecode and formDecode share one loop, decode,
 * and differ only in how it treats '+'. splitPath and queryFields look for their separators in the
 * raw text and decode each piece afterwards, so an escaped separator never splits.
 */
#include "platform/rest/UrlCodec.h"

namespace platform::rest {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 lies outside 0..15, so decode can tell a bad digit from a zero one.
    return -1;
}

std::string decode(std::string_view s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Both digits must exist: "%4" at the end of the text is copied as it is. "%2F" gives 2 *
        // 16 + 15 = 47, which is '/'.
        if (c == '%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

} // namespace

std::string percentDecode(std::string_view s) { return decode(s, false); }
std::string formDecode(std::string_view s) { return decode(s, true); }

std::vector<std::string> splitPath(std::string_view raw)
{
    std::vector<std::string> out;
    if (!raw.empty() && raw.front() == '/')
        raw.remove_prefix(1);
    size_t pos = 0;
    for (;;) {
        size_t slash = raw.find('/', pos);
        if (slash == std::string_view::npos) {
            // The last piece is added even when empty, so "" and "/" both give one empty segment.
            out.push_back(percentDecode(raw.substr(pos)));
            break;
        }
        out.push_back(percentDecode(raw.substr(pos, slash - pos)));
        pos = slash + 1;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> queryFields(std::string_view raw)
{
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos < raw.size()) {
        size_t amp = raw.find('&', pos);
        if (amp == std::string_view::npos)
            amp = raw.size();
        std::string_view field = raw.substr(pos, amp - pos);
        // Empty fields are dropped: "a=1&&b=2" gives two pairs.
        if (!field.empty()) {
            // Only the first '=' splits, so "a=b=c" gives "a" and "b=c".
            size_t eq = field.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(formDecode(field), std::string());
            else
                out.emplace_back(formDecode(field.substr(0, eq)), formDecode(field.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return out;
}

} // namespace platform::rest
