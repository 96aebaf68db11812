// Inside of a dataset, shared by the dataset, its filter and its JSON codec.
// Not for use outside platform/dataset.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Filter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::dataset {

namespace detail {

// The cells of a row read from the wire, kept in one block: the number of
// cells, where each cell's bytes end, then each cell as the index of its
// alternative and its bytes (a NULL takes none). A loaded list costs about
// what its text does instead of 40 bytes a cell. Cells past the count are NULL
// (fields added after the row was read).
using PackedCells = std::unique_ptr<uint8_t[]>;
// Nothing (the row stays in cells of its own) when it does not fit a block.
PackedCells packCells(const std::vector<Value>& v);
int packedCount(const uint8_t* p);
Value packedCell(const uint8_t* p, int i);
void unpackCells(const uint8_t* p, std::vector<Value>& out);
PackedCells copyPacked(const uint8_t* p);

// One stored row. `id` is stable for the row's life (the cursor and unkeyed
// detail links refer to it); `parent` is the id of the master row the row was
// loaded or appended under (0 when none). The cells are in `v`, or, for a
// row read from the wire, in `packed`; such a row fills `v` the first time
// a caller asks for the cells as Values of their own (Impl::cells) and keeps
// both from then on, so that what was handed out stays valid. Read the cells
// through Impl::cell or Impl::cells, never `v` alone.
struct Row {
    uint64_t id = 0;
    uint64_t parent = 0;
    mutable std::vector<Value> v;
    PackedCells packed;
    mutable std::atomic<bool> unpacked{false};   // `v` filled from `packed`

    Row() = default;
    Row(Row&& o) noexcept
        : id(o.id), parent(o.parent), v(std::move(o.v)), packed(std::move(o.packed)),
          unpacked(o.unpacked.load(std::memory_order_relaxed)) {}
    Row& operator=(Row&& o) noexcept
    {
        id = o.id;
        parent = o.parent;
        v = std::move(o.v);
        packed = std::move(o.packed);
        unpacked.store(o.unpacked.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    // Whether `v` holds the cells (a row never packed, or one unpacked since).
    bool wide() const { return !packed || unpacked.load(std::memory_order_acquire); }
};

// Upper-case ASCII copy of a field name, the key of the name index.
std::string foldName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

} // namespace detail

struct Dataset::Impl {
    Dataset* self = nullptr;
    std::string name;

    // Structure.
    std::vector<FieldDef> defs;
    std::vector<std::unique_ptr<Field>> fields;
    std::unordered_map<std::string, int> byName;   // folded name -> index

    // Rows in insertion order.
    std::vector<detail::Row> rows;
    uint64_t nextId = 1;
    State state = State::Inactive;

    // View: positions in `rows` of the visible rows, in view order.
    std::vector<int> view;
    bool viewDirty = false;
    int pos = 0;                 // cursor position in `view`
    bool bof = true, eof = true;
    uint64_t anchorId = 0;       // row to stand on after the next view rebuild (0: first)

    // Editing.
    detail::Row buffer;          // the row being inserted or edited
    int insertAt = -1;           // raw position an inserted row goes to (-1: end)
    uint64_t beforeInsertId = 0; // where cancel of an insert returns to

    // Filter and index order.
    std::string filterText;
    bool filtered = false;
    std::shared_ptr<const FilterExpression> filterExpr;
    bool filterStale = true;
    std::string indexNames;
    std::vector<std::pair<int, bool>> indexFields;   // field, descending
    bool indexStale = false;

    // Master/detail.
    std::vector<DetailLink> details;
    Impl* master = nullptr;                          // set on a linked detail
    std::vector<std::pair<std::string, std::string>> masterKeys;

    // Change notifications.
    std::vector<std::pair<int, Listener>> listeners;
    int nextListener = 1;
    int disabled = 0;
    bool pendingChange = false;

    // Serialises the unpacking of rows by readers (readers may share a dataset).
    std::mutex unpacking;
    std::vector<Value> filterCells;   // a packed row's cells the filter reads

    // ---- helpers used by the dataset and the codec
    // A cell of a stored row (NULL past its cells); `scratch` holds it when it is read from the block.
    const Value& cell(const detail::Row& r, int f, Value& scratch) const;
    // The cells of a stored row as Values, unpacked once for good when packed.
    const std::vector<Value>& cells(const detail::Row& r);
    // A copy of a row's cells, one per field.
    std::vector<Value> copyCells(const detail::Row& r) const;
    // Adds a NULL cell at the end of every stored row (a field was added).
    void addNullCell(detail::Row& r) { if (r.wide()) r.v.emplace_back(); }
    bool editing() const { return state == State::Insert || state == State::Edit; }
    void changed(Change c);
    void rebuildNameIndex();
    int indexOf(std::string_view fieldName) const;
    void addFieldDef(FieldDef def);
    void ensureView();
    void markDirty(bool keepRow = true);
    void notifyDetails();
    const detail::Row* currentRow();                 // buffer while editing; nullptr when none
    uint64_t currentId();
    // Rows of this dataset that pass its filter, in index order, ignoring the master link.
    std::vector<int> unlinkedView();
    bool passesFilter(const detail::Row& r);
    void sortView(std::vector<int>& v);
    void compileFilter();
    void resolveIndex();
};

// Converts a value to the storage form of a field kind; throws DatasetError naming the field.
Value convertValue(const Value& v, FieldKind kind, const std::string& fieldName);
// Text of a value as the original's AsString gives it.
std::string valueText(const Value& v, FieldKind kind);
// Orders two stored values of one field kind (NULL first).
int compareValues(const Value& a, const Value& b);
bool equalValues(const Value& a, const Value& b);
// Order of index fields: texts by their letters without case and accents
// ("Álvaro" before "Bruno", "ana" before "BRUNO"), then by their bytes.
int compareForOrder(const Value& a, const Value& b);
int compareText(std::string_view a, std::string_view b);
const char* kindName(FieldKind k);

} // namespace platform::dataset
