// Money that must match the books, over REST: settlements refuse amounts of
// zero or less, go to the instalment chosen (the first open one by default)
// and judge it by its own value, a partial settlement can be finished or
// undone; the generator makes all its titles or none; a fleet payable
// already paid (a fleet instalment's or a toll passage's) is never deleted
// by its cost.
#include "ApoioFinanceiro.h"

#include <functional>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Settles, reverses and deletes titles through the REST calls, then checks both the answers and
// the rows left behind. SetUp gives each test its own company, cash account and client, so counts
// and highest keys are not disturbed by other tests. chama returns status and answer together,
// which lets a test expect a refusal; linhasBaixa, pagamentos and situacao then show whether the
// books moved. Later steps in a test build on the state left by earlier ones, so their order
// matters.
class Baixas : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        // The order is fixed by the keys: accounts need the company, and the client needs the
        // account contaCli_.
        emp_ = novaEmpresa();
        contaCli_ = novaConta(emp_, "1.01.003", "Clientes diversos");
        caixa_ = novaConta(emp_, "1.01.001", "Caixa");
        // Both cash accounts of the company, for receivables and for payables, point to the same
        // account. Settlement calls below either name it or pass 0.
        executa("UPDATE EMPRESAS SET CR_CONTA_CAIXA = ?, CP_CONTA_CAIXA = ? WHERE EMPRESAS_ID = ?", {caixa_, caixa_, emp_});
        cli_ = novoCliente(emp_, unico("Cliente "), contaCli_);
    }
    std::string e() const { return s(emp_); }
    // Status and answer of a GET.
    static std::pair<int, Json> chama(const std::string& caminho)
    {
        // Does not expect status 200 as get() does, because several tests want a 400 and its
        // message.
        auto r = srv_->get(caminho);
        EXPECT_TRUE(r) << caminho;
        if (!r)
            return {-1, {}};
        // Parsing without exceptions: a body that is not JSON gives a discarded value, and the
        // comparison in the test fails instead of the test aborting.
        Json j = Json::parse(r->body, nullptr, false);
        // Successful calls wrap their value as {"result":[x]}, and x is taken out. The refusals
        // tested here are a bare JSON string and pass through unchanged.
        if (j.is_object() && j.contains("result"))
            j = j["result"][0];
        return {r->status, j};
    }
    static int64_t linhasBaixa(int64_t titulo)
    {
        // Counts settlement entries over all instalments of the title, receivable or payable. Two
        // partial settlements of one instalment count as 2.
        return inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                       " WHERE TM.TITULO_ID = ? AND M.FLAG_BAIXA = 'S'", {titulo});
    }
    std::string situacao(int64_t titulo) const
    {
        // Asks the receivables class, so it does not serve payables. An empty answer gives "",
        // which matches no expected caption.
        Json d = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(titulo));
        return d.empty() ? std::string() : d[0]["SITUACAO_CAPTION"].get<std::string>();
    }
    // A receivable with two instalments of 500,00 (due 10/01 and 10/02/2025).
    int64_t tituloDuasParcelas() const
    {
        // New rows carry negative keys that differ within the body: -1 and -2 for the instalments,
        // -10 and -20 for their entries.
        auto parcela = [&](int indice, const std::string& venc) {
            return Json{{"TITULO_MOV_ID", -indice}, {"EMPRESAS_ID", emp_}, {"INDICE", indice},
                        {"DATA_LAN", "01/01/2025"}, {"DATA_VENC", venc}, {"DATA_VENC_REAL", venc},
                        {"TituloMovLan", Json::array({Json{{"MOV_CONTABIL_ID", -10 * indice}, {"EMPRESAS_ID", emp_},
                                                           {"DATA_LAN", venc}, {"VALOR", "500,00"},
                                                           {"NAT_VALOR_ID", itemCombo("Valor bruto", "MovContab_NatValor")},
                                                           {"TIPO_LAN_CONTAB_ID", itemCombo("Débito", "MovContab_TipoLan")}}})}};
        };
        Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp_}, {"CLIENTES_ID", cli_}, {"NUMERO_DOCUMENTO", 88},
                   {"NUMERO_DUPLICATA", "1/2"}, {"TituloMov", Json::array({parcela(1, "10/01/2025"), parcela(2, "10/02/2025")})}};
        EXPECT_EQ(post(rec() + "TitulosReceber", corpo), 200);
        return inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_});
    }
    // Payment dates of the title's instalments in instalment order ("" open).
    static std::vector<std::string> pagamentos(int64_t titulo)
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        // INDICE gives the fixed order the tests rely on when they compare the whole list.
        platform::firebird::Query q(tx, "SELECT DATA_PAG FROM TITULO_MOV WHERE TITULO_ID = ? ORDER BY INDICE");
        q.set(0, Value{titulo});
        auto ds = q.open();
        std::vector<std::string> r;
        // A NULL DATA_PAG is an instalment not fully settled and becomes "", so the list keeps one
        // element per instalment.
        for (ds.first(); !ds.eof(); ds.next())
            r.push_back(ds.field(0).isNull() ? std::string() : ds.field(0).asDate().formatBr());
        return r;
    }
    int64_t emp_ = 0, contaCli_ = 0, caixa_ = 0, cli_ = 0;
};

