// The titles report and the account reports of an office with hundreds of
// titles: more titles and instalments than an IN list of parameters takes,
// so their groups are read through the call's key table. Each title of the
// report is nested exactly as its detail nests it (the detail reads its one
// title's groups by parameter), and every account's sums are those of its
// subtree as one statement per account sums them.
#include "ApoioFinanceiro.h"
#include "tests/support/server/EscritorioTeste.h"

#include "common/Currency.h"

#include <map>

using namespace trandor::test;
using platform::dataset::Value;
using trandor::Currency;

namespace {

// Both tests share the data that SetUpTestSuite stores once for the suite. They only read through
// the server, so neither depends on running before the other.
class RelatoriosGrandes : public FinanceiroTeste {
protected:
    // GoogleTest calls this once, before the first test of the suite. Being static, it hides the
    // base version instead of overriding it, so the base has to be called by hand, and first: srv_
    // is used right after it.
    static void SetUpTestSuite()
    {
        FinanceiroTeste::SetUpTestSuite();
        auto banco = srv_->banco();
        Escritorio escritorio(*banco);
        // 264 receivables and 66 payables, two instalments each, a third partly settled.
        escritorio.titulos(0, 330);
        escritorio.lancamentos(900);
        empresa_ = escritorio.empresa;
        const std::string e = std::to_string(empresa_);
        // Links of some titles, and a cost centre on some entries made by hand.
        executa("INSERT INTO MOV_MOT (MOV_MOT_ID, EMPRESAS_ID, TITULO_ID)"
                " SELECT 0, EMPRESAS_ID, TITULO_ID FROM TITULO WHERE EMPRESAS_ID = ? AND MOD(TITULO_ID, 7) = 0",
                {empresa_});
        executa("INSERT INTO CENTRO_CUSTO (CENTRO_CUSTO_ID, EMPRESAS_ID, DESCRICAO) VALUES (0, ?, 'Frota')", {empresa_});
        // The insert hands no key back, so the highest key of the company is taken as that of the
        // new row. This holds as long as nothing else adds cost centres to this company in
        // between.
        centro_ = inteiro("SELECT MAX(CENTRO_CUSTO_ID) FROM CENTRO_CUSTO WHERE EMPRESAS_ID = ?", {empresa_});
        // TITULO_MOV_ID IS NULL leaves out the entries that belong to instalments. Marking about
        // one in three of the rest keeps entries both with and without the centre, so a report
        // that ignored the filter would give other sums.
        executa("UPDATE MOV_CONTABIL SET CENTRO_CUSTO_ID = ? WHERE EMPRESAS_ID = ? AND TITULO_MOV_ID IS NULL"
                " AND MOD(MOV_CONTABIL_ID, 3) = 0",
                {centro_, empresa_});
        // An entry with one account only: out of the books.
        executa("INSERT INTO MOV_CONTABIL (MOV_CONTABIL_ID, EMPRESAS_ID, DATA_LAN, VALOR, PLANO_CONTAS_DEB_ID)"
                " SELECT 0, ?, DATE '2025-03-01', 999.99, MIN(PLANO_CONTAS_ID) FROM PLANO_CONTAS"
                " WHERE EMPRESAS_ID = ? AND CONTA_ANALITICA = 'S'",
                {empresa_, empresa_});
    }
    static std::string e() { return s(empresa_); }
    // Amounts travel as JSON strings. Text that does not parse is recorded as a failure and
    // counted as zero, so the remaining rows are still compared; a value that is not a string
    // throws in get.
    static Currency moeda(const Json& v)
    {
        auto c = Currency::parse(v.get<std::string>());
        EXPECT_TRUE(c) << v;
        return c ? *c : Currency{};
    }

