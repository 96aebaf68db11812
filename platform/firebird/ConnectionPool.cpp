#include "platform/firebird/ConnectionPool.h"

#include "platform/firebird/FirebirdError.h"

namespace platform::firebird {

ConnectionPool::ConnectionPool(ConnectionParams params, PoolOptions options)
    : params_(std::move(params)), options_(options)
{
    if (options_.maxSize == 0)
        options_.maxSize = 1;
}

ConnectionPool::~ConnectionPool()
{
    std::vector<std::unique_ptr<Attachment>> idle;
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
        o.pool_ = nullptr;
    }
    return *this;
}

void ConnectionPool::Lease::release()
{
    if (pool_ && att_)
        pool_->giveBack(std::move(att_));
    pool_ = nullptr;
    att_.reset();
}

ConnectionPool::Lease ConnectionPool::take()
{
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + options_.waitTimeout;
    for (;;) {
        if (!draining_) {
            if (!idle_.empty()) {
                auto att = std::move(idle_.back());
                idle_.pop_back();
                ++leased_;
                lock.unlock();
                // An attachment can die while idle (server restarted, network
                // gone): check before handing it out, and open a new one instead.
                if (att->ping())
                    return Lease(this, std::move(att));
                att.reset();
                lock.lock();
                --leased_;
                changed_.notify_all();
                continue;
            }
            if (leased_ + opening_ < options_.maxSize) {
                ++opening_;
                auto money = money_;
                lock.unlock();
                std::unique_ptr<Attachment> att;
                try {
                    att = Attachment::open(params_);
                    if (money)
                        att->setMoneyColumns(*money);
                } catch (...) {
                    lock.lock();
                    --opening_;
                    changed_.notify_all();
                    throw;
                }
                lock.lock();
                --opening_;
                ++leased_;
                return Lease(this, std::move(att));
            }
        }
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout)
            throw FirebirdError(draining_ ? "the database is busy with a backup or restore; try again later"
                                          : "no database connection became free in time");
    }
}

void ConnectionPool::giveBack(std::unique_ptr<Attachment> att)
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
        if (keep && !draining_ && idle_.size() < options_.maxSize)
            idle_.push_back(std::move(att));
        else
            drop = std::move(att);
        changed_.notify_all();
    }
    drop.reset();   // detaches outside the lock
}

ConnectionPool::DrainGuard ConnectionPool::drain(std::chrono::milliseconds timeout)
{
    std::vector<std::unique_ptr<Attachment>> idle;
    {
        std::unique_lock lock(mutex_);
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // Wait for another drain to end first.
        while (draining_) {
            if (changed_.wait_until(lock, deadline) == std::cv_status::timeout)
                throw FirebirdError("the database is already being drained");
        }
        draining_ = true;
        idle.swap(idle_);
        while (leased_ > 0 || opening_ > 0) {
            if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
                draining_ = false;
                changed_.notify_all();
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
    changed_.notify_all();
}

void ConnectionPool::setMoneyColumns(MoneyColumns columns)
{
    std::lock_guard lock(mutex_);
    money_ = std::make_shared<const MoneyColumns>(std::move(columns));
    for (auto& a : idle_)
        a->setMoneyColumns(*money_);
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

} // namespace platform::firebird
