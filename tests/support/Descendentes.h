#pragma once
// The processes a test program leaves behind: the web view's helper
// processes (its zygote and renderers) can outlive the program when its
// application is never torn down, and they keep the test's output pipe open,
// so the test runner waits for them as if the test still ran. A test program
// takes its orphaned descendants as its own children (AdotaDescendentes, at
// its start) and ends every one of them before it exits
// (EncerraDescendentes).
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace trandor::test {

inline void AdotaDescendentes()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

// The pids whose parent is this process.
inline std::vector<pid_t> FilhosDoProcesso()
{
    std::vector<pid_t> filhos;
    const pid_t eu = ::getpid();
    DIR* d = ::opendir("/proc");
    if (!d) return filhos;
    while (dirent* e = ::readdir(d)) {
        char* fim = nullptr;
        const long pid = std::strtol(e->d_name, &fim, 10);
        if (pid <= 0 || *fim) continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string linha;
        if (!std::getline(stat, linha)) continue;
        // pid (comm) state ppid …: comm may hold spaces and parentheses.
        const auto fecha = linha.rfind(')');
        if (fecha == std::string::npos) continue;
        char estado = 0;
        long pai = 0;
        if (std::sscanf(linha.c_str() + fecha + 1, " %c %ld", &estado, &pai) == 2 && pai == eu)
            filhos.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(d);
    return filhos;
}

inline void EncerraDescendentes()
{
    // A killed child's own children come to this process in turn.
    for (int rodada = 0; rodada < 50; ++rodada) {
        const auto filhos = FilhosDoProcesso();
        if (filhos.empty()) return;
        for (pid_t p : filhos) ::kill(p, SIGKILL);
        for (pid_t p : filhos) ::waitpid(p, nullptr, 0);
    }
}

} // namespace trandor::test
