// The condition of a selection of keys sent by the client (the quotes,
// manifests, lines or parties a list or report was asked for), for any
// number of keys.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace trandor::server {

// " AND <coluna> = :P0" for one value, " AND <coluna> IN (:P0, :P1, …)" for
// more ("<>" / "NOT IN" when `exclui`); empty for none. The parameter names
// start with `prefixo`; the values go to `params`. A selection longer than
// an IN list of parameters should be (the engine takes at most 1500) is
// written to the transaction's key table (TMP_CHAVES) and read back by a
// subquery, so any number of keys works.
std::string CondicaoLista(platform::firebird::Transaction& tx, const std::string& coluna,
                          const std::vector<int64_t>& valores, const std::string& prefixo,
                          std::vector<std::pair<std::string, platform::dataset::Value>>& params, bool exclui = false);
// The same with the values bound as texts (columns that hold numbers as text).
std::string CondicaoListaTexto(platform::firebird::Transaction& tx, const std::string& coluna,
                               const std::vector<int64_t>& valores, const std::string& prefixo,
                               std::vector<std::pair<std::string, platform::dataset::Value>>& params,
                               bool exclui = false);

} // namespace trandor::server
