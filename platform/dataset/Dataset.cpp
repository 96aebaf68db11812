// The dataset: structure, stored rows, the visible view (filter, index order,
// master link), the cursor and the browse/insert/edit states.
#include "platform/dataset/DatasetImpl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform::dataset {

using detail::Row;

namespace detail {

// Folds byte by byte, so only what the C locale's toupper knows changes case. The cast to unsigned
// char is needed because toupper is undefined for negative char values.
std::string foldName(std::string_view name)
{
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares without building folded copies; it must fold as foldName does, or a name could match
// here and miss in the name index.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ---- packed cells
//
// Block: uint16 count, uint16 end of each cell's bytes (from the start of
// the cells), then the cells. A cell is empty (NULL) or the index of its
// alternative and its bytes: a text's bytes as they are, integers and
// currencies in the fewest bytes that give them back sign-extended, a
// boolean in one byte, the rest as they lie in memory.

namespace {

// putRaw and readRaw copy these types byte for byte, which is valid only while they stay trivially
// copyable.
static_assert(std::is_trivially_copyable_v<trandor::Date> && std::is_trivially_copyable_v<trandor::Time>
              && std::is_trivially_copyable_v<trandor::DateTime> && std::is_trivially_copyable_v<double>);

// Cell ends are stored as uint16, so neither the cell bytes nor the cell count may pass 65535.
constexpr size_t kMaxBlock = std::numeric_limits<uint16_t>::max();

// Goes through memcpy because the address inside a byte block need not be aligned for uint16_t.
// The value is in the machine's own byte order, so blocks are for memory only.
uint16_t get16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Finds the smallest width whose sign extension gives the value back. 127 and -128 take one byte;
// 200 takes two, since its single byte 0xC8 would read back as -56.
size_t intBytes(int64_t v)
{
    size_t n = 1;
    while (n < 8) {
        const int64_t lo = static_cast<int64_t>(static_cast<uint64_t>(v) << (64 - 8 * n)) >> (64 - 8 * n);
        if (lo == v) break;
        ++n;
    }
    return n;
}

void putInt(std::vector<uint8_t>& out, int64_t v)
{
    const size_t n = intBytes(v);
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

// Inverse of putInt, lowest byte first. n must be 1 to 8: with 0 the sign-extending shift would be
// by 64 bits, which is undefined. putInt writes at least one byte, so its cells meet this.
int64_t readInt(const uint8_t* p, size_t n)
{
    uint64_t u = 0;
    for (size_t i = 0; i < n; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
    // Moves the top stored bit to bit 63 and shifts back arithmetically, so a negative value
    // regains its high bits.
    if (n < 8) u = static_cast<uint64_t>(static_cast<int64_t>(u << (64 - 8 * n)) >> (64 - 8 * n));
    return static_cast<int64_t>(u);
}

template <class T>
void putRaw(std::vector<uint8_t>& out, const T& v)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof(T));
}

// A length other than the type's size gives a default value instead of reading past the cell.
template <class T>
T readRaw(const uint8_t* p, size_t n)
{
    T v{};
    if (n == sizeof(T)) std::memcpy(&v, p, sizeof(T));
    return v;
}

} // namespace

// Returns null when the row cannot be packed (no cells, too many cells or too many bytes); the
// caller then has to keep the plain values. For {"AB", NULL, 200} the cells take 3, 0 and 3 bytes,
// the ends are 3, 3, 6, and the block is 2 + 6 + 6 = 14 bytes.
PackedCells packCells(const std::vector<Value>& v)
{
    const size_t n = v.size();
    if (n == 0 || n > kMaxBlock) return nullptr;
    // Both work buffers are reused by later calls on the same thread, which saves allocations when
    // many rows are packed. They must be cleared or resized first, as they still hold the previous
    // row.
    thread_local std::vector<uint8_t> cells;
    cells.clear();
    thread_local std::vector<uint16_t> ends;
    ends.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Value& x = v[i];
        // A long text (a document, a picture) keeps its row as it is, and no large buffer stays behind.
        if (auto t = std::get_if<std::string>(&x); t && cells.size() + 1 + t->size() > kMaxBlock) return nullptr;
        // NULL writes nothing, so its end equals the one before it. An empty text still writes its
        // index byte, which is what keeps "" apart from NULL.
        if (x.index() != 0) {
            cells.push_back(static_cast<uint8_t>(x.index()));
            std::visit(
                [](const auto& a) {
                    using T = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<T, std::string>) cells.insert(cells.end(), a.begin(), a.end());
                    else if constexpr (std::is_same_v<T, int64_t>) putInt(cells, a);
                    else if constexpr (std::is_same_v<T, trandor::Currency>) putInt(cells, a.raw());
                    else if constexpr (std::is_same_v<T, bool>) cells.push_back(a ? 1 : 0);
                    else if constexpr (!std::is_same_v<T, std::monostate>) putRaw(cells, a);
                },
                x);
        }
        // Checked before the cast below, which would otherwise cut the end down to 16 bits.
        if (cells.size() > kMaxBlock) return nullptr;
        ends[i] = static_cast<uint16_t>(cells.size());
    }
    const size_t head = 2 + 2 * n;
    PackedCells p(new uint8_t[head + cells.size()]);
    const auto count = static_cast<uint16_t>(n);
    std::memcpy(p.get(), &count, 2);
    std::memcpy(p.get() + 2, ends.data(), 2 * n);
    if (!cells.empty()) std::memcpy(p.get() + head, cells.data(), cells.size());
    return p;
}

int packedCount(const uint8_t* p) { return get16(p); }

