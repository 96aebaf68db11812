/*
 * Keeps one engine transaction handle in a shared state and moves it between active and inactive.
 * start() fills the handle, either with a new transaction or with the read transaction lent by the
 * attachment, and commit() and rollback() empty it again. The `borrowed` flag decides how it ends:
 * a lent handle is let go, an own one is really committed or rolled back. `ranDdl`, set from
 * outside, makes the next real commit announce a schema change.
 */
#include "platform/firebird/Transaction.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/FbApi.h"

namespace platform::firebird {

using namespace detail;

namespace {

// read committed, record version, wait at most the lock time-out
std::vector<unsigned char> buildTpb(const TransactionOptions& o)
{
    std::vector<unsigned char> t{isc_tpb_version3,
                                 static_cast<unsigned char>(o.readOnly ? isc_tpb_read : isc_tpb_write),
                                 isc_tpb_read_committed, isc_tpb_rec_version};
    // The time-out is a four-byte number, low byte first: 10 seconds become 4, 10, 0, 0, 0 and 300
    // become 4, 44, 1, 0, 0, the leading 4 being the length. Zero or less means no waiting.
    if (o.lockTimeoutSeconds > 0) {
        t.push_back(isc_tpb_wait);
        t.push_back(isc_tpb_lock_timeout);
        t.push_back(4);
        uint32_t v = static_cast<uint32_t>(o.lockTimeoutSeconds);
        for (int i = 0; i < 4; ++i)
            t.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    } else {
        t.push_back(isc_tpb_nowait);
    }
    return t;
}

AttachmentImpl& liveAttachment(TransactionState& s)
{
    if (!s.att || !s.att->att)
        throw FirebirdError("the transaction's database connection is closed or was given back");
    return *s.att;
}

} // namespace

namespace detail {

Firebird::IAttachment* TransactionState::liveAttachment() const
{
    if (!att || !att->att)
        throw FirebirdError("the database connection is closed");
    return att->att;
}

Firebird::ITransaction* TransactionState::activeTransaction() const
{
    if (!tra)
        throw FirebirdError("the transaction is not active");
    return tra;
}

} // namespace detail

Transaction::Transaction(Attachment& attachment, TransactionOptions options)
    : attachment_(&attachment), options_(options), state_(std::make_shared<TransactionState>())
{
    state_->att = &attachment.impl();
    state_->tpb = buildTpb(options_);
    attachment.impl().track(state_);
    // Comes last because it needs both the attachment and the parameter block in the state.
    start();
}

Transaction::~Transaction()
{
    // Never a commit here: what was not committed is lost.
    if (state_->borrowed) {
        state_->letGo();
        return;
    }
    if (state_->tra) {
        try {
            // An exception must not leave a destructor, so a failed rollback is dropped here.
            rollback();
        } catch (...) {
        }
        if (state_->tra) {
            state_->tra->release();
            state_->tra = nullptr;
        }
    }
}

bool Transaction::active() const { return state_->tra != nullptr; }

void Transaction::start()
{
    if (state_->tra)
        return;
    auto& att = liveAttachment(*state_);
    // `sharedReads` without `readOnly` has no effect: a writing transaction gets a handle of its
    // own.
    if (options_.readOnly && options_.sharedReads) {
        state_->tra = att.lendReads();
        state_->borrowed = true;
        return;
    }
    Status st;
    state_->tra = guarded([&] {
        return att.att->startTransaction(&st, static_cast<unsigned>(state_->tpb.size()), state_->tpb.data());
    });
}

void Transaction::commit()
{
    if (!state_->tra)
        throw FirebirdError("no active transaction to commit");
    if (state_->borrowed) {
        state_->letGo();
        return;
    }
    Status st;
    // On failure this throws with the handle still set, so the transaction stays active and can be
    // rolled back.
    guarded([&] { state_->tra->commit(&st); });
    state_->tra = nullptr;   // commit released the handle
    if (state_->ranDdl) {
        // The new shape is in force from here on, for every attachment.
        state_->ranDdl = false;
        schemaChanged();
    }
}

void Transaction::rollback()
{
    if (!state_->tra)
        return;
    if (state_->borrowed) {
        state_->letGo();
        return;
    }
    state_->ranDdl = false;   // nothing of its DDL stays
    Status st;
    try {
        guarded([&] { state_->tra->rollback(&st); });
    } catch (...) {
        state_->tra->release();
        state_->tra = nullptr;
        throw;
    }
    state_->tra = nullptr;
}

void Transaction::checkpoint()
{
    // If the commit throws, start() is not reached and the old transaction remains the active one.
    commit();
    start();
}

Attachment& Transaction::attachment() const { return *attachment_; }
const TransactionOptions& Transaction::options() const { return options_; }

} // namespace platform::firebird
