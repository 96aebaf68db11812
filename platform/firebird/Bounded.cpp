#include "platform/firebird/Bounded.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::firebird {

namespace {

struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    std::chrono::steady_clock::time_point lastSign = std::chrono::steady_clock::now();
};

} // namespace

void runBounded(const BoundedLimits& limits, std::function<void(const std::function<void()>& alive)> work)
{
    using clock = std::chrono::steady_clock;
    if (limits.total.count() <= 0 && limits.silence.count() <= 0) {
        work([] {});
        return;
    }
    auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)]() mutable {
        std::exception_ptr error;
        try {
            work([shared] {
                std::lock_guard lk(shared->m);
                shared->lastSign = clock::now();
            });
        } catch (...) {
            error = std::current_exception();
        }
        // What the work held goes here, on its own thread, before the
        // caller is told.
        work = nullptr;
        std::lock_guard lk(shared->m);
        shared->done = true;
        shared->error = error;
        shared->cv.notify_all();
    }).detach();

    const auto start = clock::now();
    std::unique_lock lk(shared->m);
    for (;;) {
        if (shared->done) {
            if (shared->error)
                std::rethrow_exception(shared->error);
            return;
        }
        const auto now = clock::now();
        if (limits.total.count() > 0 && now - start >= limits.total)
            throw BoundedTimeout("não terminou em " + std::to_string(limits.total.count() / 1000) + " s", false);
        if (limits.silence.count() > 0 && now - shared->lastSign >= limits.silence)
            throw BoundedTimeout("sem resposta do motor do banco por " +
                                     std::to_string(limits.silence.count() / 1000) + " s",
                                 true);
        auto wake = clock::time_point::max();
        if (limits.total.count() > 0)
            wake = std::min(wake, start + limits.total);
        if (limits.silence.count() > 0)
            wake = std::min(wake, shared->lastSign + limits.silence);
        shared->cv.wait_until(lk, wake);
    }
}

} // namespace platform::firebird
