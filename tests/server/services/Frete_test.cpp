// Freight quotes and collection orders over REST, against the real server.
#include "ApoioFrete.h"

#include <set>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Drives freight quotes through the REST server and checks what comes back, mostly by listing the
// quotes again. SetUp gives each test a company of its own, so list sizes and MAX lookups see just
// the quotes that test made. A test typically posts quotes with novoOrcamento, calls MudaStatus or
// Rel_Orcamentos with a JSON selection in the query string, then finds its rows with linhaDe. The
// selection carries quote keys, and the company in the path limits which of them count.
class Orcamentos : public FreteTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }
    std::string e() const { return std::to_string(emp_); }

    // Fields in extra replace the defaults or add to them. The new key is read back as the highest
    // one of emp_, so extra must not change EMPRESAS_ID: the lookup would then return an older
    // quote or none.
    int64_t novoOrcamento(const Json& extra)
    {
        Json corpo{{"ORCAMENTOS_ID", 0}, {"EMPRESAS_ID", emp_}, {"ID_INTERNO", ++interno_},
                   {"STATUS", status("Pendente")}, {"VALOR_TOTAL", "150,25"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            corpo[it.key()] = it.value();
        EXPECT_EQ(post(base("TfSMOrcamentos") + "Orcamentos", corpo), 200);
        return inteiro("SELECT MAX(ORCAMENTOS_ID) FROM ORCAMENTOS WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    static int64_t status(const std::string& caption) { return itemCombo(caption, "Orc_Status"); }
    Json linhaDe(const Json& lista, int64_t id)
    {
        // A missing quote records a failure and yields a null Json instead of throwing, so the
        // caller's field reads give null and the rest of the test still runs.
        for (const auto& l : lista)
            if (l["ORCAMENTOS_ID"] == id)
                return l;
        ADD_FAILURE() << "quote " << id << " not listed";
        return {};
    }
    // Keys go out as strings here, while the large selection test sends them as numbers; the
    // server has to take both forms.
    static Json ids(std::initializer_list<int64_t> lista)
    {
        Json a = Json::array();
        for (auto id : lista)
            a.push_back(Json{{"ORCAMENTOS_ID", std::to_string(id)}});
        return a;
    }
    int64_t emp_ = 0;
    int interno_ = 0;
};

TEST_F(Orcamentos, ListExpiresPendingQuotesPastTheirValidityOnly)
{
    const auto hoje = trandor::Date::today();
    // Overdue by one day and carrying an approval date, so the list has to change the status and
    // also clear that date.
    const int64_t ontem = novoOrcamento({{"DATA_VALIDADE", hoje.addDays(-1).formatBr()},
                                         {"DATA_APROVACAO", hoje.addDays(-3).formatBr()}});
    const int64_t hojeId = novoOrcamento({{"DATA_VALIDADE", hoje.formatBr()}});
    const int64_t semValidade = novoOrcamento({});
    const int64_t aprovado = novoOrcamento({{"STATUS", status("Aprovado")}, {"DATA_VALIDADE", hoje.addDays(-5).formatBr()}});
    const int64_t outraEmp = novaEmpresa();
    // Another company's overdue quote is left for that company's own list.
    ASSERT_EQ(post(base("TfSMOrcamentos") + "Orcamentos",
                   Json{{"ORCAMENTOS_ID", 0}, {"EMPRESAS_ID", outraEmp}, {"STATUS", status("Pendente")},
                        {"DATA_VALIDADE", hoje.addDays(-1).formatBr()}}),
              200);

    Json lista = get(base("TfSMOrcamentos") + "Orcamentos/" + e());
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(linhaDe(lista, ontem)["STATUS_TXT"], "Validade Esgotada");
    EXPECT_TRUE(linhaDe(lista, ontem)["DATA_APROVACAO"].is_null());
    EXPECT_EQ(linhaDe(lista, hojeId)["STATUS_TXT"], "Pendente");
    EXPECT_EQ(linhaDe(lista, semValidade)["STATUS_TXT"], "Pendente");
    EXPECT_EQ(linhaDe(lista, aprovado)["STATUS_TXT"], "Aprovado");
    EXPECT_EQ(linhaDe(lista, hojeId)["VALOR_TOTAL"], "150,25");
    // Read by SQL on purpose: listing outraEmp over REST would expire its overdue quote and hide
    // what the first company's list did.
    EXPECT_EQ(texto("SELECT I.CAPTION FROM ORCAMENTOS O JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = O.STATUS"
                    " WHERE O.EMPRESAS_ID = ?",
                    {Value{outraEmp}}),
              "Pendente");
}

TEST_F(Orcamentos, MudaStatusSetsTheDatesOfEachStatus)
{
    const auto hoje = trandor::Date::today();
    const auto dia = trandor::Date::fromBr("15/03/2026");
    // One call and the dates expected after it. status is the code sent in the path, not the
    // combo's id. In aprovacao, nullptr means today's date and "" means null.
    struct Caso {
        int status;
        int64_t data;
        const char* caption;
        const char* validade;   // expected afterwards; "" for null
        const char* aprovacao;
    };
    // The validity must lie ahead of the day of the run, because the list used for checking
    // expires overdue pending quotes and would change the rows expected to stay Pendente.
    const std::string v = "20/12/2030", a = "01/12/2026";
    const Caso casos[] = {
        {1, 0, "Aprovado", "20/12/2030", nullptr},
        {1, dia.serial(), "Aprovado", "20/12/2030", "15/03/2026"},
        {0, 0, "Pendente", "", ""},
        {2, 0, "Reprovado", "", ""},
        {3, 0, "Validade Esgotada", "20/12/2030", "01/12/2026"},
        {4, 0, "Efetivado", "20/12/2030", "01/12/2026"},
        {5, 0, "Confirmado", "20/12/2030", "01/12/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caption);
        // A fresh quote with the three dates filled in per case, so a cleared date shows up and no
        // case inherits another's result.
        const int64_t id = novoOrcamento({{"DATA_VALIDADE", v}, {"DATA_APROVACAO", a}, {"DATA_EFETIVACAO", a}});
        const int64_t intocado = novoOrcamento({{"DATA_VALIDADE", v}});
        Json r = get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/" + std::to_string(c.status) + "/" +
                     std::to_string(c.data) + "?lJAOrcamentos=" + urlEncode(ids({id}).dump()));
        EXPECT_EQ(r, Json::parse(R"({"result":[true]})"));
        Json l = linhaDe(get(base("TfSMOrcamentos") + "Orcamentos/" + e()), id);
        EXPECT_EQ(l["STATUS_TXT"], c.caption);
        auto esperado = [](const char* s) { return (s && *s) ? Json(s) : Json(nullptr); };
        EXPECT_EQ(l["DATA_VALIDADE"], esperado(c.validade));
        EXPECT_EQ(l["DATA_APROVACAO"], c.aprovacao ? esperado(c.aprovacao) : Json(hoje.formatBr()));
        // Codes 0 and 2 clear this date. The others keep the stored one, even code 4, whose
        // caption is Efetivado.
        EXPECT_EQ(l["DATA_EFETIVACAO"], c.status == 0 || c.status == 2 ? Json(nullptr) : Json(a));
        EXPECT_EQ(linhaDe(get(base("TfSMOrcamentos") + "Orcamentos/" + e()), intocado)["STATUS_TXT"], "Pendente");
    }
}

TEST_F(Orcamentos, MudaStatusRefusesUnknownStatusesAndOtherCompaniesQuotes)
{
    const int64_t id = novoOrcamento({});
    const std::string q = "?lJAOrcamentos=" + urlEncode(ids({id}).dump());
    EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/9/0" + q), Json::parse(R"({"result":[false]})"));
    // The quote belongs to this company only: another company's call changes nothing.
    const int64_t outra = novaEmpresa();
    // The answer is true although no quote matched, so true does not prove that a row changed; the
    // status has to be read back.
    EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + std::to_string(outra) + "/2/0" + q),
              Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(linhaDe(get(base("TfSMOrcamentos") + "Orcamentos/" + e()), id)["STATUS_TXT"], "Pendente");
    // Two quotes at once; an empty list and a list without keys change nothing.
    const int64_t id2 = novoOrcamento({});
    EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/4/0" + "?lJAOrcamentos=" +
                  urlEncode(ids({id, id2}).dump())),
              Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/1/0?x=" + urlEncode("[]")),
              Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/1/0?x=" + urlEncode(R"([{"OUTRO":1}])")),
              Json::parse(R"({"result":[false]})"));
    Json lista = get(base("TfSMOrcamentos") + "Orcamentos/" + e());
    // Read after the two refused calls with code 1, so Efetivado shows both that code 4 reached
    // the two quotes and that the refused calls left them alone.
    EXPECT_EQ(linhaDe(lista, id)["STATUS_TXT"], "Efetivado");
    EXPECT_EQ(linhaDe(lista, id2)["STATUS_TXT"], "Efetivado");

    auto r = srv_->get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/1/0");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204);
}

