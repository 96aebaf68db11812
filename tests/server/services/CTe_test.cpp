// CT-e records over REST: the nested save and details, detail deletes,
// lists by position, clones, stored XML, the NF-e key check and report data.
#include "ApoioCTe.h"
#include "server/db/uLookupsBanco.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Sends CT-e trees to the REST service and checks both its answers and the rows the database then
// holds. A test saves a body built by completo or novo, reads it back with detalhes, changes that
// tree and sends it again with put, while conta, inteiro and texto look at the tables directly.
// The key from the save comes first, since numera, the clones, the deletes and the lookups work on
// it. Every test gets its own company from SetUp, but the database is shared: whole-table counts
// are compared before and after a request, and assume that nobody else writes in between.
class CTe : public CTeTeste {
protected:
    // googletest builds a new fixture and runs this before each test, so counts and lists narrowed
    // to emp_ start from an empty company.
    void SetUp() override { emp_ = novaEmpresa(); }
    // The company key as the text that request paths need; a path built before SetUp has run would
    // carry 0.
    std::string e() const { return std::to_string(emp_); }
    int64_t emp_ = 0;

    // A CT-e with a group at every level of the tree.
    Json completo() const
    {
        // Negative keys mark rows that do not exist yet and serve as links inside the body: both
        // CTeDocAntNFe rows point to DOCANT_ID -2, the provisional key of the CTeDocAnt element
        // around them. The same number may return in another group, as -1 does here, because it
        // only has meaning for its own key column. Amounts go as text with a decimal comma
        // ("1500,75"), quantities as plain numbers (12.5). The tests below count on these exact
        // row numbers and values, so a change here must be followed there.
        return novo(emp_, {
            {"VAL_TOTPREST", "1500,75"},
            {"CTeQuantCarga", Json::array({{{"QUANTCAR_ID", -1}, {"CONHECIMENTO_ID", -1}, {"TIP_MEDIDA", "PESO"},
                                            {"QUANTIDADE", 12.5}}})},
            {"CTeInfDocNFe", Json::array({{{"INFDOC_NFE_ID", -2}, {"CONHECIMENTO_ID", 999999},
                                           {"CHAVE_ACESSO", chave44('3')}}})},
            {"CTeDocAnt", Json::array({{{"DOCANT_ID", -2}, {"CONHECIMENTO_ID", -1}, {"NOME", "Emissor"},
                                        {"CTeDocAntNFe", Json::array({{{"DOCANT_NFE_ID", -1}, {"DOCANT_ID", -2},
                                                                       {"CHAVE_ACESSO", chave44('1')}},
                                                                      {{"DOCANT_NFE_ID", -2}, {"DOCANT_ID", -2},
                                                                       {"CHAVE_ACESSO", chave44('2')}}})}}})},
            {"CTeLocalDifR", Json::array({{{"LOCALDIF_ID", -1}, {"CONHECIMENTO_ID", -1}, {"ORIGEM_LOCAL", "R"},
                                           {"ENDER", "Coleta"}}})},
            {"CTeLocalDifD", Json::array({{{"LOCALDIF_ID", -2}, {"CONHECIMENTO_ID", -1}, {"ORIGEM_LOCAL", "D"},
                                           {"ENDER", "Entrega"}}})},
            {"CTeModalRodoviario", Json::array({{{"MODALRODOVIARIO_ID", -1}, {"CONHECIMENTO_ID", -1},
                                                 {"CTeOrdemColeta", Json::array({{{"ORDEMCOLETA_ID", -1},
                                                                                   {"MODALRODOVIARIO_ID", -1},
                                                                                   {"NUMERO", 77}}})}}})},
            {"CteFat", Json::array({{{"FATURA_ID", -1}, {"CONHECIMENTO_ID", -1}, {"VALOR_ORIG", "300,00"},
                                     {"CteFatDup", Json::array({{{"DUPLICATA_ID", -1}, {"FATURA_ID", -1},
                                                                 {"NUM_DUPLICATA", "1"}, {"VALOR", "100,00"}},
                                                                {{"DUPLICATA_ID", -2}, {"FATURA_ID", -1},
                                                                 {"NUM_DUPLICATA", "2"}, {"VALOR", "200,00"}}})}}})},
            // Instalments travel only inside their invoice.
            {"CteFatDup", Json::array({{{"DUPLICATA_ID", -9}, {"FATURA_ID", -1}, {"VALOR", "9,99"}}})},
        });
    }
};

