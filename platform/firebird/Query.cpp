/*
 * Runs one SQL statement on a transaction, from its text to its rows. The constructor takes a kept
 * statement of the same text from the attachment or rewrites :NAME parameters to ? and prepares
 * it; values are then set, and execute, open, openJson or forEachRow build the input message, run
 * the statement and decode the output buffer row by row. Work on the engine passes through
 * withContext, which takes a read turn where due and adds the statement and its redacted
 * parameters to an error. The destructor offers the statement back to the attachment. The set of
 * secret parameter names is shared by the whole process under a mutex.
 */
#include "platform/firebird/Query.h"
#include "platform/dataset/JsonCodec.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/ReadTurns.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

namespace platform::firebird {

using namespace detail;
using platform::dataset::Dataset;
using platform::dataset::FieldDef;
using platform::dataset::FieldKind;
using Value = platform::dataset::Value;

namespace {

// A long read lets the reads waiting for a turn in after this many rows.
constexpr unsigned kRowsPerTurn = 256;

// A digit cannot start a name, so a colon followed by a digit is left in the text as it is. The
// cast to unsigned char is needed because isalpha is undefined for negative char values, such as
// the bytes of accented letters.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// The longest text, in bytes, that buildInput sends as a VARYING parameter. It also keeps the
// length within the two-byte prefix of that format. Text bound for a BLOB is not held to it.
constexpr unsigned kMaxVarying = 32765;

// Integer powers only: pow10(2) is 100, and zero or a negative n gives 1. The result is not
// checked for overflow, so n must stay at 18 or below.
int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// A scaled integer (raw * 10^scale) as Currency (4 decimals), half away from zero.
trandor::Currency toCurrency(int64_t raw, int scale)
{
    // The target has 4 decimals, so the shift is how many powers of ten the raw value lacks. A
    // NUMERIC with 2 decimals has scale -2 and shift 2: raw 12345 (123.45) becomes 1234500
    // (123.4500).
    int shift = 4 + scale;   // scale is 0 or negative
    // Multiplying can overflow, so the range is tested by division first. A whole number (scale 0)
    // is multiplied by 10000, and a raw value beyond about 922 trillion is refused rather than
    // wrapped.
    if (shift >= 0) {
        int64_t f = pow10(shift);
        if (raw > std::numeric_limits<int64_t>::max() / f || raw < std::numeric_limits<int64_t>::min() / f)
            throw FirebirdError("numeric value out of range for a 4-decimal value");
        return trandor::Currency::fromRaw(raw * f);
    }
    // More than 4 decimals must be rounded. With scale -6, raw 1234567 gives f = 100, q = 12345
    // and r = 67; twice 67 reaches 100, so q becomes 12346, which is 1.2346. The remainder has the
    // sign of raw, hence the absolute value in the test and the step away from zero for negatives.
    int64_t f = pow10(-shift);
    int64_t q = raw / f, r = raw % f;
    if (2 * (r < 0 ? -r : r) >= f)
        q += raw < 0 ? -1 : 1;
    return trandor::Currency::fromRaw(q);
}

// Text for the query log only; the engine receives values through buildInput. The visitor's last
// branch takes every type not named before it, so a new alternative of Value needs a branch of its
// own unless it has formatBr.
std::string valueText(const Value& v)
{
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "NULL";
            else if constexpr (std::is_same_v<T, std::string>) {
                // Long texts are cut to 2000 bytes and their full size is stated, so one large
                // document does not fill the log. The cut counts bytes and may fall inside a
                // multi-byte character.
                if (x.size() > 2000)
                    return x.substr(0, 2000) + "... (" + std::to_string(x.size()) + " bytes)";
                return x;
            } else if constexpr (std::is_same_v<T, int64_t>) return std::to_string(x);
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>) {
                char b[64];
                std::snprintf(b, sizeof b, "%.15g", x);
                return b;
            } else if constexpr (std::is_same_v<T, trandor::Currency>) return x.format(4, '.');
            else if constexpr (std::is_same_v<T, trandor::Time>) return x.format();
            else return x.formatBr();   // Date, DateTime
        },
        v);
}

// A prefix test: rfind from position 0 can match only at the start. The engine's own tables are
// left out of the domain lookup in describe.
bool isSystemRelation(const std::string& r)
{
    return r.rfind("RDB$", 0) == 0 || r.rfind("MON$", 0) == 0 || r.rfind("SEC$", 0) == 0;
}

// The first keyword of a statement (comments skipped), upper case.
std::string firstKeyword(std::string_view sql)
{
    const size_t i = skipBlanksAndComments(sql);
    size_t j = i;
    while (j < sql.size() && sqlIdentChar(sql[j]))
        ++j;
    return upper(sql.substr(i, j - i));
}

// Guards secretNames, which queries on different threads read in their constructors. The names are
// stored in upper case, as parseParameters spells them, so a lookup needs no conversion.
std::mutex secretMutex;
std::set<std::string> secretNames;

} // namespace

// Replaces the whole set, whereas addSecretParameterNames extends it. A Query copies the flags
// when it is constructed, so a change here affects only queries made afterwards.
void setSecretParameterNames(std::set<std::string> names)
{
    std::set<std::string> up;
    for (const auto& n : names)
        up.insert(upper(n));
    // The new set is complete before the lock is taken, so the lock is held only for the move and
    // no reader sees half of the names.
    std::lock_guard lock(secretMutex);
    secretNames = std::move(up);
}

