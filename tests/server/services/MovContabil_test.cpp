// Accounting entries over REST: saving an entry with its links, the ledger
// lines and sums, the balance sheet, the trial balance and the balances of
// settled titles.
#include "ApoioFinanceiro.h"

#include "common/Currency.h"

using namespace trandor::test;
using platform::dataset::Value;
using trandor::Currency;

namespace {

// Drives the accounting services through HTTP and checks both the JSON they answer and the rows
// they leave in the database. Each test starts from a company and a small chart of accounts made
// in SetUp, so sums and MAX queries filtered by company see only that test's rows. Entries go in
// through lanca, and the reports are then compared with amounts worked out by hand from those
// entries. The closing test reads its generated entries straight from the tables and runs the same
// closing twice, so there the order of steps matters.
class MovContabil : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        emp_ = novaEmpresa();
        // "N" makes a synthetic account, which the trial balance shows as ANALITICA "NAO". The
        // revenue account has no parent rows, so the chart holds exactly five accounts; the trial
        // balance test counts on that number.
        ativo_ = novaConta(emp_, "1", "ATIVO", "N");
        circ_ = novaConta(emp_, "1.01", "CIRCULANTE", "N");
        caixa_ = novaConta(emp_, "1.01.001", "CAIXA");
        banco_ = novaConta(emp_, "1.01.002", "BANCO");
        receita_ = novaConta(emp_, "3.01.001", "RECEITA DE FRETES");
    }
    std::string e() const { return s(emp_); }
    // An entry by POST; answers its key.
    int64_t lanca(int64_t deb, int64_t cred, const std::string& valor, int64_t data, const Json& extras = Json::object())
    {
        // Key 0 asks for a new entry. The caller's amount is text with a decimal comma, and the
        // date goes out as dd/mm/yyyy.
        Json corpo{{"MOV_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_},
                   {"DATA_LAN", trandor::Date::fromSerial(data).formatBr()}, {"VALOR", valor},
                   {"PLANO_CONTAS_DEB_ID", deb}, {"PLANO_CONTAS_CRED_ID", cred},
                   {"NAT_VALOR_ID", itemCombo("Valor bruto", "MovContab_NatValor")},
                   {"TIPO_LAN_CONTAB_ID", itemCombo("Débito", "MovContab_TipoLan")}};
        // Runs after the defaults are set, so an extra with the same name replaces the default and
        // any other name is added.
        for (auto it = extras.begin(); it != extras.end(); ++it)
            corpo[it.key()] = it.value();
        // An EXPECT because the ASSERT macros of GoogleTest return without a value, which a
        // function answering int64_t can't do.
        EXPECT_EQ(post(mov() + "MovContabil", corpo), 200);
        // The highest key of the company is the entry just posted, provided nothing else writes
        // entries for that company in between.
        return inteiro("SELECT MAX(MOV_CONTABIL_ID) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {emp_});
    }
    // Takes a JSON string holding a valid amount, such as "500,00". The parse result is
    // dereferenced unchecked, so don't pass other text.
    static Currency moeda(const Json& v) { return *Currency::parse(v.get<std::string>()); }
    // Builds the account filter, keys written as strings: for account 5,
    // ?Cb_PlanoContas=[{"PLANO_CONTAS_ID":"5"}]&Cb_CentroCusto=[]. It starts with the question
    // mark, so it must come after the last path segment.
    static std::string contas(std::initializer_list<int64_t> ids)
    {
        // Starts as an array so that an empty list is still written as [] and not as null.
        Json a = Json::array();
        for (auto id : ids)
            a.push_back(Json{{"PLANO_CONTAS_ID", std::to_string(id)}});
        return "?Cb_PlanoContas=" + a.dump() + "&Cb_CentroCusto=[]";
    }
    int64_t emp_ = 0, ativo_ = 0, circ_ = 0, caixa_ = 0, banco_ = 0, receita_ = 0;
};

TEST_F(MovContabil, EntryWithLinksListedAndDeleted)
{
    executa("INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, NOME, CPF) VALUES (0, ?, 'João', '12345678909')", {emp_});
    const int64_t mot = inteiro("SELECT MAX(MOTORISTAS_ID) FROM MOTORISTAS WHERE EMPRESAS_ID = ?", {emp_});
    // The driver link is sent without an entry key; the checks below expect the server to have
    // filled in the key of the entry saved with it.
    const int64_t id = lanca(caixa_, receita_, "100,00", dia(5, 1, 2025),
                             Json{{"HIST_VAR", "Frete à vista"},
                                  {"MovMotoristas", Json::array({Json{{"MOV_MOT_ID", -1}, {"MOTORISTAS_ID", mot}}})}});
    Json d = get(mov() + "MovContabil_Detalhes/" + e() + "/" + s(id));
    // Fatal on purpose: the checks below index row 0.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["VALOR"], "100,00");
    EXPECT_EQ(d[0]["CONTA_CONTAB_DEB_TXT"], "CAIXA");
    EXPECT_EQ(d[0]["CONTA_CONTAB_CRED_TXT"], "RECEITA DE FRETES");
    EXPECT_EQ(d[0]["NAT_VALOR_TXT"], "Valor bruto");
    EXPECT_EQ(d[0]["BAIXADO"], "Não");
    ASSERT_EQ(d[0]["MovMotoristas"].size(), 1u);
    EXPECT_EQ(d[0]["MovMotoristas"][0]["NOME"], "João");
    EXPECT_EQ(d[0]["MovMotoristas"][0]["MOV_CONTABIL_ID"], id);

    // The period includes its last day; 0 lists every entry.
    EXPECT_EQ(get(mov() + "MovContabil/" + e() + "/" + s(dia(1, 1, 2025)) + "/" + s(dia(5, 1, 2025))).size(), 1u);
    // A period without entries answers one row with key 0, not an empty array, so the key is
    // checked here and not the size.
    EXPECT_EQ(get(mov() + "MovContabil/" + e() + "/" + s(dia(6, 1, 2025)) + "/" + s(dia(9, 1, 2025)))[0]["MOV_CONTABIL_ID"], 0);

    // Another company's PUT changes nothing; the DELETE takes the links.
    const int64_t outra = novaEmpresa();
    // The entry's key travels in the body, while the path ends in a fixed 1. The body pairs this
    // entry with the wrong company, and that mismatch must give the 404.
    EXPECT_EQ(put(mov() + "MovContabil/1", Json{{"MOV_CONTABIL_ID", id}, {"EMPRESAS_ID", outra}, {"VALOR", "1,00"}}), 404);
    // Read from the table, where the cast gives a decimal point; the service writes the same
    // amount as "100,00".
    EXPECT_EQ(texto("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = ?", {id}), "100.00");
    ASSERT_EQ(del(mov() + "MovContabil/" + e() + "/" + s(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_MOT WHERE MOV_CONTABIL_ID = ?", {id}), 0);
}

TEST_F(MovContabil, LedgerListsAnEntryUnderBothAccountsWithARunningBalance)
{
    // Entries of the cash account: before the period, on its first day, inside it.
    struct L {
        int64_t deb, cred;
        const char* valor;
        int64_t data;
    } lancamentos[] = {
        {caixa_, receita_, "500,00", dia(20, 12, 2024)},
        {banco_, caixa_, "120,00", dia(1, 1, 2025)},
        {caixa_, receita_, "80,00", dia(10, 1, 2025)},
        {banco_, caixa_, "30,00", dia(10, 1, 2025)},
    };
    // Saved in array order, so the 30,00 entry gets a higher key than the 80,00 one of the same
    // day. The order expected below depends on it.
    for (const auto& l : lancamentos)
        lanca(l.deb, l.cred, l.valor, l.data);
    const std::string periodo = "/" + e() + "/" + s(dia(1, 1, 2025)) + "/" + s(dia(31, 1, 2025)) + contas({caixa_});
    Json linhas = get(mov() + "Rel_Fin_LivroRazao" + periodo);
    // The December entry is outside the period and only shows up in the opening sums.
    ASSERT_EQ(linhas.size(), 3u) << linhas.dump();
    // Ordered by structure, date, entry descending.
    EXPECT_EQ(linhas[0]["DATA_LAN"], "01/01/2025");
    // Both remaining lines are dated 10/01/2025; the later entry comes first.
    EXPECT_EQ(linhas[1]["VAL_CRED"], "30,00");
    EXPECT_EQ(linhas[2]["VAL_DEB"], "80,00");
    EXPECT_EQ(linhas[0]["PLANO_CONTAS_TXT_NOMECONTA"], "1.01.001 - CAIXA");

    Json debAnt = get(mov() + "Rel_Fin_LivroRazao_SaldoDebAnt" + periodo);
    Json credAnt = get(mov() + "Rel_Fin_LivroRazao_SaldoCredAnt" + periodo);
    ASSERT_EQ(debAnt.size(), 1u);
    EXPECT_EQ(debAnt[0]["SALDO_DEB"], "500,00");
    EXPECT_EQ(credAnt[0]["PLANO_CONTAS_ID"], 0);   // no credit before the period: the empty row
    // The report's running balance: opening, then each line, ends on the period sums.
    Currency saldo = moeda(debAnt[0]["SALDO_DEB"]);
    // Worked from the opening 500: less 120 is 380, less 30 is 350, plus 80 is 430. Changing the
    // line order changes the middle value.
    const Currency esperados[] = {*Currency::parse("380"), *Currency::parse("350"), *Currency::parse("430")};
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Both columns can be parsed on every line because the side an entry doesn't touch holds
        // "0,00".
        saldo += moeda(linhas[i]["VAL_DEB"]) - moeda(linhas[i]["VAL_CRED"]);
        EXPECT_EQ(saldo, esperados[i]) << i;
    }
    Json deb = get(mov() + "Rel_Fin_LivroRazao_SaldoDeb" + periodo);
    Json cred = get(mov() + "Rel_Fin_LivroRazao_SaldoCred" + periodo);
    // The same 430 reached from the sums alone: 500 opening, plus 80 debits, less 150 credits (120
    // + 30).
    EXPECT_EQ(moeda(debAnt[0]["SALDO_DEB"]) + moeda(deb[0]["SALDO_DEB"]) - moeda(cred[0]["SALDO_CRED"]), saldo);

    // The entry between cash and bank is listed under each of its accounts;
    // selecting 1.01 brings both sub-accounts.
    Json ambos = get(mov() + "Rel_Fin_LivroRazao/" + e() + "/" + s(dia(1, 1, 2025)) + "/" + s(dia(1, 1, 2025)) +
                     contas({circ_}));
    // The period is the single day 01/01/2025, so the two rows are the two sides of the one 120,00
    // transfer.
    ASSERT_EQ(ambos.size(), 2u);
    EXPECT_EQ(ambos[0]["MOV_CONTABIL_ID"], ambos[1]["MOV_CONTABIL_ID"]);
    EXPECT_EQ(ambos[0]["PLANO_CONTAS_ID"], caixa_);   // by structure: the credited cash first
    EXPECT_EQ(ambos[0]["VAL_CRED"], "120,00");
    EXPECT_EQ(ambos[0]["VAL_DEB"], "0,00");
    EXPECT_EQ(ambos[1]["PLANO_CONTAS_ID"], banco_);
    EXPECT_EQ(ambos[1]["VAL_DEB"], "120,00");
    // Without query parameters: 204.
    auto r = srv_->get(mov() + "Rel_Fin_LivroRazao/" + e() + "/0/0");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204);
}

TEST_F(MovContabil, TrialBalanceIdentityAndBalanceSheet)
{
    // By account, the period ends with cash at 500 + 80 - 120 = 460 D, bank at 120 - 20 = 100 D
    // and revenue at 500 + 80 - 20 = 560 C.
    lanca(caixa_, receita_, "500,00", dia(20, 12, 2024));
    lanca(banco_, caixa_, "120,00", dia(1, 1, 2025));
    lanca(caixa_, receita_, "80,00", dia(10, 1, 2025));
    lanca(receita_, banco_, "20,00", dia(11, 1, 2025));
    Json bal = get(mov() + "Rel_Fin_Balancete/" + e() + "/" + s(dia(1, 1, 2025)) + "/" + s(dia(31, 1, 2025)) +
                   "/0/0?a=[]&b=[]");
    ASSERT_EQ(bal.size(), 5u);   // every account of the company, ordered by structure
    Currency debitos, creditos;
    // Turns an amount and its letter into one signed number, debit positive: "500,00" with "C"
    // becomes -500. The identity below then holds for accounts of either side.
    auto assinado = [&](const Json& v, const Json& dc) { return dc == "D" ? moeda(v) : -moeda(v); };
    for (const auto& c : bal) {
        SCOPED_TRACE(c["ESTRUTURAM"].get<std::string>());
        // previous + debits - credits = final
        EXPECT_EQ(assinado(c["SALDO_ANTERIOR"], c["D_C_ANTERIOR"]) + moeda(c["MOVIMENTACAO_DEB"]) -
                      moeda(c["MOVIMENTACAO_CRED"]),
                  assinado(c["SALDO"], c["D_C"]));
        // Synthetic accounts repeat the movement of their sub-accounts. Counting them too would
        // give 620 of debits against 500 of credits instead of 220 on both sides.
        if (c["ANALITICA"] == "SIM") {
            debitos += moeda(c["MOVIMENTACAO_DEB"]);
            creditos += moeda(c["MOVIMENTACAO_CRED"]);
        }
    }
    EXPECT_EQ(debitos, creditos);   // debits = credits over the analytic accounts
    // The synthetic 1.01 sums its sub-accounts: previous 500 D; period 200 D, 140 C.
    EXPECT_EQ(bal[1]["ESTRUTURAM"], "1.01");
    EXPECT_EQ(bal[1]["SALDO_ANTERIOR"], "500,00");
    EXPECT_EQ(bal[1]["MOVIMENTACAO_DEB"], "200,00");
    EXPECT_EQ(bal[1]["MOVIMENTACAO_CRED"], "140,00");
    EXPECT_EQ(bal[1]["SALDO"], "560,00");
    EXPECT_EQ(bal[1]["D_C"], "D");
    EXPECT_EQ(bal[1]["ANALITICA"], "NAO");

    // Balance sheet up to 31/12/2024, accounts with movement only.
    Json bp = get(mov() + "Rel_Fin_Balanco/" + e() + "/0/" + s(dia(31, 12, 2024)) + "/1/0?a=[]&b=[]");
    std::map<std::string, std::pair<std::string, std::string>> saldos;
    for (const auto& c : bp)
        saldos[c["ESTRUTURAM"]] = {c["SALDO"], c["D_C"]};
    // Checked before the lookups below, since operator[] on a map adds a missing key and would
    // change the size. The four are 1, 1.01, 1.01.001 and 3.01.001.
    EXPECT_EQ(saldos.size(), 4u);   // the bank had no entry yet
    EXPECT_EQ(saldos["1.01.001"], std::make_pair(std::string("500,00"), std::string("D")));
    EXPECT_EQ(saldos["3.01.001"], std::make_pair(std::string("500,00"), std::string("C")));
}

TEST_F(MovContabil, BalancesOfSettledTitles)
{
    const int64_t cli = novoCliente(emp_, unico("Cliente "), 0);
    // The supplier is created as a client too, so both filter lists further down carry
    // CLIENTES_ID.
    const int64_t forn = novoCliente(emp_, unico("Fornecedor "), 0);
    const int64_t r = novoTitulo(rec(), emp_, cli, "100,00", dia(3, 2, 2025));
    const int64_t p = novoTitulo(pag(), emp_, forn, "40,00", dia(4, 2, 2025));
    novoTitulo(rec(), emp_, cli, "70,00", dia(5, 2, 2025));   // open: not listed
    // Settles the title in full on 06/02/2025. The amount in the path takes a decimal point,
    // unlike the comma used in the bodies.
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(r) + "/" + s(dia(6, 2, 2025)) +
                        "/0/100.00"),
              true);
    EXPECT_EQ(resultado(pag() + "TitulosPagar_BaixaAutomatica/" + e() + "/" + s(p) + "/" + s(dia(6, 2, 2025)) +
                        "/0/40.00"),
              true);
    // Due dates and settlement dates all fall in February, so these checks don't tell which of
    // them the report filters on.
    const std::string periodo = "/" + e() + "/" + s(dia(1, 2, 2025)) + "/" + s(dia(28, 2, 2025));
    Json todos = get(mov() + "Rel_Fin_Saldos" + periodo + "?a=[]&b=[]&c=[]&d=[]");
    ASSERT_EQ(todos.size(), 2u) << todos.dump();
    EXPECT_EQ(todos[0]["VALOR_RECEBER"], "100,00");
    // The balance is payable less receivable, so a received title counts as negative and a paid
    // one as positive.
    EXPECT_EQ(todos[0]["SALDO"], "-100,00");
    EXPECT_EQ(todos[1]["VALOR_PAGAR"], "40,00");
    EXPECT_EQ(todos[1]["SALDO"], "40,00");
    // A client and a supplier selected: only titles whose party is in both lists.
    const std::string c = "[{\"CLIENTES_ID\":\"" + s(cli) + "\"}]";
    const std::string f = "[{\"CLIENTES_ID\":\"" + s(forn) + "\"}]";
    Json nenhum = get(mov() + "Rel_Fin_Saldos" + periodo + "?a=" + c + "&b=" + f + "&c=[]&d=[]");
    // No party is in both lists, so the answer is the single empty row with key 0.
    EXPECT_TRUE(nenhum.size() == 1u && nenhum[0]["CLIENTES_ID"] == 0);
    // An empty list sets no limit: with the supplier list empty, the same client filter finds its
    // title.
    Json so = get(mov() + "Rel_Fin_Saldos" + periodo + "?a=" + c + "&b=[]&c=[]&d=[]");
    ASSERT_EQ(so.size(), 1u);
    EXPECT_EQ(so[0]["CLIENTES_ID"], cli);
}

} // namespace

