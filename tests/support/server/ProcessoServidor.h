// The trandor-server program run by a test as a process of its own: started
// with its output in a file, waited for, asked whether it answers.
#pragma once
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace trandor::test {

inline std::filesystem::path ProgramaServidor()
{
    return std::filesystem::path(TRANDOR_BINARY_DIR) / "server" / "app" / "trandor-server";
}

// Starts the program with `args`, its standard output and error in `saida`;
// answers the pid. `mascara`: the umask it starts with (the caller's when negative).
inline pid_t ExecutaServidor(const std::vector<std::string>& args, const std::filesystem::path& saida,
                             int mascara = -1)
{
    // Everything the child needs is made before the fork: after it, in a
    // process with threads, only plain system calls are safe.
    std::string prog = ProgramaServidor().string();
    std::vector<std::string> copia = args;
    std::vector<char*> argv;
    argv.push_back(prog.data());
    for (auto& a : copia)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string arquivo = saida.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (mascara >= 0)
            ::umask(static_cast<mode_t>(mascara));
        int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::dup2(fd, 1);
        ::execv(prog.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits at most `segundos` for the process to end: its exit code (128 + the
// signal when a signal ended it), or -1 when it had to be killed.
inline int EsperaProcesso(pid_t pid, int segundos)
{
    for (int i = 0; i < segundos * 20; ++i) {
        int st = 0;
        if (::waitpid(pid, &st, WNOHANG) == pid)
            return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Waits until the server on `porta` answers, at most `segundos`; false when
// the process ended first or it never did.
inline bool RespondeEm(int porta, pid_t pid, int segundos = 60)
{
    httplib::Client c("127.0.0.1", porta);
    c.set_connection_timeout(1, 0);
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < fim) {
        auto r = c.Get("/");
        if (r && r->status == 200)
            return true;
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace trandor::test
