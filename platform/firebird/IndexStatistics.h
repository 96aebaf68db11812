// Keeps the engine's index statistics current as tables grow.
//
// The engine plans a statement by each index's selectivity as it was last
// computed (when the index was made, at a restore, or by SET STATISTICS
// INDEX); nothing recomputes it as rows come, so an index made on an empty
// table keeps selectivity 0 however large its table becomes, and a plan
// made afresh (after a restart, or once the database closed while quiet)
// may read a large table once per row of another.
//
// A pass looks at every table of the database's own (not the engine's, not
// views or temporary tables) that has indexes, and recomputes the
// statistics of all its indexes when it grew past a factor of the rows it
// held when they were last computed (the most selective index tells how
// many distinct keys, so rows, there were then), or when they were never
// computed and the table now holds rows. The first pass of a process counts
// the rows of the tables that were small then (at most up to the factor);
// later passes follow the rows inserted since, from the engine's own
// counters of the database, without reading the tables.
//
// StatisticsKeeper runs the passes on a thread of its own, off every call:
// one at once, then one every `interval` in which the pool served calls
// (a quiet server is not kept awake, and its database may close). Its
// attachment is a lease of the pool, so a backup or restore waits for it
// as for any call, and it never takes one while the pool is drained.
#pragma once
#include "platform/firebird/Attachment.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::firebird {

class ConnectionPool;

struct StatisticsOptions {
    double growthFactor = 2.0;       // a table holding this many times its rows of the last computation …
    int64_t minimumGrowth = 100;     // … and at least this many more rows has its indexes' statistics recomputed
    int64_t countUpTo = 100000;      // the first pass counts the rows of tables that held at most this many
    std::chrono::milliseconds interval{std::chrono::seconds(60)};   // between passes of a busy server
};

// What a pass did.
struct StatisticsPass {
    int tables = 0;                          // tables with indexes looked at
    std::vector<std::string> recomputed;     // tables whose indexes' statistics were recomputed
    int indexes = 0;                         // indexes recomputed
};

// Passes over one database, remembering between them what each table held.
class IndexStatistics {
public:
    explicit IndexStatistics(StatisticsOptions options = {});
    // One pass on `att` (a transaction of its own, committed per table).
    // `stop` is asked between tables and indexes: a pass told to stop ends
    // early. Throws FirebirdError.
    StatisticsPass pass(Attachment& att, const std::function<bool()>& stop = {});

private:
    struct Table {
        double rows = 0;          // rows when the statistics were last computed (0: none, or empty then)
        int64_t inserted = 0;     // the engine's count of inserts into it, when `rows` was taken
    };
    StatisticsOptions options_;
    std::map<std::string, Table> tables_;   // tables already looked at in this process
};

class StatisticsKeeper {
public:
    using Report = std::function<void(const StatisticsPass&)>;
    using Failure = std::function<void(const std::string& message)>;
    // Starts the thread; `report` hears of every pass that recomputed
    // something, `failure` of a pass that failed (each message once until
    // a pass succeeds again).
    StatisticsKeeper(std::shared_ptr<ConnectionPool> pool, StatisticsOptions options = {}, Report report = {},
                     Failure failure = {});
    ~StatisticsKeeper();   // stops
    StatisticsKeeper(const StatisticsKeeper&) = delete;
    StatisticsKeeper& operator=(const StatisticsKeeper&) = delete;

    // Ends the thread, after the statement in progress of a pass.
    void stop();
    // Passes that ran to their end so far.
    uint64_t passes() const;

private:
    void run();
    std::shared_ptr<ConnectionPool> pool_;
    StatisticsOptions options_;
    Report report_;
    Failure failure_;
    IndexStatistics statistics_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    uint64_t passes_ = 0;
    std::thread thread_;
};

} // namespace platform::firebird
