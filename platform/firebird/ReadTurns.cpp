#include "platform/firebird/ReadTurns.h"

#include <algorithm>
#include <atomic>
#include <semaphore>
#include <thread>

namespace platform::firebird {

namespace {

// About half the processors, between two and four: past four the engine
// loses more to its own waits than another reader brings.
int turnCount()
{
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cpus / 2, 2, 4);
}

std::counting_semaphore<64>& free()
{
    static std::counting_semaphore<64> s(turnCount());
    return s;
}

std::atomic<int> waiting{0};
thread_local int held = 0;   // turns this thread is inside (nested statements)

void take()
{
    ++waiting;
    free().acquire();
    --waiting;
}

} // namespace

ReadTurn::ReadTurn(bool applies)
{
    if (!applies)
        return;
    if (held++ == 0)
        take();
    took_ = true;
}

ReadTurn::~ReadTurn()
{
    if (took_ && --held == 0)
        free().release();
}

void ReadTurn::letOthersIn()
{
    if (held == 0 || waiting.load(std::memory_order_relaxed) == 0)
        return;
    free().release();
    std::this_thread::yield();
    take();
}

int ReadTurn::turns() { return turnCount(); }

} // namespace platform::firebird
