/*
 * Connects to Firebird databases and keeps what belongs to one connection: prepared statements,
 * domains and transactions. Attachment is a thin front over a shared AttachmentImpl, and attach is
 * the one way in for opening, creating and changing forced writes. A statement leaves the cache
 * while in use and comes back with the epoch it was taken under. A process-wide schema counter
 * tells each attachment when its cached descriptions are out of date. Borrowed reads share one
 * read-only transaction with a borrower count, and close undoes everything before it detaches.
 */
#include "platform/firebird/Attachment.h"

#include "platform/firebird/FbApi.h"
#include "platform/firebird/Transaction.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace platform::firebird {

using namespace detail;

namespace {

// Guards defaultMoney, which setDefaultMoneyColumns writes and every new Attachment copies.
std::mutex defaultMoneyMutex;
MoneyColumns defaultMoney;

MoneyColumns upperAll(const MoneyColumns& in)
{
    MoneyColumns out;
    for (const auto& c : in)
        out.insert(upper(c));
    return out;
}

// The attach/create parameter block. The password goes only here.
std::vector<unsigned char> buildDpb(const ConnectionParams& p, const CreateOptions* create, int forceWrite = -1)
{
    Status st;
    return guarded([&] {
        Firebird::IXpbBuilder* b = util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        if (!p.user.empty())
            b->insertString(&st, isc_dpb_user_name, p.user.c_str());
        if (!p.password.empty())
            b->insertString(&st, isc_dpb_password, p.password.c_str());
        b->insertString(&st, isc_dpb_lc_ctype, p.charset.empty() ? "UTF8" : p.charset.c_str());
        if (!p.role.empty())
            b->insertString(&st, isc_dpb_sql_role_name, p.role.c_str());
        if (!isRemoteDatabase(p.database)) {
            // A plain path always means the embedded engine, never a server
            // that may happen to run on this machine.
            b->insertString(&st, isc_dpb_config, "Providers=Engine12");
        }
        // The two branches exclude each other: a new database takes forced writes from its options
        // and forceWrite is ignored. For an existing one, -1 leaves its setting alone.
        if (create) {
            b->insertInt(&st, isc_dpb_page_size, 8192);
            b->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
            b->insertInt(&st, isc_dpb_sql_dialect, 3);
            b->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        } else if (forceWrite >= 0) {
            // Changes the database's own setting (its owner only).
            b->insertInt(&st, isc_dpb_force_write, forceWrite);
        }
        // The buffer belongs to the builder, so its bytes are copied before dispose frees it.
        std::vector<unsigned char> out(b->getBuffer(&st), b->getBuffer(&st) + b->getBufferLength(&st));
        b->dispose();
        return out;
    });
}

} // namespace

void setDefaultMoneyColumns(MoneyColumns columns)
{
    std::lock_guard lock(defaultMoneyMutex);
    defaultMoney = upperAll(columns);
}