namespace {

TEST_F(MovContabil, ClosingMovesTheGroupsBalancesAndRunsTwiceTheSame)
{
    executa("INSERT INTO PLANO_GRUPOS (PLANO_GRUPOS_ID, EMPRESAS_ID, ID_INTERNO, DESCRICAO) VALUES (0, ?, 9, 'RESULTADO')",
            {emp_});
    const int64_t grupo = inteiro("SELECT PLANO_GRUPOS_ID FROM PLANO_GRUPOS WHERE EMPRESAS_ID = ?", {emp_});
    // SetUp made the revenue account without a group; it has to join this one or the closing would
    // not pick it up.
    executa("UPDATE PLANO_CONTAS SET PLANO_GRUPOS_ID = ? WHERE PLANO_CONTAS_ID = ?", {grupo, receita_});
    const int64_t despesa = novaConta(emp_, "4.01.001", "DESPESAS GERAIS", "S", grupo);
    novaConta(emp_, "4.01", "DESPESAS", "N", grupo);   // synthetic: no entry of its own
    // The result, profit and loss accounts stay outside the group: they receive the balances and
    // are not themselves closed.
    const int64_t apuracao = novaConta(emp_, "5.01.001", "APURAÇÃO DO RESULTADO");
    const int64_t lucros = novaConta(emp_, "2.03.001", "LUCROS ACUMULADOS");
    const int64_t prejuizos = novaConta(emp_, "2.03.002", "PREJUÍZOS ACUMULADOS");
    lanca(caixa_, receita_, "100,00", dia(10, 6, 2024));
    lanca(despesa, caixa_, "50,00", dia(11, 6, 2024));
    lanca(despesa, caixa_, "7,00", dia(5, 1, 2025));   // after the closed period

    Json corpo{{"ENC_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_}, {"DATA_GER", "31/12/2024"}, {"DATA_INI", "01/01/2024"},
               {"DATA_FIN", "31/12/2024"}, {"GRUPO_ENCERRAMENTO_ID", grupo}, {"CONTAS_ENCERRAMENTO_ID", apuracao},
               {"CONTAS_LUCROS_ID", lucros}, {"CONTAS_PREJUIZOS_ID", prejuizos}, {"CENTRO_CUSTO_ID", 0},
               {"HIST_VAR_ENCERRAMENTO", "Encerramento 2024"}};
    ASSERT_EQ(post(base("TfSMEncerramento") + "Encerramento", corpo), 200);
    const int64_t enc = inteiro("SELECT MAX(ENC_CONTABIL_ID) FROM ENC_CONTABIL WHERE EMPRESAS_ID = ?", {emp_});
    // Opens a new transaction at each call, so it sees what the latest request stored. Rows come
    // in key order, the order in which the closing wrote them.
    auto lancamentos = [&] {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, "SELECT I.CAPTION, M.PLANO_CONTAS_DEB_ID, M.PLANO_CONTAS_CRED_ID,"
                                        " CAST(M.VALOR AS VARCHAR(20)), M.DATA_LAN, M.CENTRO_CUSTO_ID, M.HIST_VAR"
                                        " FROM MOV_CONTABIL M JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = M.TIPO_LAN_CONTAB_ID"
                                        " WHERE M.ENC_CONTABIL_ID = ? ORDER BY M.MOV_CONTABIL_ID");
        q.set(0, Value{enc});
        auto ds = q.open();
        std::vector<std::tuple<std::string, int64_t, int64_t, std::string>> r;
        for (ds.first(); !ds.eof(); ds.next()) {
            EXPECT_EQ(ds.field(4).asDate().formatBr(), "31/12/2024");
            // The closing was sent with cost centre 0, which must be stored as NULL.
            EXPECT_TRUE(ds.field(5).isNull());
            EXPECT_EQ(ds.field(6).asString(), "Encerramento 2024");
            r.emplace_back(ds.field(0).asString(), ds.field(1).asInteger(), ds.field(2).asInteger(), ds.field(3).asString());
        }
        return r;
    };
    using E = std::tuple<std::string, int64_t, int64_t, std::string>;
    // Each tuple is type, debit account, credit account and amount; each account is closed by an
    // entry on the side opposite its balance. The result account receives 100 and gives 50, and
    // the last entry moves the remaining 50 to profits, leaving it at zero. The loss account stays
    // unused, and the 7,00 of January 2025 is not in the 50.00 of expenses.
    const std::vector<E> esperados{
        E{"Crédito", receita_, apuracao, "100.00"},   // revenue 3.01.001: credit balance
        E{"Débito", apuracao, despesa, "50.00"},      // expenses 4.01.001: debit balance
        E{"Débito", apuracao, lucros, "50.00"},       // the profit
    };
    EXPECT_EQ(lancamentos(), esperados);
    Json lista = get(base("TfSMEncerramento") + "Encerramento/" + e());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["GRUPO_ENCERRAMENTO_DESC"], "RESULTADO");
    EXPECT_EQ(lista[0]["CONTAS_LUCROS_DESC"], "LUCROS ACUMULADOS");

