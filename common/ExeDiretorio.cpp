// Resolution of the program's home folder.
#include "common/ExeDiretorio.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace trandor {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both give nullopt, so an empty setting falls through to the
// next source.
std::optional<std::string> env(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

fs::path ready(const fs::path& dir)
{
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (ec) abs = dir;
    // Removes "." and ".." from the text without looking at the disk. A trailing separator
    // survives this step, so the next line drops it: "/a/b/" becomes "/a/b", while the root stays
    // as it is.
    abs = abs.lexically_normal();
    if (abs.has_filename() == false && abs.has_parent_path() && abs != abs.root_path()) abs = abs.parent_path();
    fs::create_directories(abs, ec);
    // Success is judged by the folder being there, not by ec, which only adds detail to the
    // message.
    if (!fs::is_directory(abs))
        throw std::runtime_error("Não foi possível criar a pasta " + abs.string() + (ec ? ": " + ec.message() : ""));
    return abs;
}

} // namespace

// The first option with a non-empty value wins. A "--home" at the end of the arguments, or
// followed by an empty one, is skipped.
std::optional<fs::path> HomeArgument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i] ? argv[i] : "";
        if (a == "--home" && i + 1 < argc && argv[i + 1] && *argv[i + 1]) return fs::path(argv[i + 1]);
        if (a.rfind("--home=", 0) == 0 && a.size() > 7) return fs::path(std::string(a.substr(7)));
    }
    return std::nullopt;
}

fs::path ExecutableFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current folder stands in.
    if (ec) return fs::current_path();
    return exe.parent_path();
}

fs::path ResolveExeDiretorio(const HomeSources& s, std::string_view xdgName)
{
    if (s.homeArgument && !s.homeArgument->empty()) return ready(*s.homeArgument);
    if (s.envValue && !s.envValue->empty()) return ready(*s.envValue);
    // The folder must already exist and be writable; otherwise the choice moves on to the data
    // folders.
    if (!s.exeFolder.empty() && fs::is_directory(s.exeFolder) && ::access(s.exeFolder.c_str(), W_OK) == 0)
        return ready(s.exeFolder);
    fs::path base;
    if (s.xdgDataHome && !s.xdgDataHome->empty()) base = *s.xdgDataHome;
    else if (s.userHome && !s.userHome->empty()) base = fs::path(*s.userHome) / ".local" / "share";
    else throw std::runtime_error("Nenhuma pasta disponível para os arquivos do programa (use --home)");
    return ready(base / std::string(xdgName));
}

fs::path ResolveExeDiretorio(int argc, const char* const* argv, std::string_view envVar, std::string_view xdgName)
{
    HomeSources s;
    s.homeArgument = HomeArgument(argc, argv);
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    s.envValue = env(std::string(envVar).c_str());
    s.exeFolder = ExecutableFolder();
    s.xdgDataHome = env("XDG_DATA_HOME");
    s.userHome = env("HOME");
    return ResolveExeDiretorio(s, xdgName);
}

} // namespace trandor
