// Fuzz target: the decoding of a request target (path segments split before
// decoding, query fields in the order sent) takes any text; decoding never
// lengthens a text, and a path without escapes splits into exactly its
// pieces between slashes.
#include "platform/rest/UrlCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace platform::rest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (percentDecode(text).size() > text.size() || formDecode(text).size() > text.size())
        std::abort();
    auto segments = splitPath(text);
    if (text.find('%') == std::string_view::npos) {
        std::string joined;
        for (size_t i = 0; i < segments.size(); ++i)
            joined += (i ? "/" : "") + segments[i];
        std::string_view expected = text;
        if (!expected.empty() && expected.front() == '/')
            expected.remove_prefix(1);
        if (joined != expected)
            std::abort();
    }
    size_t bytes = 0;
    for (const auto& [name, value] : queryFields(text))
        bytes += name.size() + value.size();
    if (bytes > text.size())
        std::abort();
    return 0;
}
