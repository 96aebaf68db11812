// The fleet-cost family over REST: the nine kinds' lists, inserts, updates
// and deletes; instalments with one payable each (kept one per instalment
// across saves, removed with the instalment); tolls with one payable per
// passage; reminders postponed and dismissed.
#include "tests/server/services/ApoioFinanceiro.h"

#include <functional>

namespace trandor::test {
namespace {

// Saves fleet costs over REST and checks by SQL which instalments (VEIC_PARCELAMENTOS) and
// payables (TITULO) the server keeps for them. A test usually makes a company, posts a cost with
// its Parcelamentos, reads the new key back with MAX, loads the details and sends them back
// changed or untouched. titulosDe and parcelas then count rows through the column that links an
// instalment to its cost. Tolls differ in that their payables follow the passages in PedagioDet.
// The report tests at the end reuse these helpers through a derived fixture.
class FrotaTeste : public FinanceiroTeste {
protected:
    static std::string s(int64_t n) { return std::to_string(n); }
    // Builds one instalment as the wire carries it: dates as dd/mm/yyyy and amounts with a decimal
    // comma. New instalments are sent with a negative id here, while a stored one must go back
    // with the key it was loaded with.
    static Json parcela(int64_t id, int64_t emp, const std::string& rotulo, const std::string& venc,
                        const std::string& valor)
    {
        return Json{{"VEIC_PARCELAMENTOS_ID", id}, {"EMPRESAS_ID", emp}, {"PARCELAS", rotulo},
                    {"DATA_VENCIMENTO", venc}, {"VALOR", valor}};
    }
    // ligacao is the column of VEIC_PARCELAMENTOS that points at the cost and becomes part of the
    // SQL text, so it must be a column name; the cost's id is bound. The inner join leaves out
    // payables without an instalment, which is why some tests count TITULO by company instead.
    static int64_t titulosDe(const std::string& ligacao, int64_t custo)
    {
        return inteiro("SELECT COUNT(*) FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID ="
                       " T.VEIC_PARCELAMENTOS_ID WHERE P." + ligacao + " = ?", {custo});
    }
    static int64_t parcelas(const std::string& ligacao, int64_t custo)
    {
        return inteiro("SELECT COUNT(*) FROM VEIC_PARCELAMENTOS WHERE " + ligacao + " = ?", {custo});
    }
};

TEST_F(FrotaTeste, EveryKindListsInsertsUpdatesAndDeletes)
{
    // classe and area form the route, and tabela plus "_ID" forms the key's name both in the JSON
    // and in the table. For example VEIC_PNEUS gives VEIC_PNEUS_ID.
    struct Tipo { std::string classe, area, tabela; };
    const Tipo tipos[] = {
        {"TfSMConsumoComb", "ConsumoComb", "VEIC_CONSUMO"}, {"TfSMLicenciamento", "Licenciamento", "VEIC_LICENCIAMENTO"},
        {"TfSMSeguro", "Seguro", "VEIC_SEGUROS"},           {"TfSMPedagio", "Pedagio", "PEDAGIO"},
        {"TfSMMultas", "Multas", "VEIC_MULTAS"},            {"TfSMTrocaPneus", "TrocaPneus", "VEIC_PNEUS"},
        {"TfSMTrocaOleo", "TrocaOleo", "VEIC_OLEO"},        {"TfSMRevisao", "Revisao", "VEIC_REVISAO"},
        {"TfSMManutencao", "Manutencao", "VEIC_MANUTENCAO"},
    };
    const int64_t emp = novaEmpresa();
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.classe);
        const std::string chave = t.tabela + "_ID";
        Json vazia = get(base(t.classe) + t.area + "/" + s(emp));
        // An empty list also has size 1, so the size cannot tell it from a list with one cost. The
        // key can: 0 here, the real id after the insert.
        ASSERT_EQ(vazia.size(), 1u);
        EXPECT_EQ(vazia[0][chave], 0);   // the empty form: one row of zeros and nulls
        EXPECT_TRUE(vazia[0]["DATA_PAG"].is_null());

        ASSERT_EQ(post(base(t.classe) + t.area, Json{{chave, -1}, {"EMPRESAS_ID", emp}, {"DATA_PAG", nullptr}}), 200);
        const int64_t id = inteiro("SELECT MAX(" + chave + ") FROM " + t.tabela + " WHERE EMPRESAS_ID = ?", {emp});
        ASSERT_GT(id, 0);
        Json lista = get(base(t.classe) + t.area + "/" + s(emp));
        ASSERT_EQ(lista.size(), 1u);
        EXPECT_EQ(lista[0][chave], id);

        // The path's id is not used: the body names the row.
        ASSERT_EQ(put(base(t.classe) + t.area + "/999999", Json{{chave, id}, {"EMPRESAS_ID", emp}, {"DATA_PAG", "15/03/2024"}}),
                  200);
        // The stored value is read as text, so 15/03/2024 must come out as 2024-03-15; a swap of
        // day and month would show.
        EXPECT_EQ(texto("SELECT CAST(DATA_PAG AS VARCHAR(10)) FROM " + t.tabela + " WHERE " + chave + " = ?", {id}),
                  "2024-03-15");
        Json det = get(base(t.classe) + t.area + "_Detalhes/" + s(emp) + "/" + s(id));
        ASSERT_EQ(det.size(), 1u);
        EXPECT_TRUE(det[0].contains("Parcelamentos"));

