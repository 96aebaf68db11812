// MDF-e records over REST: status filters of the list, documents nested per
// unloading city, detail deletes of the caller's company, the clone and what
// it leaves out, stored XML by state and the report data of numbered
// manifests only.
#include "ApoioCTe.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Drives the manifest endpoints over HTTP and checks both the JSON answers and the rows they leave
// in the database. A test usually posts the tree from completo() through salva(), reads it back
// with detalhes() to learn the ids the server gave its nested rows, and then edits, deletes,
// clones or lists it. numera() bypasses the API and inserts the pool row directly, which puts a
// manifest in a chosen state without emitting it; it needs the id of a manifest already saved.
// SetUp gives each test a fresh company, so checks filtered by emp_ see only that test's rows,
// while counts over a whole table do not have that protection.
class MDFe : public CTeTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string mdfe() { return base("TfSMMDFe"); }
    int64_t emp_ = 0;

    // POST of a body to `caminho`; answers the key named `chave` (0 when none).
    static int64_t grava(const std::string& caminho, const Json& corpo, const std::string& chave)
    {
        // A failed request is recorded with ADD_FAILURE and answered as 0, because the ASSERT
        // macros cannot be used in a function that returns a value. The test carries on after
        // that, so a caller that depends on the id should check it is above 0 first.
        auto r = srv_->post(caminho, corpo.dump());
        if (!r || r->status != 200) {
            ADD_FAILURE() << (r ? r->body : std::string("sem resposta"));
            return 0;
        }
        // The key arrives as text inside the first element of an array, hence at(0) and stoll. A
        // 200 answer without that key throws here instead of returning 0.
        return std::stoll(Json::parse(r->body).at(0).at(chave).get<std::string>());
    }
    int64_t salva(const Json& corpo) const { return grava(mdfe() + "MDFe", corpo, "MANIFESTO_ID"); }
    Json detalhes(int64_t id) const { return get(mdfe() + "MDFe_Detalhes/" + e() + "/" + std::to_string(id)); }

    // The pool row of a manifest, as the emission leaves it.
    void numera(int64_t id, int numero, const std::string& letra, const std::string& data = "",
                int64_t ambiente = 0) const
    {
        // The row's own id is passed as 0, so a test that needs the pool key looks it up by
        // manifest afterwards. An empty date is stored as null. Adding the number to 1000000000
        // keeps that part of the access key at ten digits and different for each number: 7 gives
        // 1000000007.
        executa("INSERT INTO MANIFESTO_NUM (MANIFESTO_NUM_ID, EMPRESAS_ID, MANIFESTO_ID, NUMERO, C_STATUS, STATUS,"
                " AMBIENTE, DATA_EMISSAO, CHAVE_ACESSO) VALUES (0, ?, ?, ?, ?, 'Autorizado o uso', ?, ?, ?)",
                {Value{emp_}, Value{id}, Value{int64_t{numero}}, Value{letra}, Value{ambiente},
                 data.empty() ? Value{} : Value{trandor::Date::fromBr(data)},
                 Value{"3526121122233300018158001" + std::to_string(1000000000 + numero) + "0"}});
    }

    // One manifest with at least one row in each detail group. Id 0 asks for a new manifest and
    // negative ids mark new detail rows, distinct among siblings. The two unloading cities carry
    // two documents and one, so a document nested under the wrong city changes the sizes. Lookups
    // are sent as ids and read back as text (UF_CARGA 20 returns as "SP", ESTADOS_ID 17 as "MG"),
    // and money travels as text with a decimal comma. Several tests rely on these exact values,
    // such as SERIE "1" and VALOR_CARGA "2500,50".
    Json completo() const
    {
        return Json{
            {"MANIFESTO_ID", 0}, {"EMPRESAS_ID", emp_}, {"SERIE", "1"}, {"VALOR_CARGA", "2500,50"},
            {"PESO_CARGA", 12.5}, {"CARGA_CEP", "01001000"}, {"CARGA_LATITUDE", -23.5}, {"UF_CARGA", 20},
            {"MDFeInfPercurso", Json::array({{{"INFPERCURSO_ID", -1}, {"ESTADOS_ID", 17}}})},
            {"MDFeInfMunicipiosC", Json::array({{{"INFMUNICIPIOSC_ID", -1}, {"MUNICIPIOS_ID", 1}}})},
            {"MDFeInfMunicipiosD",
             Json::array({{{"INFMUNICIPIOSCD_ID", -1}, {"MUNICIPIOS_ID", 2},
                           {"MDFeInfDoc", Json::array({{{"INFDOCMANIFESTO_ID", -1}, {"CHAVE", chave44('1')}},
                                                       {{"INFDOCMANIFESTO_ID", -2}, {"CHAVE", chave44('2')}}})}},
                          {{"INFMUNICIPIOSCD_ID", -2}, {"MUNICIPIOS_ID", 3},
                           {"MDFeInfDoc", Json::array({{{"INFDOCMANIFESTO_ID", -3}, {"CHAVE", chave44('3')},
                                                        {"VALOR_CARGA", "10,00"}}})}}})},
            {"MDFeSeguro", Json::array({{{"SEGUROMANIFESTO_ID", -1}, {"APOLICE", "AP1"}, {"AVERBACAO", "AV1"}}})},
            {"MDFeModRod",
             Json::array({{{"MODALRODOVIARIOM_ID", -1}, {"EMPRESAS_ID", emp_},
                           {"MDFeMotorista", Json::array({{{"MODALROD_MOTORISTAM_ID", -1}, {"MOTORISTAS_ID", 1}}})},
                           {"MDFeValePedagio", Json::array({{{"VALPEDAGIOMANIFESTO_ID", -1}, {"TIPO_PESSOA", "F"},
                                                             {"CPF_RESP", "12345678909"}, {"VALOR_VALE", "35,10"}}})},
                           {"MDFeCIOT", Json::array({{{"CIOT_MANIFESTO_ID", -1}, {"TIPO_PESSOA", "J"},
                                                      {"CNPJ", "11222333000181"}, {"NUMERO_CIOT", "123456789012"}}})}}})},
            {"Pg_Oper_InfPag",
             Json::array({{{"PG_OPER_INFPAG_ID", -1}, {"EMPRESAS_ID", emp_}, {"TIPO_PESSOA", "F"},
                           {"CPF", "12345678909"}, {"VAL_CONTRATO", "900,00"},
                           {"Pg_Oper_InfPrazo", Json::array({{{"PG_OPER_INFPRAZO_ID", -1}, {"NUM_PARCELA", 1},
                                                              {"VAL_PARCELA", "900,00"}}})},
                           {"Pg_Oper_Comp", Json::array({{{"PG_OPER_COMP_ID", -1}, {"VALOR_COMP", "5,00"}}})}}})},
        };
    }
};

