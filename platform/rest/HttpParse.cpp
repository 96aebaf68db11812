#include "platform/rest/HttpParse.h"

#include <cctype>
#include <charconv>

namespace platform::rest {

bool iequalsAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool containsToken(std::string_view list, std::string_view token)
{
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos)
            comma = list.size();
        if (iequalsAscii(trimBlanks(list.substr(pos, comma - pos)), token))
            return true;
        pos = comma + 1;
    }
    return false;
}

void parseRequestLine(std::string_view line, std::size_t maxTarget, HttpRequest& req)
{
    size_t sp1 = line.find(' ');
    size_t sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1)
        throw HttpParseError{400};
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    if (target.size() > maxTarget)
        throw HttpParseError{414};
    if (method.empty() || target.empty() || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        throw HttpParseError{400};
    if (target.substr(0, 7) == "http://" || target.substr(0, 8) == "https://") {
        size_t slash = target.find('/', target.find("//") + 2);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    size_t q = target.find('?');
    req.method.assign(method);
    req.version.assign(version);
    req.path.assign(target.substr(0, q));
    if (q == std::string_view::npos)
        req.query.clear();
    else
        req.query.assign(target.substr(q + 1));
}

void parseHeaderLine(std::string_view line, HttpRequest& req)
{
    if (line.empty() || line[0] == ' ' || line[0] == '\t')
        throw HttpParseError{400};
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        throw HttpParseError{400};
    std::string_view name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string_view::npos)
        throw HttpParseError{400};
    req.headers.emplace_back(std::string(name), std::string(trimBlanks(line.substr(colon + 1))));
}

std::size_t contentLength(const HttpRequest& req)
{
    const std::string* cl = req.header("Content-Length");
    if (!cl)
        return 0;
    size_t n = 0;
    std::string_view v = trimBlanks(*cl);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || v.empty())
        throw HttpParseError{400};
    for (const auto& [k, other] : req.headers)
        if (iequalsAscii(k, "Content-Length") && trimBlanks(other) != v)
            throw HttpParseError{400};
    return n;
}

std::size_t chunkSize(std::string_view v)
{
    size_t semi = v.find(';');
    if (semi != std::string_view::npos)
        v = v.substr(0, semi);
    v = trimBlanks(v);
    size_t n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n, 16);
    if (ec != std::errc() || p != v.data() + v.size() || v.empty())
        throw HttpParseError{400};
    return n;
}

} // namespace platform::rest
