// Collection orders over REST: numbering, the unique number per company,
// lines, links to manifests and deletes.
#include "ApoioFrete.h"

#include <algorithm>
#include <random>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Exercises the collection order endpoints over HTTP and confirms the effects by SQL on ORDCOLETA
// and ORDCOLETA_DET. SetUp creates a new company before each test, so its numbering starts at 1
// and counts by company are not disturbed by other tests. Orders are posted with lines built by
// linha, and idDoNumero then finds the key that the edit, detail and delete calls need. Further
// calls to novaEmpresa supply the other company that must not reach these orders.
class OrdColeta : public FreteTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string oc() { return base("TfSMOrdColeta"); }

    // Key 0 marks a line as new, and the order key is also 0 because the order may not exist yet;
    // the server fills it in on saving. VALOR_NF is text with a decimal comma and dates are
    // written day first.
    static Json linha(const std::string& nf, double peso, int volumes, double m3)
    {
        return Json{{"ORDCOLETA_DET_ID", 0}, {"ORDCOLETA_ID", 0}, {"NUMERO_NF", nf}, {"VALOR_NF", "1234,50"},
                    {"PESO", peso}, {"VOLUMES", volumes}, {"MT_CUBICOS", m3}, {"DATA", "10/12/2026"}};
    }
    // Needs the company as well as the number, since different companies may use the same number.
    int64_t idDoNumero(int numero) const
    {
        return inteiro("SELECT ORDCOLETA_ID FROM ORDCOLETA WHERE EMPRESAS_ID = ? AND NUMERO = ?",
                       {Value{emp_}, Value{int64_t{numero}}});
    }
    int64_t emp_ = 0;
};

TEST_F(OrdColeta, NextNumberIsTheHighestOfTheCompanyPlusOne)
{
    EXPECT_EQ(get(oc() + "Retorna_MaxNumeroOrdColeta/" + e()), Json::parse(R"({"result":[1]})"));
    // A company without orders still answers one record, with a key of 0 or null, so the size
    // alone does not tell whether an order exists.
    Json lista = get(oc() + "OrdColeta/" + e());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_TRUE(lista[0]["ORDCOLETA_ID"] == 0 || lista[0]["ORDCOLETA_ID"].is_null());

    std::vector<int> numeros(41);
    for (int i = 0; i < 41; ++i)
        numeros[static_cast<size_t>(i)] = i + 1;
    // Saving 1 to 41 in mixed order keeps the highest number from simply being the last one saved.
    // Going past 9 also matters: compared as text, "9" would be the highest and the proposal would
    // be 10, not 42. The fixed seed makes a run repeatable.
    std::shuffle(numeros.begin(), numeros.end(), std::mt19937(7));
    for (int n : numeros)
        ASSERT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", n}}), 200);
    EXPECT_EQ(get(oc() + "Retorna_MaxNumeroOrdColeta/" + e()), Json::parse(R"({"result":[42]})"));
    // Another company still starts at 1, so the maximum is not taken over the whole table.
    EXPECT_EQ(get(oc() + "Retorna_MaxNumeroOrdColeta/" + std::to_string(novaEmpresa())),
              Json::parse(R"({"result":[1]})"));
}

TEST_F(OrdColeta, ASecondSaveOfTheSameNumberIsRefused)
{
    // Asking for the next number does not reserve it. Both saves below send this same value, as
    // two clients would.
    const int proposto = get(oc() + "Retorna_MaxNumeroOrdColeta/" + e())["result"][0].get<int>();
    Json corpo{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", proposto},
               {"OrdColeta_Det", Json::array({linha("1", 10, 1, 0.5)})}};
    ASSERT_EQ(post(oc() + "OrdColeta", corpo), 200);
    // The second client was proposed the same number before the first saved.
    auto r = srv_->post(oc() + "OrdColeta", corpo.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // The body is a JSON string, so it is parsed before the search; an accented letter then
    // matches whether it was sent escaped or not.
    EXPECT_NE(Json::parse(r->body).get<std::string>().find("Já existe uma ordem de coleta com este número"),
              std::string::npos)
        << r->body;
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);
    // The refused save carried a line too. One line in total, the one from the first save, shows
    // that nothing of the second was left behind.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_DET D JOIN ORDCOLETA O ON O.ORDCOLETA_ID = D.ORDCOLETA_ID"
                      " WHERE O.EMPRESAS_ID = ?",
                      {Value{emp_}}),
              1);
    // An edit onto a number in use is refused too; another company may use the number.
    ASSERT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", proposto + 1}}), 200);
    EXPECT_EQ(put(oc() + "OrdColeta/1",
                  Json{{"ORDCOLETA_ID", idDoNumero(proposto + 1)}, {"EMPRESAS_ID", emp_}, {"NUMERO", proposto}}),
              400);
    // The number is unique only within a company, so the same value is accepted here.
    EXPECT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", novaEmpresa()}, {"NUMERO", proposto}}),
              200);
}