namespace detail {

namespace {
std::atomic<uint64_t> schemaCommits{0};
} // namespace

// One counter for the whole process, so a change made through one attachment is noticed by all the
// others.
uint64_t schemaVersion() noexcept { return schemaCommits.load(std::memory_order_acquire); }
void schemaChanged() noexcept { schemaCommits.fetch_add(1, std::memory_order_acq_rel); }

// Statements kept per attachment: enough for every text a server call runs.
constexpr std::size_t kMaxKeptStatements = 256;

void CachedStatement::release() noexcept
{
    try {
        if (outMeta) outMeta->release();
        if (inMeta) inMeta->release();
        if (stmt) stmt->release();
    } catch (...) {
    }
    // Cleared even when a release above threw, so no handle can be released a second time.
    stmt = nullptr;
    inMeta = outMeta = nullptr;
    shape.reset();
}

AttachmentImpl::~AttachmentImpl()
{
    close();
}

void AttachmentImpl::clearStatements() noexcept
{
    for (auto& [sql, s] : statements)
        s.release();
    statements.clear();
    // Statements in use are not in the map and escape the clearing; the new epoch makes
    // keepStatement release them when they come back.
    ++statementEpoch;
}

void AttachmentImpl::forgetStaleShape() noexcept
{
    // Read before clearing: a DDL committed meanwhile is seen next time.
    const uint64_t now = schemaVersion();
    if (now == schemaSeen)
        return;
    clearStatements();
    domains.clear();
    schemaSeen = now;
}

// Hands ownership to the caller. The entry leaves the map, so two queries with the same text never
// run on one statement; an empty CachedStatement means the caller has to prepare.
CachedStatement AttachmentImpl::takeStatement(const std::string& sql)
{
    auto it = statements.find(sql);
    if (it == statements.end())
        return {};
    CachedStatement s = it->second;
    statements.erase(it);
    return s;
}

// Takes ownership of s in every case: it is either kept or released. It is released when the cache
// was cleared since the epoch, the attachment is closed, the map is full or the same text is
// already kept. A full map drops the newcomer, not an older entry.
void AttachmentImpl::keepStatement(const std::string& sql, CachedStatement s, uint64_t epoch) noexcept
{
    if (epoch != statementEpoch || !att || statements.size() >= kMaxKeptStatements || statements.count(sql)) {
        s.release();
        return;
    }
    try {
        statements.emplace(sql, s);
    } catch (...) {
        s.release();
    }
}

void AttachmentImpl::track(const std::shared_ptr<TransactionState>& s)
{
    // Only weak references are held, so finished transactions are swept out here and the list does
    // not grow without end.
    std::erase_if(transactions, [](const auto& w) { return w.expired(); });
    transactions.push_back(s);
}

Firebird::ITransaction* AttachmentImpl::lendReads()
{
    // The shared transaction is renewed only while nobody borrows it; with borrowers it is lent
    // again even if the schema has moved on.
    if (sharedReads && sharedBorrowers == 0 && (sharedDirty || sharedSchema != schemaVersion()))
        endSharedReads();
    if (!sharedReads) {
        // Read committed lets this long-lived transaction see rows that others commit after it
        // began.
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};
        // Read before the start: a schema change committed in between leaves the older number
        // here, and a later call renews the transaction.
        const uint64_t schema = schemaVersion();
        Status st;
        sharedReads = guarded([&] { return att->startTransaction(&st, sizeof tpb, tpb); });
        sharedSchema = schema;
    }
    // Counted only after a successful start; when that throws, nothing has been lent.
    ++sharedBorrowers;
    return sharedReads;
}

void AttachmentImpl::endSharedReads() noexcept
{
    if (!sharedReads)
        return;
    try {
        Status st;
        sharedReads->commit(&st);
        sharedReads = nullptr;
    } catch (...) {
    }
    // A successful commit has already released the handle, so only a failed one is released here.
    if (sharedReads) {
        sharedReads->release();
        sharedReads = nullptr;
    }
    sharedBorrowers = 0;
    sharedDirty = false;
}

// Gives a borrowed transaction back once. Clearing tra makes a second call do nothing, which keeps
// the borrower count right.
void TransactionState::letGo() noexcept
{
    if (!borrowed || !tra)
        return;
    tra = nullptr;
    if (!att)
        return;
    if (att->sharedBorrowers > 0)
        --att->sharedBorrowers;
    // What it wrote (temporary table rows) goes now, as it would at the end
    // of a transaction of its own.
    if (att->sharedBorrowers == 0 && att->sharedDirty)
        att->endSharedReads();
}

// Ends the transactions still open but leaves their states tracked; a null tra shows the holder
// that its transaction is gone.
void AttachmentImpl::rollbackActive() noexcept
{
    for (auto& w : transactions) {
        if (auto s = w.lock(); s && s->borrowed) {
            s->letGo();   // the attachment's own: it stays
            continue;
        }
        if (auto s = w.lock(); s && s->tra) {
            try {
                Status st;
                s->tra->rollback(&st);
                s->tra = nullptr;   // released by the rollback
            } catch (...) {
            }
            if (s->tra) {
                s->tra->release();
                s->tra = nullptr;
            }
        }
    }
    std::erase_if(transactions, [](const auto& w) { return w.expired(); });
}

void AttachmentImpl::releaseTransactions() noexcept
{
    rollbackActive();
    // A state may outlive the attachment, so its pointer back is cut before the list is emptied.
    for (auto& w : transactions)
        if (auto s = w.lock())
            s->att = nullptr;
    transactions.clear();
}

