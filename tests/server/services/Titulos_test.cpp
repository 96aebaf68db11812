// Receivable and payable titles over REST: save with nested instalments and
// lines, detail, list filters, settlement and its reversal, the generator
// and the titles report.
#include "ApoioFinanceiro.h"
#include "server/db/uLookupsBanco.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Each test starts from a new company with its own accounts and one customer, so counts and lists
// filtered by emp_ see just what that test stored. Outcomes are checked from two sides: the detail
// answer, where money is text with a decimal comma ("1000,00"), and SQL on the stored rows, where
// the cast gives a decimal point ("962.00"). Expected texts have to follow the side they are read
// from.
class Titulos : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        // Order matters here: the accounts need the company's id, and the customer needs
        // contaCli_, the account its settlements are booked against.
        emp_ = novaEmpresa();
        contaCli_ = novaConta(emp_, "1.01.003", "Clientes diversos");
        caixa_ = novaConta(emp_, "1.01.001", "Caixa");
        desconto_ = novaConta(emp_, "3.01.001", "Descontos concedidos");
        juros_ = novaConta(emp_, "4.01.001", "Juros recebidos");
        // The settlement requests carry no discount or interest account, so these columns are how
        // desconto_ and juros_ reach the lines the worked example expects.
        executa("UPDATE EMPRESAS SET CR_CONTA_CAIXA = ?, CR_CONTA_DESCONTO = ?, CR_CONTA_JUROS = ? WHERE EMPRESAS_ID = ?",
                {caixa_, desconto_, juros_, emp_});
        cli_ = novoCliente(emp_, unico("Cliente "), contaCli_);
    }
    std::string e() const { return s(emp_); }
    // The settlement lines of a title: nature caption, value, debit, credit.
    std::vector<std::tuple<std::string, std::string, int64_t, int64_t>> linhasBaixa(int64_t titulo) const
    {
        // The read runs in its own transaction, so it sees what the server has committed and
        // nothing still pending. FLAG_BAIXA = 'S' leaves out the title's gross line, a missing
        // account comes back as 0, and ordering by MOV_CONTABIL_ID lets the tests address the
        // lines by position.
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, "SELECT I.CAPTION, CAST(M.VALOR AS VARCHAR(30)), COALESCE(M.PLANO_CONTAS_DEB_ID, 0),"
                                        " COALESCE(M.PLANO_CONTAS_CRED_ID, 0) FROM MOV_CONTABIL M"
                                        " JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                                        " JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = M.NAT_VALOR_ID"
                                        " WHERE TM.TITULO_ID = ? AND M.FLAG_BAIXA = 'S' ORDER BY M.MOV_CONTABIL_ID");
        q.set(0, Value{titulo});
        auto ds = q.open();
        std::vector<std::tuple<std::string, std::string, int64_t, int64_t>> r;
        for (ds.first(); !ds.eof(); ds.next())
            r.emplace_back(ds.field(0).asString(), ds.field(1).asString(), ds.field(2).asInteger(), ds.field(3).asInteger());
        return r;
    }
    Json detalhe(const std::string& classe, const std::string& area, int64_t id) const
    {
        // The detail comes as an array of one row. ASSERT needs a void function, so a wrong size
        // is reported with EXPECT, and an empty answer gives a null Json instead of indexing an
        // empty array.
        Json d = get(classe + area + "_Detalhes/" + e() + "/" + s(id));
        EXPECT_EQ(d.size(), 1u);
        return d.empty() ? Json{} : d[0];
    }
    int64_t emp_ = 0, contaCli_ = 0, caixa_ = 0, desconto_ = 0, juros_ = 0, cli_ = 0;
};

