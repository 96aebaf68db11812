// What a title keeps, over REST: a title with a settlement (in part or
// whole) or sent to the bank is never deleted, nor its settled instalment or
// its settlement lines on their own; a settlement above what is open is
// refused with the open value, the excess going as interest or fine; a save
// stores no row the clerk left blank; the generator numbers its titles.
#include "ApoioFinanceiro.h"

#include <functional>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Builds a fresh company with its accounts and one client for each test, then drives titles
// through the REST routes and checks the result both in the answers and by SQL. A test makes a
// title, settles it through baixa or a direct route, and tries the forbidden step. It then reads
// the status and message and checks that the stored rows did not move. The ids set in SetUp are
// shared by the helpers, so no helper works before it has run.
class TitulosProtegidos : public FinanceiroTeste {
protected:
    // Order matters: the accounts need the company's id, the UPDATE needs the accounts, and the
    // client needs contaCli_.
    void SetUp() override
    {
        emp_ = novaEmpresa();
        contaCli_ = novaConta(emp_, "1.01.003", "Clientes diversos");
        caixa_ = novaConta(emp_, "1.01.001", "Caixa");
        juros_ = novaConta(emp_, "4.01.001", "Juros recebidos");
        // Cash is set for receivables and payables alike. The interest account is the one a later
        // test looks for as the credit side of the interest line.
        executa("UPDATE EMPRESAS SET CR_CONTA_CAIXA = ?, CP_CONTA_CAIXA = ?, CR_CONTA_JUROS = ? WHERE EMPRESAS_ID = ?",
                {caixa_, caixa_, juros_, emp_});
        cli_ = novoCliente(emp_, unico("Cliente "), contaCli_);
    }
    std::string e() const { return s(emp_); }
    // Status and answer of a call (the envelope's first value, or the bare text).
    static std::pair<int, Json> resposta(const httplib::Result& r)
    {
        EXPECT_TRUE(r);
        // EXPECT_TRUE records the failure but does not stop, so this return keeps a failed
        // connection from being dereferenced. -1 matches no HTTP status, so the caller's check
        // fails too.
        if (!r)
            return {-1, {}};
        // With exceptions off, a body that is not JSON gives a discarded value instead of
        // throwing, and it skips the unwrapping below.
        Json j = Json::parse(r->body, nullptr, false);
        // A success comes wrapped as {"result": [value]} and is reduced to value; a refusal that
        // is a bare JSON string passes through unchanged.
        if (j.is_object() && j.contains("result"))
            j = j["result"][0];
        return {r->status, j};
    }
    // Settling, undoing and cancelling are GET calls with their arguments in the path, so only the
    // position of a segment tells what it means.
    static std::pair<int, Json> chama(const std::string& caminho) { return resposta(srv_->get(caminho)); }
    // Settles on 15/01/2025 against the cash account. The fine comes before the interest in the
    // path, the reverse of the parameters: baixa(t, "500.00", "70.00", "30.00") ends in
    // /0/500.00/0/0/30.00/0/70.00. Amounts in the path take a decimal point, those in JSON bodies
    // a comma.
    std::pair<int, Json> baixa(int64_t titulo, const std::string& valor, const std::string& juros = "0",
                               const std::string& multa = "0") const
    {
        return chama(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(titulo) + "/" + s(dia(15, 1, 2025)) + "/" +
                     s(caixa_) + "/0/" + valor + "/0/0/" + multa + "/0/" + juros);
    }
    // Returns 1 or 0, straight from the table, so a deletion is proved without relying on the REST
    // answer.
    static int64_t existe(int64_t titulo) { return inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ?", {titulo}); }
    // Amounts and dates come back as formatted text such as "400,00", and the same object serves
    // as the body of a later save.
    Json detalhe(int64_t titulo) const { return get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(titulo))[0]; }
    int64_t emp_ = 0, contaCli_ = 0, caixa_ = 0, juros_ = 0, cli_ = 0;
};

