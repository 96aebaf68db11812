// The one dataset of the system: typed fields, rows, a cursor with the
// browse/insert/edit states, filters, index orders, locate, master/detail
// links. Server query results, wire JSON and the client's in-memory tables
// are all this type. (Stands in for FireDAC's memory table and query.)
//
// This header is the contract other folders code against; the dataset's
// owner may add to it but keeps these names and meanings.
#pragma once
#include "common/Currency.h"
#include "common/DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::dataset {

// The field kinds of the wire table; each has its own NULL form on the wire.
enum class FieldKind {
    String,    // text, memo, fixed text, wide text, GUID       -> "..." / null
    Integer,   // small, normal, byte- and word-sized integers   -> n / 0
    LargeInt,  // 64-bit integer                                 -> n / null
    AutoInc,   // auto-increment, unsigned 32-bit                -> n / null
    Boolean,   //                                                -> true|false / null
    Float,     // single, double, extended                       -> n / null
    Bcd,       // fixed-point decimal (NUMERIC other than money) -> n / 0
    Money,     // currency fields                                -> "0,00" / "0,00"
    Date,      //                                                -> "DD/MM/YYYY" / null
    Time,      //                                                -> "hh:mm:ss" / null
    DateTime,  // date-time and timestamp                        -> "DD/MM/YYYY hh:nn:ss" / null
    Blob,      // binary: bytes as text (Base64 when named IMG_ENTREGA or LOGOTIPO) / null
    Graphic,   // graphic and stream fields: bytes in Base64     / null
};

struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::String;
    int size = 0;       // characters of a text field (0: unbounded)
    int scale = 0;      // decimals of Bcd/Money
    bool required = false;
    bool visible = true;
};

// A cell. Blob and Graphic bytes are held in the std::string alternative.
// Bcd and Money hold trandor::Currency (4 decimals are enough for both).
using Value = std::variant<std::monostate, std::string, int64_t, bool, double,
                           trandor::Currency, trandor::Date, trandor::Time, trandor::DateTime>;

class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class State { Inactive, Browse, Insert, Edit };

class Dataset;

// A field of the current row (FieldByName in the original). Reads convert
// between kinds the way the original's fields do; writes require the dataset
// to be in Insert or Edit state.
class Field {
public:
    Field(Dataset& ds, int index) : ds_(&ds), index_(index) {}
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    FieldKind kind() const { return def().kind; }
    int index() const { return index_; }

    const Value& value() const;
    bool isNull() const;
    std::string asString() const;          // "" when NULL
    int64_t asInteger() const;             // 0 when NULL
    double asFloat() const;                // 0 when NULL
    trandor::Currency asCurrency() const;  // 0 when NULL
    bool asBoolean() const;                // false when NULL; "S"/"T"/"1" texts are true
    trandor::Date asDate() const;          // 30/12/1899 when NULL
    trandor::DateTime asDateTime() const;

    void setValue(Value v);                // converted to the field's kind; throws DatasetError
    void setString(std::string_view s);
    void setInteger(int64_t v);
    void setFloat(double v);
    void setCurrency(trandor::Currency v);
    void setBoolean(bool v);
    void setDate(trandor::Date v);
    void setDateTime(trandor::DateTime v);
    void clear();                          // NULL

private:
    friend class Dataset;   // re-seats ds_ when a dataset is moved
    Dataset* ds_;
    int index_;
};

// A detail linked to its master by key fields; nested on the wire under `name`.
struct DetailLink {
    std::string name;                                           // wire key ("Enderecos")
    std::shared_ptr<Dataset> detail;
    std::vector<std::pair<std::string, std::string>> keys;      // master field -> detail field
};

class Dataset {
public:
    Dataset();
    explicit Dataset(std::string name);
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;
    Dataset(Dataset&&) noexcept;
    Dataset& operator=(Dataset&&) noexcept;

    const std::string& name() const;
    void setName(std::string n);

    // Structure. Field names are matched case-insensitively, kept as given.
    void addField(FieldDef def);
    void clearFields();                              // also drops rows
    const std::vector<FieldDef>& fieldDefs() const;
    int fieldCount() const;
    int fieldIndex(std::string_view name) const;     // -1 when absent
    Field* findField(std::string_view name);         // nullptr when absent
    Field& fieldByName(std::string_view name);       // throws DatasetError naming the field
    Field& field(int index);

    // Rows (the ones visible through the current filter and index order).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    int recNo() const;            // 1-based; 0 when empty
    void setRecNo(int n);

    // States and editing.
    State state() const;
    bool active() const;          // has a structure
    void open();                  // Browse with the current structure
    void close();                 // drops rows, keeps structure
    void append();                // new row at the end, Insert state (fields NULL)
    void insert();                // new row before the current one, Insert state
    void edit();
    void post();                  // checks required fields (DatasetError naming the field)
    void cancel();
    void deleteRow();             // deletes the current row
    void emptyDataset();          // drops every row, keeps structure
    // Appends a whole row in one step (values in field order), stays in Browse.
    void appendRow(std::vector<Value> values);

    // Filter expressions: =, <>, <, <=, >, >=, Like with %, and, or, not,
    // parentheses, quoted texts ('' inside), numbers, day serials for dates.
    // An unknown field or a syntax error throws DatasetError naming it.
    void setFilter(std::string_view expression);
    const std::string& filter() const;
    void setFiltered(bool on);
    bool filtered() const;

    // Index order: "A;B:D;C" (":D" descending). Empty: insertion order.
    void setIndexFieldNames(std::string_view names);
    const std::string& indexFieldNames() const;

    // Moves to the first row whose fields equal the values; false (cursor kept) when none.
    bool locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
                bool caseInsensitive = false, bool partialKey = false);

    // Copies the structure (and the rows, when asked) of another dataset.
    void copyStructure(const Dataset& from);
    void copyFrom(Dataset& from, bool withRows = true);

    // Master/detail. A linked detail shows, while browsing, only the rows that
    // match the master's current row; it is nested under its name on the wire.
    void addDetail(std::string name, std::shared_ptr<Dataset> detail,
                   std::vector<std::pair<std::string, std::string>> keys);
    const std::vector<DetailLink>& details() const;

    // Change notifications for views bound to the dataset (the client's table
    // model stands where the original's data links were): Layout = fields, rows
    // or their order changed; Cursor = the current row moved; Record = the
    // current row's values or state changed. While controls are disabled
    // (counted, as DisableControls/EnableControls) no listener is called; the
    // last enable sends one Layout when anything changed meanwhile.
    enum class Change { Layout, Cursor, Record };
    using Listener = std::function<void(Change)>;
    int subscribe(Listener listener);
    void unsubscribe(int id);
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Raw access for codecs and adapters (all rows, unfiltered, insertion order).
    int rawRowCount() const;
    const std::vector<Value>& rawRow(int i) const;
    // One cell of a stored row, by value (NULL past the row's fields): what
    // views that show many rows read, as it leaves a row read from the wire in
    // its compact form where rawRow gives the row Values of its own.
    Value rawValue(int row, int field) const;
    // Positions of the visible rows in raw storage, in view order.
    const std::vector<int>& viewRows() const;

    struct Impl;
    // The inside, for this folder's filter and codec only.
    Impl& impl() const { return *d_; }
private:
    friend class Field;
    std::unique_ptr<Impl> d_;
};

} // namespace platform::dataset
