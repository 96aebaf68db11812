// Private to the Firebird layer: the engine's OO API objects behind the
// public classes. Nothing outside platform/firebird includes this header.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/FirebirdError.h"
#include "platform/firebird/Query.h"

#include <firebird/Interface.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::firebird::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// Firebird's message, SQLCODE, GDS code and SQLSTATE from a status vector.
FirebirdError errorFrom(Firebird::IStatus* status);

// A status for one group of calls; Firebird errors come out as FbException.
class Status {
public:
    Status() : raw_(master()->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }
    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::IStatus* raw_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs f, turning Firebird's exceptions into FirebirdError.
template <class F>
decltype(auto) guarded(F&& f)
{
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw errorFrom(e.getStatus());
    }
}

struct AttachmentImpl;

// Counts the commits of DDL made through any attachment of this process.
// The engine does not tell an attachment that another one changed a table
// or its triggers: a statement it prepared before goes on with the old
// shape (a new trigger never fires in it, a new column never comes back).
uint64_t schemaVersion() noexcept;
void schemaChanged() noexcept;

struct TransactionState {
    Firebird::ITransaction* tra = nullptr;
    AttachmentImpl* att = nullptr;      // null once the attachment is closed
    std::vector<unsigned char> tpb;
    // A DDL statement ran in this transaction: its commit changes the
    // shape every attachment of the process prepared against.
    bool ranDdl = false;
    // `tra` is the attachment's kept read transaction: ending is letting go.
    bool borrowed = false;
    // Lets go of the borrowed read transaction (nothing when not borrowed).
    void letGo() noexcept;

    // The engine's attachment and transaction for a statement; FirebirdError
    // when the connection is closed or the transaction is not active.
    Firebird::IAttachment* liveAttachment() const;
    Firebird::ITransaction* activeTransaction() const;
};

// A prepared statement kept for the next Query of the same text on the
// same attachment (a statement runs in any transaction of its attachment).
// One column of a statement's output message, as this layer reads it.
struct OutputColumn {
    platform::dataset::FieldDef def;
    unsigned type = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned length = 0;        // bytes in the message
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// What a statement's text always gives the same: its parameters split out,
// and (once described) its output columns. Kept with the statement, so a
// Query run again on the same attachment neither parses nor describes.
struct StatementShape {
    ParsedSql parsed;
    std::shared_ptr<const std::vector<OutputColumn>> columns;
    bool columnsWithDomains = false;   // described with the money domains looked up
};

struct CachedStatement {
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    unsigned flags = 0;
    unsigned type = 0;
    std::shared_ptr<const StatementShape> shape;
    void release() noexcept;
};

struct AttachmentImpl {
    ConnectionParams params;
    Firebird::IAttachment* att = nullptr;
    MoneyColumns money;                 // upper case
    // relation -> field -> domain (RDB$FIELD_SOURCE), filled on demand
    std::map<std::string, std::map<std::string, std::string>> domains;
    std::vector<std::weak_ptr<TransactionState>> transactions;
    unsigned charsetId = 4;             // the attachment's character set (UTF8)
    // Idle prepared statements by the Query's text; a Query takes one out while
    // it lives and gives it back when done. The epoch changes whenever the
    // cache is emptied, so a statement prepared before cannot come back.
    std::map<std::string, CachedStatement, std::less<>> statements;
    uint64_t statementEpoch = 0;
    uint64_t prepares = 0;              // statements prepared by the engine so far
    // The schemaVersion() its kept statements and column domains were made
    // under; a newer one drops them before the next prepare.
    uint64_t schemaSeen = 0;
    // The read-only read-committed transaction lent to reads (sharedReads),
    // started on first use and ended when the attachment closes, or when
    // nobody holds it and DDL was committed since it started or a statement
    // wrote in it (rows of a temporary table go with the transaction).
    Firebird::ITransaction* sharedReads = nullptr;
    int sharedBorrowers = 0;
    uint64_t sharedSchema = 0;
    bool sharedDirty = false;   // a statement other than a read ran in it (temporary table rows)
    Firebird::ITransaction* lendReads();
    void endSharedReads() noexcept;

    ~AttachmentImpl();
    // Releases every kept statement (after DDL, before detaching).
    void clearStatements() noexcept;
    // Drops the kept statements and column domains when DDL was committed
    // in the process since they were made.
    void forgetStaleShape() noexcept;
    // The kept statement for `sql` (stmt null when none), taken out of the cache.
    CachedStatement takeStatement(const std::string& sql);
    // Keeps `s` for the next Query of `sql`, unless the cache was emptied
    // since `epoch` or is full.
    void keepStatement(const std::string& sql, CachedStatement s, uint64_t epoch) noexcept;
    void rollbackActive() noexcept;
    // Rolls back what is active and cuts every Transaction object made so far loose.
    void releaseTransactions() noexcept;
    void close() noexcept;
    void track(const std::shared_ptr<TransactionState>& s);
};

// Field kind of a column from its type, scale, sub-type and money rule.
platform::dataset::FieldKind kindForType(unsigned sqlType, int scale, int subType, bool money);
// Firebird's character set ids and the bytes per character of each.
unsigned charsetIdFor(const std::string& name);
int bytesPerChar(unsigned charsetId);
std::string upper(std::string_view s);
std::string trimRight(std::string s);

// SQL texts. A letter, digit, "_" or "$": a character of an unquoted name.
bool sqlIdentChar(char c);
// The quoted text ('…', q'<…>'), quoted name ("…") or comment (-- to the
// line's end, /* */) that starts at i: one past its end; i when none starts
// there; npos when it is not closed.
size_t skipQuotedOrComment(std::string_view sql, size_t i);
// How many leading characters are blanks and comments.
size_t skipBlanksAndComments(std::string_view sql);

// Encodes and decodes Firebird's date and time values.
ISC_DATE encodeDate(const trandor::Date& d);
trandor::Date decodeDate(ISC_DATE d);
ISC_TIME encodeTime(const trandor::Time& t);
trandor::Time decodeTime(ISC_TIME t);

} // namespace platform::firebird::detail
