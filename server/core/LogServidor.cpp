#include "server/core/LogServidor.h"

#include "common/DateTime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace trandor::server {

namespace {
std::mutex g_mutex;
std::ofstream g_arquivo;
bool g_silencio = false;

void escreve(const char* nivel, std::string_view texto)
{
    std::string linha = trandor::DateTime::now().formatBr() + " " + nivel + " " + std::string(texto) + "\n";
    std::lock_guard lk(g_mutex);
    if (!g_silencio) {
        std::fwrite(linha.data(), 1, linha.size(), stderr);
        std::fflush(stderr);
    }
    if (g_arquivo.is_open()) {
        g_arquivo << linha;
        g_arquivo.flush();
    }
}
} // namespace

bool ArquivoSoDoDono(const std::filesystem::path& arquivo)
{
    int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool GravaArquivoSoDoDono(const std::filesystem::path& arquivo, std::string_view conteudo)
{
    if (!ArquivoSoDoDono(arquivo))
        return false;
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    return static_cast<bool>(f);
}

void DefineArquivoLog(const std::filesystem::path& arquivo)
{
    std::lock_guard lk(g_mutex);
    if (g_arquivo.is_open())
        g_arquivo.close();
    if (!arquivo.empty() && ArquivoSoDoDono(arquivo))
        g_arquivo.open(arquivo, std::ios::app | std::ios::binary);
}

void LogInfo(std::string_view texto) { escreve("INFO", texto); }
void LogErro(std::string_view texto) { escreve("ERRO", texto); }

void SilenciaLogConsole(bool silencia)
{
    std::lock_guard lk(g_mutex);
    g_silencio = silencia;
}

} // namespace trandor::server
