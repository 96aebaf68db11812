// What the titles screens keep, against the real server: the list deletes
// only open titles never sent to the bank and says why the others stay; the
// settlement editor refuses more than is open (the excess goes as interest or
// fine) and tells a title settled meanwhile by another clerk; a title saved
// without driver and vehicle stores no blank link rows.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/framework/uControlBase.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/shell/ClienteNoServidor.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// The fixture's helpers reach the server without going through the screens: titles are posted over
// REST, settled through the proxy and checked with SQL. A test can therefore change a title while
// a list or an editor still holds the rows it read earlier.
class TitulosGuardados : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        // Set after the base set-up, so this value is the one in force when a test body starts.
        EmpresaHabilitaContab = false;
    }
    // A receivable of `valor` made on the server, numbered "doc"/"dupl"; its key.
    int novoTitulo(const std::string& valor, int doc, const std::string& dupl)
    {
        // One date ten days ahead serves as both entry date and due date, so a title is never
        // overdue when a test settles it and no lateness enters the amounts.
        const std::string data = Date::today().addDays(10).formatBr();
        // The smallest title the tests need: one instalment holding one gross-value entry. `valor`
        // goes in Brazilian format ("100,00"), while baixa() takes a decimal point ("50.00").
        nlohmann::json corpo{{"TITULO_ID", 0},
                             {"EMPRESAS_ID", EmpresaId},
                             {"CLIENTES_ID", cliente},
                             {"NUMERO_DOCUMENTO", doc},
                             {"NUMERO_DUPLICATA", dupl},
                             {"TituloMov", nlohmann::json::array({{{"TITULO_MOV_ID", -1},
                                                                   {"EMPRESAS_ID", EmpresaId},
                                                                   {"INDICE", 1},
                                                                   {"DATA_LAN", data},
                                                                   {"DATA_VENC", data},
                                                                   {"TituloMovLan", nlohmann::json::array({{
                                                                        {"MOV_CONTABIL_ID", -1},
                                                                        {"EMPRESAS_ID", EmpresaId},
                                                                        {"DATA_LAN", data},
                                                                        {"VALOR", valor},
                                                                        {"NAT_VALOR_ID", DmItemsCombo().LoadRotulo(
                                                                                             "Valor bruto", "MovContab_NatValor")},
                                                                    }})}}})}};
        auto r = srv.post("/datasnap/rest/TfSMTitulosReceber/TitulosReceber", corpo.dump());
        // EXPECT and not ASSERT, because ASSERT_ macros work only in functions returning void. `r`
        // is tested before its status, since a request that got no answer yields an empty result.
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The key is read back as the company's highest, which holds as long as nothing else
        // creates a title between the post and this query.
        return std::stoi(srv.sql("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = " + std::to_string(EmpresaId),
                                 true));
    }
    // Settles `valor` of the title with today's date, sent as a serial number, and returns the
    // server's yes or no. No editor takes part, so it can stand for another clerk's work.
    bool baixa(int id, const std::string& valor)
    {
        return RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                    .Chama("TitulosReceber_BaixaManual",
                                           {std::to_string(EmpresaId), std::to_string(id),
                                            std::to_string(Date::today().serial()), "0", "0", valor, "0", "0", "0",
                                            "0", "0"}));
    }
    int existe(int id) { return std::stoi(srv.sql("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = " + std::to_string(id), true)); }
    // Selects the list's rows of these titles.
    static void seleciona(TfForListTitulos& l, const std::vector<int>& ids)
    {
        // The old selection is dropped first, so a second call within a test leaves only the new
        // titles selected.
        auto* grade = l.fFrDbGrid->GridDBView;
        grade->tabela()->clearSelection();
        // These are the rows the list has already loaded, not a new query: a title created after
        // the last filter is not found here until the list is filtered again.
        auto& t = *DmTitulos(PerfilTitulosReceber()).FDMemTableDados;
        bool primeira = true;
        for (int linha = 0; linha < t.rawRowCount(); ++linha) {
            int64_t id = 0;
            ValorParaInteiro(t.rawRow(linha)[t.fieldIndex("TITULO_ID")], id);
            // A key that is not among the rows is passed over silently, so a caller that depends
            // on the selection has to check its size.
            if (std::find(ids.begin(), ids.end(), static_cast<int>(id)) == ids.end()) continue;
            // The second argument is false for the first match and true for the later ones, so the
            // rows add up: three titles give false, true, true.
            grade->selecionaLinha(linha, !primeira);
            primeira = false;
        }
    }
};

} // namespace

