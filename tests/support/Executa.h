#pragma once
// A shell command run as a person runs it: its standard output and error
// together, and its exit status (-1 when it did not exit by itself).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace trandor::test {

struct Saida {
    int status = -1;
    std::string texto;
};

inline Saida executa(const std::string& comando)
{
    Saida s;
    FILE* p = ::popen((comando + " 2>&1").c_str(), "r");
    if (!p)
        return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        s.texto.append(buf, n);
    const int st = ::pclose(p);
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return s;
}

} // namespace trandor::test
