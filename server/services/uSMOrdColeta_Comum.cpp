/*
 * Turns client text into checked values and runs the reading queries of the freight classes. A key
 * list goes from its text through ArrayDoCampo to ChavesDoArray, which reads the keys with
 * InteiroEstrito; malformed input on that path ends in ErroRequisicao. Nothing here keeps state
 * between calls.
 */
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
    // A text of blanks only has to leave here, because substr would throw on npos.
    if (a == std::string::npos)
        return {};
    // For "  a b " the first kept position is 2 and the last is 4, so 3 characters are copied.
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
        // A fraction is refused: 2.0 gives 2, while 2.5 differs from its truncated 2.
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
    // from_chars stops at the first character it cannot use, so the end is compared too; "12a"
    // would otherwise pass as 12. A leading minus is accepted, a leading plus is not, and overflow
    // sets ec.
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
        // Tested before el[chave], which on a const object requires the key to exist. An empty
        // list gives no keys; order and duplicates are kept.
        if (!el.is_object() || !el.contains(chave))
            throw ErroRequisicao("Elemento sem " + chave);
        auto n = InteiroEstrito(el[chave]);
        if (!n)
            throw ErroRequisicao(chave + " inválido: " + el[chave].dump());
        ids.push_back(*n);
    }
    return ids;
}

std::string EnderecoParte(const std::string& e, const std::string& m, const std::string& u, const std::string& p,
                          const std::string& rua, const std::string& chave)
{
    // In SQL one NULL operand makes the whole || text NULL, hence the COALESCE. An empty
    // complement reads "Rua A, 10, , Centro - ...".
    auto t = [](const std::string& coluna) { return "COALESCE(TRIM(" + coluna + "), '')"; };
    return "CASE WHEN " + e + "." + chave + " IS NULL THEN NULL ELSE " + t(e + "." + rua) + " || ', ' || " +
           t(e + ".NUMERO") + " || ', ' || " + t(e + ".COMPLEMENTO") + " || ', ' || " + t(e + ".BAIRRO") +
           " || ' - ' || " + t(m + ".NOME_MUNICIPIO") + " || ' - ' || " + t(u + ".UF") + " || ' - ' || " +
           t(p + ".NOME_PAIS") + " END";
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
        std::string texto;
        q.openJson(texto, nomeQuery);
        return JsonText{std::move(texto)};
    } catch (const platform::firebird::FirebirdError& e) {
        sm.GravaLogSQL(e, modulo, nomeQuery);
        // Raised again with its type intact, so that a caller can still test it as ViolacaoUnica
        // does.
        throw;
    }
}

bool ViolacaoUnica(const std::exception& e, std::string_view restricao)
{
    auto fb = dynamic_cast<const platform::firebird::FirebirdError*>(&e);
    if (!fb)
        return false;
    const std::string msg = fb->what();
    // The code or the wording may show the violation, but the message must also name `restricao`;
    // a repeat under another constraint gives false.
    return (fb->gdsCode() == platform::firebird::gds::uniqueKey || msg.find("UNIQUE") != std::string::npos ||
            msg.find("unique") != std::string::npos) &&
           msg.find(restricao) != std::string::npos;
}

} // namespace trandor::server::frete
