/*
 * Turns a set of integer keys into the text of an SQL condition and adds the matching values to
 * the caller's parameters. Up to 500 keys become named parameters; a longer set is inserted in
 * TMP_CHAVES under a list number, and the condition becomes a subquery on that list. The text
 * begins with " AND ", so it must follow a WHERE that already has a condition, and the query must
 * run in the same transaction as the inserts.
 */
#include "server/services/CondicaoChaves.h"

#include "platform/firebird/Query.h"

namespace trandor::server {

using platform::dataset::Value;

namespace {

// Up to this many keys travel as parameters of an IN list.
constexpr size_t kMaxListaParametros = 500;

// Writes only the text: the names prefixo + 0 to n - 1 must match those condicaoLista puts in
// params. For column C.X, prefix "F0_" and n = 2 it gives " AND C.X IN (:F0_0, :F0_1)".
std::string condicao(const std::string& coluna, size_t n, const std::string& prefixo, bool exclui)
{
    // No keys means no restriction, with exclui as well: the query is not narrowed at all.
    if (n == 0)
        return {};
    if (n == 1)
        return " AND " + coluna + (exclui ? " <> :" : " = :") + prefixo + "0";
    std::string s = " AND " + coluna + (exclui ? " NOT IN (" : " IN (");
    for (size_t i = 0; i < n; ++i)
        s += (i ? ", :" : ":") + prefixo + std::to_string(i);
    return s + ")";
}

std::string condicaoLista(platform::firebird::Transaction& tx, const std::string& coluna,
                          const std::vector<int64_t>& valores, const std::string& prefixo,
                          std::vector<std::pair<std::string, Value>>& params, bool exclui, bool texto)
{
    auto valor = [texto](int64_t v) { return texto ? Value{std::to_string(v)} : Value{v}; };
    if (valores.size() <= kMaxListaParametros) {
        for (size_t i = 0; i < valores.size(); ++i)
            params.emplace_back(prefixo + std::to_string(i), valor(valores[i]));
        return condicao(coluna, valores.size(), prefixo, exclui);
    }
    // A list of its own in this transaction's rows of the key table.
    platform::firebird::Query numero(tx, "SELECT COALESCE(MAX(LISTA), 0) + 1 FROM TMP_CHAVES");
    // One above the highest list number present, or 1 in an empty table, so two long selections of
    // one query keep their keys apart.
    const Value lista = numero.scalar();
    const std::string campo = texto ? "CHAVE_TEXTO" : "CHAVE";
    platform::firebird::Query insere(tx, "INSERT INTO TMP_CHAVES (LISTA, " + campo + ") VALUES (:LISTA, :CHAVE)");
    insere.set("LISTA", lista);
    for (int64_t v : valores) {
        insere.set("CHAVE", valor(v));
        insere.execute();
    }
    // However many keys were inserted, the query receives a single parameter, the list number.
    params.emplace_back(prefixo + "LISTA", lista);
    return " AND " + coluna + (exclui ? " NOT IN" : " IN") + " (SELECT TMP_CHAVES." + campo +
           " FROM TMP_CHAVES WHERE TMP_CHAVES.LISTA = :" + prefixo + "LISTA)";
}

} // namespace

std::string CondicaoLista(platform::firebird::Transaction& tx, const std::string& coluna,
                          const std::vector<int64_t>& valores, const std::string& prefixo,
                          std::vector<std::pair<std::string, Value>>& params, bool exclui)
{
    return condicaoLista(tx, coluna, valores, prefixo, params, exclui, false);
}

std::string CondicaoListaTexto(platform::firebird::Transaction& tx, const std::string& coluna,
                               const std::vector<int64_t>& valores, const std::string& prefixo,
                               std::vector<std::pair<std::string, Value>>& params, bool exclui)
{
    return condicaoLista(tx, coluna, valores, prefixo, params, exclui, true);
}

} // namespace trandor::server
