// A prepared statement in a transaction (FireDAC's query). Parameters are
// written ":NAME" (the same name may appear several times; names compared
// without regard to case) or "?" (positional, numbered from 0); one
// statement uses one style. Values are platform::dataset::Value; a text
// value given to a BLOB parameter is written as a blob (text or binary
// bytes). Results come back as a platform::dataset::Dataset whose field
// kinds follow the columns' types and domains (a column of a D_MONEY...
// domain, or named among the attachment's money columns, is Money).
//
// Every failure throws FirebirdError carrying the statement and its
// parameter values, with the values of parameters marked secret redacted.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/FirebirdError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::firebird {

class Transaction;

class Query {
public:
    using Value = platform::dataset::Value;

    // Prepares the statement; throws FirebirdError on a bad statement.
    Query(Transaction& transaction, std::string_view sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& sql() const;          // as given
    const std::string& preparedSql() const;  // with every parameter as "?"

    // Parameters: distinct names in order of first appearance; empty for "?" statements.
    std::vector<std::string> paramNames() const;
    int paramCount() const;                  // distinct parameters
    bool hasParam(std::string_view name) const;

    // Setting an unknown parameter throws FirebirdError. A parameter never set is NULL.
    Query& set(std::string_view name, Value value);
    Query& set(int position, Value value);
    Query& setNull(std::string_view name) { return set(name, Value{}); }
    Query& setString(std::string_view name, std::string v) { return set(name, Value{std::move(v)}); }
    Query& setInteger(std::string_view name, int64_t v) { return set(name, Value{v}); }
    Query& setFloat(std::string_view name, double v) { return set(name, Value{v}); }
    Query& setBoolean(std::string_view name, bool v) { return set(name, Value{v}); }
    Query& setCurrency(std::string_view name, trandor::Currency v) { return set(name, Value{v}); }
    Query& setDate(std::string_view name, trandor::Date v) { return set(name, Value{v}); }
    Query& setTime(std::string_view name, trandor::Time v) { return set(name, Value{v}); }
    Query& setDateTime(std::string_view name, trandor::DateTime v) { return set(name, Value{v}); }
    Query& setBlob(std::string_view name, std::string bytes) { return set(name, Value{std::move(bytes)}); }
    void clearParams();                      // every parameter back to NULL

    // A secret parameter's value never reaches an error or a log ("***").
    // Parameters named in setSecretParameterNames are secret from the start.
    void markSecret(std::string_view name);

    // Runs a statement that returns no cursor (INSERT/UPDATE/DELETE/DDL/
    // EXECUTE PROCEDURE, INSERT ... RETURNING). Answers the rows affected.
    // The row of a RETURNING clause is then available through returned().
    uint64_t execute();
    // The RETURNING row of the last execute (one row, or an empty dataset).
    platform::dataset::Dataset& returned();
    // Shortcut: a column of the RETURNING row (NULL when there is none).
    Value returnedValue(std::string_view column);

    // Runs a SELECT (or a RETURNING/EXECUTE PROCEDURE statement) and reads
    // every row into a new dataset, in Browse state on the first row.
    platform::dataset::Dataset open(std::string datasetName = {});
    // Runs a SELECT and appends its rows to `out` as the wire text of a
    // dataset, row by row (the rows are never held as a dataset): the text
    // toJson(open()) would give. For large lists. `adjust` changes the
    // fields before the first row and each row's values before it is written
    // (computed columns that travel as money).
    struct JsonAdjust {
        std::function<void(std::vector<platform::dataset::FieldDef>&)> fields;
        std::function<void(std::vector<Value>&)> row;
    };
    // `details` may add details to the structure before the first row
    // (datasets already read, linked to it by key): each row is then written
    // with its detail rows nested, as toJson nests them.
    void openJson(std::string& out, std::string datasetName = {}, const JsonAdjust& adjust = {},
                  const std::function<void(platform::dataset::Dataset&)>& details = {});
    // The statement's result columns as a dataset's fields (the kinds open()
    // gives them).
    std::vector<platform::dataset::FieldDef> fieldDefs();
    // Runs a SELECT and writes its rows to a stream already begun on a
    // structure of these columns: the rows of several statements make one
    // answer. `adjust.row` changes each row before it is written.
    void openJson(platform::dataset::JsonRowStream& saida, const JsonAdjust& adjust = {});
    // Runs a SELECT and hands each row's values, in column order, to `row` as
    // it is read: no dataset is made (the columns are fieldDefs()).
    void forEachRow(const std::function<void(std::vector<Value>&&)>& row);
    // The first column of the first row (NULL when there is no row).
    Value scalar();
    // The engine's plan of the statement ("PLAN (C ORDER …)"), as isql shows it.
    std::string plan();

    // The parameters as a query log shows them (secret values redacted).
    std::vector<LoggedParam> loggedParams() const;

    struct Impl;
private:
    std::unique_ptr<Impl> d_;
};

// Parameter names whose values are secret in every query of the process
// (passwords, certificate data); compared without regard to case.
void setSecretParameterNames(std::set<std::string> names);
// Adds names to that set (each library registers the secrets of its own tables).
void addSecretParameterNames(const std::set<std::string>& names);

// Splits ":NAME" parameters out of an SQL text, outside quoted texts,
// quoted identifiers and comments. Answers the text with each parameter
// replaced by "?" and the name (upper case) of each occurrence in order.
// Throws FirebirdError when ":NAME" and "?" are mixed.
struct ParsedSql {
    std::string sql;
    std::vector<std::string> occurrences;   // per "?", the parameter name; "" for a positional one
};
ParsedSql parseParameters(std::string_view sql);

} // namespace platform::firebird
