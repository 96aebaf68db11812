// CT-e OS records and the payment-of-the-transport-operation events of an
// MDF-e over REST: the CT-e OS list with its filters by position, details,
// clone and stored XML; the events with their payments nested, the stored
// registrations and the payment deletes of the caller's company.
#include "ApoioCTe.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Stores CT-e OS documents and payment events through REST, reads them back, and checks by SQL
// what saves, clones and deletes leave in the tables. Every test works in a new company made by
// SetUp, so lists and counts by company start empty. Bodies come from a builder with fixed detail
// rows, a common post helper answers the new key, and a direct insert gives a document its number
// and state letter. That number must be in place before a test reads a list by state or tries a
// change the letter may forbid.
class Documentos : public CTeTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string os() { return base("TfSMCTeOS"); }
    static std::string pg() { return base("TfSMPg_Oper_MDFe"); }
    int64_t emp_ = 0;

    // Posts the body and reads the new key from the first object of the answer, where it stands as
    // text under the name in chave. A failed request is recorded as a test failure and gives 0,
    // since a function that returns a value cannot use ASSERT; the test goes on, so callers that
    // depend on the key check it.
    static int64_t grava(const std::string& caminho, const Json& corpo, const std::string& chave)
    {
        auto r = srv_->post(caminho, corpo.dump());
        // The result is tested first because it is empty when the server gave no response, and
        // then has no status or body to read.
        if (!r || r->status != 200) {
            ADD_FAILURE() << (r ? r->body : std::string("sem resposta"));
            return 0;
        }
        return std::stoll(Json::parse(r->body).at(0).at(chave).get<std::string>());
    }
    // A new document with two instalments, one insurance row and one route state. The negative
    // keys mark detail rows not yet stored.
    Json cteOS(Json extra = Json::object()) const
    {
        Json c{{"CONHECIMENTO_OS_ID", 0},
               {"EMPRESAS_ID", emp_},
               {"SERIE", "1"},
               {"VAL_TOTPREST", "800,00"},
               {"CTeOSDuplicata", Json::array({{{"DUPLICATA_OS_ID", -1}, {"NUM_DUPLICATA", "1"}, {"VALOR", "400,00"}},
                                               {{"DUPLICATA_OS_ID", -2}, {"NUM_DUPLICATA", "2"}, {"VALOR", "400,00"}}})},
               {"CTeOSSeguro", Json::array({{{"SEGURO_OS_ID", -1}, {"NOME_SEGURADORA", "Seg"}, {"APOLICE", "P1"}}})},
               {"CTeOSInfPercurso", Json::array({{{"INFPERCURSO_OS_ID", -1}, {"ESTADOS_ID", 17}}})}};
        // Entries of extra replace whole top-level values: a detail array given there takes the
        // place of the default one and is not merged with it.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c[it.key()] = it.value();
        return c;
    }
    int64_t salvaOS(const Json& c) const { return grava(os() + "CTeOS", c, "CONHECIMENTO_OS_ID"); }
    // Writes the number row straight into the table, so a test can put a document into any state
    // without going through a transmission.
    void numeraOS(int64_t id, int numero, const std::string& letra, int64_t ambiente = 0) const
    {
        executa("INSERT INTO CONHECIMENTO_NUM_OS (CONHECIMENTO_NUM_OS_ID, EMPRESAS_ID, CONHECIMENTO_OS_ID, NUMERO,"
                " C_STATUS, AMBIENTE) VALUES (0, ?, ?, ?, ?, ?)",
                {Value{emp_}, Value{id}, Value{int64_t{numero}}, Value{letra}, Value{ambiente}});
    }
};

