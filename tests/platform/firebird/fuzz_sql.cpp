// Fuzz target: the script splitter and the parameter parser take any text
// without crashing; parsing the parsed text again finds the same number of
// parameters, all positional; statement lines never go backwards.
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace platform::firebird;
    try {
        auto parsed = parseParameters(text);
        auto again = parseParameters(parsed.sql);
        if (again.occurrences.size() != parsed.occurrences.size())
            std::abort();
        for (const auto& name : again.occurrences)
            if (!name.empty())
                std::abort();
    } catch (const FirebirdError&) {
    }
    try {
        int line = 0;
        for (const auto& s : splitScript(text)) {
            if (s.text.empty() || s.line < line)
                std::abort();
            line = s.line;
        }
    } catch (const FirebirdError&) {
    }
    return 0;
}