TEST_F(Titulos, SavedWithNestedRowsAndDetailedWithTotals)
{
    // The due date is sent as the day number dia() returns and is read back as text: 10/01/2025 is
    // day 45667 counted from 30/12/1899.
    const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
    Json d = detalhe(rec(), "TitulosReceber", t);
    EXPECT_EQ(d["TITULO_ID"], t);
    EXPECT_EQ(d["LAN_NAT_CAPTION"], "A Receber");
    EXPECT_EQ(d["VAL_BRUTO"], "1000,00");
    EXPECT_EQ(d["VAL_RESTANTE"], "1000,00");
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Pendente");
    EXPECT_EQ(d["DATA_VENC"], "10/01/2025");
    ASSERT_EQ(d["TituloMov"].size(), 1u);
    // One instalment holding one line is the shape the other tests rely on when they look for
    // "the" line of a new title.
    EXPECT_EQ(d["TituloMov"][0]["VAL_BRUTO"], "1000,00");
    ASSERT_EQ(d["TituloMov"][0]["TituloMovLan"].size(), 1u);
    EXPECT_EQ(d["TituloMov"][0]["TituloMovLan"][0]["NAT_VALOR_TXT"], "Valor bruto");
    EXPECT_EQ(d["TituloMov"][0]["TituloMovLan"][0]["BAIXADO"], "Não");
    EXPECT_EQ(d["MovMotoristas"].size(), 1u);   // the empty dataset
    // The payable class does not see a receivable.
    Json p = get(pag() + "TitulosPagar_Detalhes/" + e() + "/" + s(t));
    ASSERT_EQ(p.size(), 1u);
    // The key of an empty row may be null or 0, and both mean that no title was found. The ids()
    // helper of the list test skips the same two forms.
    EXPECT_TRUE(p[0]["TITULO_ID"].is_null() || p[0]["TITULO_ID"] == 0);
    // The empty answer still carries the nested arrays, one empty row each.
    ASSERT_EQ(p[0]["TituloMov"].size(), 1u);
    EXPECT_EQ(p[0]["TituloMov"][0]["TituloMovLan"].size(), 1u);
    EXPECT_EQ(p[0]["MovVeiculos"].size(), 1u);
    // The delete is refused through the payable class as well, and the count after it shows that
    // the 404 left the receivable stored.
    ASSERT_EQ(del(pag() + "TitulosPagar/" + e() + "/" + s(t)), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ?", {t}), 1);
    // An empty body creates nothing.
    EXPECT_EQ(post(rec() + "TitulosReceber", nullptr), 204);
}

// The faulty row sits at the third level, under a title and an instalment, so those two may
// already be written when it fails. The count must come back to its earlier value, which shows
// that neither stays behind.
TEST_F(Titulos, FailureInsideANestedArrayRollsTheWholeSaveBack)
{
    const int64_t antes = inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_});
    // Id 0 marks a new title and -1 a new instalment, while the innermost row carries nothing but
    // a VALOR.
    Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp_},
               {"TituloMov", Json::array({Json{{"TITULO_MOV_ID", -1}, {"INDICE", 1},
                                               {"TituloMovLan", Json::array({Json{{"VALOR", "10,00"}}})}}})}};
    EXPECT_EQ(post(rec() + "TitulosReceber", corpo), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_}), antes);
}

TEST_F(Titulos, WorkedSettlementExampleAndItsReversal)
{
    const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
    const std::string dataLan = s(dia(15, 1, 2025));
    // After the company and the title come the settlement date, the money account, a 0, the amount
    // settled, the discount, three zeros and the interest. The amounts in the path use a decimal
    // point.
    Json r = resultado(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + dataLan + "/" + s(caixa_) +
                       "/0/1000.00/50.00/0/0/0/12.00");
    EXPECT_EQ(r, true);
    auto linhas = linhasBaixa(t);
    ASSERT_EQ(linhas.size(), 3u);
    // The cash line is 1000.00 - 50.00 + 12.00 = 962.00. On the customer's account the credits of
    // 962.00 and 50.00 less the debit of 12.00 make 1000.00, exactly the gross value, so the title
    // closes although less than that reached the cash account.
    EXPECT_EQ(linhas[0], std::make_tuple(std::string("Baixa"), std::string("962.00"), caixa_, contaCli_));
    EXPECT_EQ(linhas[1], std::make_tuple(std::string("Desconto"), std::string("50.00"), desconto_, contaCli_));
    EXPECT_EQ(linhas[2], std::make_tuple(std::string("Acréscimo"), std::string("12.00"), contaCli_, juros_));
    Json d = detalhe(rec(), "TitulosReceber", t);
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Baixado");
    EXPECT_EQ(d["DATA_PAG"], "15/01/2025");
    EXPECT_EQ(d["VAL_RESTANTE"], "0,00");
    // ROWS 1 after the ordering picks the first settlement line, the cash one, whose history is
    // built from the document number, the instalment number and the customer's name.
    EXPECT_EQ(texto("SELECT HIST_VAR FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                    " WHERE TM.TITULO_ID = ? AND M.FLAG_BAIXA = 'S' ORDER BY M.MOV_CONTABIL_ID ROWS 1",
                    {t}),
              "VLR BAIXA DOC. 77 DUPL. 1/1 - " + texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {cli_}));

    // A repeat of the same request settles nothing more.
    auto rep = srv_->get(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + dataLan + "/" + s(caixa_) +
                         "/0/1000.00/50.00/0/0/0/12.00");
    ASSERT_TRUE(rep);
    // The settlement is requested with GET, which caches may answer by themselves. With no-store
    // each request reaches the server, so a "true" is never replayed for a settlement that did not
    // run.
    EXPECT_EQ(rep->get_header_value("Cache-Control"), "no-store");
    // The answer is still a normal one: false in the result array says that nothing was settled,
    // and the line count stays at 3.
    EXPECT_EQ(Json::parse(rep->body)["result"][0], false);
    EXPECT_EQ(linhasBaixa(t).size(), 3u);

    // The reversal removes the settlement lines only and reopens the instalment.
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t)), true);
    EXPECT_TRUE(linhasBaixa(t).empty());
    d = detalhe(rec(), "TitulosReceber", t);
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Pendente");
    // The gross value survives because its line does not have FLAG_BAIXA = 'S'; only the payment
    // date and the settlement lines are gone.
    EXPECT_EQ(d["VAL_BRUTO"], "1000,00");
    EXPECT_TRUE(d["DATA_PAG"].is_null());
}