    // A second run gives the same entries.
    corpo["ENC_CONTABIL_ID"] = enc;
    // The earlier entries must be replaced and also left out of the balances: counted in, they
    // would bring revenue and expenses to zero and leave nothing to close.
    ASSERT_EQ(put(base("TfSMEncerramento") + "Encerramento/1", corpo), 200);
    EXPECT_EQ(lancamentos(), esperados);

    // The trial balance leaves the closing entries out when asked.
    const std::string b = mov() + "Rel_Fin_Balancete/" + e() + "/" + s(dia(1, 1, 2024)) + "/" + s(dia(31, 12, 2024));
    // Answers amount and letter joined, as "100,00C". If the account is missing from the report
    // the text is empty, which fails the comparison.
    auto saldoReceita = [&](const std::string& semEnc) {
        for (const auto& c : get(b + "/0/" + semEnc + "?a=[]&b=[]"))
            if (c["PLANO_CONTAS_ID"] == receita_)
                return c["SALDO"].get<std::string>() + c["D_C"].get<std::string>();
        return std::string();
    };
    // With the closing counted, the 100 credit is cancelled by its 100 debit; a zero balance
    // carries the letter D.
    EXPECT_EQ(saldoReceita("0"), "0,00D");
    EXPECT_EQ(saldoReceita("1"), "100,00C");

    // Deleting the closing removes its entries.
    ASSERT_EQ(del(base("TfSMEncerramento") + "Encerramento/" + e() + "/" + s(enc)), 200);
    // Still filters by the deleted closing's key, so an entry left behind with that key would show
    // up here.
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENC_CONTABIL WHERE ENC_CONTABIL_ID = ?", {enc}), 0);
}

} // namespace
