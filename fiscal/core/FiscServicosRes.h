// The services INI texts embedded in the program, looked up by resource name
// without regard to case: "FISCCTESERVICOS" (CT-e, CT-e OS, GTV-e),
// "ZEDUDODIZODIVADU" (MDF-e) and "FISCANESERVICOS" (insurers).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fisc {

// The INI text (CR LF line ends) of the resource; nullopt when there is none.
std::optional<std::string> RecursoServicos(std::string_view nome);

} // namespace fisc
