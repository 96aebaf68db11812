// trandor-server: reads BD.ini from its home folder (written on first start),
// makes the database ready, and answers the REST interface until SIGINT or
// SIGTERM.
//
//   trandor-server [--home DIR] [--port N] [--database PATH]
#include "server/core/LogServidor.h"
#include "server/core/Servidor.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void uso()
{
    std::cerr << "uso: trandor-server [--home PASTA] [--port PORTA] [--database BANCO]\n";
}

} // namespace

int main(int argc, char** argv)
{
    trandor::server::OpcoesServidor opcoes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto valor = [&](const char* nome) -> std::string {
            std::string prefixo = std::string(nome) + "=";
            if (a.rfind(prefixo, 0) == 0)
                return a.substr(prefixo.size());
            if (i + 1 >= argc) {
                uso();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--home" || a.rfind("--home=", 0) == 0) {
            opcoes.home = valor("--home");
        } else if (a == "--port" || a.rfind("--port=", 0) == 0) {
            std::string p = valor("--port");
            try {
                size_t usados = 0;
                int n = std::stoi(p, &usados);
                if (usados != p.size() || n < 1 || n > 65535)
                    throw std::out_of_range(p);
                opcoes.substituicoes.porta = n;
            } catch (...) {
                std::cerr << "Porta inválida: " << p << "\n";
                return 2;
            }
        } else if (a == "--database" || a.rfind("--database=", 0) == 0) {
            opcoes.substituicoes.banco = valor("--database");
        } else if (a == "-h" || a == "--help") {
            uso();
            return 0;
        } else {
            uso();
            return 2;
        }
    }

    // The signals are taken by sigwait below; every thread started from here
    // on inherits the blocked mask.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    trandor::server::Servidor servidor(opcoes);
    try {
        servidor.Inicia();
    } catch (const std::exception& e) {
        trandor::server::LogErro(e.what());
        return 1;
    }
    int sinal = 0;
    sigwait(&sinais, &sinal);
    trandor::server::LogInfo(std::string("Encerrando (") + strsignal(sinal) + ")");
    servidor.Para();
    return 0;
}