TEST_F(TitulosProtegidos, OnlyAnOpenTitleNeverSentToTheBankIsDeleted)
{
    // prepara takes an open title to the state under test; motivo is the end of the expected
    // refusal, after the part that names the title. The lambdas return void because ASSERT_EQ
    // needs that.
    struct Caso {
        const char* nome;
        std::function<void(int64_t)> prepara;
        const char* motivo;   // empty: deleted
    } casos[] = {
        {"aberto", [](int64_t) {}, ""},
        {"baixa parcial", [&](int64_t t) { ASSERT_EQ(baixa(t, "300.00").second, true); },
         "tem baixa registrada e não pode ser excluído: exclua as baixas do título antes."},
        {"baixado", [&](int64_t t) { ASSERT_EQ(baixa(t, "1000.00").second, true); },
         "tem baixa registrada e não pode ser excluído: exclua as baixas do título antes."},
        {"enviado em remessa",
         [&](int64_t t) {
             // The remittance is written straight to the row, so no bank file is needed; 4711 must
             // come back in the message.
             executa("UPDATE TITULO SET NOSSO_NUMERO = '4711', DATA_REMESSA = CURRENT_DATE WHERE TITULO_ID = ?", {t});
         },
         "foi enviado ao banco em remessa (nosso número 4711) e não pode ser excluído: o boleto precisa ser baixado "
         "no banco antes."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own title, since the first one is deleted and the others are changed.
        // Document 345 and 2/3 are given so that the message can be checked word for word.
        const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025), "345", "2/3");
        c.prepara(t);
        auto [status, r] = resposta(srv_->del(rec() + "TitulosReceber/" + e() + "/" + s(t)));
        if (std::string(c.motivo).empty()) {
            EXPECT_EQ(status, 200);
            EXPECT_EQ(existe(t), 0);
            continue;
        }
        EXPECT_EQ(status, 400);
        EXPECT_EQ(r, "O título " + s(t) + " (documento 345, duplicata 2/3) " + c.motivo);
        EXPECT_EQ(existe(t), 1);
        // The instalment must survive as well: a delete that removed the children before refusing
        // would keep the title and still fail here.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO_MOV WHERE TITULO_ID = ?", {t}), 1);
    }
    // A payable settled in part stays too; once the settlement is undone it may go.
    const int64_t p = novoTitulo(pag(), emp_, cli_, "200,00", dia(10, 1, 2025));
    // 50.00 of 200,00 is settled, with the path laid out as in baixa.
    ASSERT_EQ(chama(pag() + "TitulosPagar_BaixaManual/" + e() + "/" + s(p) + "/" + s(dia(12, 1, 2025)) + "/" + s(caixa_) +
                    "/0/50.00/0/0/0/0/0")
                  .second,
              true);
    EXPECT_EQ(resposta(srv_->del(pag() + "TitulosPagar/" + e() + "/" + s(p))).first, 400);
    EXPECT_EQ(existe(p), 1);
    // The same delete is sent before and after this undo, so the settlement alone explains the
    // change from 400 to 200.
    ASSERT_EQ(chama(pag() + "TitulosPagar_BaixaExclusao/" + e() + "/" + s(p)).second, true);
    EXPECT_EQ(resposta(srv_->del(pag() + "TitulosPagar/" + e() + "/" + s(p))).first, 200);
    EXPECT_EQ(existe(p), 0);
}

TEST_F(TitulosProtegidos, ASettledInstalmentAndItsSettlementLinesGoOnlyWithTheReversal)
{
    const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
    ASSERT_EQ(baixa(t, "400.00").second, true);
    // The title has a single instalment, so this query and the next each find one id; FLAG_BAIXA =
    // 'S' picks the settlement line from the instalment's two lines.
    const int64_t parcela = inteiro("SELECT TITULO_MOV_ID FROM TITULO_MOV WHERE TITULO_ID = ?", {t});
    const int64_t linha = inteiro("SELECT MOV_CONTABIL_ID FROM MOV_CONTABIL WHERE TITULO_MOV_ID = ? AND FLAG_BAIXA = 'S'",
                                  {parcela});
    auto linhas = [&] { return inteiro("SELECT COUNT(*) FROM MOV_CONTABIL WHERE TITULO_MOV_ID = ?", {parcela}); };
    EXPECT_EQ(chama(rec() + "Cancel_TituloMov/" + s(parcela) + "/" + e()).first, 400);
    EXPECT_EQ(chama(rec() + "Cancel_TituloMovLan/" + s(linha) + "/" + e()).first, 400);
    // Nor as rows deleted on the editor's screen and sent with the save.
    Json d = detalhe(t);
    // Both groups start from the same copy of the title, so each save differs from what is stored
    // only by its one deletion.
    for (const char* grupo : {"TituloMov", "TituloMovLan"}) {
        Json corpo = d;
        // The nested braces build an object, for example {"TituloMov": [id]}: the group name is
        // the key and the ids to delete are its array. The instalment's id goes with TituloMov,
        // the settlement line's with TituloMovLan.
        corpo["Excluidos"] = {{grupo, Json::array({std::string(grupo) == "TituloMov" ? parcela : linha})}};
        auto [status, r] = resposta(srv_->put(rec() + "TitulosReceber/" + s(t), comVersao(rec(), corpo).dump()));
        EXPECT_EQ(status, 400) << grupo;
        EXPECT_TRUE(r.is_string()) << r;
    }
    // Two lines, the gross one and the settlement, show that none of the four refused attempts
    // removed anything.
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(detalhe(t)["VAL_BAIXADO"], "400,00");
    // Its gross line may go: it is not a settlement.
    const int64_t bruto = inteiro("SELECT MOV_CONTABIL_ID FROM MOV_CONTABIL WHERE TITULO_MOV_ID = ? AND FLAG_BAIXA IS NULL",
                                  {parcela});
    // Same route as the refused call above, with only the line's id changed; the one line left is
    // the settlement.
    EXPECT_EQ(chama(rec() + "Cancel_TituloMovLan/" + s(bruto) + "/" + e()).first, 200);
    EXPECT_EQ(linhas(), 1);
}

