// The wire form of datasets.
//
// Writing goes through one template over two writers: a streaming text
// writer (ASCII only, straight into a std::string) and a builder of
// nlohmann::ordered_json values. Reading goes through one loader fed by
// simdjson's on-demand parser (text), by nlohmann's SAX parser (text that
// simdjson refuses or that the loader rejects: nlohmann's reading is the
// reference, and its messages are the ones callers see) or by a walk over a
// parsed value; the loader appends rows as it goes and, on any error, takes
// back everything it added, so a dataset is never left half-loaded.
#include "platform/dataset/JsonCodec.h"
#include "platform/dataset/DatasetImpl.h"

#include "common/Base64.h"
#include "common/Cp1252.h"

#include <simdjson.h>
#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace platform::dataset {

using detail::Row;
using trandor::Currency;

namespace {

// ================================================================ text helpers

char* put2(char* p, int v)
{
    // Writes exactly two digits and no terminator, and returns the place after them. The % 10
    // keeps just the last two digits of a larger value, so the length is fixed.
    p[0] = static_cast<char>('0' + v / 10 % 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

char* put4(char* p, int v)
{
    p[0] = static_cast<char>('0' + v / 1000 % 10);
    p[1] = static_cast<char>('0' + v / 100 % 10);
    p[2] = static_cast<char>('0' + v / 10 % 10);
    p[3] = static_cast<char>('0' + v % 10);
    return p + 4;
}

// Writes DD/MM/YYYY, always 10 characters with no terminator. The caller supplies the room and
// uses the returned length.
size_t fmtDate(char* buf, const trandor::Date& d)
{
    char* p = put2(buf, d.day);
    *p++ = '/';
    p = put2(p, d.month);
    *p++ = '/';
    p = put4(p, d.year);
    return static_cast<size_t>(p - buf);
}

// Writes HH:MM:SS, 8 characters. Milliseconds are not written, so a time that has them does not
// come back from the text unchanged.
size_t fmtTime(char* buf, const trandor::Time& t)
{
    char* p = put2(buf, t.hour);
    *p++ = ':';
    p = put2(p, t.minute);
    *p++ = ':';
    p = put2(p, t.second);
    return static_cast<size_t>(p - buf);
}

size_t fmtDateTime(char* buf, const trandor::DateTime& dt)
{
    size_t n = fmtDate(buf, dt.date);
    buf[n++] = ' ';
    return n + fmtTime(buf + n, dt.time);
}

// "#0.00" with a decimal comma: two decimals, half away from zero.
size_t fmtMoney(char* buf, Currency c)
{
    int64_t raw = c.raw();
    bool neg = raw < 0;
    // Negated as unsigned, because the lowest int64 has no positive counterpart and negating it as
    // signed would overflow.
    uint64_t mag = neg ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    // raw counts ten-thousandths, so this rounds to hundredths: raw 12350 (1.235) gives 124 and
    // prints "1,24". Working on the magnitude makes negative amounts round the same way.
    uint64_t cents = (mag + 50) / 100;
    char* p = buf;
    // No sign when the amount rounds to zero: raw -30 prints "0,00", not "-0,00".
    if (neg && cents != 0) *p++ = '-';
    auto [q, ec] = std::to_chars(p, p + 24, cents / 100);
    p = q;
    *p++ = ',';
    p = put2(p, static_cast<int>(cents % 100));
    return static_cast<size_t>(p - buf);
}

// Fixed-point decimal as a JSON number: up to four decimals, no trailing zeros.
size_t fmtDecimal(char* buf, Currency c)
{
    int64_t raw = c.raw();
    bool neg = raw < 0;
    uint64_t mag = neg ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char* p = buf;
    if (neg) *p++ = '-';
    auto [q, ec] = std::to_chars(p, p + 24, mag / 10000);
    p = q;
    int frac = static_cast<int>(mag % 10000);
    // raw 12500 has the fraction 2500 and prints "1.25", and raw 20000 prints just "2". Because
    // frac is not zero in here, the loop that drops zeros stops at a digit.
    if (frac) {
        *p++ = '.';
        char digits[4] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                          char('0' + frac % 10)};
        int n = 4;
        while (digits[n - 1] == '0') --n;
        std::memcpy(p, digits, n);
        p += n;
    }
    return static_cast<size_t>(p - buf);
}

// Decodes one UTF-8 sequence at s[i]; a byte that does not start a valid
// sequence stands for itself (as Latin-1), so any bytes can be written.
uint32_t nextCodePoint(std::string_view s, size_t& i)
{
    const size_t start = i;
    const char32_t cp = trandor::decodeUtf8(s, i);
    // When the decoder moved by a single byte, that byte is either ASCII or no valid sequence, and
    // in both cases it is its own code. A lone byte E7 thus becomes U+00E7.
    return i - start == 1 ? static_cast<unsigned char>(s[start]) : cp;
}

// Valid text is copied as it is. Otherwise each stray byte is re-encoded as the character of that
// code, which makes the result longer than the input.
std::string toValidUtf8(std::string_view s)
{
    if (trandor::isValidUtf8(s)) return std::string(s);
    std::string out;
    for (size_t i = 0; i < s.size();) trandor::appendUtf8(out, nextCodePoint(s, i));
    return out;
}

// Plain characters are not copied one by one: run marks where the pending stretch starts, and it
// is appended in one piece when a character needs escaping and once more at the end.
void appendEscaped(std::string& out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    size_t run = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.append(s.data() + run, i - run);
        if (c == '"') { out += "\\\""; ++i; }
        else if (c == '\\') { out += "\\\\"; ++i; }
        else if (c < 0x20) {
            switch (c) {
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(u, 6);
            }
            }
            ++i;
        } else {
            uint32_t cp = nextCodePoint(s, i);
            auto unit = [&](uint32_t u16) {
                char u[6] = {'\\', 'u', hex[u16 >> 12 & 15], hex[u16 >> 8 & 15], hex[u16 >> 4 & 15], hex[u16 & 15]};
                out.append(u, 6);
            };
            if (cp >= 0x10000) {
                cp -= 0x10000;
                unit(0xD800 | (cp >> 10));
                unit(0xDC00 | (cp & 0x3FF));
            } else {
                unit(cp);
            }
        }
        run = i;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// Both the writer and fromScalar() ask this function, so a field written as Base64 is also decoded
// from it. For a plain Blob the answer depends on the field's name, so changing a name here
// changes the wire format in both directions.
bool isBase64Blob(const FieldDef& def)
{
    if (def.kind == FieldKind::Graphic) return true;
    return def.kind == FieldKind::Blob
           && (detail::sameName(def.name, "IMG_ENTREGA") || detail::sameName(def.name, "LOGOTIPO"));
}

// ================================================================ writers

class TextWriter {
public:
    // Appends straight to the caller's string and keeps one piece of state, comma_: whether the
    // next item needs a comma before it. Opening a container or writing a key clears it, and
    // finishing a value or container sets it. The writer does not check that calls are balanced.
    explicit TextWriter(std::string& out) : out_(out) {}
    void beginArray() { sep(); out_ += '['; comma_ = false; }
    void endArray() { out_ += ']'; comma_ = true; }
    void beginObject() { sep(); out_ += '{'; comma_ = false; }
    void endObject() { out_ += '}'; comma_ = true; }
    // The key comes with the comma before it: ",\"NAME\":"; the first of an object without.
    void key(std::string_view, const std::string& withComma)
    {
        if (comma_) out_.append(withComma);
        else out_.append(withComma.data() + 1, withComma.size() - 1);
        comma_ = false;
    }
    void null() { sep(); out_ += "null"; comma_ = true; }
    void boolean(bool b) { sep(); out_ += b ? "true" : "false"; comma_ = true; }
    void integer(int64_t v)
    {
        char buf[24];
        buf[0] = ',';
        auto [p, ec] = std::to_chars(buf + 1, buf + sizeof buf, v);
        put(buf, p);
    }
    // Prints the shortest digits that read back as the same double, so 2.0 comes out as "2". JSON
    // has no infinity or NaN, so those become null.
    void number(double d)
    {
        if (!std::isfinite(d)) return null();
        char buf[40];
        buf[0] = ',';
        auto [p, ec] = std::to_chars(buf + 1, buf + sizeof buf, d);
        put(buf, p);
    }
    void decimal(Currency c)
    {
        char buf[40];
        buf[0] = ',';
        put(buf, buf + 1 + fmtDecimal(buf + 1, c));
    }
    // A text known to be plain ASCII without quotes (dates, money).
    void plain(const char* s, size_t n)
    {
        char buf[48];
        // Besides the text the buffer must hold a comma and two quotes, hence the 3. Longer texts
        // take the slower path with separate appends.
        if (n > sizeof buf - 3) {
            sep();
            out_ += '"';
            out_.append(s, n);
            out_ += '"';
            comma_ = true;
            return;
        }
        buf[0] = ',';
        buf[1] = '"';
        std::memcpy(buf + 2, s, n);
        buf[n + 2] = '"';
        put(buf, buf + n + 3);
    }
    void text(std::string_view s) { sep(); appendEscaped(out_, s); comma_ = true; }

private:
    void sep()
    {
        if (comma_) out_ += ',';
    }
    // Appends [b, e) whose first byte is a comma, written only when one is due.
    void put(const char* b, const char* e)
    {
        // Callers build the item with the comma already in front, so the string grows by one
        // append. A second value 5 adds ",5", a first one only "5".
        if (!comma_) ++b;
        out_.append(b, static_cast<size_t>(e - b));
        comma_ = true;
    }
    std::string& out_;
    bool comma_ = false;
};

// Has the same calls as TextWriter, which is what lets the encoder templates work with either. The
// finished value is in root once the outermost container has been closed.
class ValueWriter {
public:
    using json = nlohmann::ordered_json;
    json root;

    void beginArray() { stack_.push_back(put(json::array())); }
    void endArray() { stack_.pop_back(); }
    void beginObject() { stack_.push_back(put(json::object())); }
    void endObject() { stack_.pop_back(); }
    void key(std::string_view name, const std::string&) { key_.assign(name); }
    void null() { put(nullptr); }
    void boolean(bool b) { put(b); }
    void integer(int64_t v) { put(v); }
    // Below 9e15 a whole double fits in an int64 without loss. Larger ones stay floating point.
    void number(double d)
    {
        // Whole numbers as integers, as the text writer prints them.
        if (!std::isfinite(d)) put(nullptr);
        else if (d == std::trunc(d) && std::fabs(d) < 9e15) put(static_cast<int64_t>(d));
        else put(d);
    }
    void decimal(Currency c)
    {
        // raw 20000 is whole and is stored as the integer 2, while raw 12500 is stored as the
        // double 1.25.
        if (c.raw() % Currency::kScale == 0) put(c.raw() / Currency::kScale);
        else put(c.toDouble());
    }
    void plain(const char* s, size_t n) { put(std::string(s, n)); }
    // nlohmann refuses to dump strings that are not valid UTF-8, so stray bytes are converted
    // before they are stored.
    void text(std::string_view s) { put(toValidUtf8(s)); }

private:
    // Places v as the root, as the next array element or under the last key, and returns where it
    // now lives so that a container can be pushed on the stack. Those pointers stay good because
    // only the top container receives items, so its parents' storage does not move while it is
    // open.
    json* put(json v)
    {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    std::vector<json*> stack_;
    std::string key_;
};

// ================================================================ encoder

struct Plan {
    // Everything about a dataset that does not change from row to row, worked out once: escaped
    // keys, fields to leave out, and its details' rows grouped by link. The groups hold row
    // positions, so the rows must not change while a plan is in use.
    Dataset::Impl* d = nullptr;
    std::vector<std::string> keys;      // ",\"NAME\":", escaped, with the comma before it
    std::vector<uint8_t> leftOut;       // written as a detail instead
    std::vector<uint8_t> b64;
    bool bare = false;                  // one field, no details: bare values

    struct Det {
        std::string name, key;
        std::unique_ptr<Plan> plan;
        bool useLinkedView = false;     // the detail's own (linked) view, for a single current row
        bool keyed = false;
        // Cleared when a link names a field that one side does not have. Such a detail is still
        // written under its key, but no row is looked up for it.
        bool resolved = true;
        std::vector<std::pair<int, int>> keyIdx;   // master field, detail field
        std::unordered_map<std::string, std::vector<int>> byKey;
        // One integer field on each side (the usual link): rows by its value.
        bool intKey = false;
        std::unordered_map<int64_t, std::vector<int>> byInt;
        // For a link without key fields: detail rows grouped by the id of the master row they
        // belong to.
        std::unordered_map<uint64_t, std::vector<int>> byParent;
    };
    std::vector<Det> dets;
};

void appendKeyBytes(std::string& k, const Value& v)
{
    // The alternative's number goes first, so values of different types cannot give the same
    // bytes. The integer 5 and the Currency 5 are therefore different keys.
    k += static_cast<char>(v.index());
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::string>) {
                // The length goes before the text so that neighbouring fields cannot run together:
                // "AB" with "C" and "A" with "BC" get different keys.
                uint32_t n = static_cast<uint32_t>(x.size());
                k.append(reinterpret_cast<const char*>(&n), sizeof n);
                k += x;
            } else if constexpr (std::is_same_v<T, double>) {
                double d = x == 0 ? 0.0 : x;   // 0 and -0 are one key
                k.append(reinterpret_cast<const char*>(&d), sizeof d);
            } else if constexpr (std::is_same_v<T, trandor::Date>) {
                int64_t s = x.serial();
                k.append(reinterpret_cast<const char*>(&s), sizeof s);
            } else if constexpr (std::is_same_v<T, trandor::Time>) {
                int64_t s = x.msecOfDay();
                k.append(reinterpret_cast<const char*>(&s), sizeof s);
            } else if constexpr (std::is_same_v<T, trandor::DateTime>) {
                int64_t s = x.date.serial(), t = x.time.msecOfDay();
                k.append(reinterpret_cast<const char*>(&s), sizeof s);
                k.append(reinterpret_cast<const char*>(&t), sizeof t);
            } else if constexpr (std::is_same_v<T, Currency>) {
                int64_t r = x.raw();
                k.append(reinterpret_cast<const char*>(&r), sizeof r);
            } else {
                k.append(reinterpret_cast<const char*>(&x), sizeof x);
            }
        },
        v);
}