void addSecretParameterNames(const std::set<std::string>& names)
{
    std::lock_guard lock(secretMutex);
    for (const auto& n : names)
        secretNames.insert(upper(n));
}

// Rewrites the text for the engine, which knows only ?, and records one occurrence for each ? in
// order: the upper-case name, or an empty string for a ? of the caller's. "A = :id OR B = :ID"
// becomes "A = ? OR B = ?" with occurrences ID, ID.
ParsedSql parseParameters(std::string_view sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    bool named = false, positional = false;
    size_t i = 0, n = sql.size();
    while (i < n) {
        // Quoted text and comments are copied whole, so a colon or question mark inside them is
        // never taken for a parameter.
        if (const size_t end = skipQuotedOrComment(sql, i); end != i) {
            const size_t stop = end == std::string_view::npos ? n : end;   // an open one runs to the end
            out.sql.append(sql.substr(i, stop - i));
            i = stop;
            continue;
        }
        char c = sql[i];
        if (c == '?') {
            positional = true;
            out.occurrences.emplace_back();
            out.sql += '?';
            ++i;
        } else if (c == ':' && i + 1 < n && identStart(sql[i + 1]) && (i == 0 || !sqlIdentChar(sql[i - 1]))) {
            // The name runs to the first character that cannot belong to an identifier. The colon
            // itself is not recorded. A colon right after an identifier character never reaches
            // this branch and is copied as plain text.
            size_t j = i + 1;
            while (j < n && sqlIdentChar(sql[j]))
                ++j;
            named = true;
            out.occurrences.push_back(upper(sql.substr(i + 1, j - i - 1)));
            out.sql += '?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    // Tested after the scan because either form may come first. The constructor relies on it: one
    // statement has either names or positions, and the positional flag holds for all its
    // parameters.
    if (named && positional)
        throw FirebirdError("a statement cannot mix :NAME and ? parameters");
    return out;
}

// The state behind Query. Two indexings run through it: values, secret and names go by distinct
// parameter, while the engine's message goes by ? occurrence, and occurrenceParam leads from the
// second to the first.
struct Query::Impl {
    Transaction* tx = nullptr;
    std::string sql;
    // The parsed text (and, once described, the columns): from the kept
    // statement of the same text when there is one.
    std::shared_ptr<const StatementShape> shape;
    const ParsedSql& parsed() const { return shape->parsed; }
    bool positional = false;
    std::vector<std::string> names;      // distinct parameters (named statements)
    // For "A = :X OR B = :X OR C = :Y" this holds 0, 0, 1: three occurrences fed from two values.
    std::vector<int> occurrenceParam;    // per "?", index into values
    std::vector<Value> values;
    std::vector<bool> secret;
    bool lookupDomains = true;

    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    unsigned flags = 0;
    unsigned type = 0;   // isc_info_sql_stmt_...
    // The row of the last execute that had output columns, kept until the next execute or until
    // open moves it out.
    std::optional<Dataset> returned;
    std::vector<char> blobBuffer;
    // The statement goes back to its attachment's cache when the Query ends,
    // unless something failed on it or its attachment was closed or given back.
    std::shared_ptr<TransactionState> txState;
    // The attachment the statement was taken from or prepared on, with its epoch at that moment.
    // The destructor follows the pointer only after finding that the transaction still has the
    // same attachment.
    AttachmentImpl* owner = nullptr;
    uint64_t epoch = 0;
    bool reusable = true;

    ~Impl()
    {
        // The handles are gathered first so that both ways out treat them alike: kept for the next
        // Query of the same text, or released. DDL statements are never kept. The order of the
        // tests matters, since owner may be used only once it is known to be still current.
        CachedStatement s{stmt, inMeta, outMeta, flags, type, shape};
        if (stmt && reusable && owner && txState && txState->att == owner && type != isc_info_sql_stmt_ddl)
            owner->keepStatement(sql, s, epoch);
        else
            s.release();
    }

    TransactionState& state() { return tx->state(); }

    // Both accessors ask the state at each use instead of keeping a pointer, so a connection or
    // transaction that ended since the Query was made is noticed at the next call.
    Firebird::IAttachment* att() { return state().liveAttachment(); }
    Firebird::ITransaction* tra() { return state().activeTransaction(); }

    std::vector<LoggedParam> logged() const
    {
        std::vector<LoggedParam> out;
        for (size_t i = 0; i < values.size(); ++i) {
            LoggedParam p;
            // Positional parameters are numbered from 1 in the log, although set(int) counts from
            // 0.
            p.name = positional ? std::to_string(i + 1) : names[i];
            p.value = secret[i] ? "***" : valueText(values[i]);
            out.push_back(std::move(p));
        }
        return out;
    }

    // For errors found by this layer itself. Called outside withContext, as from set, it leaves
    // the statement reusable: a wrong parameter name says nothing against the prepared statement.
    // Inside withContext the statement is given up like after any other failure.
    [[noreturn]] void fail(FirebirdError e) const
    {
        e.setStatement(sql, logged());
        throw e;
    }

    template <class F>
    decltype(auto) withContext(F&& f)
    {
        // The statements of a call that only reads take their turn in the engine.
        const ReadTurn turn(txState && txState->borrowed);
        // Any exception, one thrown by a caller's row function included, bars the statement from
        // being kept, because its cursor or handles may have been left midway.
        try {
            return guarded(std::forward<F>(f));
        } catch (FirebirdError& e) {
            reusable = false;
            // The statement is filled in only when the error has none. A failure of the nested
            // catalogue query in domainsOf thus keeps its own text instead of being blamed on the
            // outer statement.
            if (e.sql().empty())
                e.setStatement(sql, logged());
            throw;
        } catch (...) {
            reusable = false;
            throw;
        }
    }

    // Accepts "id", "ID" and ":ID" alike. In a positional statement names is empty, so every
    // lookup gives -1.
    int paramIndex(std::string_view name) const
    {
        std::string u = upper(name);
        if (!u.empty() && u[0] == ':')
            u.erase(0, 1);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == u)
                return static_cast<int>(i);
        return -1;
    }

    // Takes the kept statement of this text, or parses the text (the
    // statement itself is prepared by prepare()).
    void takeKept()
    {
        AttachmentImpl* a = state().att;
        if (!a || !a->att)
            att();   // throws: the connection is closed
        // Stale entries go before the lookup and before the epoch is read, so the statement taken
        // and the epoch remembered belong to the same state of the cache.
        a->forgetStaleShape();
        owner = a;
        epoch = a->statementEpoch;
        // A kept entry serves only with both its statement and its shape. Anything else is
        // released here, and the text is parsed afresh; stmt then stays null, which tells prepare
        // that it has work to do.
        if (CachedStatement kept = a->takeStatement(sql); kept.stmt && kept.shape) {
            stmt = kept.stmt;
            inMeta = kept.inMeta;
            outMeta = kept.outMeta;
            flags = kept.flags;
            type = kept.type;
            shape = std::move(kept.shape);
            return;
        } else {
            kept.release();
        }
        auto fresh = std::make_shared<StatementShape>();
        fresh->parsed = parseParameters(sql);
        shape = std::move(fresh);
    }

    void prepare()
    {
        // A statement from the cache is already prepared. Only real prepares reach the counter
        // below.
        if (stmt)
            return;
        ++owner->prepares;
        Status st;
        withContext([&] {
            // The engine gets the rewritten text with ? in place of names, in SQL dialect 3. The
            // metadata is fetched along with the prepare because the calls that follow need all of
            // it.
            stmt = att()->prepare(&st, tra(), 0, parsed().sql.c_str(), 3,
                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            inMeta = stmt->getInputMetadata(&st);
            outMeta = stmt->getOutputMetadata(&st);
            flags = stmt->getFlags(&st);
            type = stmt->getType(&st);
        });
    }

    // The input message: the prepared types, changed to the type of each
    // value so the engine does the conversion (and reports it when it cannot).
    struct InMessage {
        Firebird::IMessageMetadata* meta = nullptr;
        std::vector<unsigned char> buffer;
        ~InMessage() { if (meta) meta->release(); }
    };

    // Two passes over the occurrences: the first settles the type of each parameter, the second
    // writes the values at the offsets that follow from those types. With no parameters msg stays
    // empty, and the callers fall back to inMeta and a null buffer.
    void buildInput(InMessage& msg)
    {
        Status st;
        unsigned count = inMeta->getCount(&st);
        if (count == 0)
            return;
        Firebird::IMetadataBuilder* b = inMeta->getBuilder(&st);
        // Releases the builder on every way out, including fail() for a text that is too long.
        struct BuilderGuard { Firebird::IMetadataBuilder* b; ~BuilderGuard() { b->release(); } } guard{b};
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = values[occurrenceParam[i]];
            unsigned orig = inMeta->getType(&st, i);
            // A null keeps the prepared type, since only its null flag will be read.
            if (std::holds_alternative<std::monostate>(v))
                continue;
            if (const auto* s = std::get_if<std::string>(&v)) {
                // Text for a BLOB parameter keeps the BLOB type; the second pass writes the bytes
                // as a blob and sends its id.
                if (orig == SQL_BLOB)
                    continue;
                // Longer than any text column can be: refused as the engine
                // refuses a text too long for its column (SQLSTATE 22001).
                if (s->size() > kMaxVarying)
                    fail(FirebirdError("text of " + std::to_string(s->size()) + " bytes is too long for parameter " +
                                           occurrenceName(i),
                                       -802, 335544914 /* isc_string_truncation */, "22001"));
                // The bytes are declared in the column's own character set when the parameter is
                // textual. For other types, such as text given to a date, the connection's
                // character set applies and the engine converts.
                unsigned cs = (orig == SQL_TEXT || orig == SQL_VARYING) ? inMeta->getCharSet(&st, i) : state().att->charsetId;
                b->setType(&st, i, SQL_VARYING);
                // An empty string is declared with length 1, while the length prefix written later
                // still says 0, so it arrives as empty text and not as null.
                b->setLength(&st, i, static_cast<unsigned>(std::max<size_t>(s->size(), 1)));
                b->setCharSet(&st, i, cs);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                continue;
            }
            unsigned type = 0, length = 0;
            int scale = 0;
            if (std::holds_alternative<int64_t>(v)) {
                // an integer given to a BOOLEAN parameter is a flag (non-zero: true)
                if (orig == SQL_BOOLEAN) { type = SQL_BOOLEAN; length = 1; }
                else { type = SQL_INT64; length = 8; }
            } else if (std::holds_alternative<bool>(v)) {
                // a Boolean given to an integer parameter (flags kept as 1/0) is 1 or 0
                if (orig == SQL_SHORT || orig == SQL_LONG || orig == SQL_INT64) { type = SQL_INT64; length = 8; }
                else { type = SQL_BOOLEAN; length = 1; }
            }
            else if (std::holds_alternative<double>(v)) { type = SQL_DOUBLE; length = 8; }
            else if (std::holds_alternative<trandor::Currency>(v)) { type = SQL_INT64; length = 8; scale = -4; }
            else if (std::holds_alternative<trandor::Date>(v)) { type = SQL_TYPE_DATE; length = 4; }
            else if (std::holds_alternative<trandor::Time>(v)) { type = SQL_TYPE_TIME; length = 4; }
            else { type = SQL_TIMESTAMP; length = 8; }
            b->setType(&st, i, type);
            b->setLength(&st, i, length);
            b->setScale(&st, i, scale);
            b->setSubType(&st, i, 0);
            b->setCharSet(&st, i, 0);
        }
        msg.meta = b->getMetadata(&st);
        // Offsets are known only from the finished metadata. The buffer starts as zeros, so the
        // data part of a null parameter holds nothing left over.
        msg.buffer.assign(msg.meta->getMessageLength(&st), 0);
        unsigned char* buf = msg.buffer.data();
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = values[occurrenceParam[i]];
            auto* null = reinterpret_cast<int16_t*>(buf + msg.meta->getNullOffset(&st, i));
            unsigned char* data = buf + msg.meta->getOffset(&st, i);
            *null = 0;
            // The type is read from the rebuilt message, not from inMeta, because the bytes
            // written must match what the first pass declared.
            const unsigned type = msg.meta->getType(&st, i);
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::monostate>) {
                        *null = -1;
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        if (type == SQL_BLOB) {
                            ISC_QUAD id = writeBlob(x);
                            std::memcpy(data, &id, sizeof id);
                        } else {
                            // A VARYING is a two-byte length followed by the bytes. The narrowing
                            // cannot lose anything, as the first pass refused texts above
                            // kMaxVarying.
                            uint16_t len = static_cast<uint16_t>(x.size());
                            std::memcpy(data, &len, 2);
                            std::memcpy(data + 2, x.data(), x.size());
                        }
                    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, bool>) {
                        if (type == SQL_BOOLEAN) {
                            *data = x ? 1 : 0;
                        } else {
                            // Booleans sent to integer parameters come here too and are widened to
                            // 8 bytes, so true is written as the integer 1.
                            int64_t n = static_cast<int64_t>(x);
                            std::memcpy(data, &n, 8);
                        }
                    } else if constexpr (std::is_same_v<T, double>) {
                        std::memcpy(data, &x, 8);
                    } else if constexpr (std::is_same_v<T, trandor::Currency>) {
                        // The raw Currency value is a count of ten-thousandths, which matches the
                        // scale of -4 declared in the first pass: 12.5 is sent as 125000.
                        int64_t raw = x.raw();
                        std::memcpy(data, &raw, 8);
                    } else if constexpr (std::is_same_v<T, trandor::Date>) {
                        // Checked before encoding, so an impossible date is reported with its
                        // parameter's name instead of being turned into some other day.
                        checkDate(x, i);
                        ISC_DATE d = encodeDate(x);
                        std::memcpy(data, &d, 4);
                    } else if constexpr (std::is_same_v<T, trandor::Time>) {
                        checkTime(x, i);
                        ISC_TIME t = encodeTime(x);
                        std::memcpy(data, &t, 4);
                    } else {
                        checkDate(x.date, i);
                        checkTime(x.time, i);
                        ISC_TIMESTAMP ts{encodeDate(x.date), encodeTime(x.time)};
                        std::memcpy(data, &ts, 8);
                    }
                },
                v);
        }
    }

    // Takes the index of a ?, not of a value, and names the parameter as the caller and the log
    // know it.
    std::string occurrenceName(unsigned i) const
    {
        return positional ? std::to_string(occurrenceParam[i] + 1) : names[occurrenceParam[i]];
    }

    void checkDate(const trandor::Date& d, unsigned i) const
    {
        if (!trandor::Date::valid(d.year, d.month, d.day))
            fail(FirebirdError("invalid date for parameter " + occurrenceName(i)));
    }

    void checkTime(const trandor::Time& t, unsigned i) const
    {
        if (!trandor::Time::valid(t.hour, t.minute, t.second, t.msec))
            fail(FirebirdError("invalid time for parameter " + occurrenceName(i)));
    }

    // Creates the blob in the current transaction and returns the id to place in the message. The
    // bytes go in segments of at most 32768: 70000 bytes make two full segments and one of 4464.
    // An empty string makes a blob without segments.
    ISC_QUAD writeBlob(const std::string& bytes)
    {
        Status st;
        ISC_QUAD id{};
        Firebird::IBlob* blob = att()->createBlob(&st, tra(), &id, 0, nullptr);
        try {
            size_t pos = 0;
            while (pos < bytes.size()) {
                unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size() - pos, 32768));
                blob->putSegment(&st, chunk, bytes.data() + pos);
                pos += chunk;
            }
            blob->close(&st);   // releases the blob
        } catch (...) {
            // A half-written blob is cancelled, which also frees its interface; release is needed
            // only when the cancel itself fails. The first error is the one passed on.
            try { Status s2; blob->cancel(&s2); } catch (...) { blob->release(); }
            throw;
        }
        return id;
    }

    std::string readBlob(ISC_QUAD id)
    {
        Status st;
        Firebird::IBlob* blob = att()->openBlob(&st, tra(), &id, 0, nullptr);
        std::string out;
        try {
            auto& buf = blobBuffer;
            // The buffer belongs to the statement, so a result with many blobs reuses one
            // allocation. Its content is valid only until the next read.
            buf.resize(32768);
            for (;;) {
                unsigned got = 0;
                int r = blob->getSegment(&st, static_cast<unsigned>(buf.size()), buf.data(), &got);
                // RESULT_SEGMENT means the segment was longer than the buffer and its rest comes
                // with the next call, so it counts as data. Any other result ends the loop.
                if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT)
                    out.append(buf.data(), got);
                else
                    break;
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return out;
    }

    // Column domains of a relation, read once per attachment.
    const std::map<std::string, std::string>& domainsOf(const std::string& relation)
    {
        auto& cache = state().att->domains;
        auto it = cache.find(relation);
        if (it != cache.end())
            return it->second;
        // Reads from the catalogue in the same transaction. An empty result is cached too, so a
        // relation without rows there is asked for once. The reference returned lives only until
        // DDL clears the cache, so it must not be held across statements.
        std::map<std::string, std::string> fields;
        Query q(*tx, "SELECT TRIM(RDB$FIELD_NAME), TRIM(RDB$FIELD_SOURCE) FROM RDB$RELATION_FIELDS "
                     "WHERE RDB$RELATION_NAME = ?");
        // Set before open, so that describing this query's own columns does not start another
        // domain lookup.
        q.d_->lookupDomains = false;
        q.set(0, relation);
        Dataset ds = q.open();
        for (int r = 0; r < ds.rawRowCount(); ++r) {
            const auto& row = ds.rawRow(r);
            fields[std::get<std::string>(row[0])] = std::get<std::string>(row[1]);
        }
        return cache.emplace(relation, std::move(fields)).first->second;
    }

    using Column = OutputColumn;

    // The output columns, described once per kept statement.
    std::shared_ptr<const std::vector<Column>> columns()
    {
        // A description made without domain lookup may miss money columns, so it serves only
        // queries with the same setting.
        if (shape->columns && shape->columnsWithDomains == lookupDomains)
            return shape->columns;
        auto cols = std::make_shared<const std::vector<Column>>(describe(outMeta));
        // Shapes are shared as const, so the description goes into a copy that replaces this
        // query's pointer. The destructor then hands the fuller shape back with the statement.
        auto next = std::make_shared<StatementShape>(*shape);
        next->columns = cols;
        next->columnsWithDomains = lookupDomains;
        shape = std::move(next);
        return cols;
    }

    std::vector<Column> describe(Firebird::IMessageMetadata* meta)
    {
        Status st;
        std::vector<Column> cols;
        unsigned count = meta->getCount(&st);
        const MoneyColumns& money = state().att->money;
        std::set<std::string> used;
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.type = meta->getType(&st, i);
            c.scale = meta->getScale(&st, i);
            c.charset = meta->getCharSet(&st, i);
            c.length = meta->getLength(&st, i);
            c.offset = meta->getOffset(&st, i);
            c.nullOffset = meta->getNullOffset(&st, i);
            std::string alias = meta->getAlias(&st, i);
            std::string field = meta->getField(&st, i);
            std::string relation = meta->getRelation(&st, i);
            // Expressions have no underlying field, so the alias comes first and the field name is
            // the fallback.
            c.def.name = alias.empty() ? field : alias;
            // Two columns of one name ("SELECT TRIM(A), TRIM(B)") become NAME, NAME_1, ...
            if (!used.insert(upper(c.def.name)).second) {
                // Names are compared without regard to case. Three columns named TRIM become TRIM,
                // TRIM_1 and TRIM_2; the loop goes on while a numbered name is also taken, for
                // instance by an alias written that way.
                std::string base = c.def.name;
                for (int k = 1; !used.insert(upper(c.def.name = base + "_" + std::to_string(k))).second; ++k) {
                }
            }
            bool isMoney = false;
            if (!money.empty()) {
                // The attachment's money list may name a column by its output name, by its field,
                // or as RELATION.FIELD, in upper case. The catalogue is consulted only when the
                // list does not settle it.
                isMoney = money.count(upper(c.def.name)) > 0 || (!field.empty() && money.count(upper(field)) > 0) ||
                          (!relation.empty() && money.count(upper(relation + "." + field)) > 0);
            }
            if (!isMoney && lookupDomains && !relation.empty() && !field.empty() && !isSystemRelation(relation)) {
                const auto& domains = domainsOf(relation);
                auto d = domains.find(field);
                // A prefix match, so domains that merely begin with D_MONEY count as well.
                // Computed columns have no relation and can be money only through the list.
                isMoney = d != domains.end() && d->second.rfind("D_MONEY", 0) == 0;
            }
            bool numeric = c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64 || c.type == SQL_FLOAT ||
                           c.type == SQL_DOUBLE || c.type == SQL_D_FLOAT;
            // Only numbers can be money: a text column whose name is on the list keeps its text
            // kind.
            isMoney = isMoney && numeric;
            c.def.kind = kindForType(c.type, c.scale, meta->getSubType(&st, i), isMoney);
            // The engine gives the length in bytes, while the field's size is in characters: 40
            // bytes at 4 bytes per character give 10.
            if (c.type == SQL_TEXT || c.type == SQL_VARYING)
                c.def.size = static_cast<int>(meta->getLength(&st, i)) / bytesPerChar(c.charset);
            if (c.def.kind == FieldKind::Bcd || c.def.kind == FieldKind::Money)
                c.def.scale = c.scale < 0 ? -c.scale : (c.type == SQL_FLOAT || c.type == SQL_DOUBLE ? 2 : 0);
            c.def.required = !meta->isNullable(&st, i);
            cols.push_back(std::move(c));
        }
        return cols;
    }

    // Decodes one row from the engine's buffer at the offsets found by describe, so cols must come
    // from the same metadata as the buffer. Values are copied out, which lets the caller reuse the
    // buffer for the next fetch. Fixed-size values are read with memcpy, free of alignment
    // concerns.
    std::vector<Value> readRow(const std::vector<Column>& cols, const unsigned char* buf)
    {
        std::vector<Value> row;
        row.reserve(cols.size());
        for (unsigned i = 0; i < cols.size(); ++i) {
            const Column& c = cols[i];
            int16_t isNull;
            std::memcpy(&isNull, buf + c.nullOffset, 2);
            if (isNull != 0) {
                row.emplace_back();
                continue;
            }
            const unsigned char* data = buf + c.offset;
            bool money = c.def.kind == FieldKind::Money;
            switch (c.type) {
            case SQL_TEXT: {
                std::string s(reinterpret_cast<const char*>(data), c.length);
                // CHAR values arrive padded to the full column length, so trailing padding is cut.
                // Charset 1 is exempt and keeps every byte.
                row.emplace_back(c.charset == 1 ? s : trimRight(std::move(s)));
                break;
            }
            case SQL_VARYING: {
                uint16_t len;
                std::memcpy(&len, data, 2);
                row.emplace_back(std::string(reinterpret_cast<const char*>(data + 2), len));
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                int64_t raw;
                if (c.type == SQL_SHORT) { int16_t v; std::memcpy(&v, data, 2); raw = v; }
                else if (c.type == SQL_LONG) { int32_t v; std::memcpy(&v, data, 4); raw = v; }
                else std::memcpy(&raw, data, 8);
                // Anything with decimals becomes Currency, money or not, and so keeps at most 4
                // decimals. A money column without decimals is converted as well, so its values
                // have one type throughout.
                if (c.scale < 0 || money)
                    row.emplace_back(toCurrency(raw, c.scale));
                else
                    row.emplace_back(raw);
                break;
            }
            case SQL_FLOAT: {
                float f;
                std::memcpy(&f, data, 4);
                if (money) row.emplace_back(trandor::Currency::fromDouble(f));
                else row.emplace_back(static_cast<double>(f));
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, data, 8);
                if (money) row.emplace_back(trandor::Currency::fromDouble(d));
                else row.emplace_back(d);
                break;
            }
            case SQL_BOOLEAN: row.emplace_back(*data != 0); break;
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, data, 4);
                row.emplace_back(decodeDate(d));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME t;
                std::memcpy(&t, data, 4);
                row.emplace_back(decodeTime(t));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, 8);
                row.emplace_back(trandor::DateTime{decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)});
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                // A blob column stores only an id; the content is fetched at once, while the
                // transaction that can resolve the id is active. Each blob therefore costs further
                // calls to the engine.
                row.emplace_back(readBlob(id));
                break;
            }
            case SQL_NULL: row.emplace_back(); break;
            default:
                // An unknown type stops the whole read with the column's name, instead of giving a
                // null that would look like data.
                fail(FirebirdError("column " + c.def.name + " has a type this layer does not read (" +
                                   std::to_string(c.type) + ")"));
            }
        }
        return row;
    }

    Dataset makeDataset(const std::string& name, const std::vector<Column>& cols)
    {
        Dataset ds(name);
        for (const auto& c : cols)
            ds.addField(c.def);
        return ds;
    }

    // The fields of a streamed answer, as the caller adjusts them.
    static Dataset adjustedStructure(const std::string& name, std::vector<FieldDef> defs, const JsonAdjust& adjust,
                                     const std::function<void(Dataset&)>& details = {})
    {
        // The caller may rename, add or drop fields here. Rows are not rearranged to match: that
        // is the task of adjust.row, and the two must agree on number and order.
        if (adjust.fields)
            adjust.fields(defs);
        Dataset ds(name);
        for (auto& f : defs)
            ds.addField(std::move(f));
        if (details)
            details(ds);
        return ds;
    }
};

