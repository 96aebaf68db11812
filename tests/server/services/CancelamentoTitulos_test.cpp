// A cancelled CT-e stops billing, over REST: storing its cancellation
// removes, in the same transaction, its receivables still open that never
// went to the bank; one settled (in part or whole) or sent to the bank stays,
// and the receivables class tells, title by title, what each needs.
#include "ApoioCTe.h"

using namespace trandor::test;

namespace {

// Every test works in a new company of its own, so counts by EMPRESAS_ID see only the receivables
// that the test itself brought about.
class CancelamentoTitulos : public CTeTeste {
protected:
    static std::string rec() { return base("TfSMTitulosReceber"); }
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    int64_t emp_ = 0;
};

// One CT-e billed in three parts, each left in a different state before the cancellation: 1/3 with
// a settlement, 2/3 sent to the bank, 3/3 untouched. Only the third may disappear.
TEST_F(CancelamentoTitulos, TheCancellationTakesTheOpenReceivablesAndTellsWhatTheOthersNeed)
{
    const int64_t cli = novoCliente(emp_, unico("Tom"), {endereco("T", principal())});
    Json corpo = novo(emp_, {{"CLI_TOMADOR_ID", cli}});
    Json dups = Json::array();
    // The parts fall due on 11, 12 and 13/01/2027, at 100,00 each.
    for (int i = 1; i <= 3; ++i)
        dups.push_back({{"DUPLICATA_ID", 0}, {"DATA_VENC", "1" + std::to_string(i) + "/01/2027"}, {"VALOR", "100,00"}});
    corpo["CteFat"] = Json::array({{{"FATURA_ID", 0}, {"CteFatDup", dups}}});
    const int64_t id = salva(corpo);
    const std::string sid = std::to_string(id);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + sid)["result"][0].get<bool>());
    // The key ties the steps together: the authorization stores it, the cancellation repeats it,
    // and the query for what is pending asks by it.
    const std::string chave = "35261211222333000181570010000000011000000010";
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid + "/A/Ok/" + chave + "/x/a.xml/r/P1/A/Ok")
                    ["result"][0].get<bool>());
    // Part i is looked up as "i/3", so titulo(2) searches for "2/3". Such numbers can repeat
    // between companies, hence the filter by company.
    auto titulo = [&](int i) {
        return inteiro("SELECT TITULO_ID FROM TITULO WHERE EMPRESAS_ID = ? AND NUMERO_DUPLICATA = ?",
                       {Value{emp_}, Value{std::to_string(i) + "/3"}});
    };
    const int64_t baixado = titulo(1), enviado = titulo(2), aberto = titulo(3);
    // This title is expected to vanish. Without proof that it existed, the counts of 0 below would
    // tell nothing.
    ASSERT_GT(aberto, 0);
    // The date goes as a serial number because a written date would bring slashes into the path.
    // From here on the first title has a settlement on record, which the message below reports.
    ASSERT_EQ(get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + std::to_string(baixado) + "/" +
                  std::to_string(trandor::Date{2027, 1, 5}.serial()) + "/0/0/30.00/0/0/0/0/0")["result"][0],
              true);
    // No remittance is run: the bank's number and the date are written straight into the row. The
    // 9 comes back in the message.
    executa("UPDATE TITULO SET NOSSO_NUMERO = '9', DATA_REMESSA = CURRENT_DATE WHERE TITULO_ID = ?", {Value{enviado}});
    const std::string pendencias = rec() + "TitulosReceber_CTeCancelado/" + e() + "/" + chave;
    EXPECT_EQ(get(pendencias), "");   // not cancelled yet

    for (int vez = 0; vez < 2; ++vez) {   // stored again: the same
        SCOPED_TRACE(vez);
        // Here the fields go as a JSON array in the body of a POST; the next test sends them as
        // path segments of a GET. Both ways must remove the open receivables.
        auto r = srv_->post(num() + "CTe_GravaXML_Cancelado/" + e() + "/" + sid,
                            Json{"C", "Cancelado", chave, "<ev/>", "c.xml", "", "P2", "C", "Cancelado", "Motivo"}.dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, R"({"result":[true]})");
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ?", {Value{aberto}}), 0);
        // The movements must go together with their title, or they would point at a row that no
        // longer exists.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO_MOV WHERE TITULO_ID = ?", {Value{aberto}}), 0);
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID IN (?, ?)", {Value{baixado}, Value{enviado}}), 2);
        // The whole text is compared, so the wording, the order of the titles and the line breaks
        // all count. Each title names its own remedy: money back to the client for the settled
        // one, a request to the bank for the one sent.
        EXPECT_EQ(get(pendencias),
                  "O CT-e foi cancelado, mas estes títulos a receber continuam no financeiro:\n- título " +
                      std::to_string(baixado) +
                      " (documento 1, duplicata 1/3) tem baixa registrada: providencie a devolução do valor recebido ao"
                      " cliente.\n- título " +
                      std::to_string(enviado) +
                      " (documento 1, duplicata 2/3) foi enviado ao banco em remessa (nosso número 9): peça ao banco a "
                      "baixa do boleto.");
    }
    // Another company asking by the key learns nothing.
    EXPECT_EQ(get(rec() + "TitulosReceber_CTeCancelado/" + std::to_string(novaEmpresa()) + "/" + chave), "");
}

// A second CT-e of the same company serves as control: a removal by company alone would take its
// receivable too.
TEST_F(CancelamentoTitulos, ACTeWithOnlyOpenReceivablesLeavesNothingBehind)
{
    Json corpo = comUmaDuplicata(emp_);
    const int64_t id = salva(corpo);
    const std::string sid = std::to_string(id);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + sid)["result"][0].get<bool>());
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + sid + "/A/Ok/K9/x/a.xml/r/P1/A/Ok")["result"][0]
                    .get<bool>());
    // A receivable of another CT-e of the company is not touched.
    Json outro = corpo;
    // The same content saved once more gives a second CT-e, which then gets its own number and the
    // key K8.
    const int64_t id2 = salva(outro);
    ASSERT_TRUE(get(num() + "GetNumero/" + e() + "/" + std::to_string(id2))["result"][0].get<bool>());
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Autorizado/" + e() + "/" + std::to_string(id2) + "/A/Ok/K8/x/b.xml/r/P3/A/Ok")
                    ["result"][0].get<bool>());
    // One title for each CT-e, which gives the count of 1 after the cancellation its meaning.
    ASSERT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}), 2);
    ASSERT_TRUE(get(num() + "CTe_GravaXML_Cancelado/" + e() + "/" + sid + "/C/Canc/K9/y/c.xml/-/P2/C/Canc/Motivo")
                    ["result"][0].get<bool>());
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}}), 1);
    // A count of 1 could also mean that the wrong title was left. NUMERO_PEDIDO holds the id of
    // the CT-e, so this shows that the survivor belongs to the second one.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ? AND NUMERO_PEDIDO = ?",
                      {Value{emp_}, Value{id2}}),
              1);
    // With no title left to deal with, the answer is empty, just as it is for a CT-e not yet
    // cancelled.
    EXPECT_EQ(get(rec() + "TitulosReceber_CTeCancelado/" + e() + "/K9"), "");
}

} // namespace