// Covers the round trip of a full tree, then an edit built from the answer itself, then the same
// edit attempted by another company.
TEST_F(MDFe, DetailsNestDocumentsUnderTheirUnloadingCity)
{
    const int64_t id = salva(completo());
    ASSERT_GT(id, 0);
    Json d = detalhes(id);
    ASSERT_EQ(d.size(), 1u);
    const Json& m = d[0];
    EXPECT_EQ(m["VALOR_CARGA"], "2500,50");
    EXPECT_EQ(m["UF_CAR"], "SP");
    // No pool row exists yet, so the number reads as 0 and not as null.
    EXPECT_EQ(m["NUMERO_MDFE"], 0);
    std::vector<std::string> grupos;
    // Collecting the array keys as they come checks the order of the groups as well as their
    // presence. The expected order is not alphabetical, so the check depends on Json keeping keys
    // in the order of the answer.
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it.value().is_array())
            grupos.push_back(it.key());
    EXPECT_EQ(grupos, (std::vector<std::string>{"MDFeInfPercurso", "MDFeInfMunicipiosC", "MDFeInfMunicipiosD",
                                                "MDFeSeguro", "MDFeModRod", "Pg_Oper_InfPag"}));
    EXPECT_EQ(m["MDFeInfPercurso"][0]["UF_PERCURSO"], "MG");
    // Each unloading city with its own documents.
    const Json& cidades = m["MDFeInfMunicipiosD"];
    ASSERT_EQ(cidades.size(), 2u);
    ASSERT_EQ(cidades[0]["MDFeInfDoc"].size(), 2u);
    ASSERT_EQ(cidades[1]["MDFeInfDoc"].size(), 1u);
    EXPECT_EQ(cidades[1]["MDFeInfDoc"][0]["CHAVE"], chave44('3'));
    // A document carries the id of the city above it, which proves the link is the stored one and
    // not just the position in the answer.
    EXPECT_EQ(cidades[1]["MDFeInfDoc"][0]["INFMUNICIPIOSCD_ID"], cidades[1]["INFMUNICIPIOSCD_ID"]);
    const Json& modal = m["MDFeModRod"][0];
    // The person type decides which field is filled on the way in: "F" was saved with CPF_RESP,
    // and the CIOT below with "J" and CNPJ. Reading gives one combined field for both.
    EXPECT_EQ(modal["MDFeValePedagio"][0]["CNPJ_CPF_RESP"], "12345678909");
    EXPECT_EQ(modal["MDFeCIOT"][0]["PESSOA_F_J"], "Jurídica");
    EXPECT_EQ(modal["MDFeCIOT"][0]["CNPJ_CPF"], "11222333000181");
    const Json& pag = m["Pg_Oper_InfPag"][0];
    EXPECT_EQ(pag["CNPJ_CPF"], "12345678909");
    EXPECT_EQ(pag["Pg_Oper_InfPrazo"][0]["VAL_PARCELA"], "900,00");
    EXPECT_EQ(pag["Pg_Oper_Comp"][0]["VALOR_COMP"], "5,00");
    // An edit changes its own rows, adds new ones and skips keys of no row.
    Json c = m;
    c["SERIE"] = "2";
    // The rows copied from the answer already have their real ids and are updated in place; only
    // the negative id is new, so the first city goes from two documents to three.
    c["MDFeInfMunicipiosD"][0]["MDFeInfDoc"].push_back({{"INFDOCMANIFESTO_ID", -9}, {"CHAVE", chave44('9')}});
    // A positive id that matches no row is neither inserted nor reported as an error: the save
    // still answers 200 and the route keeps its single row.
    c["MDFeInfPercurso"].push_back({{"INFPERCURSO_ID", 987654}, {"ESTADOS_ID", 1}});
    ASSERT_EQ(put(mdfe() + "MDFe/1", c), 200);
    Json d2 = detalhes(id)[0];
    EXPECT_EQ(d2["SERIE"], "2");
    EXPECT_EQ(d2["MDFeInfMunicipiosD"][0]["MDFeInfDoc"].size(), 3u);
    EXPECT_EQ(d2["MDFeInfPercurso"].size(), 1u);
    // Another company sees the empty answer and cannot edit it.
    const int64_t outra = novaEmpresa();
    // "Nothing found" is an array with one blank record whose MANIFESTO_ID is 0, not an empty
    // array. Loops over list answers have to drop that record.
    EXPECT_EQ(get(mdfe() + "MDFe_Detalhes/" + std::to_string(outra) + "/" + std::to_string(id))[0]["MANIFESTO_ID"], 0);
    // The body still holds the first company's manifest and row ids; only the company changes. The
    // series is then read straight from the table, so a write hidden behind the 404 would show.
    c["EMPRESAS_ID"] = outra;
    c["SERIE"] = "X";
    ASSERT_EQ(put(mdfe() + "MDFe/1", c), 404);
    EXPECT_EQ(texto("SELECT SERIE FROM MANIFESTO WHERE MANIFESTO_ID = ?", {Value{id}}), "2");
}

