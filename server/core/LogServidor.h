// The server's log: each line goes to stderr and, once a file is set, to
// the log file under the home folder, with date and time. Secrets never
// reach it: callers log names of files and keys, never values of secrets.
// The log file, like every file the server writes about its own work
// (settings, query dumps in "Temporários"), is readable by its owner only.
// A line the file cannot take (a full disk) is lost for the file only: the
// file is opened again for the next lines, and the first that goes through
// comes after a line saying how many were lost, from when, and why.
#pragma once
#include <filesystem>
#include <string_view>

namespace trandor::server {

// Creates the file empty and owner-only (0600) when missing; makes an
// existing one owner-only. False when it cannot be created.
bool ArquivoSoDoDono(const std::filesystem::path& arquivo);
// Writes the whole file, owner-only. False when it cannot.
bool GravaArquivoSoDoDono(const std::filesystem::path& arquivo, std::string_view conteudo);

void DefineArquivoLog(const std::filesystem::path& arquivo);   // empty path: stderr only
void LogInfo(std::string_view texto);
void LogErro(std::string_view texto);
// Turns the stderr copy off (tests keep their output quiet); the file stays.
void SilenciaLogConsole(bool silencia);

} // namespace trandor::server
