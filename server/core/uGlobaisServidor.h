// The server's folders, computed once at start from its home folder (the
// "folder of the program" of the original) and never changed afterwards,
// and the routines that create them.
#pragma once
#include <filesystem>
#include <optional>

namespace trandor::server {

struct DiretoriosServidor {
    std::filesystem::path ExeDiretorio;      // the home folder
    std::filesystem::path DirRemessa;        // "Remessa"
    std::filesystem::path DirBackups;        // "Backups"
    std::filesystem::path DirConfig;         // "Config"
    std::filesystem::path DirRetorno;        // "Retorno"
    std::filesystem::path DirTemporarios;    // "Temporários"
    std::filesystem::path DirExportacoes;    // "Exportações"
    std::filesystem::path DirXMLRejeitadas;  // "XML/Rejeitadas"

    static DiretoriosServidor de(const std::filesystem::path& home);
    std::filesystem::path arquivoBD() const { return ExeDiretorio / "BD.ini"; }
};

// The home folder: `argumento` (--home), else $TRANDOR_SERVER_HOME, else the
// program's folder when writable, else $XDG_DATA_HOME/trandor-server
// (~/.local/share/trandor-server).
std::filesystem::path ResolveHomeServidor(const std::optional<std::filesystem::path>& argumento);

// Creates the folder with its missing parents (two attempts); false when the
// creation failed.
bool ForcaDiretorio(const std::filesystem::path& pasta);

// Ensures the seven server folders exist, in the order Remessa, Backups,
// Retorno, Temporários, Exportações, XML/Rejeitadas, Config, each (and XML)
// open to its owner only, also when an older start made it open to others.
// Failures are ignored.
void CriaDiretoriosServidor(const DiretoriosServidor& d);

// What the server writes is its owner's only: an existing file becomes
// 0600, a folder 0700 (the engine makes its database files 0660, an older
// start may have left folders 0755). Nothing when the path is missing;
// failures are ignored.
void SoDoDono(const std::filesystem::path& caminho);

// The process's file-creation mask for the server: whatever the caller's
// umask, what it creates is open to its owner only (077).
void MascaraSoDoDono();

} // namespace trandor::server