// The lookup key of a row over the link's fields (the master's side or the
// detail's); false when one of them is NULL, which links to no row.
bool linkKey(std::string& k, const Dataset::Impl& d, const Row& row, const std::vector<std::pair<int, int>>& keyIdx,
             bool masterSide)
{
    // k belongs to the caller and is reused from row to row. After a false return it may hold part
    // of a key and must not be used.
    k.clear();
    Value scratch;
    for (auto [mi, di] : keyIdx) {
        const Value& x = d.cell(row, masterSide ? mi : di, scratch);
        if (x.index() == 0) return false;
        appendKeyBytes(k, x);
    }
    return true;
}

// Prepares the plan for a dataset and, recursively, for its details. With linkedDetails the first
// level of details is not grouped, because writeRow() then takes each detail's own view. Deeper
// levels are always grouped.
std::unique_ptr<Plan> makePlan(Dataset::Impl& d, bool linkedDetails)
{
    auto p = std::make_unique<Plan>();
    p->d = &d;
    size_t n = d.defs.size();
    p->keys.resize(n);
    p->leftOut.assign(n, 0);
    p->b64.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        p->keys[i] = ",";
        appendEscaped(p->keys[i], d.defs[i].name);
        p->keys[i] += ':';
        p->b64[i] = isBase64Blob(d.defs[i]);
        // A field with the same name as a detail is left out, or the object would carry that key
        // twice.
        for (auto& link : d.details)
            if (link.name == d.defs[i].name) p->leftOut[i] = 1;
    }
    p->bare = n == 1 && d.details.empty();
    for (auto& link : d.details) {
        Plan::Det det;
        det.name = link.name;
        det.key = ",";
        appendEscaped(det.key, link.name);
        det.key += ':';
        auto& dd = link.detail->impl();
        det.plan = makePlan(dd, false);
        det.useLinkedView = linkedDetails;
        if (!linkedDetails) {
            // The link to the master's current row has to be ignored here: the groups must cover
            // the detail rows of all master rows, not just of the one the cursor is on.
            std::vector<int> rows = dd.unlinkedView();
            det.keyed = !link.keys.empty();
            if (det.keyed) {
                for (auto& [mf, df] : link.keys) {
                    int mi = d.indexOf(mf), di = dd.indexOf(df);
                    if (mi < 0 || di < 0) det.resolved = false;
                    det.keyIdx.emplace_back(mi, di);
                }
                if (det.resolved && det.keyIdx.size() == 1) {
                    // Integer values only (NULLs link to nothing): looked up by number.
                    const int di = det.keyIdx[0].second;
                    Value scratch;
                    // True also when the detail has no rows; the map is then empty and each lookup
                    // finds nothing. A single value of another type sends the whole link to the
                    // byte keys below.
                    det.intKey = std::all_of(rows.begin(), rows.end(), [&](int r) {
                        const Value& x = dd.cell(dd.rows[r], di, scratch);
                        return x.index() == 0 || std::holds_alternative<int64_t>(x);
                    });
                    if (det.intKey)
                        for (int r : rows)
                            if (auto n = std::get_if<int64_t>(&dd.cell(dd.rows[r], di, scratch))) det.byInt[*n].push_back(r);
                }
                if (det.resolved && !det.intKey) {
                    std::string k;
                    // Rows with a NULL in a key field are not entered, so no master row finds
                    // them.
                    for (int r : rows)
                        if (linkKey(k, dd, dd.rows[r], det.keyIdx, false)) det.byKey[k].push_back(r);
                }
            } else {
                for (int r : rows) det.byParent[dd.rows[r].parent].push_back(r);
            }
        }
        p->dets.push_back(std::move(det));
    }
    return p;
}

