/*
 * Builds the server's folder paths from one home folder, finds that home, and creates the folders
 * closed to other users. The paths are computed without touching the disk; a later step creates
 * them and then corrects the permissions of each, while the process mask covers what is created
 * afterwards.
 */
#include "server/core/uGlobaisServidor.h"

#include "common/ExeDiretorio.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace trandor::server {

DiretoriosServidor DiretoriosServidor::de(const fs::path& home)
{
    DiretoriosServidor d;
    d.ExeDiretorio = home;
    d.DirRemessa = home / "Remessa";
    d.DirBackups = home / "Backups";
    d.DirConfig = home / "Config";
    d.DirRetorno = home / "Retorno";
    d.DirTemporarios = home / "Temporários";
    d.DirExportacoes = home / "Exportações";
    d.DirXMLRejeitadas = home / "XML" / "Rejeitadas";
    return d;
}

fs::path ResolveHomeServidor(const std::optional<fs::path>& argumento)
{
    auto env = [](const char* nome) -> std::optional<std::string> {
        const char* v = std::getenv(nome);
        // A variable set to an empty text counts as not set.
        if (!v || !*v) return std::nullopt;
        return std::string(v);
    };
    HomeSources s;
    s.homeArgument = argumento;
    s.envValue = env("TRANDOR_SERVER_HOME");
    s.exeFolder = ExecutableFolder();
    s.xdgDataHome = env("XDG_DATA_HOME");
    s.userHome = env("HOME");
    return ResolveExeDiretorio(s, "trandor-server");
}

bool ForcaDiretorio(const fs::path& pasta)
{
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        std::error_code ec;
        if (fs::is_directory(pasta, ec))
            return true;
        fs::create_directories(pasta, ec);
        // An error still counts as success when the folder is there after all, as when another
        // process made it in between.
        if (!ec || fs::is_directory(pasta))
            return true;
    }
    return false;
}

void CriaDiretoriosServidor(const DiretoriosServidor& d)
{
    for (const fs::path* p : {&d.DirRemessa, &d.DirBackups, &d.DirRetorno, &d.DirTemporarios,
                              &d.DirExportacoes, &d.DirXMLRejeitadas, &d.DirConfig})
        (void)ForcaDiretorio(*p);
    // XML is listed on its own because SoDoDono changes just the path it gets, neither its parents
    // nor its contents.
    for (const fs::path& p : {d.DirRemessa, d.DirBackups, d.DirRetorno, d.DirTemporarios, d.DirExportacoes,
                              d.DirXMLRejeitadas.parent_path(), d.DirXMLRejeitadas, d.DirConfig})
        SoDoDono(p);
}

void SoDoDono(const fs::path& caminho)
{
    struct stat st {};
    // Never through a link: only what is there itself.
    if (caminho.empty() || ::lstat(caminho.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // The mask includes the setuid, setgid and sticky bits, so 02700 also counts as different.
        if ((st.st_mode & 07777) != 0700)
            ::chmod(caminho.c_str(), 0700);
    } else if (S_ISREG(st.st_mode)) {
        if ((st.st_mode & 07777) != 0600)
            ::chmod(caminho.c_str(), 0600);
    }
}

// The mask belongs to the whole process and only removes bits: a file asked for as 0666 comes out
// 0600.
void MascaraSoDoDono()
{
    ::umask(077);
}

} // namespace trandor::server
