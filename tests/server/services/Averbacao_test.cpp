// Cargo-insurance endorsement records over REST: the XML copy refreshed from
// the document's stored authorised XML at every save, the insurer's number,
// the authorised XML of a pool row, the company of the row.
#include "tests/server/services/ApoioCadastros.h"

namespace trandor::test {
namespace {

// Saves endorsement records over REST and then reads the table with SQL, so the checks cover what
// was stored as well as what was answered. The pool rows and their authorised XML are written
// straight into the database, because the server only reads them here. Every test makes its own
// company first. The helpers depend on that: they find rows again by company and number, or by the
// company's highest key.
class AverbacaoTeste : public CadastrosTeste {
protected:
    static std::string b() { return base("TfSMAverbacao"); }

    // A number-pool row of the company, with or without its authorised XML.
    static int64_t poolCTe(int64_t empresa, int numero, const std::string& xmlAutorizado)
    {
        // C_STATUS is 'A' even when no XML is given. What tells the two kinds of pool row apart is
        // the CONHECIMENTO_XML row, which autoriza adds at once or a test adds later.
        executa("INSERT INTO CONHECIMENTO_NUM (EMPRESAS_ID, CONHECIMENTO_ID, AMBIENTE, NUMERO, C_STATUS, CHAVE_ACESSO)"
                " VALUES (?, 0, 2, ?, 'A', ?)",
                {empresa, int64_t{numero}, std::string(44, '3')});
        // The number must be used once per company, as it is the only thing that finds the new row
        // again.
        const int64_t id = inteiro("SELECT CONHECIMENTO_NUM_ID FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = ? AND NUMERO = ?",
                                   {empresa, int64_t{numero}});
        if (!xmlAutorizado.empty()) autoriza(empresa, id, xmlAutorizado);
        return id;
    }
    static void autoriza(int64_t empresa, int64_t numId, const std::string& xml)
    {
        executa("INSERT INTO CONHECIMENTO_XML (CONHECIMENTO_NUM_ID, EMPRESAS_ID, ARQ_XML, ARQ_NOME, PROTOCOLO, C_STATUS_XML)"
                " VALUES (?, ?, ?, 'x-cte.xml', '135260000000001', 'A')",
                {numId, empresa, xml});
    }
    static Json registro(int64_t empresa, const std::string& tipo, int64_t numId, const std::string& xml = "")
    {
        // The key 0 asks for a new record; a test that changes a stored one overwrites it. The
        // type goes as the key of the combo item whose caption is tipo.
        return Json{{"AVERBACAO_ID", 0},     {"EMPRESAS_ID", empresa},
                    {"DATA_AVERBACAO", "17/12/2026"}, {"TIPO_AVERBACAO", itemCombo(tipo, "Tipo_Averbacao")},
                    {"APOLICE", "5400012345"}, {"NUMERO_DOC", "15"},
                    {"CONHECIMENTO_NUM_ID", numId}, {"ARQ_XML", xml}};
    }
    static int64_t ultimo(int64_t empresa)
    {
        return inteiro("SELECT MAX(AVERBACAO_ID) FROM AVERBACAO WHERE EMPRESAS_ID = ?", {empresa});
    }
};

TEST_F(AverbacaoTeste, TheXmlCopyFollowsTheStoredAuthorisedXml)
{
    const int64_t emp = novaEmpresa();
    const int64_t num = poolCTe(emp, 15, "");
    // The body carries an XML of its own while the pool row has none stored. The sent text must
    // not reach the record.
    ASSERT_EQ(post(b() + "Averbacao", registro(emp, "CTe", num, "<forjado/>")), 200);
    const int64_t id = ultimo(emp);
    EXPECT_EQ(texto("SELECT COALESCE(ARQ_XML, '') FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}), "");  // not authorised yet

    autoriza(emp, num, "<cteProc>autorizado</cteProc>");
    // This body leaves ARQ_XML empty, so the text expected after the save can come only from the
    // row autoriza has just written.
    Json alt = registro(emp, "CTe", num);
    alt["AVERBACAO_ID"] = id;
    // put() adds the stored record version to the body, which names its AVERBACAO_ID but no
    // version.
    ASSERT_EQ(put(b() + "Averbacao/1", alt), 200);
    EXPECT_EQ(texto("SELECT ARQ_XML FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}), "<cteProc>autorizado</cteProc>");

    // The list leaves the XML out; the details bring it, both forms alike.
    Json lista = get(b() + "Averbacao/" + std::to_string(emp));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_FALSE(lista[0].contains("ARQ_XML"));
    EXPECT_EQ(lista[0]["TIPO_AVERBACAO_TXT"], "CTe");
    Json det = get(b() + "Averbacao_Detalhes/" + std::to_string(emp) + "/" + std::to_string(id));
    // The two detail calls are compared as whole JSON answers, so a field present in just one of
    // them fails the test.
    EXPECT_EQ(det, get(b() + "Averbacao_Detalhes_XML/" + std::to_string(emp) + "/" + std::to_string(id)));
    EXPECT_EQ(det[0]["ARQ_XML"], "<cteProc>autorizado</cteProc>");
}

TEST_F(AverbacaoTeste, AnNFeKeepsTheXmlItWasSentWith)
{
    const int64_t emp = novaEmpresa();
    ASSERT_EQ(post(b() + "Averbacao", registro(emp, "NFe", 0, "<nfeProc>da nota</nfeProc>")), 200);
    // There is no pool row behind this type (the key sent is 0), so the XML of the body is the one
    // kept.
    EXPECT_EQ(texto("SELECT ARQ_XML FROM AVERBACAO WHERE AVERBACAO_ID = ?", {ultimo(emp)}), "<nfeProc>da nota</nfeProc>");
}

TEST_F(AverbacaoTeste, TheSaveAnswersTheRecordsKey)
{
    const int64_t emp = novaEmpresa();
    // Calls the server object directly because the post() helper returns just the status and the
    // body is needed here.
    auto r = srv_->post(b() + "Averbacao", registro(emp, "NFe", 0, "<nfeProc/>").dump());
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    // The key is searched for in the raw text as a quoted string, such as "AVERBACAO_ID":"5"; a
    // bare number would not match.
    const std::string chave = "\"AVERBACAO_ID\":\"" + std::to_string(ultimo(emp)) + "\"";
    EXPECT_NE(r->body.find(chave), std::string::npos) << r->body;
}

TEST_F(AverbacaoTeste, TheInsurersNumberMakesTheRecordIssued)
{
    const int64_t emp = novaEmpresa();
    const int64_t outra = novaEmpresa();
    Json corpo = registro(emp, "CTe", poolCTe(emp, 16, "<cteProc/>"));
    corpo["C_STATUS"] = "A";  // state and number come only from the insurer's answer
    corpo["AVERBACAO"] = "forjado";
    ASSERT_EQ(post(b() + "Averbacao", corpo), 200);
    const int64_t id = ultimo(emp);
    // Joins both columns so that either forged value would show. COALESCE is needed because one
    // NULL would turn the whole concatenation into NULL, which texto() reports as "<null>".
    EXPECT_EQ(texto("SELECT TRIM(COALESCE(C_STATUS, '') || COALESCE(AVERBACAO, '')) FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}), "");

    // Another company's call changes nothing; the owner's stores the number.
    EXPECT_EQ(get(b() + "Averbacao_GravaNum_Autorizado/" + std::to_string(outra) + "/" + std::to_string(id) + "/999"),
              Json::parse(R"({"result":[true]})"));
    // The foreign call answers true as well, so only the row shows that nothing was written.
    EXPECT_EQ(texto("SELECT COALESCE(AVERBACAO, '') FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}), "");
    get(b() + "Averbacao_GravaNum_Autorizado/" + std::to_string(emp) + "/" + std::to_string(id) + "/06543210000001");
    // One string checks three columns at once: the number with its leading zero kept, the state
    // 'A' and the status text.
    EXPECT_EQ(texto("SELECT AVERBACAO || ' ' || C_STATUS || ' ' || STATUS FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}),
              "06543210000001 A Emitido");

    // Unlike the call that stores the number, a delete for the wrong company does report the miss,
    // with 404.
    EXPECT_EQ(del(b() + "Averbacao/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AVERBACAO WHERE AVERBACAO_ID = ?", {id}), 1);  // not that company's
}

TEST_F(AverbacaoTeste, AuthorisedXmlOfAPoolRow)
{
    const int64_t emp = novaEmpresa();
    const int64_t num = poolCTe(emp, 17, "<cteProc>17</cteProc>");
    Json r = get(b() + "BuscaXML_Autorizado_CTe/" + std::to_string(emp) + "/" + std::to_string(num));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["ARQ_XML"], "<cteProc>17</cteProc>");
    EXPECT_EQ(r[0]["NUMERO"], 17);
    // Pool row 18 gets no XML. The answer still has one element, with ARQ_XML null, so callers
    // cannot judge by the size alone.
    Json vazio = get(b() + "BuscaXML_Autorizado_CTe/" + std::to_string(emp) + "/" + std::to_string(poolCTe(emp, 18, "")));
    ASSERT_EQ(vazio.size(), 1u);  // the empty-dataset form
    EXPECT_TRUE(vazio[0]["ARQ_XML"].is_null());
}

TEST_F(AverbacaoTeste, ACTeRecordWithoutItsPoolRowIsRefused)
{
    const int64_t emp = novaEmpresa();
    Json corpo = registro(emp, "CTe", 0);
    // Removes the field altogether, which is a different body from one that sends it as 0.
    corpo.erase("CONHECIMENTO_NUM_ID");
    auto r = srv_->post(b() + "Averbacao", corpo.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
}

} // namespace
} // namespace trandor::test
