// trandor-server: reads BD.ini from its home folder (written on first start),
// makes the database ready, and answers the REST interface until SIGINT or
// SIGTERM.
//
//   trandor-server [--home DIR] [--port N] [--database PATH]
#include "server/core/LogServidor.h"
#include "server/core/Servidor.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

// What a stop may take before the process ends regardless.
constexpr int kSegundosParaEncerrar = 8;

void uso()
{
    std::cerr << "uso: trandor-server [--home PASTA] [--port PORTA] [--database BANCO]\n";
}

} // namespace

int main(int argc, char** argv)
{
    trandor::server::OpcoesServidor opcoes;
    opcoes.motorNoHome = true;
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
    // Until a signal, or until the database engine can no longer serve in
    // this process (then the exit is an error, so a supervisor starts the
    // server again).
    int codigo = 0;
    for (;;) {
        const timespec meioSegundo{0, 500'000'000};
        const int sinal = sigtimedwait(&sinais, nullptr, &meioSegundo);
        if (sinal > 0) {
            trandor::server::LogInfo(std::string("Encerrando (") + strsignal(sinal) + ")");
            break;
        }
        if (servidor.FalhaFatal()) {
            trandor::server::LogErro("Encerrando: o banco de dados precisa ser aberto de novo por um novo processo");
            codigo = 3;
            break;
        }
    }
    // The stop ends within its time even when calls are stuck inside the
    // database engine (they cannot be interrupted): past it the process
    // ends without waiting for them.
    std::thread([codigo] {
        std::this_thread::sleep_for(std::chrono::seconds(kSegundosParaEncerrar));
        trandor::server::LogErro("O encerramento não terminou em " + std::to_string(kSegundosParaEncerrar) +
                                 " s (chamadas presas no banco de dados); processo encerrado");
        std::_Exit(codigo ? codigo : 1);
    }).detach();
    servidor.Para();
    if (codigo)
        std::_Exit(codigo);   // the engine's own clean-up may hang after its failure
    return 0;
}
