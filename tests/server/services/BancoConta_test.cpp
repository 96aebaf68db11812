// Banks, agencies and the company's accounts with their wallets and
// number ranges, over REST.
#include "ApoioCadastros.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Drives banks, agencies and company accounts through REST and checks the stored rows by SQL. Each
// test gets its own new company from SetUp, and its key goes into the account bodies and paths.
// The helpers form a chain: a bank key feeds an agency, an agency key feeds an account, and the
// account brings one wallet with two number ranges. The helpers read a new record's key back by
// SQL through its name or number, so records made in one test need distinct ones.
class BancoConta : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string banco() { return base("TfSMBanco"); }
    static std::string conta() { return base("TfSMConta"); }

    static int64_t novoBanco(const std::string& numero, const std::string& sigla)
    {
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only stand in a function that
        // returns void.
        EXPECT_EQ(post(banco() + "Banco", Json{{"BANCO_ID", 0}, {"NUMERO", numero}, {"NOME_SIGLA", sigla},
                                               {"NOME_EXTENSO", "Banco " + sigla}}),
                  200);
        // MAX settles the case of several banks with one NOME_SIGLA: "BTC" is stored by two tests
        // here, and the highest key is taken.
        return inteiro("SELECT MAX(BANCO_ID) FROM BANCO WHERE NOME_SIGLA = ?", {sigla});
    }
    static int64_t novaAgencia(int64_t bancoId, const std::string& nome)
    {
        EXPECT_EQ(post(banco() + "Agencia", Json{{"AGENCIA_ID", 0}, {"BANCO_ID", bancoId}, {"NOME", nome}}), 200);
        // The search goes by name alone, not by bank, so an agency of the same name under another
        // bank could be answered instead.
        return inteiro("SELECT MAX(AGENCIA_ID) FROM AGENCIA WHERE NOME = ?", {nome});
    }
    // The tests pass 0 or -1 as id for a range still to be stored and a stored key for one to be
    // changed.
    static Json faixa(int64_t id, int64_t inicial, int64_t final_, int64_t ultimo)
    {
        return Json{{"FAIXA_NOSSONUMERO_ID", id}, {"INICIAL", inicial}, {"FINAL", final_},
                    {"ULTIMO_NUMERO_UTILIZADO", ultimo}};
    }
    // A new account of the company with one wallet of two ranges; answers its key.
    int64_t novaConta(const std::string& numero, int64_t agencia) const
    {
        // The first range is 1..1000 with nothing used, the second 2001..2500 with 2100 as the
        // last number used. The tests below count on these values and on this order. Only the
        // account names the company; wallet and ranges carry no EMPRESAS_ID.
        Json corpo{{"CONTA_ID", 0}, {"EMPRESAS_ID", emp_}, {"AGENCIA_ID", agencia}, {"NUMERO", numero},
                   {"NOME", "Conta " + numero}, {"CONTA_BANCARIA", 1},
                   {"Carteira", Json::array({Json{{"CARTEIRA_ID", 0}, {"ROTULO", "Carteira " + numero},
                                                  {"FaixaNumeracao", Json::array({faixa(0, 1, 1000, 0),
                                                                                  faixa(-1, 2001, 2500, 2100)})}}})}};
        EXPECT_EQ(post(conta() + "Conta", corpo), 200);
        // The company is part of the search, so an account of the same number in another company
        // is not picked up.
        return inteiro("SELECT MAX(CONTA_ID) FROM CONTA WHERE NUMERO = ? AND EMPRESAS_ID = ?", {numero, emp_});
    }
    Json detalhes(int64_t id) const { return get(conta() + "Conta_Detalhes/" + e() + "/" + std::to_string(id)); }

    int64_t emp_ = 0;
};