// Reads one cell without touching the others. An index outside the block gives NULL, so a block
// with fewer cells than the dataset has fields still reads correctly.
Value packedCell(const uint8_t* p, int i)
{
    const int n = get16(p);
    if (i < 0 || i >= n) return Value{};
    // Only ends are stored: a cell begins where the previous one ends, and the first begins at 0.
    const size_t begin = i == 0 ? 0 : get16(p + 2 + 2 * (i - 1));
    const size_t end = get16(p + 2 + 2 * i);
    if (end == begin) return Value{};
    const uint8_t* c = p + 2 + 2 * n + begin;
    const size_t len = end - begin - 1;
    const uint8_t* b = c + 1;
    // The numbers are the positions of the alternatives in Value, as packCells wrote them from
    // index(). Reordering Value's alternatives means changing these cases too.
    switch (c[0]) {
    case 1: return Value{std::string(reinterpret_cast<const char*>(b), len)};
    case 2: return Value{readInt(b, len)};
    case 3: return Value{len == 1 && b[0] != 0};
    case 4: return Value{readRaw<double>(b, len)};
    case 5: return Value{trandor::Currency::fromRaw(readInt(b, len))};
    case 6: return Value{readRaw<trandor::Date>(b, len)};
    case 7: return Value{readRaw<trandor::Time>(b, len)};
    case 8: return Value{readRaw<trandor::DateTime>(b, len)};
    }
    return Value{};
}

void unpackCells(const uint8_t* p, std::vector<Value>& out)
{
    const int n = get16(p);
    out.clear();
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(packedCell(p, i));
}

PackedCells copyPacked(const uint8_t* p)
{
    const size_t n = get16(p);
    // The last cell's end sits at 2 + 2 × (n - 1), which is offset 2n, and equals the total of
    // cell bytes. A block without cells has no end to read.
    const size_t size = 2 + 2 * n + (n ? get16(p + 2 * n) : 0);
    PackedCells c(new uint8_t[size]);
    std::memcpy(c.get(), p, size);
    return c;
}

} // namespace detail

namespace {

// Shared NULL for functions that return a reference and have no cell to refer to.
const Value kNull{};

[[noreturn]] void notEditing()
{
    throw DatasetError("Dataset not in edit or insert mode");
}

} // namespace

// ================================================================ Impl

const Value& Dataset::Impl::cell(const Row& r, int f, Value& scratch) const
{
    // For a wide row the reference points into the row; for a packed one it points to scratch and
    // holds only until scratch is used again. Comparing two cells therefore takes two scratch
    // values.
    if (r.wide()) return f >= 0 && f < static_cast<int>(r.v.size()) ? r.v[f] : kNull;
    scratch = detail::packedCell(r.packed.get(), f);
    return scratch;
}

// Gives the row's full cell vector, unpacking it on first use and keeping the result in the row,
// so later calls return at once. Prefer cell or rawValue for single cells, which leave the row
// packed.
const std::vector<Value>& Dataset::Impl::cells(const Row& r)
{
    if (r.wide()) return r.v;
    std::lock_guard<std::mutex> l(unpacking);
    // Tested again under the lock, because another thread may have unpacked the row since the
    // first test.
    if (!r.unpacked.load(std::memory_order_relaxed)) {
        std::vector<Value> v;
        detail::unpackCells(r.packed.get(), v);
        // A block may hold fewer cells than there are fields now; the missing ones become NULL.
        v.resize(defs.size());
        r.v = std::move(v);
        // Set after the cells are in place, with release order, so that a thread which sees the
        // flag through an acquiring read also sees the cells.
        r.unpacked.store(true, std::memory_order_release);
    }
    return r.v;
}

// Unlike cells, leaves the row as it is: the caller gets its own vector, one value per field.
std::vector<Value> Dataset::Impl::copyCells(const Row& r) const
{
    std::vector<Value> v;
    if (r.wide()) v = r.v;
    else detail::unpackCells(r.packed.get(), v);
    v.resize(defs.size());
    return v;
}

// The position in defs is the index that Field objects and row cells also use, so this map has to
// be rebuilt if positions change. With duplicate names the first one stays.
void Dataset::Impl::rebuildNameIndex()
{
    byName.clear();
    for (size_t i = 0; i < defs.size(); ++i) byName.emplace(detail::foldName(defs[i].name), static_cast<int>(i));
}

int Dataset::Impl::indexOf(std::string_view fieldName) const
{
    auto it = byName.find(detail::foldName(fieldName));
    return it == byName.end() ? -1 : it->second;
}

// Adds the definition, its Field and one cell per row together, so that an index is valid in all
// of them.
void Dataset::Impl::addFieldDef(FieldDef def)
{
    if (def.name.empty()) throw DatasetError("A field needs a name");
    int index = static_cast<int>(defs.size());
    // Claims the name before anything else is changed, so a duplicate throws with defs, fields and
    // rows untouched.
    if (!byName.try_emplace(detail::foldName(def.name), index).second)
        throw DatasetError("Duplicate field name '" + def.name + "'");
    defs.push_back(std::move(def));
    fields.push_back(std::make_unique<Field>(*self, index));
    for (auto& r : rows) addNullCell(r);
    // The row being edited lives outside rows and needs its new cell too, or setting the new field
    // would write past the buffer.
    if (editing()) buffer.v.emplace_back();
    filterStale = true;
    indexStale = true;
}

// Marks the view for rebuilding and decides where the cursor lands afterwards: on the same row
// when keepRow is set, otherwise on the first.
void Dataset::Impl::markDirty(bool keepRow)
{
    // The current row can be read only while the view is valid. If the view is already dirty, the
    // anchor set earlier still names the row to return to and is kept.
    if (!viewDirty) anchorId = keepRow ? currentId() : 0;
    else if (!keepRow) anchorId = 0;
    viewDirty = true;
    changed(Change::Layout);
}

// While controls are disabled the kind of change is not kept, only that there was one;
// enableControls then sends a single Layout.
void Dataset::Impl::changed(Change c)
{
    if (listeners.empty()) return;
    if (disabled > 0) {
        pendingChange = true;
        return;
    }
    auto copy = listeners;   // a listener may unsubscribe
    for (auto& [id, fn] : copy) fn(c);
}

