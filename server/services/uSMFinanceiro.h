// What the finance and accounting classes (titles, accounting entries,
// closings) share: the selections of the report requests read by position,
// the opening of a statement with its dump on failure, the money columns of
// computed results, and the items-combo ids the rows need.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uServerMethods.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace trandor::server::financeiro {

using Parametros = std::vector<std::pair<std::string, platform::dataset::Value>>;

// The ids of the request's query fields, by position, each the text of a
// JSON array of objects holding the id under `chaves[i]`.
// Lenient (lists): a field that is missing or not an array ends the reading,
// the rest count as empty. Strict (reports): every field must be there and be
// an array, else the request is refused (400).
std::vector<std::vector<int64_t>> ListasPorPosicao(const TfServerMethods& sm, const std::vector<std::string>& chaves,
                                                   bool estrito);

// Opens `sql` with the parameters it names; a failure dumps the statement
// (GravaLogSQL under `modulo` and `nome`) and goes on to the caller.
platform::dataset::Dataset AbreConsulta(TfServerMethods& sm, const std::string& modulo, const std::string& nome,
                                        const std::string& sql, const Parametros& params);
// The same written straight to the answer's text, row by row, with the
// named computed columns as money (as ComoMoeda): for lists and reports.
JsonText AbreConsultaJson(TfServerMethods& sm, const std::string& modulo, const std::string& nome,
                          const std::string& sql, const Parametros& params, const std::vector<std::string>& moeda = {});

// Dumps the statement on every call only when the server's debug log is on
// (environment TRANDOR_SERVER_LOG_SQL=1); off by default.
bool LogDepuracao();

// Marks the named columns of computed results (sums, procedure outputs) of a
// dataset without details as money, so they travel in the wire's money form.
void ComoMoeda(platform::dataset::Dataset& ds, const std::vector<std::string>& colunas);

// The id of an items-combo entry the rows need; a missing entry fails the
// call instead of storing 0.
int64_t ItemObrigatorio(platform::firebird::Transaction& tx, const std::string& caption, const std::string& grupo);

// An optional id: NULL when 0 or less.
platform::dataset::Value Opcional(int64_t id);

// A single integer of a query (0 when NULL or no row).
int64_t Inteiro(platform::firebird::Transaction& tx, const std::string& sql, const Parametros& params);

// The balance of a pair of sums: |D - C| and "D" when D - C >= 0, else "C".
std::pair<trandor::Currency, std::string> SaldoDC(trandor::Currency debitos, trandor::Currency creditos);

} // namespace trandor::server::financeiro

namespace trandor::server::financeiro {

// SELECT of accounting lines (MOV_CONTABIL `alias`) with their display
// columns (BAIXADO, account, history, cost centre and item texts), no WHERE.
std::string SqlLinhasContabeis(const std::string& alias);
// SELECT of driver links (MOV_MOT `alias`) with the driver's CPF and NOME.
std::string SqlMovMotoristas(const std::string& alias);
// SELECT of vehicle links (MOV_VEIC `alias`) with PLACA, DESCRICAO, RENAVAM.
std::string SqlMovVeiculos(const std::string& alias);

// The money columns of the titles' totals.
const std::vector<std::string>& ColunasTotais();

} // namespace trandor::server::financeiro
