// Questions to the database's own catalogue: does a table, a column or a
// generator exist, what the columns of a table are, and generator values.
// A name that must be spliced into SQL (a table, an ORDER BY column) is only
// spliced after it is found here, in the catalogue's own spelling, quoted.
#pragma once
#include "platform/dataset/Dataset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::firebird {

class Transaction;

struct ColumnInfo {
    std::string name;
    int position = 0;                 // 0-based, in table order
    platform::dataset::FieldKind kind = platform::dataset::FieldKind::String;
    std::string typeName;             // "INTEGER", "VARCHAR", "NUMERIC", "BLOB SUB_TYPE TEXT", ...
    int length = 0;                   // characters of a text column
    int precision = 0;                // digits of NUMERIC/DECIMAL
    int scale = 0;                    // decimals of NUMERIC/DECIMAL
    bool nullable = true;
    std::string domain;               // RDB$... for columns declared without a domain
};

// Names are matched as unquoted identifiers are: without regard to case.
// The answers carry the catalogue's own spelling. The engine's own tables
// (RDB$..., MON$..., SEC$...) and generators are only found when asked
// for, so a name that came in a request cannot reach them.
std::optional<std::string> findTable(Transaction& tx, std::string_view table, bool includeSystem = false);   // tables and views
std::optional<std::string> findColumn(Transaction& tx, std::string_view table, std::string_view column,
                                      bool includeSystem = false);
std::optional<std::string> findGenerator(Transaction& tx, std::string_view generator, bool includeSystem = false);
bool tableExists(Transaction& tx, std::string_view table, bool includeSystem = false);
bool columnExists(Transaction& tx, std::string_view table, std::string_view column, bool includeSystem = false);
bool generatorExists(Transaction& tx, std::string_view generator, bool includeSystem = false);

// The columns of a table or view in order (empty when there is no such table).
std::vector<ColumnInfo> tableColumns(Transaction& tx, std::string_view table, bool includeSystem = false);

// GEN_ID(generator, increment): increment 0 reads the current value.
// Throws FirebirdError when there is no such generator.
int64_t generatorValue(Transaction& tx, std::string_view generator, int64_t increment = 0);

// An identifier in double quotes (inner quotes doubled), for splicing.
std::string quoteIdentifier(std::string_view name);

} // namespace platform::firebird