// Goes down the whole tree of details, since a detail's new current row changes its own details as
// well. It ends because addDetail refuses cycles.
void Dataset::Impl::notifyDetails()
{
    for (auto& link : details) {
        Impl* d = link.detail->d_.get();
        d->viewDirty = true;
        d->anchorId = 0;   // a detail goes to its first row when the master moves
        d->changed(Change::Layout);
        d->notifyDetails();
    }
}

// Answers without rebuilding: on a dirty view it gives the row the cursor will go back to. 0 means
// no row.
uint64_t Dataset::Impl::currentId()
{
    if (editing()) return buffer.id;
    if (viewDirty) return anchorId;
    if (view.empty()) return 0;
    return rows[view[pos]].id;
}

// While editing this is the buffer, so fields and linked details see values that are not posted
// yet. It returns null when no row is visible.
const Row* Dataset::Impl::currentRow()
{
    if (editing()) return &buffer;
    ensureView();
    if (view.empty()) return nullptr;
    return &rows[view[pos]];
}

// Compiles again only after the text or the fields changed. If compile throws, filterStale stays
// set and the next use tries again.
void Dataset::Impl::compileFilter()
{
    if (!filterStale) return;
    filterExpr.reset();
    if (!filterText.empty() && !defs.empty()) filterExpr = FilterExpression::compile(filterText, defs);
    filterStale = false;
}