TEST_F(Baixas, AmountsOfZeroOrLessAreRefusedWithAMessage)
{
    const int64_t t = novoTitulo(rec(), emp_, cli_, "100,00", dia(10, 1, 2025));
    const std::string data = s(dia(15, 1, 2025));
    // Zero and a negative amount for each of the two settlement calls. The manual call carries the
    // amount third after the date, the automatic one second.
    const std::string chamadas[] = {
        rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + data + "/0/0/0/0/0/0/0/0",
        rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + data + "/0/0/-50.00/0/0/0/0/0",
        rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(t) + "/" + data + "/0/0",
        rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(t) + "/" + data + "/0/-1.00",
    };
    for (const auto& c : chamadas) {
        // Adds the path to any failure message, as the four calls share the same checks.
        SCOPED_TRACE(c);
        auto [status, resposta] = chama(c);
        EXPECT_EQ(status, 400);
        EXPECT_EQ(resposta, "O valor da baixa deve ser maior que zero.");
    }
    // Checked once after the loop: if one of the four calls had written an entry, the count would
    // no longer be 0.
    EXPECT_EQ(linhasBaixa(t), 0);
    EXPECT_EQ(situacao(t), "Pendente");
}

TEST_F(Baixas, EachInstalmentIsSettledByItsOwnValueInTurn)
{
    const int64_t t = tituloDuasParcelas();
    // This local string hides the inherited base() function for the rest of the test. It ends
    // after the title key, so each call appends date, account and amounts.
    const std::string base = rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/";
    // The full value of instalment 1 closes it; the title is half paid.
    EXPECT_EQ(chama(base + s(dia(10, 1, 2025)) + "/" + s(caixa_) + "/0/500.00/0/0/0/0/0").second, true);
    EXPECT_EQ(pagamentos(t), (std::vector<std::string>{"10/01/2025", ""}));
    // No instalment is half paid here. The caption describes the title, with one instalment
    // settled and one open.
    EXPECT_EQ(situacao(t), "Baixa parcial");
    // The next settlement goes to instalment 2.
    EXPECT_EQ(chama(base + s(dia(10, 2, 2025)) + "/" + s(caixa_) + "/0/500.00/0/0/0/0/0").second, true);
    EXPECT_EQ(pagamentos(t), (std::vector<std::string>{"10/01/2025", "10/02/2025"}));
    EXPECT_EQ(situacao(t), "Baixado");
    // Nothing left open: a third one answers false and writes nothing.
    EXPECT_EQ(chama(base + s(dia(11, 2, 2025)) + "/" + s(caixa_) + "/0/500.00/0/0/0/0/0").second, false);
    // Still 2, one entry for each settled instalment.
    EXPECT_EQ(linhasBaixa(t), 2);

    // Undoing takes the last instalment settled first.
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t)).second, true);
    // Only instalment 2 is open again: without a key, one reversal call undoes one instalment, not
    // the whole title.
    EXPECT_EQ(pagamentos(t), (std::vector<std::string>{"10/01/2025", ""}));
    EXPECT_EQ(linhasBaixa(t), 1);

    // An instalment chosen by key: instalment 1, already paid, is refused; its reversal by key works.
    const int64_t p1 = inteiro("SELECT TITULO_MOV_ID FROM TITULO_MOV WHERE TITULO_ID = ? AND INDICE = 1", {t});
    // The optional last segment names the instalment. Instalment 2 is open at this point, so false
    // also proves that the amount was not passed on to it.
    EXPECT_EQ(chama(base + s(dia(12, 2, 2025)) + "/0/0/10.00/0/0/0/0/0/" + s(p1)).second, false);
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t) + "/" + s(p1)).second, true);
    // Each of the two instalments has now been reversed by a call of its own, and the title is
    // back where it started.
    EXPECT_EQ(pagamentos(t), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(situacao(t), "Pendente");
}