TEST_F(MDFe, AFailingDetailRollsTheWholeSaveBack)
{
    // This counts the manifests of every company, so the comparison holds only while nothing else
    // writes to the table during the test.
    const int64_t antes = inteiro("SELECT COUNT(*) FROM MANIFESTO");
    Json c = completo();
    // A text longer than its column, deep in the tree.
    c["MDFeModRod"][0]["MDFeCIOT"][0]["NUMERO_CIOT"] = std::string(300, '9');
    // Any status from 400 up is accepted; what matters is that the save is refused and leaves
    // neither the header nor the road modal that the CIOT row hangs from.
    EXPECT_GE(post(mdfe() + "MDFe", c), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MANIFESTO"), antes);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MODALRODOVIARIOM WHERE EMPRESAS_ID = ?", {Value{emp_}}), 0);
}

TEST_F(MDFe, TheListFiltersByStatusLetterAndPeriod)
{
    // Five equal manifests that differ only in their pool row: three with the letters A, E and C,
    // one with no row at all, and one lettered A but in environment 99 where the others have 0.
    const int64_t a = salva(completo());
    const int64_t en = salva(completo());
    const int64_t c = salva(completo());
    const int64_t semNumero = salva(completo());
    const int64_t outroAmbiente = salva(completo());
    numera(a, 1, "A", "10/12/2026");
    numera(en, 2, "E", "20/12/2026");
    numera(c, 3, "C", "10/12/2026");
    numera(outroAmbiente, 4, "A", "10/12/2026", 99);
    // The path takes dates as serial day numbers, not as text.
    const std::string dia10 = std::to_string(trandor::Date::fromBr("10/12/2026").serial());
    struct Caso {
        std::string caminho;
        std::vector<int64_t> ids;
    };
    const std::string l = mdfe() + "MDFe/" + e() + "/";
    // The path ends in status, first day and last day. Status 1, 2 and 3 select the letters A, E
    // and C, while 0 and 4 give the same full list here. A period of 10/12 to 10/12 drops the
    // manifest dated 20/12 but keeps the one without a number. With a first day of 0 the period is
    // not applied, so the one of 20/12 comes back. The manifest of environment 99 appears in none
    // of them.
    const std::vector<Caso> casos{
        {l + "0/0/0", {a, en, c, semNumero}},
        {l + "1/0/0", {a}},
        {l + "2/0/0", {en}},
        {l + "3/0/0", {c}},
        {l + "4/0/0", {a, en, c, semNumero}},
        {l + "0/" + dia10 + "/" + dia10, {a, c, semNumero}},
        {l + "0/0/" + dia10, {a, en, c, semNumero}},
    };
    for (const auto& k : casos) {
        std::vector<int64_t> ids;
        for (const auto& r : get(k.caminho))
            if (r["MANIFESTO_ID"] != 0)
                ids.push_back(n(r["MANIFESTO_ID"]));
        // The ids are compared unsorted, so the list must also come in the order the manifests
        // were saved.
        EXPECT_EQ(ids, k.ids) << k.caminho;
    }
    // Numbered in another environment: neither edited nor deleted.
    EXPECT_EQ(del(mdfe() + "MDFe/" + e() + "/" + std::to_string(outroAmbiente)), 404);
    EXPECT_EQ(conta("MANIFESTO", "MANIFESTO_ID", outroAmbiente), 1);
    // Reports: numbered manifests only, every environment; one values row per road modal.
    Json rel = get(mdfe() + "Rel_MDFe_Detalhamento/" + e() + "/0/0/0");
    std::vector<int64_t> ids;
    for (const auto& r : rel)
        ids.push_back(n(r["MANIFESTO_ID"]));
    // Sorting leaves the report's own order untested. Comparing with the saving order works
    // because later manifests get higher ids.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{a, en, c, outroAmbiente}));
    // The pool row was stored as "Autorizado o uso", so the report is what turns it to upper case.
    // Every manifest here has the same status text and two unloading cities, so it does not matter
    // which one comes first.
    EXPECT_EQ(rel[0]["STATUS"], "AUTORIZADO O USO");
    EXPECT_EQ(rel[0]["MDFeInfMunicipiosD"].size(), 2u);
    // Status 2 means the letter E here too. The tree has one road modal, hence exactly one row.
    Json valores = get(mdfe() + "Rel_MDFe_Valores/" + e() + "/2/0/0");
    ASSERT_EQ(valores.size(), 1u);
    EXPECT_EQ(n(valores[0]["MANIFESTO_ID"]), en);
    EXPECT_GT(n(valores[0]["MODALRODOVIARIOM_ID"]), 0);
}

