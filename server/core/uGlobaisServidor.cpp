#include "server/core/uGlobaisServidor.h"

#include <unistd.h>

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
    std::error_code ec;
    if (argumento && !argumento->empty())
        return fs::absolute(*argumento, ec);
    if (const char* env = std::getenv("TRANDOR_SERVER_HOME"); env && *env)
        return fs::absolute(env, ec);
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        fs::path dir = exe.parent_path();
        if (::access(dir.c_str(), W_OK) == 0)
            return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "trandor-server";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "trandor-server";
}

bool ForcaDiretorio(const fs::path& pasta)
{
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        std::error_code ec;
        if (fs::is_directory(pasta, ec))
            return true;
        fs::create_directories(pasta, ec);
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
}

} // namespace trandor::server