        ASSERT_EQ(del(base(t.classe) + t.area + "/" + s(emp + 1000) + "/" + s(id)), 404);   // another company's: kept
        // The 404 alone would not prove that the row survived, so it is counted before the delete
        // with the right company.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + t.tabela + " WHERE " + chave + " = ?", {id}), 1);
        ASSERT_EQ(del(base(t.classe) + t.area + "/" + s(emp) + "/" + s(id)), 200);
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + t.tabela + " WHERE " + chave + " = ?", {id}), 0);
    }
}

TEST_F(FrotaTeste, AFuelCostSavedTwiceKeepsOnePayable)
{
    const int64_t emp = novaEmpresa();
    Json corpo{{"VEIC_CONSUMO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_ABAST", "05/01/2027"}, {"QUANT_LITROS", 50},
               {"VALOR_TOTAL", "150,00"}, {"DATA_PAG", nullptr}, {"CONTA_PAG_ID", ""},
               {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "10/01/2027", "150,00")})}};
    ASSERT_EQ(post(base("TfSMConsumoComb") + "ConsumoComb", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(VEIC_CONSUMO_ID) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {emp});
    // The post held one new instalment, and saving it must create its payable in the same call.
    EXPECT_EQ(titulosDe("VEIC_CONSUMO_ID", id), 1);
    // The payable's due date sits in TITULO_MOV and must come from the instalment, 10/01/2027, not
    // from the fill-up date 05/01/2027.
    EXPECT_EQ(texto("SELECT CAST(TM.DATA_VENC AS VARCHAR(10)) FROM TITULO T JOIN TITULO_MOV TM ON TM.TITULO_ID ="
                    " T.TITULO_ID JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID = T.VEIC_PARCELAMENTOS_ID"
                    " WHERE P.VEIC_CONSUMO_ID = ?", {id}),
              "2027-01-10");

    Json det = get(base("TfSMConsumoComb") + "ConsumoComb_Detalhes/" + s(emp) + "/" + s(id));
    ASSERT_EQ(det[0]["Parcelamentos"].size(), 1u);
    EXPECT_EQ(det[0]["Parcelamentos"][0]["VALOR"], "150,00");
    // Sent back exactly as loaded, the instalment now has its real key. The save has to recognise
    // it and must not add a second instalment or payable.
    Json again = det[0];
    ASSERT_EQ(put(base("TfSMConsumoComb") + "ConsumoComb/" + s(id), again), 200);
    EXPECT_EQ(parcelas("VEIC_CONSUMO_ID", id), 1);
    EXPECT_EQ(titulosDe("VEIC_CONSUMO_ID", id), 1);

    // A failure anywhere rolls the whole save back: an instalment without its key.
    Json ruim = corpo;
    ruim["Parcelamentos"] = Json::array({Json{{"VALOR", "10,00"}}});
    // Counted before the failing post, since the cost saved above is already there. An unchanged
    // count shows that the cost row went away with the instalment that failed.
    const int64_t antes = inteiro("SELECT COUNT(*) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {emp});
    EXPECT_EQ(post(base("TfSMConsumoComb") + "ConsumoComb", ruim), 400);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {emp}), antes);
}

TEST_F(FrotaTeste, ThreeInstalmentsThreePayablesOneRemovedTwo)
{
    const int64_t emp = novaEmpresa();
    // A driver is sent on purpose: without MOTORISTAS_ID, the check below that no MOV_MOT row
    // exists would say nothing about licensing.
    Json corpo{{"VEIC_LICENCIAMENTO_ID", 0}, {"EMPRESAS_ID", emp}, {"MOTORISTAS_ID", 5},
               {"Parcelamentos", Json::array({parcela(-1, emp, "1/3", "10/01/2027", "100,00"),
                                              parcela(-2, emp, "2/3", "10/02/2027", "100,00"),
                                              parcela(-3, emp, "3/3", "10/03/2027", "100,00")})}};
    ASSERT_EQ(post(base("TfSMLicenciamento") + "Licenciamento", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(VEIC_LICENCIAMENTO_ID) FROM VEIC_LICENCIAMENTO WHERE EMPRESAS_ID = ?", {emp});
    EXPECT_EQ(titulosDe("VEIC_LICENCIAMENTO_ID", id), 3);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_MOT M JOIN TITULO T ON T.TITULO_ID = M.TITULO_ID WHERE T.EMPRESAS_ID = ?",
                      {emp}),
              0);   // licensing passes no driver

    Json det = get(base("TfSMLicenciamento") + "Licenciamento_Detalhes/" + s(emp) + "/" + s(id))[0];
    Json dois = det;
    // Leaving an instalment out of the list is how a save removes it. The first two keep their
    // loaded keys, and the second also gets a new amount.
    dois["Parcelamentos"] = Json::array({det["Parcelamentos"][0], det["Parcelamentos"][1]});
    dois["Parcelamentos"][1]["VALOR"] = "120,00";
    ASSERT_EQ(put(base("TfSMLicenciamento") + "Licenciamento/1", dois), 200);
    EXPECT_EQ(parcelas("VEIC_LICENCIAMENTO_ID", id), 2);
    EXPECT_EQ(titulosDe("VEIC_LICENCIAMENTO_ID", id), 2);
    // titulosDe goes through the instalment and cannot see a payable whose instalment is gone.
    // Counting by company would reveal a third one left behind.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 2);   // the third's payable went too

    // A single instalment is deleted only for its own company, with its payable.
    const int64_t p = det["Parcelamentos"][0]["VEIC_PARCELAMENTOS_ID"].get<int64_t>();
    // The first instalment's key was loaded before the second save, so the later delete works only
    // if that save kept the row and did not insert it anew.
    EXPECT_EQ(getStatus(base("TfSMLicenciamento") + "Cancel_Parcelamento/" + s(p) + "/" + s(emp + 1000)), 404);
    EXPECT_EQ(parcelas("VEIC_LICENCIAMENTO_ID", id), 2);
    get(base("TfSMLicenciamento") + "Cancel_Parcelamento/" + s(p) + "/" + s(emp));
    EXPECT_EQ(parcelas("VEIC_LICENCIAMENTO_ID", id), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 1);
}

