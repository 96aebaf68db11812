// Where the files the program ships and only reads are found: the
// authority's schemas ("Schemas/") and the print templates ("Report/").
// They sit beside the executable (as the build leaves them), or in the
// installed data folder (<prefix>/share/trandor for <prefix>/bin/<program>).
// The home folder holds what the user and the program write; a print
// template the user puts in the home's "Report/" is taken before the
// shipped one, so a document still prints when the home has none.
#pragma once
#include <filesystem>
#include <vector>

namespace trandor {

// The folders that may hold the shipped files, in the order they are looked
// at, for a program in `pastaExecutavel`.
std::vector<std::filesystem::path> PastasDoPrograma(const std::filesystem::path& pastaExecutavel);

// The shipped file or folder `relativo` ("Schemas", "Report/DACTE_RETRATO.json")
// of the program in `pastaExecutavel`: under the first folder above that has
// it; when none has it, its place beside the executable (what a message names).
std::filesystem::path ArquivoDoPrograma(const std::filesystem::path& relativo,
                                        const std::filesystem::path& pastaExecutavel);
// The same for the running program.
std::filesystem::path ArquivoDoPrograma(const std::filesystem::path& relativo);

// A shipped file the user may replace: `home / relativo` when it exists,
// else the shipped one.
std::filesystem::path ArquivoDoUsuarioOuDoPrograma(const std::filesystem::path& home,
                                                   const std::filesystem::path& relativo);

} // namespace trandor
