// Small routines shared by the freight quote, collection order and manifest
// classes: reading the GET methods' query content (fields by position), the
// key lists the client sends as JSON arrays of objects, and the IN lists
// built from them with one bound parameter per value; the address of a party
// as one text for the reports.
#pragma once
#include "platform/firebird/Query.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uServerMethods.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trandor::server::frete {

// The text without the blanks and tabs around it.
std::string Apara(const std::string& s);

// A whole number written as a JSON number or as a text of digits (blanks
// around allowed); nullopt for anything else.
std::optional<int64_t> InteiroEstrito(const nlohmann::ordered_json& v);

// The field's text parsed as a JSON array; ErroRequisicao naming the field
// when it is not one.
nlohmann::ordered_json ArrayDoCampo(const std::string& texto, std::string_view nomeCampo);

// The integers under `chave` of every element of a JSON array of objects;
// ErroRequisicao when an element lacks the pair or holds no whole number.
std::vector<int64_t> ChavesDoArray(const nlohmann::ordered_json& lista, const std::string& chave);


// An address (ENDERECO alias `e`, or a DESTINOS row with its street column
// and key, with its municipality `m`, state `u` and country `p`) as one text:
// street, number, complement, district, then municipality, state and country.
// A part that is not filled in is written empty, so an address without a
// complement still prints; NULL only when there is no address row at all.
std::string EnderecoParte(const std::string& e, const std::string& m, const std::string& u, const std::string& p,
                          const std::string& rua = "LOGRADOURO", const std::string& chave = "ENDERECO_ID");

void DefineParametros(platform::firebird::Query& q,
                      const std::vector<std::pair<std::string, platform::dataset::Value>>& params);

// Opens `sql` in the call's transaction with `params` bound and answers its
// rows; a database fault is logged under `nomeQuery` and raised again.
JsonText AbreJSON(TfServerMethods& sm, std::string_view modulo, const std::string& sql,
                  const std::vector<std::pair<std::string, platform::dataset::Value>>& params,
                  const std::string& nomeQuery);

// True when the error is the refusal of a unique key.
bool ViolacaoUnica(const std::exception& e, std::string_view restricao);

} // namespace trandor::server::frete