Query::Query(Transaction& transaction, std::string_view sql) : d_(std::make_unique<Impl>())
{
    d_->tx = &transaction;
    d_->txState = transaction.sharedState();
    d_->sql = std::string(sql);
    try {
        d_->takeKept();
    } catch (FirebirdError& e) {
        // Parameters are not known yet at this point, so the error carries the text alone.
        e.setStatement(d_->sql, {});
        throw;
    }
    // Builds the values from the occurrences. Each ? gets a value of its own, while a repeated
    // name shares the value made at its first appearance. All start as null, so a parameter never
    // set is sent as NULL.
    for (const auto& name : d_->parsed().occurrences) {
        if (name.empty()) {
            d_->positional = true;
            d_->occurrenceParam.push_back(static_cast<int>(d_->values.size()));
            d_->values.emplace_back();
            continue;
        }
        int idx = d_->paramIndex(name);
        if (idx < 0) {
            idx = static_cast<int>(d_->names.size());
            d_->names.push_back(name);
            d_->values.emplace_back();
        }
        d_->occurrenceParam.push_back(idx);
    }
    d_->secret.assign(d_->values.size(), false);
    {
        // Only named parameters can match. Positional ones stay visible in the log, since
        // markSecret works by name too.
        std::lock_guard lock(secretMutex);
        for (size_t i = 0; i < d_->names.size(); ++i)
            d_->secret[i] = secretNames.count(d_->names[i]) > 0;
    }
    // Comes last, because an error from the engine is logged with the parameters, which must have
    // their names and secret flags by then.
    d_->prepare();
}