TEST_F(Titulos, SettlementAmountsTable)
{
    // The amounts are kept as text so they go into the path exactly as typed, with their extra
    // decimals or minus sign. In the first row 999.99 - 50.00 + 12.00 gives 961.99, and since
    // 999.99 is below the 1000.00 owed the title stays partly settled. In the last row 0.0250
    // becomes 0.03, so a half cent goes up and not to the even cent.
    struct Caso {
        const char* baixa;
        const char* desconto;
        const char* juros;
        const char* linha;      // value of the "Baixa" line
        size_t linhas;
        const char* situacao;
    } casos[] = {
        {"999.99", "50.00", "12.00", "961.99", 3, "Baixa parcial"},   // one cent less stays open
        {"100.00", "0", "0", "100.00", 1, "Baixa parcial"},           // every optional amount 0: one line
        {"100.00", "-5.00", "-1.00", "100.00", 1, "Baixa parcial"},   // negatives ignored
        {"3.3333", "0", "0", "3.33", 1, "Baixa parcial"},             // money rounded to cents
        {"0.0250", "0", "0", "0.03", 1, "Baixa parcial"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.baixa);
        // Each case gets a title of its own; otherwise the remainder left by one settlement would
        // change the situation expected of the next.
        const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
        EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + s(dia(15, 1, 2025)) +
                            "/0/0/" + c.baixa + "/" + c.desconto + "/0/0/0/" + c.juros),
                  true);
        auto linhas = linhasBaixa(t);
        // The size is asserted before the first element is read, so a settlement that wrote
        // nothing stops the test instead of indexing an empty vector.
        ASSERT_EQ(linhas.size(), c.linhas);
        EXPECT_EQ(std::get<1>(linhas[0]), c.linha);
        EXPECT_EQ(std::get<2>(linhas[0]), 0);   // no money account: no accounts on the settlement line
        EXPECT_EQ(detalhe(rec(), "TitulosReceber", t)["SITUACAO_CAPTION"], c.situacao);
    }
}