// Saves the full tree and reads it back, to prove that the provisional links became real ones and
// that groups without rows still appear.
TEST_F(CTe, DetailsNestEveryGroupUnderItsParent)
{
    // The key is asserted before anything is read: with no saved CT-e the checks below would only
    // describe the empty answer.
    const int64_t id = salva(completo());
    ASSERT_GT(id, 0);
    Json d = detalhes(emp_, id);
    ASSERT_EQ(d.size(), 1u);
    const Json& c = d[0];
    EXPECT_EQ(n(c["CONHECIMENTO_ID"]), id);
    EXPECT_EQ(c["VAL_TOTPREST"], "1500,75");
    // A save does not number the CT-e: until numera is called, NUMERO reads 0 and the status
    // letter is null.
    EXPECT_EQ(c["NUMERO"], 0);
    EXPECT_TRUE(c["C_STATUS"].is_null());
    // Every group is there, in the declared order.
    std::vector<std::string> grupos;
    // Collects the names of the array members only, so plain columns may be added to the answer
    // without breaking the comparison.
    for (auto it = c.begin(); it != c.end(); ++it)
        if (it.value().is_array())
            grupos.push_back(it.key());
    // The comparison is by order as well as by name, and the expected order is not alphabetical,
    // so it also holds the answer to keeping its keys in the order they were written. A new group
    // has to be entered at its own place in this list.
    EXPECT_EQ(grupos, (std::vector<std::string>{"CTeQuantCarga", "CTeTranspVeic", "CTeInfDocNFe", "CTeInfDocNF",
                                                "CTeInfDocOutros", "CTeDocAnt", "CTeLocalDifR", "CTeLocalDifD",
                                                "CteObsCont", "CteObsFisco", "CTeCompValPrest", "CTeModalRodoviario",
                                                "CteFat"}));
    // A link of another CT-e is stored under the one it arrived in.
    EXPECT_EQ(n(c["CTeInfDocNFe"][0]["CONHECIMENTO_ID"]), id);
    const Json& docAnt = c["CTeDocAnt"][0];
    // Both rows were sent with DOCANT_ID -2; the loop below proves that they now carry the key
    // their parent really received.
    ASSERT_EQ(docAnt["CTeDocAntNFe"].size(), 2u);
    for (const auto& nfe : docAnt["CTeDocAntNFe"])
        EXPECT_EQ(nfe["DOCANT_ID"], docAnt["DOCANT_ID"]);
    EXPECT_EQ(docAnt["CTeDocAntNF"][0]["DOCANT_NF_ID"], 0);   // an empty group
    // Both place groups are rows of the one table LOCALDIF, told apart by ORIGEM_LOCAL: the "R"
    // row must come back only in CTeLocalDifR and the "D" row only in CTeLocalDifD.
    EXPECT_EQ(c["CTeLocalDifR"].size(), 1u);
    EXPECT_EQ(c["CTeLocalDifR"][0]["ENDER"], "Coleta");
    EXPECT_EQ(c["CTeLocalDifD"][0]["ENDER"], "Entrega");
    EXPECT_EQ(c["CTeModalRodoviario"][0]["CTeOrdemColeta"][0]["NUMERO"], 77);
    // The body held three instalments: two inside the invoice and one of 9,99 at the top level.
    // Two must be left, which shows that the top-level group was ignored.
    ASSERT_EQ(c["CteFat"][0]["CteFatDup"].size(), 2u);
    EXPECT_EQ(c["CteFat"][0]["CteFatDup"][1]["VALOR"], "200,00");
    // Counted in the table too, since a stray instalment could be stored and yet be left out of
    // the answer.
    EXPECT_EQ(conta("DUPLICATA", "FATURA_ID", n(c["CteFat"][0]["FATURA_ID"])), 2);
    // A group without rows answers one element whose key is 0, not an empty array. Size 1
    // therefore does not prove that a row exists; the key has to be looked at.
    EXPECT_EQ(c["CTeTranspVeic"][0]["VEICULOS_ID"], 0);
    // Another company, or no such CT-e: the empty answer.
    EXPECT_EQ(detalhes(novaEmpresa(), id)[0]["CONHECIMENTO_ID"], 0);
}

// An edit treats the elements of a group by their key: a positive key must belong to this CT-e or
// the element is passed over, and a negative key adds a row.
TEST_F(CTe, AnEditChangesRowsOfItsOwnCTeAndAddsNewOnes)
{
    const int64_t id = salva(completo());
    const int64_t outro = salva(completo());
    Json c = detalhes(emp_, id)[0];
    // Taken from the second CT-e with its real key, so the row does exist and only its owner can
    // be the reason to skip it.
    Json alheio = detalhes(emp_, outro)[0]["CTeQuantCarga"][0];
    c["SERIE"] = "7";
    c["CTeQuantCarga"][0]["QUANTIDADE"] = 99;
    alheio["QUANTIDADE"] = 55;
    c["CTeQuantCarga"].push_back(alheio);                                        // another CT-e's row: skipped
    c["CTeQuantCarga"].push_back({{"QUANTCAR_ID", 987654}, {"QUANTIDADE", 1}});   // no such row: skipped
    c["CTeQuantCarga"].push_back({{"QUANTCAR_ID", -3}, {"QUANTIDADE", 3}});       // new
    // Four elements are sent: the edited row, the other CT-e's row, the unknown key 987654 and the
    // new -3. The skipped ones do not make the save fail: it still answers 200.
    ASSERT_EQ(put(cte() + "CTe/1", c), 200);
    Json d = detalhes(emp_, id)[0];
    EXPECT_EQ(d["SERIE"], "7");
    // Of the four elements two remain: the row changed to 99 and the added one with 3. The
    // quantity of the other CT-e must still be 12.5 and not the 55 sent for it.
    ASSERT_EQ(d["CTeQuantCarga"].size(), 2u);
    EXPECT_EQ(d["CTeQuantCarga"][0]["QUANTIDADE"], 99);
    EXPECT_EQ(d["CTeQuantCarga"][1]["QUANTIDADE"], 3);
    EXPECT_EQ(detalhes(emp_, outro)[0]["CTeQuantCarga"][0]["QUANTIDADE"], 12.5);
    // Sent again as it now stands: edited, never duplicated.
    ASSERT_EQ(put(cte() + "CTe/1", d), 200);
    // The second save carried the real keys read back in d. Had they been taken for new rows,
    // there would be 4 in QUANTCAR instead of 2; the next line asks the same of a group two levels
    // down.
    EXPECT_EQ(conta("QUANTCAR", "CONHECIMENTO_ID", id), 2);
    EXPECT_EQ(conta("DOCANT_NFE", "DOCANT_ID", n(d["CTeDocAnt"][0]["DOCANT_ID"])), 2);
}

// Each bad body has its own status: 204 when there is no body, 400 when its shape or a required
// key is wrong, and 404 when the CT-e is not one of the company named.
TEST_F(CTe, BadBodiesAndEditsOfOtherCompaniesWriteNothing)
{
    struct Caso {
        const char* nome;
        std::string verbo;
        std::string corpo;
        int status;
    };
    // Saved before the count is taken, so that the only CT-e this test really creates is already
    // part of antes.
    const int64_t id = salva(novo(emp_));
    // The two element cases are valid CT-es except for one entry of CteObsCont: {"CAMPO": "x"}
    // lacks the key of its row, and 1 is no object. They show that a bad detail is enough to
    // refuse the whole body.
    const std::vector<Caso> casos{
        {"empty POST", "POST", "", 204},
        {"empty PUT", "PUT", "", 204},
        {"not an object", "POST", "[1,2]", 400},
        {"no key", "POST", Json{{"EMP_EMITENTE_ID", emp_}}.dump(), 400},
        {"no company", "POST", Json{{"CONHECIMENTO_ID", 0}}.dump(), 400},
        {"element without key", "POST", novo(emp_, {{"CteObsCont", Json::array({{{"CAMPO", "x"}}})}}).dump(), 400},
        {"element not an object", "POST", novo(emp_, {{"CteObsCont", Json::array({1})}}).dump(), 400},
        {"edit of another company's CT-e", "PUT",
         Json{{"CONHECIMENTO_ID", id}, {"EMP_EMITENTE_ID", novaEmpresa()}, {"SERIE", "X"}}.dump(), 404},
    };
    const int64_t antes = inteiro("SELECT COUNT(*) FROM CONHECIMENTO");
    for (const auto& c : casos) {
        auto r = c.verbo == "POST" ? srv_->post(cte() + "CTe", c.corpo) : srv_->put(cte() + "CTe/1", c.corpo);
        // The result is tested before r-> is used, and the case name goes with each message,
        // because a failure inside the loop would otherwise not tell which body caused it.
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->status, c.status) << c.nome << ": " << r->body;
        if (c.status == 200)
            EXPECT_EQ(r->body, "null") << c.nome;
    }
    // The count catches refused POSTs that still inserted a row. It would not notice a changed
    // row, which is why the series of the existing CT-e is read as well: it must still be "1" and
    // not "X".
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO"), antes);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), "1");
}