// Turns text such as "Name;Date:D" into pairs of field index and descending flag. Spaces around a
// part and empty parts are ignored; an unknown field or option throws and leaves indexStale set.
void Dataset::Impl::resolveIndex()
{
    if (!indexStale) return;
    indexFields.clear();
    std::string_view s = indexNames;
    while (!s.empty()) {
        size_t semi = s.find(';');
        std::string_view part = s.substr(0, semi);
        s = semi == std::string_view::npos ? std::string_view{} : s.substr(semi + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (part.empty()) continue;
        bool desc = false;
        size_t colon = part.find(':');
        if (colon != std::string_view::npos) {
            std::string opts = detail::foldName(part.substr(colon + 1));
            part = part.substr(0, colon);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            for (char c : opts) {
                // The last letter wins: "D" is descending, "DA" ascending again, and a space
                // changes nothing.
                if (c == 'D') desc = true;
                else if (c == 'A' || c == ' ') desc = desc && c != 'A';
                else throw DatasetError("Invalid index option '" + opts + "' for field '" + std::string(part) + "'");
            }
        }
        int idx = indexOf(part);
        if (idx < 0) throw DatasetError("Field '" + std::string(part) + "' not found");
        indexFields.emplace_back(idx, desc);
    }
    indexStale = false;
}

// A packed row is tested without unpacking it. This relies on fields() naming each cell that
// matches() reads, as the other entries of filterCells are not refreshed.
bool Dataset::Impl::passesFilter(const Row& r)
{
    if (!filtered || !filterExpr) return true;
    if (r.wide()) return filterExpr->matches(r.v);
    // Only the cells the expression reads are taken out of the block.
    filterCells.resize(defs.size());
    for (int f : filterExpr->fields()) filterCells[f] = detail::packedCell(r.packed.get(), f);
    return filterExpr->matches(filterCells);
}

// Sorts positions in rows, not the rows themselves. Row i of v has its keys at i × k to i × k + k
// - 1, so with two index fields row 3 uses keys 6 and 7.
void Dataset::Impl::sortView(std::vector<int>& v)
{
    if (indexFields.empty()) return;
    // The ordering cells of each row taken once, then the rows put in their order.
    const size_t k = indexFields.size();
    std::vector<Value> keys(v.size() * k);
    Value scratch;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = 0; j < k; ++j) keys[i * k + j] = cell(rows[v[i]], indexFields[j].first, scratch);
    std::vector<int> order(v.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable, so rows with equal keys stay in stored order and do not jump about between rebuilds.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t j = 0; j < k; ++j) {
            int c = compareForOrder(keys[a * k + j], keys[b * k + j]);
            if (c != 0) return indexFields[j].second ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> sorted(v.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = v[order[i]];
    v = std::move(sorted);
}

// The rows that pass the filter, in index order, whatever the master's current row is. The cursor
// and the cached view are not touched.
std::vector<int> Dataset::Impl::unlinkedView()
{
    if (filtered) compileFilter();
    resolveIndex();
    std::vector<int> v;
    v.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (passesFilter(rows[i])) v.push_back(static_cast<int>(i));
    sortView(v);
    return v;
}

// Rebuilds the list of visible rows when something has marked it dirty, then puts the cursor back
// on the anchor row. Anything that reads view or pos has to call it first. If the filter or index
// throws, viewDirty stays set.
void Dataset::Impl::ensureView()
{
    if (!viewDirty) return;
    if (filtered) compileFilter();
    resolveIndex();
    view.clear();

    // Master link: only the rows that belong to the master's current row.
    bool linked = master != nullptr;
    const Row* m = nullptr;
    std::vector<std::pair<int, int>> keyIdx;
    if (linked) {
        // May rebuild the master's own view first. With no current row in the master, m is null
        // and the detail shows nothing.
        m = master->currentRow();
        for (auto& [mf, df] : masterKeys) {
            int mi = master->indexOf(mf), di = indexOf(df);
            if (mi >= 0 && di >= 0) keyIdx.emplace_back(mi, di);
        }
        if (!masterKeys.empty() && keyIdx.size() != masterKeys.size()) m = nullptr;   // link fields not there yet
    }

    if (!linked || m) {
        view.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (linked) {
                if (masterKeys.empty()) {
                    // Without key fields the link is the master row's id, stored in the detail row
                    // when it was added.
                    if (r.parent != m->id) continue;
                } else {
                    bool ok = true;
                    for (auto [mi, di] : keyIdx) {
                        // Two scratch values, because mv may still point into ms while the
                        // detail's cell is read into ds.
                        Value ms, ds;
                        const Value& mv = master->cell(*m, mi, ms);
                        // A NULL in the master's key matches no detail row, not even one whose key
                        // is NULL too.
                        if (std::holds_alternative<std::monostate>(mv) || !equalValues(mv, cell(r, di, ds))) {
                            ok = false;
                            break;
                        }
                    }
                    if (!ok) continue;
                }
            }
            if (passesFilter(r)) view.push_back(static_cast<int>(i));
        }
        sortView(view);
    }
    viewDirty = false;

    // The first row is the fallback when there is no anchor or the anchor row is no longer
    // visible, for example filtered out.
    pos = 0;
    if (anchorId != 0) {
        for (size_t i = 0; i < view.size(); ++i)
            if (rows[view[i]].id == anchorId) {
                pos = static_cast<int>(i);
                break;
            }
    }
    anchorId = 0;
    // Landing on the first row also sets bof, even when the anchor brought the cursor there.
    bof = pos == 0;
    eof = view.empty();
}

// ================================================================ Dataset

Dataset::Dataset() : d_(std::make_unique<Impl>())
{
    d_->self = this;
}

Dataset::Dataset(std::string name) : Dataset()
{
    d_->name = std::move(name);
}

// Details are held by shared_ptr and may outlive this dataset, so their pointer back to it is
// cleared; from then on they show their rows unlinked. After a move d_ is null and nothing is left
// to do.
Dataset::~Dataset()
{
    if (!d_) return;
    for (auto& link : d_->details)
        if (link.detail && link.detail->d_ && link.detail->d_->master == d_.get()) {
            link.detail->d_->master = nullptr;
            link.detail->d_->viewDirty = true;
        }
}

// The Impl keeps its address, so the master pointers of details stay valid. Only the pointers to
// the Dataset itself, in the Impl and in each Field, have to follow the move.
Dataset::Dataset(Dataset&& o) noexcept : d_(std::move(o.d_))
{
    if (d_) {
        d_->self = this;
        for (auto& f : d_->fields) f->ds_ = this;
    }
}

Dataset& Dataset::operator=(Dataset&& o) noexcept
{
    if (this != &o) {
        Dataset tmp(std::move(*this));   // unlinks our old details when it goes
        d_ = std::move(o.d_);
        if (d_) {
            d_->self = this;
            for (auto& f : d_->fields) f->ds_ = this;
        }
    }
    return *this;
}

const std::string& Dataset::name() const { return d_->name; }
void Dataset::setName(std::string n) { d_->name = std::move(n); }

// ---- structure

void Dataset::addField(FieldDef def)
{
    // Refused while editing, so the set of fields does not change under an open edit buffer.
    if (d_->editing())
        throw DatasetError("Cannot change the structure while editing");
    d_->addFieldDef(std::move(def));
    // The first field opens the dataset: a table built in code needs no call to open.
    if (d_->state == State::Inactive) d_->state = State::Browse;
    d_->markDirty();
}

// Drops rows and any unfinished edit along with the fields, and the dataset becomes inactive.
// Filter text and index names stay and are resolved again against the next fields.
void Dataset::clearFields()
{
    d_->defs.clear();
    d_->fields.clear();
    d_->byName.clear();
    d_->rows.clear();
    d_->buffer = Row{};
    d_->state = State::Inactive;
    d_->filterStale = true;
    d_->indexStale = true;
    d_->markDirty(false);
    d_->notifyDetails();
}

const std::vector<FieldDef>& Dataset::fieldDefs() const { return d_->defs; }
int Dataset::fieldCount() const { return static_cast<int>(d_->defs.size()); }
int Dataset::fieldIndex(std::string_view name) const { return d_->indexOf(name); }

// Returns null for an unknown name, where fieldByName throws. The pointer belongs to the dataset
// and ends with clearFields or copyStructure.
Field* Dataset::findField(std::string_view name)
{
    int i = d_->indexOf(name);
    return i < 0 ? nullptr : d_->fields[i].get();
}

Field& Dataset::fieldByName(std::string_view name)
{
    int i = d_->indexOf(name);
    if (i < 0) {
        std::string who = d_->name.empty() ? std::string() : d_->name + ": ";
        throw DatasetError(who + "Field '" + std::string(name) + "' not found");
    }
    return *d_->fields[i];
}

Field& Dataset::field(int index)
{
    if (index < 0 || index >= fieldCount()) throw DatasetError("Field index out of range: " + std::to_string(index));
    return *d_->fields[index];
}

// ---- rows and cursor

int Dataset::recordCount() const
{
    // Even const readers may rebuild the view here, so the count reflects the filter and the
    // master link.
    d_->ensureView();
    return static_cast<int>(d_->view.size());
}

namespace {
// Moving while editing posts first, as the original's CheckBrowseMode does.
void browseMode(Dataset& ds)
{
    // post throws when a required field is NULL; the movement is then abandoned and editing goes
    // on.
    if (ds.impl().editing()) ds.post();
}
} // namespace

void Dataset::first()
{
    browseMode(*this);
    d_->ensureView();
    d_->pos = 0;
    d_->bof = true;
    d_->eof = d_->view.empty();
    d_->changed(Change::Cursor);
    d_->notifyDetails();
}

void Dataset::last()
{
    browseMode(*this);
    d_->ensureView();
    d_->pos = d_->view.empty() ? 0 : static_cast<int>(d_->view.size()) - 1;
    d_->bof = d_->view.empty();
    d_->eof = true;
    d_->changed(Change::Cursor);
    d_->notifyDetails();
}

// On the last row the cursor stays where it is and only eof is set, which is what ends a loop that
// tests eof after each next. No change is sent, as the current row is the same.
void Dataset::next()
{
    browseMode(*this);
    d_->ensureView();
    if (d_->pos + 1 < static_cast<int>(d_->view.size())) {
        ++d_->pos;
        d_->bof = d_->eof = false;
        d_->changed(Change::Cursor);
        d_->notifyDetails();
    } else {
        d_->eof = true;
    }
}

void Dataset::prior()
{
    browseMode(*this);
    d_->ensureView();
    if (d_->pos > 0) {
        --d_->pos;
        d_->bof = d_->eof = false;
        d_->changed(Change::Cursor);
        d_->notifyDetails();
    } else {
        d_->bof = true;
    }
}

bool Dataset::eof() const
{
    // The new row is not in the view yet, so the flags of the row behind it do not apply.
    if (d_->state == State::Insert) return false;
    d_->ensureView();
    return d_->eof;
}

bool Dataset::bof() const
{
    if (d_->state == State::Insert) return false;
    d_->ensureView();
    return d_->bof;
}

int Dataset::recNo() const
{
    d_->ensureView();
    return d_->view.empty() ? 0 : d_->pos + 1;
}

void Dataset::setRecNo(int n)
{
    browseMode(*this);
    d_->ensureView();
    if (d_->view.empty()) return;
    // Numbers out of range go to the nearest row: with 5 rows, 0 goes to row 1 and 9 to row 5.
    n = std::clamp(n, 1, static_cast<int>(d_->view.size()));
    d_->pos = n - 1;
    d_->bof = d_->eof = false;
    d_->changed(Change::Cursor);
    d_->notifyDetails();
}

// ---- states and editing

State Dataset::state() const { return d_->state; }
bool Dataset::active() const { return d_->state != State::Inactive; }

// Opens with whatever fields are defined and does nothing when already open.
void Dataset::open()
{
    if (d_->state == State::Inactive) {
        d_->state = State::Browse;
        d_->markDirty(false);
        d_->notifyDetails();
    }
}

// Rows and an unfinished edit are lost, while the fields stay, so a later open gives an empty
// table with the same structure.
void Dataset::close()
{
    d_->rows.clear();
    d_->buffer = Row{};
    d_->state = State::Inactive;
    d_->markDirty(false);
    d_->notifyDetails();
}

namespace {
void requireOpen(Dataset::Impl& d)
{
    if (d.state == State::Inactive) throw DatasetError("Cannot perform this operation on a closed dataset");
}
} // namespace

// Fills the buffer with a new row and leaves rows alone until post. Order matters: a pending edit
// is posted first, then the view is brought up to date so that the current row is known.
static void startInsert(Dataset& ds, Dataset::Impl& d, bool atEnd)
{
    browseMode(ds);
    requireOpen(d);
    d.ensureView();
    const Row* cur = d.view.empty() ? nullptr : &d.rows[d.view[d.pos]];
    // Remembered so that cancel can return to the row that was current before.
    d.beforeInsertId = cur ? cur->id : 0;
    d.insertAt = -1;
    // This is a position in rows, not in the view. It stays valid until post because appendRow
    // refuses to add rows during editing.
    if (!atEnd && cur) d.insertAt = d.view[d.pos];
    d.buffer = Row{};
    d.buffer.id = d.nextId++;
    d.buffer.v.assign(d.defs.size(), Value{});
    // A linked detail's new row belongs to the master's current row.
    if (d.master) {
        if (const Row* m = d.master->currentRow()) {
            // The id is enough even if the master's row is itself still being inserted, since post
            // keeps the id its buffer was given.
            d.buffer.parent = m->id;
            for (auto& [mf, df] : d.masterKeys) {
                int mi = d.master->indexOf(mf), di = d.indexOf(df);
                Value ms;
                // The master's value is converted to the kind of the detail's field, as the two
                // may differ.
                if (mi >= 0 && di >= 0)
                    d.buffer.v[di] = convertValue(d.master->cell(*m, mi, ms), d.defs[di].kind, d.defs[di].name);
            }
        }
    }
    d.state = State::Insert;
    d.changed(Dataset::Change::Layout);
    d.notifyDetails();
}

void Dataset::append() { startInsert(*this, *d_, true); }
void Dataset::insert() { startInsert(*this, *d_, false); }

// Works on a copy of the row, so the stored one stays as it was until post replaces it and cancel
// only has to drop the copy.
void Dataset::edit()
{
    if (d_->editing()) return;
    requireOpen(*d_);
    d_->ensureView();
    if (d_->view.empty()) {   // editing an empty dataset inserts, as the original does
        insert();
        return;
    }
    const Row& r = d_->rows[d_->view[d_->pos]];
    d_->buffer = Row{};
    d_->buffer.id = r.id;
    d_->buffer.parent = r.parent;
    d_->buffer.v = d_->copyCells(r);
    d_->state = State::Edit;
    d_->changed(Change::Record);
}

// Checks required fields before changing anything, so a failure leaves the dataset editing with
// the buffer intact. Afterwards the cursor anchors on the posted row, wherever the index order now
// places it.
void Dataset::post()
{
    auto& d = *d_;
    if (!d.editing()) notEditing();
    for (size_t i = 0; i < d.defs.size(); ++i)
        if (d.defs[i].required && std::holds_alternative<std::monostate>(d.buffer.v[i]))
            throw DatasetError("Field '" + d.defs[i].name + "' must have a value");
    uint64_t id = d.buffer.id;
    if (d.state == State::Insert) {
        // append leaves insertAt at -1 and its row goes last; insert puts it before the row that
        // was current.
        if (d.insertAt < 0 || d.insertAt >= static_cast<int>(d.rows.size())) d.rows.push_back(std::move(d.buffer));
        else d.rows.insert(d.rows.begin() + d.insertAt, std::move(d.buffer));
    } else {
        // Found by id, as the position of the row in the view says nothing after a change of
        // order.
        auto it = std::find_if(d.rows.begin(), d.rows.end(), [id](const Row& r) { return r.id == id; });
        if (it != d.rows.end()) *it = std::move(d.buffer);
    }
    d.buffer = Row{};
    d.state = State::Browse;
    d.viewDirty = true;
    d.anchorId = id;
    d.changed(Change::Layout);
    d.notifyDetails();
}

// Goes back to the row that was current before the insert, or stays on the edited one. Does
// nothing outside insert and edit.
void Dataset::cancel()
{
    auto& d = *d_;
    if (d.state == State::Insert) {
        d.anchorId = d.beforeInsertId;
    } else if (d.state == State::Edit) {
        d.anchorId = d.buffer.id;
    } else {
        return;
    }
    d.buffer = Row{};
    d.state = State::Browse;
    d.viewDirty = true;
    d.changed(Change::Layout);
    d.notifyDetails();
}

// In insert state this only drops the new row. In edit state the changes are dropped first and
// then the stored row is deleted.
void Dataset::deleteRow()
{
    auto& d = *d_;
    if (d.state == State::Insert) {
        cancel();
        return;
    }
    if (d.state == State::Edit) cancel();
    requireOpen(d);
    d.ensureView();
    if (d.view.empty()) throw DatasetError("Cannot perform this operation on an empty dataset");
    int raw = d.view[d.pos];
    // The cursor goes to the next visible row, or to the previous one when the last is deleted; 0
    // when none is left. The id is taken before the erase, which shifts the positions held in
    // view.
    uint64_t nextId = 0;
    if (d.pos + 1 < static_cast<int>(d.view.size())) nextId = d.rows[d.view[d.pos + 1]].id;
    else if (d.pos > 0) nextId = d.rows[d.view[d.pos - 1]].id;
    d.rows.erase(d.rows.begin() + raw);
    d.viewDirty = true;
    d.anchorId = nextId;
    d.changed(Change::Layout);
    d.notifyDetails();
}

// Removes all rows, including those hidden by the filter, but keeps the fields and leaves the
// dataset open.
void Dataset::emptyDataset()
{
    if (d_->editing()) cancel();
    d_->rows.clear();
    d_->markDirty(false);
    d_->notifyDetails();
}

// Adds a complete row in one step, without insert state or buffer and without the required-field
// check of post. Values go by field position; missing ones at the end become NULL, too many throw.
void Dataset::appendRow(std::vector<Value> values)
{
    auto& d = *d_;
    if (d.editing())
        throw DatasetError("Cannot append a row while editing");
    if (d.state == State::Inactive) {
        if (d.defs.empty()) throw DatasetError("Cannot perform this operation on a closed dataset");
        d.state = State::Browse;
    }
    if (values.size() > d.defs.size())
        throw DatasetError("Too many values for a row: " + std::to_string(values.size()) + " for "
                           + std::to_string(d.defs.size()) + " fields");
    values.resize(d.defs.size());
    for (size_t i = 0; i < values.size(); ++i) {
        Value& v = values[i];
        if (std::holds_alternative<std::monostate>(v)) continue;
        v = convertValue(v, d.defs[i].kind, d.defs[i].name);
    }
    Row r;
    r.id = d.nextId++;
    // Only a link without key fields needs the parent id. With keys, the row belongs to the master
    // whose key values it carries, so the caller has to supply them.
    if (d.master && d.masterKeys.empty()) {
        if (const Row* m = d.master->currentRow()) r.parent = m->id;
    }
    // Fast path: a plain table keeps its view up to date without a rebuild.
    bool plain = !d.viewDirty && !d.master && (!d.filtered || d.filterText.empty()) && d.indexNames.empty();
    d.rows.push_back(std::move(r));
    d.rows.back().v = std::move(values);
    // In a plain table the view lists the stored rows in order, so the new row simply goes at the
    // end. Loading n rows thus avoids n rebuilds.
    if (plain) {
        d.view.push_back(static_cast<int>(d.rows.size()) - 1);
        d.pos = static_cast<int>(d.view.size()) - 1;
        d.bof = d.eof = false;
    } else {
        d.viewDirty = true;
        d.anchorId = d.rows.back().id;
    }
    d.changed(Change::Layout);
    d.notifyDetails();
}

// ---- filter and index

void Dataset::setFilter(std::string_view expression)
{
    auto& d = *d_;
    std::string text(expression);
    std::shared_ptr<const FilterExpression> expr;
    bool trimmedEmpty = text.find_first_not_of(" \t\r\n") == std::string::npos;
    // Compiled before the pending edit is posted and before the old filter is replaced, so a bad
    // expression changes nothing.
    if (!trimmedEmpty && !d.defs.empty()) expr = FilterExpression::compile(text, d.defs);   // throws, filter kept
    browseMode(*this);
    d.filterText = trimmedEmpty ? std::string() : std::move(text);
    d.filterExpr = std::move(expr);
    // A text given before there are fields cannot be compiled yet; marking it stale has it
    // compiled on first use.
    d.filterStale = d.filterExpr == nullptr && !d.filterText.empty();
    if (d.filtered) {
        d.markDirty();
        d.notifyDetails();
    }
}

const std::string& Dataset::filter() const { return d_->filterText; }

void Dataset::setFiltered(bool on)
{
    if (d_->filtered == on) return;
    browseMode(*this);
    if (on && !d_->filterText.empty()) {
        d_->compileFilter();   // an expression kept from before the fields existed is checked now
    }
    // Set only after compileFilter succeeds, so a bad expression leaves filtering off.
    d_->filtered = on;
    d_->markDirty();
    d_->notifyDetails();
}

bool Dataset::filtered() const { return d_->filtered; }

void Dataset::setIndexFieldNames(std::string_view names)
{
    auto& d = *d_;
    // Kept so that a bad list of names can be undone. resolveIndex may have filled indexFields
    // partly, which is why indexStale is set again as well.
    std::string old = d.indexNames;
    d.indexNames = std::string(names);
    d.indexStale = true;
    try {
        if (!d.defs.empty()) d.resolveIndex();   // a table without fields yet checks it when it gets them
    } catch (...) {
        d.indexNames = old;
        d.indexStale = true;
        throw;
    }
    browseMode(*this);
    d.markDirty();
    d.notifyDetails();
}

const std::string& Dataset::indexFieldNames() const { return d_->indexNames; }

// ---- locate

bool Dataset::locate(const std::vector<std::string>& fieldNames, const std::vector<Value>& values,
                     bool caseInsensitive, bool partialKey)
{
    auto& d = *d_;
    if (fieldNames.size() != values.size())
        throw DatasetError("Locate needs one value per field");
    std::vector<int> idx;
    for (auto& n : fieldNames) {
        int i = d.indexOf(n);
        if (i < 0) throw DatasetError("Field '" + n + "' not found");
        idx.push_back(i);
    }
    // The sought values in each field's own kind; one that does not convert matches nothing.
    std::vector<Value> want(values.size());
    for (size_t k = 0; k < values.size(); ++k) {
        FieldKind kind = d.defs[idx[k]].kind;
        bool textual = kind == FieldKind::String || kind == FieldKind::Blob || kind == FieldKind::Graphic;
        if (textual && (caseInsensitive || partialKey)) {
            // Case-blind and prefix searches compare texts, so the sought value is turned into
            // text instead of being converted to the field's kind.
            want[k] = values[k].index() == 0 ? Value{} : Value{valueText(values[k], kind)};
            continue;
        }
        try {
            want[k] = convertValue(values[k], kind, d.defs[idx[k]].name);
        } catch (const DatasetError&) {
            // Returned before the pending edit is posted, so a value that does not fit leaves
            // state and cursor alone.
            return false;
        }
    }
    // Searches only visible rows, from the first one whatever the current row is. A pending edit
    // is posted here even if nothing is found afterwards.
    browseMode(*this);
    d.ensureView();
    Value scratch;
    for (size_t p = 0; p < d.view.size(); ++p) {
        const Row& r = d.rows[d.view[p]];
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k) {
            const Value& have = d.cell(r, idx[k], scratch);
            const Value& w = want[k];
            if (w.index() == 0 || have.index() == 0) {
                // NULL matches only NULL: an empty text in the row is not found by a NULL value.
                ok = w.index() == have.index();
                continue;
            }
            auto hs = std::get_if<std::string>(&have);
            auto ws = std::get_if<std::string>(&w);
            if (hs && ws && (caseInsensitive || partialKey)) {
                std::string a = caseInsensitive ? detail::foldName(*hs) : *hs;
                std::string b = caseInsensitive ? detail::foldName(*ws) : *ws;
                // With partialKey the sought text only has to start the field's: "Sil" finds
                // "Silva". Fields that are not text still need an equal value.
                ok = partialKey ? a.compare(0, b.size(), b) == 0 && a.size() >= b.size() : a == b;
            } else {
                ok = equalValues(have, w);
            }
        }
        if (ok) {
            d.pos = static_cast<int>(p);
            d.bof = d.eof = false;
            d.changed(Change::Cursor);
            d.notifyDetails();
            return true;
        }
    }
    return false;
}

