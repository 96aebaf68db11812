// The dataset: structure, stored rows, the visible view (filter, index order,
// master link), the cursor and the browse/insert/edit states.
#include "platform/dataset/DatasetImpl.h"

#include <algorithm>
#include <cctype>

namespace platform::dataset {

using detail::Row;

namespace detail {

std::string foldName(std::string_view name)
{
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace detail

namespace {

const Value kNull{};

[[noreturn]] void notEditing()
{
    throw DatasetError("Dataset not in edit or insert mode");
}

} // namespace

// ================================================================ Impl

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

void Dataset::Impl::addFieldDef(FieldDef def)
{
    if (def.name.empty()) throw DatasetError("A field needs a name");
    int index = static_cast<int>(defs.size());
    if (!byName.try_emplace(detail::foldName(def.name), index).second)
        throw DatasetError("Duplicate field name '" + def.name + "'");
    defs.push_back(std::move(def));
    fields.push_back(std::make_unique<Field>(*self, index));
    for (auto& r : rows) r.v.emplace_back();
    if (editing()) buffer.v.emplace_back();
    filterStale = true;
    indexStale = true;
}

void Dataset::Impl::markDirty(bool keepRow)
{
    if (!viewDirty) anchorId = keepRow ? currentId() : 0;
    else if (!keepRow) anchorId = 0;
    viewDirty = true;
    changed(Change::Layout);
}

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

uint64_t Dataset::Impl::currentId()
{
    if (editing()) return buffer.id;
    if (viewDirty) return anchorId;
    if (view.empty()) return 0;
    return rows[view[pos]].id;
}

const Row* Dataset::Impl::currentRow()
{
    if (editing()) return &buffer;
    ensureView();
    if (view.empty()) return nullptr;
    return &rows[view[pos]];
}

void Dataset::Impl::compileFilter()
{
    if (!filterStale) return;
    filterExpr.reset();
    if (!filterText.empty() && !defs.empty()) filterExpr = FilterExpression::compile(filterText, defs);
    filterStale = false;
}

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

bool Dataset::Impl::passesFilter(const Row& r)
{
    return !filtered || !filterExpr || filterExpr->matches(r.v);
}

void Dataset::Impl::sortView(std::vector<int>& v)
{
    if (indexFields.empty()) return;
    std::stable_sort(v.begin(), v.end(), [this](int a, int b) {
        for (auto [f, desc] : indexFields) {
            int c = compareForOrder(rows[a].v[f], rows[b].v[f]);
            if (c != 0) return desc ? c > 0 : c < 0;
        }
        return false;
    });
}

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
                    if (r.parent != m->id) continue;
                } else {
                    bool ok = true;
                    for (auto [mi, di] : keyIdx) {
                        const Value& mv = m->v[mi];
                        if (std::holds_alternative<std::monostate>(mv) || !equalValues(mv, r.v[di])) {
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

    pos = 0;
    if (anchorId != 0) {
        for (size_t i = 0; i < view.size(); ++i)
            if (rows[view[i]].id == anchorId) {
                pos = static_cast<int>(i);
                break;
            }
    }
    anchorId = 0;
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

Dataset::~Dataset()
{
    if (!d_) return;
    for (auto& link : d_->details)
        if (link.detail && link.detail->d_ && link.detail->d_->master == d_.get()) {
            link.detail->d_->master = nullptr;
            link.detail->d_->viewDirty = true;
        }
}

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
    if (d_->editing())
        throw DatasetError("Cannot change the structure while editing");
    d_->addFieldDef(std::move(def));
    if (d_->state == State::Inactive) d_->state = State::Browse;
    d_->markDirty();
}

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
    d_->ensureView();
    return static_cast<int>(d_->view.size());
}

namespace {
// Moving while editing posts first, as the original's CheckBrowseMode does.
void browseMode(Dataset& ds)
{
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
    n = std::clamp(n, 1, static_cast<int>(d_->view.size()));
    d_->pos = n - 1;
    d_->bof = d_->eof = false;
    d_->changed(Change::Cursor);
    d_->notifyDetails();
}

// ---- states and editing

State Dataset::state() const { return d_->state; }
bool Dataset::active() const { return d_->state != State::Inactive; }

void Dataset::open()
{
    if (d_->state == State::Inactive) {
        d_->state = State::Browse;
        d_->markDirty(false);
        d_->notifyDetails();
    }
}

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

static void startInsert(Dataset& ds, Dataset::Impl& d, bool atEnd)
{
    browseMode(ds);
    requireOpen(d);
    d.ensureView();
    const Row* cur = d.view.empty() ? nullptr : &d.rows[d.view[d.pos]];
    d.beforeInsertId = cur ? cur->id : 0;
    d.insertAt = -1;
    if (!atEnd && cur) d.insertAt = d.view[d.pos];
    d.buffer = Row{};
    d.buffer.id = d.nextId++;
    d.buffer.v.assign(d.defs.size(), Value{});
    // A linked detail's new row belongs to the master's current row.
    if (d.master) {
        if (const Row* m = d.master->currentRow()) {
            d.buffer.parent = m->id;
            for (auto& [mf, df] : d.masterKeys) {
                int mi = d.master->indexOf(mf), di = d.indexOf(df);
                if (mi >= 0 && di >= 0) d.buffer.v[di] = convertValue(m->v[mi], d.defs[di].kind, d.defs[di].name);
            }
        }
    }
    d.state = State::Insert;
    d.changed(Dataset::Change::Layout);
    d.notifyDetails();
}

void Dataset::append() { startInsert(*this, *d_, true); }
void Dataset::insert() { startInsert(*this, *d_, false); }

void Dataset::edit()
{
    if (d_->editing()) return;
    requireOpen(*d_);
    d_->ensureView();
    if (d_->view.empty()) {   // editing an empty dataset inserts, as the original does
        insert();
        return;
    }
    d_->buffer = d_->rows[d_->view[d_->pos]];
    d_->state = State::Edit;
    d_->changed(Change::Record);
}

void Dataset::post()
{
    auto& d = *d_;
    if (!d.editing()) notEditing();
    for (size_t i = 0; i < d.defs.size(); ++i)
        if (d.defs[i].required && std::holds_alternative<std::monostate>(d.buffer.v[i]))
            throw DatasetError("Field '" + d.defs[i].name + "' must have a value");
    uint64_t id = d.buffer.id;
    if (d.state == State::Insert) {
        if (d.insertAt < 0 || d.insertAt >= static_cast<int>(d.rows.size())) d.rows.push_back(std::move(d.buffer));
        else d.rows.insert(d.rows.begin() + d.insertAt, std::move(d.buffer));
    } else {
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
    uint64_t nextId = 0;
    if (d.pos + 1 < static_cast<int>(d.view.size())) nextId = d.rows[d.view[d.pos + 1]].id;
    else if (d.pos > 0) nextId = d.rows[d.view[d.pos - 1]].id;
    d.rows.erase(d.rows.begin() + raw);
    d.viewDirty = true;
    d.anchorId = nextId;
    d.changed(Change::Layout);
    d.notifyDetails();
}

void Dataset::emptyDataset()
{
    if (d_->editing()) cancel();
    d_->rows.clear();
    d_->markDirty(false);
    d_->notifyDetails();
}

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
    if (d.master && d.masterKeys.empty()) {
        if (const Row* m = d.master->currentRow()) r.parent = m->id;
    }
    // Fast path: a plain table keeps its view up to date without a rebuild.
    bool plain = !d.viewDirty && !d.master && (!d.filtered || d.filterText.empty()) && d.indexNames.empty();
    d.rows.push_back(std::move(r));
    d.rows.back().v = std::move(values);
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
    if (!trimmedEmpty && !d.defs.empty()) expr = FilterExpression::compile(text, d.defs);   // throws, filter kept
    browseMode(*this);
    d.filterText = trimmedEmpty ? std::string() : std::move(text);
    d.filterExpr = std::move(expr);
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
    d_->filtered = on;
    d_->markDirty();
    d_->notifyDetails();
}

bool Dataset::filtered() const { return d_->filtered; }

void Dataset::setIndexFieldNames(std::string_view names)
{
    auto& d = *d_;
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
            want[k] = values[k].index() == 0 ? Value{} : Value{valueText(values[k], kind)};
            continue;
        }
        try {
            want[k] = convertValue(values[k], kind, d.defs[idx[k]].name);
        } catch (const DatasetError&) {
            return false;
        }
    }
    browseMode(*this);
    d.ensureView();
    for (size_t p = 0; p < d.view.size(); ++p) {
        const Row& r = d.rows[d.view[p]];
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k) {
            const Value& have = r.v[idx[k]];
            const Value& w = want[k];
            if (w.index() == 0 || have.index() == 0) {
                ok = w.index() == have.index();
                continue;
            }
            auto hs = std::get_if<std::string>(&have);
            auto ws = std::get_if<std::string>(&w);
            if (hs && ws && (caseInsensitive || partialKey)) {
                std::string a = caseInsensitive ? detail::foldName(*hs) : *hs;
                std::string b = caseInsensitive ? detail::foldName(*ws) : *ws;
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
        r.id = d_->nextId++;
        r.v = src.rows[i].v;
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
    for (Impl* m = d_.get(); m; m = m->master)
        if (m == detail->d_.get()) throw DatasetError("A master cannot be a detail of its own detail");
    if (detail->d_->master && detail->d_->master != d_.get())
        throw DatasetError("Dataset '" + name + "' is already the detail of another dataset");
    auto& dd = *detail->d_;
    dd.master = d_.get();
    dd.masterKeys = keys;
    dd.viewDirty = true;
    dd.anchorId = 0;
    dd.changed(Change::Layout);
    d_->details.push_back(DetailLink{std::move(name), std::move(detail), std::move(keys)});
}

const std::vector<DetailLink>& Dataset::details() const { return d_->details; }

// ---- change notifications

int Dataset::subscribe(Listener listener)
{
    int id = d_->nextListener++;
    d_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void Dataset::unsubscribe(int id)
{
    auto& l = d_->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

void Dataset::disableControls() { ++d_->disabled; }

void Dataset::enableControls()
{
    if (d_->disabled == 0) return;
    if (--d_->disabled == 0 && d_->pendingChange) {
        d_->pendingChange = false;
        d_->changed(Change::Layout);
    }
}

bool Dataset::controlsDisabled() const { return d_->disabled > 0; }

// ---- raw access

int Dataset::rawRowCount() const { return static_cast<int>(d_->rows.size()); }

const std::vector<Value>& Dataset::rawRow(int i) const
{
    if (i < 0 || i >= rawRowCount()) throw DatasetError("Row index out of range: " + std::to_string(i));
    return d_->rows[i].v;
}

const std::vector<int>& Dataset::viewRows() const
{
    d_->ensureView();
    return d_->view;
}

// ================================================================ Field

const FieldDef& Field::def() const { return ds_->d_->defs[index_]; }

const Value& Field::value() const
{
    const Row* r = ds_->d_->currentRow();
    if (!r || index_ >= static_cast<int>(r->v.size())) return kNull;
    return r->v[index_];
}

bool Field::isNull() const { return std::holds_alternative<std::monostate>(value()); }

std::string Field::asString() const { return valueText(value(), kind()); }

namespace {

// The field's value converted to `kind`, read as T; T{} when NULL.
template <class T>
T convertedAs(const Field& f, FieldKind kind)
{
    const Value& v = f.value();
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
        return c == 'S' || c == 'T' || (c == '1' && t.size() == 1);
    }
    Value c = convertValue(v, FieldKind::Boolean, name());
    return c.index() != 0 && std::get<bool>(c);
}

trandor::Date Field::asDate() const { return convertedAs<trandor::Date>(*this, FieldKind::Date); }
trandor::DateTime Field::asDateTime() const { return convertedAs<trandor::DateTime>(*this, FieldKind::DateTime); }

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
