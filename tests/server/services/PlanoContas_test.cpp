// The accounting registers over REST: standard histories, account groups,
// the chart of accounts (next account code, next short number) and cost
// centres.
#include "ApoioCadastros.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Drives the accounting registers through HTTP and then checks the rows behind them with direct
// SQL, so an answer and its effect are both proved. SetUp opens a new company for each test and
// keeps its key in emp_; URLs, lookups and counts are built on that key, so rows of one test do
// not disturb the totals of another. Accounts come either from the default chart or one at a time
// from novaConta, and conta turns an account code back into the key the next-code calls want. The
// last test runs one round of insert, list, edit and delete over four registers described by a
// table.
class PlanoContas : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }
    static std::string contas() { return base("TfSMPlano_Contas"); }

    // Status and JSON answer of a GET that may fail.
    static std::pair<int, Json> chama(const std::string& caminho)
    {
        auto r = srv_->get(caminho);
        // Without any HTTP response the status is -1, which fails both the "is 200" and the "is at
        // least 400" checks, so a lost connection never passes for a refusal.
        if (!r)
            return {-1, nullptr};
        Json j = nullptr;
        // Only a 200 with a body is parsed; for the rest the JSON stays null, so an error's text
        // is not available to the caller.
        if (r->status == 200 && !r->body.empty())
            j = Json::parse(r->body);
        return {r->status, j};
    }

    // The company is part of the search because the same account code can exist in several
    // companies. It reads emp_ at the time of the call.
    int64_t conta(const std::string& estruturam) const
    {
        return inteiro("SELECT PLANO_CONTAS_ID FROM PLANO_CONTAS WHERE EMPRESAS_ID = ? AND ESTRUTURAM = ?",
                       {emp_, estruturam});
    }

    // A hand-made account of the company: its code split in levels, a short number.
    void novaConta(const std::string& codigo, const std::string& reduzido) const
    {
        Json c{{"PLANO_CONTAS_ID", 0}, {"EMPRESAS_ID", emp_}, {"ESTRUTURAM", codigo}, {"DESCRICAO", "Conta " + codigo},
               {"REDUZIDO", reduzido}};
        // The code is cut at its dots. "2.1.1.00.00.0000" gives the levels 2, "1", "1", "00", "00"
        // and "0000", and the joined digits 21100000000.
        std::string resto = codigo, digitos;
        // Ten levels are filled whatever the code's depth: once the code is used up, resto stays
        // empty and the remaining NIVEL fields go out as empty texts.
        for (int k = 1; k <= 10; ++k) {
            const auto p = resto.find('.');
            const std::string nivel = resto.substr(0, p);
            resto = p == std::string::npos ? std::string() : resto.substr(p + 1);
            digitos += nivel;
            // The first level goes as a number and the others as text, which keeps their leading
            // zeros: "00" would otherwise become 0.
            c["NIVEL" + std::to_string(k)] = k == 1 ? Json(std::stoll(nivel.empty() ? "0" : nivel)) : Json(nivel);
        }
        // Eleven digits do not fit in 32 bits, hence the 64-bit conversion. It throws if the code
        // has no digit at all.
        c["ESTRUTURA"] = std::stoll(digitos);
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // without the account.
        ASSERT_EQ(post(contas() + "Plano_Contas", c), 200) << c.dump();
    }

    int64_t emp_ = 0;
};