// ---- copies

void Dataset::copyStructure(const Dataset& from)
{
    if (&from == this) return;
    if (d_->editing()) cancel();
    std::vector<FieldDef> defs = from.d_->defs;
    d_->defs.clear();
    d_->fields.clear();
    d_->byName.clear();
    d_->rows.clear();
    d_->filterStale = true;
    d_->indexStale = true;
    for (auto& def : defs) d_->addFieldDef(def);
    // Filter text and index order that no longer fit the new fields are dropped.
    try {
        // Tried at once so that a filter which does not fit is dropped here, not reported by some
        // later read of the view.
        d_->compileFilter();
    } catch (const DatasetError&) {
        d_->filterText.clear();
        d_->filterExpr.reset();
        d_->filterStale = false;
    }
    try {
        d_->resolveIndex();
    } catch (const DatasetError&) {
        d_->indexNames.clear();
        d_->indexFields.clear();
        d_->indexStale = false;
    }
    d_->state = State::Browse;
    d_->markDirty(false);
    d_->notifyDetails();
}

// Copies what the source shows, not what it stores: rows hidden by its filter or master link are
// left out, and the order is that of its index.
void Dataset::copyFrom(Dataset& from, bool withRows)
{
    if (&from == this) return;
    copyStructure(from);
    if (!withRows) return;
    auto& src = *from.d_;
    src.ensureView();
    d_->rows.reserve(src.view.size());
    for (int i : src.view) {
        Row r;
        // Ids are given anew from this dataset's own counter, since anchors and parent links look
        // rows up by id here.
        r.id = d_->nextId++;
        const Row& from = src.rows[i];
        // The block is copied as it is, which keeps the copy compact even when the source row has
        // been unpacked for reading.
        if (from.packed) r.packed = detail::copyPacked(from.packed.get());
        else r.v = from.v;
        d_->rows.push_back(std::move(r));
    }
    d_->markDirty(false);
    d_->notifyDetails();
}

