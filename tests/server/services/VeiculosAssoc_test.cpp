// The vehicle register over REST: list with captions, company ownership of
// writes and deletes, the odometer answer.
#include "ApoioCadastros.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Each test starts with the company id that novaEmpresa returns, adds vehicles to it over HTTP,
// and checks both the JSON answers and the rows read back by SQL. SetUp has to fill emp_ first:
// the helpers build paths, bodies and id lookups from it, and the list test counts on that company
// holding only the vehicles it added.
class VeiculosAssoc : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string veiculos() { return base("TfSMVeiculosAssoc"); }

    // The POST answer is checked for its status only, so the new id is looked up as the company's
    // highest. That holds while ids grow and nothing else adds vehicles to emp_ in between. EXPECT
    // is used because a fatal ASSERT cannot stand in a function that returns a value.
    int64_t novoVeiculo(const Json& campos) const
    {
        Json corpo{{"VEICULOSASSOC_ID", 0}, {"EMPRESAS_ID", emp_}};
        // Fields from the caller replace defaults of the same name. A different EMPRESAS_ID passed
        // here would not be followed by the lookup below, which stays on emp_.
        corpo.update(campos);
        EXPECT_EQ(post(veiculos() + "VeiculosAssoc", corpo), 200);
        return inteiro("SELECT MAX(VEICULOSASSOC_ID) FROM VEICULOSASSOC WHERE EMPRESAS_ID = ?", {emp_});
    }
    // Finds a row by id, so the tests do not depend on the list's order. An id that is not listed
    // gives a null Json.
    static Json linha(const Json& lista, int64_t id)
    {
        for (const auto& o : lista)
            if (o["VEICULOSASSOC_ID"] == id)
                return o;
        return nullptr;
    }

    int64_t emp_ = 0;
};

TEST_F(VeiculosAssoc, ListedWithTheirCaptionsAndNullsWhereAReferenceIsEmpty)
{
    const int64_t tracao = itemCombo("Tração", "VeicAssoc_TipoVeic");
    // The TIPO_VEICULO caption checked below is this item's text, so the test stops unless the id
    // is positive.
    ASSERT_GT(tracao, 0);
    const int64_t sp = inteiro("SELECT ESTADOS_ID FROM ESTADOS WHERE UF = 'SP'");
    const int64_t completo = novoVeiculo({{"PLACA", "ABC1D23"}, {"DESCRICAO", "Caminhão"}, {"ESTADOS_ID_LICEN", sp},
                                          {"ITEMSCOMBO_TIPO_VEIC", tracao}, {"RNTRC", "12345678"}, {"TARA", 7500.5}});
    const int64_t semDescricao = novoVeiculo({{"PLACA", "XYZ9A87"}});
    Json lista = get(veiculos() + "VeiculosAssoc/" + e());
    ASSERT_EQ(lista.size(), 2u) << lista.dump();
    Json a = linha(lista, completo), b = linha(lista, semDescricao);
    EXPECT_EQ(a["DESC_VEICULO"], "ABC1D23 - Caminhão");
    EXPECT_EQ(a["ESTADOS_LICEN"], "SP");
    // Only ESTADOS_ID_LICEN was posted; the other state has to read as null while ESTADOS_LICEN
    // gives "SP".
    EXPECT_TRUE(a["ESTADOS_PROP"].is_null());
    EXPECT_EQ(a["TIPO_VEICULO"], "Tração");
    EXPECT_EQ(a["RNTRC"], "12345678");
    EXPECT_TRUE(b["DESC_VEICULO"].is_null());   // PLACA joined with a NULL description
    EXPECT_TRUE(b["TIPO_CARROCERIA"].is_null());
}

