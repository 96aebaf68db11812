// Fiscal work on the worker thread: the window's event loop keeps running
// (timers fire, painting goes on) while it works, and its exception comes
// back to the caller.
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <thread>
#include <stdexcept>

#include "client/cte/uTarefaFiscal.h"

using trandor::client::ExecutaEmSegundoPlano;

TEST(TarefaFiscal, AJanelaContinuaViva)
{
    std::atomic<bool> lacoRodou{false};
    QTimer t;
    t.setSingleShot(true);
    QObject::connect(&t, &QTimer::timeout, [&] { lacoRodou = true; });
    t.start(0);
    // The work ends only after the user-interface thread ran the timer.
    ExecutaEmSegundoPlano([&] {
        while (!lacoRodou)
            std::this_thread::yield();
    });
    EXPECT_TRUE(lacoRodou);
}

TEST(TarefaFiscal, AExcecaoVoltaAoChamador)
{
    EXPECT_THROW(ExecutaEmSegundoPlano([] { throw std::runtime_error("sem resposta"); }), std::runtime_error);
}
