// A small pool of open attachments to one database, so a request does not
// pay for an attach. take() hands out an idle attachment (or opens one while
// fewer than maxSize exist, else waits for one to come back); the lease
// gives it back on destruction, rolled back and clean. An attachment that no
// longer answers (server restarted, connection killed) is replaced by a new
// one when taken.
//
// drain() (for backup and restore) makes new takers wait, waits for the
// leased attachments to come back, closes every attachment, and keeps the
// pool closed until the returned guard goes away.
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/ConnectionParams.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::firebird {

struct PoolOptions {
    std::size_t maxSize = 8;
    std::chrono::milliseconds waitTimeout{30000};   // how long take() waits before failing
};

class ConnectionPool {
public:
    explicit ConnectionPool(ConnectionParams params, PoolOptions options = {});
    ~ConnectionPool();   // closes the idle attachments; leases must be gone
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& o) noexcept : pool_(o.pool_), att_(std::move(o.att_)) { o.pool_ = nullptr; }
        Lease& operator=(Lease&& o) noexcept;
        ~Lease() { release(); }
        Attachment& operator*() const { return *att_; }
        Attachment* operator->() const { return att_.get(); }
        Attachment* get() const { return att_.get(); }
        explicit operator bool() const { return att_ != nullptr; }
        // Gives the attachment back now.
        void release();

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool* pool, std::unique_ptr<Attachment> att) : pool_(pool), att_(std::move(att)) {}
        ConnectionPool* pool_ = nullptr;
        std::unique_ptr<Attachment> att_;
    };

    // Throws FirebirdError when the database cannot be opened or no
    // attachment is free within waitTimeout (also while drained).
    Lease take();

    class DrainGuard {
    public:
        DrainGuard(DrainGuard&& o) noexcept : pool_(o.pool_) { o.pool_ = nullptr; }
        DrainGuard& operator=(DrainGuard&&) = delete;
        ~DrainGuard();
    private:
        friend class ConnectionPool;
        explicit DrainGuard(ConnectionPool* pool) : pool_(pool) {}
        ConnectionPool* pool_;
    };
    // Throws FirebirdError (and leaves the pool open) when the leased
    // attachments do not all come back within the time-out.
    DrainGuard drain(std::chrono::milliseconds timeout);

    const ConnectionParams& params() const { return params_; }
    void setMoneyColumns(MoneyColumns columns);
    std::size_t idleCount() const;
    std::size_t leasedCount() const;
    bool drained() const;

private:
    void giveBack(std::unique_ptr<Attachment> att);
    void endDrain();

    ConnectionParams params_;
    PoolOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Attachment>> idle_;
    std::size_t leased_ = 0;
    std::size_t opening_ = 0;
    bool draining_ = false;
    std::shared_ptr<const MoneyColumns> money_;
};

} // namespace platform::firebird
