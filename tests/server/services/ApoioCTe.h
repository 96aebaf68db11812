// Helpers of the CT-e tests: a company with its CT-e, saved over REST, and
// number rows written straight into the pool.
#pragma once
#include "ApoioFrete.h"

#include <string>

namespace trandor::test {

class CTeTeste : public FreteTeste {
protected:
    static std::string cte() { return base("TfSMCTe"); }
    static std::string num() { return base("TfSMCTeNum"); }

    // POST of a CT-e body; answers the new key (0 when none).
    static int64_t salva(const Json& corpo)
    {
        auto r = srv_->post(cte() + "CTe", corpo.dump());
        EXPECT_TRUE(r);
        if (!r || r->status != 200) {
            ADD_FAILURE() << (r ? r->body : std::string("sem resposta"));
            return 0;
        }
        Json j = Json::parse(r->body);
        return std::stoll(j.at(0).at("CONHECIMENTO_ID").get<std::string>());
    }
    static Json novo(int64_t emp, Json extra = Json::object())
    {
        Json c{{"CONHECIMENTO_ID", 0}, {"EMP_EMITENTE_ID", emp}, {"SERIE", "1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c[it.key()] = it.value();
        return c;
    }
    // A new CT-e of the company with a taker and one duplicate of 100,00
    // due 10/01/2027: its authorisation makes one receivable.
    static Json comUmaDuplicata(int64_t emp)
    {
        Json c = novo(emp, {{"CLI_TOMADOR_ID", novoCliente(emp, unico("Tom"), {endereco("T", principal())})}});
        c["CteFat"] = Json::array(
            {{{"FATURA_ID", 0},
              {"CteFatDup", Json::array({{{"DUPLICATA_ID", 0}, {"DATA_VENC", "10/01/2027"}, {"VALOR", "100,00"}}})}}});
        return c;
    }
    static Json detalhes(int64_t emp, int64_t id)
    {
        return get(cte() + "CTe_Detalhes/" + std::to_string(emp) + "/" + std::to_string(id));
    }
    // The pool row of a CT-e, written as the emission would leave it.
    // `ambiente` 0 is the environment of a company without configuration.
    static void numera(int64_t emp, int64_t cteId, int numero, const std::string& letra, const std::string& chave = "",
                       const std::string& data = "", int64_t ambiente = 0)
    {
        executa("INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, CONHECIMENTO_ID, NUMERO, C_STATUS,"
                " STATUS, CHAVE_ACESSO, AMBIENTE, DATA_EMISSAO) VALUES (0, ?, ?, ?, ?, 'Emitido', ?, ?, ?)",
                {Value{emp}, Value{cteId}, Value{int64_t{numero}}, Value{letra},
                 chave.empty() ? Value{} : Value{chave}, Value{ambiente},
                 data.empty() ? Value{} : Value{trandor::Date::fromBr(data)}});
    }
    // Rows of a table whose link column holds `id`.
    static int64_t conta(const std::string& tabela, const std::string& coluna, int64_t id)
    {
        return inteiro("SELECT COUNT(*) FROM " + tabela + " WHERE " + coluna + " = ?", {Value{id}});
    }
    // A JSON value's integer (number or text).
    static int64_t n(const Json& v)
    {
        return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<int64_t>();
    }
    using Value = platform::dataset::Value;
};

} // namespace trandor::test