Query::~Query() = default;

const std::string& Query::sql() const { return d_->sql; }
const std::string& Query::preparedSql() const { return d_->parsed().sql; }
std::vector<std::string> Query::paramNames() const { return d_->names; }
int Query::paramCount() const { return static_cast<int>(d_->values.size()); }
bool Query::hasParam(std::string_view name) const { return d_->paramIndex(name) >= 0; }

Query& Query::set(std::string_view name, Value value)
{
    int idx = d_->paramIndex(name);
    if (idx < 0)
        d_->fail(FirebirdError("parameter " + upper(name) + " not found"));
    d_->values[idx] = std::move(value);
    return *this;
}

// The position counts values from 0. In a named statement that means distinct names in order of
// first appearance: with :X, :X, :Y, position 1 is Y.
Query& Query::set(int position, Value value)
{
    if (position < 0 || position >= static_cast<int>(d_->values.size()))
        d_->fail(FirebirdError("parameter position " + std::to_string(position) + " out of range"));
    d_->values[position] = std::move(value);
    return *this;
}

// Sets every value back to null so the statement can run again; secret flags stay.
void Query::clearParams()
{
    for (auto& v : d_->values)
        v = Value{};
}

void Query::markSecret(std::string_view name)
{
    // An unknown name is ignored here, unlike in set, so callers can mark names that a given
    // statement may not use.
    int idx = d_->paramIndex(name);
    if (idx >= 0)
        d_->secret[idx] = true;
}

