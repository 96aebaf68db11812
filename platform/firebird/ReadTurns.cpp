#include "platform/firebird/ReadTurns.h"

#include "platform/firebird/FbApi.h"
#include "platform/firebird/Transaction.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <semaphore>
#include <string>
#include <thread>

namespace platform::firebird {

namespace {

constexpr int kMostTurns = 64;

// The processors this process may run on: those of its affinity mask, fewer
// when its control group's quota (cgroup v2 "cpu.max") gives it less time.
int usableProcessors()
{
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = CPU_COUNT(&set);
    if (cpus <= 0)
        cpus = static_cast<int>(std::thread::hardware_concurrency());
    std::ifstream quota("/sys/fs/cgroup/cpu.max");
    std::string max;
    long long period = 0;
    if (quota >> max >> period && max != "max" && period > 0) {
        try {
            const long long q = std::stoll(max);
            if (q > 0)
                cpus = std::min<long long>(cpus, std::max<long long>(1, (q + period - 1) / period));
        } catch (...) {
        }
    }
    return std::max(1, cpus);
}

// The engine's capacity: past four reads at once its threads wait for each
// other inside it (a register detail read, with its joins and sorts, does
// several times fewer calls a second with fifteen readers than with four,
// while a one-row read gains a little).
constexpr int kEngineCapacity = 4;

// One read per processor the process may run on, up to the engine's
// capacity: fewer leave processors idle. Never fewer than two, so one long
// read never holds every other one back.
int turnCount()
{
    static const int n = std::clamp(usableProcessors(), 2, kEngineCapacity);
    return n;
}

std::counting_semaphore<kMostTurns>& free()
{
    static std::counting_semaphore<kMostTurns> s(turnCount());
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

ReadTurn::ReadTurn(const Transaction& transaction) : ReadTurn(transaction.state().borrowed) {}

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