// An instalment with a settlement keeps its due date and amounts as they
// were settled, in part or whole; its lines may still get their accounts,
// the rest of the title may change, and undone, it may change again.
TEST_F(TitulosProtegidos, ASettledInstalmentKeepsItsDueDateAndAmounts)
{
    // An account no other line uses, so counting by it later finds only the lines this test moved.
    const int64_t outra = novaConta(emp_, "3.01.001", "Receita");
    // 400.00 leaves the title settled in part, 1000.00 in whole; the rule must hold for both.
    for (const char* valor : {"400.00", "1000.00"}) {
        SCOPED_TRACE(valor);
        const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(15, 1, 2027), "1003");
        ASSERT_EQ(baixa(t, valor).second, true);
        // Taken after the settlement and copied for each case. Refused saves change nothing, so
        // the same snapshot still serves for the accepted save further down.
        const Json d = detalhe(t);
        const std::string recusa = "A parcela 1 do título, com vencimento em 15/01/2027, tem baixa registrada: o "
                                   "vencimento e os valores não podem ser alterados. Para alterá-los, exclua antes as "
                                   "baixas do título.";
        struct Caso {
            const char* nome;
            std::function<void(Json&)> muda;
        } casos[] = {
            {"vencimento", [](Json& c) { c["TituloMov"][0]["DATA_VENC"] = "20/01/2027"; }},
            {"vencimento real", [](Json& c) { c["TituloMov"][0]["DATA_VENC_REAL"] = "20/01/2027"; }},
            {"valor bruto", [](Json& c) { c["TituloMov"][0]["TituloMovLan"][0]["VALOR"] = "1.100,00"; }},
            {"natureza", [&](Json& c) {
                 // The amount stays as it was, but as a discount it would count differently in the
                 // title, so the nature is locked along with the value.
                 c["TituloMov"][0]["TituloMovLan"][0]["NAT_VALOR_ID"] = itemCombo("Desconto", "MovContab_NatValor");
             }},
            {"linha nova", [](Json& c) {
                 // Copies the first line as a new one: id -1, and no settlement flag so that it is
                 // not taken for a settlement. Its value would add to the title's total.
                 Json l = c["TituloMov"][0]["TituloMovLan"][0];
                 l["MOV_CONTABIL_ID"] = -1;
                 l["FLAG_BAIXA"] = nullptr;
                 c["TituloMov"][0]["TituloMovLan"].push_back(l);
             }},
        };
        for (auto& c : casos) {
            SCOPED_TRACE(c.nome);
            Json corpo = d;
            c.muda(corpo);
            auto [status, r] = resposta(srv_->put(rec() + "TitulosReceber/" + s(t), corpo.dump()));
            EXPECT_EQ(status, 400);
            EXPECT_EQ(r, recusa);
            // Read again after each refusal, to show that the save stopped before it stored any
            // part of the change.
            EXPECT_EQ(detalhe(t)["DATA_VENC"], "15/01/2027");
            EXPECT_EQ(detalhe(t)["VAL_BRUTO"], "1000,00");
        }
        // The accounts of its lines and the rest of the title may change.
        Json corpo = d;
        corpo["NUMERO_PEDIDO"] = 7;
        // Only lines that are not settlements get new accounts; the settlement line goes back
        // exactly as it was read.
        for (auto& l : corpo["TituloMov"][0]["TituloMovLan"])
            if (l["BAIXADO"] == "Não") {
                l["PLANO_CONTAS_DEB_ID"] = contaCli_;
                l["PLANO_CONTAS_CRED_ID"] = outra;
            }
        EXPECT_EQ(put(rec() + "TitulosReceber/" + s(t), corpo), 200);
        // One line is expected: the gross line moved to the new account, and the settlement line
        // did not follow.
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                          " WHERE TM.TITULO_ID = ? AND M.PLANO_CONTAS_CRED_ID = ?",
                          {t, outra}),
                  1);
        // Its settlements undone, the due date changes.
        ASSERT_EQ(chama(rec() + "TitulosReceber_BaixaExclusao/" + e() + "/" + s(t)).second, true);
        // Read afresh because d still holds the settlement line that was just removed.
        Json aberto = detalhe(t);
        aberto["TituloMov"][0]["DATA_VENC"] = "20/01/2027";
        EXPECT_EQ(put(rec() + "TitulosReceber/" + s(t), aberto), 200);
        EXPECT_EQ(detalhe(t)["DATA_VENC"], "20/01/2027");
    }
}