template <class W>
void writeValue(W& w, const Plan& p, size_t i, const Value& v)
{
    // Writes one cell in the form its field's kind has on the wire. The value's own type is
    // checked as well, since a cell may hold something other than what the kind suggests.
    const FieldDef& def = p.d->defs[i];
    char buf[40];
    if (v.index() == 0) {
        // NULL is written as a zero for Integer, Bcd and Money fields, so a reader cannot tell the
        // two apart there. LargeInt, AutoInc and Float do give null.
        switch (def.kind) {
        case FieldKind::Integer:
        case FieldKind::Bcd: w.integer(0); return;
        case FieldKind::Money: w.plain("0,00", 4); return;
        default: w.null(); return;
        }
    }
    switch (def.kind) {
    case FieldKind::String:
        if (auto s = std::get_if<std::string>(&v)) return w.text(*s);
        break;
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        if (auto n = std::get_if<int64_t>(&v)) return w.integer(*n);
        break;
    case FieldKind::Boolean:
        if (auto b = std::get_if<bool>(&v)) return w.boolean(*b);
        break;
    case FieldKind::Float:
        if (auto d = std::get_if<double>(&v)) return w.number(*d);
        break;
    case FieldKind::Bcd:
        if (auto c = std::get_if<Currency>(&v)) return w.decimal(*c);
        break;
    case FieldKind::Money:
        if (auto c = std::get_if<Currency>(&v)) return w.plain(buf, fmtMoney(buf, *c));
        break;
    case FieldKind::Date:
        if (auto d = std::get_if<trandor::Date>(&v)) return w.plain(buf, fmtDate(buf, *d));
        break;
    case FieldKind::Time:
        if (auto t = std::get_if<trandor::Time>(&v)) return w.plain(buf, fmtTime(buf, *t));
        break;
    case FieldKind::DateTime:
        if (auto t = std::get_if<trandor::DateTime>(&v)) return w.plain(buf, fmtDateTime(buf, *t));
        break;
    case FieldKind::Blob:
    case FieldKind::Graphic:
        if (auto s = std::get_if<std::string>(&v)) {
            if (p.b64[i]) return w.text(trandor::base64Encode(*s));
            return w.text(*s);
        }
        break;
    }
    // A value held in another form than its field's: convert, then write.
    Value c;
    try {
        c = convertValue(v, def.kind, def.name);
    } catch (const DatasetError&) {
        return w.null();
    }
    // The conversion gave back the same type, which the switch above has already passed over.
    // Calling again with it would recurse without end.
    if (c.index() == v.index()) return w.null();
    writeValue(w, p, i, c);
}

template <class W>
void writeRows(W& w, Plan& p, const std::vector<int>* rows);

template <class W>
void writeRow(W& w, Plan& p, const Row* row)
{
    // Writes one row as an object, its fields first and then its details. A null row stands for
    // "no rows": each field is written as NULL and each detail as an empty one, so a reader still
    // sees the full structure.
    auto& d = *p.d;
    static const std::vector<int> none;
    Value scratch;
    w.beginObject();
    for (size_t i = 0; i < d.defs.size(); ++i) {
        if (p.leftOut[i]) continue;
        w.key(d.defs[i].name, p.keys[i]);
        static const Value nullValue;
        writeValue(w, p, i, row ? d.cell(*row, static_cast<int>(i), scratch) : nullValue);
    }
    for (auto& det : p.dets) {
        w.key(det.name, det.key);
        const std::vector<int>* rows = &none;
        if (row) {
            // Has to be tested first: with linked details makePlan() fills none of the maps and
            // leaves keyed false, so the later branches would find nothing.
            if (det.useLinkedView) {
                det.plan->d->ensureView();
                rows = &det.plan->d->view;
            } else if (det.intKey) {
                // A master value that is not an int64 finds no rows. The byte keys would give the
                // same answer, because they include the type.
                if (auto n = std::get_if<int64_t>(&d.cell(*row, det.keyIdx[0].first, scratch))) {
                    auto it = det.byInt.find(*n);
                    if (it != det.byInt.end()) rows = &it->second;
                }
            } else if (det.keyed) {
                std::string k;
                // The master's side of the link is read here, while makePlan() used the detail's
                // side for the map. Both go through linkKey(), so the bytes agree.
                if (det.resolved && linkKey(k, d, *row, det.keyIdx, true)) {
                    auto it = det.byKey.find(k);
                    if (it != det.byKey.end()) rows = &it->second;
                }
            } else {
                auto it = det.byParent.find(row->id);
                if (it != det.byParent.end()) rows = &it->second;
            }
        }
        writeRows(w, *det.plan, rows);
    }
    w.endObject();
}

template <class W>
void writeRows(W& w, Plan& p, const std::vector<int>* rows)
{
    // rows holds positions in d.rows, in the order to write them. The array is never left empty,
    // because without rows a single placeholder object is written.
    auto& d = *p.d;
    w.beginArray();
    if (d.defs.empty() || d.state == State::Inactive) {
        // No structure, or closed (a query that did not open): one empty object.
        w.beginObject();
        w.endObject();
    } else if (!rows || rows->empty()) {
        writeRow(w, p, nullptr);   // one object of NULL values
    } else if (p.bare) {
        Value scratch;
        // A one-field dataset gives [1,2,3] in place of an object for each row. The loader accepts
        // this form only for a dataset that already has its one field.
        for (int r : *rows) writeValue(w, p, 0, d.cell(d.rows[r], 0, scratch));
    } else {
        for (int r : *rows) writeRow(w, p, &d.rows[r]);
    }
    w.endArray();
}