// The cases run in order against one manifest and build on each other: document deletion is
// refused to the other company with the row still there, then done by the owner, then answered 404
// because the row is gone. Reordering them breaks the expected counts.
TEST_F(MDFe, DetailDeletesReachOnlyRowsOfTheCallersCompany)
{
    const int64_t id = salva(completo());
    Json m = detalhes(id)[0];
    const int64_t doc = n(m["MDFeInfMunicipiosD"][0]["MDFeInfDoc"][0]["INFDOCMANIFESTO_ID"]);
    const int64_t mot = n(m["MDFeModRod"][0]["MDFeMotorista"][0]["MODALROD_MOTORISTAM_ID"]);
    const int64_t modal = n(m["MDFeModRod"][0]["MODALRODOVIARIOM_ID"]);
    const int64_t prazo = n(m["Pg_Oper_InfPag"][0]["Pg_Oper_InfPrazo"][0]["PG_OPER_INFPRAZO_ID"]);
    const std::string outra = std::to_string(novaEmpresa());
    struct Caso {
        std::string metodo;
        int64_t chave;
        std::string empresa;
        const char* tabela;
        const char* coluna;
        // Rows with that key left in the table after the call. The road modal case expects 1
        // together with status 200: that delete is accepted but removes nothing.
        int64_t restantes;
        int status;   // 404: another company's row, or one already gone; the inert delete answers null
    };
    const std::vector<Caso> casos{
        {"Cancel_MDFeInfDoc", doc, outra, "INFDOCMANIFESTO", "INFDOCMANIFESTO_ID", 1, 404},
        {"Cancel_MDFeInfDoc", doc, e(), "INFDOCMANIFESTO", "INFDOCMANIFESTO_ID", 0, 200},
        {"Cancel_MDFeInfDoc", doc, e(), "INFDOCMANIFESTO", "INFDOCMANIFESTO_ID", 0, 404},
        {"Cancel_MDFeMotorista", mot, e(), "MODALROD_MOTORISTAM", "MODALROD_MOTORISTAM_ID", 0, 200},
        {"Cancel_MDFeModRod", modal, e(), "MODALRODOVIARIOM", "MODALRODOVIARIOM_ID", 1, 200},
        {"Cancel_Pg_Oper_InfPrazo", prazo, outra, "PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID", 1, 404},
        {"Cancel_Pg_Oper_InfPrazo", prazo, e(), "PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID", 0, 200},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(getStatus(mdfe() + k.metodo + "/" + std::to_string(k.chave) + "/" + k.empresa), k.status) << k.metodo;
        EXPECT_EQ(conta(k.tabela, k.coluna, k.chave), k.restantes) << k.metodo << " " << k.empresa;
    }
    // The manifest: not by another company; then with every row below it.
    EXPECT_EQ(del(mdfe() + "MDFe/" + outra + "/" + std::to_string(id)), 404);
    EXPECT_EQ(conta("MANIFESTO", "MANIFESTO_ID", id), 1);
    EXPECT_EQ(del(mdfe() + "MDFe/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(conta("MANIFESTO", "MANIFESTO_ID", id), 0);
    // The modal survived its own delete above, so finding none now shows that deleting the
    // manifest removed it.
    EXPECT_EQ(conta("MODALRODOVIARIOM", "MANIFESTO_ID", id), 0);
    EXPECT_EQ(conta("PG_OPER_INFPAG", "MANIFESTO_ID", id), 0);
    // A CIOT row reaches its manifest only through the modal, which no longer exists, so the check
    // looks for CIOT rows whose modal is missing. It spans the whole table, not just this company.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CIOT_MANIFESTO C WHERE NOT EXISTS (SELECT 1 FROM MODALRODOVIARIOM M"
                      " WHERE M.MODALRODOVIARIOM_ID = C.MODALRODOVIARIOM_ID)"),
              0);
}