TEST_F(FrotaTeste, ATollPaysEachPassageToItsOperator)
{
    const int64_t emp = novaEmpresa();
    const int64_t a = novoCliente(emp, "Operadora A", 0);
    const int64_t b = novoCliente(emp, "Operadora B", 0);
    // Builds a new passage, marked by key 0. op is the operator to be paid and becomes the
    // payable's CLIENTES_ID.
    auto passagem = [&](int64_t op, const std::string& valor) {
        return Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"PRACA_PEDAGIO", "Praca"}, {"VALOR_TOTAL", valor}};
    };
    // The single instalment is the sum of the passages: 10,00 + 12,50 + 7,30 = 29,80. Three
    // payables are still expected, because a toll pays by passage.
    Json corpo{{"PEDAGIO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_LANCAMENTO", "05/01/2027"},
               {"PedagioDet", Json::array({passagem(a, "10,00"), passagem(a, "12,50"), passagem(b, "7,30")})},
               {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "10/01/2027", "29,80")})}};
    ASSERT_EQ(post(base("TfSMPedagio") + "Pedagio", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(PEDAGIO_ID) FROM PEDAGIO WHERE EMPRESAS_ID = ?", {emp});
    const std::string porOperadora = "SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ? AND CLIENTES_ID = ?";
    // Three passages and one instalment give 3, not 4: the instalment adds no payable of its own.
    // Operator A gets two, so passages of the same operator are not merged.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 3);
    EXPECT_EQ(inteiro(porOperadora, {emp, a}), 2);
    EXPECT_EQ(inteiro(porOperadora, {emp, b}), 1);

    Json det = get(base("TfSMPedagio") + "Pedagio_Detalhes/" + s(emp) + "/" + s(id))[0];
    ASSERT_EQ(det["PedagioDet"].size(), 3u);
    EXPECT_EQ(det["PedagioDet"][0]["CLIENTES_TXT"], "Operadora A");
    // The details go back untouched, passages with their stored keys, and the payables must stay
    // at three instead of doubling.
    ASSERT_EQ(put(base("TfSMPedagio") + "Pedagio/1", det), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 3);

    // Index 2 is operator B's passage, as the details are expected in the order sent. Deleting it
    // must take B's one payable along.
    const int64_t linha = det["PedagioDet"][2]["PEDAGIO_DET_ID"].get<int64_t>();
    get(base("TfSMPedagio") + "Cancel_PedagioDet/" + s(linha) + "/" + s(emp));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PEDAGIO_DET WHERE PEDAGIO_ID = ?", {id}), 2);
    EXPECT_EQ(inteiro(porOperadora, {emp, b}), 0);
}

TEST_F(FrotaTeste, ATollPaysItsPassagesOnlyWhenItHasThem)
{
    const int64_t emp = novaEmpresa();
    const int64_t op = novoCliente(emp, "Operadora", 0);
    const std::string titulos = "SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?";
    // No passage: no payable, even with an instalment.
    Json semLinhas{{"PEDAGIO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_LANCAMENTO", "05/01/2027"},
                   {"PedagioDet", Json::array()},
                   {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "10/01/2027", "29,80")})}};
    ASSERT_EQ(post(base("TfSMPedagio") + "Pedagio", semLinhas), 200);
    // The instalment of 29,80 is not enough to make a payable when the toll has no passage.
    EXPECT_EQ(inteiro(titulos, {emp}), 0);

    // Passages without an instalment: one payable per passage, of its amount,
    // linked to no instalment.
    Json semParcela{{"PEDAGIO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_LANCAMENTO", "06/01/2027"},
                    {"PedagioDet", Json::array({Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"VALOR_TOTAL", "12,50"}},
                                                Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"VALOR_TOTAL", "7,30"}}})}};
    ASSERT_EQ(post(base("TfSMPedagio") + "Pedagio", semParcela), 200);
    const int64_t id = inteiro("SELECT MAX(PEDAGIO_ID) FROM PEDAGIO WHERE EMPRESAS_ID = ?", {emp});
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PEDAGIO_DET WHERE PEDAGIO_ID = ?", {id}), 2);
    // This counts the whole company, so 2 also confirms that the first toll still has no payable.
    EXPECT_EQ(inteiro(titulos, {emp}), 2);
    EXPECT_EQ(inteiro(titulos + " AND CLIENTES_ID = ?", {emp, op}), 2);
}

