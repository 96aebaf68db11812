// The server's log: each line goes to stderr and, once a file is set, to
// the log file under the home folder, with date and time. Secrets never
// reach it: callers log names of files and keys, never values of secrets.
#pragma once
#include <filesystem>
#include <string_view>

namespace trandor::server {

void DefineArquivoLog(const std::filesystem::path& arquivo);   // empty path: stderr only
void LogInfo(std::string_view texto);
void LogErro(std::string_view texto);
// Turns the stderr copy off (tests keep their output quiet); the file stays.
void SilenciaLogConsole(bool silencia);

} // namespace trandor::server