// Statements and transactions go before the detach, because they live inside the connection. A
// null att makes a repeated close harmless, as when the destructor follows an explicit one.
void AttachmentImpl::close() noexcept
{
    if (!att)
        return;
    clearStatements();
    releaseTransactions();
    endSharedReads();
    try {
        Status st;
        att->detach(&st);
        att = nullptr;
    } catch (...) {
    }
    if (att) {
        att->release();
        att = nullptr;
    }
    domains.clear();
}

} // namespace detail

Attachment::Attachment() : d_(std::make_shared<AttachmentImpl>())
{
    // Copies the defaults, so a later change to them reaches new attachments only.
    std::lock_guard lock(defaultMoneyMutex);
    d_->money = defaultMoney;
}

Attachment::~Attachment()
{
    close();
}

std::unique_ptr<Attachment> Attachment::attach(const ConnectionParams& params, const CreateOptions* create,
                                               int forceWrite)
{
    std::unique_ptr<Attachment> a(new Attachment());
    a->d_->params = params;
    a->d_->charsetId = charsetIdFor(params.charset.empty() ? "UTF8" : params.charset);
    // Taken before connecting, so a schema change committed meanwhile counts as newer than what
    // this attachment has seen.
    a->d_->schemaSeen = schemaVersion();
    auto dpb = buildDpb(params, create, forceWrite);
    Status st;
    a->d_->att = guarded([&] {
        const auto size = static_cast<unsigned>(dpb.size());
        return create ? provider()->createDatabase(&st, params.database.c_str(), size, dpb.data())
                      : provider()->attachDatabase(&st, params.database.c_str(), size, dpb.data());
    });
    return a;
}

std::unique_ptr<Attachment> Attachment::open(const ConnectionParams& params)
{
    return attach(params, nullptr);
}

std::unique_ptr<Attachment> Attachment::create(const ConnectionParams& params, CreateOptions options)
{
    return attach(params, &options);
}

std::unique_ptr<Attachment> Attachment::openOrCreate(const ConnectionParams& params, bool* created,
                                                     CreateOptions options)
{
    if (created)
        *created = false;
    if (!isRemoteDatabase(params.database)) {
        std::error_code ec;
        if (!std::filesystem::exists(params.database, ec)) {
            auto a = create(params, options);
            // Set only after create has returned; if it throws, the flag stays false.
            if (created)
                *created = true;
            return a;
        }
    }
    return open(params);
}

// The attach parameters themselves carry the change, so connecting and closing at once is all it
// takes.
void Attachment::setForcedWrites(const ConnectionParams& params, bool on)
{
    attach(params, nullptr, on ? 1 : 0)->close();
}

// Asks the database through a read-only transaction of its own; NULL or a value that is not an
// integer counts as off.
bool Attachment::forcedWrites()
{
    Transaction tx(*this, {.readOnly = true});
    Query q(tx, "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    const auto v = q.scalar();
    const auto* n = std::get_if<int64_t>(&v);
    return n && *n != 0;
}

const ConnectionParams& Attachment::params() const { return d_->params; }
bool Attachment::isOpen() const { return d_->att != nullptr; }
void Attachment::close() { d_->close(); }
void Attachment::rollbackActive() { d_->rollbackActive(); }

// Rolls back and forgets the transactions, while the connection and its kept statements stay for
// the next user.
void Attachment::reset() { d_->releaseTransactions(); }

bool Attachment::ping()
{
    if (!d_->att)
        return false;
    try {
        Status st;
        d_->att->ping(&st);
        return true;
    } catch (const Firebird::FbException&) {
        return false;
    }
}

void Attachment::setMoneyColumns(MoneyColumns columns)
{
    d_->money = upperAll(columns);
    // The kept statements were described under the old money columns.
    d_->clearStatements();
}
const MoneyColumns& Attachment::moneyColumns() const { return d_->money; }
void Attachment::clearCatalogCache()
{
    d_->domains.clear();
    d_->clearStatements();
}
// Counts idle statements only, as those in use have left the map.
std::size_t Attachment::keptStatements() const { return d_->statements.size(); }
uint64_t Attachment::statementsPrepared() const { return d_->prepares; }

} // namespace platform::firebird