TEST_F(FrotaTeste, WhileAPayableIsPaidTheEntrysAmountsStayAsTheyWerePaid)
{
    const int64_t emp = novaEmpresa();
    const int64_t caixa = novaConta(emp, "1.01.001", "Caixa");
    executa("UPDATE EMPRESAS SET CP_CONTA_CAIXA = ? WHERE EMPRESAS_ID = ?", {caixa, emp});
    const int64_t posto = novoCliente(emp, "Posto", 0);
    const std::string cons = base("TfSMConsumoComb");
    // The figures agree: 300 litres at 6,159 make 1.847,70, which is also the one instalment.
    Json corpo{{"VEIC_CONSUMO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_ABAST", "05/01/2027"}, {"FORNECEDOR_ID", posto},
               {"QUANT_LITROS", 300}, {"VALOR_UNITARIO", "6,159"}, {"VALOR_TOTAL", "1.847,70"}, {"NUM_DOC", "NF 1"},
               {"DATA_PAG", nullptr}, {"CONTA_PAG_ID", ""},
               {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "10/01/2027", "1.847,70")})}};
    ASSERT_EQ(post(cons + "ConsumoComb", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(VEIC_CONSUMO_ID) FROM VEIC_CONSUMO WHERE EMPRESAS_ID = ?", {emp});
    // Loads the details anew at each call, because TITULO_PAGO changes from N to S once the
    // payable is paid.
    auto detalhe = [&] { return get(cons + "ConsumoComb_Detalhes/" + s(emp) + "/" + s(id))[0]; };
    Json det = detalhe();
    EXPECT_EQ(det["Parcelamentos"][0]["TITULO_PAGO"], "N");
    // Before the payment the amounts change, and the payable with them.
    Json novo = det;
    // Total and instalment change together and before the payment, while the save must still
    // accept new amounts. From here on the stored total is 1848.00.
    novo["VALOR_TOTAL"] = "1.848,00";
    novo["Parcelamentos"][0]["VALOR"] = "1.848,00";
    ASSERT_EQ(put(cons + "ConsumoComb/" + s(id), novo), 200);
    // Looked up after the second save, so the id is that of the payable now tied to the
    // instalment, whether the save updated it or made another.
    const int64_t titulo = inteiro("SELECT T.TITULO_ID FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON"
                                   " P.VEIC_PARCELAMENTOS_ID = T.VEIC_PARCELAMENTOS_ID WHERE P.VEIC_CONSUMO_ID = ?",
                                   {id});
    // The path carries the payment date as a day serial and the amount with a decimal point,
    // unlike the comma used in bodies. It pays the changed amount, 1848.00, in full.
    ASSERT_EQ(get(pag() + "TitulosPagar_BaixaAutomatica/" + s(emp) + "/" + s(titulo) + "/" + s(dia(10, 1, 2027)) +
                  "/0/1848.00")["result"][0],
              true);
    det = detalhe();
    EXPECT_EQ(det["Parcelamentos"][0]["TITULO_PAGO"], "S");

    // The refusal names the payable that blocks the change, so the expected text can be built only
    // once titulo is known.
    const std::string recusa = "O lançamento tem parcela paga (título a pagar " + s(titulo) +
                               "): os valores e o vencimento não podem ser alterados. Para alterá-los, exclua antes a "
                               "baixa do título a pagar.";
    // Each case applies one edit to the loaded entry. Total, unit price, instalment amount, added
    // instalment and due date are tried separately as well as in pairs, so a rule that notices
    // only the pair would fail here.
    struct Caso {
        const char* nome;
        std::function<void(Json&)> muda;
    } casos[] = {
        {"total e parcela", [](Json& c) { c["VALOR_TOTAL"] = "1.909,60"; c["Parcelamentos"][0]["VALOR"] = "1.909,60"; }},
        {"só o total", [](Json& c) { c["VALOR_TOTAL"] = "1.909,60"; }},
        {"preço", [](Json& c) { c["VALOR_UNITARIO"] = "6,365"; }},
        {"só a parcela", [](Json& c) { c["Parcelamentos"][0]["VALOR"] = "1.909,60"; }},
        {"outra parcela", [&](Json& c) { c["Parcelamentos"].push_back(parcela(-2, emp, "2/2", "10/02/2027", "61,90")); }},
        // The due date is kept as the payable was paid, on the entry and on its instalment.
        {"vencimento do lançamento e da parcela",
         [](Json& c) { c["DATA_VENCIMENTO"] = "20/01/2027"; c["Parcelamentos"][0]["DATA_VENCIMENTO"] = "20/01/2027"; }},
        {"só o vencimento da parcela", [](Json& c) { c["Parcelamentos"][0]["DATA_VENCIMENTO"] = "20/01/2027 00:00:00"; }},
        {"só o vencimento do lançamento", [](Json& c) { c["DATA_VENCIMENTO"] = "20/01/2027"; }},
        {"vencimento apagado", [](Json& c) { c["Parcelamentos"][0]["DATA_VENCIMENTO"] = nullptr; }},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts from the paid entry as loaded, so an edit from one case does not carry over into
        // the next.
        Json muda = det;
        c.muda(muda);
        // Sent through srv_ because the text of the refusal is needed, not just the status that
        // the put helper is compared by.
        auto r = srv_->put(cons + "ConsumoComb/" + s(id), comVersao(cons, muda).dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        // Parsed with exceptions off: a body that is not JSON becomes a discarded value, which
        // differs from the expected text and fails the check without ending the test.
        EXPECT_EQ(Json::parse(r->body, nullptr, false), recusa);
        // Still the total stored before the payment. A refused save must leave nothing behind, so
        // this is read again after each case.
        EXPECT_EQ(texto("SELECT CAST(VALOR_TOTAL AS VARCHAR(20)) FROM VEIC_CONSUMO WHERE VEIC_CONSUMO_ID = ?", {id}),
                  "1848.00");
        EXPECT_EQ(parcelas("VEIC_CONSUMO_ID", id), 1);
        // The inner cast to DATE drops a time part, so the comparison is on the day alone: still
        // 10/01/2027, not 20/01/2027 or null.
        EXPECT_EQ(texto("SELECT CAST(CAST(DATA_VENCIMENTO AS DATE) AS VARCHAR(20)) FROM VEIC_PARCELAMENTOS"
                        " WHERE VEIC_CONSUMO_ID = ?",
                        {id}),
                  "2027-01-10");
    }
    // The rest of the entry may change; the paid payable stays as it was paid.
    Json resto = det;
    // Document number and litres are outside the protected fields. The total has to stay at
    // 1848.00 and not be worked out again from 301 litres.
    resto["NUM_DOC"] = "NF 1-A";
    resto["QUANT_LITROS"] = 301;
    ASSERT_EQ(put(cons + "ConsumoComb/" + s(id), resto), 200);
    EXPECT_EQ(texto("SELECT NUM_DOC FROM VEIC_CONSUMO WHERE VEIC_CONSUMO_ID = ?", {id}), "NF 1-A");
    EXPECT_EQ(texto("SELECT CAST(VALOR_TOTAL AS VARCHAR(20)) FROM VEIC_CONSUMO WHERE VEIC_CONSUMO_ID = ?", {id}),
              "1848.00");
    // Counts 1 only if the same payable still exists and still has its payment, so a save that
    // replaced it with a new one would fail.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ? AND FN_TITULO_COM_BAIXA(TITULO_ID) = 1", {titulo}),
              1);

    // A toll with a paid passage: no passage added, none with another value.
    const int64_t op = novoCliente(emp, "Operadora", 0);
    const std::string ped = base("TfSMPedagio");
    Json pedagio{{"PEDAGIO_ID", -1}, {"EMPRESAS_ID", emp}, {"DATA_LANCAMENTO", "05/01/2027"}, {"VALOR_TOTAL", "10,00"},
                 {"PedagioDet", Json::array({Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"VALOR_TOTAL", "10,00"}}})},
                 {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "10/01/2027", "10,00")})}};
    ASSERT_EQ(post(ped + "Pedagio", pedagio), 200);
    const int64_t pid = inteiro("SELECT MAX(PEDAGIO_ID) FROM PEDAGIO WHERE EMPRESAS_ID = ?", {emp});
    // A toll's payable is found through PEDAGIO_DET_ID, the passage it pays, and not through the
    // instalment as for the fuel cost.
    const int64_t tp = inteiro("SELECT T.TITULO_ID FROM TITULO T JOIN PEDAGIO_DET D ON D.PEDAGIO_DET_ID = T.PEDAGIO_DET_ID"
                               " WHERE D.PEDAGIO_ID = ?",
                               {pid});
    ASSERT_EQ(get(pag() + "TitulosPagar_BaixaAutomatica/" + s(emp) + "/" + s(tp) + "/" + s(dia(10, 1, 2027)) +
                  "/0/10.00")["result"][0],
              true);
    Json pdet = get(ped + "Pedagio_Detalhes/" + s(emp) + "/" + s(pid))[0];
    EXPECT_EQ(pdet["PedagioDet"][0]["TITULO_PAGO"], "S");
    // The instalment is reported as paid too, although the payment was made on the passage's
    // payable.
    EXPECT_EQ(pdet["Parcelamentos"][0]["TITULO_PAGO"], "S");
    Json outraPassagem = pdet;
    outraPassagem["PedagioDet"].push_back(Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"VALOR_TOTAL", "5,00"}});
    Json outroValor = pdet;
    outroValor["PedagioDet"][0]["VALOR_TOTAL"] = "11,00";
    // Both edits leave the toll's own total and its instalment alone, so the refusal has to come
    // from looking at the passages.
    for (const Json& c : {outraPassagem, outroValor}) {
        auto r = srv_->put(ped + "Pedagio/" + s(pid), comVersao(ped, c).dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << r->body;
    }
    // One passage is left: the added one of 5,00 was not stored.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PEDAGIO_DET WHERE PEDAGIO_ID = ?", {pid}), 1);
}

