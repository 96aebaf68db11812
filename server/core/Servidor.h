// The running server: settings from BD.ini, the server folders, the
// database made ready (created when missing and upgraded) before the
// listener opens, the attachment pool, and the HTTP listener with the REST
// dispatcher. Used by the daemon, the "Servidor" window and the tests.
// While no call comes, what the busy time took goes back: attachments idle
// for half a minute are closed (one stays) and the freed memory is handed
// back to the system.
#pragma once
#include "server/core/uConfigServidor.h"
#include "server/core/uGlobaisServidor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace trandor::server {

struct OpcoesServidor {
    std::optional<std::filesystem::path> home;   // --home
    SubstituicoesInicio substituicoes;            // --port, --database
    std::string host = "0.0.0.0";                 // listening address
    int poolBanco = 50;                           // attachments kept for calls
    // The embedded engine's lock and temporary files in "<home>/Firebird"
    // (the server programs). Without it they go to a folder of the process's
    // own under the temp folder (tests, which start many servers in one
    // process on homes that go with each test).
    bool motorNoHome = false;
};

class Servidor {
public:
    explicit Servidor(OpcoesServidor opcoes = {});
    ~Servidor();   // stops
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    // Starts; throws ErroInicio with the message for the operator.
    void Inicia();
    void Para();
    bool Ativo() const;
    int Porta() const;   // the bound port (the one asked for, or a free one when 0)

    // Set once the database engine can no longer serve in this process (it
    // stopped itself after an internal error, a full disk among the causes):
    // the engine's text. Calls are answered 503 meanwhile; the daemon then
    // exits with an error so that its supervisor starts it again.
    std::optional<std::string> FalhaFatal() const;

    const ConfigServidor& Config() const;
    const DiretoriosServidor& Diretorios() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace trandor::server
