// The ledger's balances in money, as a table of cases: the opening balance
// from the previous debits and credits, the running balance of each entry
// and the closing balance from the period's sums; a credit shown as a
// positive value with "C".
#include "client/reports/uRelLivroRazao.h"

#include <gtest/gtest.h>

using namespace trandor::client;
using trandor::Currency;
using Json = nlohmann::ordered_json;

namespace {

Currency R(const char* s) { return *Currency::parse(s); }

TEST(RelLivroRazao, RunningBalanceCases)
{
    struct Caso {
        const char* nome;
        TContaRazao conta;
        std::vector<TLancRazao> lancamentos;
        TSaldoDC inicial;
        std::vector<TSaldoDC> correntes;   // after each entry
        TSaldoDC final;
    };
    const Caso casos[] = {
        {"sem movimento", {}, {}, {R("0"), 'D'}, {}, {R("0"), 'D'}},
        {"saldo devedor",
         {R("500,00"), R("0"), R("80,00"), R("150,00")},
         {{R("0"), R("120,00")}, {R("80,00"), R("0")}, {R("0"), R("30,00")}},
         {R("500,00"), 'D'},
         {{R("380,00"), 'D'}, {R("460,00"), 'D'}, {R("430,00"), 'D'}},
         {R("430,00"), 'D'}},
        // A credit opening balance: positive with "C", and negative in the computation.
        {"saldo credor inicial",
         {R("0"), R("1.500,00"), R("2.000,00"), R("120,50")},
         {{R("2.000,00"), R("0")}, {R("0"), R("120,50")}},
         {R("1.500,00"), 'C'},
         {{R("500,00"), 'D'}, {R("379,50"), 'D'}},
         {R("379,50"), 'D'}},
        {"passa a credor",
         {R("100,00"), R("0"), R("0"), R("100,01")},
         {{R("0"), R("100,00")}, {R("0"), R("0,01")}},
         {R("100,00"), 'D'},
         {{R("0"), 'D'}, {R("0,01"), 'C'}},
         {R("0,01"), 'C'}},
        // Cents never drift: a thousand entries of 0,10.
        {"centavos",
         {R("0"), R("0"), R("100,00"), R("0")},
         std::vector<TLancRazao>(1000, TLancRazao{R("0,10"), R("0")}),
         {R("0"), 'D'},
         {},
         {R("100,00"), 'D'}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto s = CalculaSaldosRazao(c.conta, c.lancamentos);
        EXPECT_EQ(s.Inicial, c.inicial);
        EXPECT_EQ(s.Final, c.final);
        ASSERT_EQ(s.Linhas.size(), c.lancamentos.size());
        for (size_t i = 0; i < c.correntes.size(); ++i) {
            EXPECT_EQ(s.Linhas[i].Final, c.correntes[i]) << i;
            EXPECT_EQ(s.Linhas[i].Anterior, i == 0 ? c.inicial : c.correntes[i - 1]) << i;
        }
        if (!s.Linhas.empty()) EXPECT_EQ(s.Linhas.back().Final, c.final);   // the entries end on the period's sums
    }
}

// The server's answers as the screen receives them: accounts without a row
// in a balance table count zero; each account's rows carry its balances.
TEST(RelLivroRazao, BalancesAddedToTheLedgerRows)
{
    Json livro = Json::parse(R"([
        {"PLANO_CONTAS_ID": 7, "DATA_LAN": "05/01/2027", "VAL_DEB": "2.000,00", "VAL_CRED": "0,00"},
        {"PLANO_CONTAS_ID": 7, "DATA_LAN": "10/01/2027", "VAL_DEB": "0,00", "VAL_CRED": "120,50"},
        {"PLANO_CONTAS_ID": 9, "DATA_LAN": "05/01/2027", "VAL_DEB": "0,00", "VAL_CRED": "2.000,00"}])");
    const Json credAnt = Json::parse(R"([{"PLANO_CONTAS_ID": 7, "SALDO_CRED": "1.500,00"}])");
    const Json debAnt = Json::parse(R"([{"PLANO_CONTAS_ID": 0, "SALDO_DEB": "0,00"}])");   // the empty form
    const Json deb = Json::parse(R"([{"PLANO_CONTAS_ID": 7, "SALDO_DEB": "2.000,00"}])");
    const Json cred = Json::parse(
        R"([{"plano_contas_id": 7, "saldo_cred": "120,50"}, {"plano_contas_id": 9, "saldo_cred": "2.000,00"}])");
    AplicaSaldosRazao(livro, debAnt, credAnt, deb, cred);
    struct Esperado {
        const char *iniConta, *dcIniConta, *finConta, *dcFinConta, *ant, *dcAnt, *lan, *dcLan;
    };
    const Esperado esperados[] = {
        {"1500,00", "C", "379,50", "D", "1500,00", "C", "500,00", "D"},
        {"1500,00", "C", "379,50", "D", "500,00", "D", "379,50", "D"},
        {"0,00", "D", "2000,00", "C", "0,00", "D", "2000,00", "C"},
    };
    for (size_t i = 0; i < livro.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& l = livro[i];
        const auto& x = esperados[i];
        EXPECT_EQ(l["SALDO_CONTA_INI"], x.iniConta);
        EXPECT_EQ(l["DC_CONTA_INI"], x.dcIniConta);
        EXPECT_EQ(l["SALDO_CONTA_FIN"], x.finConta);
        EXPECT_EQ(l["DC_CONTA_FIN"], x.dcFinConta);
        EXPECT_EQ(l["SALDO_ANT"], x.ant);
        EXPECT_EQ(l["DC_ANT"], x.dcAnt);
        EXPECT_EQ(l["SALDO_LAN"], x.lan);
        EXPECT_EQ(l["DC_LAN"], x.dcLan);
    }
}

} // namespace