// A payable made from a fleet cost carries the cost's document number (its
// invoice, the fine's notice, the insurance policy: the first run of digits
// of the text), again when the cost is saved with another one; kinds with no
// document, or a document with no number, give the payable none.
TEST_F(FrotaTeste, EveryKindsPayableCarriesTheCostsDocumentNumber)
{
    // Tolls are not in this table, since their payables hang on passages and the lookup below goes
    // through instalments.
    struct Tipo {
        std::string classe, area, tabela, documento;   // documento: the kind's column ("" none)
        std::string texto;                              // the document as typed
        int64_t esperado;                               // NUMERO_DOCUMENTO of the payable (0: none)
    };
    // The texts try the rule of the first run of digits: "APL-778899/2027" gives 778899 and not
    // 2027, and "NF 3030 série 2" gives 3030. A number that is too large gives none at all instead
    // of a shortened one.
    const Tipo tipos[] = {
        {"TfSMConsumoComb", "ConsumoComb", "VEIC_CONSUMO", "NUM_DOC", "5001", 5001},
        {"TfSMLicenciamento", "Licenciamento", "VEIC_LICENCIAMENTO", "", "", 0},
        {"TfSMSeguro", "Seguro", "VEIC_SEGUROS", "APOLICE", "APL-778899/2027", 778899},
        {"TfSMMultas", "Multas", "VEIC_MULTAS", "NUM_NOTIFICACAO", "NA 123456", 123456},
        {"TfSMTrocaPneus", "TrocaPneus", "VEIC_PNEUS", "NUM_DOCUM", "NF 3030 série 2", 3030},
        {"TfSMTrocaOleo", "TrocaOleo", "VEIC_OLEO", "NUM_DOC", "2020-A", 2020},
        {"TfSMRevisao", "Revisao", "VEIC_REVISAO", "NUM_DOC", "sem número", 0},
        {"TfSMManutencao", "Manutencao", "VEIC_MANUTENCAO", "NUM_DOC", "99999999999", 0},   // more than a title holds
    };
    const int64_t emp = novaEmpresa();
    const int64_t forn = novoCliente(emp, "Fornecedor", 0);
    // Reads one value, so it needs a cost with exactly one payable. That is why the count is
    // asserted before the first use.
    auto documento = [&](const std::string& ligacao, int64_t custo) {
        return inteiro("SELECT T.NUMERO_DOCUMENTO FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID ="
                       " T.VEIC_PARCELAMENTOS_ID WHERE P." + ligacao + " = ?",
                       {custo});
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.classe);
        const std::string chave = t.tabela + "_ID";
        Json corpo{{chave, -1}, {"EMPRESAS_ID", emp}, {"FORNECEDOR_ID", forn}, {"DATA_PAG", nullptr},
                   {"Parcelamentos", Json::array({parcela(-1, emp, "1/1", "15/01/2027", "619,90")})}};
        // Licensing has no document column, so no field with an empty name is put in the body.
        if (!t.documento.empty()) corpo[t.documento] = t.texto;
        ASSERT_EQ(post(base(t.classe) + t.area, corpo), 200);
        const int64_t id = inteiro("SELECT MAX(" + chave + ") FROM " + t.tabela + " WHERE EMPRESAS_ID = ?", {emp});
        ASSERT_EQ(titulosDe(chave, id), 1);
        EXPECT_EQ(documento(chave, id), t.esperado);
        // With no document there is nothing to change, and the second save is skipped.
        if (t.documento.empty()) continue;
        // Saved with another document, the open payable takes it.
        Json det = get(base(t.classe) + t.area + "_Detalhes/" + s(emp) + "/" + s(id))[0];
        // "NF 7007" must give 7007 for each remaining kind, including the two whose first text
        // gave none, so the number can also appear on a later save.
        det[t.documento] = "NF 7007";
        ASSERT_EQ(put(base(t.classe) + t.area + "/" + s(id), det), 200);
        EXPECT_EQ(titulosDe(chave, id), 1);
        EXPECT_EQ(documento(chave, id), 7007);
    }
}