template <class W>
void encode(W& w, Dataset& ds)
{
    // The top level follows the dataset's view, with its filter and order, so the view is brought
    // up to date before its rows are written.
    auto& d = ds.impl();
    d.ensureView();
    auto plan = makePlan(d, false);
    writeRows(w, *plan, &d.view);
}

// ================================================================ loader

struct Scalar {
    // The common form of a JSON scalar for all three readers. t says which member counts. text is
    // only a view into the reader's memory, so whatever is kept beyond the event has to be copied.
    enum T { Null, Bool, Int, UInt, Float, Str } t = Null;
    bool b = false;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string_view text;   // the string, or a float as written (may be empty)
};

const char* scalarKind(Scalar::T t)
{
    switch (t) {
    case Scalar::Null: return "null";
    case Scalar::Bool: return "a boolean";
    case Scalar::Int: case Scalar::UInt: case Scalar::Float: return "a number";
    case Scalar::Str: return "a text";
    }
    return "?";
}

// Prefers the number as it was written, so 1.50 going into a text field stays "1.50". Without the
// source text, as when a parsed value is walked, the shortest form of the double is used.
std::string numberText(const Scalar& s)
{
    char buf[32];
    if (s.t == Scalar::Int) return std::string(buf, std::to_chars(buf, buf + 32, s.i).ptr);
    if (s.t == Scalar::UInt) return std::string(buf, std::to_chars(buf, buf + 32, s.u).ptr);
    if (!s.text.empty()) return std::string(s.text);
    return std::string(buf, std::to_chars(buf, buf + 32, s.d).ptr);
}

[[noreturn]] void wrongKind(const FieldDef& def, const Scalar& s)
{
    throw DatasetError("Invalid value for field '" + def.name + "': " + scalarKind(s.t) + " is not a valid "
                       + kindName(def.kind) + " value");
}

// Converts a JSON scalar to the value stored for a field. NULL is accepted for all kinds.
// wrongKind() never returns, so the cases that end with it do not run on into the next one.
Value fromScalar(const Scalar& s, const FieldDef& def)
{
    if (s.t == Scalar::Null) return Value{};
    switch (def.kind) {
    case FieldKind::String:
        switch (s.t) {
        case Scalar::Str: return std::string(s.text);
        case Scalar::Bool: return std::string(s.b ? "true" : "false");
        default: return numberText(s);
        }

    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        Value v;
        if (s.t == Scalar::Int) v = s.i;
        else if (s.t == Scalar::UInt) {
            // Checked before the cast, which would turn a larger number into a negative one.
            if (s.u > static_cast<uint64_t>(INT64_MAX))
                throw DatasetError("Invalid value for field '" + def.name + "': " + numberText(s) + " is out of range");
            v = static_cast<int64_t>(s.u);
        } else if (s.t == Scalar::Float) {
            // 3.0 is accepted as 3 and 3.5 is refused. Written with negations so that NaN, for
            // which both comparisons are false, is refused as well. The upper limit keeps the cast
            // within int64.
            if (!(s.d == std::trunc(s.d)) || !(std::fabs(s.d) < 9.2e18))
                throw DatasetError("Invalid value for field '" + def.name + "': " + numberText(s)
                                   + " is not a valid integer value");
            v = static_cast<int64_t>(s.d);
        } else if (s.t == Scalar::Str) v = std::string(s.text);
        else wrongKind(def, s);
        return convertValue(v, def.kind, def.name);
    }

    case FieldKind::Boolean:
        if (s.t == Scalar::Bool) return s.b;
        if (s.t == Scalar::Str) return convertValue(std::string(s.text), def.kind, def.name);
        wrongKind(def, s);

    case FieldKind::Float:
        if (s.t == Scalar::Int) return static_cast<double>(s.i);
        if (s.t == Scalar::UInt) return static_cast<double>(s.u);
        if (s.t == Scalar::Float) return s.d;
        if (s.t == Scalar::Str) return convertValue(std::string(s.text), def.kind, def.name);
        wrongKind(def, s);

    case FieldKind::Bcd:
    case FieldKind::Money:
        if (s.t == Scalar::Str)
            if (auto c = Currency::parse(s.text)) return *c;   // the usual "1234,56"
        if (s.t == Scalar::Int || s.t == Scalar::UInt || s.t == Scalar::Float) {
            // Goes through the digits and not through the double, so 0.1 is stored as exactly
            // 0.1000. Only a float that parseDot() does not take is converted from its binary
            // value.
            if (auto c = Currency::parseDot(numberText(s))) return *c;
            if (s.t == Scalar::Float) return convertValue(s.d, def.kind, def.name);
            throw DatasetError("Invalid value for field '" + def.name + "': " + numberText(s) + " is out of range");
        }
        if (s.t == Scalar::Str) return convertValue(std::string(s.text), def.kind, def.name);
        wrongKind(def, s);

    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        if (s.t == Scalar::Str) {
            // The wire forms first, without a copy; anything else through the general conversion.
            if (def.kind == FieldKind::Date) {
                if (auto d = trandor::Date::parseBr(s.text)) return *d;
            } else if (def.kind == FieldKind::DateTime) {
                if (auto dt = trandor::DateTime::parseBr(s.text)) return *dt;
            } else if (auto t = trandor::Time::parse(s.text)) {
                return *t;
            }
            return convertValue(std::string(s.text), def.kind, def.name);
        }
        wrongKind(def, s);

    case FieldKind::Blob:
    case FieldKind::Graphic:
        if (s.t != Scalar::Str) wrongKind(def, s);
        if (isBase64Blob(def)) {
            // The stored value is the decoded bytes, not the text. writeValue() encodes them again
            // on the way out.
            std::string bytes;
            if (!trandor::base64Decode(s.text, bytes))
                throw DatasetError("Invalid value for field '" + def.name + "': the text is not valid Base64");
            return bytes;
        }
        return std::string(s.text);
    }
    wrongKind(def, s);
}