// Three titles cover the cases: one open, one partly settled (50 of 200) and one marked as sent.
// The refusal covers the whole selection, so the open title must survive the first attempt too.
TEST_F(TitulosGuardados, AListDeletesOnlyOpenTitlesNeverSentAndSaysWhyTheOthersStay)
{
    const int aberto = novoTitulo("100,00", 10, "1/1");
    const int parcial = novoTitulo("200,00", 11, "1/2");
    const int enviado = novoTitulo("300,00", 12, "2/2");
    ASSERT_TRUE(baixa(parcial, "50.00"));
    // The two remittance fields are written straight to the table, which makes the title count as
    // sent without producing a remittance file.
    srv.sql("UPDATE TITULO SET NOSSO_NUMERO = '321', DATA_REMESSA = CURRENT_DATE WHERE TITULO_ID = " +
            std::to_string(enviado));
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    seleciona(*l, {aberto, parcial, enviado});
    ASSERT_EQ(l->fFrDbGrid->IdSelec().size(), 3u);
    dialogos.caixas.clear();
    // A yes is ready in case a question comes up, so a deletion that wrongly asked for
    // confirmation would go through and show in the counts below.
    dialogos.respostas = {mrYes};
    l->nbiDel->Click();
    // ASSERT, because the next check reads the first box and must not run on an empty list.
    ASSERT_EQ(dialogos.caixas.size(), 1u) << "nenhuma pergunta: o clique não exclui nada";
    EXPECT_EQ(dialogos.caixas[0].texto,
              "Nenhum título foi excluído. Só um título em aberto e que não foi enviado ao banco pode ser excluído:"
              "\n- título " + std::to_string(parcial) +
                  " (documento 11, duplicata 1/2): tem baixa registrada; exclua as baixas do título antes."
                  "\n- título " + std::to_string(enviado) +
                  " (documento 12, duplicata 2/2): foi enviado ao banco em remessa (nosso número 321); o boleto "
                  "precisa ser baixado no banco antes.");
    for (int id : {aberto, parcial, enviado}) EXPECT_EQ(existe(id), 1) << id;

    // The open one alone goes, after the question.
    seleciona(*l, {aberto});
    // Emptied again so that index 0 is the box of this second click and not the earlier refusal.
    dialogos.caixas.clear();
    dialogos.respostas = {mrYes};
    l->nbiDel->Click();
    ASSERT_FALSE(dialogos.caixas.empty());
    EXPECT_EQ(dialogos.caixas[0].texto, "Deseja realmente excluir o(s) registro(s) selecionado(s)?");
    EXPECT_EQ(existe(aberto), 0);
    EXPECT_EQ(existe(parcial), 1);
    LiberaForm(l);
}

// The amounts run 1000 - 500 = 500 open; 600 is refused; then 500 plus 100 of interest closes the
// title.
TEST_F(TitulosGuardados, TheSettlementEditorRefusesMoreThanIsOpenAndBooksTheExcessAsInterest)
{
    const int id = novoTitulo("1000,00", 20, "1/1");
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    seleciona(*l, {id});
    // The handler acts as the user once the editor is shown, so it has to be in place before the
    // click that opens it. The cast to a reference throws if some other dialog appears.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        b.EdValBaixa->setValue(500);
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
    bool aberto = false;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        EXPECT_DOUBLE_EQ(b.EdValBaixa->value(), 500.0);   // what is open
        b.EdValBaixa->setValue(600);
        b.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "O valor a baixar (R$ 600,00) é maior que o saldo em aberto do título "
                                          "(R$ 500,00). Informe o que passar do saldo como juros ou multa.");
        // Taken between the refusal and the corrected save, the only moment that shows whether the
        // refusal left the editor open.
        aberto = b.isVisible();
        b.EdValBaixa->setValue(500);
        b.EdValJuros->setValue(100);
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    EXPECT_TRUE(aberto) << "o editor fica aberto para a correção";
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
    const auto t = titulo(PerfilTitulosReceber(), id);
    EXPECT_EQ(Campo(t, "SITUACAO_CAPTION"), "Baixado");
    EXPECT_EQ(Campo(t, "VAL_ACRESCIMO"), "100,00");
    // Both settlements and the interest add up here: 500 + 500 + 100 = 1100.
    EXPECT_EQ(Campo(t, "VAL_BAIXADO"), "1100,00");
    LiberaForm(l);
}