TEST_F(FrotaTeste, ASaveStoresNoInstalmentOrPassageTheClerkLeftBlank)
{
    const int64_t emp = novaEmpresa();
    // The lists as an editor opened on a cost without them sends them back:
    // the wire's empty row, all 0 and null.
    const Json parcelaVazia{{"VEIC_PARCELAMENTOS_ID", 0}, {"EMPRESAS_ID", 0}, {"VEIC_LICENCIAMENTO_ID", 0},
                            {"PARCELAS", nullptr}, {"DATA_VENCIMENTO", nullptr}, {"DATA_PAGAMENTO", nullptr},
                            {"VALOR", "0,00"}, {"TITULO_PAGO", nullptr}};
    // The cost has an amount of its own, 300,00, but its only instalment is blank. The cost must
    // be saved and the blank row dropped.
    Json lic{{"VEIC_LICENCIAMENTO_ID", 0}, {"EMPRESAS_ID", emp}, {"VALOR_IPVA", "300,00"},
             {"Parcelamentos", Json::array({parcelaVazia})}};
    ASSERT_EQ(post(base("TfSMLicenciamento") + "Licenciamento", lic), 200);
    const int64_t id = inteiro("SELECT MAX(VEIC_LICENCIAMENTO_ID) FROM VEIC_LICENCIAMENTO WHERE EMPRESAS_ID = ?", {emp});
    // A cost without instalments may come back with the blank row in its list. Saving what was
    // loaded must not turn that row into an instalment.
    Json det = get(base("TfSMLicenciamento") + "Licenciamento_Detalhes/" + s(emp) + "/" + s(id))[0];
    ASSERT_EQ(put(base("TfSMLicenciamento") + "Licenciamento/" + s(id), det), 200);   // sent back as loaded
    EXPECT_EQ(parcelas("VEIC_LICENCIAMENTO_ID", id), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 0);

    // Here the passage is blank as well: key and operator 0, amounts 0,00, place and date null.
    // Neither list may leave a row.
    Json ped{{"PEDAGIO_ID", 0}, {"EMPRESAS_ID", emp}, {"DATA_LANCAMENTO", "05/01/2027"},
             {"PedagioDet", Json::array({Json{{"PEDAGIO_DET_ID", 0}, {"PEDAGIO_ID", 0}, {"CLIENTES_ID", 0},
                                              {"VALOR_TOTAL", "0,00"}, {"VALOR_EIXO", "0,00"},
                                              {"PRACA_PEDAGIO", nullptr}, {"DATA_PEDAGIO", nullptr}}})},
             {"Parcelamentos", Json::array({parcelaVazia})}};
    ASSERT_EQ(post(base("TfSMPedagio") + "Pedagio", ped), 200);
    const int64_t pid = inteiro("SELECT MAX(PEDAGIO_ID) FROM PEDAGIO WHERE EMPRESAS_ID = ?", {emp});
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PEDAGIO_DET WHERE PEDAGIO_ID = ?", {pid}), 0);
    EXPECT_EQ(parcelas("PEDAGIO_ID", pid), 0);
    // Covers both costs of this company: blank rows must not create payables either, whether
    // linked to an instalment or to a passage.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?", {emp}), 0);
}

