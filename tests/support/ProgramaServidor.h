// The trandor-server program of this build run as a child process, for the
// tests that need what only a process of its own shows (a full disk, an
// exit code, a signal): started on a home folder, a port and a database,
// its output appended to a file.
#pragma once
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace trandor::test {

inline std::filesystem::path ProgramaServidor()
{
    return std::filesystem::path(TRANDOR_BINARY_DIR) / "server" / "app" / "trandor-server";
}

inline pid_t IniciaProgramaServidor(const std::filesystem::path& home, int porta, const std::filesystem::path& banco,
                                    const std::filesystem::path& saida)
{
    const std::string prog = ProgramaServidor().string(), h = home.string(), p = std::to_string(porta),
                      b = banco.string(), s = saida.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(s.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(fd, 2);
        ::dup2(fd, 1);
        ::execl(prog.c_str(), prog.c_str(), "--home", h.c_str(), "--port", p.c_str(), "--database", b.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The exit code once the process ends within `segundos` (128 + the signal
// that ended it); -1 when it is still running then (it is killed).
inline int TerminaEm(pid_t pid, double segundos)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    while (std::chrono::steady_clock::now() < fim) {
        int st = 0;
        if (::waitpid(pid, &st, WNOHANG) == pid)
            return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// True once the server answers on `porta` (30 s at most); false when the
// process ended first.
inline bool RespondeEm(int porta, pid_t pid)
{
    httplib::Client c("127.0.0.1", porta);
    for (int i = 0; i < 300; ++i) {
        auto r = c.Get("/");
        if (r && r->status == 200)
            return true;
        if (::waitpid(pid, nullptr, WNOHANG | WNOWAIT) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// True while the process has not ended.
inline bool Vivo(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG | WNOWAIT) != pid; }

} // namespace trandor::test
