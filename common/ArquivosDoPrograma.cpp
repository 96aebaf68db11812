// Lookup of the files the program ships.
#include "common/ArquivosDoPrograma.h"

#include "common/ExeDiretorio.h"

#include <system_error>

namespace trandor {

namespace fs = std::filesystem;

// The executable's own folder comes first and so wins when both hold the file. For /opt/x/bin the
// second is /opt/x/share/trandor.
std::vector<fs::path> PastasDoPrograma(const fs::path& pastaExecutavel)
{
    std::vector<fs::path> pastas{pastaExecutavel};
    // <prefix>/bin/<program> reads <prefix>/share/trandor.
    if (pastaExecutavel.has_parent_path())
        pastas.push_back((pastaExecutavel.parent_path() / "share" / "trandor").lexically_normal());
    return pastas;
}

fs::path ArquivoDoPrograma(const fs::path& relativo, const fs::path& pastaExecutavel)
{
    for (const fs::path& pasta : PastasDoPrograma(pastaExecutavel)) {
        // With the error_code form, a folder that cannot be examined counts as not having the file
        // instead of throwing.
        std::error_code ec;
        if (fs::exists(pasta / relativo, ec))
            return pasta / relativo;
    }
    return pastaExecutavel / relativo;
}

fs::path ArquivoDoPrograma(const fs::path& relativo) { return ArquivoDoPrograma(relativo, ExecutableFolder()); }

fs::path ArquivoDoUsuarioOuDoPrograma(const fs::path& home, const fs::path& relativo)
{
    std::error_code ec;
    // An empty home would make the path relative to the current directory. A folder bearing the
    // file's name does not replace the shipped file.
    if (!home.empty() && fs::is_regular_file(home / relativo, ec))
        return home / relativo;
    return ArquivoDoPrograma(relativo);
}

} // namespace trandor
