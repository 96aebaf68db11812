// Engine work that must not hold its caller forever. An engine call cannot
// be interrupted (a create or a restore waiting on a lock of the engine that
// will never be released waits for good), so the work runs on a thread of
// its own and the caller stops waiting for it when its time is up: the work
// is then left where it is, and whatever it uses must be its own (captured
// by value or shared), never the caller's.
#pragma once
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::firebird {

struct BoundedLimits {
    // The whole work; zero: no limit.
    std::chrono::milliseconds total{0};
    // Between two signs of life of the work (its `alive` calls, e.g. each
    // line of a backup or restore); zero: no limit.
    std::chrono::milliseconds silence{0};
};

// The work did not end within its limits: the caller gave it up.
class BoundedTimeout : public std::runtime_error {
public:
    explicit BoundedTimeout(const std::string& what, bool silent)
        : std::runtime_error(what), silent_(silent) {}
    // True when it stopped giving signs of life (rather than took too long).
    bool silent() const { return silent_; }

private:
    bool silent_;
};

// Runs work(alive) and waits for it within the limits. Rethrows what the work
// threw; throws BoundedTimeout when the limits run out first.
void runBounded(const BoundedLimits& limits, std::function<void(const std::function<void()>& alive)> work);

} // namespace platform::firebird