TEST_F(Documentos, CTeOSListReadsVehicleDriverAndTakerFiltersByPosition)
{
    // The three documents overlap on purpose: a and b share driver 601, a and c share taker 701,
    // and each vehicle belongs to one document. A filter applied to the wrong column therefore
    // gives a different set.
    const int64_t a = salvaOS(cteOS({{"VEICULOSASSOC_ID", 501}, {"MOTORISTAS_ID", 601}, {"TOMADOR_ID", 701}}));
    const int64_t b = salvaOS(cteOS({{"VEICULOSASSOC_ID", 502}, {"MOTORISTAS_ID", 601}}));
    const int64_t c = salvaOS(cteOS({{"TOMADOR_ID", 701}}));
    // This document's number row has AMBIENTE 99, and no case expects it, not even the unfiltered
    // one. Document c has no number row at all and is still listed.
    const int64_t outroAmbiente = salvaOS(cteOS());
    numeraOS(a, 1, "A");
    numeraOS(b, 2, "C");
    numeraOS(outroAmbiente, 3, "A", 99);
    // Builds one filter value, a URL-encoded array of objects such as [{"VEICULOSASSOC_ID":502}];
    // several ids widen the match.
    auto f = [](const char* campo, std::vector<int64_t> ids) {
        Json j = Json::array();
        for (auto id : ids)
            j.push_back({{campo, id}});
        return urlEncode(j.dump());
    };
    // An empty array filters nothing but holds its place. Without it the driver filter would come
    // first and be read as the vehicle filter.
    const std::string vazio = urlEncode("[]");
    const std::string l = os() + "CTeOS/" + e() + "/";
    struct Caso {
        const char* nome;
        std::string caminho;
        std::vector<int64_t> ids;
    };
    // The parameter names differ between cases because only the position counts: vehicle, driver,
    // taker. The first path number after the company picks the state: 1 gives the document with
    // letter "A", 2 the one with "C", 0 all. In the last two cases "xyz" drops only the vehicle
    // filter, so driver 601 still gives a and b, while "{}" stops the reading, so driver 9, which
    // would match nothing, is not applied.
    const std::vector<Caso> casos{
        {"all", l + "0/0/0", {a, b, c}},
        {"authorised", l + "1/0/0", {a}},
        {"cancelled", l + "2/0/0", {b}},
        {"one vehicle", l + "0/0/0?z=" + f("VEICULOSASSOC_ID", {502}), {b}},
        {"two vehicles", l + "0/0/0?z=" + f("VEICULOSASSOC_ID", {501, 502}), {a, b}},
        {"driver second", l + "0/0/0?z=" + vazio + "&a=" + f("MOTORISTAS_ID", {601}), {a, b}},
        {"taker third", l + "0/0/0?z=" + vazio + "&y=" + vazio + "&b=" + f("TOMADOR_ID", {701}), {a, c}},
        {"not JSON leaves only its own off", l + "0/0/0?z=xyz&y=" + f("MOTORISTAS_ID", {601}), {a, b}},
        {"not an array ends the filters", l + "0/0/0?z=" + urlEncode("{}") + "&y=" + f("MOTORISTAS_ID", {9}),
         {a, b, c}},
    };
    for (const auto& k : casos) {
        // Rows with key 0 are left out, as they stand for no document. The vectors are compared in
        // order, so the list must also come sorted as expected.
        std::vector<int64_t> ids;
        for (const auto& r : get(k.caminho))
            if (r["CONHECIMENTO_OS_ID"] != 0)
                ids.push_back(n(r["CONHECIMENTO_OS_ID"]));
        EXPECT_EQ(ids, k.ids) << k.nome;
    }
}

