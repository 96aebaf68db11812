// What the finance and accounting classes (titles, accounting entries,
// closings) share: the selections of the report requests read by position,
// the opening of a statement with its dump on failure, the money columns of
// computed results, and the items-combo ids the rows need.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uServerMethods.h"

#include <nlohmann/json.hpp>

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

// ---- both sides of the entries the system writes by itself

// Whether the company keeps accounts (EMPRESAS.HABILITAR_CONTAB "S").
bool ContabilidadeHabilitada(platform::firebird::Transaction& tx, int64_t empresa);

// The caption of a company account of "Configurações Gerais de Uso da
// Empresa" by its column ("CR_CONTA_CTE": "Contas a Receber - Conta CTe").
std::string RotuloContaEmpresa(const std::string& coluna);
// What is missing when a side takes a company account that is not set.
std::string FaltaContaEmpresa(const std::string& coluna);
// What is missing when a side takes the counterpart's own account (a
// client of a receivable, a supplier of a payable) and it has none: the
// counterpart, or its account, and the group of the configuration under
// which the account is made when that is not set either.
std::string FaltaContaContraparte(platform::firebird::Transaction& tx, int64_t empresa, int64_t cliente,
                                  bool receber);

// A save stores only the rows the user filled: the new rows (key 0 or
// less) of a body's child list in which none of `preenchidas` holds a value
// (null, empty, zero, an empty list) are dropped from `lista` - the wire's
// empty row, a driver link without its driver. Rows with a key stay.
void DescartaLinhasVazias(nlohmann::ordered_json& lista, const std::string& chave,
                          const std::vector<std::string>& preenchidas);

// One side of an entry the system writes: its account (0 none) and what to
// say when it has none.
struct LadoConta {
    int64_t conta = 0;
    std::string falta;
};
// One entry the system writes, its debit and its credit.
struct PartidaDupla {
    LadoConta debito, credito;
};
// With the company's accounting switched on, an entry is never written
// without both of its accounts: refuses the call (400) saying which accounts
// are missing and where to set them, so nothing of it is stored.
void ExigeContas(platform::firebird::Transaction& tx, int64_t empresa, const std::vector<PartidaDupla>& partidas);

// What makes a line of MOV_CONTABIL (`alias`) an accounting entry: both of
// its accounts. Lines written while the company kept no accounts have none
// (or one): the books (ledger, balance sheet, trial balance, closings) and
// the accounting export leave them out and list them apart.
std::string ComContas(const std::string& alias);
std::string SemContas(const std::string& alias);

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