TEST_F(Orcamentos, ASelectionOfAnySizeReachesReportAndStatus)
{
    const int64_t um = novoOrcamento({});
    const int64_t dois = novoOrcamento({});
    const int64_t fora = novoOrcamento({});
    // Far more keys than an IN list of the engine takes (1500), most of them
    // naming no quote, with the two real ones at both ends.
    for (size_t n : {size_t{2}, size_t{3000}}) {
        SCOPED_TRACE(n);
        Json selecao = Json::array({Json{{"ORCAMENTOS_ID", um}}});
        // With n = 2 the loop adds nothing and the selection is um and dois. With n = 3000 it adds
        // 2998 fillers, 50000002 to 50002999, between them.
        for (size_t i = 2; i < n; ++i)
            selecao.push_back(Json{{"ORCAMENTOS_ID", 50000000 + static_cast<int64_t>(i)}});
        selecao.push_back(Json{{"ORCAMENTOS_ID", dois}});
        const std::string q = "?lJAOrcamentos=" + urlEncode(selecao.dump());

        // A set, because the report may repeat a quote once per address; what matters is which
        // quotes appear.
        std::set<int64_t> vistos;
        for (const auto& l : get(base("TfSMOrcamentos") + "Rel_Orcamentos/" + e() + q))
            vistos.insert(l["ORCAMENTOS_ID"].get<int64_t>());
        EXPECT_EQ(vistos, (std::set<int64_t>{um, dois}));

        // The second round asks for another status than the first, otherwise it would pass on what
        // the first round had already stored.
        const std::string alvo = n == 2 ? "Aprovado" : "Efetivado";
        const std::string codigo = n == 2 ? "1" : "4";
        EXPECT_EQ(get(base("TfSMOrcamentos") + "MudaStatus/" + e() + "/" + codigo + "/0" + q),
                  Json::parse(R"({"result":[true]})"));
        Json lista = get(base("TfSMOrcamentos") + "Orcamentos/" + e());
        EXPECT_EQ(linhaDe(lista, um)["STATUS_TXT"], alvo);
        EXPECT_EQ(linhaDe(lista, dois)["STATUS_TXT"], alvo);
        EXPECT_EQ(linhaDe(lista, fora)["STATUS_TXT"], "Pendente");
    }
    // The keys of a call stay with its transaction.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TMP_CHAVES"), 0);
}