TEST_F(FrotaTeste, RemindersArePostponedAndDismissed)
{
    const int64_t emp = novaEmpresa();
    // adiamento is the last part of the path and flag the DISPENSA_AVISO expected afterwards:
    // "true" postpones and leaves N, "false" dismisses and leaves S.
    struct Caso { std::string classe, area, tabela, adiamento, flag; };
    const Caso casos[] = {
        {"TfSMSeguro", "Seguro", "VEIC_SEGUROS", "true", "N"},
        {"TfSMMultas", "Multas", "VEIC_MULTAS", "false", "S"},
        {"TfSMTrocaOleo", "TrocaOleo", "VEIC_OLEO", "false", "S"},
        {"TfSMRevisao", "Revisao", "VEIC_REVISAO", "true", "N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        const std::string chave = c.tabela + "_ID";
        // The cost starts with S, so the postponing cases show the flag being turned back to N and
        // not merely left at a default.
        ASSERT_EQ(post(base(c.classe) + c.area, Json{{chave, 0}, {"EMPRESAS_ID", emp}, {"DISPENSA_AVISO", "S"}}), 200);
        const int64_t id = inteiro("SELECT MAX(" + chave + ") FROM " + c.tabela + " WHERE EMPRESAS_ID = ?", {emp});
        // The date is a day serial whose fraction is the time of day, so ".5" means noon. This
        // gives 01/02/2027 and 12:00:00 in the list.
        Json r = get(base(c.classe) + "DispensaAviso/" + s(id) + "/" + s(dia(1, 2, 2027)) + ".5/" + c.adiamento);
        EXPECT_EQ(r, Json::parse(R"({"result":[true]})"));
        EXPECT_EQ(texto("SELECT DISPENSA_AVISO FROM " + c.tabela + " WHERE " + chave + " = ?", {id}), c.flag);
        // Each case has its own table and saves one cost for this company, so the first row is the
        // one just changed.
        Json lista = get(base(c.classe) + c.area + "/" + s(emp));
        EXPECT_EQ(lista[0]["DATA_LEMBRETE_D"], "01/02/2027");
        EXPECT_EQ(lista[0]["DATA_LEMBRETE_T"], "12:00:00");
    }
}

} // namespace
} // namespace trandor::test

