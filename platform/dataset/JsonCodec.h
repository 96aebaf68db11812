// The wire form of datasets: a JSON array of row objects with the field-kind
// rules, empty and one-field shapes and nested details. ASCII-only output.
#pragma once
#include "platform/dataset/Dataset.h"
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::dataset {

// Dataset -> wire text (ASCII only, \uXXXX escapes).
std::string toJson(Dataset& ds);
nlohmann::ordered_json toJsonValue(Dataset& ds);
// The current row (the one being inserted or edited included) as one object,
// with the detail rows that belong to it nested: the body of a POST or PUT.
nlohmann::ordered_json currentRowToJsonValue(Dataset& ds);

// Wire text -> dataset. When `ds` already has fields, values are read against
// them (a one-field array needs that); otherwise the structure is inferred
// from the first object. Throws DatasetError (naming field or position) and
// leaves `ds` as it was on any error.
void fromJson(Dataset& ds, std::string_view text);
void fromJsonValue(Dataset& ds, const nlohmann::ordered_json& value);

} // namespace platform::dataset
