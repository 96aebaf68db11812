// Fixture of the import tests of the CT-e: the real server on a temp
// database, a company of its own, the CT-e data module, and SQL reads of
// what the server stored.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cte/uDmCTe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/shell/ClienteTeste.h"

namespace trandor::client::teste {

class ImportacaoTeste : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        nlohmann::ordered_json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS").at(0).at(0));
        OperadorId = 1;
        dm = std::make_unique<TfDmCTe>();
    }
    void TearDown() override
    {
        dm.reset();
        ClienteTeste::TearDown();
    }

    // The rows of a query as texts, on the test's own attachment.
    std::vector<std::vector<std::string>> sql(const std::string& texto)
    {
        auto b = srv->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, texto);
        auto ds = q.open();
        std::vector<std::vector<std::string>> r;
        for (ds.first(); !ds.eof(); ds.next()) {
            r.emplace_back();
            for (int i = 0; i < ds.fieldCount(); ++i)
                r.back().push_back(ds.field(i).isNull() ? std::string() : ds.field(i).asString());
        }
        tx.commit();
        return r;
    }

    // Runs an INSERT … RETURNING on the test's own attachment; the returned column's value.
    int64_t insere(const std::string& texto, const std::string& retorno)
    {
        auto b = srv->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, texto);
        q.execute();
        const auto v = q.returnedValue(retorno);
        tx.commit();
        return std::get<int64_t>(v);
    }

    std::unique_ptr<TfDmCTe> dm;
};

} // namespace trandor::client::teste
