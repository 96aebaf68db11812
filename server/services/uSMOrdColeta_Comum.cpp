#include "server/services/uSMOrdColeta_Comum.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/FirebirdError.h"

#include <charconv>

namespace trandor::server::frete {

using Json = nlohmann::ordered_json;
using platform::dataset::Value;

std::string Apara(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::optional<int64_t> InteiroEstrito(const Json& v)
{
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != static_cast<double>(static_cast<int64_t>(d)))
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (!v.is_string())
        return std::nullopt;
    const std::string s = Apara(v.get<std::string>());
    if (s.empty())
        return std::nullopt;
    int64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return n;
}

Json ArrayDoCampo(const std::string& texto, std::string_view nomeCampo)
{
    Json v;
    try {
        v = Json::parse(texto);
    } catch (const nlohmann::json::exception&) {
        throw ErroRequisicao("Filtro " + std::string(nomeCampo) + " inválido: não é um JSON");
    }
    if (!v.is_array())
        throw ErroRequisicao("Filtro " + std::string(nomeCampo) + " inválido: deve ser uma lista");
    return v;
}

std::vector<int64_t> ChavesDoArray(const Json& lista, const std::string& chave)
{
    std::vector<int64_t> ids;
    for (const auto& el : lista) {
        if (!el.is_object() || !el.contains(chave))
            throw ErroRequisicao("Elemento sem " + chave);
        auto n = InteiroEstrito(el[chave]);
        if (!n)
            throw ErroRequisicao(chave + " inválido: " + el[chave].dump());
        ids.push_back(*n);
    }
    return ids;
}

namespace {

// Up to this many keys travel as parameters of an IN list.
constexpr size_t kMaxListaParametros = 500;

std::string condicao(const std::string& coluna, size_t n, const std::string& prefixo, bool exclui)
{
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
    const Value lista = numero.scalar();
    const std::string campo = texto ? "CHAVE_TEXTO" : "CHAVE";
    platform::firebird::Query insere(tx, "INSERT INTO TMP_CHAVES (LISTA, " + campo + ") VALUES (:LISTA, :CHAVE)");
    insere.set("LISTA", lista);
    for (int64_t v : valores) {
        insere.set("CHAVE", valor(v));
        insere.execute();
    }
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

std::string EnderecoParte(const std::string& e, const std::string& m, const std::string& u, const std::string& p)
{
    return "TRIM(" + e + ".LOGRADOURO) || ', ' || TRIM(" + e + ".NUMERO) || ', ' || TRIM(" + e +
           ".COMPLEMENTO) || ', ' || TRIM(" + e + ".BAIRRO) || ' - ' || TRIM(" + m + ".NOME_MUNICIPIO) || ' - ' || TRIM(" +
           u + ".UF) || ' - ' || TRIM(" + p + ".NOME_PAIS)";
}

void DefineParametros(platform::firebird::Query& q, const std::vector<std::pair<std::string, Value>>& params)
{
    for (const auto& [nome, valor] : params)
        q.set(nome, valor);
}

JsonText AbreJSON(TfServerMethods& sm, std::string_view modulo, const std::string& sql,
                  const std::vector<std::pair<std::string, Value>>& params, const std::string& nomeQuery)
{
    try {
        platform::firebird::Query q(sm.FDTransaction(), sql);
        DefineParametros(q, params);
        auto ds = q.open(nomeQuery);
        return JsonText{platform::dataset::toJson(ds)};
    } catch (const platform::firebird::FirebirdError& e) {
        sm.GravaLogSQL(e, modulo, nomeQuery);
        throw;
    }
}

bool ViolacaoUnica(const std::exception& e, std::string_view restricao)
{
    auto fb = dynamic_cast<const platform::firebird::FirebirdError*>(&e);
    if (!fb)
        return false;
    const std::string msg = fb->what();
    return (fb->gdsCode() == platform::firebird::gds::uniqueKey || msg.find("UNIQUE") != std::string::npos ||
            msg.find("unique") != std::string::npos) &&
           msg.find(restricao) != std::string::npos;
}

} // namespace trandor::server::frete