// ---- master/detail

void Dataset::addDetail(std::string name, std::shared_ptr<Dataset> detail,
                        std::vector<std::pair<std::string, std::string>> keys)
{
    if (!detail) throw DatasetError("A detail dataset is required");
    if (detail.get() == this) throw DatasetError("A dataset cannot be its own detail");
    // Walks up the chain of masters. A cycle would make notifyDetails and currentRow call each
    // other's datasets without end.
    for (Impl* m = d_.get(); m; m = m->master)
        if (m == detail->d_.get()) throw DatasetError("A master cannot be a detail of its own detail");
    // A dataset has a single master pointer, so it cannot follow two masters.
    if (detail->d_->master && detail->d_->master != d_.get())
        throw DatasetError("Dataset '" + name + "' is already the detail of another dataset");
    auto& dd = *detail->d_;
    dd.master = d_.get();
    dd.masterKeys = keys;
    dd.viewDirty = true;
    dd.anchorId = 0;
    dd.changed(Change::Layout);
    // The link shares ownership, so the detail lives at least as long as this master holds it.
    d_->details.push_back(DetailLink{std::move(name), std::move(detail), std::move(keys)});
}

const std::vector<DetailLink>& Dataset::details() const { return d_->details; }

// ---- change notifications

int Dataset::subscribe(Listener listener)
{
    // The id is the only handle for unsubscribe; passing one that is not registered there does
    // nothing.
    int id = d_->nextListener++;
    d_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void Dataset::unsubscribe(int id)
{
    auto& l = d_->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

// Calls nest: two disables need two enables before listeners hear anything again.
void Dataset::disableControls() { ++d_->disabled; }

void Dataset::enableControls()
{
    // An enable without a matching disable is ignored, so the counter cannot go below zero.
    if (d_->disabled == 0) return;
    if (--d_->disabled == 0 && d_->pendingChange) {
        d_->pendingChange = false;
        d_->changed(Change::Layout);
    }
}

bool Dataset::controlsDisabled() const { return d_->disabled > 0; }

// ---- raw access

int Dataset::rawRowCount() const { return static_cast<int>(d_->rows.size()); }

// Indexes stored rows, hidden ones included. It unpacks the row for good, so code that walks many
// rows for a few fields uses less memory with rawValue.
const std::vector<Value>& Dataset::rawRow(int i) const
{
    if (i < 0 || i >= rawRowCount()) throw DatasetError("Row index out of range: " + std::to_string(i));
    return d_->cells(d_->rows[i]);
}

// Reads a single cell and leaves a packed row packed. A field out of range gives NULL, while a row
// out of range throws.
Value Dataset::rawValue(int row, int field) const
{
    if (row < 0 || row >= rawRowCount()) throw DatasetError("Row index out of range: " + std::to_string(row));
    const Row& r = d_->rows[row];
    if (!r.wide()) return detail::packedCell(r.packed.get(), field);
    return field >= 0 && field < static_cast<int>(r.v.size()) ? r.v[field] : Value{};
}

// Positions for rawRow and rawValue in visible order. The reference is to the live list, which the
// next rebuild changes.
const std::vector<int>& Dataset::viewRows() const
{
    d_->ensureView();
    return d_->view;
}

// ================================================================ Field

const FieldDef& Field::def() const { return ds_->d_->defs[index_]; }

// NULL when there is no current row. Otherwise the reference points into the row or the edit
// buffer, so copy the value if it is needed after an edit, a post or a change of rows.
const Value& Field::value() const
{
    const Row* r = ds_->d_->currentRow();
    if (!r) return kNull;
    const std::vector<Value>& v = ds_->d_->cells(*r);
    if (index_ >= static_cast<int>(v.size())) return kNull;
    return v[index_];
}

bool Field::isNull() const { return std::holds_alternative<std::monostate>(value()); }

std::string Field::asString() const { return valueText(value(), kind()); }

namespace {

// The field's value converted to `kind`, read as T; T{} when NULL.
template <class T>
T convertedAs(const Field& f, FieldKind kind)
{
    const Value& v = f.value();
    // NULL reads as zero or the type's default; call isNull where the difference matters.
    if (v.index() == 0) return T{};
    Value c = convertValue(v, kind, f.name());
    return c.index() == 0 ? T{} : std::get<T>(c);
}

} // namespace

int64_t Field::asInteger() const { return convertedAs<int64_t>(*this, FieldKind::LargeInt); }
double Field::asFloat() const { return convertedAs<double>(*this, FieldKind::Float); }
trandor::Currency Field::asCurrency() const { return convertedAs<trandor::Currency>(*this, FieldKind::Money); }

bool Field::asBoolean() const
{
    const Value& v = value();
    if (v.index() == 0) return false;
    if (auto s = std::get_if<std::string>(&v)) {
        // Flags travel as texts: "S", "T" and "1" are true, anything else false.
        std::string_view t = *s;
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        if (t.empty()) return false;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t.front())));
        // Only the first letter counts, in either case, so "Sim" and "true" are both true. "1" has
        // to stand alone: "10" is false.
        return c == 'S' || c == 'T' || (c == '1' && t.size() == 1);
    }
    Value c = convertValue(v, FieldKind::Boolean, name());
    return c.index() != 0 && std::get<bool>(c);
}

trandor::Date Field::asDate() const { return convertedAs<trandor::Date>(*this, FieldKind::Date); }
trandor::DateTime Field::asDateTime() const { return convertedAs<trandor::DateTime>(*this, FieldKind::DateTime); }

// Changes only the edit buffer. A value that cannot be converted throws before the assignment and
// the old one stays. Details are told as well, since the changed field may be a link key.
void Field::setValue(Value v)
{
    auto& d = *ds_->d_;
    if (!d.editing()) notEditing();
    d.buffer.v[index_] = convertValue(v, kind(), name());
    d.changed(Dataset::Change::Record);
    d.notifyDetails();
}

void Field::setString(std::string_view s) { setValue(std::string(s)); }
void Field::setInteger(int64_t v) { setValue(v); }
void Field::setFloat(double v) { setValue(v); }
void Field::setCurrency(trandor::Currency v) { setValue(v); }
void Field::setBoolean(bool v) { setValue(v); }
void Field::setDate(trandor::Date v) { setValue(v); }
void Field::setDateTime(trandor::DateTime v) { setValue(v); }
void Field::clear() { setValue(Value{}); }

} // namespace platform::dataset
