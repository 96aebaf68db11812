// The program's home folder ("ExeDiretorio"): settings, Config/, Backups/,
// exports, XML/, Report/ and the rest live under it. Chosen, in order, from
//   1. the command-line option "--home DIR" (or "--home=DIR"),
//   2. the environment variable the program names (TRANDOR_HOME, TRANDOR_SERVER_HOME),
//   3. the folder of the executable, when the program may write there,
//   4. $XDG_DATA_HOME/<name> (~/.local/share/<name> when the variable is unset).
// The folder is created when missing.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trandor {

// The value of "--home" in the arguments, if any.
std::optional<std::filesystem::path> HomeArgument(int argc, const char* const* argv);

// Folder of the running executable (/proc/self/exe).
std::filesystem::path ExecutableFolder();

// Resolves and creates the home folder; absolute path, no trailing separator.
// Throws std::runtime_error when no folder can be used.
std::filesystem::path ResolveExeDiretorio(int argc, const char* const* argv, std::string_view envVar,
                                          std::string_view xdgName);

// The same choice from explicit inputs (what the overload above reads from
// the process).
struct HomeSources {
    std::optional<std::filesystem::path> homeArgument;
    std::optional<std::string> envValue;         // value of the program's variable
    std::filesystem::path exeFolder;
    std::optional<std::string> xdgDataHome;      // value of XDG_DATA_HOME
    std::optional<std::string> userHome;         // value of HOME
};
std::filesystem::path ResolveExeDiretorio(const HomeSources& sources, std::string_view xdgName);

} // namespace trandor
