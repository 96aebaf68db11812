#include "client/cte/uTarefaFiscal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <exception>
#include <thread>

namespace trandor::client {

void ExecutaEmSegundoPlano(const std::function<void()>& trabalho)
{
    if (!QCoreApplication::instance()) {
        trabalho();
        return;
    }
    std::exception_ptr erro;
    QEventLoop laco;
    std::atomic<bool> fim{false};
    std::thread t([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        fim = true;
        QMetaObject::invokeMethod(&laco, "quit", Qt::QueuedConnection);
    });
    // The user cannot start anything else meanwhile: input is held back,
    // painting and timers go on.
    while (!fim)
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    t.join();
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace trandor::client