std::vector<LoggedParam> Query::loggedParams() const { return d_->logged(); }

uint64_t Query::execute()
{
    // A statement with a cursor is run through open; its rows are read and discarded, and the
    // count returned is 0.
    if (d_->flags & Firebird::IStatement::FLAG_HAS_CURSOR) {
        open();
        return 0;
    }
    return d_->withContext([&]() -> uint64_t {
        Status st;
        Impl::InMessage in;
        // Built inside withContext because it may write blobs to the engine and can fail on a
        // value. The message lives until the statement has run.
        d_->buildInput(in);
        // A read-only transaction still writes temporary tables: the kept
        // read transaction that did must end before it serves again.
        if (d_->txState->borrowed && d_->txState->att)
            d_->txState->att->sharedDirty = true;
        unsigned outCount = d_->outMeta ? d_->outMeta->getCount(&st) : 0;
        std::vector<unsigned char> out(outCount ? d_->outMeta->getMessageLength(&st) : 0);
        d_->stmt->execute(&st, d_->tra(), in.meta ? in.meta : d_->inMeta, in.buffer.empty() ? nullptr : in.buffer.data(),
                          outCount ? d_->outMeta : nullptr, outCount ? out.data() : nullptr);
        // Read straight after the execution and before the columns are described, which may run a
        // catalogue query of its own.
        uint64_t affected = d_->stmt->getAffectedRecords(&st);
        if (d_->type == isc_info_sql_stmt_ddl) {
            // The columns may have changed: their domains and the statements
            // prepared on the old shape go.
            d_->state().att->domains.clear();
            d_->state().att->clearStatements();
            d_->state().ranDdl = true;
        }
        // Drops the answer of an earlier run, so returned() cannot show an old row after a run
        // without output.
        d_->returned.reset();
        if (outCount) {
            const auto cols = d_->columns();
            Dataset ds = d_->makeDataset({}, *cols);
            // An UPDATE/DELETE ... RETURNING that touched no row returns nothing.
            if (affected > 0 || firstKeyword(d_->sql) == "EXECUTE")
                ds.appendRow(d_->readRow(*cols, out.data()));
            ds.first();
            d_->returned.emplace(std::move(ds));
        }
        return affected;
    });
}