    // Static because SetUpTestSuite, itself static, fills them before any fixture object exists.
    static inline int64_t empresa_ = 0, centro_ = 0;
};

TEST_F(RelatoriosGrandes, EveryTitleOfTheReportIsNestedAsItsDetail)
{
    const std::string vazias = "?a=[]&b=[]&c=[]";
    // First and last day of the period as day serials, placed as two path segments.
    const std::string marco = "/" + s(dia(1, 2, 2024)) + "/" + s(dia(31, 12, 2024));
    struct Caso {
        const char* nome;
        std::string classe, area, caminho;
        size_t minimo;   // titles the answer must at least hold
    };
    // Each path has six segments after the company; the period case fills the third and fourth
    // with its dates, the others send zeros. The two cases without a period expect at least all
    // 264 receivables and all 66 payables, 330 titles together.
    const Caso casos[] = {
        {"all receivables", rec(), "TitulosReceber", "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0/0/0" + vazias, 264},
        {"receivables due in a period, by due date", rec(), "TitulosReceber",
         "Rel_Fin_TitulosReceber/" + e() + "/0/0" + marco + "/0/0" + vazias, 201},
        {"payables, fewer than a key list", pag(), "TitulosPagar",
         "Rel_Fin_TitulosPagar/" + e() + "/0/0/0/0/0/0" + vazias, 66},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Json rel = get(c.classe + c.caminho);
        ASSERT_TRUE(rel.is_array());
        // Without a minimum, an empty or cut answer would pass, since the loop below checks just
        // the titles that came.
        ASSERT_GE(rel.size(), c.minimo);
        // These totals prove that the groups hold rows: a report and a detail that both lost a
        // group would still have equal dumps.
        size_t parcelas = 0, linhas = 0, vinculos = 0;
        for (const auto& titulo : rel) {
            const Json d = get(c.classe + c.area + "_Detalhes/" + e() + "/" + titulo["TITULO_ID"].dump());
            ASSERT_EQ(d.size(), 1u);
            // Comparing the dumps is stricter than comparing the values: 1 and 1.0 are equal as
            // JSON numbers but are written differently.
            ASSERT_EQ(titulo.dump(), d[0].dump()) << "title " << titulo["TITULO_ID"];
            parcelas += titulo["TituloMov"].size();
            for (const auto& p : titulo["TituloMov"])
                linhas += p["TituloMovLan"].size();
            // A row whose key is not positive stands for no link and adds nothing. About one title
            // in seven was given a link in the setup.
            for (const auto& m : titulo["MovMotoristas"])
                vinculos += m["MOV_MOT_ID"].get<int64_t>() > 0;
        }
        // Each title was created with two instalments, so 264 titles must bring 528.
        EXPECT_EQ(parcelas, 2 * rel.size());
        EXPECT_GT(linhas, parcelas);   // the gross lines and the settlements
        EXPECT_GT(vinculos, 0u);
    }
}

// The sums of every account's subtree, each account in a statement of its
// own (the definition of the account reports' columns), for the date
// conditions asked: [condition][account] = {debits, credits}.
std::vector<std::map<int64_t, std::pair<Currency, Currency>>>
somasDeReferencia(ServidorTeste& srv, int64_t empresa, const std::vector<std::string>& datas,
                  const std::vector<std::pair<std::string, Value>>& params, const std::string& comuns)
{
    auto banco = srv.banco();
    platform::firebird::Transaction tx(*banco);
    // Builds one subquery that sums the debit or the credit side. The prefix match on the
    // structure takes in the account itself and whatever lies below it. Where the procedure gives
    // no row, R.ESTRUTURAL is NULL, nothing matches and COALESCE turns the sum into 0. The two key
    // tests drop entries with a single account, such as the 999.99 one of the setup.
    auto lado = [&](const char* coluna, const std::string& data) {
        return std::string("(SELECT COALESCE(SUM(M.VALOR), 0) FROM PLANO_CONTAS S JOIN MOV_CONTABIL M ON M.") + coluna +
               " = S.PLANO_CONTAS_ID WHERE S.EMPRESAS_ID = :EMPRESA AND S.ESTRUTURAM STARTING WITH R.ESTRUTURAL"
               " AND M.EMPRESAS_ID = :EMPRESA AND M.PLANO_CONTAS_DEB_ID > 0 AND M.PLANO_CONTAS_CRED_ID > 0 AND " +
               data + comuns + ")";
    };
    std::string colunas;
    // Each condition adds two columns, debits then credits, after the key in column 0. Condition i
    // is therefore read from columns 1 + 2i and 2 + 2i: with two conditions, 1 and 2 hold the
    // first, 3 and 4 the second.
    for (const auto& d : datas)
        colunas += ", " + lado("PLANO_CONTAS_DEB_ID", d) + ", " + lado("PLANO_CONTAS_CRED_ID", d);
    platform::firebird::Query q(tx, "SELECT P.PLANO_CONTAS_ID" + colunas +
                                        " FROM PLANO_CONTAS P"
                                        " LEFT JOIN PC_RETORNA_CONTA(P.PLANO_CONTAS_ID) R"
                                        " ON R.CONTA_CONTABIL = P.PLANO_CONTAS_ID WHERE P.EMPRESAS_ID = :EMPRESA");
    q.set("EMPRESA", Value{empresa});
    // Callers may pass more parameters than the conditions use: the balance sheet passes INI and
    // FIM, but its condition names just :FIM.
    for (const auto& [n, v] : params)
        if (q.hasParam(n))
            q.set(n, v);
    auto ds = q.open();
    std::vector<std::map<int64_t, std::pair<Currency, Currency>>> r(datas.size());
    for (ds.first(); !ds.eof(); ds.next())
        for (size_t i = 0; i < datas.size(); ++i)
            r[i][ds.field(0).asInteger()] = {ds.field(static_cast<int>(1 + 2 * i)).asCurrency(),
                                             ds.field(static_cast<int>(2 + 2 * i)).asCurrency()};
    return r;
}

// |D - C| and "D" when D >= C.
std::pair<Currency, std::string> saldo(Currency d, Currency c)
{
    // Equal sides count as a debit balance of zero. Debits of 30 against credits of 50 give 20 and
    // "C"; the amount is never negative.
    return d - c >= Currency{} ? std::make_pair(d - c, std::string("D")) : std::make_pair(c - d, std::string("C"));
}

TEST_F(RelatoriosGrandes, EveryAccountSumsItsWholeSubtree)
{
    const trandor::Date ini{2025, 1, 1}, fim{2025, 12, 31};
    const std::string periodo = "/" + s(ini.serial()) + "/" + s(fim.serial());
    // The first list is empty and the second holds one object with the key of the cost centre,
    // both percent-encoded.
    const std::string centro = "?a=%5B%5D&b=%5B%7B%22CENTRO_CUSTO_ID%22%3A" + s(centro_) + "%7D%5D";
    const std::string todos = "?a=[]&b=[]";
    const std::string ccSql = " AND M.CENTRO_CUSTO_ID = :CC";
    const std::vector<std::pair<std::string, Value>> datas{{"INI", Value{ini}}, {"FIM", Value{fim}}};
    auto comCentro = datas;
    comCentro.emplace_back("CC", Value{centro_});
    // The order matters below: ref[0] holds the sums before the period and ref[1] those within it,
    // both end days included.
    const std::vector<std::string> balancete{"M.DATA_LAN < :INI", "M.DATA_LAN BETWEEN :INI AND :FIM"};
    struct Caso {
        const char* nome;
        std::string caminho;
        bool semSaldo;
        const std::vector<std::pair<std::string, Value>>* params;
        std::string comuns;
    };
    // After the dates, the first flag asks for accounts with movement and the second goes with the
    // cost centre list. The reference gets the same centre through ccSql and its :CC parameter.
    const Caso casos[] = {
        {"a year", periodo + "/0/0" + todos, false, &datas, ""},
        {"a year, accounts with movement", periodo + "/1/0" + todos, true, &datas, ""},
        {"a year, one cost centre", periodo + "/0/1" + centro, false, &comCentro, ccSql},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto ref = somasDeReferencia(*srv_, empresa_, balancete, *c.params, c.comuns);
        const Json bal = get(mov() + "Rel_Fin_Balancete/" + e() + c.caminho);
        ASSERT_TRUE(bal.is_array());
        size_t esperadas = 0, comMovimento = 0;
        // Counts the rows the report owes: all accounts, or just those with a debit or credit in
        // the period when semSaldo is set.
        for (const auto& [conta, mov] : ref[1]) {
            const bool movimento = mov.first > Currency{} || mov.second > Currency{};
            esperadas += !c.semSaldo || movimento;
            comMovimento += movimento;
        }
        EXPECT_EQ(bal.size(), esperadas);
        EXPECT_GT(comMovimento, 20u);
        std::string anterior;
        for (const auto& linha : bal) {
            const int64_t conta = linha["PLANO_CONTAS_ID"].get<int64_t>();
            SCOPED_TRACE(linha["ESTRUTURAM"].dump());
            // Checked before at(), which would throw on an account the reference does not have.
            ASSERT_TRUE(ref[0].count(conta));
            const auto [antDeb, antCred] = ref[0].at(conta);
            const auto [deb, cred] = ref[1].at(conta);
            EXPECT_EQ(moeda(linha["MOVIMENTACAO_DEB"]), deb);
            EXPECT_EQ(moeda(linha["MOVIMENTACAO_CRED"]), cred);
            const auto [sAnt, dcAnt] = saldo(antDeb, antCred);
            EXPECT_EQ(moeda(linha["SALDO_ANTERIOR"]), sAnt);
            EXPECT_EQ(linha["D_C_ANTERIOR"], dcAnt);
            // The closing balance comes from the summed sides, since the letter may change. Debits
            // 100 and credits 30 before, then credits of 90, go from 70 D to 20 C.
            const auto [sFim, dcFim] = saldo(antDeb + deb, antCred + cred);
            EXPECT_EQ(moeda(linha["SALDO"]), sFim);
            EXPECT_EQ(linha["D_C"], dcFim);
            const std::string estrutura = linha["ESTRUTURAM"].get<std::string>();
            EXPECT_LE(anterior, estrutura);   // in structure order
            anterior = estrutura;
        }
    }

    // A period that runs backwards: the final balance is asked apart.
    {
        SCOPED_TRACE("a period that runs backwards");
        // With the ends swapped, BETWEEN matches nothing, and "before INI" would reach up to 30
        // December 2025. Those two sums no longer add up to the balance at FIM, 1 January 2025, so
        // the reference asks for that date directly.
        const std::vector<std::pair<std::string, Value>> invertido{{"INI", Value{fim}}, {"FIM", Value{ini}}};
        const auto ref = somasDeReferencia(*srv_, empresa_, {"M.DATA_LAN <= :FIM"}, invertido, "");
        const Json bal = get(mov() + "Rel_Fin_Balancete/" + e() + "/" + s(fim.serial()) + "/" + s(ini.serial()) +
                             "/0/0" + todos);
        ASSERT_FALSE(bal.empty());
        for (const auto& linha : bal) {
            const auto [d, cr] = ref[0].at(linha["PLANO_CONTAS_ID"].get<int64_t>());
            const auto [sFim, dcFim] = saldo(d, cr);
            EXPECT_EQ(moeda(linha["SALDO"]), sFim) << linha["ESTRUTURAM"];
            EXPECT_EQ(linha["D_C"], dcFim) << linha["ESTRUTURAM"];
        }
    }

    // The balance sheet: every entry up to the end.
    {
        SCOPED_TRACE("balance sheet");
        const auto ref = somasDeReferencia(*srv_, empresa_, {"M.DATA_LAN <= :FIM"}, datas, "");
        const Json bp = get(mov() + "Rel_Fin_Balanco/" + e() + "/0/" + s(fim.serial()) + "/0/0" + todos);
        // The reference has one entry per account of the company, even without entries, so equal
        // sizes mean the sheet leaves none out.
        EXPECT_EQ(bp.size(), ref[0].size());
        for (const auto& linha : bp) {
            const auto [d, cr] = ref[0].at(linha["PLANO_CONTAS_ID"].get<int64_t>());
            EXPECT_EQ(moeda(linha["MOVIMENTACAO_DEB"]), d) << linha["ESTRUTURAM"];
            EXPECT_EQ(moeda(linha["MOVIMENTACAO_CRED"]), cr) << linha["ESTRUTURAM"];
            const auto [sFim, dcFim] = saldo(d, cr);
            EXPECT_EQ(moeda(linha["SALDO"]), sFim) << linha["ESTRUTURAM"];
            EXPECT_EQ(linha["D_C"], dcFim) << linha["ESTRUTURAM"];
        }
    }
}

} // namespace
