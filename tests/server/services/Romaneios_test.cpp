// Pickup and delivery manifests over REST: links of orders and lines, trip
// legs, reports, the last manifest of a vehicle and the searches.
#include "ApoioFrete.h"

#include <cstdlib>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Each test works in a company of its own, so order and manifest numbers can start at 1 and
// searches by company do not meet rows of other tests. The helpers write through the REST services
// and read the links back with SQL, so a wrong answer of the server cannot hide a wrong row.
class Romaneios : public FreteTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string saida() { return base("TfSMOrdColeta_Saida"); }
    static std::string entrega() { return base("TfSMOrdColeta_Entrega"); }

    // A collection order of the company with lines of these weights; answers its key.
    int64_t ordem(int numero, const Json& extra = Json::object(), std::vector<double> pesos = {}, int64_t emp = 0)
    {
        // Zero stands for the test's own company; another key creates the order under that
        // company.
        emp = emp ? emp : emp_;
        Json linhas = Json::array();
        // Invoice numbers derive from the order number: order 1 gets 100, 101, 102. They stay
        // distinct between orders while an order has at most 100 lines.
        for (size_t i = 0; i < pesos.size(); ++i)
            linhas.push_back(Json{{"ORDCOLETA_DET_ID", 0}, {"ORDCOLETA_ID", 0},
                                  {"NUMERO_NF", std::to_string(numero * 100 + static_cast<int>(i))},
                                  {"PESO", pesos[i]}, {"VOLUMES", 1}, {"MT_CUBICOS", 1}});
        Json corpo{{"ORDCOLETA_ID", 0}, {"EMPRESAS_ID", emp}, {"NUMERO", numero}, {"OrdColeta_Det", linhas}};
        // Merged last, so a key in extra replaces the default of the same name. An empty extra
        // adds nothing.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            corpo[it.key()] = it.value();
        EXPECT_EQ(post(base("TfSMOrdColeta") + "OrdColeta", corpo), 200);
        // The key is found again by company and number, so a number must be used once per company
        // within a test.
        return inteiro("SELECT ORDCOLETA_ID FROM ORDCOLETA WHERE EMPRESAS_ID = ? AND NUMERO = ?",
                       {Value{emp}, Value{int64_t{numero}}});
    }
    // Answers the keys in ascending order; the tests take index i for the i-th weight given to
    // ordem.
    static std::vector<int64_t> linhasDe(int64_t ordemId)
    {
        std::vector<int64_t> ids;
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, "SELECT ORDCOLETA_DET_ID FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ? "
                                        "ORDER BY ORDCOLETA_DET_ID");
        q.set(0, Value{ordemId});
        auto ds = q.open();
        for (ds.first(); !ds.eof(); ds.next())
            ids.push_back(ds.field(0).asInteger());
        return ids;
    }
    // Key 0 marks a new leg. The distance of 12.5 is the same for all, so a test can recognise a
    // leg by changing it. Departure and arrival places default to 0.
    static Json perna(const std::string& dp, const std::string& hp, const std::string& dc, const std::string& hc,
                      int64_t partida = 0, int64_t chegada = 0)
    {
        return Json{{"CONT_VIAGENS_ID", 0}, {"DATA_PARTIDA", dp}, {"HORA_PARTIDA", hp}, {"DATA_CHEGADA", dc},
                    {"HORA_CHEGADA", hc}, {"DESTINOS_PARTIDA_ID", partida}, {"DESTINOS_CHEGADA_ID", chegada},
                    {"KM_PREVISTA", 12.5}};
    }
    // A manifest of the company of kind "Saida" or "Entrega"; answers its key.
    int64_t romaneio(const std::string& tipo, Json corpo)
    {
        // The kind is spliced into the names of table, key column, service class and method, so it
        // must be exactly "Saida" or "Entrega".
        const std::string tabela = tipo == "Saida" ? "ORDCOLETA_SAIDA" : "ORDCOLETA_ENTREGA";
        const std::string chave = tabela + "_ID";
        // The body was taken by value, so this key does not reach the caller's object, and one
        // body can be sent as a pickup and then as a delivery.
        corpo[chave] = 0;
        if (!corpo.contains("EMPRESAS_ID"))
            corpo["EMPRESAS_ID"] = emp_;
        EXPECT_EQ(post(base("TfSMOrdColeta_" + tipo) + "OrdColeta_" + tipo, corpo), 200);
        // The newest key of the company is the manifest just saved. When the post is refused, the
        // expectation above fails and this key is not that of a new manifest.
        return inteiro("SELECT MAX(" + chave + ") FROM " + tabela + " WHERE EMPRESAS_ID = ?",
                       {Value{corpo["EMPRESAS_ID"].get<int64_t>()}});
    }
    int64_t pickup(Json corpo) { return romaneio("Saida", corpo); }
    int64_t delivery(Json corpo) { return romaneio("Entrega", corpo); }
    // The rows go as a screen would send them, with link 0 and the mark "Não", along with a
    // display text. The save has to set the link itself instead of storing what the row says.
    static Json ordens(std::initializer_list<int64_t> ids)
    {
        Json a = Json::array();
        for (auto id : ids)
            a.push_back(Json{{"ORDCOLETA_ID", id}, {"ORDCOLETA_SAIDA_ID", 0}, {"VINCULADO_RC", "Não"},
                             {"REMETENTE_TXT", "exibição"}});
        return a;
    }
    static Json linhas(const std::vector<int64_t>& ids)
    {
        Json a = Json::array();
        for (auto id : ids)
            a.push_back(Json{{"ORDCOLETA_DET_ID", id}, {"ORDCOLETA_ENTREGA_ID", 0}, {"VINCULADO_RE", "Não"}});
        return a;
    }
    // NULL is read as -1, which keeps a free order apart from one whose link was stored as 0.
    int64_t vinculo(int64_t ordemId) const
    {
        return inteiro("SELECT COALESCE(ORDCOLETA_SAIDA_ID, -1) FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{ordemId}});
    }
    int64_t vinculoLinha(int64_t linhaId) const
    {
        return inteiro("SELECT COALESCE(ORDCOLETA_ENTREGA_ID, -1) FROM ORDCOLETA_DET WHERE ORDCOLETA_DET_ID = ?",
                       {Value{linhaId}});
    }
    // The column name is spliced into the statement and chooses between pickup and delivery legs;
    // the key goes as a parameter.
    static int64_t pernas(const std::string& coluna, int64_t id)
    {
        return inteiro("SELECT COUNT(*) FROM CONT_VIAGENS WHERE " + coluna + " = ?", {Value{id}});
    }

    // The ten search fields in the order given, under names whose alphabetical
    // order is the reverse of their positions.
    static std::string filtros(const std::vector<std::string>& valores)
    {
        std::string q;
        // Position 0 is named z, position 1 y, and position 9 q. A server that read the fields
        // sorted by name would get them backwards and fail the searches. The names last for 26
        // fields.
        for (size_t i = 0; i < valores.size(); ++i)
            q += (i ? "&" : "?") + std::string(1, static_cast<char>('z' - i)) + "=" + urlEncode(valores[i]);
        return q;
    }
    // In the pickup search the positions are: numbers to leave out, senders, states,
    // municipalities, street, postal code, district, weight, volume and body type. "[]", "N" and
    // zero mean no filter at their place.
    static std::vector<std::string> semFiltro() { return {"[]", "[]", "[]", "[]", "N", "N", "N", "0,00", "0,00", "0"}; }
    std::set<int64_t> busca(const std::string& classe, const std::string& metodo, const std::vector<std::string>& v,
                            const std::string& campo)
    {
        Json r = get(base(classe) + metodo + "/" + e() + filtros(v));
        std::set<int64_t> out;
        // A search without results may answer a row with a null or zero key; skipping it yields an
        // empty set. The key may come as text or as a number, and repeated keys count once.
        for (const auto& l : r)
            if (!l[campo].is_null() && l[campo] != 0)
                out.insert(l[campo].is_string() ? std::stoll(l[campo].get<std::string>()) : l[campo].get<int64_t>());
        return out;
    }
    std::set<int64_t> buscaSaida(const std::vector<std::string>& v)
    {
        return busca("TfSMOrdColeta_Saida", "Filtrar_OrdColeta_Saida", v, "NUMERO");
    }
    // A null pointer stores NULL and "" stores an empty text, two cases the address tests need
    // apart. The key is read back by description, so each description should be used once.
    static int64_t destino(const std::string& descricao, const char* complemento)
    {
        executa("INSERT INTO DESTINOS (DESTINOS_ID, DESCRICAO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIOS_ID,"
                " PAISES_ID) VALUES (0, ?, 'Av. Brasil', '100', ?, 'Centro', 1, 1)",
                {Value{descricao}, complemento ? Value{std::string(complemento)} : Value{}});
        return inteiro("SELECT MAX(DESTINOS_ID) FROM DESTINOS WHERE DESCRICAO = ?", {Value{descricao}});
    }

    int64_t emp_ = 0;
};