// Without a row to show this gives an empty dataset, never an error. The reference is valid until
// the next execute or open.
Dataset& Query::returned()
{
    if (!d_->returned)
        d_->returned.emplace();
    return *d_->returned;
}

Value Query::returnedValue(std::string_view column)
{
    Dataset& ds = returned();
    int idx = ds.fieldIndex(column);
    // An unknown column, no row and a stored null all give the same null value.
    if (idx < 0 || ds.rawRowCount() == 0)
        return Value{};
    return ds.rawRow(0)[idx];
}

Dataset Query::open(std::string datasetName)
{
    // Statements without a cursor, such as INSERT ... RETURNING or EXECUTE PROCEDURE, answer with
    // at most one row, which is moved out of returned. Without output columns the dataset has no
    // fields.
    if (!(d_->flags & Firebird::IStatement::FLAG_HAS_CURSOR)) {
        execute();
        Dataset ds = std::move(returned());
        d_->returned.reset();
        ds.setName(std::move(datasetName));
        return ds;
    }
    return d_->withContext([&]() -> Dataset {
        Status st;
        Impl::InMessage in;
        d_->buildInput(in);
        // Described before the cursor opens, so a catalogue lookup does not run in the middle of a
        // fetch.
        const auto cols = d_->columns();
        Dataset ds = d_->makeDataset(datasetName, *cols);
        Firebird::IResultSet* rs =
            d_->stmt->openCursor(&st, d_->tra(), in.meta ? in.meta : d_->inMeta,
                                 in.buffer.empty() ? nullptr : in.buffer.data(), d_->outMeta, 0);
        try {
            std::vector<unsigned char> buf(d_->outMeta->getMessageLength(&st));
            // One buffer serves all rows, since readRow copies the values out. Others are let in
            // after rows 256, 512 and so on, between two fetches, when nothing in the buffer is
            // still needed.
            for (unsigned n = 1; rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK; ++n) {
                ds.appendRow(d_->readRow(*cols, buf.data()));
                if (n % kRowsPerTurn == 0)
                    ReadTurn::letOthersIn();
            }
            // A successful close also frees the result set, so release belongs only to the failure
            // path; doing both would free it twice.
            rs->close(&st);
        } catch (...) {
            rs->release();
            throw;
        }
        ds.first();
        return ds;
    });
}

