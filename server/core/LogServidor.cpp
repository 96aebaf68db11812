#include "server/core/LogServidor.h"

#include "common/DateTime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

namespace trandor::server {

namespace {

// The log file. Each line is one write(2) to a descriptor opened for
// appending (nothing waits in a buffer, so a failure costs that line only).
// When a write fails (a full disk, the file-size limit) the file is closed;
// every later line first tries to open it again, and once one goes through,
// a line before it says when the log stopped, why, and how many lines were
// lost meanwhile.
struct ArquivoLog {
    std::filesystem::path caminho;
    int fd = -1;
    // While the file cannot be written: the lines lost, when the first was
    // and why; `cortada` when a write went through only in part (the file
    // then ends in the middle of a line).
    uint64_t perdidas = 0;
    std::string desde;
    int erro = 0;
    bool cortada = false;

    void fecha()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool abre()
    {
        fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::fchmod(fd, 0600);
        return true;
    }
    // The whole text or false (errno says why; `cortada` when part of it went).
    bool grava(std::string_view texto)
    {
        const char* p = texto.data();
        std::size_t n = texto.size();
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = ENOSPC;
                if (n < texto.size())
                    cortada = true;
                return false;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }
    void perde(const std::string& quando, int motivo)
    {
        if (perdidas++ == 0) {
            desde = quando;
            erro = motivo;
        }
        fecha();
    }
    std::string aviso(const std::string& agora) const
    {
        const std::string motivo = erro == ENOSPC || erro == EDQUOT ? std::string("disco cheio")
                                   : erro == EFBIG                  ? std::string("limite de tamanho de arquivo")
                                                                    : std::string(std::strerror(erro));
        return agora + " ERRO O log não pôde ser gravado de " + desde + " até " + agora + " (" + motivo + "): " +
               std::to_string(perdidas) + (perdidas == 1 ? " linha perdida" : " linhas perdidas") + "\n";
    }
    void escreve(const std::string& agora, const std::string& linha)
    {
        if (caminho.empty())
            return;
        if (fd < 0) {
            if (!abre()) {
                perde(agora, errno);
                return;
            }
            // A file made anew (the old one was deleted) has no cut line to end.
            struct stat st{};
            if (cortada && ::fstat(fd, &st) == 0 && st.st_size == 0)
                cortada = false;
        }
        if (perdidas > 0) {
            // Back after a failure: the cut line ends, the gap is told.
            if (!grava(std::string(cortada ? "\n" : "") + aviso(agora))) {
                perde(agora, errno);
                return;
            }
            perdidas = 0;
            cortada = false;
        }
        if (!grava(linha))
            perde(agora, errno);
    }
};

std::mutex g_mutex;
ArquivoLog g_arquivo;
bool g_silencio = false;

void escreve(const char* nivel, std::string_view texto)
{
    const std::string agora = trandor::DateTime::now().formatBr();
    std::string linha = agora + " " + nivel + " " + std::string(texto) + "\n";
    std::lock_guard lk(g_mutex);
    if (!g_silencio) {
        std::fwrite(linha.data(), 1, linha.size(), stderr);
        std::fflush(stderr);
    }
    g_arquivo.escreve(agora, linha);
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
    g_arquivo.fecha();
    g_arquivo = ArquivoLog{};
    g_arquivo.caminho = arquivo;
    if (!arquivo.empty())
        g_arquivo.abre();
}

void LogInfo(std::string_view texto) { escreve("INFO", texto); }
void LogErro(std::string_view texto) { escreve("ERRO", texto); }

void SilenciaLogConsole(bool silencia)
{
    std::lock_guard lk(g_mutex);
    g_silencio = silencia;
}

} // namespace trandor::server
