// A transaction on an attachment: read committed, record version, waiting on
// a locked row at most lockTimeoutSeconds before failing with a lock
// conflict. Never commits by itself: a transaction still active when the
// object goes away is rolled back.
#pragma once
#include <memory>

namespace platform::firebird {

class Attachment;
namespace detail { struct TransactionState; }

struct TransactionOptions {
    bool readOnly = false;
    int lockTimeoutSeconds = 10;   // 0: fail at once on a lock conflict
    // Read-only only: instead of a transaction of its own, use the one its
    // attachment keeps open for reads across uses (read committed, so each
    // statement sees what is committed, as a new transaction would; the
    // engine keeps no old versions for it). Starting and ending it cost
    // nothing; commit and rollback just let go of it.
    bool sharedReads = false;
};

class Transaction {
public:
    explicit Transaction(Attachment& attachment, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const;
    // Starts again after a commit or rollback (nothing when already active).
    void start();
    void commit();
    void rollback();    // nothing when not active
    // Commits the work so far and goes on at once in a new transaction with
    // the same options (what the script runner does after DDL).
    void checkpoint();

    Attachment& attachment() const;
    const TransactionOptions& options() const;
    detail::TransactionState& state() const { return *state_; }
    std::shared_ptr<detail::TransactionState> sharedState() const { return state_; }

private:
    Attachment* attachment_;
    TransactionOptions options_;
    std::shared_ptr<detail::TransactionState> state_;
};

} // namespace platform::firebird