// Picks the kind for a field met for the first time. 5 gives Integer, 3000000000 gives LargeInt,
// and an unsigned number above the int64 range gives Float. NULL and texts give String, and for
// NULL that is only provisional.
FieldKind inferKind(const Scalar& s)
{
    switch (s.t) {
    case Scalar::Bool: return FieldKind::Boolean;
    case Scalar::Int:
        return s.i >= std::numeric_limits<int32_t>::min() && s.i <= std::numeric_limits<int32_t>::max()
                   ? FieldKind::Integer
                   : FieldKind::LargeInt;
    case Scalar::UInt:
        if (s.u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return FieldKind::Integer;
        return s.u <= static_cast<uint64_t>(INT64_MAX) ? FieldKind::LargeInt : FieldKind::Float;
    case Scalar::Float: return FieldKind::Float;
    default: return FieldKind::String;
    }
}

// Receives the reader's events and builds rows from them. frames_ mirrors the open arrays and
// objects, and targets_ holds a snapshot of each dataset touched, which rollback() needs. Each
// loader serves one run().
class Loader {
public:
    explicit Loader(Dataset::Impl& root) : root_(root) {}

    void run(const std::function<void(Loader&)>& feed)
    {
        auto& r = root_;
        if (r.editing())
            throw DatasetError("Cannot load rows while the dataset is being edited");
        // Takes the root's snapshot before the first event, so a text that fails at its first
        // character can be rolled back too. The editing check comes earlier because nothing has
        // been touched by then.
        target(r);
        try {
            feed(*this);
            if (!done_) throw DatasetError("Malformed JSON: no value");
        } catch (...) {
            // Catches everything, not only DatasetError: the simdjson reader leaves with an
            // exception type of its own and relies on this rollback.
            rollback();
            throw;
        }
        commit();
    }

    // ---- events
    void null() { scalar(Scalar{}); }
    void boolean(bool b) { Scalar s; s.t = Scalar::Bool; s.b = b; scalar(s); }
    void integer(int64_t i) { Scalar s; s.t = Scalar::Int; s.i = i; scalar(s); }
    void unsignedInteger(uint64_t u) { Scalar s; s.t = Scalar::UInt; s.u = u; scalar(s); }
    void floating(double d, std::string_view text) { Scalar s; s.t = Scalar::Float; s.d = d; s.text = text; scalar(s); }
    void string(std::string_view text) { Scalar s; s.t = Scalar::Str; s.text = text; scalar(s); }

    // Finds the field before its value arrives. f.field becomes -1 for an unknown name, and the
    // name itself is copied because the reader's view may not last until the value needs it.
    void key(std::string_view k)
    {
        Frame& f = frames_.back();
        if (f.kind != Frame::Object) return;
        auto& d = *f.t->d;
        // Rows usually repeat the same key order, so the field after the last one is tried first.
        // The length test rejects most wrong guesses cheaply, and a miss falls back to the name
        // index.
        int pred = f.lastField + 1;
        if (pred >= 0 && pred < static_cast<int>(d.defs.size()) && d.defs[pred].name.size() == k.size()
            && detail::sameName(d.defs[pred].name, k))
            f.field = pred;
        else
            f.field = d.indexOf(k);
        f.key.assign(k);
    }

    void startArray()
    {
        // An outermost array holds the dataset's rows. An array anywhere else is a detail of the
        // current row or a value to pass over.
        if (frames_.empty()) {
            if (done_) fail("Malformed JSON: more than one value");
            Frame a{Frame::Array, target(root_)};
            // Rows loaded straight into an unkeyed detail belong to its master's current row.
            if (root_.master && root_.masterKeys.empty())
                if (const Row* m = root_.master->currentRow()) a.parent = m->id;
            frames_.push_back(std::move(a));
            return;
        }
        Frame& f = frames_.back();
        // Inside a skipped value only the depth is counted, so the matching end can be recognised.
        if (f.kind == Frame::Skip) { ++f.skip; return; }
        if (f.kind == Frame::Array) fail(rowWhere(f, f.rows + 1) + "expected an object, found an array");
        // An array under a key of a row: a nested detail.
        auto& d = *f.t->d;
        Dataset::Impl* detail = nullptr;
        // An exact name wins over one that differs only in case, so the whole list is searched
        // twice if need be.
        for (auto& link : d.details)
            if (link.name == f.key) { detail = &link.detail->impl(); break; }
        if (!detail)
            for (auto& link : d.details)
                if (detail::sameName(link.name, f.key)) { detail = &link.detail->impl(); break; }
        // While the structure is being inferred, an array under an unknown key creates a detail
        // without key fields. Its rows are tied to the master row by id.
        if (!detail && f.t->inferring && f.field < 0) {
            auto created = std::make_shared<Dataset>(f.key);
            d.self->addDetail(f.key, created, {});
            detail = &created->impl();
        }
        if (!detail) {
            if (f.field >= 0) fail(rowWhere(f, f.rows) + "Invalid value for field '" + d.defs[f.field].name
                                   + "': an array is not a valid " + kindName(d.defs[f.field].kind) + " value");
            frames_.push_back(Frame{Frame::Skip, f.t});
            frames_.back().skip = 1;
            return;
        }
        // Copied first, since push_back may move the frames and leave f dangling. The master row
        // is not in its dataset yet, but its id was given in startObject(), so detail rows can
        // already refer to it.
        uint64_t parent = f.row.id;
        Frame a{Frame::Array, target(*detail)};
        a.parent = parent;
        frames_.push_back(std::move(a));
    }

    void endArray()
    {
        Frame& f = frames_.back();
        if (f.kind == Frame::Skip) {
            if (--f.skip == 0) popValue();
            return;
        }
        // The detail's rows are already in place, so only the frame goes. The enclosing row then
        // forgets the current key, or the load is complete if this was the outermost array.
        frames_.pop_back();
        if (frames_.empty()) done_ = true;
        else valueDone();
    }

    void startObject()
    {
        if (frames_.empty()) fail("Malformed JSON: a dataset must be a JSON array, found an object");
        Frame& f = frames_.back();
        if (f.kind == Frame::Skip) { ++f.skip; return; }
        // An object under a key is no detail: for a known field it is an error, and for an unknown
        // one it is skipped, even while the structure is being inferred.
        if (f.kind == Frame::Object) {
            auto& d = *f.t->d;
            if (f.field >= 0) fail(rowWhere(f, f.rows) + "Invalid value for field '" + d.defs[f.field].name
                                   + "': an object is not a valid " + kindName(d.defs[f.field].kind) + " value");
            frames_.push_back(Frame{Frame::Skip, f.t});
            frames_.back().skip = 1;
            return;
        }
        // What is needed from the array's frame is taken out before push_back, which may move the
        // frames and invalidate f.
        Target* t = f.t;
        uint64_t parent = f.parent;
        int rowNo = ++f.rows;
        Frame o{Frame::Object, t};
        o.rows = rowNo;
        o.row.id = t->d->nextId++;
        o.row.parent = parent;
        // Takes over the cells left by the last packed row and resets them to NULL, so their
        // memory is reused. Keys missing from the object thus stay NULL.
        o.row.v = std::move(t->spare);
        o.row.v.assign(t->d->defs.size(), Value{});
        frames_.push_back(std::move(o));
    }

    void endObject()
    {
        Frame& f = frames_.back();
        if (f.kind == Frame::Skip) {
            if (--f.skip == 0) popValue();
            return;
        }
        auto& d = *f.t->d;
        // Fields may have been added since the row began, so its cells are brought to the present
        // count before packing.
        f.row.v.resize(d.defs.size());
        // The row's cells go into one block; its Values are kept for the next row.
        f.row.packed = detail::packCells(f.row.v);
        // When packing gives no block, the row keeps its cells in v and there is nothing to reuse.
        if (f.row.packed) {
            f.t->spare = std::move(f.row.v);
            f.row.v = {};
        }
        d.rows.push_back(std::move(f.row));
        frames_.pop_back();
    }

    [[noreturn]] void fail(const std::string& msg) { throw DatasetError(msg); }

private:
    struct Target {
        Dataset::Impl* d;
        // Fixed when the dataset is first touched and kept for the whole load. Fields added by the
        // first row do not clear it, so later rows can still bring new ones.
        bool inferring;
        size_t rowsBefore, fieldsBefore, detailsBefore;
        State stateBefore;
        uint64_t anchorBefore;
        std::vector<uint8_t> provisional;   // kind still unknown (only NULLs so far)
        std::vector<Value> spare;           // cells of the last row packed, reused
    };
    // One open array, one open row, or one value being skipped. Only the outermost level of a
    // skipped value gets a frame; what is nested in it is counted in skip.
    struct Frame {
        enum Kind { Array, Object, Skip };
        Frame(Kind k, Target* target) : kind(k), t(target) {}
        Kind kind;
        Target* t;
        uint64_t parent = 0;   // array: master row id of its rows
        int rows = 0;          // array: rows so far; object: its row number
        Row row;               // object: the row being read
        int field = -1;        // object: field of the current key
        int lastField = -1;
        std::string key;
        int skip = 0;
    };

    Dataset::Impl& root_;
    // Held by unique_ptr so that the pointers kept in the frames stay valid while this list grows.
    std::vector<std::unique_ptr<Target>> targets_;
    std::vector<Frame> frames_;
    bool done_ = false;

    // Returns the dataset's snapshot, taking it on first use. A detail that occurs in many rows
    // has only one, so a rollback goes back to the state before the first of them.
    Target* target(Dataset::Impl& d)
    {
        for (auto& t : targets_)
            if (t->d == &d) return t.get();
        if (&d != &root_ && d.editing())
            fail("Cannot load rows into detail '" + d.name + "' while it is being edited");
        auto t = std::make_unique<Target>(Target{&d, d.defs.empty(), d.rows.size(), d.defs.size(),
                                                 d.details.size(), d.state, d.currentId(), {}, {}});
        targets_.push_back(std::move(t));
        return targets_.back().get();
    }

    std::string rowWhere(const Frame& f, int rowNo) const
    {
        std::string s = "Row " + std::to_string(rowNo);
        if (f.t->d != &root_ && !f.t->d->name.empty()) s += " of '" + f.t->d->name + "'";
        return s + ": ";
    }

    void popValue()
    {
        frames_.pop_back();
        valueDone();
    }

    void valueDone()
    {
        if (frames_.empty()) return;
        Frame& f = frames_.back();
        if (f.kind == Frame::Object) {
            // Remembers the place for the guess in key(), then clears the current field. An
            // unknown key leaves lastField alone, so the guess carries on from the last known
            // field.
            if (f.field >= 0) f.lastField = f.field;
            f.field = -1;
        }
    }

    void scalar(const Scalar& s)
    {
        // A dataset is always an array, so a lone scalar outside one is refused.
        if (frames_.empty()) fail(std::string("Malformed JSON: a dataset must be a JSON array, found ") + scalarKind(s.t));
        Frame& f = frames_.back();
        if (f.kind == Frame::Skip) return;
        Target& t = *f.t;
        auto& d = *t.d;
        if (f.kind == Frame::Array) {
            // A one-field dataset travels as bare values.
            int rowNo = ++f.rows;
            if (d.defs.size() != 1) {
                if (d.defs.empty())
                    fail(rowWhere(f, rowNo) + "a one-field array needs the dataset's field definition");
                fail(rowWhere(f, rowNo) + "expected an object, found " + scalarKind(s.t));
            }
            Row r;
            r.id = d.nextId++;
            r.parent = f.parent;
            r.v.resize(1);
            set(t, r, 0, s, f, rowNo);
            d.rows.push_back(std::move(r));
            return;
        }
        // A value under a key of a row.
        if (f.field < 0) {
            if (!t.inferring) {   // a pair the dataset has no field for
                valueDone();
                return;
            }
            FieldDef def;
            def.name = f.key;
            def.kind = inferKind(s);
            // The new field goes at the end, after those already known. Earlier rows have no value
            // for it, and the current row is widened below.
            d.addFieldDef(def);
            t.provisional.resize(d.defs.size(), 0);
            // A field first seen as NULL gets String for lack of anything better. The mark lets
            // widen() replace that with the kind of its first real value.
            t.provisional.back() = s.t == Scalar::Null;
            f.field = static_cast<int>(d.defs.size()) - 1;
        }
        if (f.row.v.size() < d.defs.size()) f.row.v.resize(d.defs.size());
        set(t, f.row, f.field, s, f, f.rows);
        valueDone();
    }

    void set(Target& t, Row& row, int fi, const Scalar& s, Frame& f, int rowNo)
    {
        auto& d = *t.d;
        // The kind has to be adjusted before the conversion, or 2.5 arriving in a field inferred
        // as Integer would be refused.
        if (t.inferring && s.t != Scalar::Null) widen(t, fi, s, row);
        try {
            row.v[fi] = fromScalar(s, d.defs[fi]);
        } catch (const DatasetError& e) {
            // Puts the row number, and the detail's name where it applies, in front of the
            // conversion's message.
            fail(rowWhere(f, rowNo) + e.what());
        }
    }

    // Inferred kinds follow the values: a field seen only as NULL takes the
    // first value's kind, integers widen to 64 bits and then to floating point.
    void widen(Target& t, int fi, const Scalar& s, Row& current)
    {
        auto& def = t.d->defs[fi];
        // All rows so far hold NULL in this field, so the kind can change without converting any
        // cell.
        if (t.provisional.size() > static_cast<size_t>(fi) && t.provisional[fi]) {
            def.kind = inferKind(s);
            t.provisional[fi] = 0;
            return;
        }
        FieldKind want = inferKind(s);
        // Both kinds store an int64, so the rows already read need no change. Only the step to
        // floating point below converts cells: after 1 and 3000000000, a 2.5 turns them into 1.0
        // and 3000000000.0.
        if (def.kind == FieldKind::Integer && want == FieldKind::LargeInt) def.kind = FieldKind::LargeInt;
        else if ((def.kind == FieldKind::Integer || def.kind == FieldKind::LargeInt) && want == FieldKind::Float) {
            def.kind = FieldKind::Float;
            auto toFloat = [fi, &t](Row& r) {
                if (r.packed) {   // rows of this reading, never unpacked yet
                    std::vector<Value> v;
                    detail::unpackCells(r.packed.get(), v);
                    // Rows read before the field appeared are shorter and have nothing to convert.
                    // Cells that hold no integer, such as NULLs, are left alone too.
                    if (fi >= static_cast<int>(v.size()) || !std::holds_alternative<int64_t>(v[fi])) return;
                    v[fi] = static_cast<double>(std::get<int64_t>(v[fi]));
                    r.packed = detail::packCells(v);
                    if (!r.packed) {
                        v.resize(t.d->defs.size());
                        r.v = std::move(v);
                    }
                    return;
                }
                if (fi < static_cast<int>(r.v.size()))
                    if (auto p = std::get_if<int64_t>(&r.v[fi])) r.v[fi] = static_cast<double>(*p);
            };
            for (size_t i = t.rowsBefore; i < t.d->rows.size(); ++i) toFloat(t.d->rows[i]);
            // The row being read is not in d.rows until endObject(), so it needs a call of its
            // own.
            toFloat(current);
        }
    }

    void rollback()
    {
        // Newest first: a detail created by this load is restored before its master drops the link
        // to it. The other way round could reach into a dataset that no longer exists.
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
            Target& t = **it;
            auto& d = *t.d;
            // Rows are only ever appended during a load, so cutting back to the old count removes
            // exactly the new ones. The ids they used are not handed out again.
            d.rows.resize(t.rowsBefore);
            if (d.defs.size() > t.fieldsBefore) {
                d.defs.resize(t.fieldsBefore);
                d.fields.resize(t.fieldsBefore);
                d.rebuildNameIndex();
                for (auto& r : d.rows)
                    if (r.wide()) r.v.resize(t.fieldsBefore);
            }
            while (d.details.size() > t.detailsBefore) {
                auto& link = d.details.back();
                // A detail may be held elsewhere and outlive its link, so it must not keep
                // pointing at this master.
                if (link.detail->impl().master == &d) link.detail->impl().master = nullptr;
                d.details.pop_back();
            }
            d.state = t.stateBefore;
            d.filterStale = true;
            d.indexStale = true;
            d.viewDirty = true;
            d.anchorId = t.anchorBefore;
            d.changed(Dataset::Change::Layout);
        }
    }

    void commit()
    {
        // Makes the loaded rows visible in each dataset touched: a closed one is opened, the view
        // is marked for rebuilding and the layout change is announced. A structure that was just
        // inferred also makes the filter and index stale.
        for (auto& tp : targets_) {
            auto& d = *tp->d;
            if (d.state == State::Inactive) d.state = State::Browse;
            if (tp->inferring) {
                d.filterStale = true;
                d.indexStale = true;
            }
            d.viewDirty = true;
            d.anchorId = 0;
            d.changed(Dataset::Change::Layout);
        }
        root_.notifyDetails();
    }
};