// Runs the same bad and good company keys through three kinds of document, so that a rule changed
// for one of them shows up against the other two.
TEST_F(CTe, DocumentSavesRefuseACompanyKeyThatNamesNoCompany)
{
    // The three documents of the nested-document engine, as the register
    // engine refuses such keys (a key past the column's range used to be
    // stored as NULL).
    struct Documento {
        std::string classe, metodo, tabela, chave, empresa;
    };
    // Each entry gives the service class, its method, the table, the key column and the name of
    // the company column. That last name differs: EMP_EMITENTE_ID for the CT-e, EMPRESAS_ID for
    // the other two.
    const std::vector<Documento> documentos{
        {"TfSMCTe", "CTe", "CONHECIMENTO", "CONHECIMENTO_ID", "EMP_EMITENTE_ID"},
        {"TfSMMDFe", "MDFe", "MANIFESTO", "MANIFESTO_ID", "EMPRESAS_ID"},
        {"TfSMCTeOS", "CTeOS", "CONHECIMENTO_OS", "CONHECIMENTO_OS_ID", "EMPRESAS_ID"},
    };
    // Numbers and texts are both tried, as a body may hold either. 2147483648 is one more than
    // 2147483647, the largest signed 32-bit value, so it tests the range and not just whether the
    // company exists. The rest are an unknown company, zero, a negative, a text that is no number,
    // and null.
    const std::vector<Json> chavesRuins{999999, "999999", 2147483648LL, "2147483648", 0, -1, "abc", nullptr};
    for (const auto& d : documentos) {
        SCOPED_TRACE(d.classe);
        const std::string caminho = base(d.classe) + d.metodo;
        const int64_t antes = inteiro("SELECT COUNT(*) FROM " + d.tabela);
        for (const auto& chave : chavesRuins) {
            // The trace adds the bad key to any failure message, below the class name traced
            // outside this loop.
            SCOPED_TRACE(chave.dump());
            auto r = srv_->post(caminho, Json{{d.chave, 0}, {d.empresa, chave}, {"SERIE", "1"}}.dump());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 400) << r->body;
            // The error text must contain the name of the company column, so the caller learns
            // which field was refused and not merely that the body was.
            EXPECT_NE(r->body.find(d.empresa), std::string::npos) << r->body;
        }
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + d.tabela), antes);
        // The company's own key, as a number or a text, is taken.
        for (const Json& chave : {Json(emp_), Json(std::to_string(emp_))}) {
            auto r = srv_->post(caminho, Json{{d.chave, 0}, {d.empresa, chave}, {"SERIE", "1"}}.dump());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 200) << r->body;
        }
        // The company is new in this test, so the rows counted are the accepted ones alone: one
        // sent with the number and one with the text make 2 in each table.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + d.tabela + " WHERE " + d.empresa + " = ?", {Value{emp_}}), 2);
    }
}

// A save writes the CT-e and its groups in one transaction: when one detail is refused, the rows
// written before it must go as well.
TEST_F(CTe, AFailingDetailRollsTheWholeSaveBack)
{
    // The third group holds a key longer than its column: the database refuses it.
    Json corpo = completo();
    corpo["CteObsCont"] = Json::array({{{"OBSERVCONT_ID", 0}, {"CAMPO", "a"}, {"TEXTO", "b"}}});
    // Sixty characters where chave44 builds a usable key. The rest of the body stays valid, so
    // this one value is what makes the save fail.
    corpo["CTeInfDocNFe"][0]["CHAVE_ACESSO"] = std::string(60, '9');
    // The list holds the CT-e itself, groups handled before and after the failing one, and nested
    // tables such as DUPLICATA and ORDEMCOLETA, so a partial rollback would show at whichever
    // level it left rows.
    const std::vector<std::string> tabelas{"CONHECIMENTO", "QUANTCAR", "DOCANT", "DOCANT_NFE", "OBSERVCONT",
                                           "FATURA", "DUPLICATA", "ORDEMCOLETA"};
    // The tables also hold rows of other tests, so counts are kept from before the request and
    // compared index by index with tabelas afterwards.
    std::vector<int64_t> antes;
    for (const auto& t : tabelas)
        antes.push_back(inteiro("SELECT COUNT(*) FROM " + t));
    auto r = srv_->post(cte() + "CTe", corpo.dump());
    ASSERT_TRUE(r);
    EXPECT_GE(r->status, 400);
    for (size_t i = 0; i < tabelas.size(); ++i)
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + tabelas[i]), antes[i]) << tabelas[i];
    // An edit whose detail fails leaves the row as it was.
    const int64_t id = salva(novo(emp_));
    Json c = detalhes(emp_, id)[0];
    // A change that is valid in itself goes along with the failing detail. If the CT-e row were
    // committed before its details, the series would read "9" at the end instead of "1".
    c["SERIE"] = "9";
    c["CTeInfDocNFe"] = Json::array({{{"INFDOC_NFE_ID", 0}, {"CHAVE_ACESSO", std::string(60, '9')}}});
    EXPECT_GE(put(cte() + "CTe/1", c), 400);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), "1");
}