// Detail rows the user deleted travel with the save (nested ones included)
// and go in its transaction; a manifest that holds a pool letter other than
// "D" keeps its rows, by the save and by the single deletes of its payments.
TEST_F(MDFe, DetailDeletesTravelWithTheSaveWhileTheManifestMayChange)
{
    const int64_t id = salva(completo());
    Json m = detalhes(id)[0];
    // The second document of the first city goes by itself; the second city, chosen next, takes
    // its only document along.
    const int64_t doc = n(m["MDFeInfMunicipiosD"][0]["MDFeInfDoc"][1]["INFDOCMANIFESTO_ID"]);
    const int64_t descarga = n(m["MDFeInfMunicipiosD"][1]["INFMUNICIPIOSCD_ID"]);
    const int64_t comp = n(m["Pg_Oper_InfPag"][0]["Pg_Oper_Comp"][0]["PG_OPER_COMP_ID"]);
    const int64_t mot = n(m["MDFeModRod"][0]["MDFeMotorista"][0]["MODALROD_MOTORISTAM_ID"]);
    // The body has no detail arrays, and rows it does not mention stay: only ids listed under
    // Excluidos are deleted. They are grouped by the name of the detail array, at one level even
    // for nested rows. The driver's id is sent as text and the others as numbers, so both forms
    // must be accepted.
    const Json cab{{"MANIFESTO_ID", id},
                   {"EMPRESAS_ID", emp_},
                   {"SERIE", "5"},
                   {"Excluidos",
                    {{"MDFeInfDoc", {doc}}, {"MDFeInfMunicipiosD", {descarga}}, {"Pg_Oper_Comp", {comp}},
                     {"MDFeMotorista", {std::to_string(mot)}}}}};
    ASSERT_EQ(put(mdfe() + "MDFe/1", cab), 200);
    EXPECT_EQ(conta("INFDOCMANIFESTO", "INFDOCMANIFESTO_ID", doc), 0);
    EXPECT_EQ(conta("INFMUNICIPIOSCD", "INFMUNICIPIOSCD_ID", descarga), 0);
    EXPECT_EQ(conta("INFDOCMANIFESTO", "INFMUNICIPIOSCD_ID", descarga), 0);   // its documents with it
    EXPECT_EQ(conta("PG_OPER_COMP", "PG_OPER_COMP_ID", comp), 0);
    EXPECT_EQ(conta("MODALROD_MOTORISTAM", "MODALROD_MOTORISTAM_ID", mot), 0);
    EXPECT_EQ(texto("SELECT SERIE FROM MANIFESTO WHERE MANIFESTO_ID = ?", {Value{id}}), "5");
    // Three documents were saved; one was deleted directly and one with its city, which leaves
    // one.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM INFDOCMANIFESTO D JOIN INFMUNICIPIOSCD M"
                      " ON M.INFMUNICIPIOSCD_ID = D.INFMUNICIPIOSCD_ID WHERE M.MANIFESTO_ID = ?",
                      {Value{id}}),
              1);

    struct Caso {
        const char* letra;
        bool alteravel;
    };
    int numero = 20;
    // Each letter gets its own manifest, since a deletion that succeeds for one would spoil the
    // next. The number is raised before use, giving 21 to 25 and so a different access key each
    // time.
    for (const Caso& k : {Caso{"U", false}, Caso{"A", false}, Caso{"E", false}, Caso{"C", false},
                          Caso{"D", true}}) {
        SCOPED_TRACE(k.letra);
        const int64_t man = salva(completo());
        numera(man, ++numero, k.letra);
        Json d = detalhes(man)[0];
        const int64_t seg = n(d["MDFeSeguro"][0]["SEGUROMANIFESTO_ID"]);
        const int64_t prazo = n(d["Pg_Oper_InfPag"][0]["Pg_Oper_InfPrazo"][0]["PG_OPER_INFPRAZO_ID"]);
        // The series and the deletion travel in one body, so the checks below can tell a full
        // refusal from a save that applied only half of it.
        const Json corpo{{"MANIFESTO_ID", man}, {"EMPRESAS_ID", emp_}, {"SERIE", "6"},
                         {"Excluidos", {{"MDFeSeguro", {seg}}}}};
        EXPECT_EQ(put(mdfe() + "MDFe/1", corpo), k.alteravel ? 200 : 400);
        EXPECT_EQ(conta("SEGUROMANIFESTO", "SEGUROMANIFESTO_ID", seg), k.alteravel ? 0 : 1);
        // "1" is the series completo() gave the manifest.
        EXPECT_EQ(texto("SELECT SERIE FROM MANIFESTO WHERE MANIFESTO_ID = ?", {Value{man}}),
                  k.alteravel ? "6" : "1");   // a refused save writes nothing
        // The single delete of a payment instalment, two levels below the manifest, must obey the
        // same letter. A refusal is 400 here, unlike the 404 for a row of another company.
        auto r = srv_->get(mdfe() + "Cancel_Pg_Oper_InfPrazo/" + std::to_string(prazo) + "/" + e());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.alteravel ? 200 : 400) << r->body;
        EXPECT_EQ(conta("PG_OPER_INFPRAZO", "PG_OPER_INFPRAZO_ID", prazo), k.alteravel ? 0 : 1);
    }
}