// SAX adapter for nlohmann's parser.
struct Sax {
    // Each callback passes its event on and returns true to continue. Errors leave as exceptions
    // from the loader, through nlohmann's parser, and run() rolls back.
    Loader& l;
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    bool null() { l.null(); return true; }
    bool boolean(bool b) { l.boolean(b); return true; }
    bool number_integer(number_integer_t i) { l.integer(i); return true; }
    bool number_unsigned(number_unsigned_t u) { l.unsignedInteger(u); return true; }
    bool number_float(number_float_t d, const string_t& s) { l.floating(d, s); return true; }
    bool string(string_t& s) { l.string(s); return true; }
    bool binary(binary_t&) { l.fail("Malformed JSON: binary value"); }
    bool start_object(std::size_t) { l.startObject(); return true; }
    bool key(string_t& k) { l.key(k); return true; }
    bool end_object() { l.endObject(); return true; }
    bool start_array(std::size_t) { l.startArray(); return true; }
    bool end_array() { l.endArray(); return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex)
    {
        std::string what = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        // fail() does not return, so the parser is never asked to carry on after a syntax error.
        l.fail("Malformed JSON at position " + std::to_string(pos) + ": " + what);
    }
};

void walk(Loader& l, const nlohmann::ordered_json& v, int depth)
{
    // The walk calls itself for each level, so the depth is limited to protect the call stack.
    if (depth > 512) l.fail("JSON nested too deeply");
    using t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
    case t::null: l.null(); break;
    case t::boolean: l.boolean(v.get<bool>()); break;
    case t::number_integer: l.integer(v.get<int64_t>()); break;
    case t::number_unsigned: l.unsignedInteger(v.get<uint64_t>()); break;
    // A parsed value no longer has the number's original spelling, so the text is left empty and
    // numberText() formats the double.
    case t::number_float: l.floating(v.get<double>(), {}); break;
    case t::string: l.string(v.get_ref<const std::string&>()); break;
    case t::array:
        l.startArray();
        for (auto& e : v) walk(l, e, depth + 1);
        l.endArray();
        break;
    case t::object:
        l.startObject();
        for (auto it = v.begin(); it != v.end(); ++it) {
            l.key(it.key());
            walk(l, it.value(), depth + 1);
        }
        l.endObject();
        break;
    default: l.fail("Malformed JSON: unsupported value");
    }
}