TEST_F(Titulos, PayableSettlementsReverseTheSides)
{
    // Suppliers are stored like customers, so the same helper serves, and contaCli_ becomes the
    // supplier's account too.
    const int64_t forn = novoCliente(emp_, unico("Fornecedor "), contaCli_);
    const int64_t caixaP = novaConta(emp_, "1.01.002", "Caixa pagamentos");
    // SetUp fills only the CR_ columns, so the payable side gets its cash account here. It differs
    // from caixa_, so a settlement that took the receivable account by mistake would show in the
    // line.
    executa("UPDATE EMPRESAS SET CP_CONTA_CAIXA = ? WHERE EMPRESAS_ID = ?", {caixaP, emp_});
    const int64_t t = novoTitulo(pag(), emp_, forn, "250,00", dia(1, 2, 2025));
    // This call names no money account, yet the line below has one: it comes from the company's
    // CP_CONTA_CAIXA. The manual settlement with account 0 leaves the line without accounts
    // instead.
    EXPECT_EQ(resultado(pag() + "TitulosPagar_BaixaAutomatica/" + e() + "/" + s(t) + "/" + s(dia(2, 2, 2025)) +
                        "/0/250.00"),
              true);
    auto linhas = linhasBaixa(t);
    ASSERT_EQ(linhas.size(), 1u);
    // Paying debits the supplier's account and credits cash, the mirror of the receivable, where
    // cash is debited and the customer credited.
    EXPECT_EQ(linhas[0], std::make_tuple(std::string("Baixa"), std::string("250.00"), contaCli_, caixaP));
    EXPECT_EQ(texto("SELECT I.CAPTION FROM MOV_CONTABIL M JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = M.TIPO_LAN_CONTAB_ID"
                    " JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID WHERE TM.TITULO_ID = ? AND M.FLAG_BAIXA = 'S'",
                    {t}),
              "Débito");
    // A receivable id settles nothing through the payable class.
    const int64_t r = novoTitulo(rec(), emp_, cli_, "10,00", dia(1, 2, 2025));
    // The id exists and the amount matches its gross value, so the refusal can only come from the
    // title being of the other nature.
    EXPECT_EQ(resultado(pag() + "TitulosPagar_BaixaAutomatica/" + e() + "/" + s(r) + "/" + s(dia(2, 2, 2025)) + "/0/10.00"),
              false);
    EXPECT_TRUE(linhasBaixa(r).empty());
}

TEST_F(Titulos, GeneratorDatesAcrossMonths)
{
    const std::string hist = "Mensalidade";
    // The path asks for 3 instalments 30 days apart, launched on 05/01/2025, with the first due on
    // 10/01/2025, each of 150.00.
    Json r = resultado(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/3/30/" + s(dia(5, 1, 2025)) + "/" +
                       s(dia(10, 1, 2025)) + "/150.00/" + s(cli_) + "/" + s(contaCli_) + "/" + s(caixa_) +
                       "/0/0/0/0/" + hist + "/obs");
    EXPECT_EQ(r, true);
    auto b = srv_->banco();
    platform::firebird::Transaction tx(*b);
    // The join gives one row per accounting line. Three due dates in the result therefore also
    // show that each instalment has exactly one line, since a second line would repeat its date.
    platform::firebird::Query q(tx, "SELECT TM.DATA_VENC, TM.DATA_LAN, M.DATA_LAN, CAST(M.VALOR AS VARCHAR(20)), M.HIST_VAR"
                                    " FROM TITULO T JOIN TITULO_MOV TM ON TM.TITULO_ID = T.TITULO_ID"
                                    " JOIN MOV_CONTABIL M ON M.TITULO_MOV_ID = TM.TITULO_MOV_ID"
                                    " WHERE T.EMPRESAS_ID = ? AND T.CLIENTES_ID = ? ORDER BY TM.DATA_VENC");
    q.set(0, Value{emp_});
    q.set(1, Value{cli_});
    auto ds = q.open();
    std::vector<std::string> vencs;
    for (ds.first(); !ds.eof(); ds.next()) {
        vencs.push_back(ds.field(0).asDate().formatBr());
        // The instalment keeps the launch date sent in the request, unlike its accounting line,
        // which is checked next.
        EXPECT_EQ(ds.field(1).asDate().formatBr(), "05/01/2025");
        EXPECT_EQ(ds.field(2).asDate(), ds.field(0).asDate());   // the line is dated on the due date
        EXPECT_EQ(ds.field(3).asString(), "150.00");
        EXPECT_EQ(ds.field(4).asString(), hist);
    }
    // The interval is counted in days, not months: 10/01 + 30 is 09/02, and 30 days more, across a
    // 28-day February, is 11/03. This comparison also fails if the query returned no rows, in
    // which case the checks inside the loop would never have run.
    EXPECT_EQ(vencs, (std::vector<std::string>{"10/01/2025", "09/02/2025", "11/03/2025"}));
    // Quantity 0 makes nothing and answers true.
    EXPECT_EQ(resultado(pag() + "TitulosPagar_GeradorMultiplos/" + e() + "/0/30/" + s(dia(5, 1, 2025)) + "/" +
                        s(dia(10, 1, 2025)) + "/1.00/0/0/0/0/0/0/0//"),
              true);
}