TEST_F(MDFe, TheCloneCopiesRouteInsuranceAndModalOnly)
{
    const int64_t id = salva(completo());
    EXPECT_EQ(get(mdfe() + "ClonarMDFe/" + e() + "/" + std::to_string(id)), (Json{{"result", {true}}}));
    // The clone call answers only true, so the copy is found as the company's highest manifest id.
    // If nothing had been copied, that would be the source itself, which the next check catches.
    const int64_t copia = inteiro("SELECT MAX(MANIFESTO_ID) FROM MANIFESTO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    ASSERT_NE(copia, id);
    Json c = detalhes(copia)[0];
    EXPECT_EQ(c["VALOR_CARGA"], "2500,50");
    // The source has a CEP and a latitude, so the blank and the 0 show that the loading place is
    // cleared, not copied.
    EXPECT_EQ(c["CARGA_CEP"], "");
    EXPECT_EQ(c["CARGA_LATITUDE"], 0);
    // The copy is dated today by the company's own clock, not with a date from the source.
    EXPECT_EQ(c["DATA_EMISSAO"], agoraDaEmpresa(emp_).date.formatBr());
    EXPECT_EQ(c["MDFeInfPercurso"].size(), 1u);
    EXPECT_EQ(c["MDFeSeguro"][0]["APOLICE"], "AP1");
    const Json& modal = c["MDFeModRod"][0];
    // The copy must have its own modal row. Sharing the source's would let an edit or deletion of
    // one manifest alter the other.
    EXPECT_NE(modal["MODALRODOVIARIOM_ID"], detalhes(id)[0]["MDFeModRod"][0]["MODALRODOVIARIOM_ID"]);
    EXPECT_EQ(modal["MDFeValePedagio"][0]["VALOR_VALE"], "35,10");
    EXPECT_EQ(modal["MDFeMotorista"].size(), 1u);
    // Left out: municipalities with their documents, CIOT, payments.
    EXPECT_EQ(conta("INFMUNICIPIOSCD", "MANIFESTO_ID", copia), 0);
    EXPECT_EQ(conta("INFMUNICIPIOSC", "MANIFESTO_ID", copia), 0);
    // The CIOT is looked up by the copy's modal, because the table links to the modal and not to
    // the manifest.
    EXPECT_EQ(conta("CIOT_MANIFESTO", "MODALRODOVIARIOM_ID", n(modal["MODALRODOVIARIOM_ID"])), 0);
    EXPECT_EQ(conta("PG_OPER_INFPAG", "MANIFESTO_ID", copia), 0);
    // Without a pool row the copy has no number and no status letter, so it starts as a manifest
    // that may still be changed.
    EXPECT_EQ(conta("MANIFESTO_NUM", "MANIFESTO_ID", copia), 0);
    // The source is untouched; no such manifest is a failure.
    EXPECT_EQ(detalhes(id)[0]["MDFeInfMunicipiosD"].size(), 2u);
    auto r = srv_->get(mdfe() + "ClonarMDFe/" + e() + "/987654");
    ASSERT_TRUE(r);
    // For an unknown manifest the failure is told in the body, as a result of false.
    EXPECT_EQ(Json::parse(r->body), (Json{{"result", {false}}}));
}

TEST_F(MDFe, StoredXmlByStateLetter)
{
    // One pool row with the letter E receives two stored files, lettered A and E. The searches
    // must choose by the letter of the file, not of the pool row, so that the authorised XML can
    // still be fetched once the manifest is closed.
    const int64_t id = salva(completo());
    numera(id, 7, "E", "10/12/2026");
    const int64_t num = inteiro("SELECT MANIFESTO_NUM_ID FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}});
    for (const char* letra : {"A", "E"})
        executa("INSERT INTO MANIFESTO_XML (MANIFESTO_XML_ID, MANIFESTO_NUM_ID, EMPRESAS_ID, ARQ_XML, C_STATUS_XML)"
                " VALUES (0, ?, ?, ?, ?)",
                {Value{num}, Value{emp_}, Value{std::string("<xml>") + letra + "</xml>"}, Value{std::string(letra)}});
    // An empty xml means that no file of that state was stored.
    struct Caso {
        const char* metodo;
        std::string xml;
    };
    for (const auto& k : std::vector<Caso>{{"BuscaXML_Autorizado", "<xml>A</xml>"},
                                           {"BuscaXML_Encerrado", "<xml>E</xml>"},
                                           {"BuscaXML_Cancelado", ""},
                                           {"BuscaXML_Contingencia", ""}}) {
        Json r = get(mdfe() + k.metodo + "/" + e() + "/" + std::to_string(id));
        // A search that finds nothing still answers one record, with ARQ_XML null, so the size is
        // 1 in both cases and only the field tells them apart.
        ASSERT_EQ(r.size(), 1u) << k.metodo;
        if (k.xml.empty())
            EXPECT_TRUE(r[0]["ARQ_XML"].is_null()) << k.metodo;
        else
            EXPECT_EQ(r[0]["ARQ_XML"], k.xml) << k.metodo;
    }
    // Another company's call finds nothing.
    EXPECT_TRUE(get(mdfe() + "BuscaXML_Autorizado/" + std::to_string(novaEmpresa()) + "/" + std::to_string(id))[0]
                    ["ARQ_XML"]
                        .is_null());
}

} // namespace
