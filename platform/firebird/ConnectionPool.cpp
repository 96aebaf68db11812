#include "platform/firebird/ConnectionPool.h"

#include "platform/firebird/FirebirdError.h"

#include <algorithm>
#include <iterator>

namespace platform::firebird {

ConnectionPool::ConnectionPool(ConnectionParams params, PoolOptions options)
    : params_(std::move(params)), options_(options)
{
    if (options_.maxSize == 0)
        options_.maxSize = 1;
}

ConnectionPool::~ConnectionPool()
{
    std::vector<Idle> idle;
    {
        std::lock_guard lock(mutex_);
        idle.swap(idle_);
    }
    idle.clear();   // detaches outside the lock
}

ConnectionPool::Lease& ConnectionPool::Lease::operator=(Lease&& o) noexcept
{
    if (this != &o) {
        release();
        pool_ = o.pool_;
        att_ = std::move(o.att_);
        failed_ = o.failed_;
        generation_ = o.generation_;
        o.pool_ = nullptr;
    }
    return *this;
}

void ConnectionPool::Lease::release()
{
    if (pool_ && att_)
        pool_->giveBack(std::move(att_), failed_, generation_);
    pool_ = nullptr;
    att_.reset();
    failed_ = false;
}

ConnectionPool::Lease ConnectionPool::take()
{
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + options_.waitTimeout;
    for (;;) {
        if (!draining_) {
            if (!idle_.empty()) {
                // The most recently returned: the one least likely to have gone bad.
                Idle entry = std::move(idle_.back());
                idle_.pop_back();
                ++leased_;
                const bool check =
                    entry.suspect || std::chrono::steady_clock::now() - entry.since > options_.checkAfterIdle;
                if (check)
                    ++checks_;
                lock.unlock();
                // An attachment that may have gone bad (its last call failed,
                // or the server restarted while it idled) is checked before it
                // is handed out, and a new one opened instead when it is dead.
                if (!check || entry.att->ping()) {
                    lock.lock();
                    ++served_;
                    const std::size_t generation = generation_;
                    lock.unlock();
                    return Lease(this, std::move(entry.att), generation);
                }
                entry.att.reset();
                lock.lock();
                --leased_;
                continue;
            }
            if (leased_ + opening_ < options_.maxSize) {
                ++opening_;
                auto money = money_;
                const std::size_t generation = generation_;
                lock.unlock();
                std::unique_ptr<Attachment> att;
                try {
                    att = Attachment::open(params_);
                    if (money)
                        att->setMoneyColumns(*money);
                } catch (...) {
                    lock.lock();
                    --opening_;
                    // The place is free again: another waiter may try.
                    if (waiting_ > 0)
                        available_.notify_one();
                    if (draining_)
                        drainWait_.notify_all();
                    throw;
                }
                lock.lock();
                --opening_;
                ++leased_;
                ++served_;
                return Lease(this, std::move(att), generation);
            }
        }
        // Nothing now: wait for one to come back. A wake-up is re-checked
        // above before the time-out counts, so one meant for this waiter is
        // never lost to it.
        if (std::chrono::steady_clock::now() >= deadline)
            throw FirebirdError(draining_ ? "the database is busy with a backup or restore; try again later"
                                          : "no database connection became free in time");
        ++waiting_;
        available_.wait_until(lock, deadline);
        --waiting_;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<Attachment> att, bool failed, std::size_t generation)
{
    // Clean before pooling: nothing of this call survives into the next one.
    bool keep = true;
    try {
        att->reset();
        keep = att->isOpen();
    } catch (...) {
        keep = false;
    }
    std::unique_ptr<Attachment> drop;
    {
        std::lock_guard lock(mutex_);
        --leased_;
        if (keep && !draining_ && generation == generation_ && idle_.size() < options_.maxSize)
            idle_.push_back(Idle{std::move(att), std::chrono::steady_clock::now(), failed});
        else
            drop = std::move(att);
        // One attachment (or one free place) for one waiter.
        if (waiting_ > 0 && !draining_)
            available_.notify_one();
        if (draining_)
            drainWait_.notify_all();
    }
    drop.reset();   // detaches outside the lock
}

ConnectionPool::DrainGuard ConnectionPool::drain(std::chrono::milliseconds timeout)
{
    std::vector<Idle> idle;
    {
        std::unique_lock lock(mutex_);
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // Wait for another drain to end first.
        while (draining_) {
            if (drainWait_.wait_until(lock, deadline) == std::cv_status::timeout && draining_)
                throw FirebirdError("the database is already being drained");
        }
        draining_ = true;
        idle.swap(idle_);
        while (leased_ > 0 || opening_ > 0) {
            if (drainWait_.wait_until(lock, deadline) == std::cv_status::timeout && (leased_ > 0 || opening_ > 0)) {
                draining_ = false;
                available_.notify_all();
                drainWait_.notify_all();
                lock.unlock();
                idle.clear();
                throw FirebirdError("database connections still in use after " + std::to_string(timeout.count()) +
                                    " ms; try again later");
            }
        }
    }
    idle.clear();
    return DrainGuard(this);
}

ConnectionPool::DrainGuard::~DrainGuard()
{
    if (pool_)
        pool_->endDrain();
}

void ConnectionPool::endDrain()
{
    std::lock_guard lock(mutex_);
    draining_ = false;
    // Everyone held back by the drain may go on.
    available_.notify_all();
    drainWait_.notify_all();
}

void ConnectionPool::setMoneyColumns(MoneyColumns columns)
{
    std::lock_guard lock(mutex_);
    money_ = std::make_shared<const MoneyColumns>(std::move(columns));
    for (auto& e : idle_)
        e.att->setMoneyColumns(*money_);
}

std::size_t ConnectionPool::idleCount() const
{
    std::lock_guard lock(mutex_);
    return idle_.size();
}

std::size_t ConnectionPool::leasedCount() const
{
    std::lock_guard lock(mutex_);
    return leased_;
}

bool ConnectionPool::drained() const
{
    std::lock_guard lock(mutex_);
    return draining_;
}

std::size_t ConnectionPool::checks() const
{
    std::lock_guard lock(mutex_);
    return checks_;
}

std::size_t ConnectionPool::served() const
{
    std::lock_guard lock(mutex_);
    return served_;
}

std::size_t ConnectionPool::discardAll()
{
    std::vector<Idle> closing;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        closing.swap(idle_);
    }
    const std::size_t n = closing.size();
    // Detached outside the lock; a detach the engine refuses still lets the
    // attachment go.
    for (auto& e : closing) {
        try {
            e.att.reset();
        } catch (...) {
        }
    }
    return n;
}

std::size_t ConnectionPool::discards() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

std::size_t ConnectionPool::closeIdle()
{
    std::vector<Idle> closing;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        // idle_ runs from the least to the most recently returned: those
        // idle too long are at its front.
        const std::size_t keep = std::min(options_.keepIdle, idle_.size());
        auto end = idle_.end() - static_cast<std::ptrdiff_t>(keep);
        auto firstKept = std::find_if(idle_.begin(), end, [&](const Idle& e) {
            return now - e.since <= options_.closeAfterIdle;
        });
        closing.assign(std::make_move_iterator(idle_.begin()), std::make_move_iterator(firstKept));
        idle_.erase(idle_.begin(), firstKept);
    }
    const std::size_t n = closing.size();
    closing.clear();   // detaches outside the lock
    return n;
}

} // namespace platform::firebird