TEST_F(Titulos, ListFiltersAndReportPeriodsAndOrders)
{
    const int64_t outro = novoCliente(emp_, unico("Outro "), 0);
    // The due dates run against the order of creation: b is due first, then a, then c in April. An
    // answer ordered by due date can thus be told from one in the order the titles were stored.
    const int64_t a = novoTitulo(rec(), emp_, cli_, "10,00", dia(20, 3, 2025));
    const int64_t b = novoTitulo(rec(), emp_, outro, "20,00", dia(5, 3, 2025));
    const int64_t c = novoTitulo(rec(), emp_, cli_, "30,00", dia(1, 4, 2025));
    // An empty result is answered as one blank row, so rows whose id is null or 0 are dropped.
    // Without that, "no titles" could not be compared with an empty vector.
    auto ids = [](const Json& lista) {
        std::vector<int64_t> v;
        for (const auto& o : lista)
            if (o["TITULO_ID"].is_number() && o["TITULO_ID"] != 0)
                v.push_back(o["TITULO_ID"]);
        return v;
    };
    // The period is a pair of path segments that can fill any of the report's three slots: launch,
    // due and payment, in that order. A pair of zeros leaves a period open.
    const std::string marco = "/" + s(dia(1, 3, 2025)) + "/" + s(dia(31, 3, 2025));
    EXPECT_EQ(ids(get(rec() + "TitulosReceber/" + e() + "/0/0")), (std::vector<int64_t>{a, b, c}));
    EXPECT_EQ(ids(get(rec() + "TitulosReceber/" + e() + marco)), (std::vector<int64_t>{a, b}));
    // Filters travel as JSON lists in the query string, with ids as text; an empty list filters
    // nothing.
    const std::string soCli = "?Cb_CliFor=[{\"CLIENTES_ID\":\"" + s(cli_) + "\"}]&Cb_CentroCusto=[]&Cb_HistPad=[]";
    EXPECT_EQ(ids(get(rec() + "TitulosReceber/" + e() + "/0/0" + soCli)), (std::vector<int64_t>{a, c}));
    EXPECT_EQ(ids(get(rec() + "TitulosReceber/" + e() + marco + soCli)), (std::vector<int64_t>{a}));

    // The report: 204 without a query string; the due period orders by due date.
    auto semConsulta = srv_->get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0/0/0");
    ASSERT_TRUE(semConsulta);
    EXPECT_EQ(semConsulta->status, 204);
    const std::string vazias = "?a=[]&b=[]&c=[]";
    EXPECT_EQ(ids(get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0/0/0" + vazias)),
              (std::vector<int64_t>{a, b, c}));
    // With March in the due slot, b (05/03) comes before a (20/03), the reverse of the unfiltered
    // answer.
    Json rel = get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0" + marco + "/0/0" + vazias);
    EXPECT_EQ(ids(rel), (std::vector<int64_t>{b, a}));
    ASSERT_FALSE(rel.empty());
    EXPECT_EQ(rel[0]["TituloMov"].size(), 1u);
    // A payment period leaves out the open titles.
    EXPECT_EQ(ids(get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0" + marco + vazias)), std::vector<int64_t>{});
    // A launch period with a payment period: titles inside both, by launch date.
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(b) + "/" + s(dia(25, 3, 2025)) +
                        "/0/20.00"),
              true);
    // After this, b and c are paid in March and a is still open, so the two queries that follow
    // differ only in the launch period.
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(c) + "/" + s(dia(26, 3, 2025)) +
                        "/0/30.00"),
              true);
    // Title c was paid in March but is left out here and appears in the next query, so it is the
    // launch period that excludes it.
    EXPECT_EQ(ids(get(rec() + "Rel_Fin_TitulosReceber/" + e() + marco + "/0/0" + marco + vazias)),
              (std::vector<int64_t>{b}));
    EXPECT_EQ(ids(get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0" + marco + vazias)),
              (std::vector<int64_t>{b, c}));
    // A parameter that is not a list is refused.
    auto ruim = srv_->get(rec() + "Rel_Fin_TitulosReceber/" + e() + "/0/0/0/0/0/0?a=x&b=[]&c=[]");
    ASSERT_TRUE(ruim);
    EXPECT_EQ(ruim->status, 400);
}