TEST_F(BancoConta, BanksAndTheirAgencies)
{
    const int64_t a = novoBanco("901", "BTA"), b = novoBanco("902", "BTB");
    // The list is not limited to this test's banks, so the bank is looked up by key and the size
    // is not checked.
    Json lista = get(banco() + "Banco");
    bool achou = false;
    for (const auto& o : lista)
        if (o["BANCO_ID"] == a) {
            achou = true;
            EXPECT_EQ(o["SIGLA_NOME"], "BTA - Banco BTA");
        }
    // Without the flag a list that lacks the bank would pass, since the check inside the loop
    // would not run.
    EXPECT_TRUE(achou);
    Json det = get(banco() + "Banco_Detalhes/" + std::to_string(b));
    ASSERT_EQ(det.size(), 1u);
    EXPECT_EQ(det[0]["NUMERO"], "902");

    const int64_t ag1 = novaAgencia(a, "Agência Centro"), ag2 = novaAgencia(b, "Agência Sul");
    Json deA = get(banco() + "Agencia/" + std::to_string(a));
    // Exactly one row shows that the bank key filters, because the other agency belongs to bank b.
    ASSERT_EQ(deA.size(), 1u) << deA.dump();
    EXPECT_EQ(deA[0]["AGENCIA_ID"], ag1);
    // SIGLA_NOME is built differently here: the agency list puts the bank's NUMERO before its long
    // name, the bank list its NOME_SIGLA.
    EXPECT_EQ(deA[0]["SIGLA_NOME"], "901 - Banco BTA");
    // A bank key of 0 lifts the filter, so the agencies of both banks must appear.
    Json todas = get(banco() + "Agencia/0");
    int vistas = 0;
    for (const auto& o : todas)
        vistas += (o["AGENCIA_ID"] == ag1 || o["AGENCIA_ID"] == ag2) ? 1 : 0;
    EXPECT_EQ(vistas, 2);

    // The agency to change is named by AGENCIA_ID in the body, not by the 1 in the path.
    ASSERT_EQ(put(banco() + "Agencia/1", Json{{"AGENCIA_ID", ag2}, {"NOME", "Agência Norte"}}), 200);
    EXPECT_EQ(get(banco() + "Agencia_Detalhes/" + std::to_string(ag2))[0]["NOME"], "Agência Norte");
    // A null body is answered with 204, not with an error status.
    EXPECT_EQ(post(banco() + "Agencia", nullptr), 204);
    // The agency goes before its bank, so no agency of this test refers to bank b when it is
    // deleted.
    ASSERT_EQ(del(banco() + "Agencia/" + std::to_string(ag2)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENCIA WHERE AGENCIA_ID = ?", {ag2}), 0);
    ASSERT_EQ(del(banco() + "Banco/" + std::to_string(b)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM BANCO WHERE BANCO_ID = ?", {b}), 0);
}

TEST_F(BancoConta, AccountWithAWalletOfTwoRangesStoredAndNestedWithTheirNumbers)
{
    const int64_t bancoId = novoBanco("903", "BTC");
    const int64_t agencia = novaAgencia(bancoId, "Agência da Conta");
    const int64_t id = novaConta("12345", agencia);
    ASSERT_GT(id, 0);
    const int64_t carteira = inteiro("SELECT CARTEIRA_ID FROM CARTEIRA WHERE CONTA_ID = ?", {id});
    ASSERT_GT(carteira, 0);
    // The wallet and its ranges came without a company and must have taken it from the account.
    EXPECT_EQ(inteiro("SELECT EMPRESAS_ID FROM CARTEIRA WHERE CARTEIRA_ID = ?", {carteira}), emp_);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ? AND EMPRESAS_ID = ?",
                      {carteira, emp_}),
              2);

    Json det = detalhes(id);
    ASSERT_EQ(det.size(), 1u) << det.dump();
    // The account stores only AGENCIA_ID; the bank's NOME_SIGLA is reached through the agency.
    EXPECT_EQ(det[0]["BANCO_SIGLA"], "BTC");
    EXPECT_EQ(det[0]["AGENCIA_ROTULO"], "Agência da Conta");
    EXPECT_EQ(det[0]["CONTA_BANCARIA_CAPTION"], "Sim");
    ASSERT_EQ(det[0]["Carteira"].size(), 1u);
    Json faixas = det[0]["Carteira"][0]["FaixaNumeracao"];
    ASSERT_EQ(faixas.size(), 2u) << det.dump();
    EXPECT_EQ(faixas[0]["NUMERACAO"], "1-1000");
    // PROX_NUM is the last number used plus one: 0 gives 1 here, and 2100 gives 2101 in the second
    // range.
    EXPECT_EQ(faixas[0]["PROX_NUM"], 1);
    EXPECT_EQ(faixas[0]["QTD_NUM_RESTANTE"], 1000);
    EXPECT_EQ(faixas[1]["PROX_NUM"], 2101);

    // After 250 numbers the next is 251 and the size of the range stays.
    const int64_t f1 = faixas[0]["FAIXA_NOSSONUMERO_ID"].get<int64_t>();
    Json corpo{{"CONTA_ID", id}, {"EMPRESAS_ID", emp_}, {"CONTA_BANCARIA", 0},
               {"Carteira", Json::array({Json{{"CARTEIRA_ID", carteira},
                                              {"FaixaNumeracao", Json::array({faixa(f1, 1, 1000, 250)})}}})}};
    ASSERT_EQ(put(conta() + "Conta/1", corpo), 200);
    det = detalhes(id);
    EXPECT_EQ(det[0]["CONTA_BANCARIA_CAPTION"], "Não");
    faixas = det[0]["Carteira"][0]["FaixaNumeracao"];
    ASSERT_EQ(faixas.size(), 2u);   // the range left out of the body stays
    EXPECT_EQ(faixas[0]["PROX_NUM"], 251);
    EXPECT_EQ(faixas[0]["QTD_NUM_RESTANTE"], 1000);

    Json lista = get(conta() + "Conta/" + e());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_FALSE(lista[0].contains("Carteira"));   // the list is flat
}

TEST_F(BancoConta, ForeignWalletsAndRangesAreSkippedAndDeletesKeepToTheCompany)
{
    // Both accounts belong to the same company, so what keeps B's keys out of A's save is the
    // owning account or wallet, not the company.
    const int64_t a = novaConta("111", 0), b = novaConta("222", 0);
    const int64_t carteiraB = inteiro("SELECT CARTEIRA_ID FROM CARTEIRA WHERE CONTA_ID = ?", {b});
    // The lowest key is the range 1..1000, which is why INICIAL must still read 1 after the
    // attempt to write 7.
    const int64_t faixaB = inteiro("SELECT MIN(FAIXA_NOSSONUMERO_ID) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ?",
                                   {carteiraB});
    const int64_t carteiraA = inteiro("SELECT CARTEIRA_ID FROM CARTEIRA WHERE CONTA_ID = ?", {a});

    // A wallet key of another account is skipped with its ranges; so is a
    // range key of another wallet. The account itself is still stored.
    Json corpo{{"CONTA_ID", a}, {"EMPRESAS_ID", emp_}, {"NOME", "Conta A editada"},
               {"Carteira", Json::array({Json{{"CARTEIRA_ID", carteiraB}, {"ROTULO", "tomada"},
                                              {"FaixaNumeracao", Json::array({faixa(0, 1, 2, 0)})}},
                                         Json{{"CARTEIRA_ID", carteiraA},
                                              {"FaixaNumeracao", Json::array({faixa(faixaB, 7, 8, 0)})}}})}};
    ASSERT_EQ(put(conta() + "Conta/1", corpo), 200);
    EXPECT_EQ(texto("SELECT NOME FROM CONTA WHERE CONTA_ID = ?", {a}), "Conta A editada");
    EXPECT_EQ(texto("SELECT ROTULO FROM CARTEIRA WHERE CARTEIRA_ID = ?", {carteiraB}), "Carteira 222");
    // The new range 1..2 sent under B's wallet would make this 3.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ?", {carteiraB}), 2);
    EXPECT_EQ(inteiro("SELECT INICIAL FROM FAIXA_NOSSONUMERO WHERE FAIXA_NOSSONUMERO_ID = ?", {faixaB}), 1);

    // A body without CONTA_ID is refused and stores nothing.
    const int64_t contas = inteiro("SELECT COUNT(*) FROM CONTA");
    EXPECT_EQ(post(conta() + "Conta", Json{{"EMPRESAS_ID", emp_}, {"NOME", "Sem chave"}}), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTA"), contas);

    // Deletes through another company touch nothing.
    const std::string outra = std::to_string(novaEmpresa());
    ASSERT_EQ(getStatus(conta() + "Cancel_FaixaNumeracao/" + outra + "/" + std::to_string(faixaB)), 404);
    ASSERT_EQ(getStatus(conta() + "Cancel_Carteira/" + outra + "/" + std::to_string(carteiraB)), 404);
    ASSERT_EQ(del(conta() + "Conta/" + outra + "/" + std::to_string(b)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ?", {carteiraB}), 2);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTA WHERE CONTA_ID = ?", {b}), 1);

    // A successful Cancel call answers JSON null. The deletes now go from range to wallet to
    // account, each checked before the next.
    ASSERT_EQ(get(conta() + "Cancel_FaixaNumeracao/" + e() + "/" + std::to_string(faixaB)), nullptr);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ?", {carteiraB}), 1);
    ASSERT_EQ(get(conta() + "Cancel_Carteira/" + e() + "/" + std::to_string(carteiraB)), nullptr);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CARTEIRA WHERE CARTEIRA_ID = ?", {carteiraB}), 0);
    // One range was still left, so this shows that the wallet takes its ranges with it.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FAIXA_NOSSONUMERO WHERE CARTEIRA_ID = ?", {carteiraB}), 0);
    ASSERT_EQ(del(conta() + "Conta/" + e() + "/" + std::to_string(b)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTA WHERE CONTA_ID = ?", {b}), 0);
}

TEST_F(BancoConta, AWalletTheDatabaseRefusesRollsTheAccountBack)
{
    const int64_t contas = inteiro("SELECT COUNT(*) FROM CONTA");
    // The wallet's NUMERO of 40 digits is what the database refuses. The unchanged count then
    // shows that the account does not stay behind without its wallet.
    Json corpo{{"CONTA_ID", 0}, {"EMPRESAS_ID", emp_}, {"NUMERO", "999"},
               {"Carteira", Json::array({Json{{"CARTEIRA_ID", 0}, {"NUMERO", std::string(40, '9')}}})}};
    EXPECT_GE(post(conta() + "Conta", corpo), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTA"), contas);
}

} // namespace

TEST_F(BancoConta, BankSlipNumbersAreReservedOnceAndOnlyWhileTheRangeLasts)
{
    const int64_t contaId = novaConta("55501", novaAgencia(novoBanco("903", "BTC"), "Agência Reserva"));
    // From here on faixa is this key and hides the fixture's helper of the same name.
    const int64_t faixa = inteiro("SELECT MIN(F.FAIXA_NOSSONUMERO_ID) FROM FAIXA_NOSSONUMERO F JOIN CARTEIRA W"
                                  " ON W.CARTEIRA_ID = F.CARTEIRA_ID WHERE W.CONTA_ID = ?",
                                  {contaId});   // the range 1..1000, none used
    const int64_t outra = novaEmpresa();
    // The cases run in order on one range, each starting from the counter the last one left. Two
    // requests for 3 take 1..3 and 4..6. Another company and a quantity of 0 are refused. With 6
    // used, 995 would end at 1001 and is refused whole, while 994 takes 7..1000 exactly; after
    // that even 1 is refused. Moving a row changes the expected values of those after it.
    struct {
        int64_t empresa;
        int quantidade;
        int64_t primeiro;   // 0: refused, nothing taken
        int64_t ultimo;     // ULTIMO_NUMERO_UTILIZADO afterwards
    } casos[] = {{emp_, 3, 1, 3},      {emp_, 3, 4, 6},       {outra, 1, 0, 6},    {emp_, 0, 0, 6},
                 {emp_, 995, 0, 6},    {emp_, 994, 7, 1000},  {emp_, 1, 0, 1000}};
    for (const auto& c : casos) {
        // The answer holds the first number of the reserved block, or 0 when nothing was reserved.
        Json r = get(conta() + "ReservaNossoNumero/" + std::to_string(c.empresa) + "/" + std::to_string(faixa) + "/" +
                     std::to_string(c.quantidade))["result"][0];
        EXPECT_EQ(r, Json(c.primeiro)) << c.quantidade;
        // The counter is read after refusals too, since a refused request must not use up numbers.
        EXPECT_EQ(inteiro("SELECT ULTIMO_NUMERO_UTILIZADO FROM FAIXA_NOSSONUMERO WHERE FAIXA_NOSSONUMERO_ID = ?",
                          {faixa}),
                  c.ultimo)
            << c.quantidade;
    }
}