// Single-row deletes are bound to the company in the path, also for rows such as DOCANT_NFE and
// DUPLICATA that sit two levels below the CT-e.
TEST_F(CTe, DetailDeletesReachOnlyRowsOfTheCallersCompany)
{
    const int64_t id = salva(completo());
    Json c = detalhes(emp_, id)[0];
    // The keys are read before any delete, because later cases ask for rows that earlier ones have
    // already removed.
    const int64_t qc = n(c["CTeQuantCarga"][0]["QUANTCAR_ID"]);
    const int64_t nfe = n(c["CTeDocAnt"][0]["CTeDocAntNFe"][0]["DOCANT_NFE_ID"]);
    const int64_t dup = n(c["CteFat"][0]["CteFatDup"][0]["DUPLICATA_ID"]);
    const int64_t ld = n(c["CTeLocalDifR"][0]["LOCALDIF_ID"]);
    const std::string outra = std::to_string(novaEmpresa());
    struct Caso {
        std::string metodo;
        int64_t chave;
        std::string empresa;
        const char* tabela;
        int64_t restantes;
        int status;
    };
    // Refused (another company's row, or one already gone) with 404; the
    // inert delete of the places answers null and deletes nothing.
    const std::vector<Caso> casos{
        {"Cancel_CTeQuantCarga", qc, outra, "QUANTCAR", 1, 404},
        {"Cancel_CTeQuantCarga", qc, e(), "QUANTCAR", 0, 200},
        {"Cancel_CTeQuantCarga", qc, e(), "QUANTCAR", 0, 404},   // twice: already gone
        {"Cancel_CTeDocAntNFe", nfe, outra, "DOCANT_NFE", 1, 404},
        {"Cancel_CTeDocAntNFe", nfe, e(), "DOCANT_NFE", 0, 200},
        {"Cancel_CteFatDup", dup, e(), "DUPLICATA", 0, 200},
        {"Cancel_CTeLocalDifR", ld, e(), "LOCALDIF", 1, 200},
    };
    const char* chaves[] = {"QUANTCAR_ID", "DOCANT_NFE_ID", "DUPLICATA_ID", "LOCALDIF_ID"};
    for (const auto& k : casos) {
        // These deletes are GET requests with the row key first and the company second. The DELETE
        // of the whole CT-e further down has them the other way round.
        EXPECT_EQ(getStatus(cte() + k.metodo + "/" + std::to_string(k.chave) + "/" + k.empresa), k.status)
            << k.metodo;
        std::string coluna;
        // Finds the key column by prefix, as rfind(x, 0) == 0 asks whether the text starts with x:
        // table DOCANT_NFE picks DOCANT_NFE_ID. A case for a new table needs its column in chaves,
        // or coluna stays empty and the count query is broken.
        for (const char* ch : chaves)
            if (std::string(ch).rfind(k.tabela, 0) == 0 || (std::string(k.tabela) == "DUPLICATA" &&
                                                            std::string(ch) == "DUPLICATA_ID"))
                coluna = ch;
        EXPECT_EQ(conta(k.tabela, coluna, k.chave), k.restantes) << k.metodo << " " << k.empresa;
    }
    // The CT-e itself: not by another company; then with every detail row.
    EXPECT_EQ(del(cte() + "CTe/" + outra + "/" + std::to_string(id)), 404);
    // The 404 alone would not prove that the row survived, so it is counted before its owner
    // deletes it.
    EXPECT_EQ(conta("CONHECIMENTO", "CONHECIMENTO_ID", id), 1);
    EXPECT_EQ(del(cte() + "CTe/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(conta("CONHECIMENTO", "CONHECIMENTO_ID", id), 0);
    // Cancel_CTeLocalDifR left its row in place, so LOCALDIF still had rows for this CT-e;
    // deleting the CT-e must take them along.
    EXPECT_EQ(conta("LOCALDIF", "CONHECIMENTO_ID", id), 0);
    // DOCANT_NF is reached through its parent, so leftovers are looked for as rows whose DOCANT no
    // longer exists. The query covers the whole table and expects no such row from anyone.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM DOCANT_NF N WHERE NOT EXISTS (SELECT 1 FROM DOCANT D"
                      " WHERE D.DOCANT_ID = N.DOCANT_ID)"),
              0);
}

// Detail rows the user deleted travel with the save and go in its
// transaction, only under the CT-e saved; a CT-e that holds a pool letter
// other than "D" keeps its rows, by the save and by the single delete.
TEST_F(CTe, DetailDeletesTravelWithTheSaveWhileTheCTeMayChange)
{
    const int64_t id = salva(completo());
    const int64_t outro = salva(completo());
    Json c = detalhes(emp_, id)[0];
    const int64_t qc = n(c["CTeQuantCarga"][0]["QUANTCAR_ID"]);
    const int64_t nfe = n(c["CTeDocAnt"][0]["CTeDocAntNFe"][0]["DOCANT_NFE_ID"]);
    const int64_t dup = n(c["CteFat"][0]["CteFatDup"][1]["DUPLICATA_ID"]);
    const int64_t oc = n(c["CTeModalRodoviario"][0]["CTeOrdemColeta"][0]["ORDEMCOLETA_ID"]);
    // A real row of the same company but of another CT-e: the company check alone would let it
    // through, so this tests the tie to the CT-e being saved.
    const int64_t alheio = n(detalhes(emp_, outro)[0]["CTeQuantCarga"][0]["QUANTCAR_ID"]);
    // This group is left out of the body, so qc is named only in Excluidos. The rows nfe, dup and
    // oc still stand in their groups as well, and must be gone after the save all the same.
    c.erase("CTeQuantCarga");
    c["SERIE"] = "5";
    // Excluidos is flat: it maps the name of a group to row keys, and nested groups go under their
    // own name without their parent. Keys may be numbers or, as with dup, text. A key of another
    // CT-e is passed over and the save still answers 200, whereas an unknown group name further
    // down refuses the save with 400.
    c["Excluidos"] = {{"CTeQuantCarga", {qc, alheio}}, {"CTeDocAntNFe", {nfe}}, {"CteFatDup", {std::to_string(dup)}},
                      {"CTeOrdemColeta", {oc}}};
    ASSERT_EQ(put(cte() + "CTe/1", c), 200);
    EXPECT_EQ(conta("QUANTCAR", "QUANTCAR_ID", qc), 0);
    EXPECT_EQ(conta("QUANTCAR", "QUANTCAR_ID", alheio), 1);   // another CT-e's row stays
    EXPECT_EQ(conta("DOCANT_NFE", "DOCANT_NFE_ID", nfe), 0);
    EXPECT_EQ(conta("DUPLICATA", "DUPLICATA_ID", dup), 0);
    EXPECT_EQ(conta("ORDEMCOLETA", "ORDEMCOLETA_ID", oc), 0);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), "5");
    // A name that is no group of the CT-e: refused, nothing written.
    Json ruim = detalhes(emp_, outro)[0];
    ruim["SERIE"] = "8";
    // The series is changed in the same body so that the check after it can tell a refused save
    // from one that merely ignored the name.
    ruim["Excluidos"] = {{"CLIENTES", {1}}};
    EXPECT_EQ(put(cte() + "CTe/1", ruim), 400);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{outro}}), "1");

    // By the pool letter of the CT-e.
    struct Caso {
        const char* letra;
        bool alteravel;
    };
    // Raised before each use, so the six CT-es of the loop get the numbers 11 to 16 and none
    // repeats within the company.
    int numero = 10;
    // Of the letters tried only "D" leaves the CT-e open to change. The CT-es saved above have no
    // number at all, and their deletes went through too.
    for (const Caso& k : {Caso{"U", false}, Caso{"A", false}, Caso{"C", false}, Caso{"S", false}, Caso{"G", false},
                          Caso{"D", true}}) {
        SCOPED_TRACE(k.letra);
        const int64_t doc = salva(completo());
        numera(emp_, doc, ++numero, k.letra);
        Json d = detalhes(emp_, doc)[0];
        // Two different rows are used, q for the delete sent with the save and v for the single
        // delete, so the result of one route cannot hide that of the other.
        const int64_t q = n(d["CTeQuantCarga"][0]["QUANTCAR_ID"]);
        const int64_t v = n(d["CTeDocAnt"][0]["CTeDocAntNFe"][1]["DOCANT_NFE_ID"]);
        d["SERIE"] = "6";
        d["Excluidos"] = {{"CTeQuantCarga", {q}}};
        // The body asks for a new series and a delete together. For a closed letter both must
        // fail: the row is still counted and the series is still "1".
        EXPECT_EQ(put(cte() + "CTe/1", d), k.alteravel ? 200 : 400);
        EXPECT_EQ(conta("QUANTCAR", "QUANTCAR_ID", q), k.alteravel ? 0 : 1);
        EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{doc}}),
                  k.alteravel ? "6" : "1");   // a refused save writes nothing
        // The caller's own company is in the path, so the refusal comes from the letter: 400, and
        // not the 404 given for a row of another company.
        auto r = srv_->get(cte() + "Cancel_CTeDocAntNFe/" + std::to_string(v) + "/" + e());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.alteravel ? 200 : 400) << r->body;
        EXPECT_EQ(conta("DOCANT_NFE", "DOCANT_NFE_ID", v), k.alteravel ? 0 : 1);
    }
}

