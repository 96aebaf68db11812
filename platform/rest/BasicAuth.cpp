#include "platform/rest/BasicAuth.h"

namespace platform::rest {

namespace {
int b64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::optional<std::string> base64Decode(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = b64Value(c);
        if (v < 0)
            return std::nullopt;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

std::optional<Credentials> parseBasicAuthorization(std::string_view h)
{
    while (!h.empty() && h.front() == ' ')
        h.remove_prefix(1);
    if (h.size() < 6)
        return std::nullopt;
    std::string scheme(h.substr(0, 5));
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "basic" || h[5] != ' ')
        return std::nullopt;
    h.remove_prefix(6);
    while (!h.empty() && h.front() == ' ')
        h.remove_prefix(1);
    while (!h.empty() && h.back() == ' ')
        h.remove_suffix(1);
    auto decoded = base64Decode(h);
    if (!decoded)
        return std::nullopt;
    size_t colon = decoded->find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return Credentials{decoded->substr(0, colon), decoded->substr(colon + 1)};
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // Compare over the longer length so the time depends on neither content
    // nor where the first difference lies.
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

bool RestAccount::accepts(const Credentials& c) const
{
    if (user_.empty())
        return false;
    bool u = constantTimeEquals(c.user, user_);
    bool p = constantTimeEquals(c.password, password_);
    return u & p;
}

bool RestAccount::acceptsHeader(const std::string* authorization) const
{
    if (!authorization)
        return false;
    if (!header_.empty() && constantTimeEquals(*authorization, header_))
        return true;
    auto c = parseBasicAuthorization(*authorization);
    return c && accepts(*c);
}

} // namespace platform::rest
