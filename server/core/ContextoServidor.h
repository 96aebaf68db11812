// What every server-class instance of the running server shares: the
// folders, the settings and the pool of database attachments. Set by the
// server when it starts, cleared when it stops (one server per process).
#pragma once
#include "platform/firebird/ConnectionParams.h"
#include "platform/firebird/ConnectionPool.h"
#include "server/core/uConfigServidor.h"
#include "server/core/uGlobaisServidor.h"

#include <memory>

namespace trandor::server {

struct ContextoServidor {
    DiretoriosServidor dirs;
    ConfigServidor config;
    platform::firebird::ConnectionParams banco;
    std::shared_ptr<platform::firebird::ConnectionPool> pool;

    static std::shared_ptr<ContextoServidor> atual();
    static void define(std::shared_ptr<ContextoServidor> contexto);
};

} // namespace trandor::server