// ---- simdjson's reading

// simdjson could not read the text the way nlohmann would, or the loader
// refused it: the text goes to the reference reader.
struct Recusado {};

// Each simdjson result passes through here, so any error ends the fast reading with Recusado and
// not with a message. The message comes from the reference reader.
void check(simdjson::error_code e)
{
    if (e != simdjson::SUCCESS) throw Recusado{};
}

// A number with the same events nlohmann gives: non-negative integers as
// unsigned, negative ones as signed, integers beyond 64 bits and anything
// with a fraction or exponent as floating point with the text as written.
void simdNumber(Loader& l, simdjson::ondemand::value& v)
{
    // The token is fetched before the number is read, and it may carry blanks after the digits.
    // They are trimmed because this text may be stored in a text field.
    std::string_view raw = v.raw_json_token();
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    simdjson::ondemand::number n;
    check(v.get_number().get(n));
    switch (n.get_number_type()) {
    case simdjson::ondemand::number_type::signed_integer: {
        int64_t i = n.get_int64();
        if (i < 0 || raw.front() == '-') l.integer(i);
        else l.unsignedInteger(static_cast<uint64_t>(i));
        return;
    }
    case simdjson::ondemand::number_type::unsigned_integer:
        l.unsignedInteger(n.get_uint64());
        return;
    default:
        break;
    }
    if (raw.find_first_of(".eE") == std::string_view::npos) {
        // An integer simdjson read as floating point ("-0", or beyond 64 bits).
        const char* b = raw.data();
        const char* e = b + raw.size();
        if (raw.front() == '-') {
            int64_t i = 0;
            // "-0" fits and is passed on as the integer 0. A number outside the 64-bit range fails
            // here and goes on as floating point, with its digits still available as text.
            if (auto r = std::from_chars(b, e, i); r.ec == std::errc{} && r.ptr == e) return l.integer(i);
        } else {
            uint64_t u = 0;
            if (auto r = std::from_chars(b, e, u); r.ec == std::errc{} && r.ptr == e) return l.unsignedInteger(u);
        }
    }
    l.floating(n.get_double(), raw);
}

// Turns one value into loader events and calls itself for elements and members. simdjson reads on
// demand, moving forward through the text, so each value must be consumed in order before the next
// one is asked for.
void simdValue(Loader& l, simdjson::ondemand::value v, int depth)
{
    // Deeper texts go to the reference reader, which keeps no stack of calls.
    if (depth > 256) throw Recusado{};
    simdjson::ondemand::json_type t;
    check(v.type().get(t));
    switch (t) {
    case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array a;
        check(v.get_array().get(a));
        l.startArray();
        for (auto e : a) {
            simdjson::ondemand::value ev;
            check(std::move(e).get(ev));
            simdValue(l, ev, depth + 1);
        }
        l.endArray();
        return;
    }
    case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object o;
        check(v.get_object().get(o));
        l.startObject();
        for (auto f : o) {
            simdjson::ondemand::field campo;
            check(std::move(f).get(campo));
            std::string_view k;
            check(campo.unescaped_key().get(k));
            l.key(k);
            simdValue(l, campo.value(), depth + 1);
        }
        l.endObject();
        return;
    }
    case simdjson::ondemand::json_type::number:
        simdNumber(l, v);
        return;
    case simdjson::ondemand::json_type::string: {
        // The view is used within this call only; the loader copies what it keeps.
        std::string_view s;
        check(v.get_string().get(s));
        l.string(s);
        return;
    }
    case simdjson::ondemand::json_type::boolean: {
        bool b = false;
        check(v.get_bool().get(b));
        l.boolean(b);
        return;
    }
    case simdjson::ondemand::json_type::null: {
        bool nulo = false;
        check(v.is_null().get(nulo));
        if (!nulo) throw Recusado{};
        l.null();
        return;
    }
    }
    throw Recusado{};
}

// Loads the text with simdjson; false (the dataset as it was) when the text
// must go to the reference reader. Only a dataset array is read here.
bool simdLoad(Dataset& ds, std::string_view text)
{
    // simdjson needs readable padding after the text, which the caller's view does not promise,
    // hence the copy. It must live as long as the reading, since values point into it.
    simdjson::padded_string copia(text.data(), text.size());
    simdjson::ondemand::parser parser;
    try {
        Loader loader(ds.impl());
        loader.run([&](Loader& l) {
            try {
                simdjson::ondemand::document doc;
                check(parser.iterate(copia).get(doc));
                simdjson::ondemand::json_type t;
                check(doc.type().get(t));
                if (t != simdjson::ondemand::json_type::array) throw Recusado{};
                simdjson::ondemand::array a;
                check(doc.get_array().get(a));
                l.startArray();
                for (auto e : a) {
                    simdjson::ondemand::value ev;
                    check(std::move(e).get(ev));
                    simdValue(l, ev, 1);
                }
                l.endArray();
                // Only blanks may follow the array.
                if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) throw Recusado{};
            } catch (const DatasetError&) {
                // Turned into Recusado inside the callback, so run() still rolls back and the
                // second reading starts from the same dataset. The check for a dataset being
                // edited is outside the callback, so its error goes straight to the caller.
                throw Recusado{};
            }
        });
        return true;
    } catch (const Recusado&) {
        return false;
    }
}

} // namespace

// ================================================================ public

namespace {

// About the size of the text of a dataset and its details: each row's names
// as written and a dozen bytes a value, so the text is seldom moved as it grows.
size_t estimatedSize(Dataset::Impl& d, int depth = 0)
{
    // 2 for the braces, 4 for the quotes, colon and comma of each field, and 12 for its value. One
    // field named ID and 100 rows give 100 * 20 + 16 = 2016 bytes. Being wrong costs only a
    // reallocation or some spare room.
    size_t perRow = 2;
    for (auto& def : d.defs) perRow += def.name.size() + 4 + 12;
    size_t n = d.rows.size() * perRow + 16;
    // The limit bounds the recursion through details of details; deeper levels are simply not
    // counted.
    if (depth < 8)
        for (auto& link : d.details) n += estimatedSize(link.detail->impl(), depth + 1) + link.name.size() * d.rows.size();
    return n;
}

} // namespace