TEST_F(Documentos, CTeOSDetailsSaveAndCloneKeepEveryGroup)
{
    const int64_t id = salvaOS(cteOS());
    ASSERT_GT(id, 0);
    Json d = get(os() + "CTeOS_Detalhes/" + e() + "/" + std::to_string(id))[0];
    EXPECT_EQ(d["VAL_TOTPREST"], "800,00");
    // No number row was written for this document, so NUMERO reads 0.
    EXPECT_EQ(d["NUMERO"], 0);
    EXPECT_EQ(d["CTeOSDuplicata"].size(), 2u);
    // Only ESTADOS_ID 17 was sent; the state's letters are joined in on reading.
    EXPECT_EQ(d["CTeOSInfPercurso"][0]["UF_PERCURSO"], "MG");
    // An empty group still holds one row with key 0, so its size does not tell whether it has
    // data.
    EXPECT_EQ(d["CTeOSCompValPrest"][0]["COMP_VALPREST_OS_ID"], 0);   // an empty group
    // A save without detail arrays keeps the rows; joined columns are not written.
    Json cab{{"CONHECIMENTO_OS_ID", id}, {"EMPRESAS_ID", emp_}, {"SERIE", "5"}, {"UF_PERCURSO", "XX"},
             {"NOME_TOMADOR", "nada"}};
    ASSERT_EQ(put(os() + "CTeOS/1", cab), 200);
    EXPECT_EQ(conta("DUPLICATA_OS", "CONHECIMENTO_OS_ID", id), 2);
    // The clone: new header and new rows, the source unchanged.
    EXPECT_EQ(get(os() + "ClonarCTeOS/" + e() + "/" + std::to_string(id)), (Json{{"result", {true}}}));
    // The clone call answers only true, so the copy is found as the highest key of this company.
    const int64_t copia = inteiro("SELECT MAX(CONHECIMENTO_OS_ID) FROM CONHECIMENTO_OS WHERE EMPRESAS_ID = ?",
                                  {Value{emp_}});
    // If nothing had been copied, MAX would give the source itself and the checks below would
    // compare it with itself.
    ASSERT_NE(copia, id);
    // "5" comes from the save just before, so the clone copies the stored state and not the one
    // first posted.
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO_OS WHERE CONHECIMENTO_OS_ID = ?", {Value{copia}}), "5");
    EXPECT_EQ(conta("DUPLICATA_OS", "CONHECIMENTO_OS_ID", copia), 2);
    EXPECT_EQ(conta("SEGURO_OS", "CONHECIMENTO_OS_ID", copia), 1);
    EXPECT_EQ(conta("DUPLICATA_OS", "CONHECIMENTO_OS_ID", id), 2);
    EXPECT_EQ(get(os() + "ClonarCTeOS/" + e() + "/987654"), (Json{{"result", {false}}}));
    // Detail delete only by the owner company; then the document with its rows.
    const int64_t dup = n(d["CTeOSDuplicata"][0]["DUPLICATA_OS_ID"]);
    // Here the detail key comes before the company, the reverse of the document paths.
    EXPECT_EQ(getStatus(os() + "Cancel_CTeOSDuplicata/" + std::to_string(dup) + "/" + std::to_string(novaEmpresa())), 404);
    EXPECT_EQ(conta("DUPLICATA_OS", "DUPLICATA_OS_ID", dup), 1);
    get(os() + "Cancel_CTeOSDuplicata/" + std::to_string(dup) + "/" + e());
    EXPECT_EQ(conta("DUPLICATA_OS", "DUPLICATA_OS_ID", dup), 0);
    EXPECT_EQ(del(os() + "CTeOS/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(conta("CONHECIMENTO_OS", "CONHECIMENTO_OS_ID", id), 0);
    // The insurance row was not deleted on its own, so its absence shows that the document takes
    // its detail rows along.
    EXPECT_EQ(conta("SEGURO_OS", "CONHECIMENTO_OS_ID", id), 0);
    // Stored XML of a state never stored: the empty answer.
    EXPECT_EQ(get(os() + "BuscaXML_Cancelado/" + e() + "/" + std::to_string(copia))[0]["NUMERO"], 0);
}

// Detail rows the user deleted travel with the save, only under the CT-e OS
// saved; one that holds a pool letter other than "D" keeps its rows, by the
// save and by the single delete.
TEST_F(Documentos, CTeOSDetailDeletesTravelWithTheSaveWhileItMayChange)
{
    const int64_t id = salvaOS(cteOS());
    const int64_t outro = salvaOS(cteOS());
    Json d = get(os() + "CTeOS_Detalhes/" + e() + "/" + std::to_string(id))[0];
    const int64_t dup = n(d["CTeOSDuplicata"][1]["DUPLICATA_OS_ID"]);
    const int64_t seg = n(d["CTeOSSeguro"][0]["SEGURO_OS_ID"]);
    const int64_t alheia =
        n(get(os() + "CTeOS_Detalhes/" + e() + "/" + std::to_string(outro))[0]["CTeOSDuplicata"][0]["DUPLICATA_OS_ID"]);
    // Excluidos maps a detail group to the keys to delete. The key alheia belongs to the other
    // document: it is passed over without failing the save, and the remaining deletes still
    // happen.
    const Json cab{{"CONHECIMENTO_OS_ID", id},
                   {"EMPRESAS_ID", emp_},
                   {"SERIE", "5"},
                   {"Excluidos", {{"CTeOSDuplicata", {dup, alheia}}, {"CTeOSSeguro", {seg}}}}};
    ASSERT_EQ(put(os() + "CTeOS/1", cab), 200);
    EXPECT_EQ(conta("DUPLICATA_OS", "CONHECIMENTO_OS_ID", id), 1);
    EXPECT_EQ(conta("DUPLICATA_OS", "DUPLICATA_OS_ID", alheia), 1);   // another CT-e OS's row stays
    EXPECT_EQ(conta("SEGURO_OS", "CONHECIMENTO_OS_ID", id), 0);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO_OS WHERE CONHECIMENTO_OS_ID = ?", {Value{id}}), "5");

    struct Caso {
        const char* letra;
        bool alteravel;
    };
    int numero = 30;
    for (const Caso& k : {Caso{"U", false}, Caso{"A", false}, Caso{"C", false}, Caso{"D", true}}) {
        SCOPED_TRACE(k.letra);
        // Each letter gets a fresh document, because the "D" case really deletes rows.
        const int64_t doc = salvaOS(cteOS());
        numeraOS(doc, ++numero, k.letra);
        Json c = get(os() + "CTeOS_Detalhes/" + e() + "/" + std::to_string(doc))[0];
        // Two rows are used so that each way of deleting has its own: a goes with the save, b with
        // the single delete. One result cannot hide the other.
        const int64_t a = n(c["CTeOSDuplicata"][0]["DUPLICATA_OS_ID"]);
        const int64_t b = n(c["CTeOSDuplicata"][1]["DUPLICATA_OS_ID"]);
        const Json corpo{{"CONHECIMENTO_OS_ID", doc}, {"EMPRESAS_ID", emp_}, {"SERIE", "6"},
                         {"Excluidos", {{"CTeOSDuplicata", {a}}}}};
        EXPECT_EQ(put(os() + "CTeOS/1", corpo), k.alteravel ? 200 : 400);
        EXPECT_EQ(conta("DUPLICATA_OS", "DUPLICATA_OS_ID", a), k.alteravel ? 0 : 1);
        EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO_OS WHERE CONHECIMENTO_OS_ID = ?", {Value{doc}}),
                  k.alteravel ? "6" : "1");   // a refused save writes nothing
        // The client is called directly because both the status and the body of a refusal are
        // wanted.
        auto r = srv_->get(os() + "Cancel_CTeOSDuplicata/" + std::to_string(b) + "/" + e());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.alteravel ? 200 : 400) << r->body;
        EXPECT_EQ(conta("DUPLICATA_OS", "DUPLICATA_OS_ID", b), k.alteravel ? 0 : 1);
    }
}