TEST_F(Orcamentos, ReportJoinsEveryAddressOfTheParties)
{
    const int64_t rem = novoCliente(emp_, "Remetente", {endereco("Rua A", principal()), endereco("Rua B", principal())});
    const int64_t des = novoCliente(emp_, "Destinatario", {endereco("Rua C", principal())});
    const int64_t um = novoOrcamento({{"CLIENTES_ID", rem}, {"REMETENTE_ID", rem}, {"DESTINATARIO_ID", des}});
    const int64_t dois = novoOrcamento({{"CLIENTES_ID", des}, {"REMETENTE_ID", des}, {"DESTINATARIO_ID", des}});
    novaEmpresa();

    const std::string rel = base("TfSMOrcamentos") + "Rel_Orcamentos/" + e();
    // For the report an empty selection means all the company's quotes, whereas MudaStatus answers
    // false to one.
    Json todos = get(rel + "?lJAOrcamentos=" + urlEncode("[]"));
    ASSERT_EQ(todos.size(), 3u);   // the sender's two addresses double the first quote
    Json so = get(rel + "?lJAOrcamentos=" + urlEncode(ids({um}).dump()));
    ASSERT_EQ(so.size(), 2u);
    std::set<std::string> origens;
    for (const auto& l : so) {
        EXPECT_EQ(l["ORCAMENTOS_ID"], um);
        EXPECT_EQ(l["STATUS_TXT"], "Pendente");
        // interno_ stands at 2 after two quotes, so the first one was sent with ID_INTERNO 1 and
        // its code reads "1 - Remetente".
        EXPECT_EQ(l["COD_ORCAMENTO"], std::to_string(interno_ - 1) + " - Remetente");
        origens.insert(l["ENDERECO_ORIGEM"].get<std::string>());
        // rfind from position 0 tests for a prefix, leaving whatever follows "Centro - " in the
        // address open.
        EXPECT_EQ(l["ENDERECO_DESTINO"].get<std::string>().rfind("Rua C, 10, Sala 1, Centro - ", 0), 0u)
            << l["ENDERECO_DESTINO"];
    }
    EXPECT_EQ(origens.size(), 2u);
    Json doisSo = get(rel + "?lJAOrcamentos=" + urlEncode(ids({dois}).dump()));
    ASSERT_EQ(doisSo.size(), 1u);

    // No query at all gives 204, which differs from an empty list (all quotes) and from text that
    // is not JSON (400).
    auto r = srv_->get(rel);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204);
    r = srv_->get(rel + "?lJAOrcamentos=" + urlEncode("{nao json"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
}

} // namespace
