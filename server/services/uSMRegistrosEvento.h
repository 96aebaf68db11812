// What the event records of a CT-e share (correction letters, proofs of
// delivery): rows of a company kept per fiscal environment, the body of
// their POST and PUT, and their detail rows nested under them.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uServerMethods.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace trandor::server {

// A table of event records: its name and key (program constants).
struct TabelaEvento {
    std::string tabela;
    std::string chave;
};

// The body of a POST or PUT: nullopt (answer 204) when empty; 400 unless it
// is a JSON object with EMPRESAS_ID, which goes to `empresa`.
std::optional<nlohmann::ordered_json> CorpoEvento(TfServerMethods& s, int64_t& empresa);

// True when row `id` is the company's, of its current environment or none.
bool EventoDoAmbiente(platform::firebird::Transaction& tx, const TabelaEvento& t, int64_t empresa, int64_t id);

// The company's rows of `t` (current environment or none), in key order.
platform::dataset::Dataset AbreEventos(platform::firebird::Transaction& tx, const TabelaEvento& t, int64_t empresa,
                                       const std::string& nome);

// Rows of `sqlDetalhe` (a SELECT without WHERE over a table linked by the
// key of `t`, aliased D) for the company's rows of `t`, nested under them as `nome`.
void AninhaDetalhe(platform::firebird::Transaction& tx, platform::dataset::Dataset& mestre, const TabelaEvento& t,
                   int64_t empresa, const std::string& sqlDetalhe, const std::string& ordem, const std::string& nome);

} // namespace trandor::server
