// The payment terms over REST: terms with their instalments nested, new
// instalments carrying the new term's key, instalment keys of other terms
// skipped, a save storing exactly the instalments it carries, and shares
// that must add up to 100%.
#include "ApoioCadastros.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// The tests run in a company of their own and reach the terms through REST, then look at the
// tables directly, so that what was stored is checked apart from what the server lists.
class CondPag : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string b() { return base("TfSMCondPag"); }

    // The default share of 100 lets a term with a single instalment pass the rule on the sum; with
    // more than one, the shares must be given.
    static Json parcela(int64_t id, int num, int dias, const std::string& pago = "N", double perc = 100)
    {
        return Json{{"CONDPAG_DET_ID", id}, {"NUM_PARCELA", num}, {"DIAS_INTERVALO", dias},
                    {"PERC_AMORTIZACAO", perc}, {"PAGO", pago}};
    }
    // The key is found by the term's name, so a test must use a name no other term has. The status
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    int64_t novoTermo(const std::string& nome, const Json& parcelas) const
    {
        Json corpo{{"CONDPAG_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", nome}, {"TIPO", "P"},
                   {"QUANT_PARC", parcelas.size()}, {"CondPagDet", parcelas}};
        EXPECT_EQ(post(b() + "CondPag", corpo), 200);
        return inteiro("SELECT CONDPAG_ID FROM CONDPAG WHERE NOME = ?", {nome});
    }
    static int64_t parcelaId(int64_t termo, int num)
    {
        return inteiro("SELECT CONDPAG_DET_ID FROM CONDPAG_DET WHERE CONDPAG_ID = ? AND NUM_PARCELA = ?",
                       {termo, int64_t{num}});
    }

    int64_t emp_ = 0;
};

TEST_F(CondPag, TermWithThreeInstalmentsListedNested)
{
    // 33.33 + 33.33 + 33.34 makes exactly 100. Keys 0 and -1 both stand for a new instalment, and
    // the count of 3 below shows that neither is taken for a stored one.
    const int64_t id = novoTermo("30/60/90", Json::array({parcela(0, 1, 30, "N", 33.33), parcela(0, 2, 30, "S", 33.33),
                                                         parcela(-1, 3, 30, "N", 33.34)}));
    ASSERT_GT(id, 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}), 3);
    // A term sent with no instalments at all is accepted: the rule on the sum of the shares does
    // not stop it.
    ASSERT_EQ(post(b() + "CondPag", Json{{"CONDPAG_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Sem parcelas"}, {"TIPO", "V"}}),
              200);

    Json lista = get(b() + "CondPag/" + e());
    ASSERT_EQ(lista.size(), 2u) << lista.dump();
    // The captions come from the stored letters: TIPO "P" is listed as "A PRAZO" and "V" as "À
    // VISTA"; likewise PAGO "N" gives "PROVISÃO" and "S" gives "BAIXADO".
    EXPECT_EQ(lista[0]["TIPO_CAPTION"], "A PRAZO");
    ASSERT_EQ(lista[0]["CondPagDet"].size(), 3u);
    EXPECT_EQ(lista[0]["CondPagDet"][0]["STATUS"], "PROVISÃO");
    EXPECT_EQ(lista[0]["CondPagDet"][1]["STATUS"], "BAIXADO");
    for (const auto& p : lista[0]["CondPagDet"])
        EXPECT_EQ(p["CONDPAG_ID"], id);
    EXPECT_EQ(lista[1]["TIPO_CAPTION"], "À VISTA");
    // A term without instalments nests one all-null instalment.
    ASSERT_EQ(lista[1]["CondPagDet"].size(), 1u);
    EXPECT_TRUE(lista[1]["CondPagDet"][0]["STATUS"].is_null());
}