TEST_F(TitulosProtegidos, MoreThanIsOpenIsRefusedUnlessTheExcessIsInterestOrFine)
{
    const int64_t t = novoTitulo(rec(), emp_, cli_, "1000,00", dia(10, 1, 2025));
    // 1000,00 less 500,00 leaves 500,00 open, the balance the refusal below must quote against the
    // 600,00 asked for.
    ASSERT_EQ(baixa(t, "500.00").second, true);
    const std::string excede =
        "O valor a baixar (R$ 600,00) é maior que o saldo em aberto do título (R$ 500,00). Informe o que passar do "
        "saldo como juros ou multa.";
    auto [status, r] = baixa(t, "600.00");
    EXPECT_EQ(status, 400);
    EXPECT_EQ(r, excede);
    // The automatic route must refuse with the very same text, so the limit cannot be passed by
    // choosing another way to settle.
    auto [statusAuto, rAuto] = chama(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(t) + "/" +
                                     s(dia(15, 1, 2025)) + "/0/600.00");
    EXPECT_EQ(statusAuto, 400);
    EXPECT_EQ(rAuto, excede);
    Json d = detalhe(t);
    // Still 500,00 and in part: neither refused call booked anything.
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Baixa parcial");
    EXPECT_EQ(d["VAL_BAIXADO"], "500,00");
    // The open value with the excess as interest and a fine: booked as such.
    ASSERT_EQ(baixa(t, "500.00", "70.00", "30.00").second, true);
    d = detalhe(t);
    EXPECT_EQ(d["SITUACAO_CAPTION"], "Baixado");
    EXPECT_EQ(d["VAL_BRUTO"], "1000,00");
    // Interest 70,00 and fine 30,00 make 100,00 of additions. The gross value stays at 1000,00,
    // and the total settled is 500,00 + 500,00 + 100,00 = 1100,00.
    EXPECT_EQ(d["VAL_ACRESCIMO"], "100,00");
    EXPECT_EQ(d["VAL_BAIXADO"], "1100,00");
    // The interest has its own line of 70, credited to the company's interest account and not
    // merged into the principal.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                      " WHERE TM.TITULO_ID = ? AND M.PLANO_CONTAS_CRED_ID = ? AND M.VALOR = 70",
                      {t, juros_}),
              1);
    // A payable the same way.
    const int64_t p = novoTitulo(pag(), emp_, cli_, "80,00", dia(10, 1, 2025));
    // One cent over the 80,00 open is refused and exactly 80,00 is accepted next, which pins the
    // limit at the open value itself.
    EXPECT_EQ(chama(pag() + "TitulosPagar_BaixaManual/" + e() + "/" + s(p) + "/" + s(dia(12, 1, 2025)) + "/" + s(caixa_) +
                    "/0/80.01/0/0/0/0/0")
                  .first,
              400);
    EXPECT_EQ(chama(pag() + "TitulosPagar_BaixaManual/" + e() + "/" + s(p) + "/" + s(dia(12, 1, 2025)) + "/" + s(caixa_) +
                    "/0/80.00/0/0/0/0/0")
                  .second,
              true);
}