// Party filters are recognised by their place in the query string, not by their parameter names,
// and the filters given are combined so that a CT-e must meet them all.
TEST_F(CTe, TheListReadsItsPartyFiltersByPosition)
{
    const int64_t rem = novoCliente(emp_, unico("Rem"), {endereco("R", principal())});
    const int64_t tom = novoCliente(emp_, unico("Tom"), {endereco("T", principal())});
    // The four CT-es cover the combinations: a has sender and taker, b only the sender, c only the
    // taker, d neither. Only a and b are numbered, so c and d also stand for CT-es without a date.
    const int64_t a = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}, {"CLI_TOMADOR_ID", tom}}));
    const int64_t b = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}}));
    const int64_t c = salva(novo(emp_, {{"CLI_TOMADOR_ID", tom}}));
    const int64_t d = salva(novo(emp_));
    numera(emp_, a, 1, "A", "", "10/12/2026");
    numera(emp_, b, 2, "C", "", "20/12/2026");
    // Numbered in another environment than the company's: never listed, and
    // neither edited nor deleted.
    const int64_t outroAmbiente = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}}));
    // The last argument, 99, sets the environment. The CT-e has the same sender as a and b and the
    // same date as a, so it would appear in several of the lists below if the environment were not
    // considered.
    numera(emp_, outroAmbiente, 3, "A", "", "10/12/2026", 99);
    EXPECT_EQ(put(cte() + "CTe/1", novo(emp_, {{"CONHECIMENTO_ID", outroAmbiente}, {"SERIE", "X"}})), 404);
    EXPECT_EQ(del(cte() + "CTe/" + e() + "/" + std::to_string(outroAmbiente)), 404);
    EXPECT_EQ(texto("SELECT SERIE FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{outroAmbiente}}), "1");
    // The period goes in the path as day serials and not as dates, with 0 for no limit.
    const int64_t dia10 = trandor::Date::fromBr("10/12/2026").serial();
    // Builds one filter as the service reads it: for the role CLI_TOMADOR_ID and the keys 7 and 8
    // it gives [{"CLI_TOMADOR_ID":"7"},{"CLI_TOMADOR_ID":"8"}], keys as text, encoded to fit in
    // the query string.
    auto f = [](const char* papel, std::vector<int64_t> ids) {
        Json j = Json::array();
        for (auto id : ids)
            j.push_back({{papel, std::to_string(id)}});
        return urlEncode(j.dump());
    };
    const std::string vazio = urlEncode("[]");
    struct Caso {
        const char* nome;
        std::string caminho;
        std::string consulta;
        std::vector<int64_t> ids;
    };
    // A selection of more parties than an IN list of the engine takes (1500).
    std::vector<int64_t> muitos(2000);
    for (size_t i = 0; i < muitos.size(); ++i)
        muitos[i] = 70000000 + static_cast<int64_t>(i);
    // One real taker takes the place of a filler key at index 1234. The result must be a and c,
    // once each, however the 2000 keys are divided among queries.
    muitos[1234] = tom;
    const std::string l = cte() + "CTe/" + e() + "/";
    // The path ends in status, first day and last day. With both days set to 10/12/2026, b of the
    // 20th drops out while the undated c and d stay. An empty array "[]" only holds a position,
    // which is how the taker filter gets to be fifth. Passing tom twice must not list a CT-e
    // twice, and "{}" in first place stops the reading, so the recipient filter after it has no
    // effect.
    const std::vector<Caso> casos{
        {"all", l + "0/0/0", "", {a, b, c, d}},
        {"authorised", l + "1/0/0", "", {a}},
        {"cancelled", l + "2/0/0", "", {b}},
        {"period with unnumbered", l + "0/" + std::to_string(dia10) + "/" + std::to_string(dia10), "", {a, c, d}},
        {"one date 0 is no period", l + "0/0/" + std::to_string(dia10), "", {a, b, c, d}},
        // The names are sorted the other way round: only the position counts.
        {"sender first", l + "0/0/0", "z=" + f("CLI_REMETENTE_ID", {rem}), {a, b}},
        {"taker fifth", l + "0/0/0",
         "z=" + vazio + "&y=" + vazio + "&x=" + vazio + "&w=" + vazio + "&v=" + f("CLI_TOMADOR_ID", {tom, tom}),
         {a, c}},
        {"two roles joined", l + "0/0/0",
         "z=" + f("CLI_REMETENTE_ID", {rem}) + "&y=" + vazio + "&x=" + vazio + "&w=" + vazio + "&v=" +
             f("CLI_TOMADOR_ID", {tom}),
         {a}},
        {"taker among 2000", l + "0/0/0",
         "z=" + vazio + "&y=" + vazio + "&x=" + vazio + "&w=" + vazio + "&v=" + f("CLI_TOMADOR_ID", muitos), {a, c}},
        {"not an array ends the filters", l + "0/0/0", "z=" + urlEncode("{}") + "&y=" + f("CLI_DESTINATARIO_ID", {1}),
         {a, b, c, d}},
    };
    for (const auto& k : casos) {
        Json lista = get(k.caminho + (k.consulta.empty() ? "" : "?" + k.consulta));
        std::vector<int64_t> ids;
        // Rows with key 0 are not counted, as that is how an empty answer is shown elsewhere in
        // these tests. The comparison below includes the order, so the list must come in the order
        // of saving.
        for (const auto& r : lista)
            if (r["CONHECIMENTO_ID"] != 0)
                ids.push_back(n(r["CONHECIMENTO_ID"]));
        EXPECT_EQ(ids, k.ids) << k.nome;
    }
}

// The four clone methods share one source; the table of cases holds what each of them changes in
// the copy, and the checks outside it hold for all four.
TEST_F(CTe, ClonesCopyTheirGroupsAndStampTheNewRow)
{
    const std::string chave = "35261211222333000181570010000000011000000010";
    // The source is given values that a clone might wrongly keep or drop: an operation nature, a
    // component of 5,00 and a second invoice with a payment condition. With the two instalments of
    // completo and the one added here, the copy must have 3.
    Json corpo = completo();
    corpo["NATOP_ID"] = 1;
    corpo["VAL_RECEB"] = "10,00";
    corpo["CTeCompValPrest"] = Json::array({{{"COMP_VALPREST_ID", 0}, {"DESCRICAO", "Frete"}, {"VALOR_COMP", "5,00"}}});
    corpo["CteFat"].push_back({{"FATURA_ID", -2}, {"VALOR_ORIG", "1,00"}, {"CONDPAG_ID", 3},
                               {"CteFatDup", Json::array({{{"DUPLICATA_ID", 0}, {"VALOR", "1,00"}}})}});
    const int64_t fonte = salva(corpo);
    // The access key is needed before cloning, because three of the four clones write it into the
    // copy.
    numera(emp_, fonte, 5, "A", chave, "10/12/2026");
    struct Caso {
        const char* metodo;
        const char* finalidade;
        int64_t nfe;
        bool semNatureza;
        const char* valTotPrest;
        const char* valorOrig;
    };
    // The annulment loses its operation nature, the complement starts with a total of 0,00 and the
    // substitute with an invoice value of 0,00; the plain clone keeps these values. The nfe count
    // is compared for the first, second and third case only, as the substitute is checked by the
    // keys it holds.
    const std::vector<Caso> casos{
        {"ClonarCTe", nullptr, 0, false, "1500,75", "300,00"},
        {"ClonarCTe_Anulacao", "CT-e de anulação", 1, true, "1500,75", "300,00"},
        {"ClonarCTe_Complementar", "CT-e de complemento de valores", 1, false, "0,00", "300,00"},
        {"ClonarCTe_Substituicao", "CT-e substituto", 1, false, "1500,75", "0,00"},
    };
    for (const auto& k : casos) {
        // The clone answers just true, without the new key, so the copy is found as the highest
        // key after the call. ASSERT_GT makes sure that it is a new row and not the previous
        // highest one.
        const int64_t antes = inteiro("SELECT MAX(CONHECIMENTO_ID) FROM CONHECIMENTO");
        ASSERT_EQ(get(cte() + k.metodo + "/" + e() + "/" + std::to_string(fonte)), Json::parse(R"({"result":[true]})"))
            << k.metodo;
        const int64_t copia = inteiro("SELECT MAX(CONHECIMENTO_ID) FROM CONHECIMENTO");
        ASSERT_GT(copia, antes);
        Json c = detalhes(emp_, copia)[0];
        EXPECT_EQ(c["NUMERO"], 0) << k.metodo;
        EXPECT_EQ(c["DATA_EMISS"], agoraDaEmpresa(emp_).date.formatBr()) << k.metodo;
        // The plain clone has no finality of its own to compare, hence the null pointer.
        if (k.finalidade)
            EXPECT_EQ(c["FINALIDADE_TXT"], k.finalidade) << k.metodo;
        EXPECT_EQ(c["NATOP_ID"] == 0, k.semNatureza) << k.metodo;
        EXPECT_EQ(c["VAL_TOTPREST"], k.valTotPrest) << k.metodo;
        EXPECT_EQ(c["CTeCompValPrest"][0]["VALOR_COMP"], "5,00") << k.metodo;
        ASSERT_EQ(c["CteFat"].size(), 2u) << k.metodo;
        EXPECT_EQ(c["CteFat"][0]["VALOR_ORIG"], k.valorOrig) << k.metodo;
        // Instalments are linked to invoices and not to the CT-e, so the join is what ties them to
        // the copy. Three means that both invoices were copied with their own rows.
        EXPECT_EQ(conta("DUPLICATA D JOIN FATURA F ON F.FATURA_ID = D.FATURA_ID", "F.CONHECIMENTO_ID", copia), 3);
        EXPECT_EQ(conta("LOCALDIF", "CONHECIMENTO_ID", copia), 2) << k.metodo;
        // Previous documents and collection orders stay behind although the source has both, while
        // its two places are copied.
        EXPECT_EQ(conta("DOCANT", "CONHECIMENTO_ID", copia), 0) << k.metodo;
        EXPECT_EQ(conta("ORDEMCOLETA O JOIN MODALRODOVIARIO M ON M.MODALRODOVIARIO_ID = O.MODALRODOVIARIO_ID",
                        "M.CONHECIMENTO_ID", copia),
                  0)
            << k.metodo;
        const std::string m = k.metodo;
        // The substitute names its source in CHAVE_ORIGINAL and keeps the NF-e keys the source
        // had. The annulment and the complement instead hold one NF-e row with the source's own
        // access key, and the plain clone holds none.
        if (m == "ClonarCTe_Substituicao") {
            EXPECT_EQ(c["CHAVE_ORIGINAL"], chave);
            EXPECT_EQ(c["CTeInfDocNFe"][0]["CHAVE_ACESSO"], chave44('3'));
            EXPECT_EQ(c["CteFat"][1]["CONDPAG_ID"], 0);
        } else {
            EXPECT_EQ(conta("INFDOC_NFE", "CONHECIMENTO_ID", copia), k.nfe) << k.metodo;
            if (k.nfe)
                EXPECT_EQ(c["CTeInfDocNFe"][0]["CHAVE_ACESSO"], chave) << k.metodo;
        }
    }
    // A stamp that cannot be made (the finality is missing): an error, and
    // nothing of the copy stays.
    executa("UPDATE ITEMSCOMBO SET CAPTION = 'CT-e substituto (fora)' WHERE NOMECAMPO = 'CTe_FinalidadeEmissao'"
            " AND CAPTION = 'CT-e substituto'");
    // Changed from outside the server: it is told, as its own writes tell it.
    trandor::serverdb::EsqueceItemsCombo(srv_->params().database);
    // Taken after the successful clones, so that only the failing one is measured.
    const int64_t contagem = inteiro("SELECT COUNT(*) FROM CONHECIMENTO");
    auto falha = srv_->get(cte() + "ClonarCTe_Substituicao/" + e() + "/" + std::to_string(fonte));
    // The caption is put back and the cached items are dropped before any assertion, because a
    // failing ASSERT leaves the test at once and later tests would then find the finality missing.
    executa("UPDATE ITEMSCOMBO SET CAPTION = 'CT-e substituto' WHERE CAPTION = 'CT-e substituto (fora)'");
    trandor::serverdb::EsqueceItemsCombo(srv_->params().database);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->status, 500);
    EXPECT_NE(falha->body.find("CT-e substituto"), std::string::npos) << falha->body;
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO"), contagem);
    // An invoice of the undone copy would have lost its CT-e, so rows without a parent are looked
    // for as well.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FATURA F WHERE NOT EXISTS (SELECT 1 FROM CONHECIMENTO C"
                      " WHERE C.CONHECIMENTO_ID = F.CONHECIMENTO_ID)"),
              0);
    // A source of another company: False, nothing written.
    const int64_t total = inteiro("SELECT COUNT(*) FROM CONHECIMENTO");
    // Here the answer is a normal false, not an error status as when the stamp fails.
    EXPECT_EQ(get(cte() + "ClonarCTe/" + std::to_string(novaEmpresa()) + "/" + std::to_string(fonte)),
              Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO"), total);
}