void Query::openJson(std::string& out, std::string datasetName, const JsonAdjust& adjust,
                     const std::function<void(Dataset&)>& details)
{
    if (!(d_->flags & Firebird::IStatement::FLAG_HAS_CURSOR)) {
        Dataset ds = open(std::move(datasetName));
        // With nothing to adjust, the dataset is written directly. Otherwise the row goes through
        // the same adjustments as a streamed one, on a copy.
        if (!adjust.fields && !adjust.row && !details) {
            out += platform::dataset::toJson(ds);
            return;
        }
        Dataset estrutura = Impl::adjustedStructure(ds.name(), ds.fieldDefs(), adjust, details);
        platform::dataset::JsonRowStream saida(estrutura, out);
        for (int r = 0; r < ds.rawRowCount(); ++r) {
            std::vector<Value> row = ds.rawRow(r);
            if (adjust.row)
                adjust.row(row);
            saida.row(std::move(row));
        }
        saida.finish();
        return;
    }
    // The structure must be complete before the first row is written, so the fields come from the
    // prepared metadata and not from fetched data. The rows then go straight to the text, without
    // a dataset holding them all.
    Dataset estrutura = Impl::adjustedStructure(datasetName, fieldDefs(), adjust, details);
    platform::dataset::JsonRowStream saida(estrutura, out);
    openJson(saida, adjust);
    saida.finish();
}

