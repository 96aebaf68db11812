#include "server/core/ContextoServidor.h"

#include <mutex>

namespace trandor::server {

namespace {
std::mutex g_mutex;
std::shared_ptr<ContextoServidor> g_atual;
} // namespace

std::shared_ptr<ContextoServidor> ContextoServidor::atual()
{
    std::lock_guard lk(g_mutex);
    return g_atual;
}

void ContextoServidor::define(std::shared_ptr<ContextoServidor> contexto)
{
    std::lock_guard lk(g_mutex);
    g_atual = std::move(contexto);
}

} // namespace trandor::server
