#include "platform/firebird/IndexStatistics.h"

#include "platform/firebird/Catalog.h"
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::firebird {

using platform::dataset::Value;

namespace {

struct Indexes {
    std::vector<std::string> names;
    double rows = 0;       // 1 / the smallest selectivity, rounded: the distinct keys of the most selective index
    bool uncomputed = false;   // some index has never had its statistics computed (or only on an empty table)
};

int64_t integer(const Value& v)
{
    if (auto i = std::get_if<int64_t>(&v))
        return *i;
    return 0;
}

// The indexes of the database's own tables, with what their statistics say.
std::map<std::string, Indexes> readIndexes(Transaction& tx)
{
    Query q(tx, "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), I.RDB$STATISTICS FROM RDB$INDICES I"
                " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = I.RDB$RELATION_NAME"
                " WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"
                " AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0"
                " AND R.RDB$VIEW_BLR IS NULL ORDER BY 1, 2");
    auto ds = q.open();
    std::map<std::string, Indexes> out;
    for (ds.first(); !ds.eof(); ds.next()) {
        Indexes& t = out[ds.field(0).asString()];
        t.names.push_back(ds.field(1).asString());
        const double selectivity = ds.field(2).isNull() ? 0.0 : ds.field(2).asFloat();
        if (selectivity > 0)
            t.rows = std::max(t.rows, std::round(1.0 / selectivity));
        else
            t.uncomputed = true;
    }
    return out;
}

// The engine's count of rows inserted into each table since the database
// opened (all attachments, those gone included).
std::map<std::string, int64_t> readInserts(Transaction& tx)
{
    Query q(tx, "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_INSERTS FROM MON$TABLE_STATS T"
                " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE T.MON$STAT_GROUP = 0");
    auto ds = q.open();
    std::map<std::string, int64_t> out;
    for (ds.first(); !ds.eof(); ds.next())
        out[ds.field(0).asString()] = ds.field(1).asInteger();
    return out;
}

// The rows of the table, counted up to `limit` at most.
int64_t countUpTo(Transaction& tx, const std::string& table, int64_t limit)
{
    Query q(tx, "SELECT COUNT(*) FROM (SELECT FIRST (:LIMITE) 1 AS UM FROM " + quoteIdentifier(table) + ")");
    q.set("LIMITE", Value{limit});
    return integer(q.scalar());
}

} // namespace

IndexStatistics::IndexStatistics(StatisticsOptions options) : options_(options) {}

StatisticsPass IndexStatistics::pass(Attachment& att, const std::function<bool()>& stop)
{
    auto stopped = [&] { return stop && stop(); };
    auto threshold = [&](double rows) {
        return static_cast<int64_t>(
            std::ceil(std::max(rows * options_.growthFactor, rows + static_cast<double>(options_.minimumGrowth))));
    };
    StatisticsPass result;
    std::map<std::string, Indexes> indexes;
    std::map<std::string, int64_t> inserts;
    {
        Transaction tx(att, {.readOnly = true});
        indexes = readIndexes(tx);
        inserts = readInserts(tx);
        tx.commit();
    }
    // Tables gone since the last pass are forgotten.
    for (auto it = tables_.begin(); it != tables_.end();)
        it = indexes.count(it->first) ? std::next(it) : tables_.erase(it);

    for (const auto& [name, idx] : indexes) {
        if (stopped())
            break;
        ++result.tables;
        const auto ins = inserts.find(name);
        const int64_t inserted = ins == inserts.end() ? 0 : ins->second;
        auto known = tables_.find(name);
        bool recompute = false;
        if (known == tables_.end()) {
            // First look in this process: what the table holds now.
            Transaction tx(att, {.readOnly = true});
            if (idx.uncomputed)
                recompute = countUpTo(tx, name, 1) > 0;
            else if (idx.rows <= static_cast<double>(options_.countUpTo))
                recompute = countUpTo(tx, name, threshold(idx.rows)) >= threshold(idx.rows);
            tx.commit();
            known = tables_.emplace(name, Table{idx.rows, inserted}).first;
        } else {
            Table& t = known->second;
            // The database opened again (its counters start over), or the
            // statistics were computed by someone else (a restore).
            if (inserted < t.inserted)
                t.inserted = 0;
            if (std::fabs(idx.rows - t.rows) > 0.5)
                t = Table{idx.rows, inserted};
            recompute = t.rows + static_cast<double>(inserted - t.inserted) >= static_cast<double>(threshold(t.rows));
        }
        if (!recompute)
            continue;
        Transaction tx(att, {.lockTimeoutSeconds = 2});
        int done = 0;
        try {
            for (const auto& index : idx.names) {
                if (stopped())
                    break;
                Query(tx, "SET STATISTICS INDEX " + quoteIdentifier(index)).execute();
                ++done;
            }
            tx.commit();
        } catch (const FirebirdError& e) {
            // Another transaction holds the index's entry (DDL of its own):
            // the next pass tries again.
            if (!e.isLockConflict())
                throw;
            tx.rollback();
            continue;
        }
        if (done == 0)
            continue;
        result.recomputed.push_back(name);
        result.indexes += done;
        Transaction check(att, {.readOnly = true});
        const auto now = readIndexes(check);
        check.commit();
        const auto it = now.find(name);
        known->second = Table{it == now.end() ? 0.0 : it->second.rows, inserted};
    }
    return result;
}

StatisticsKeeper::StatisticsKeeper(std::shared_ptr<ConnectionPool> pool, StatisticsOptions options, Report report,
                                   Failure failure)
    : pool_(std::move(pool)), options_(options), report_(std::move(report)), failure_(std::move(failure)),
      statistics_(options)
{
    thread_ = std::thread([this] { run(); });
}

StatisticsKeeper::~StatisticsKeeper() { stop(); }

void StatisticsKeeper::stop()
{
    {
        std::lock_guard lk(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

uint64_t StatisticsKeeper::passes() const
{
    std::lock_guard lk(mutex_);
    return passes_;
}

void StatisticsKeeper::run()
{
    auto stopping = [this] {
        std::lock_guard lk(mutex_);
        return stopping_;
    };
    bool due = true;                 // the first pass, or one that failed
    std::size_t servedAtPass = 0;    // the pool's count of leases after the last pass
    std::string lastFailure;
    for (;;) {
        if (stopping())
            return;
        if ((due || pool_->served() != servedAtPass) && !pool_->drained()) {
            try {
                StatisticsPass p;
                // Calls served while the pass runs may have added rows it did
                // not see: they call for the next pass (only its own lease is
                // left out of the count).
                const std::size_t servedBefore = pool_->served();
                {
                    auto lease = pool_->take();
                    try {
                        p = statistics_.pass(*lease, stopping);
                    } catch (...) {
                        lease.markFailed();
                        throw;
                    }
                }
                servedAtPass = servedBefore + 1;
                due = false;
                lastFailure.clear();
                {
                    std::lock_guard lk(mutex_);
                    ++passes_;
                }
                if (!p.recomputed.empty() && report_)
                    report_(p);
            } catch (const std::exception& e) {
                due = true;
                if (failure_ && lastFailure != e.what())
                    failure_(e.what());
                lastFailure = e.what();
            }
        }
        std::unique_lock lk(mutex_);
        if (wake_.wait_for(lk, options_.interval, [this] { return stopping_; }))
            return;
    }
}

} // namespace platform::firebird