namespace trandor::test {
namespace {

// Adds what the reports need: vehicles inserted by SQL, fill-ups saved over REST, and one period,
// the year 2027, shared by the queries. Dates in these tests must fall inside that year to be
// reported.
class RelFrotaTeste : public FrotaTeste {
protected:
    static std::string rel() { return base("TfSMRelControleFrota"); }
    // Returns the company's highest vehicle key, so keep the id before adding another vehicle. The
    // description, "Caminhao " plus the plate, is what the reports show as VEICULO.
    static int64_t veiculo(int64_t emp, const std::string& placa)
    {
        executa("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, PLACA, DESCRICAO) VALUES (0, ?, ?, ?)",
                {emp, placa, "Caminhao " + placa});
        return inteiro("SELECT MAX(VEICULOSASSOC_ID) FROM VEICULOSASSOC WHERE EMPRESAS_ID = ?", {emp});
    }
    static void abastece(int64_t emp, int64_t veic, const std::string& data, int km, int litros, const std::string& valor)
    {
        // ASSERT_EQ leaves this helper, not the test that called it, so after a failed save the
        // test goes on and its report checks fail too.
        ASSERT_EQ(post(base("TfSMConsumoComb") + "ConsumoComb",
                       Json{{"VEIC_CONSUMO_ID", -1}, {"EMPRESAS_ID", emp}, {"VEICULOSASSOC_ID", veic},
                            {"DATA_ABAST", data}, {"KM_VERIF", km}, {"QUANT_LITROS", litros}, {"VALOR_TOTAL", valor}}),
                  200);
    }
    // The period of 2027 and its query: the vehicles (all) and the flags.
    static std::string periodo(int64_t emp, const std::string& bandeiras = "")
    {
        // %5B%5D is an encoded "[]", the empty vehicle list that stands for all vehicles.
        // bandeiras is appended as it is, so it has to start with "&".
        return s(emp) + "/" + s(dia(1, 1, 2027)) + "/" + s(dia(31, 12, 2027)) + "?veiculos=%5B%5D" + bandeiras;
    }
};

TEST_F(RelFrotaTeste, AverageConsumptionSinceThePreviousFillUp)
{
    const int64_t emp = novaEmpresa();
    const int64_t v = veiculo(emp, "ABC1D23");
    // The second fill-up gives (10500 - 10000) / 50 = 10 km per litre. The third covers 400 km but
    // has 0 litres, so it has no average.
    abastece(emp, v, "05/01/2027", 10000, 40, "200,00");
    abastece(emp, v, "12/01/2027", 10500, 50, "250,00");
    abastece(emp, v, "19/01/2027", 10900, 0, "0,00");   // no litres: no average, never a division by zero

    Json media = get(rel() + "RelVeicMediaConsumo/" + periodo(emp));
    // Rows are expected in date order. The first has no earlier reading, hence a null previous km
    // and a null average.
    ASSERT_EQ(media.size(), 3u);
    EXPECT_TRUE(media[0]["KM_ANTERIOR"].is_null());
    EXPECT_TRUE(media[0]["MEDIA_CONSUMO"].is_null());
    EXPECT_EQ(media[1]["KM_ANTERIOR"], 10000);
    EXPECT_EQ(media[1]["MEDIA_CONSUMO"], 10);
    EXPECT_TRUE(media[2]["MEDIA_CONSUMO"].is_null());

    Json det = get(rel() + "RelVeicRecDesp_ConsumoCombust/" + periodo(emp));
    ASSERT_EQ(det.size(), 3u);
    EXPECT_EQ(det[0]["KM_ANTERIOR"], 10000);   // the first fill-up: its own reading
    // The previous km equals the row's own reading, a distance of 0, and the average must still be
    // null, not 0.
    EXPECT_TRUE(det[0]["MEDIA_CONSUMO"].is_null());
    EXPECT_EQ(det[1]["MEDIA_CONSUMO"], 10);
    EXPECT_EQ(det[1]["VEICULO"], "Caminhao ABC1D23");

    // The chart adds the fuel cost up by year: 200,00 + 250,00 + 0,00 = 450,00 in one row for
    // 2027.
    Json grafico = get(rel() + "RelVeicDespGrafico/" + periodo(emp));
    ASSERT_EQ(grafico.size(), 1u);
    EXPECT_EQ(grafico[0]["TIPO"], "COMBUSTIVEL");
    EXPECT_EQ(grafico[0]["DATA"], 2027);
    EXPECT_EQ(grafico[0]["VALOR_TOTAL"], "450,00");

    auto r = srv_->get(rel() + "RelVeicMediaConsumo/" + s(emp) + "/1/2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204);   // no query: nothing done
}

TEST_F(RelFrotaTeste, ExpensesPerVehicleFollowTheFlags)
{
    const int64_t emp = novaEmpresa();
    const int64_t v = veiculo(emp, "XYZ9A87");
    veiculo(emp, "SEM0D00");   // no expense: never listed
    abastece(emp, v, "05/01/2027", 10000, 40, "200,00");
    // The fine is for the same vehicle and inside the period, so it must be added to that
    // vehicle's row and not make a second one.
    ASSERT_EQ(post(base("TfSMMultas") + "Multas", Json{{"VEIC_MULTAS_ID", 0}, {"EMPRESAS_ID", emp}, {"VEICULOSASSOC_ID", v},
                                                       {"DATA_OCORRENCIA", "10/02/2027"}, {"VALOR_MULTA", "130,16"}}),
              200);
    // linhas is the number of vehicles expected. With 0 the server still sends one row, the empty
    // form, and total is not looked at.
    struct Caso { std::string bandeiras; size_t linhas; std::string total; };
    // The flags a to i are read by kind. Fuel alone gives 200,00, and fuel with fines gives 200,00
    // + 130,16 = 330,16.
    const Caso casos[] = {
        {"&a=N&b=N&c=N&d=N&e=N&f=N&g=N&h=N&i=N", 0, ""},
        {"&a=S&b=N&c=N&d=N&e=N&f=N&g=N&h=N&i=N", 1, "200,00"},
        {"&a=S&b=N&c=N&d=N&e=N&f=N&g=N&h=S&i=N", 1, "330,16"},   // fines are the eighth flag
        {"&a=s&b=N&c=N&d=N&e=N&f=N&g=N&h=N&i=N", 0, ""},          // lower case is off
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bandeiras);
        Json r = get(rel() + "RelVeicRecDesp/" + periodo(emp, c.bandeiras));
        // The size is 1 with or without a vehicle, so the zero key is what shows that nothing was
        // selected.
        if (c.linhas == 0) {
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0]["VEICULOSASSOC_ID"], 0);   // the empty form
            continue;
        }
        // One row even with two flags on, since expenses are summed per vehicle. The vehicle
        // without expenses must not appear as a second row.
        ASSERT_EQ(r.size(), c.linhas);
        EXPECT_EQ(r[0]["VEICULOSASSOC_ID"], v);
        EXPECT_EQ(r[0]["TOTAL_DESPESA"], c.total);
    }
    // The detail report for fines is called without flags and lists the fine itself, 130,16,
    // without the fuel.
    Json multas = get(rel() + "RelVeicRecDesp_Multa/" + periodo(emp));
    ASSERT_EQ(multas.size(), 1u);
    EXPECT_EQ(multas[0]["VALOR_MULTA"], "130,16");
}

} // namespace
} // namespace trandor::test
