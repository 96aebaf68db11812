// What every server-class instance of the running server shares: the
// folders, the settings and the pool of database attachments. Set by the
// server when it starts, cleared when it stops (one server per process).
#pragma once
#include "platform/firebird/ConnectionParams.h"
#include "platform/firebird/ConnectionPool.h"
#include "server/core/uConfigServidor.h"
#include "server/core/uGlobaisServidor.h"

#include <functional>
#include <memory>
#include <string>

namespace trandor::server {

struct ContextoServidor {
    DiretoriosServidor dirs;
    ConfigServidor config;
    platform::firebird::ConnectionParams banco;
    std::shared_ptr<platform::firebird::ConnectionPool> pool;
    // Called (once per failure seen) when the database engine can no longer
    // serve in this process (it stopped itself after an internal error),
    // with the engine's text for the log.
    std::function<void(const std::string&)> motorPerdido;

    static std::shared_ptr<ContextoServidor> atual();
    static void define(std::shared_ptr<ContextoServidor> contexto);
};

} // namespace trandor::server