TEST_F(PlanoContas, DefaultChartThenNextShortNumberAndNextAccountCodes)
{
    EXPECT_EQ(get(contas() + "CarregaDadosDefault/" + e()), Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_GRUPOS WHERE EMPRESAS_ID = ?", {emp_}), 4);
    // The listing further down must bring back this same number of accounts.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ?", {emp_}), 512);
    // A second load, through the groups, is refused and writes nothing.
    EXPECT_EQ(get(base("TfSMPlano_Grupos") + "CarregaDadosDefault/" + e()), Json::parse(R"({"result":[false]})"));
    // The count is unchanged, so the refused load left no partial second chart behind.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PLANO_CONTAS WHERE EMPRESAS_ID = ?", {emp_}), 512);

    // The next number is one above the highest integer in use, so 313 means that the loaded chart
    // ends at 312.
    EXPECT_EQ(get(contas() + "RetornaProximoNumeroReduzido/" + e()), Json::parse(R"({"result":[313]})"));

    // Each proposal depends on the selected account and on what already lies beside or below it.
    // In the first case the fifth level is the first zero one and 03 is the last used there, so 04
    // comes next. In the last case only the sixth level is free and 0001 is taken, which gives
    // 0002.
    const struct {
        const char* selecionada;
        const char* proposta;
    } casos[] = {
        {"1.1.1.01.00.0000", "1.1.1.01.04.0000"},   // synthetic: next below its positive prefix
        {"1.1.1.01.03.0001", "1.1.1.01.03.0003"},   // analytic: next after its last sibling
        {"1.0.0.00.00.0000", "1.3.0.00.00.0000"},   // its last descendant lies under 1.2
        {"1.1.1.01.01.0000", "1.1.1.01.01.0002"},
    };
    for (const auto& c : casos) {
        const int64_t id = conta(c.selecionada);
        // Stops here if the default chart lacks the account, since a next code asked for a missing
        // key would say nothing about the rule.
        ASSERT_GT(id, 0) << c.selecionada;
        // The answer is a bare JSON string, not the "result" array that the other calls of this
        // class return.
        EXPECT_EQ(get(contas() + "RetornaProximaConta/" + e() + "/" + std::to_string(id)), Json(c.proposta))
            << c.selecionada;
    }

    // The list: ordered by the digits, with the joined and computed texts.
    Json lista = get(contas() + "Plano_Contas/" + e());
    ASSERT_EQ(lista.size(), 512u);
    // Compared as numbers, and equal neighbours are accepted: the order is promised, not that the
    // digits are unique.
    for (size_t i = 1; i < lista.size(); ++i)
        EXPECT_LE(lista[i - 1]["ESTRUTURA"].get<int64_t>(), lista[i]["ESTRUTURA"].get<int64_t>());
    Json caixa;
    for (const auto& o : lista)
        if (o["ESTRUTURAM"] == "1.1.1.01.01.0001")
            caixa = o;
    // The variable is still null if the loop found no such code. Indexing a null JSON value would
    // quietly create the field, so the check must come before the comparisons.
    ASSERT_TRUE(caixa.is_object());
    EXPECT_EQ(caixa["NOMECONTA"], "1.1.1.01.01.0001 - CAIXA");
    EXPECT_EQ(caixa["ANALITICA_TXT"], "Sim");
    EXPECT_EQ(caixa["NATUREZA_GRUPO"], "01 - Contas de Ativo");
    EXPECT_EQ(caixa["NATUREZA_CONTA"], "Débito");
    // The indentation belongs to the text the server answers, fifteen blanks here, and the same
    // ones precede the code in ESTRUTURAMC.
    EXPECT_EQ(caixa["DESCRICAOC"], std::string(15, ' ') + "CAIXA");
    EXPECT_EQ(caixa["ESTRUTURAMC"], std::string(15, ' ') + "1.1.1.01.01.0001");
    // The lowest digits come first, and that account is a synthetic one.
    EXPECT_EQ(lista[0]["ANALITICA_TXT"], "Não");

    Json grupos = get(base("TfSMPlano_Grupos") + "Plano_Grupos/" + e());
    ASSERT_EQ(grupos.size(), 4u);
    EXPECT_EQ(grupos[0]["DESCRICAO"], "ATIVO");
    EXPECT_EQ(grupos[3]["NATUREZA_GRUPO"], "09 - Outras");
    EXPECT_LT(grupos[0]["PLANO_GRUPOS_ID"].get<int64_t>(), grupos[1]["PLANO_GRUPOS_ID"].get<int64_t>());
}

TEST_F(PlanoContas, NextShortNumberComparesIntegers)
{
    // The short numbers are stored as text, and empty ones do not count. With "9" and "10" a text
    // comparison would pick "9" and propose 10; as integers the maximum is 10 and the answer 11.
    // One value that is not an integer switches the whole company to the text maximum: "7" sorts
    // after "1A", giving 8, while "X" sorts after "9" and cannot be increased.
    const struct {
        std::vector<std::string> reduzidos;
        int esperado;   // -1: the call fails
    } casos[] = {
        {{}, 1},
        {{"", ""}, 1},
        {{"9", "10", ""}, 11},
        {{"7", "1A"}, 8},      // not an integer: the text maximum, "7"
        {{"9", "X"}, -1},      // and that text is not an integer either
    };
    // Runs on across the cases, so the account codes end in 1001, 1002 and so on and none is used
    // twice.
    int n = 0;
    for (const auto& c : casos) {
        // Each case needs a company of its own, or the numbers of the case before would enter the
        // maximum. It has to be set before novaConta and e(), which both read emp_.
        emp_ = novaEmpresa();
        for (const auto& r : c.reduzidos)
            novaConta("1.1.1.01.01." + std::to_string(1000 + ++n), r);
        auto [status, r] = chama(contas() + "RetornaProximoNumeroReduzido/" + e());
        if (c.esperado < 0) {
            EXPECT_GE(status, 400) << r.dump();
        } else {
            EXPECT_EQ(status, 200);
            EXPECT_EQ(r, Json::parse(R"({"result":[)" + std::to_string(c.esperado) + "]}"));
        }
    }
}

TEST_F(PlanoContas, NextAccountCodeAtTheEdges)
{
    // A company without any account: an empty code.
    EXPECT_EQ(get(contas() + "RetornaProximaConta/" + e() + "/0"), Json(""));

    novaConta("2.1.1.00.00.0000", "");
    // The call below selects 9998 although 9999 exists, which shows that the last sibling is
    // counted on from and not the selected account.
    novaConta("3.1.1.01.01.9998", "1");
    novaConta("3.1.1.01.01.9999", "2");
    // Nothing below a synthetic account: its first zero level becomes 1.
    EXPECT_EQ(get(contas() + "RetornaProximaConta/" + e() + "/" + std::to_string(conta("2.1.1.00.00.0000"))),
              Json("2.1.1.01.00.0000"));
    // Siblings that reach 9999: one digit wider.
    EXPECT_EQ(get(contas() + "RetornaProximaConta/" + e() + "/" + std::to_string(conta("3.1.1.01.01.9998"))),
              Json("3.1.1.01.01.10000"));
    // An account of another company names no account of this one.
    const int64_t outra = novaEmpresa();
    auto [status, r] = chama(contas() + "RetornaProximaConta/" + std::to_string(outra) + "/" +
                             std::to_string(conta("2.1.1.00.00.0000")));
    EXPECT_EQ(status, 200);   // the other company has no account at all
    EXPECT_EQ(r, Json(""));
    // Here the company does have accounts, so a key that matches none of them is an error; a
    // company without accounts answered 200 and an empty code for whatever key it was given.
    auto [status2, r2] = chama(contas() + "RetornaProximaConta/" + e() + "/999999");
    EXPECT_GE(status2, 400) << r2.dump();

    EXPECT_EQ(get(contas() + "Localiza/" + e() + "/" + std::to_string(conta("2.1.1.00.00.0000"))),
              Json::parse(R"({"result":[true]})"));
    // An account of another company is answered as not found with a normal "false", not with an
    // error status.
    EXPECT_EQ(get(contas() + "Localiza/" + std::to_string(outra) + "/" + std::to_string(conta("2.1.1.00.00.0000"))),
              Json::parse(R"({"result":[false]})"));
}

TEST_F(PlanoContas, StandardHistoriesLoadedOncePerCompany)
{
    const std::string b = base("TfSMHistPadrao");
    // Both loads answer true, unlike the chart's loader, which answers false the second time. Only
    // the count of 248 shows that the second one added nothing.
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(get(b + "CarregaDadosDefault/" + e()), Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM HIST_PAD WHERE EMPRESAS_ID = ?", {emp_}), 248);
    Json lista = get(b + "HistPadrao/" + e());
    ASSERT_EQ(lista.size(), 248u);
    EXPECT_EQ(lista[1]["DESCRICAO"], "PAGAMENTO DE DUPLICATA NR");
    // A company that already has a history gets nothing more.
    const int64_t outra = novaEmpresa();
    ASSERT_EQ(post(b + "HistPadrao", Json{{"HIST_PAD_ID", 0}, {"EMPRESAS_ID", outra}, {"HISTORICO", "PRÓPRIO"}}), 200);
    EXPECT_EQ(get(b + "CarregaDadosDefault/" + std::to_string(outra)), Json::parse(R"({"result":[true]})"));
    // One history of its own is enough to make the loader skip the whole standard set, and it
    // still answers true.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM HIST_PAD WHERE EMPRESAS_ID = ?", {outra}), 1);
}

// What the shared test needs to know of one register: the service class and path area for the URL,
// and the table, key and text column for the SQL. Class, area and table are separate because they
// differ, as in HistPadrao and HIST_PAD. The names are joined straight into the statements, so
// they must be constants; the values are bound as parameters.
struct DaEmpresa {
    const char* classe;
    const char* area;
    const char* tabela;
    const char* chave;
    // A text column that can be inserted, searched for and edited on its own; the posted form has
    // no other data field.
    const char* campo;
};

const DaEmpresa kDaEmpresa[] = {
    {"TfSMHistPadrao", "HistPadrao", "HIST_PAD", "HIST_PAD_ID", "HISTORICO"},
    {"TfSMCentro_Custo", "Centro_Custo", "CENTRO_CUSTO", "CENTRO_CUSTO_ID", "DESCRICAO"},
    {"TfSMPlano_Grupos", "Plano_Grupos", "PLANO_GRUPOS", "PLANO_GRUPOS_ID", "DESCRICAO"},
    {"TfSMPlano_Contas", "Plano_Contas", "PLANO_CONTAS", "PLANO_CONTAS_ID", "DESCRICAO"},
};

TEST_F(PlanoContas, RowsStayWithinTheirCompany)
{
    const int64_t outra = novaEmpresa();
    for (const auto& d : kDaEmpresa) {
        SCOPED_TRACE(d.classe);
        const std::string b = base(d.classe);
        // The row is found again by this text, so it has to be unique in the whole table, not just
        // in the company.
        const std::string valor = unico("Linha ");
        ASSERT_EQ(post(b + d.area, Json{{d.chave, 0}, {"EMPRESAS_ID", emp_}, {d.campo, valor}}), 200);
        const int64_t id =
            inteiro(std::string("SELECT ") + d.chave + " FROM " + d.tabela + " WHERE " + d.campo + " = ?", {valor});
        ASSERT_GT(id, 0);
        Json lista = get(b + d.area + "/" + e());
        bool achou = false;
        for (const auto& o : lista)
            achou = achou || o[d.chave] == id;
        EXPECT_TRUE(achou);
        // A company without rows gets a list with one blank record whose key is 0, not an empty
        // list, which is why indexing the first element works.
        EXPECT_EQ(get(b + d.area + "/" + std::to_string(outra))[0][d.chave], 0);   // the other company has none

        // Neither a PUT nor a DELETE through the other company touches the row.
        ASSERT_EQ(put(b + d.area + "/1", Json{{d.chave, id}, {"EMPRESAS_ID", outra}, {d.campo, "tomada"}}), 404);
        ASSERT_EQ(del(b + d.area + "/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
        const std::string sel = std::string("SELECT ") + d.campo + " FROM " + d.tabela + " WHERE " + d.chave + " = ?";
        EXPECT_EQ(texto(sel, {id}), valor);
        // The refused PUT carried the other company's key, so this also proves that the row was
        // not moved to it.
        EXPECT_EQ(inteiro(std::string("SELECT EMPRESAS_ID FROM ") + d.tabela + " WHERE " + d.chave + " = ?", {id}),
                  emp_);

        // The same forms with the owning company succeed, so the two 404 answers came from the
        // company and not from a wrong key or path.
        ASSERT_EQ(put(b + d.area + "/1", Json{{d.chave, id}, {"EMPRESAS_ID", emp_}, {d.campo, valor + "!"}}), 200);
        EXPECT_EQ(texto(sel, {id}), valor + "!");
        ASSERT_EQ(del(b + d.area + "/" + e() + "/" + std::to_string(id)), 200);
        // The helper answers "<null>" when no row matches, so this means the row is gone.
        EXPECT_EQ(texto(sel, {id}), "<null>");
    }
}

} // namespace