TEST_F(Baixas, APartialSettlementIsFinishedForTheRestOrUndone)
{
    // Amounts in a JSON body use a decimal comma, those in a path a point: 1000,00 here and 300.00
    // in the call below.
    const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + s(dia(11, 1, 2025)) + "/" +
                    s(caixa_) + "/0/300.00/0/0/0/0/0")
                  .second,
              true);
    Json d = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(t))[0];
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Baixa parcial");
    // 1000,00 less the 300,00 just settled.
    EXPECT_EQ(d["VAL_RESTANTE"], "700,00");
    // The automatic settlement of what is left closes it.
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(t) + "/" + s(dia(12, 1, 2025)) +
                    "/0/700.00")
                  .second,
              true);
    d = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(t))[0];
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Baixado");
    // The sum of both settlements, 300,00 and 700,00.
    EXPECT_EQ(d["VAL_BAIXADO"], "1000,00");
    // Undoing removes both settlements.
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t)).second, true);
    // One call removes two entries because both belong to the same instalment.
    EXPECT_EQ(linhasBaixa(t), 0);
    EXPECT_EQ(situacao(t), "Pendente");

    // A partial settlement undone before it was finished.
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(t) + "/" + s(dia(11, 1, 2025)) +
                    "/0/0/250.00/0/0/0/0/0")
                  .second,
              true);
    EXPECT_EQ(chama(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t)).second, true);
    // The same title is used again after its full reversal, so a leftover from the first round
    // would show in this count too.
    EXPECT_EQ(linhasBaixa(t), 0);
    EXPECT_EQ(situacao(t), "Pendente");
}

TEST_F(Baixas, TheGeneratorMakesAllItsTitlesOrNone)
{
    // A client of its own lets the count below see only generated titles. It has no ledger account
    // (0 is stored as NULL).
    const int64_t cli = novoCliente(emp_, unico("Gerado "), 0);
    // The path takes the interval before the dates, while the lambda takes it last. The amount is
    // 10.00.
    auto gerador = [&](int quantidade, int64_t venc, int intervalo) {
        return chama(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/" + std::to_string(quantidade) + "/" +
                     std::to_string(intervalo) + "/" + s(dia(1, 1, 2025)) + "/" + s(venc) + "/10.00/" + s(cli) +
                     "/0/0/0/0/0/0/h/o");
    };
    auto titulos = [&] { return inteiro("SELECT COUNT(*) FROM TITULO WHERE CLIENTES_ID = ?", {cli}); };
    // The third title would fall after the last date the database holds: none stays.
    auto [status, resposta] = gerador(3, trandor::Date{9999, 12, 30}.serial(), 1);
    // With an interval of 1 the due dates run 30/12/9999, 31/12/9999 and then into the year 10000.
    // The failure is answered as 200 with false, not as an error status.
    EXPECT_EQ(status, 200);
    EXPECT_EQ(resposta, false);
    // The first two titles had valid dates, so 0 shows that they did not stay behind.
    EXPECT_EQ(titulos(), 0);
    // More than the limit is refused before anything is made.
    auto [status2, resposta2] = gerador(361, dia(1, 2, 2025), 30);
    // 361 is one above the limit. Unlike the date failure, this is a 400 with a message.
    EXPECT_EQ(status2, 400);
    EXPECT_EQ(resposta2, "O gerador cria no máximo 360 títulos de uma vez.");
    EXPECT_EQ(titulos(), 0);
    // A normal run with the same fixed arguments succeeds, so the zeros above come from the
    // quantity and the dates and not from a bad call.
    EXPECT_EQ(gerador(2, dia(1, 2, 2025), 30).second, true);
    EXPECT_EQ(titulos(), 2);
}