TEST_F(CondPag, PutStoresExactlyTheSentInstalmentsAndSkipsForeignKeys)
{
    const int64_t id = novoTermo("Termo A", Json::array({parcela(0, 1, 10, "N", 30), parcela(0, 2, 20, "N", 30),
                                                        parcela(0, 3, 30, "N", 40)}));
    const int64_t outro = novoTermo("Termo B", Json::array({parcela(0, 1, 5)}));
    // Read while the instalment is still known to be the other term's; it is the foreign key
    // placed in the body below.
    const int64_t deOutro = parcelaId(outro, 1);

    // One instalment of each kind: 1 and 2 changed, 3 left out, 4 new, and one of the other term.
    // That last one has the default share of 100, so the save passes only if it is left out of the
    // sum: 30 + 30 + 40 = 100.
    Json corpo{{"CONDPAG_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Termo A2"},
               {"CondPagDet", Json::array({parcela(parcelaId(id, 1), 1, 11, "N", 30),
                                           parcela(parcelaId(id, 2), 2, 22, "N", 30), parcela(deOutro, 9, 99),
                                           parcela(0, 4, 40, "N", 40)})}};
    ASSERT_EQ(put(b() + "CondPag/1", corpo), 200);
    EXPECT_EQ(texto("SELECT NOME FROM CONDPAG WHERE CONDPAG_ID = ?", {id}), "Termo A2");
    auto dias = [](int64_t termo, int num) {
        return inteiro("SELECT DIAS_INTERVALO FROM CONDPAG_DET WHERE CONDPAG_ID = ? AND NUM_PARCELA = ?",
                       {termo, int64_t{num}});
    };
    EXPECT_EQ(dias(id, 1), 11);
    EXPECT_EQ(dias(id, 2), 22);
    // left out of the body: deleted with the save, the term holds what was sent
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ? AND NUM_PARCELA = 3", {id}), 0);
    // Three stored, less number 3, plus number 4: still three, so the foreign one was not copied
    // into this term either.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}), 3);
    EXPECT_EQ(dias(id, 4), 40);   // new, with the term's key
    EXPECT_EQ(dias(outro, 1), 5); // another term's instalment: skipped
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {outro}), 1);

    // Deleting the term takes its instalments with it; another company's DELETE does nothing.
    const int64_t outra = novaEmpresa();
    // The address pairs another company with this term's key. The row must survive the 404, and
    // the same DELETE with the right company then succeeds.
    ASSERT_EQ(del(b() + "CondPag/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG WHERE CONDPAG_ID = ?", {id}), 1);
    ASSERT_EQ(del(b() + "CondPag/" + e() + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}), 0);

    // The company still holds "Termo B" here, and the answer is false all the same.
    EXPECT_EQ(get(b() + "CarregaDadosDefault/" + e()), Json::parse(R"({"result":[false]})"));
}

TEST_F(CondPag, AnInstalmentTheDatabaseRefusesRollsTheWholeTermBack)
{
    const int64_t antes = inteiro("SELECT COUNT(*) FROM CONDPAG");
    // The share stays at 100, so the rule on the sum is met and the refusal comes from the
    // database itself.
    Json ruim = parcela(0, 1, 30);
    ruim["PAGO"] = "NAO";   // longer than its one-letter column
    Json corpo{{"CONDPAG_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Recusado"}, {"CondPagDet", Json::array({ruim})}};
    EXPECT_GE(post(b() + "CondPag", corpo), 400);
    // The count covers the term's own row: it must not stay behind when its instalment fails.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG"), antes);
}

TEST_F(CondPag, RegeneratedInstalmentsReplaceTheStoredOnesAndSharesMustAddUpTo100)
{
    // "Gerar" on a stored 3-instalment term: three new rows (key 0) in place of the old ones.
    const int64_t id = novoTermo("Regerado", Json::array({parcela(0, 1, 30, "N", 33.33), parcela(0, 2, 30, "N", 33.33),
                                                         parcela(0, 3, 30, "N", 33.34)}));
    // Kept before the save, since afterwards instalment 1 is another row with another key; the
    // check by this key proves the old row is gone and not merely changed.
    const int64_t velha = parcelaId(id, 1);
    Json corpo{{"CONDPAG_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Regerado"}, {"QUANT_PARC", 3},
               {"CondPagDet", Json::array({parcela(0, 1, 30, "N", 33.33), parcela(0, 2, 30, "N", 33.33),
                                           parcela(0, 3, 30, "N", 33.34)})}};
    ASSERT_EQ(put(b() + "CondPag/" + std::to_string(id), corpo), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}), 3);
    EXPECT_EQ(texto("SELECT CAST(SUM(PERC_AMORTIZACAO) AS VARCHAR(20)) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}),
              "100.0000");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_DET_ID = ?", {velha}), 0);

    // One sum below and one above: 50 + 40 = 90,00, and 100 + 0.01 = 100,01, which shows that a
    // single hundredth too much is refused.
    struct Caso {
        const char* nome;
        Json parcelas;
        std::string esperado;
    } casos[] = {
        {"faltando", Json::array({parcela(0, 1, 30, "N", 50), parcela(0, 2, 30, "N", 40)}),
         "A soma dos percentuais de amortização das parcelas deve ser 100,00% (está em 90,00%)."},
        {"sobrando", Json::array({parcela(0, 1, 30, "N", 100), parcela(0, 2, 30, "N", 0.01)}),
         "A soma dos percentuais de amortização das parcelas deve ser 100,00% (está em 100,01%)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Json ruim = corpo;
        ruim["CondPagDet"] = c.parcelas;
        // Called directly, and not through the put helper, because the text of the answer is
        // compared as well as its status.
        auto r = srv_->put(b() + "CondPag/" + std::to_string(id), comVersao(b(), ruim).dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(Json::parse(r->body), c.esperado);
        // nothing of the refused save stays
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG_DET WHERE CONDPAG_ID = ?", {id}), 3);
    }
    // The rule holds for a new term too: with 60 in all, not even the term's row is stored.
    Json novo{{"CONDPAG_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", "Novo errado"},
              {"CondPagDet", Json::array({parcela(0, 1, 30, "N", 60)})}};
    EXPECT_EQ(post(b() + "CondPag", novo), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONDPAG WHERE NOME = 'Novo errado'"), 0);
}

} // namespace