TEST_F(OrdColeta, OrderWithLinesListsItsSumsAndLinks)
{
    // The two lines give the totals expected below: 3 + 2 = 5 volumes, 250.5 + 100 = 350.5 of
    // weight and 1.25 + 0.75 = 2.0 cubic metres.
    Json corpo{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1}, {"DATA_EMISSAO", "01/12/2026"},
               {"HORA_EMISSAO", "08:30:00"},
               {"OrdColeta_Det", Json::array({linha("100", 250.5, 3, 1.25), linha("101", 100, 2, 0.75)})}};
    ASSERT_EQ(post(oc() + "OrdColeta", corpo), 200);
    // A second order without lines or link covers the other branch of the loop.
    ASSERT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 2}}), 200);
    const int64_t id = idDoNumero(1);
    // The link is written by SQL; with this column filled, the list answers VINCULADO_RC as "Sim".
    executa("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = 7 WHERE ORDCOLETA_ID = ?", {Value{id}});

    Json lista = get(oc() + "OrdColeta/" + e());
    ASSERT_EQ(lista.size(), 2u);
    for (const auto& o : lista) {
        // Chosen by number and not by position, so the test does not depend on the order of the
        // list.
        if (o["NUMERO"] == 1) {
            EXPECT_EQ(o["VINCULADO_RC"], "Sim");
            EXPECT_EQ(o["VOLUMES_TOTAL"], 5);
            EXPECT_DOUBLE_EQ(o["PESO_CARREGADO"].get<double>(), 350.5);
            EXPECT_DOUBLE_EQ(o["MT_CUBICOS_CARREGADO"].get<double>(), 2.0);
        } else {
            EXPECT_EQ(o["VINCULADO_RC"], "Não");
            // Sums over no lines are answered as null and not as 0, which a client has to handle.
            EXPECT_TRUE(o["VOLUMES_TOTAL"].is_null());
            EXPECT_TRUE(o["PESO_CARREGADO"].is_null());
            EXPECT_TRUE(o["MT_CUBICOS_CARREGADO"].is_null());
        }
        // The two views differ: the list leaves out the lines, and the detail answer below leaves
        // out VINCULADO_RC.
        EXPECT_TRUE(o.find("OrdColeta_Det") == o.end());
    }

    Json det = get(oc() + "OrdColeta_Detalhes/" + e() + "/" + std::to_string(id));
    ASSERT_EQ(det.size(), 1u);
    EXPECT_TRUE(det[0].find("VINCULADO_RC") == det[0].end());
    ASSERT_EQ(det[0]["OrdColeta_Det"].size(), 2u);
    for (const auto& l : det[0]["OrdColeta_Det"]) {
        // The lines were sent with order key 0, so this shows that the save gave them the key of
        // their new order.
        EXPECT_EQ(l["ORDCOLETA_ID"], id);
        EXPECT_EQ(l["VINCULADO_RE"], "Não");
        EXPECT_EQ(l["VALOR_NF"], "1234,50");
    }
    // Another company's view of the order is the empty structure.
    Json alheio = get(oc() + "OrdColeta_Detalhes/" + std::to_string(novaEmpresa()) + "/" + std::to_string(id));
    ASSERT_EQ(alheio.size(), 1u);
    EXPECT_TRUE(alheio[0]["ORDCOLETA_ID"] == 0 || alheio[0]["ORDCOLETA_ID"].is_null());
}