TEST_F(Documentos, PaymentEventsNestTheirInstalmentsAndComponents)
{
    // Builds a payment with the given number of instalments and one component. The CPF is repeated
    // in DESC_COMP, so a component read back can be matched to its payment.
    auto pagamento = [&](int64_t chave, const std::string& cpf, int parcelas) {
        Json prazos = Json::array();
        // The temporary keys start again at -1 in every payment, so only the nesting tells which
        // payment an instalment belongs to.
        for (int i = 1; i <= parcelas; ++i)
            prazos.push_back({{"PG_OPER_INFPRAZO_ID", -i}, {"NUM_PARCELA", i}, {"VAL_PARCELA", "100,00"}});
        return Json{{"PG_OPER_INFPAG_ID", chave}, {"EMPRESAS_ID", emp_}, {"TIPO_PESSOA", "F"}, {"CPF", cpf},
                    {"VAL_CONTRATO", "300,00"}, {"Pg_Oper_InfPrazo", prazos},
                    {"Pg_Oper_Comp", Json::array({{{"PG_OPER_COMP_ID", -1}, {"DESC_COMP", cpf}}})}};
    };
    Json evento{{"PG_OPER_MDFE_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", 12}, {"QTD_VIAGENS", 2},
                {"Pg_Oper_InfPag", Json::array({pagamento(-1, "52998224725", 2), pagamento(-2, "12345678909", 1),
                                                // a key of no row: skipped with its rows
                                                pagamento(987654, "11144477735", 1)})},
                {"Pg_Oper_MDFe_XML", Json::array({{{"PG_OPER_MDFE_XML_ID", -1}, {"ARQ_XML", "<nao/>"}}})}};
    const int64_t id = grava(pg() + "Pg_Oper_MDFe", evento, "PG_OPER_MDFE_ID");
    ASSERT_GT(id, 0);
    Json d = get(pg() + "Pg_Oper_MDFe_Detalhes/" + e() + "/" + std::to_string(id))[0];
    // Three payments were sent and two are stored; the one with key 987654 matches no row.
    ASSERT_EQ(d["Pg_Oper_InfPag"].size(), 2u);
    for (const auto& [i, cpf, parcelas] : {std::tuple{0, "52998224725", 2u}, std::tuple{1, "12345678909", 1u}}) {
        const Json& p = d["Pg_Oper_InfPag"][i];
        EXPECT_EQ(p["CNPJ_CPF"], cpf);
        EXPECT_EQ(p["PESSOA_F_J"], "Fisica");
        ASSERT_EQ(p["Pg_Oper_InfPrazo"].size(), parcelas);
        // Each instalment must carry the stored key of the payment around it, not the negative one
        // sent.
        for (const auto& pr : p["Pg_Oper_InfPrazo"])
            EXPECT_EQ(pr["PG_OPER_INFPAG_ID"], p["PG_OPER_INFPAG_ID"]);
        EXPECT_EQ(p["Pg_Oper_Comp"][0]["DESC_COMP"], cpf);
    }
    // The stored registrations are read only.
    EXPECT_EQ(conta("PG_OPER_MDFE_XML", "PG_OPER_MDFE_ID", id), 0);
    // The manifest's own payment group does not show the event's rows.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PG_OPER_INFPAG WHERE PG_OPER_MDFE_ID = ?", {Value{id}}), 2);

    // The registration, stored twice: two XML rows and the second state.
    const std::string reg = pg() + "Pg_Oper_MDFe_GravaXML_Encerrado/" + e() + "/" + std::to_string(id) + "/E/";
    EXPECT_EQ(get(reg + "Primeiro/" + urlEncode("<a/>")), (Json{{"result", {true}}}));
    EXPECT_EQ(post(pg() + "Pg_Oper_MDFe_GravaXML_Encerrado/" + e() + "/" + std::to_string(id),
                   Json::array({"E", "Evento registrado", "<evento>2</evento>"})),
              200);
    EXPECT_EQ(conta("PG_OPER_MDFE_XML", "PG_OPER_MDFE_ID", id), 2);
    // The second again (its answer lost, the client's kept store repeats it): nothing added.
    EXPECT_EQ(post(pg() + "Pg_Oper_MDFe_GravaXML_Encerrado/" + e() + "/" + std::to_string(id),
                   Json::array({"E", "Evento registrado", "<evento>2</evento>"})),
              200);
    EXPECT_EQ(conta("PG_OPER_MDFE_XML", "PG_OPER_MDFE_ID", id), 2);
    Json lista = get(pg() + "Pg_Oper_MDFe/" + e());
    ASSERT_EQ(lista.size(), 1u);
    // The list shows the state of the latest registration, no longer "Primeiro".
    EXPECT_EQ(lista[0]["STATUS"], "Evento registrado");
    EXPECT_EQ(lista[0]["C_STATUS"], "E");
    EXPECT_EQ(get(pg() + "Pg_Oper_MDFe_Detalhes/" + e() + "/" + std::to_string(id))[0]["Pg_Oper_MDFe_XML"][1]
                  ["ARQ_XML"],
              "<evento>2</evento>");
    // No such event: true and nothing changes.
    EXPECT_EQ(get(reg.substr(0, reg.find(std::to_string(id) + "/E/")) + "987654/E/X/" + urlEncode("<b/>")),
              (Json{{"result", {true}}}));

    // Payment deletes through either class, only by the owner company.
    const int64_t pag = n(d["Pg_Oper_InfPag"][1]["PG_OPER_INFPAG_ID"]);
    const int64_t comp = n(d["Pg_Oper_InfPag"][0]["Pg_Oper_Comp"][0]["PG_OPER_COMP_ID"]);
    EXPECT_EQ(getStatus(base("TfSMMDFe") + "Cancel_Pg_Oper_Comp/" + std::to_string(comp) + "/" + std::to_string(novaEmpresa())),
              404);
    EXPECT_EQ(conta("PG_OPER_COMP", "PG_OPER_COMP_ID", comp), 1);
    get(base("TfSMMDFe") + "Cancel_Pg_Oper_Comp/" + std::to_string(comp) + "/" + e());
    EXPECT_EQ(conta("PG_OPER_COMP", "PG_OPER_COMP_ID", comp), 0);
    get(pg() + "Cancel_Pg_Oper_InfPag/" + std::to_string(pag) + "/" + e());
    EXPECT_EQ(conta("PG_OPER_INFPAG", "PG_OPER_INFPAG_ID", pag), 0);
    // The event goes with its payments and registrations.
    EXPECT_EQ(del(pg() + "Pg_Oper_MDFe/" + e() + "/" + std::to_string(id)), 200);
    // The first payment was still there before the event was deleted, so 0 shows that it went with
    // the event.
    EXPECT_EQ(conta("PG_OPER_INFPAG", "PG_OPER_MDFE_ID", id), 0);
    EXPECT_EQ(conta("PG_OPER_MDFE_XML", "PG_OPER_MDFE_ID", id), 0);
}

} // namespace
