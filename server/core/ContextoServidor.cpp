#include "server/core/ContextoServidor.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace trandor::server {

namespace {
std::mutex g_mutex;
std::shared_ptr<ContextoServidor> g_atual;
// Raised by every define(): a thread's kept reference is good while it matches.
std::atomic<uint64_t> g_geracao{1};
} // namespace

std::shared_ptr<ContextoServidor> ContextoServidor::atual()
{
    // Every call of every thread asks for it: each thread keeps a weak
    // reference, taken again under the lock only after a define(), so the
    // calls do not queue on one lock (and a stopped server's context is not
    // kept alive by an idle thread).
    thread_local uint64_t vista = 0;
    thread_local std::weak_ptr<ContextoServidor> guardado;
    const uint64_t geracao = g_geracao.load(std::memory_order_acquire);
    if (geracao != vista) {
        std::lock_guard lk(g_mutex);
        guardado = g_atual;
        vista = g_geracao.load(std::memory_order_relaxed);
        return g_atual;
    }
    return guardado.lock();
}

void ContextoServidor::define(std::shared_ptr<ContextoServidor> contexto)
{
    std::lock_guard lk(g_mutex);
    g_atual = std::move(contexto);
    g_geracao.fetch_add(1, std::memory_order_release);
}

} // namespace trandor::server