TEST_F(TitulosGuardados, ATitleSettledMeanwhileByAnotherClerkIsSaidSo)
{
    const int id = novoTitulo("400,00", 30, "1/1");
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    seleciona(*l, {id});
    // The editor is open when the other clerk settles the title.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        // Inside the lambda a failed ASSERT leaves only the lambda, so the test body still goes on
        // after the click.
        ASSERT_TRUE(baixa(id, "400.00"));
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Título já baixado por outro usuário.");

    // The list still shows it open (its rows were read before): neither the
    // automatic settlement nor the editor settles it again.
    const int outro = novoTitulo("250,00", 31, "1/1");
    // Filtering again brings the new title into the list while it is still open; the settlement
    // two lines below then makes that row out of date.
    l->Bt_FiltrarClick();
    seleciona(*l, {outro});
    ASSERT_TRUE(baixa(outro, "250.00"));
    dialogos.aoExibir = [&](QDialog&) { ADD_FAILURE() << "o editor não abre para um título já baixado"; };
    l->nbiBaixar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Título já baixado por outro usuário.");
    l->nbiBaixarAuto->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Título já baixado por outro usuário.");
    // Still 250,00 and not 500,00: neither button booked a second settlement.
    EXPECT_EQ(Campo(titulo(PerfilTitulosReceber(), outro), "VAL_BAIXADO"), "250,00");
    LiberaForm(l);
}

TEST_F(TitulosGuardados, ATitleSavedWithoutDriverOrVehicleStoresNoBlankLinks)
{
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // Only the counterparty and the value are filled in; driver and vehicle stay untouched,
        // which is the case under test.
        Preenche(e.Editor("FrContraParte"), std::to_string(cliente));
        Preenche(e.Editor("edValor"), "150");
        e.nbiGravar->Click();
    };
    l->Incluir();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    const std::string id = srv.sql("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = " + std::to_string(EmpresaId), true);
    EXPECT_EQ(srv.sql("SELECT COUNT(*) FROM MOV_MOT WHERE TITULO_ID = " + id, true), "0");
    EXPECT_EQ(srv.sql("SELECT COUNT(*) FROM MOV_VEIC WHERE TITULO_ID = " + id, true), "0");
    // Counting by title would miss a blank row that carries no title key, so this also looks for
    // driver links of the company or with an empty or zero company.
    EXPECT_EQ(srv.sql("SELECT COUNT(*) FROM MOV_MOT WHERE EMPRESAS_ID = " + std::to_string(EmpresaId) +
                      " OR EMPRESAS_ID IS NULL OR EMPRESAS_ID = 0", true),
              "0");
    LiberaForm(l);
}

// The server out of reach while the list is open: a new filter keeps the
// titles the list showed.
TEST_F(TitulosGuardados, TheListKeepsItsRowsWhileTheServerIsOutOfReach)
{
    novoTitulo("100,00", 20, "1/1");
    auto* l = new TfForListTitulos(PerfilTitulosReceber());
    l->show();
    l->Bt_FiltrarClick();
    auto& t = *DmTitulos(PerfilTitulosReceber()).FDMemTableDados;
    // The starting count must be exactly one, or the same count after the outage would prove
    // nothing.
    ASSERT_EQ(t.recordCount(), 1) << dialogos.ultimaCaixa();
    trandor::client::teste::ApontaClienteAPorta(1);   // nobody listens there
    // Both lists are emptied after the client loses the server and before the click, so what they
    // hold afterwards comes from the failed filter.
    dialogos.caixas.clear();
    dialogos.erros.clear();
    NovaAcaoDoUsuario();   // the click on "Filtrar"
    l->Bt_FiltrarClick();
    // At most the one notice of the outage, never an error report.
    EXPECT_LE(dialogos.caixas.size(), 1u) << dialogos.ultimaCaixa();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    // `t` refers to the same table the list shows, so this proves that the failed filter did not
    // empty it.
    EXPECT_EQ(t.recordCount(), 1);
    // The client is pointed back at the test server before the form is released, so the outage
    // does not outlast the check.
    trandor::client::teste::ApontaClienteAo(srv);
    LiberaForm(l);
}