// The address of this delete takes the line's id first and the company second, the opposite of the
// title calls. The company decides whether the line may go: another company gets 404 and the line
// stays.
TEST_F(Titulos, ChildDeletesOnlyInTheCallersCompany)
{
    const int64_t t = novoTitulo(rec(), emp_, cli_, "10,00", dia(20, 3, 2025));
    const int64_t linha = inteiro("SELECT M.MOV_CONTABIL_ID FROM MOV_CONTABIL M JOIN TITULO_MOV TM"
                                  " ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID WHERE TM.TITULO_ID = ?", {t});
    const int64_t outra = novaEmpresa();
    ASSERT_EQ(srv_->get(rec() + "Cancel_TituloMovLan/" + s(linha) + "/" + s(outra))->status, 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = ?", {linha}), 1);
    // The payable class deletes a line of a receivable, so unlike the settlement this call looks
    // at the company and not at the title's nature.
    ASSERT_EQ(srv_->get(pag() + "Cancel_TituloMovLan/" + s(linha) + "/" + e())->status, 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = ?", {linha}), 0);
    // Deleting the title takes its instalments.
    ASSERT_EQ(del(rec() + "TitulosReceber/" + e() + "/" + s(t)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO_MOV WHERE TITULO_ID = ?", {t}), 0);
}

} // namespace

#include "server/services/uSMTitulosPagar.h"
#include "server/services/uSMTitulosReceber.h"

namespace {

// The class is called directly, without a REST request around it, so the test ends each call
// itself with FinalizaChamada(true) before the queries look for the stored title.
TEST_F(Titulos, FleetInstalmentsBecomePayables)
{
    const int64_t forn = novoCliente(emp_, unico("Posto "), contaCli_);
    const int64_t combustivel = novaConta(emp_, "5.01.001", "Combustíveis");
    executa("UPDATE EMPRESAS SET CF_COMBUSTIVEIS = ? WHERE EMPRESAS_ID = ?", {combustivel, emp_});
    using trandor::server::TControleFrota;
    struct Caso {
        TControleFrota tipo;
        // Both are day numbers and 0 means no date. pag is the payment date; when both are set, as
        // in the second case, DATA_PAG must take pag and not pagParcela.
        int64_t pag, pagParcela;
        size_t linhas;
        bool contas;
    } casos[] = {
        {TControleFrota::TControleFrota_ConsumoCombust, 0, 0, 1, true},                   // open: gross line only
        {TControleFrota::TControleFrota_ConsumoCombust, dia(3, 5, 2025), dia(9, 5, 2025), 2, true},   // paid on DataPag
        {TControleFrota::TControleFrota_Destino, dia(3, 5, 2025), 0, 2, false},           // kind 10: no accounts
    };
    for (const auto& c : casos) {
        // A new object serves each case, so no state is carried from one call to the next.
        trandor::server::TfSMTitulosPagar sm;
        ASSERT_TRUE(sm.TitulosPagar_IncluirParcelamentos(
            static_cast<int>(emp_), c.tipo, 0, trandor::Date::fromSerial(dia(1, 5, 2025)),
            trandor::Date::fromSerial(c.pagParcela), *trandor::Currency::parse("80.00"),
            trandor::Date::fromSerial(c.pag), static_cast<int>(caixa_), static_cast<int>(forn), 0, 0, 0));
        sm.FinalizaChamada(true);
        // The title just stored has the highest id of this company.
        const int64_t t = inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_});
        EXPECT_EQ(texto("SELECT I.CAPTION FROM TITULO T JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = T.LAN_NAT_ID"
                        " WHERE T.TITULO_ID = ?", {t}),
                  "A Pagar");
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                          " WHERE TM.TITULO_ID = ?", {t}),
                  static_cast<int64_t>(c.linhas));
        // The count is compared with zero to give a bool: one line with an account on either side
        // is enough to count as having accounts.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                          " WHERE TM.TITULO_ID = ? AND (M.PLANO_CONTAS_DEB_ID IS NOT NULL OR M.PLANO_CONTAS_CRED_ID IS NOT NULL)",
                          {t}) > 0,
                  c.contas);
        // The column is turned back into a day number so it can be compared with the value sent:
        // 03/05/2025 is day 45780.
        if (c.pag > 0)
            EXPECT_EQ(inteiro("SELECT DATEDIFF(DAY FROM DATE '1899-12-30' TO DATA_PAG) FROM TITULO_MOV WHERE TITULO_ID = ?",
                              {t}),
                      c.pag);
    }
    // The paid one: gross line debits the fuel account and credits the supplier; the settlement the other way to cash.
    const int64_t pago = inteiro("SELECT MIN(T.TITULO_ID) FROM TITULO T JOIN TITULO_MOV TM ON TM.TITULO_ID = T.TITULO_ID"
                                 " WHERE T.EMPRESAS_ID = ? AND TM.DATA_PAG IS NOT NULL", {emp_});
    // The lowest paid id belongs to the second case, because the first stayed open and the third
    // was stored later.
    EXPECT_EQ(linhasBaixa(pago),
              (std::vector<std::tuple<std::string, std::string, int64_t, int64_t>>{
                  {"Baixa", "80.00", contaCli_, caixa_}}));
}