TEST_F(OrdColeta, EditKeepsOmittedLinesAndAFailedLineSavesNothing)
{
    ASSERT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1},
                                             {"OrdColeta_Det", Json::array({linha("1", 1, 1, 1), linha("2", 1, 1, 1)})}}),
              200);
    const int64_t id = idDoNumero(1);
    const std::string contaLinhas = "SELECT COUNT(*) FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ?";
    Json det = get(oc() + "OrdColeta_Detalhes/" + e() + "/" + std::to_string(id))[0]["OrdColeta_Det"];
    // This line comes from the server with its real key, so sending it back updates it. In the
    // same save linha("3") has key 0 and is inserted, and the other stored line is omitted and
    // stays: 2 + 1 = 3 lines.
    Json primeira = det[0];
    primeira["PESO"] = 9;
    ASSERT_EQ(put(oc() + "OrdColeta/1", Json{{"ORDCOLETA_ID", id}, {"EMPRESAS_ID", emp_}, {"DATA_COLETA", "05/12/2026"},
                                              {"OrdColeta_Det", Json::array({primeira, linha("3", 1, 1, 1)})}}),
              200);
    EXPECT_EQ(inteiro(contaLinhas, {Value{id}}), 3);
    // Read back through the key of the edited line, which proves that this row was updated and not
    // replaced by a new one. The cast shows the column's four decimals.
    EXPECT_EQ(texto("SELECT CAST(PESO AS VARCHAR(20)) FROM ORDCOLETA_DET WHERE ORDCOLETA_DET_ID = ?",
                    {Value{primeira["ORDCOLETA_DET_ID"].get<int64_t>()}}),
              "9.0000");

    // A line without its key: the whole save is refused, the order's change too.
    Json sem = linha("4", 1, 1, 1);
    // A missing key is not the same as key 0: 0 means a new line, while an absent key is an error.
    sem.erase("ORDCOLETA_DET_ID");
    // The valid line comes before the faulty one, so a save that wrote line by line without
    // undoing would leave 4 lines. The new date must not survive either.
    EXPECT_EQ(put(oc() + "OrdColeta/1", Json{{"ORDCOLETA_ID", id}, {"EMPRESAS_ID", emp_}, {"DATA_COLETA", "06/12/2026"},
                                              {"OrdColeta_Det", Json::array({linha("5", 1, 1, 1), sem})}}),
              400);
    EXPECT_EQ(inteiro(contaLinhas, {Value{id}}), 3);
    // The cast writes the date year first, so 05/12/2026 from the accepted edit reads 2026-12-05.
    EXPECT_EQ(texto("SELECT CAST(DATA_COLETA AS VARCHAR(10)) FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{id}}),
              "2026-12-05");

    // An edit naming another company writes nothing.
    EXPECT_EQ(put(oc() + "OrdColeta/1", Json{{"ORDCOLETA_ID", id}, {"EMPRESAS_ID", novaEmpresa()}, {"NUMERO", 99}}), 404);
    EXPECT_EQ(inteiro("SELECT NUMERO FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{id}}), 1);
    EXPECT_EQ(post(oc() + "OrdColeta", Json()), 204);
}

TEST_F(OrdColeta, DeletesReachOnlyTheCompanysOrders)
{
    ASSERT_EQ(post(oc() + "OrdColeta", Json{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1},
                                             {"OrdColeta_Det", Json::array({linha("1", 1, 1, 1), linha("2", 1, 1, 1)})}}),
              200);
    const int64_t id = idDoNumero(1);
    const int64_t linhaId = inteiro("SELECT MIN(ORDCOLETA_DET_ID) FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ?", {Value{id}});
    // A line is deleted only with the order's company and the order itself.
    const std::string l = std::to_string(linhaId), o = std::to_string(id);
    // Refused with the reason: the form without company and order (400), another company, another order (404).
    for (auto [args, status] : {std::pair<std::string, int>{l, 400}, {l + "/" + std::to_string(novaEmpresa()) + "/" + o, 404},
                                {l + "/" + e() + "/" + o + "1", 404}})
        EXPECT_EQ(srv_->get(oc() + "Cancel_OrdColeta_Det/" + args)->status, status) << args;
    // Both lines survive the three refusals. The last one added a digit to the order key, as in 12
    // becoming 121, and so named an order the line does not belong to.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ?", {Value{id}}), 2);
    // This route deletes through a GET, and only when line, company and order all match.
    EXPECT_EQ(srv_->get(oc() + "Cancel_OrdColeta_Det/" + l + "/" + e() + "/" + o)->status, 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ?", {Value{id}}), 1);

    // A foreign company gets 404, as for an order that does not exist, and the row must still be
    // there.
    EXPECT_EQ(del(oc() + "OrdColeta/" + std::to_string(novaEmpresa()) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{id}}), 1);
    // One line is still attached at this point, so this also shows that an order can be deleted
    // without first removing its lines.
    EXPECT_EQ(del(oc() + "OrdColeta/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{id}}), 0);
}

} // namespace