TEST_F(Baixas, AFleetPayableAlreadyPaidIsNeverDeleted)
{
    // The key tells what the row is: negative or 0 for a new instalment, the stored key for one
    // that is kept.
    auto parcela = [&](int64_t id, const std::string& rotulo, const std::string& venc) {
        return Json{{"VEIC_PARCELAMENTOS_ID", id}, {"EMPRESAS_ID", emp_}, {"PARCELAS", rotulo},
                    {"DATA_VENCIMENTO", venc}, {"VALOR", "100,00"}};
    };
    const std::string lic = base("TfSMLicenciamento");
    Json corpo{{"VEIC_LICENCIAMENTO_ID", 0}, {"EMPRESAS_ID", emp_},
               {"Parcelamentos", Json::array({parcela(-1, "1/2", "10/01/2027"), parcela(-2, "2/2", "10/02/2027")})}};
    ASSERT_EQ(post(lic + "Licenciamento", corpo), 200);
    const int64_t custo = inteiro("SELECT MAX(VEIC_LICENCIAMENTO_ID) FROM VEIC_LICENCIAMENTO WHERE EMPRESAS_ID = ?", {emp_});
    auto parcelaId = [&](const char* rotulo) {
        return inteiro("SELECT VEIC_PARCELAMENTOS_ID FROM VEIC_PARCELAMENTOS WHERE VEIC_LICENCIAMENTO_ID = ? AND PARCELAS = ?",
                       {custo, std::string(rotulo)});
    };
    // Answers 0 when the instalment has no payable, since MAX over no rows is NULL and inteiro
    // turns that into 0.
    auto tituloDe = [&](int64_t p) { return inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE VEIC_PARCELAMENTOS_ID = ?", {p}); };
    const int64_t p1 = parcelaId("1/2"), p2 = parcelaId("2/2");
    const int64_t pago = tituloDe(p1);
    // Saving the cost has created a payable for the instalment. The test stops here without it,
    // because the settlement path and the expected message need its key.
    ASSERT_GT(pago, 0);
    // The first payable is paid, in part: that is enough to keep it.
    ASSERT_EQ(chama(pag() + "TitulosPagar_BaixaManual/" + e() + "/" + s(pago) + "/" + s(dia(10, 1, 2027)) + "/" +
                    s(caixa_) + "/0/40.00/0/0/0/0/0")
                  .second,
              true);
    // Every refused route must give this same text, with the label, the due date and the payable's
    // key.
    const std::string mensagem =
        "A parcela 1/2 com vencimento em 10/01/2027 já foi paga (título a pagar " + s(pago) + ") e não pode ser excluída.";

    // The stored cost is the starting point of both changed bodies. Each then leaves out the paid
    // instalment, one by replacing the whole list and the other by sending only the second row.
    Json det = get(lic + "Licenciamento_Detalhes/" + e() + "/" + s(custo))[0];
    Json regerado = det;   // "Gerar Parcelas": new instalments in place of the stored ones
    regerado["Parcelamentos"] = Json::array({parcela(0, "1/1", "10/03/2027")});
    Json semPrimeira = det;
    semPrimeira["Parcelamentos"] = Json::array({parcela(p2, "2/2", "10/02/2027")});
    // The calls are held as functions so that each runs inside its own loop turn, followed by its
    // own checks. The PUTs go to the server directly because the answer body is needed, so
    // comVersao is called by hand; lic is enough for it, as it reads only the class name from the
    // path.
    struct Caso {
        const char* nome;
        std::function<httplib::Result()> chamada;
    } casos[] = {
        {"excluir o custo", [&] { return srv_->del(lic + "Licenciamento/" + e() + "/" + s(custo)); }},
        {"excluir a parcela", [&] { return srv_->get(lic + "Cancel_Parcelamento/" + s(p1) + "/" + e()); }},
        {"gerar parcelas de novo", [&] { return srv_->put(lic + "Licenciamento/" + s(custo), comVersao(lic, regerado).dump()); }},
        {"salvar sem a parcela paga", [&] { return srv_->put(lic + "Licenciamento/" + s(custo), comVersao(lic, semPrimeira).dump()); }},
    };
    // All four cases run against the same cost, so a refusal that still changed something would
    // also upset the cases after it.
    for (auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto r = c.chamada();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(Json::parse(r->body, nullptr, false), mensagem);
        // the cost, both instalments, the paid payable and its settlement are all still there
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VEIC_LICENCIAMENTO WHERE VEIC_LICENCIAMENTO_ID = ?", {custo}), 1);
        // Still 2: the unpaid instalment must not be deleted or replaced either when the paid one
        // blocks the operation.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VEIC_PARCELAMENTOS WHERE VEIC_LICENCIAMENTO_ID = ?", {custo}), 2);
        // The same payable key, so the title was not deleted and made anew.
        EXPECT_EQ(tituloDe(p1), pago);
        EXPECT_EQ(linhasBaixa(pago), 1);
    }
    // The unpaid instalment follows the cost as before: deleted with its open payable.
    ASSERT_EQ(chama(lic + "Cancel_Parcelamento/" + s(p2) + "/" + e()).first, 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM VEIC_PARCELAMENTOS WHERE VEIC_PARCELAMENTOS_ID = ?", {p2}), 0);
    // 0 means that no payable is left for the second instalment.
    EXPECT_EQ(tituloDe(p2), 0);
    // Once its settlement is undone, the first one can go too.
    ASSERT_EQ(chama(pag() + "TitulosPagar_BaixaExclusao/" + e() + "/" + s(pago)).second, true);
    // The same delete that was refused in the loop now succeeds, the only obstacle having been the
    // settlement.
    ASSERT_EQ(del(lic + "Licenciamento/" + e() + "/" + s(custo)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ?", {pago}), 0);
}

TEST_F(Baixas, ATollPassagePaidIsNeverDeleted)
{
    // The operator is an ordinary client row without a ledger account; both passages name it.
    const int64_t op = novoCliente(emp_, unico("Operadora "), 0);
    auto passagem = [&](const char* praca, const std::string& valor) {
        return Json{{"PEDAGIO_DET_ID", 0}, {"CLIENTES_ID", op}, {"PRACA_PEDAGIO", praca}, {"VALOR_TOTAL", valor}};
    };
    const std::string ped = base("TfSMPedagio");
    // The optional keys go as empty strings and the payment date as null. The single instalment of
    // 17,30 equals the two passages, 10,00 and 7,30.
    Json corpo{{"PEDAGIO_ID", -1}, {"EMPRESAS_ID", emp_}, {"DATA_LANCAMENTO", "05/01/2027"}, {"DATA_PAG", nullptr},
               {"CONTA_PAG_ID", ""}, {"MOTORISTAS_ID", ""}, {"VEICULOSASSOC_ID", ""},
               {"PedagioDet", Json::array({passagem("Praca Norte", "10,00"), passagem("Praca Sul", "7,30")})},
               {"Parcelamentos", Json::array({Json{{"VEIC_PARCELAMENTOS_ID", -1}, {"EMPRESAS_ID", emp_},
                                                   {"PARCELAS", "1/1"}, {"DATA_VENCIMENTO", "10/01/2027"},
                                                   {"VALOR", "17,30"}}})}};
    ASSERT_EQ(post(ped + "Pedagio", corpo), 200);
    const int64_t id = inteiro("SELECT MAX(PEDAGIO_ID) FROM PEDAGIO WHERE EMPRESAS_ID = ?", {emp_});
    // Finds a passage by its plaza name, so the names must differ within one toll record.
    auto linha = [&](const char* praca) {
        return inteiro("SELECT PEDAGIO_DET_ID FROM PEDAGIO_DET WHERE PEDAGIO_ID = ? AND PRACA_PEDAGIO = ?",
                       {id, std::string(praca)});
    };
    const int64_t norte = linha("Praca Norte"), sul = linha("Praca Sul");
    // The payable is linked to the passage, not to the instalment of the body, so one passage can
    // be paid while the other stays open.
    const int64_t pago = inteiro("SELECT TITULO_ID FROM TITULO WHERE PEDAGIO_DET_ID = ?", {norte});
    // Settles the whole 10.00 of the first passage.
    ASSERT_EQ(chama(pag() + "TitulosPagar_BaixaAutomatica/" + e() + "/" + s(pago) + "/" + s(dia(10, 1, 2027)) +
                    "/0/10.00")
                  .second,
              true);
    const std::string mensagem =
        "A passagem de pedágio Praca Norte já foi paga (título a pagar " + s(pago) + ") e não pode ser excluída.";
    // First the paid passage alone, then the whole toll record: both routes must refuse with the
    // same message.
    auto [status, resposta] = chama(ped + "Cancel_PedagioDet/" + s(norte) + "/" + e());
    EXPECT_EQ(status, 400);
    EXPECT_EQ(resposta, mensagem);
    auto r = srv_->del(ped + "Pedagio/" + e() + "/" + s(id));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(Json::parse(r->body, nullptr, false), mensagem);
    // Both passages are still there, so the refused delete of the record did not take the unpaid
    // one with it.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PEDAGIO_DET WHERE PEDAGIO_ID = ?", {id}), 2);
    EXPECT_EQ(linhasBaixa(pago), 1);
    // The unpaid passage goes, with its open payable.
    ASSERT_EQ(chama(ped + "Cancel_PedagioDet/" + s(sul) + "/" + e()).first, 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE PEDAGIO_DET_ID = ?", {sul}), 0);
}

} // namespace
