// The wire form of datasets: a JSON array of row objects with the field-kind
// rules, empty and one-field shapes and nested details. ASCII-only output.
#pragma once
#include "platform/dataset/Dataset.h"
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dataset {

// Dataset -> wire text (ASCII only, \uXXXX escapes).
std::string toJson(Dataset& ds);
nlohmann::ordered_json toJsonValue(Dataset& ds);
// The current row (the one being inserted or edited included) as one object,
// with the detail rows that belong to it nested: the body of a POST or PUT.
nlohmann::ordered_json currentRowToJsonValue(Dataset& ds);

// Writes the wire text of a dataset row by row, for answers made straight
// from a query: the rows never sit in memory as a dataset. `estrutura` gives
// the fields (a dataset without rows and without details); the text is the
// one toJson would write for the same rows (the empty forms included).
class JsonRowStream {
public:
    JsonRowStream(Dataset& estrutura, std::string& out);
    ~JsonRowStream();
    JsonRowStream(const JsonRowStream&) = delete;
    JsonRowStream& operator=(const JsonRowStream&) = delete;
    void row(std::vector<Value> valores);
    // Closes the array; the empty form when no row came.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Wire text -> dataset. When `ds` already has fields, values are read against
// them (a one-field array needs that); otherwise the structure is inferred
// from the first object. Throws DatasetError (naming field or position) and
// leaves `ds` as it was on any error.
void fromJson(Dataset& ds, std::string_view text);
void fromJsonValue(Dataset& ds, const nlohmann::ordered_json& value);

namespace detail {
// The same reading through nlohmann's parser alone: fromJson's reference,
// which it hands any text simdjson does not take.
void fromJsonReference(Dataset& ds, std::string_view text);
} // namespace detail

} // namespace platform::dataset
