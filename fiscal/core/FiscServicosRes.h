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

// The sample of the services file of the resource, as the program ships it
// beside the client ("FiscCTeServicos.ini", …): comments that say what the
// file is for, where it goes, its sections and keys and an example, then
// the whole built-in table (a file in the client's home replaces it whole).
// nullopt when there is no such resource.
std::optional<std::string> ExemploArquivoServicos(std::string_view nome);

} // namespace fisc