TEST_F(VeiculosAssoc, WritesAndDeletesOnlyReachTheCompanysVehicles)
{
    const int64_t id = novoVeiculo({{"PLACA", "AAA1111"}, {"DESCRICAO", "Original"}});
    const int64_t outra = novaEmpresa();
    // Queries the table at each call, so a refused request is judged by what is stored and not
    // only by its status.
    auto descricao = [&] { return texto("SELECT DESCRICAO FROM VEICULOSASSOC WHERE VEICULOSASSOC_ID = ?", {id}); };

    // The company comes from the body: another company's body changes nothing.
    ASSERT_EQ(put(veiculos() + "VeiculosAssoc/1", Json{{"VEICULOSASSOC_ID", id}, {"EMPRESAS_ID", outra}, {"DESCRICAO", "X"}}),
              404);
    EXPECT_EQ(descricao(), "Original");
    // Same vehicle and same path as the refused PUT, now with its own company: the body's
    // EMPRESAS_ID decides between 404 and 200.
    ASSERT_EQ(put(veiculos() + "VeiculosAssoc/1", Json{{"VEICULOSASSOC_ID", id}, {"EMPRESAS_ID", emp_}, {"DESCRICAO", "Nova"}}),
              200);
    EXPECT_EQ(descricao(), "Nova");
    // A PUT without its company is refused.
    EXPECT_EQ(put(veiculos() + "VeiculosAssoc/1", Json{{"VEICULOSASSOC_ID", id}, {"DESCRICAO", "Y"}}), 400);
    EXPECT_EQ(descricao(), "Nova");

    // A delete names the company in the path, before the vehicle id.
    ASSERT_EQ(del(veiculos() + "VeiculosAssoc/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(descricao(), "Nova");
    ASSERT_EQ(del(veiculos() + "VeiculosAssoc/" + e() + "/" + std::to_string(id)), 200);
    // The row is gone, and texto gives "<null>" for it.
    EXPECT_EQ(descricao(), "<null>");
}

TEST_F(VeiculosAssoc, OdometerIsTheHighestReadingOfTheVehiclesCostsAndTrips)
{
    const int64_t id = novoVeiculo({{"PLACA", "KMS0001"}});
    const int64_t outro = novoVeiculo({{"PLACA", "KMS0002"}});
    const std::string km = veiculos() + "Apura_Km/" + std::to_string(id);
    // Without any reading the answer is 0, not null; the negative id below gets the same.
    EXPECT_EQ(get(km), Json::parse(R"({"result":[0]})"));
    EXPECT_EQ(get(veiculos() + "Apura_Km/-5"), Json::parse(R"({"result":[0]})"));

    // Each record kind in turn raises the reading; another vehicle's never counts.
    struct Caso {
        // Takes exactly one parameter, the vehicle id; the record's own key is written into the
        // text.
        const char* sql;
        int64_t esperado;
    };
    // The rows pile up, so the order of the cases matters: 1200.4 answers 1200, 900 is lower and
    // leaves 1200, then 1500, 1600 and 1700 each take over, and the trip counts with its arrival,
    // 1850, not its departure, 1700.
    for (const Caso& c : {Caso{"INSERT INTO VEIC_CONSUMO (VEIC_CONSUMO_ID, VEICULOSASSOC_ID, KM_VERIF) VALUES "
                               "(900002, ?, 1200.4)", 1200},
                          Caso{"INSERT INTO VEIC_OLEO (VEIC_OLEO_ID, VEICULOSASSOC_ID, KM_VERIF) VALUES "
                               "(900003, ?, 900)", 1200},
                          Caso{"INSERT INTO VEIC_REVISAO (VEIC_REVISAO_ID, VEICULOSASSOC_ID, KM_VERIF) VALUES "
                               "(900004, ?, 1500)", 1500},
                          Caso{"INSERT INTO VEIC_MANUTENCAO (VEIC_MANUTENCAO_ID, VEICULOSASSOC_ID, KM_VERIF) VALUES "
                               "(900005, ?, 1600)", 1600},
                          Caso{"INSERT INTO VEIC_PNEUS (VEIC_PNEUS_ID, VEICULOSASSOC_ID, KM_VERIFIC) VALUES "
                               "(900006, ?, 1700)", 1700},
                          Caso{"INSERT INTO CONT_VIAGENS (CONT_VIAGENS_ID, VEICULOSASSOC_ID, KM_PARTIDA, KM_CHEGADA) "
                               "VALUES (900007, ?, 1700, 1850)", 1850}}) {
        executa(c.sql, {Value(id)});
        // The parentheses around the Json keep the macro from splitting it at the comma inside the
        // braces.
        EXPECT_EQ(get(km), (Json{{"result", {c.esperado}}})) << c.sql;
    }
    // Far above 1850, so a maximum taken over all vehicles would show at once.
    executa("INSERT INTO VEIC_CONSUMO (VEIC_CONSUMO_ID, VEICULOSASSOC_ID, KM_VERIF) VALUES "
            "(900008, ?, 99999)", {Value(outro)});
    EXPECT_EQ(get(km), Json::parse(R"({"result":[1850]})"));
    EXPECT_EQ(get(veiculos() + "AbreDataSet/" + e()), Json::parse(R"({"result":[true]})"));
}

} // namespace
