/*
 * Reads and lists event records under one rule: a row counts when it belongs to the company and
 * its environment is the current one or null. The rule is a single WHERE text, and the existence
 * check, the list and the nested details all append it and bind it the same way. A caller opens
 * the master rows first and then nests the details under them.
 */
#include "server/services/uSMRegistrosEvento.h"

#include "server/db/uLookupsBanco.h"
#include "server/services/uSMCadastro.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {
// The company's rows of its current environment, or of none.
const char* const kDaEmpresa = " WHERE EMPRESAS_ID = :EMP AND (AMBIENTE_ID = :AMB OR AMBIENTE_ID IS NULL)";

// Must be called on each query that contains kDaEmpresa, since it binds both of its parameters.
void parametros(Query& q, Transaction& tx, int64_t empresa)
{
    q.set("EMP", Value{empresa});
    q.set("AMB", Value{trandor::serverdb::RetornaAmbiente(tx, empresa)});
}
} // namespace

std::optional<nlohmann::ordered_json> CorpoEvento(TfServerMethods& s, int64_t& empresa)
{
    if (s.ConteudoVazio())
        return std::nullopt;
    nlohmann::ordered_json corpo;
    try {
        corpo = nlohmann::ordered_json::parse(s.ConteudoRequisicao());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw ErroRequisicao("JSON inválido na posição " + std::to_string(e.byte));
    }
    if (!corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    // Runs after the object check because the field is looked up by name. `empresa` is written
    // only once the value is present and at least 1.
    const auto emp = InteiroDoCorpo(corpo, "EMPRESAS_ID");
    if (!emp || *emp < 1)
        throw ErroRequisicao("EMPRESAS_ID não informado");
    empresa = *emp;
    return corpo;
}

bool EventoDoAmbiente(Transaction& tx, const TabelaEvento& t, int64_t empresa, int64_t id)
{
    Query q(tx, "SELECT 1 FROM " + t.tabela + kDaEmpresa + " AND " + t.chave + " = :ID");
    parametros(q, tx, empresa);
    q.set("ID", Value{id});
    return !q.open().isEmpty();
}

Dataset AbreEventos(Transaction& tx, const TabelaEvento& t, int64_t empresa, const std::string& nome)
{
    Query q(tx, "SELECT * FROM " + t.tabela + kDaEmpresa + " ORDER BY " + t.chave);
    parametros(q, tx, empresa);
    return q.open(nome);
}

void AninhaDetalhe(Transaction& tx, Dataset& mestre, const TabelaEvento& t, int64_t empresa,
                   const std::string& sqlDetalhe, const std::string& ordem, const std::string& nome)
{
    // The subselect repeats the filter of AbreEventos, so details are read for the same rows. It
    // also keeps the filter's unaliased columns on the master table instead of on D.
    Query q(tx, sqlDetalhe + " WHERE D." + t.chave + " IN (SELECT " + t.chave + " FROM " + t.tabela + kDaEmpresa +
                    ") ORDER BY " + ordem);
    parametros(q, tx, empresa);
    auto det = std::make_shared<Dataset>(q.open("FDQuery" + nome));
    // Pairs the key column of the master with the column of the same name in the detail, so the
    // detail query has to select it.
    mestre.addDetail(nome, det, {{t.chave, t.chave}});
}

} // namespace trandor::server