TEST_F(Titulos, AMissingItemFailsTheCallAndNoDumpIsWrittenByDefault)
{
    const int64_t antes = inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_});
    // ITEMSCOMBO is not tied to a company, so the whole database lacks this item until the second
    // UPDATE puts it back. The check in between is an EXPECT, so the test goes on to the restore
    // even when it fails.
    executa("UPDATE ITEMSCOMBO SET NOMECAMPO = 'TpDataContab_x' WHERE NOMECAMPO = 'TpDataContab'");
    // Changed from outside the server: it is told, as its own writes tell it.
    trandor::serverdb::EsqueceItemsCombo(srv_->params().database);
    EXPECT_EQ(resultado(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/1/30/" + s(dia(5, 1, 2025)) + "/" +
                        s(dia(10, 1, 2025)) + "/1.00/0/0/0/0/0/0/0//"),
              false);
    executa("UPDATE ITEMSCOMBO SET NOMECAMPO = 'TpDataContab' WHERE NOMECAMPO = 'TpDataContab_x'");
    // The server is told again after the restore; a lookup remembered while the item was missing
    // could otherwise reach later tests.
    trandor::serverdb::EsqueceItemsCombo(srv_->params().database);
    // The generator answered false for one instalment, and no partly built title remains.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_}), antes);
    get(rec() + "TitulosReceber/" + e() + "/0/0");
    // The list call just before is the one whose query this file would be named after, so it runs
    // first to give a dump the chance to appear.
    EXPECT_FALSE(std::filesystem::exists(srv_->home() / "Temporários" / "fSMTitulosReceber_FDQueryTitulosReceber.sql"));
}

} // namespace

namespace {

TEST_F(Titulos, CTeDuplicatesBecomeNumberedReceivablesOnce)
{
    // The second pass repeats the same three calls. Each must again answer true, yet the list at
    // the end holds three titles and not six.
    for (int vez = 0; vez < 2; ++vez)
        for (int i = 1; i <= 3; ++i) {
            trandor::server::TfSMTitulosReceber sm;
            EXPECT_TRUE(sm.TitulosReceber_IncluirConhecimentos(
                static_cast<int>(emp_), 555, 1234, 9000 + i, std::to_string(i) + "/3",
                trandor::Date::fromSerial(dia(10, 1, 2025) + 30 * i), *trandor::Currency::parse("33.34"),
                static_cast<int>(cli_), 0));
            // Ending each call before the next one starts lets the second pass find what the first
            // stored.
            sm.FinalizaChamada(true);
        }
    Json lista = get(rec() + "TitulosReceber/" + e() + "/0/0");
    std::vector<std::string> duplicatas;
    for (const auto& t : lista) {
        EXPECT_EQ(t["NUMERO_DOCUMENTO"], 1234);
        EXPECT_EQ(t["NUMERO_PEDIDO"], 555);
        EXPECT_EQ(t["VAL_BRUTO"], "33,34");
        duplicatas.push_back(t["NUMERO_DUPLICATA"]);
    }
    EXPECT_EQ(duplicatas, (std::vector<std::string>{"1/3", "2/3", "3/3"}));   // a second store adds none
}

} // namespace