// The stored XML is picked by the letter saved with the file, whatever letter the number has now;
// the key check looks at the keys the company has stored.
TEST_F(CTe, StoredXmlByLetterAndTheNfeKeyCheck)
{
    const int64_t id = salva(completo());
    const int64_t nunca = salva(novo(emp_));
    numera(emp_, id, 8, "C", "35261211222333000181570010000000081000000080");
    // XML rows hang on the number row and not on the CT-e, so the key of that row has to be read
    // after numera has created it.
    const int64_t numId = inteiro("SELECT CONHECIMENTO_NUM_ID FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}});
    // Both files are stored for a CT-e whose number is at "C". The authorised one must still be
    // found, as A.xml, after the cancellation.
    for (const char* letra : {"A", "C"})
        executa("INSERT INTO CONHECIMENTO_XML (CONHECIMENTO_XML_ID, CONHECIMENTO_NUM_ID, EMPRESAS_ID, ARQ_XML,"
                " ARQ_NOME, PROTOCOLO, C_STATUS_XML) VALUES (0, ?, ?, ?, ?, ?, ?)",
                {Value{numId}, Value{emp_}, Value{std::string("<xml ") + letra + "/>"},
                 Value{std::string(letra) + ".xml"}, Value{std::string("P") + letra}, Value{std::string(letra)}});
    struct Caso {
        std::string metodo;
        int64_t empresa;
        int64_t cte;
        const char* nome;   // nullptr: the empty answer
    };
    const int64_t outra = novaEmpresa();
    const std::vector<Caso> casos{
        {"BuscaXML_Autorizado", emp_, id, "A.xml"},  {"BuscaXML_Cancelado", emp_, id, "C.xml"},
        {"BuscaXML_Autorizado", emp_, nunca, nullptr}, {"BuscaXML_Cancelado", emp_, nunca, nullptr},
        {"BuscaXML_Autorizado", outra, id, nullptr},
    };
    for (const auto& k : casos) {
        Json r = get(cte() + k.metodo + "/" + std::to_string(k.empresa) + "/" + std::to_string(k.cte));
        // An answer without a file also has one row, so the size says nothing about success:
        // ARQ_NOME is null when nothing was found.
        ASSERT_EQ(r.size(), 1u);
        if (!k.nome) {
            EXPECT_TRUE(r[0]["ARQ_NOME"].is_null()) << k.metodo;
            continue;
        }
        EXPECT_EQ(r[0]["ARQ_NOME"], k.nome);
        EXPECT_EQ(r[0]["NUMERO"], 8);
        std::vector<std::string> colunas;
        // The names are gathered in the order of the answer and compared as a list, so a column
        // added, dropped or moved fails here.
        for (auto it = r[0].begin(); it != r[0].end(); ++it)
            colunas.push_back(it.key());
        // With the number's status letter (a reprint of a cancelled CT-e is marked so).
        EXPECT_EQ(colunas, (std::vector<std::string>{"NUMERO", "CHAVE_ACESSO", "ARQ_NOME", "RECIBO", "PROTOCOLO",
                                                     "ARQ_XML", "C_STATUS"}));
    }
    const std::string k44 = chave44('3');
    struct Chave {
        std::string chave;
        int64_t empresa;
        bool existe;
    };
    // Blanks around the key (%20 in the path) must not hide a match. A key stored by one company
    // is unknown to another, and a key nobody saved answers false.
    for (const auto& k : std::vector<Chave>{{k44, emp_, true}, {"%20" + k44 + "%20%20", emp_, true},
                                            {k44, outra, false}, {chave44('4'), emp_, false}})
        EXPECT_EQ(get(cte() + "ExisteChaveGravada/" + std::to_string(k.empresa) + "/" + k.chave)["result"][0], k.existe)
            << k.chave;
    // An authorised CT-e is never deleted; once its number is gone (a CT-e
    // never emitted), a deleted CT-e no longer holds its keys.
    EXPECT_EQ(del(cte() + "CTe/" + e() + "/" + std::to_string(id)), 400);
    EXPECT_EQ(get(cte() + "ExisteChaveGravada/" + e() + "/" + k44)["result"][0], true);
    // Takes away the number row that blocked the delete; the next line would otherwise get 400
    // again, as it did just before.
    executa("DELETE FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}});
    ASSERT_EQ(del(cte() + "CTe/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(get(cte() + "ExisteChaveGravada/" + e() + "/" + k44)["result"][0], false);
}

// The two reports share their path and filters but join code and name differently: " - " in
// Rel_CTe_Detalhamento and "-" in Rel_CTe_Valores.
TEST_F(CTe, ReportTextsUseTheSeparatorOfEachReport)
{
    const int64_t rem = novoCliente(emp_, "Remetente Um", {endereco("R", principal())}, "11222333000181");
    // A fixed internal code makes the expected text certain: with the switch at 0 the sender reads
    // "42 - Remetente Um", with 1 the CNPJ stands in place of 42.
    executa("UPDATE CLIENTES SET ID_INTERNO = 42 WHERE CLIENTES_ID = ?", {Value{rem}});
    const int64_t cod = 42;
    const int64_t a = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}, {"NATOP_ID", 1}}));
    salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}}));   // never numbered: never reported
    numera(emp_, a, 3, "A", "", "10/12/2026");
    // Stored in mixed case on purpose, since the report is expected to give it in capitals.
    executa("UPDATE CONHECIMENTO_NUM SET STATUS = 'Emitido ok' WHERE CONHECIMENTO_ID = ?", {Value{a}});
    // Both environments are reported; a period leaves out a CT-e without date.
    const int64_t homologacao = salva(novo(emp_, {{"CLI_REMETENTE_ID", rem}, {"NATOP_ID", 1}}));
    numera(emp_, homologacao, 4, "C", "", "11/12/2026", 99);
    const int64_t semData = salva(novo(emp_));
    // Numbered but without a date, so it is the period, and not a missing number, that leaves it
    // out.
    numera(emp_, semData, 5, "A");
    // First and last day as serials joined by a slash, ready to be the last two parts of the path;
    // both dated CT-es fall inside.
    const std::string periodo = std::to_string(trandor::Date::fromBr("01/12/2026").serial()) + "/" +
                                std::to_string(trandor::Date::fromBr("31/12/2026").serial());
    const std::string natop = texto("SELECT ROTULO FROM NATOP WHERE NATOP_ID = 1");
    // Five empty arrays, one for each party position: the filters are present but do not narrow
    // anything.
    const std::string filtros = "a=" + urlEncode("[]") + "&b=" + urlEncode("[]") + "&c=" + urlEncode("[]") +
                                "&d=" + urlEncode("[]") + "&e=" + urlEncode("[]");
    struct Caso {
        const char* metodo;
        int cnpjNome;
        std::string remetente;
        std::string natureza;
    };
    const std::vector<Caso> casos{
        {"Rel_CTe_Detalhamento", 1, "11222333000181 - Remetente Um", "1 - " + natop},
        {"Rel_CTe_Valores", 1, "11222333000181-Remetente Um", "1-" + natop},
        {"Rel_CTe_Detalhamento", 0, std::to_string(cod) + " - Remetente Um", "1 - " + natop},
        {"Rel_CTe_Valores", 0, std::to_string(cod) + "-Remetente Um", "1-" + natop},
    };
    for (const auto& k : casos) {
        Json r = get(cte() + k.metodo + "/" + e() + "/0/" + std::to_string(k.cnpjNome) + "/" + periodo + "?" + filtros);
        // Five CT-es would be too many to guess from: of the four saved, the unnumbered and the
        // undated one are left out, so exactly two rows remain.
        ASSERT_EQ(r.size(), 2u) << k.metodo;   // authorised first
        EXPECT_EQ(n(r[1]["CONHECIMENTO_ID"]), homologacao);
        EXPECT_EQ(n(r[0]["CONHECIMENTO_ID"]), a);
        EXPECT_EQ(r[0]["NOME_REMETENTE"], k.remetente) << k.metodo << " " << k.cnpjNome;
        EXPECT_EQ(r[0]["NATUREZA"], k.natureza) << k.metodo;
        EXPECT_TRUE(r[0]["NOME_TOMADOR"].is_null());
        EXPECT_EQ(r[0]["STATUS"], "EMITIDO OK");
        // Each report has a member the other lacks: the invoices in Rel_CTe_Detalhamento, the CFOP
        // in Rel_CTe_Valores.
        EXPECT_EQ(r[0].contains("CteFat"), std::string(k.metodo) == "Rel_CTe_Detalhamento");
        EXPECT_EQ(r[0].contains("CFOP"), std::string(k.metodo) == "Rel_CTe_Valores");
    }
    // With no query string at all the report answers 204 and no rows, although the same request
    // with five empty arrays would be a valid one.
    auto semConteudo = srv_->get(cte() + "Rel_CTe_Valores/" + e() + "/0/0/0/0");
    ASSERT_TRUE(semConteudo);
    EXPECT_EQ(semConteudo->status, 204);
    // A filter that is no array is an error here, unlike in the CT-e list, where it only ends the
    // reading of filters.
    auto filtroRuim = srv_->get(cte() + "Rel_CTe_Valores/" + e() + "/0/0/0/0?a=" + urlEncode("{}"));
    ASSERT_TRUE(filtroRuim);
    EXPECT_EQ(filtroRuim->status, 400);
}

// The question is whether the CT-e with this access key has a taker other than the one passed.
TEST_F(CTe, TakerChangedIsAskedByAccessKey)
{
    const int64_t tom = novoCliente(emp_, unico("Tom"), {endereco("T", principal())});
    const int64_t id = salva(novo(emp_, {{"CLI_TOMADOR_ID", tom}}));
    const std::string chave = std::string(43, '5') + "1";
    numera(emp_, id, 9, "A", chave);
    // Holds company and path fixed, so that the three questions differ only in taker and key.
    auto pergunta = [&](int64_t tomador, const std::string& k) {
        return get(cte() + "TomadorFoiAlterado/" + e() + "/" + std::to_string(tomador) + "/" + k)["result"][0];
    };
    EXPECT_EQ(pergunta(tom, chave), false);
    // tom + 1 only has to differ from the stored taker. With a key that no CT-e has, the same
    // value answers false: nothing found counts as not changed.
    EXPECT_EQ(pergunta(tom + 1, chave), true);
    EXPECT_EQ(pergunta(tom + 1, chave44('0')), false);
}

} // namespace
