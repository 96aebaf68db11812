// A small pool of open attachments to one database, so a request does not
// pay for an attach. take() hands out an idle attachment (or opens one while
// fewer than maxSize exist, else waits for one to come back); the lease
// gives it back on destruction, rolled back and clean. Each returned
// attachment wakes one waiter (not all of them). An attachment is checked
// before it is handed out only when it may have gone bad: the call that
// last used it failed (Lease::markFailed), or it sat idle longer than
// checkAfterIdle (server restarted, connection killed meanwhile); one that
// no longer answers is replaced by a new one.
//
// closeIdle() closes what idled long (the server calls it while quiet).
//
// discardAll() (after the engine failed under a call) closes every
// attachment as it becomes free, so the next calls attach anew.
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
    std::chrono::milliseconds checkAfterIdle{10000};   // an attachment idle longer is checked when taken
    std::chrono::milliseconds closeAfterIdle{30000};   // closeIdle() closes attachments idle longer
    std::size_t keepIdle = 1;                           // … but keeps this many open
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
        Lease(Lease&& o) noexcept : pool_(o.pool_), att_(std::move(o.att_)), failed_(o.failed_), generation_(o.generation_)
        {
            o.pool_ = nullptr;
        }
        Lease& operator=(Lease&& o) noexcept;
        ~Lease() { release(); }
        Attachment& operator*() const { return *att_; }
        Attachment* operator->() const { return att_.get(); }
        Attachment* get() const { return att_.get(); }
        explicit operator bool() const { return att_ != nullptr; }
        // The work on the attachment failed: it is checked before it serves again.
        void markFailed() { failed_ = true; }
        // Gives the attachment back now.
        void release();

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool* pool, std::unique_ptr<Attachment> att, std::size_t generation)
            : pool_(pool), att_(std::move(att)), generation_(generation)
        {
        }
        ConnectionPool* pool_ = nullptr;
        std::unique_ptr<Attachment> att_;
        bool failed_ = false;
        std::size_t generation_ = 0;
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

    // The engine failed under the attachments (a full disk, an I/O error of
    // the database's file, a lost connection): every idle attachment is
    // closed now and every leased one when it comes back, so the calls after
    // it attach anew and nothing of the failed state serves again.
    // Answers how many were closed now.
    std::size_t discardAll();
    // Times discardAll() was called.
    std::size_t discards() const;

    const ConnectionParams& params() const { return params_; }
    void setMoneyColumns(MoneyColumns columns);
    std::size_t idleCount() const;
    std::size_t leasedCount() const;
    bool drained() const;
    // Attachments checked (pinged) before being handed out, so far.
    std::size_t checks() const;
    // Leases handed out so far.
    std::size_t served() const;
    // Closes the attachments that idled longer than closeAfterIdle, but the
    // keepIdle most recently used (what a quiet server holds goes back to
    // the engine). Answers how many were closed.
    std::size_t closeIdle();

private:
    struct Idle {
        std::unique_ptr<Attachment> att;
        std::chrono::steady_clock::time_point since;
        bool suspect = false;   // the last call on it failed
    };
    void giveBack(std::unique_ptr<Attachment> att, bool failed, std::size_t generation);
    void endDrain();

    ConnectionParams params_;
    PoolOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable available_;   // takers: an attachment came back or a place freed
    std::condition_variable drainWait_;   // drain: the leased attachments came back
    std::vector<Idle> idle_;              // the most recently returned last
    std::size_t waiting_ = 0;
    std::size_t checks_ = 0;
    std::size_t served_ = 0;
    std::size_t leased_ = 0;
    std::size_t opening_ = 0;
    bool draining_ = false;
    std::size_t generation_ = 0;   // raised by discardAll()
    std::shared_ptr<const MoneyColumns> money_;
};

} // namespace platform::firebird