// Needs no execution: the prepared output metadata is enough. A statement without output columns
// gives an empty list.
std::vector<FieldDef> Query::fieldDefs()
{
    return d_->withContext([&] {
        const auto cols = d_->columns();
        std::vector<FieldDef> defs;
        defs.reserve(cols->size());
        for (const auto& c : *cols)
            defs.push_back(c.def);
        return defs;
    });
}

// Adds rows to a stream the caller has opened. Only adjust.row is applied; the structure, and with
// it adjust.fields, as well as the call to finish, are the caller's part.
void Query::openJson(platform::dataset::JsonRowStream& saida, const JsonAdjust& adjust)
{
    auto write = [&](std::vector<Value> row) {
        if (adjust.row)
            adjust.row(row);
        saida.row(std::move(row));
    };
    if (!(d_->flags & Firebird::IStatement::FLAG_HAS_CURSOR)) {
        Dataset ds = open();
        for (int r = 0; r < ds.rawRowCount(); ++r)
            write(ds.rawRow(r));
        return;
    }
    d_->withContext([&] {
        Status st;
        Impl::InMessage in;
        d_->buildInput(in);
        const auto cols = d_->columns();
        Firebird::IResultSet* rs =
            d_->stmt->openCursor(&st, d_->tra(), in.meta ? in.meta : d_->inMeta,
                                 in.buffer.empty() ? nullptr : in.buffer.data(), d_->outMeta, 0);
        try {
            std::vector<unsigned char> buf(d_->outMeta->getMessageLength(&st));
            for (unsigned n = 1; rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK; ++n) {
                write(d_->readRow(*cols, buf.data()));
                if (n % kRowsPerTurn == 0)
                    ReadTurn::letOthersIn();
            }
            rs->close(&st);
        } catch (...) {
            rs->release();
            throw;
        }
    });
}

// Hands over each row as it is fetched, so memory stays at one row however long the result. The
// function runs while the cursor is open and the read turn is held, so slow work in it delays
// others; an exception from it ends the read.
void Query::forEachRow(const std::function<void(std::vector<Value>&&)>& row)
{
    if (!(d_->flags & Firebird::IStatement::FLAG_HAS_CURSOR)) {
        Dataset ds = open();
        for (int r = 0; r < ds.rawRowCount(); ++r)
            row(std::vector<Value>(ds.rawRow(r)));
        return;
    }
    d_->withContext([&] {
        Status st;
        Impl::InMessage in;
        d_->buildInput(in);
        const auto cols = d_->columns();
        Firebird::IResultSet* rs =
            d_->stmt->openCursor(&st, d_->tra(), in.meta ? in.meta : d_->inMeta,
                                 in.buffer.empty() ? nullptr : in.buffer.data(), d_->outMeta, 0);
        try {
            std::vector<unsigned char> buf(d_->outMeta->getMessageLength(&st));
            for (unsigned n = 1; rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK; ++n) {
                row(d_->readRow(*cols, buf.data()));
                if (n % kRowsPerTurn == 0)
                    ReadTurn::letOthersIn();
            }
            rs->close(&st);
        } catch (...) {
            rs->release();
            throw;
        }
    });
}

std::string Query::plan()
{
    return d_->withContext([&] {
        Status st;
        // The text belongs to the statement, so it is copied at once. Some statements have no
        // plan, and a null pointer becomes an empty string.
        const char* p = d_->stmt->getPlan(&st, false);
        return std::string(p ? p : "");
    });
}

Value Query::scalar()
{
    // Reads the whole result and keeps the first value, so it suits statements that give one row.
    // No row, no column and a null value all come back as null.
    Dataset ds = open();
    if (ds.rawRowCount() == 0 || ds.fieldCount() == 0)
        return Value{};
    return ds.rawRow(0)[0];
}

} // namespace platform::firebird
