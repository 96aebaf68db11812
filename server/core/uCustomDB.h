// TCustomDB: copies the pairs of one JSON object (a POST or PUT body, or
// one element of a child array) into the current row of a dataset the
// caller has put in insert or edit mode. Field by field: the pair whose key
// equals the field name exactly is taken; JSON null clears the field; the
// foreign key field gets the master's id; other values are converted by the
// field's kind (integers below 1 become NULL in optional columns, texts that
// are not numbers become 0, texts that are not dates or times become NULL).
// Numbers are read in the Brazilian form ("1234,56") and in the JSON form
// (1234.56) alike. A picture (graphic field) whose Base64 does not decode
// throws ErroRequisicao (400) naming the field. Posting is the caller's.
// The engines check every value against its column before it comes here
// (ConfereValores.h), so nothing sent is stored as something else.
#pragma once
#include "platform/dataset/Dataset.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace trandor::server {

class TCustomDB {
public:
    explicit TCustomDB(platform::dataset::Dataset& ds) : ds_(&ds) {}

    platform::dataset::Dataset& DataSet() const { return *ds_; }

    // Writes one object into the current row (nothing unless the dataset is
    // in insert or edit state and the object has pairs).
    void JSONObjectToDataSet(const nlohmann::ordered_json& objeto, std::string_view chaveEstrangeira = {},
                             int64_t valorEstrangeiro = 0);
    // Writes every element in turn into the same current row (objects, and
    // nested arrays recursively); later elements overwrite earlier ones.
    void JSONArrayToDataSet(const nlohmann::ordered_json& lista, std::string_view chaveEstrangeira = {},
                            int64_t valorEstrangeiro = 0);

private:
    void arrayRecursivo(const nlohmann::ordered_json& lista, std::string_view chave, int64_t valor, int profundidade);
    platform::dataset::Dataset* ds_;
};

} // namespace trandor::server