TEST_F(Romaneios, PickupManifestTakesItsOrdersAndLegs)
{
    // The fourth order stays off the manifest: it must remain free and still be found by the
    // search.
    const int64_t o1 = ordem(1, {}, {100}), o2 = ordem(2, {}, {200}), o3 = ordem(3), o4 = ordem(4);
    Json corpo{{"NUMERO", 1}, {"DATA_SAIDA", "01/12/2026"}, {"HORA_SAIDA", "08:00:00"}, {"PESO_CARREGADO", 300},
               {"OrdColeta", ordens({o1, o2, o3})},
               {"ContViagens", Json::array({perna("01/12/2026", "08:00:00", "01/12/2026", "09:00:00"),
                                            perna("01/12/2026", "10:00:00", "01/12/2026", "11:00:00")})}};
    // Sent on the first order alone, to see that saving the manifest also stores the collection
    // date of its orders. The date goes day first and is read back as 2026-12-02.
    corpo["OrdColeta"][0]["DATA_COLETA"] = "02/12/2026";
    // The body's dump is written with the debug log on (only then).
    ::setenv("TRANDOR_SERVER_LOG_SQL", "1", 1);
    const int64_t m = pickup(corpo);
    ::unsetenv("TRANDOR_SERVER_LOG_SQL");
    ASSERT_GT(m, 0);
    for (auto o : {o1, o2, o3})
        EXPECT_EQ(vinculo(o), m);
    EXPECT_EQ(vinculo(o4), -1);
    EXPECT_EQ(texto("SELECT CAST(DATA_COLETA AS VARCHAR(10)) FROM ORDCOLETA WHERE ORDCOLETA_ID = ?", {Value{o1}}),
              "2026-12-02");
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 2);
    // The legs are sent without a company, so the save must give them that of the manifest.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONT_VIAGENS WHERE ORDCOLETA_SAIDA_ID = ? AND EMPRESAS_ID = ?",
                      {Value{m}, Value{emp_}}),
              2);
    // Orders on a manifest are no longer offered, which leaves number 4.
    EXPECT_EQ(buscaSaida(semFiltro()), (std::set<int64_t>{4}));
    EXPECT_TRUE(std::filesystem::exists(srv_->home() / "Temporários" / "OrdColeta_SaidaDB_Json.txt"));

    Json det = get(saida() + "OrdColeta_Saida_Detalhes/" + e() + "/" + std::to_string(m));
    ASSERT_EQ(det.size(), 1u);
    ASSERT_EQ(det[0]["OrdColeta"].size(), 3u);
    EXPECT_EQ(det[0]["OrdColeta"][0]["VINCULADO_RC"], "Sim");
    ASSERT_EQ(det[0]["ContViagens"].size(), 2u);
    EXPECT_EQ(get(saida() + "OrdColeta_Saida/" + e()).size(), 1u);

    // Edit: one stored leg kept by its key and one new one: exactly those two.
    Json perna1 = det[0]["ContViagens"][0];
    // The changed distance identifies the stored leg. One leg with 40 among two means it was
    // updated in place; the other one is new.
    perna1["KM_PREVISTA"] = 40;
    Json edicao{{"ORDCOLETA_SAIDA_ID", m}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1},
                {"ContViagens", Json::array({perna1, perna("02/12/2026", "08:00:00", "02/12/2026", "18:00:00")})}};
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", edicao), 200);
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 2);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONT_VIAGENS WHERE ORDCOLETA_SAIDA_ID = ? AND KM_PREVISTA = 40", {Value{m}}),
              1);
    // Without the list in the body, an edit leaves the stored legs as they are.
    edicao.erase("ContViagens");
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", edicao), 200);
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 2);
    // An empty list, unlike a missing one, removes all legs.
    edicao["ContViagens"] = Json::array();
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", edicao), 200);
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 0);

    // An edit sent under another company changes nothing of the manifest.
    const int64_t outra = novaEmpresa();
    Json alheia{{"ORDCOLETA_SAIDA_ID", m}, {"EMPRESAS_ID", outra}, {"NUMERO", 9}, {"ContViagens", Json::array()}};
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", alheia), 404);
    // The manifest had no legs when the foreign edit was first sent, so its empty list had nothing
    // to remove. With one leg stored again, the same edit sent once more shows that the leg
    // survives the refusal.
    edicao["ContViagens"] = Json::array({perna("03/12/2026", "08:00:00", "03/12/2026", "09:00:00")});
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", edicao), 200);
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 1);
    ASSERT_EQ(put(saida() + "OrdColeta_Saida/1", alheia), 404);
    EXPECT_EQ(pernas("ORDCOLETA_SAIDA_ID", m), 1);
    // Still 1, not the 9 sent under the other company.
    EXPECT_EQ(inteiro("SELECT NUMERO FROM ORDCOLETA_SAIDA WHERE ORDCOLETA_SAIDA_ID = ?", {Value{m}}), 1);

    // Taking an order off: only with the company that owns it.
    EXPECT_EQ(srv_->get(saida() + "Cancel_OrdColeta_Saida_Det/" + std::to_string(outra) + "/" + std::to_string(o1))->status,
              404);
    // The order is still linked after the refusal. The edits above carried no order list, so they
    // did not release it either.
    EXPECT_EQ(vinculo(o1), m);
    EXPECT_EQ(srv_->get(saida() + "Cancel_OrdColeta_Saida_Det/" + e() + "/" + std::to_string(o1))->status, 200);
    EXPECT_EQ(vinculo(o1), -1);
    EXPECT_EQ(buscaSaida(semFiltro()), (std::set<int64_t>{1, 4}));

    // Delete: another company's call deletes nothing; the own one frees the orders.
    EXPECT_EQ(del(saida() + "OrdColeta_Saida/" + std::to_string(outra) + "/" + std::to_string(m)), 404);
    EXPECT_EQ(vinculo(o2), m);
    EXPECT_EQ(del(saida() + "OrdColeta_Saida/" + e() + "/" + std::to_string(m)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_SAIDA WHERE ORDCOLETA_SAIDA_ID = ?", {Value{m}}), 0);
    EXPECT_EQ(vinculo(o2), -1);
    // Deleting the manifest releases its orders but does not delete them: all four are offered
    // again.
    EXPECT_EQ(buscaSaida(semFiltro()), (std::set<int64_t>{1, 2, 3, 4}));
}

TEST_F(Romaneios, ManifestSaveNeverTakesAnotherCompanysWork)
{
    const int64_t outra = novaEmpresa();
    const int64_t minha = ordem(1, {}, {10});
    const int64_t alheia = ordem(2, {}, {10}, outra);
    const int64_t antes = inteiro("SELECT COUNT(*) FROM ORDCOLETA_SAIDA");
    // The own order comes first in the list, so it may already have been handled when the foreign
    // one is met. The checks below demand that the refusal undoes the whole save: no manifest
    // stays and neither order is linked.
    EXPECT_EQ(post(saida() + "OrdColeta_Saida",
                   Json{{"ORDCOLETA_SAIDA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1}, {"OrdColeta", ordens({minha, alheia})}}),
              400);
    EXPECT_EQ(vinculo(alheia), -1);
    EXPECT_EQ(vinculo(minha), -1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_SAIDA"), antes);
    // Still one order: the refused row was not stored as a new order of this company either.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);

    // The same for a delivery manifest and another company's line.
    const int64_t m = pickup(Json{{"NUMERO", 1}, {"OrdColeta", ordens({minha})}});
    ASSERT_GT(m, 0);
    // The link makes the foreign order count as collected, so that its company is what sets its
    // line apart from the own one.
    executa("UPDATE ORDCOLETA SET ORDCOLETA_SAIDA_ID = 99999 WHERE ORDCOLETA_ID = ?", {Value{alheia}});
    EXPECT_EQ(post(entrega() + "OrdColeta_Entrega",
                   Json{{"ORDCOLETA_ENTREGA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1},
                        {"OrdColeta_Det", linhas({linhasDe(minha)[0], linhasDe(alheia)[0]})}}),
              400);
    EXPECT_EQ(vinculoLinha(linhasDe(alheia)[0]), -1);
    EXPECT_EQ(vinculoLinha(linhasDe(minha)[0]), -1);
    // Taking another company's line off a manifest does nothing.
    executa("UPDATE ORDCOLETA_DET SET ORDCOLETA_ENTREGA_ID = 5 WHERE ORDCOLETA_ID = ?", {Value{alheia}});
    EXPECT_EQ(srv_->get(entrega() + "Cancel_OrdColeta_Entrega_Det/" + e() + "/" + std::to_string(linhasDe(alheia)[0]))->status,
              404);
    EXPECT_EQ(vinculoLinha(linhasDe(alheia)[0]), 5);
}

TEST_F(Romaneios, RefusedRowAnswersThePartsTextAndTheField)
{
    const int64_t minha = ordem(1, {}, {10});
    const int64_t antes = inteiro("SELECT COUNT(*) FROM ORDCOLETA_ENTREGA");
    // Twenty-one digits, one more than the column takes according to the expected message.
    Json linha{{"ORDCOLETA_DET_ID", 0}, {"ORDCOLETA_ID", minha}, {"NUMERO_NF", std::string(21, '9')}, {"PESO", 1}};
    auto r = srv_->post(entrega() + "OrdColeta_Entrega",
                        Json{{"ORDCOLETA_ENTREGA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 1},
                             {"OrdColeta_Det", Json::array({linha})}}
                            .dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // The body is a JSON string, so it is parsed before the comparison. The message names the
    // field in words, not as the column NUMERO_NF.
    EXPECT_EQ(Json::parse(r->body),
              "Não foi possível gravar o registro. O campo Número nf aceita no máximo 20 caracteres.");
    // The manifest row must not remain when one of its lines is refused.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_ENTREGA"), antes);
}

TEST_F(Romaneios, LegsCarryElapsedTimeAndAddresses)
{
    const int64_t completo = destino("Completo", "Sala 2"), semCompl = destino("Sem complemento", nullptr),
                  vazio = destino("Complemento vazio", "");
    // A null tempo means no elapsed time is expected. origem is a mark, not an address: "prefixo"
    // expects the complement in the text, "vazio" an empty place between the commas.
    struct Caso {
        Json perna;
        Json tempo;
        Json origem;
    };
    const std::string endereco = "Av. Brasil, 100, Sala 2, Centro - ";
    // The times follow from the dates: 10:00:00 to 15:07:09 is 05:07:09; 08:00:00 to 10:30:15 the
    // next day is 24 hours plus 2:30:15, so 26:30:15; 01:00:00 on the 1st to 04:00:00 on the 6th
    // is 5 x 24 + 3 = 123 hours, shown as 12.
    const Caso casos[] = {
        {perna("01/12/2026", "10:00:00", "01/12/2026", "15:07:09", completo, completo), "05:07:09", "prefixo"},
        // A destination without a complement keeps its address, as an empty one.
        {perna("01/12/2026", "08:00:00", "02/12/2026", "10:30:15", semCompl, completo), "26:30:15", "vazio"},
        // 123 hours: only the first two digits of the hours are shown.
        {perna("01/12/2026", "01:00:00", "06/12/2026", "04:00:00", vazio, completo), "12:00:00", "vazio"},
        // A midnight time is stored as NULL, so the leg has no elapsed time.
        {perna("01/12/2026", "00:00:00", "01/12/2026", "03:00:00", completo, completo), nullptr, "prefixo"},
        // The last leg is sent without its arrival time.
        {perna("01/12/2026", "01:00:00", "06/12/2026", "", completo, completo), nullptr, "prefixo"},
    };
    const size_t n = std::size(casos);
    Json lista = Json::array();
    for (const auto& c : casos)
        lista.push_back(c.perna);
    // The key is removed altogether, which differs from sending it empty. This acts on the last
    // element, so the case without arrival time has to stay last in the table.
    lista.back().erase("HORA_CHEGADA");
    const int64_t m = pickup(Json{{"NUMERO", 1}, {"ContViagens", lista}});
    // The selection travels as an encoded JSON list of objects, each with one manifest key.
    Json legs = get(saida() + "Rel_OrdColeta_Saida_ContViagens/" + e() + "?ORDCOLETA_SAIDA_ID=" +
                    urlEncode(Json::array({Json{{"ORDCOLETA_SAIDA_ID", m}}}).dump()));
    ASSERT_EQ(legs.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(legs[i]["TEMPO_DECORRIDO"], casos[i].tempo);
        // rfind with position 0 finds the text at the very start or not at all, so it compares the
        // beginning. What follows the district comes from the municipality and is not compared.
        const Json& o = legs[i]["ENDERECO_ORIGEM"];
        if (casos[i].origem.is_null())
            EXPECT_TRUE(o.is_null()) << o;
        else if (casos[i].origem == "vazio")
            EXPECT_EQ(o.get<std::string>().rfind("Av. Brasil, 100, , Centro - ", 0), 0u) << o;
        else
            EXPECT_EQ(o.get<std::string>().rfind(endereco, 0), 0u) << o;
        EXPECT_EQ(legs[i]["PARTIDA"].is_null(), false);
        EXPECT_EQ(legs[i]["EMPRESAS_ID"], emp_);
    }
    // "[]": every pickup leg of the company, not a plain trip nor another company's.
    executa("INSERT INTO CONT_VIAGENS (CONT_VIAGENS_ID, EMPRESAS_ID, ORDCOLETA_SAIDA_ID) VALUES (0, ?, 0)", {Value{emp_}});
    executa("INSERT INTO CONT_VIAGENS (CONT_VIAGENS_ID, EMPRESAS_ID, ORDCOLETA_ENTREGA_ID) VALUES (0, ?, 5)",
            {Value{emp_}});
    executa("INSERT INTO CONT_VIAGENS (CONT_VIAGENS_ID, EMPRESAS_ID, ORDCOLETA_SAIDA_ID) VALUES (0, ?, ?)",
            {Value{novaEmpresa()}, Value{m}});
    EXPECT_EQ(get(saida() + "Rel_OrdColeta_Saida_ContViagens/" + e() + "?ORDCOLETA_SAIDA_ID=" + urlEncode("[]")).size(),
              n);
}

TEST_F(Romaneios, LastManifestOfAVehicleAndNextNumber)
{
    // With no manifest stored the next number is 1; after the four saved below it is 5.
    EXPECT_EQ(get(saida() + "Retorna_MaxNumeroOrdColeta_Saida/" + e()), Json::parse(R"({"result":[1]})"));
    EXPECT_EQ(get(entrega() + "Retorna_MaxNumeroOrdColeta_Entrega/" + e()), Json::parse(R"({"result":[1]})"));
    struct Caso {
        int numero;
        const char* data;
        const char* hora;
        int veiculo;
    };
    // Number 2 is the last one of vehicle 501: number 3 has the same date but an earlier time,
    // although it is saved later. Taking the highest key or number would answer 3. Number 4 is
    // later still, but belongs to another vehicle.
    const Caso casos[] = {{1, "01/03/2026", "10:00:00", 501}, {2, "05/03/2026", "17:30:00", 501},
                          {3, "05/03/2026", "08:00:00", 501}, {4, "09/03/2026", "08:00:00", 502}};
    for (const auto& c : casos) {
        // The trailer keys derive from the number, so 20 and 200 in the answer prove that they
        // come from manifest 2.
        Json corpo{{"NUMERO", c.numero}, {"DATA_SAIDA", c.data}, {"HORA_SAIDA", c.hora}, {"VEICULOSASSOC_ID", c.veiculo},
                   {"CARRETA_PRIMARIA_ID", c.numero * 10}, {"CARRETA_SECUNDARIA_ID", c.numero * 100}};
        pickup(corpo);
        delivery(corpo);
    }
    for (const auto& [classe, metodo] : {std::pair{saida(), "BuscarUltConfVeiculos_Saida"},
                                         std::pair{entrega(), "BuscarUltConfVeiculos_Entrega"}}) {
        Json r = get(classe + metodo + "/" + e() + "/501");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["NUMERO"], 2);
        EXPECT_EQ(r[0]["CARRETA_PRIMARIA_ID"], 20);
        EXPECT_EQ(r[0]["CARRETA_SECUNDARIA_ID"], 200);
        // A vehicle without manifests is answered with one empty row, not with an empty list.
        Json nenhum = get(classe + metodo + "/" + e() + "/777");
        ASSERT_EQ(nenhum.size(), 1u);
        EXPECT_TRUE(nenhum[0]["NUMERO"] == 0 || nenhum[0]["NUMERO"].is_null());
    }
    EXPECT_EQ(get(saida() + "Retorna_MaxNumeroOrdColeta_Saida/" + e()), Json::parse(R"({"result":[5]})"));
}

TEST_F(Romaneios, PickupReportRowsPerManifestOrderAndLine)
{
    const int64_t rem = novoCliente(emp_, "Remetente Rel", {endereco("Rua Rel", principal())});
    // One order with two lines on the first manifest and none on the other two, so the reports
    // show both kinds of row.
    const int64_t o1 = ordem(1, {{"REMETENTE_ID", rem}}, {10, 20});
    const int64_t m1 = pickup(Json{{"NUMERO", 1}, {"OrdColeta", ordens({o1})}});
    const int64_t m2 = pickup(Json{{"NUMERO", 2}});
    const int64_t m3 = pickup(Json{{"NUMERO", 3}});
    const std::string rel = saida() + "Rel_OrdColeta_Saida/" + e() + "?ORDCOLETA_SAIDA_ID=";
    Json dois = get(rel + urlEncode(Json::array({Json{{"ORDCOLETA_SAIDA_ID", m1}}, Json{{"ORDCOLETA_SAIDA_ID", m2}}}).dump()));
    // Two rows for the first manifest, one per line of its order, and one for the second, which
    // has no order.
    ASSERT_EQ(dois.size(), 3u);
    EXPECT_EQ(dois[0]["ORDCOLETA_SAIDA_ID"], m1);
    EXPECT_EQ(dois[0]["NUMERO_ORDEM"], 1);
    // The sender has no internal code yet: its place stays empty; a manifest
    // without orders has no sender text at all.
    EXPECT_EQ(dois[0]["REMETENTE_TXT"], " - Remetente Rel");
    EXPECT_TRUE(dois[0]["DESTINATARIO_TXT"].is_null());
    EXPECT_TRUE(dois[2]["REMETENTE_TXT"].is_null());
    EXPECT_EQ(dois[0]["ENDERECO_ORIGEM"].get<std::string>().rfind("Rua Rel, 10, Sala 1, Centro - ", 0), 0u);
    // An address without a complement still prints; a manifest without orders has none.
    executa("UPDATE ENDERECO SET COMPLEMENTO = NULL WHERE CLIENTES_ID = ?", {Value{rem}});
    const Json semComplemento =
        get(rel + urlEncode(Json::array({Json{{"ORDCOLETA_SAIDA_ID", m1}}, Json{{"ORDCOLETA_SAIDA_ID", m2}}}).dump()));
    EXPECT_EQ(semComplemento[0]["ENDERECO_ORIGEM"].get<std::string>().rfind("Rua Rel, 10, , Centro - ", 0), 0u)
        << semComplemento[0]["ENDERECO_ORIGEM"];
    EXPECT_TRUE(semComplemento[2]["ENDERECO_ORIGEM"].is_null());
    EXPECT_EQ(dois[2]["ORDCOLETA_SAIDA_ID"], m2);
    EXPECT_TRUE(dois[2]["ORDCOLETA_ID"] == 0 || dois[2]["ORDCOLETA_ID"].is_null());
    // An empty selection means all manifests of the company: 2 + 1 + 1 rows.
    EXPECT_EQ(get(rel + urlEncode("[]")).size(), 4u);
    executa("UPDATE CLIENTES SET ID_INTERNO = 7 WHERE CLIENTES_ID = ?", {Value{rem}});
    // Once the sender has an internal code, it fills the place before the dash.
    EXPECT_EQ(get(rel + urlEncode("[]"))[0]["REMETENTE_TXT"], "7 - Remetente Rel");
    EXPECT_EQ(get(rel + urlEncode(Json::array({Json{{"ORDCOLETA_SAIDA_ID", m3}}}).dump())).size(), 1u);
    // A selection longer than an IN list of the engine takes (1500 keys).
    Json muitos = Json::array();
    // Of the 2000 keys, the one in the middle is m3 and the rest are far above the keys in use.
    // Finding it shows that the long selection is neither refused nor cut at its start.
    for (int64_t i = 0; i < 2000; ++i)
        muitos.push_back(Json{{"ORDCOLETA_SAIDA_ID", i == 1000 ? m3 : 90000000 + i}});
    Json so3 = get(rel + urlEncode(muitos.dump()));
    ASSERT_EQ(so3.size(), 1u);
    EXPECT_EQ(so3[0]["ORDCOLETA_SAIDA_ID"], m3);
    EXPECT_EQ(get(saida() + "Rel_OrdColeta_Saida_ContViagens/" + e() + "?ORDCOLETA_SAIDA_ID=" + urlEncode(muitos.dump()))
                  .is_array(),
              true);
    // Leaving the selection out is not the same as sending an empty one: the answer has no
    // content.
    EXPECT_EQ(srv_->get(saida() + "Rel_OrdColeta_Saida/" + e())->status, 204);
}

TEST_F(Romaneios, PickupSearchFiltersReadInTheOrderSent)
{
    const auto aberta = itemCombo("Aberta", "VeicAssoc_TipoCarroceria");
    const auto sider = itemCombo("Sider", "VeicAssoc_TipoCarroceria");
    const auto na = itemCombo("Não aplicável", "VeicAssoc_TipoCarroceria");
    // A municipality in another state than municipality 1, so that the state and municipality
    // filters can tell sender S4 from the others.
    const int64_t outroMun = inteiro("SELECT MIN(MUNICIPIOS_ID) FROM MUNICIPIOS WHERE ESTADOS_ID <>"
                                     " (SELECT ESTADOS_ID FROM MUNICIPIOS WHERE MUNICIPIOS_ID = 1)");
    const int64_t outraUF = inteiro("SELECT ESTADOS_ID FROM MUNICIPIOS WHERE MUNICIPIOS_ID = ?", {Value{outroMun}});
    Json flores = endereco("Rua das Flores", principal());
    flores["CEP"] = "12345678";
    const int64_t s1 = novoCliente(emp_, "S1", {flores});
    // The address is inactive, and order 4 of this sender is in none of the expected results. S3
    // has no address at all, yet its order 3 is found when nothing filters by place.
    const int64_t s2 = novoCliente(emp_, "S2", {endereco("Rua Inativa", principal(), "N")});
    const int64_t s3 = novoCliente(emp_, "S3", {});
    Json longe = endereco("Rua Longe", principal());
    longe["MUNICIPIOS_ID"] = outroMun;
    const int64_t s4 = novoCliente(emp_, "S4", {longe});
    ordem(1, {{"REMETENTE_ID", s1}, {"ITEMSCOMBO_TIPO_CARR", aberta}}, {500});
    ordem(2, {{"REMETENTE_ID", s1}, {"ITEMSCOMBO_TIPO_CARR", sider}}, {1000, 500});
    ordem(3, {{"REMETENTE_ID", s3}, {"ITEMSCOMBO_TIPO_CARR", na}});
    ordem(4, {{"REMETENTE_ID", s2}, {"ITEMSCOMBO_TIPO_CARR", na}}, {1});
    ordem(5, {{"REMETENTE_ID", s4}}, {800});
    const int64_t o6 = ordem(6, {{"REMETENTE_ID", s1}}, {1});
    // Order 6 goes on a manifest and order 7 belongs to another company. Both must be missing from
    // the results below, even where their sender matches.
    pickup(Json{{"NUMERO", 1}, {"OrdColeta", ordens({o6})}});
    ordem(7, {{"REMETENTE_ID", s1}}, {1}, novaEmpresa());

    // Changes a single field of the empty search, so each case tests one position.
    auto com = [](int pos, const std::string& v) {
        auto f = semFiltro();
        f[static_cast<size_t>(pos)] = v;
        return f;
    };
    auto arr = [](const std::string& chave, std::vector<int64_t> ids) {
        Json a = Json::array();
        for (auto id : ids)
            a.push_back(Json{{chave, std::to_string(id)}});
        return a.dump();
    };
    struct Caso {
        const char* nome;
        std::vector<std::string> filtros;
        std::set<int64_t> numeros;
    };
    // Weight and volume sit in positions 7 and 8 and are limits on the whole order.
    auto capacidade = [](const std::string& p, const std::string& v) {
        auto f = semFiltro();
        f[7] = p;
        f[8] = v;
        return f;
    };
    // Order 2 weighs 1000 + 500 = 1500, so a limit of 1000 leaves orders 1 (500) and 5 (800); its
    // two lines of volume 1 just fit a limit of 2. Order 3 has no lines and drops out under a
    // capacity, but a negative weight turns that filter off and it returns. Asking for Sider also
    // finds the "Não aplicável" order 3, not the other way round. "2345" matches inside 12345678.
    const Caso casos[] = {
        {"none", semFiltro(), {1, 2, 3, 5}},
        {"one number out", com(0, arr("NUMERO", {1})), {2, 3, 5}},
        {"two numbers out", com(0, arr("NUMERO", {1, 3})), {2, 5}},
        {"one sender", com(1, arr("REMETENTE_ID", {s1})), {1, 2}},
        {"two senders", com(1, arr("REMETENTE_ID", {s1, s4})), {1, 2, 5}},
        {"state", com(2, arr("UF_REMETENTE_ID", {outraUF})), {5}},
        {"municipality", com(3, arr("MUNICIPIOS_REMETENTE_ID", {1})), {1, 2}},
        {"street trimmed", com(4, "  Flores "), {1, 2}},
        {"street N", com(4, "N"), {1, 2, 3, 5}},
        {"postal code", com(5, "2345"), {1, 2}},
        {"district", com(6, "Centro"), {1, 2, 5}},
        {"body Sider", com(9, std::to_string(sider)), {2, 3}},
        {"body not applicable", com(9, std::to_string(na)), {3}},
        {"weight 1000", capacidade("1000,00", "0,00"), {1, 5}},
        {"weight and volume", capacidade("1000,00", "1,5"), {1, 5}},
        {"volume 2", capacidade("0", "2"), {1, 2, 5}},
        {"negative weight", capacidade("-50", "20"), {1, 2, 3, 5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(buscaSaida(c.filtros), c.numeros);
    }
    // Fewer than ten fields, or a list that is not one, is refused.
    auto r = srv_->get(saida() + "Filtrar_OrdColeta_Saida/" + e() + filtros({"[]", "[]"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // An object where a list is expected, with all ten fields present, so the count is not the
    // cause of the refusal.
    r = srv_->get(saida() + "Filtrar_OrdColeta_Saida/" + e() + filtros(com(1, "{}")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    // With no fields at all the answer is 204, while too few of them give 400.
    EXPECT_EQ(srv_->get(saida() + "Filtrar_OrdColeta_Saida/" + e())->status, 204);
}

TEST_F(Romaneios, DeliveryManifestTakesLinesOfCollectedOrders)
{
    const int64_t dest = novoCliente(emp_, "Destinatario E", {endereco("Rua Entrega", principal())});
    // The third order goes on no pickup manifest, so its line must never be offered for delivery.
    const int64_t a = ordem(1, {}, {10, 20, 30}), b = ordem(2, {}, {40}), livre = ordem(3, {}, {50});
    executa("UPDATE ORDCOLETA_DET SET DESTINATARIO_ID = ?", {Value{dest}});
    pickup(Json{{"NUMERO", 1}, {"OrdColeta", ordens({a, b})}});
    auto la = linhasDe(a), lb = linhasDe(b);
    // The delivery search takes the same ten fields but answers lines, so the results are compared
    // by line key.
    auto buscaE = [&](const std::vector<std::string>& f) {
        return busca("TfSMOrdColeta_Entrega", "Filtrar_OrdColeta_Entrega", f, "ORDCOLETA_DET_ID");
    };
    // Only lines of collected orders are offered.
    EXPECT_EQ(buscaE(semFiltro()), (std::set<int64_t>{la[0], la[1], la[2], lb[0]}));
    // The capacity is compared with each line's own weight.
    auto peso = semFiltro();
    // With a limit of 25 the lines of 10 and 20 fit and those of 30 and 40 do not. Order 1 weighs
    // 60 in all, so a comparison by order would find nothing.
    peso[7] = "25,00";
    EXPECT_EQ(buscaE(peso), (std::set<int64_t>{la[0], la[1]}));

    // Takes lines of two orders and leaves one line of the first behind: an order can be delivered
    // in parts.
    const int64_t m = delivery(Json{{"NUMERO", 1}, {"OrdColeta_Det", linhas({la[0], la[1], lb[0]})},
                                    {"ContViagens", Json::array({perna("01/12/2026", "08:00:00", "01/12/2026", "09:00:00")})}});
    for (auto l : {la[0], la[1], lb[0]})
        EXPECT_EQ(vinculoLinha(l), m);
    EXPECT_EQ(vinculoLinha(la[2]), -1);
    // The delivery link sits on the line, so the pickup link of its order must be unchanged. The
    // company has a single pickup manifest, which makes the subject of this query unique.
    EXPECT_EQ(vinculo(a), inteiro("SELECT ORDCOLETA_SAIDA_ID FROM ORDCOLETA_SAIDA WHERE EMPRESAS_ID = ?", {Value{emp_}}));
    EXPECT_EQ(pernas("ORDCOLETA_ENTREGA_ID", m), 1);
    EXPECT_EQ(buscaE(semFiltro()), (std::set<int64_t>{la[2]}));
    (void)livre;

    // A free line whose invoice number is one already on the manifest is left out.
    const std::string nf = texto("SELECT NUMERO_NF FROM ORDCOLETA_DET WHERE ORDCOLETA_DET_ID = ?", {Value{la[2]}});
    auto f = semFiltro();
    // Position 0 holds invoice numbers here, where the pickup search takes order numbers. The last
    // free line is the third of order 1, with number 102, so nothing remains.
    f[0] = Json::array({Json{{"NUMERO_NF", nf}}}).dump();
    EXPECT_TRUE(buscaE(f).empty());

    Json det = get(entrega() + "OrdColeta_Entrega_Detalhes/" + e() + "/" + std::to_string(m));
    ASSERT_EQ(det.size(), 1u);
    ASSERT_EQ(det[0]["OrdColeta_Det"].size(), 3u);
    EXPECT_EQ(det[0]["OrdColeta_Det"][0]["VINCULADO_RE"], "Sim");
    ASSERT_EQ(det[0]["ContViagens"].size(), 1u);

    Json rel = get(entrega() + "Rel_OrdColeta_Entrega/" + e() + "?ORDCOLETA_ENTREGA_ID=" + urlEncode("[]"));
    // One row per line on the manifest, from both orders.
    ASSERT_EQ(rel.size(), 3u);
    EXPECT_EQ(rel[0]["ORDCOLETA_ENTREGA_ID"], m);
    EXPECT_EQ(rel[0]["ORDCOLETA_ID"], a);

    EXPECT_EQ(srv_->get(entrega() + "Cancel_OrdColeta_Entrega_Det/" + e() + "/" + std::to_string(la[0]))->status, 200);
    EXPECT_EQ(vinculoLinha(la[0]), -1);
    // The released line is offered again beside the one that was never taken.
    EXPECT_EQ(buscaE(semFiltro()), (std::set<int64_t>{la[0], la[2]}));
    Json lista = get(base("TfSMOrdColeta") + "OrdColeta_Detalhes/" + e() + "/" + std::to_string(a));
    // The order's own detail shows the release too: its first line is no longer marked as linked.
    EXPECT_EQ(lista[0]["OrdColeta_Det"][0]["VINCULADO_RE"], "Não");
}

} // namespace