std::string toJson(Dataset& ds)
{
    std::string out;
    out.reserve(estimatedSize(ds.impl()));
    TextWriter w(out);
    encode(w, ds);
    return out;
}

namespace {

// The finished part of a streamed text, kept in pages of its own outside the
// heap: grown with mremap (pages move, bytes are not copied) and handed back
// to the system as they are copied out, so a large list never sits in memory
// twice (a std::string growing to the same size would copy itself on every
// doubling and hold both copies at once).
class TextoMapeado {
public:
    TextoMapeado() = default;
    TextoMapeado(const TextoMapeado&) = delete;
    TextoMapeado& operator=(const TextoMapeado&) = delete;
    ~TextoMapeado() { libera(); }

    size_t size() const { return usado_; }

    void append(const char* s, size_t n)
    {
        if (usado_ + n > capacidade_) {
            // Doubles, but takes at least 2 MiB and at least what is needed, rounded up to whole
            // pages because mappings are made of pages.
            size_t nova = std::max({capacidade_ * 2, usado_ + n, kInicial});
            nova = (nova + kPagina - 1) / kPagina * kPagina;
            void* p = p_ ? ::mremap(p_, capacidade_, nova, MREMAP_MAYMOVE)
                         : ::mmap(nullptr, nova, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // The members have not been changed at this point, so after a failed growth the old
            // pages are still owned and the destructor gives them back.
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            p_ = static_cast<char*>(p);
            capacidade_ = nova;
        }
        std::memcpy(p_ + usado_, s, n);
        usado_ += n;
    }

    // Appends the text to `out` and gives its pages back step by step;
    // `depois`: what the caller will still append (reserved now, so the
    // text never grows by a copy of itself).
    void moveTo(std::string& out, size_t depois)
    {
        // Reserving everything first means the appends below cannot reallocate, and so cannot
        // throw while pages are being released.
        out.reserve(out.size() + usado_ + depois);
        size_t off = 0;
        while (off < usado_) {
            const size_t n = std::min(kPasso, usado_ - off);
            out.append(p_ + off, n);
            // The last step also releases the unused pages up to the capacity. With 2.5 MiB used
            // of 4, the steps unmap 0 to 1, 1 to 2 and 2 to 4 MiB.
            const size_t fim = off + n == usado_ ? capacidade_ : off + n;
            ::munmap(p_ + off, fim - off);
            off += n;
        }
        if (usado_ == 0)
            libera();
        // The pages are gone by now; clearing the members keeps the destructor from unmapping them
        // again.
        p_ = nullptr;
        capacidade_ = usado_ = 0;
    }

private:
    void libera()
    {
        if (p_)
            ::munmap(p_, capacidade_);
        p_ = nullptr;
        capacidade_ = usado_ = 0;
    }

    static constexpr size_t kPagina = 4096;
    static constexpr size_t kInicial = 2u << 20;
    // munmap needs a page-aligned start, so a step that is not a multiple of the page would make
    // the releases in moveTo() fail.
    static constexpr size_t kPasso = 1u << 20;   // a multiple of the page
    char* p_ = nullptr;
    size_t capacidade_ = 0, usado_ = 0;
};

// Rows are written to the caller's text; past this size what is written
// moves to the mapped pages, so the text itself stays small until the end.
constexpr size_t kBlocoTexto = 1u << 20;

} // namespace

// Both references belong to the caller and must outlive the stream. From construction until
// finish() everything in out after inicio is taken to be the list, so nothing else may be written
// to it in between.
struct JsonRowStream::Impl {
    Dataset& estrutura;
    std::string& out;
    const size_t inicio;   // what the caller's text held before the list
    TextoMapeado feito;
    TextWriter w;
    std::unique_ptr<Plan> plan;
    bool algumaLinha = false, fechado = false;
    // The members are initialised in the order they are declared, so inicio is taken before
    // anything is written.
    Impl(Dataset& e, std::string& o)
        : estrutura(e), out(o), inicio(o.size()), w(o), plan(makePlan(e.impl(), false)) {}

    void descarrega()
    {
        // Runs after each row, so out holds at most about 1 MiB of list plus the row that crossed
        // the mark.
        if (out.size() - inicio < kBlocoTexto) return;
        feito.append(out.data() + inicio, out.size() - inicio);
        // Only the text is cut. The writer keeps its own note of whether a comma is due, so the
        // next row is still separated correctly.
        out.resize(inicio);
    }
};

JsonRowStream::JsonRowStream(Dataset& estrutura, std::string& out) : d_(std::make_unique<Impl>(estrutura, out))
{
    d_->w.beginArray();
}

// Does not call finish(): a stream destroyed earlier leaves the array open, and the rows already
// moved to the mapped pages are lost.
JsonRowStream::~JsonRowStream() = default;

// Writes one row from values given in the order of the structure's fields. They are taken by value
// so that a caller can move them in.
void JsonRowStream::row(std::vector<Value> valores)
{
    d_->algumaLinha = true;
    if (d_->plan->bare) {
        writeValue(d_->w, *d_->plan, 0, valores.empty() ? Value{} : valores[0]);
    } else {
        Row r;
        r.v = std::move(valores);
        writeRow(d_->w, *d_->plan, &r);
    }
    d_->descarrega();
}

void JsonRowStream::finish()
{
    // A second call does nothing, so the closing bracket is written only once.
    if (d_->fechado) return;
    d_->fechado = true;
    auto& d = *d_->plan->d;
    if (d.defs.empty() || d.state == State::Inactive) {
        d_->w.beginObject();
        d_->w.endObject();
    } else if (!d_->algumaLinha) {
        writeRow(d_->w, *d_->plan, nullptr);
    }
    d_->w.endArray();
    // No block was ever moved out, so the caller's text already holds the complete list.
    if (d_->feito.size() == 0)
        return;
    // The tail belongs after the mapped rows but sits where they must go. It is set aside, the
    // mapped text is brought back, and then the tail is appended into the room reserved for it.
    std::string cauda(d_->out, d_->inicio);
    d_->out.resize(d_->inicio);
    // Asks for the working buffer to be released before the full size is reserved, so that both
    // need not be held at once.
    d_->out.shrink_to_fit();
    d_->feito.moveTo(d_->out, cauda.size());
    d_->out += cauda;
}

nlohmann::ordered_json toJsonValue(Dataset& ds)
{
    ValueWriter w;
    encode(w, ds);
    return std::move(w.root);
}

nlohmann::ordered_json currentRowToJsonValue(Dataset& ds)
{
    auto& d = ds.impl();
    // Here the details come from their own linked views, so they show the rows belonging to the
    // current master row. Without a current row the object is written with NULL values.
    auto plan = makePlan(d, true);
    ValueWriter w;
    writeRow(w, *plan, d.currentRow());
    return std::move(w.root);
}

void fromJson(Dataset& ds, std::string_view text)
{
    // A refused text is read twice, but the first reading has been rolled back by then. Valid
    // input normally stops here.
    if (simdLoad(ds, text)) return;
    detail::fromJsonReference(ds, text);
}

void detail::fromJsonReference(Dataset& ds, std::string_view text)
{
    Loader loader(ds.impl());
    loader.run([&](Loader& l) {
        Sax sax{l};
        // The parser's result is not needed: a syntax error leaves as an exception from
        // Sax::parse_error(), which run() turns into a rollback.
        nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
    });
}

void fromJsonValue(Dataset& ds, const nlohmann::ordered_json& value)
{
    // Follows the same loader rules as the text readers, but a wrong value is reported at once,
    // since there is no second reading.
    Loader loader(ds.impl());
    loader.run([&](Loader& l) { walk(l, value, 0); });
}

} // namespace platform::dataset