TEST_F(TitulosProtegidos, ASaveStoresNoRowTheClerkLeftBlank)
{
    // The title as the editor sends it with no driver and no vehicle: the
    // empty rows of the lists it was opened with, all 0 and null.
    const std::string data = "10/01/2025";
    // Rows meant to be stored carry id -1, blank ones id 0. There is one real instalment with one
    // real line of 250,00, and beside them a blank line, a blank instalment, a blank driver and a
    // blank vehicle.
    Json corpo{{"TITULO_ID", 0}, {"EMPRESAS_ID", emp_}, {"CLIENTES_ID", cli_}, {"NUMERO_DUPLICATA", "1/1"},
               {"TituloMov", Json::array({Json{{"TITULO_MOV_ID", -1}, {"EMPRESAS_ID", emp_}, {"INDICE", 1},
                                               {"DATA_LAN", data}, {"DATA_VENC", data},
                                               {"TituloMovLan", Json::array({Json{{"MOV_CONTABIL_ID", -1},
                                                                                  {"EMPRESAS_ID", emp_},
                                                                                  {"DATA_LAN", data},
                                                                                  {"VALOR", "250,00"}},
                                                                             Json{{"MOV_CONTABIL_ID", 0},
                                                                                  {"EMPRESAS_ID", 0},
                                                                                  {"VALOR", "0,00"},
                                                                                  {"PLANO_CONTAS_DEB_ID", 0},
                                                                                  {"HIST_VAR", nullptr}}})}},
                                          Json{{"TITULO_MOV_ID", 0}, {"EMPRESAS_ID", 0}, {"INDICE", 0},
                                               {"DATA_LAN", nullptr}, {"DATA_VENC", nullptr},
                                               {"TituloMovLan", Json::array()}}})},
               {"MovMotoristas", Json::array({Json{{"MOV_MOT_ID", 0}, {"EMPRESAS_ID", 0}, {"TITULO_ID", 0},
                                                   {"MOTORISTAS_ID", 0}, {"CPF", nullptr}, {"NOME", nullptr}}})},
               {"MovVeiculos", Json::array({Json{{"MOV_VEIC_ID", 0}, {"EMPRESAS_ID", 0}, {"TITULO_ID", 0},
                                                 {"VEICULOSASSOC_ID", nullptr}, {"PLACA", nullptr}}})}};
    ASSERT_EQ(post(rec() + "TitulosReceber", corpo), 200);
    // The company is new for this test, so its highest title id is the title just posted.
    const int64_t t = inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {emp_});
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_MOT WHERE TITULO_ID = ?", {t}), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_VEIC WHERE TITULO_ID = ?", {t}), 0);
    // One instalment and, below, one line: the blank rows are dropped at both levels while their
    // filled neighbours are kept.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO_MOV WHERE TITULO_ID = ?", {t}), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                      " WHERE TM.TITULO_ID = ?",
                      {t}),
              1);
    // A driver and a vehicle that were chosen are kept.
    executa("INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, NOME) VALUES (0, ?, 'Zé')", {emp_});
    // The insert passes 0 as the id, so the driver's real one is read back.
    const int64_t mot = inteiro("SELECT MAX(MOTORISTAS_ID) FROM MOTORISTAS WHERE EMPRESAS_ID = ?", {emp_});
    Json d = detalhe(t);
    // Replaces the whole driver list with one chosen driver, again with -1 for a new row. The
    // vehicle list goes back as it was read and must still store nothing.
    d["MovMotoristas"] = Json::array({Json{{"MOV_MOT_ID", -1}, {"EMPRESAS_ID", emp_}, {"MOTORISTAS_ID", mot}}});
    ASSERT_EQ(put(rec() + "TitulosReceber/" + s(t), d), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_MOT WHERE TITULO_ID = ? AND MOTORISTAS_ID = ?", {t, mot}), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOV_VEIC WHERE TITULO_ID = ?", {t}), 0);
}

TEST_F(TitulosProtegidos, TheGeneratorNumbersItsTitlesInTheSeries)
{
    // A client of its own, so the query at the end sees only the generated titles.
    const int64_t cli = novoCliente(emp_, unico("Gerado "), contaCli_);
    // Asks for 3 titles of 100.00 each for this client; the 3 is also the total in every number
    // checked below.
    ASSERT_EQ(chama(rec() + "TitulosReceber_GeradorMultiplos/" + e() + "/3/30/" + s(dia(1, 1, 2025)) + "/" +
                    s(dia(10, 1, 2025)) + "/100.00/" + s(cli) + "/0/0/0/0/0/0/h/o")
                  .second,
              true);
    // Sorted by id and joined by a space, the numbers show the order, the total and the count in
    // one comparison: a missing or extra title would change the text.
    EXPECT_EQ(texto("SELECT LIST(NUMERO_DUPLICATA, ' ') FROM (SELECT NUMERO_DUPLICATA FROM TITULO WHERE CLIENTES_ID = ?"
                    " ORDER BY TITULO_ID)",
                    {cli}),
              "1/3 2/3 3/3");
}

} // namespace
