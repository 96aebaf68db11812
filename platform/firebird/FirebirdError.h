// The one error of the database layer: Firebird's own message (the status
// vector formatted), its SQLCODE and GDS code, and, when a statement failed,
// the statement and its parameter values for the query log (secret
// parameters redacted).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::firebird {

// One parameter as it may appear in a query log.
struct LoggedParam {
    std::string name;    // "NAME" for named parameters, "1", "2"... for positional ones
    std::string value;   // value as text; "NULL"; "***" when secret
};

// What a failed write says about the data it was given: the database
// refused the row itself (a key already in use, a reference to no row or a
// row still referenced, a required value missing, a text longer than its
// column), as opposed to a fault of the program or of the database.
enum class DataRefusal {
    None,
    UniqueKey,          // PRIMARY KEY or UNIQUE already holds the value
    ReferenceMissing,   // FOREIGN KEY: the row referred to does not exist
    ReferencedRow,      // FOREIGN KEY: other rows still refer to the row changed or deleted
    NotNull,            // a NOT NULL column left empty
    TooLong,            // a text longer than its column
    RuleRefused,        // a rule of the database (a trigger's exception) refused it with a text of its own
};

// What a failure says about the database engine or its files, as opposed
// to the statement: the caller is told in plain words, and the pool does not
// hand out again the attachments that saw it.
enum class EngineFault {
    None,
    DiskFull,       // a write found no space left on the database's file system (or the backup's)
    Io,             // another read or write of the database's file failed
    Bugcheck,       // the engine stopped itself ("internal consistency check"): this process cannot attach again
    Lost,           // the connection to the database was lost or the database was shut down
};

class FirebirdError : public std::runtime_error {
public:
    explicit FirebirdError(const std::string& message, int sqlCode = 0, intptr_t gdsCode = 0,
                           std::string sqlState = {});
    // With every code of the engine's status (GDS codes and an operating
    // system error number, 0 when none).
    FirebirdError(const std::string& message, int sqlCode, std::vector<intptr_t> gdsCodes, int osError,
                  std::string sqlState);

    EngineFault engineFault() const;

    int sqlCode() const { return sqlCode_; }
    // A row locked by another transaction (after the lock time-out) or an
    // update conflict: worth retrying later, not a fault of the statement.
    bool isLockConflict() const;
    intptr_t gdsCode() const { return gdsCode_; }
    const std::string& sqlState() const { return sqlState_; }

    // The kind of refusal (from the GDS code and SQLSTATE) and what the
    // engine's message names: the table and column of a NOT NULL or of the
    // first column of a refused key, and the column's length of a text too
    // long (0 when the message does not give it). Names as the catalogue
    // spells them, without quotes; empty when not given.
    DataRefusal dataRefusal() const;
    std::string refusedTable() const;
    std::string refusedColumn() const;
    int maxLength() const;
    // The text a database rule raised with its exception (RuleRefused only).
    std::string ruleMessage() const;

    // The statement that failed (empty when the failure was not a statement's).
    const std::string& sql() const { return sql_; }
    const std::vector<LoggedParam>& params() const { return params_; }
    void setStatement(std::string sql, std::vector<LoggedParam> params);

    // "NAME = value" lines, one per parameter, in order (the query log's parameter file).
    std::string paramsText() const;

private:
    int sqlCode_;
    intptr_t gdsCode_;
    std::string sqlState_;
    std::vector<intptr_t> codes_;
    int osError_ = 0;
    std::string sql_;
    std::vector<LoggedParam> params_;
};

// Well-known GDS codes callers test for.
namespace gds {
constexpr intptr_t lockConflict = 335544345;   // isc_lock_conflict
constexpr intptr_t deadlock = 335544336;       // isc_deadlock
constexpr intptr_t uniqueKey = 335544665;      // isc_unique_key_violation
constexpr intptr_t foreignKey = 335544466;     // isc_foreign_key
constexpr intptr_t notNull = 335544347;        // isc_not_valid
constexpr intptr_t noDuplicate = 335544349;    // isc_no_dup (a unique index)
constexpr intptr_t ioError = 335544344;        // isc_io_error (database file missing, ...)
constexpr intptr_t lockTimeout = 335544510;    // isc_lock_timeout
constexpr intptr_t updateConflict = 335544451; // isc_update_conflict
constexpr intptr_t userException = 335544517;  // isc_except (EXCEPTION raised by a trigger or procedure)
constexpr intptr_t bugCheck = 335544333;       // isc_bug_check (internal consistency check)
constexpr intptr_t ioReadError = 335544736;    // isc_io_read_err
constexpr intptr_t ioWriteError = 335544737;   // isc_io_write_err
constexpr intptr_t shutdown = 335544528;       // isc_shutdown
constexpr intptr_t attShutdown = 335544856;    // isc_att_shutdown
constexpr intptr_t networkError = 335544721;   // isc_network_error
constexpr intptr_t lostConnection = 335544741; // isc_lost_db_connection
constexpr intptr_t backupWriteError = 336330973;   // isc_gbak_write_error (the backup file could not be written)
constexpr intptr_t backupHeaderWrite = 336331021;  // isc_gbak_hdr_write_failed
constexpr intptr_t backupDiskFull = 336331022;     // isc_gbak_disk_space_ex ("free disk space exhausted")
} // namespace gds

} // namespace platform::firebird
