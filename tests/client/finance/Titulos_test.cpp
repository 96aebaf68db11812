// Receivable and payable titles against the real server: the full editor's
// defaults and rules up to a saved title, the quick title, the list's
// enabling by situation through settlement and its undoing, the manual
// settlement's net value, and the generator's arguments.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Adds nothing to FinanceiroTeste; it only gives these tests a suite name of their own, so shared
// setup belongs in the base fixture.
class Titulos : public FinanceiroTeste {};

// The cast yields null when the editor of that name is not a detail list, and callers use the
// result at once, so the name must be one of a TfFrListDetalhe.
TfFrListDetalhe* ListaDe(TfForEditCadastro& e, const char* nome)
{
    return dynamic_cast<TfFrListDetalhe*>(e.Editor(nome));
}

// Works only for a TDateEdit: the cast result is used without a test, so another kind of editor
// must not be passed.
QDate DataDe(QWidget* w) { return qobject_cast<TDateEdit*>(w)->date(); }

// Day, month, year text as Preenche types it into a date editor, for instance 05/01/2027 for the
// fifth of January.
std::string Br(const QDate& d) { return d.toString("dd/MM/yyyy").toStdString(); }

// The rows of a nested list of a server answer (an empty list travels as one row of key 0).
size_t Linhas(const nlohmann::json& l, const std::string& chave)
{
    size_t n = 0;
    // A server list holding just the placeholder row has size() 1 but counts as 0 here, so this
    // function, not size(), tells an emptied list from one with a real line.
    for (const auto& x : l)
        if (Inteiro(Campo(x, chave)) > 0) ++n;
    return n;
}

} // namespace

// One title goes through its whole life on the full editor: each refusal in the order the rules
// are checked, the save, a reading back from the server, and then an edit that is abandoned.
TEST_F(Titulos, EditorCompletoPadroesRegrasEGravacao)
{
    const auto& p = PerfilTitulosReceber();
    auto* l = new TfForListTitulos(p);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Títulos a Receber");
    // The expectations for the line editor sit inside a callback, where they would be skipped
    // silently if that dialog never opened. This flag turns that case into a failure.
    bool abriuLinha = false;
    // The callback runs for each dialog shown, and it is entered again while still running:
    // including a line from the title editor opens a second dialog. The object name tells which of
    // the two has arrived.
    dialogos.aoExibir = [&](QDialog& f) {
        // A cast to a reference throws when an unexpected kind of dialog appears, so the wrong
        // screen cannot pass unnoticed.
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditTITULOMOVLAN") {
            abriuLinha = true;
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Movimento contábil");
            EXPECT_EQ(DataDe(e.Editor("edDataLan")), Hoje());
            // validation order: value, then the account pair
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Valor inválido ou não informado.");
            Preenche(e.Editor("edValor"), "150.25");
            // The accounts go as a pair. With only the debit filled the message asks for the
            // credit, and further down, with only the credit filled, it asks for the debit.
            Preenche(e.Editor("FrContaContabDeb"), "999");
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Conta Contábil - Crédito não informado.");
            Preenche(e.Editor("FrContaContabDeb"), "");
            Preenche(e.Editor("FrContaContabCred"), "999");
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), "Conta Contábil - Débito não informado.");
            // Both accounts are now empty, which is accepted: the rule refuses one without the
            // other, not the lack of both.
            Preenche(e.Editor("FrContaContabCred"), "");
            // the value nature shown is not what is saved
            Preenche(e.Editor("FrNatValor"), std::to_string(DmItemsCombo().LoadRotulo("Desconto", "MovContab_NatValor")));
            // "Desconto" is on the screen at this moment, yet the saved line is expected further
            // down to carry "Valor bruto".
            e.nbiGravar->Click();
            // Ends the inner call only. The outer call, waiting in Incluir for the title editor,
            // then goes on.
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Títulos a Receber");
        EXPECT_EQ(DataDe(e.Editor("edDataLan")), Hoje());
        EXPECT_EQ(DataDe(e.Editor("edDataVenc")), Hoje(30));
        EXPECT_EQ(Le(e.Editor("edDupNum")), "1/1");
        GravaTela(e, "titulo_editor");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Cliente não informado.");
        // The refusals come one at a time, in this order: counterpart, due date, then at least one
        // line. Each step mends just the fault last reported so that the next rule can show
        // itself.
        Preenche(e.Editor("FrContraParte"), std::to_string(cliente));
        Preenche(e.Editor("FrNumDoc"), "123");
        // The due date starts filled with today plus 30 days, so it has to be cleared before its
        // rule can be provoked.
        qobject_cast<TDateEdit*>(e.Editor("edDataVenc"))->Limpar();
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "DATA_VENC inválido ou não informado.");
        // Ten days instead of the default thirty, so that reading the date back later proves the
        // typed value was kept.
        Preenche(e.Editor("edDataVenc"), Br(Hoje(10)));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Movimentos Mínimo de 1 registro requerido");
        // Opens the line editor, handled by the first branch of this same callback, and returns
        // once that dialog is done.
        ListaDe(e, "FrListTitMovLan")->Incluir();
        // An ASSERT inside a lambda leaves the lambda only; the test body after IncluirRapido
        // still runs.
        ASSERT_TRUE(abriuLinha);
        // The line is already in the detail table of the data module although the title has not
        // been saved yet.
        EXPECT_EQ(DmTitulos(p).Detalhe("TituloMovLan")->recordCount(), 1);
        e.nbiGravar->Click();
    };
    // Mind the names: IncluirRapido brings up the full editor with its list of lines, while
    // Incluir, used by the next test, brings up the quick one with value and accounts on the same
    // screen.
    l->IncluirRapido();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // Faults are collected apart from the message boxes, so a success box as the last one does not
    // prove that nothing went wrong before it.
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);

    auto lista = titulos(p);
    // Stops the test here if the count is wrong, since the first element is read next.
    ASSERT_EQ(lista.size(), 1u);
    const int id = Inteiro(Campo(lista[0], "TITULO_ID"));
    auto t = titulo(p, id);
    EXPECT_EQ(Inteiro(Campo(t, "CLIENTES_ID")), cliente);
    EXPECT_EQ(Inteiro(Campo(t, "NUMERO_DOCUMENTO")), 123);
    // Ids are turned into their captions before comparing, so the test does not depend on the
    // numbers the combo items happen to have.
    EXPECT_EQ(caption(Inteiro(Campo(t, "LAN_NAT_ID"))), "A Receber");
    // The answer is nested: the title holds instalments in TituloMov, and each of these holds its
    // accounting lines in TituloMovLan.
    ASSERT_EQ(t["TituloMov"].size(), 1u);
    auto& mov = t["TituloMov"][0];
    EXPECT_EQ(Inteiro(Campo(mov, "INDICE")), 1);
    EXPECT_EQ(caption(Inteiro(Campo(mov, "NAT_MOV_ID"))), "Entrada");
    EXPECT_EQ(caption(Inteiro(Campo(mov, "TP_DATA_VENC_CONTAB_ID"))), "Nada a fazer");
    EXPECT_EQ(Campo(mov, "DATA_VENC"), Campo(mov, "DATA_VENC_REAL"));
    ASSERT_EQ(mov["TituloMovLan"].size(), 1u);
    auto& lan = mov["TituloMovLan"][0];
    // Typed as 150.25, the amount comes back as text with a decimal comma and two places.
    EXPECT_EQ(Campo(lan, "VALOR"), "150,25");
    EXPECT_EQ(caption(Inteiro(Campo(lan, "NAT_VALOR_ID"))), "Valor bruto");
    // A receivable is saved with a debit line and an "Entrada" movement; the payable test expects
    // "Crédito" and "Saída" for the same columns.
    EXPECT_EQ(caption(Inteiro(Campo(lan, "TIPO_LAN_CONTAB_ID"))), "Débito");
    // the list (due from 30 days ago to 30 ahead) shows it
    ASSERT_EQ(DmTitulos(p).FDMemTableDados->recordCount(), 1);
    GravaTela(*l, "titulo_lista");

    // Editing: the title and its instalment come back into the controls; a
    // line deleted while editing leaves the server only with the save, so
    // leaving without saving keeps the title as it was.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("FrContraParte")), std::to_string(cliente));
        EXPECT_EQ(DataDe(e.Editor("edDataVenc")), Hoje(10));
        EXPECT_EQ(Le(e.Editor("FrNumDoc")), "123");
        auto* linhas = ListaDe(e, "FrListTitMovLan");
        ASSERT_EQ(linhas->Tabela()->recordCount(), 1);
        // Deletar works on the selected row, so one has to be selected first.
        linhas->fFrDbGrid->GridDBView->tabela()->selectRow(0);
        // Queues the answer to the confirmation question; it must be in place before Deletar asks.
        dialogos.respostas = {mrYes};
        linhas->Deletar();
        EXPECT_EQ(linhas->Tabela()->recordCount(), 0);
        // The local table is empty while the server still has the line. Linhas is needed because
        // size() would be 1 even for an emptied list.
        EXPECT_EQ(Linhas(titulo(p, id)["TituloMov"][0]["TituloMovLan"], "MOV_CONTABIL_ID"), 1u);
        // Leaving instead of saving is the point of this pass: the title read after Editar must
        // still have its line.
        e.nbiSair->Click();
    };
    l->Editar();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    t = titulo(p, id);
    EXPECT_EQ(Inteiro(Campo(t, "NUMERO_DOCUMENTO")), 123);
    EXPECT_EQ(Linhas(t["TituloMov"][0]["TituloMovLan"], "MOV_CONTABIL_ID"), 1u);
    // The data module outlives the editor, so after an abandoned edit it must be back in its idle
    // state and not remain in editing.
    EXPECT_EQ(DmTitulos(p).DbState, dbsNenhum);
    LiberaForm(l);
}

// Follows one receivable of 1000 from the quick editor through Pendente, Baixado, Pendente again
// and a final automatic settlement, checking at the stops which buttons the list offers.
TEST_F(Titulos, TituloRapidoListaHabilitaPorSituacaoEBaixas)
{
    const auto& p = PerfilTitulosReceber();
    auto* l = new TfForListTitulos(p);
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Títulos a Receber");
        EXPECT_EQ(Le(e.Editor("edDupNum")), "1/1");
        EXPECT_EQ(DataDe(e.Editor("edDataVenc")), Hoje(30));
        GravaTela(e, "titulo_rapido");
        Preenche(e.Editor("FrContraParte"), std::to_string(cliente));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Valor inválido ou não informado.");
        Preenche(e.Editor("edValor"), "1000");
        Preenche(e.Editor("FrContaContabDeb"), "999");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Conta Contábil - Crédito não informado.");
        // With the single account removed the title is saved without accounts, the same
        // both-or-neither rule as on the full editor's lines.
        Preenche(e.Editor("FrContaContabDeb"), "");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    // A reference to the list's live table, not a copy, so later reads see the rows as they stand
    // after each settlement.
    auto& lista = *DmTitulos(p).FDMemTableDados;
    ASSERT_EQ(lista.recordCount(), 1);
    // HabilitaItens has to run first, as it sets the buttons from the current row. The tuple holds
    // the situation, then the manual settle, automatic settle and undo buttons.
    auto estado = [&] {
        l->HabilitaItens();
        return std::make_tuple(lista.fieldByName("SITUACAO_CAPTION").asString(), l->nbiBaixar->isEnabled(),
                               l->nbiBaixarAuto->isEnabled(), l->nbiExcBaixar->isEnabled());
    };
    EXPECT_EQ(estado(), std::make_tuple(std::string("Pendente"), true, true, false));

    // Manual settlement: the open amount, the net value, the account required.
    int vezes = 0;
    // Serves two openings of the settlement editor: in the first the company keeps accounts and
    // the save is refused, in the second it does not and the save goes through.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        EXPECT_EQ(b.windowTitle(), "Inclusão/Edição de Baixa do Movimento contábil");
        EXPECT_EQ(b.EdCliFor->text(), "Cliente Pagador");
        EXPECT_EQ(b.EdDuplicata->text(), "1/1");
        // Money beside the inputs as the inputs show it ("1000,00", not "1000.00").
        EXPECT_EQ(b.EdValOriginal->text(), "1000,00");
        EXPECT_DOUBLE_EQ(b.EdValBaixa->value(), 1000.0);
        EXPECT_EQ(b.Lb_ValorLiquido->text(), "1000,00");
        GravaTela(b, "titulo_baixa");
        // The cases build on each other, as earlier fields keep their values: 1000 + 10 = 1010, +
        // 5 = 1015, + 2 = 1017, + 2,5 = 1019,50, and the discount of 19,5 brings it back to
        // 1000,00. Changing their order changes the expected results.
        struct {
            TCurrencyEdit* ed;
            const char* digitado;
            const char* liquido;
        } casos[] = {{b.EdValJuros, "10", "1010,00"},    {b.EdValTaxas, "5", "1015,00"},
                     {b.EdValMulta, "2", "1017,00"},     {b.EdValCorrecao, "2,5", "1019,50"},
                     {b.EdValDescontos, "19,5", "1000,00"}};
        for (auto& c : casos) {
            // Real key strokes go to the inner line edit, so the check covers the net value being
            // updated while the user types, not only after a programmatic setValue.
            QLineEdit* texto = c.ed->findChild<QLineEdit*>();
            ASSERT_NE(texto, nullptr);
            c.ed->setFocus();
            // Selects the present content so that the typed digits replace it instead of being
            // added to it.
            QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(texto, c.digitado);
            EXPECT_EQ(b.Lb_ValorLiquido->text().toStdString(), c.liquido) << c.digitado;
        }
        // Additions and discount return to zero, so what is saved below is the plain 1000.
        for (auto* e : {b.EdValJuros, b.EdValTaxas, b.EdValMulta, b.EdValCorrecao, b.EdValDescontos}) e->setValue(0);
        // The counter is compared before it is raised: 0 at the first opening takes the refusal
        // branch, 1 at the second skips it.
        if (vezes++ == 0) {
            b.nbiGravar->Click();   // keeps accounts and none chosen: nothing sent
            EXPECT_EQ(dialogos.ultimaCaixa(), "Informe a conta contábil para a Baixa dos Movimentos");
            return;
        }
        // Without bookkeeping the account lookup is disabled, and the same save that was refused
        // before needs no account.
        EXPECT_FALSE(b.FrContaContab->isEnabled());
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    // The refused settlement must have left the title as it was.
    EXPECT_EQ(std::get<0>(estado()), "Pendente");
    // Has to change between the two clicks, because it decides whether the settlement editor
    // demands an account.
    EmpresaHabilitaContab = false;
    l->nbiBaixar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
    // Fully settled, the title offers nothing more to settle, only the undoing.
    EXPECT_EQ(estado(), std::make_tuple(std::string("Baixado"), false, false, true));

    l->nbiExcBaixar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Baixas excluidas com sucesso");
    EXPECT_EQ(estado(), std::make_tuple(std::string("Pendente"), true, true, false));
    l->nbiBaixarAuto->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
    EXPECT_EQ(std::get<0>(estado()), "Baixado");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}

// The arguments are compared before saving, and then the titles the server made from them, so a
// shift in the order shows up on either side.
TEST_F(Titulos, GeradorEnviaOsArgumentosEmOrdem)
{
    const auto& p = PerfilTitulosPagar();
    auto* l = new TfForListTitulos(p);
    l->show();
    EXPECT_EQ(l->nbgCobranca, nullptr);   // payables have no bank slips
    dialogos.aoExibir = [&](QDialog& f) {
        auto& g = dynamic_cast<TfForEditTitulos_GeradorMultiplos&>(f);
        EXPECT_EQ(g.windowTitle(), "Inclusão/Edição de Gerador Multiplo de Títulos a Pagar");
        EXPECT_EQ(g.edQtd->value(), 1);
        EXPECT_EQ(g.edIntervalo->value(), 30);
        EXPECT_EQ(g.edDataLan->date(), Hoje());
        EXPECT_EQ(g.edDataVenc->date(), Hoje(30));
        GravaTela(g, "titulo_gerador");
        // The screen says what "Valor" is: each title's, nothing divided.
        EXPECT_EQ(g.lbValorCadaTitulo->text().toStdString(),
                  "O valor é o de cada título (não é dividido entre eles): 1 título de R$ 0,00.");
        // Three titles of 250,50 make 751,50. The label has to follow both the count and the
        // value.
        g.edQtd->setValue(3);
        g.edIntervalo->setValue(15);   // the first due date stays
        g.edValor->setValue(250.5);
        EXPECT_EQ(g.lbValorCadaTitulo->text().toStdString(),
                  "O valor é o de cada título (não é dividido entre eles): 3 títulos de R$ 250,50 somam R$ 751,50.");
        EXPECT_TRUE(g.lbValorCadaTitulo->isVisibleTo(&g));
        g.FrContraParte->SetValor(std::to_string(fornecedor));
        g.edHistVar->setText("Aluguel");
        g.memoObs->setPlainText("Galpão");
        // Dates travel as day serials. The due date is still today plus 30 although the interval
        // is now 15, since the interval does not move the first due date.
        const auto hoje = std::to_string(Date::today().serial());
        const auto venc = std::to_string(Date::today().serial() + 30);
        // Arguments are known by position alone: company, count, interval, entry date, first due
        // date, value with a decimal point, counterpart, six ids left at "0", then the two texts.
        // Positions 7 and 8 are the two accounts.
        const std::vector<std::string> esperado = {std::to_string(EmpresaId), "3", "15", hoje, venc, "250.5",
                                                   std::to_string(fornecedor), "0", "0", "0", "0", "0", "0",
                                                   "Aluguel", "Galpão"};
        EXPECT_EQ(g.Argumentos(), esperado);
        g.nbiGravar->Click();
    };
    l->nbiGeradorMultiplos->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dados do Gerador Multiplo de Títulos a Pagar gravados com sucesso");
    auto lista = titulos(p);
    ASSERT_EQ(lista.size(), 3u);
    std::vector<std::string> vencimentos;
    for (auto& t : lista) vencimentos.push_back(Campo(t, "DATA_VENC").get<std::string>());
    std::sort(vencimentos.begin(), vencimentos.end());
    std::vector<std::string> duplicatas;
    for (auto& t : lista) {
        // Payables also keep their counterpart in CLIENTES_ID; here it holds the supplier's id.
        EXPECT_EQ(Inteiro(Campo(t, "CLIENTES_ID")), fornecedor);
        // Each title carries the full typed value; a divided one would show 83,50.
        EXPECT_EQ(Campo(t, "VAL_LIQUIDO"), "250,50");
        duplicatas.push_back(Campo(t, "NUMERO_DUPLICATA").get<std::string>());
    }
    // Sorted so that the check does not depend on the order in which the list returns the titles.
    std::sort(duplicatas.begin(), duplicatas.end());
    EXPECT_EQ(duplicatas, (std::vector<std::string>{"1/3", "2/3", "3/3"}));   // numbered in their series
    LiberaForm(l);
}

// The payable side of the quick title: the same editor asks for a supplier instead of a customer,
// and the saved natures are the opposite ones.
TEST_F(Titulos, TituloRapidoAPagarNoFornecedorComSaidaECredito)
{
    const auto& p = PerfilTitulosPagar();
    auto* l = new TfForListTitulos(p);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Títulos a Pagar");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Títulos a Pagar");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Fornecedor não informado.");
        Preenche(e.Editor("FrContraParte"), std::to_string(fornecedor));
        Preenche(e.Editor("edValor"), "80");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto lista = titulos(p);
    ASSERT_EQ(lista.size(), 1u);
    auto t = titulo(p, Inteiro(Campo(lista[0], "TITULO_ID")));
    EXPECT_EQ(caption(Inteiro(Campo(t, "LAN_NAT_ID"))), "A Pagar");
    auto& mov = t["TituloMov"][0];
    EXPECT_EQ(caption(Inteiro(Campo(mov, "NAT_MOV_ID"))), "Saída");
    EXPECT_EQ(caption(Inteiro(Campo(mov["TituloMovLan"][0], "TIPO_LAN_CONTAB_ID"))), "Crédito");
    // The two profiles must not mix: a title saved as payable may not turn up among the
    // receivables.
    EXPECT_TRUE(titulos(PerfilTitulosReceber()).empty());
    LiberaForm(l);
}

// Choosing a counterpart that has an account fills one side of the pair: debit for customers,
// credit for suppliers. The other side must stay as the user left it.
TEST_F(Titulos, AContraParteLevaSuaContaContabilAoLadoDaNatureza)
{
    auto& plano = DmCadastro(DeclCadastro("Plano_Contas"));
    ASSERT_TRUE(plano.CarregaDadosDefault());
    plano.Consultar(0);
    int conta = 0, outra = 0;
    auto& pc = plano.Lista();
    // The conditional expression is itself the target of the assignment: the first analytic
    // account goes to conta, and each later one overwrites outra. With accounts 10, 11 and 12,
    // conta is 10 and outra 12.
    for (pc.first(); !pc.eof(); pc.next())
        if (pc.fieldByName("ANALITICA_TXT").asString() == "Sim") (conta ? outra : conta) = static_cast<int>(pc.fieldByName("PLANO_CONTAS_ID").asInteger());
    // Since outra is filled only after conta, this one check proves there are two accounts to work
    // with.
    ASSERT_GT(outra, 0);
    struct {
        const TPerfilTitulos* perfil;
        const char* recurso;
        const char* lado;    // the lookup the counterpart fills
        const char* outro;   // the lookup left alone
    } casos[] = {{&PerfilTitulosReceber(), "Clientes", "FrContaContabDeb", "FrContaContabCred"},
                 {&PerfilTitulosPagar(), "Fornecedores", "FrContaContabCred", "FrContaContabDeb"}};
    for (const auto& c : casos) {
        // Building a std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const std::string tipo = c.recurso == std::string("Clientes") ? "Cliente" : "Fornecedor";
        // Key 0 asks for a new record, for both resources under the name CLIENTES_ID. Its
        // PLANO_CONTAS_ID is the account the editor is expected to pick up.
        auto r = srv.post("/datasnap/rest/TfSM" + std::string(c.recurso) + "/" + c.recurso,
                          nlohmann::json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 2},
                                         {"TIPO_PESSOA", "J"}, {"CNPJ", "11444777000242"},
                                         {"NOME", "Com Conta " + tipo}, {"STATUS", "S"},
                                         {"TIPOCADASTRO_ID", DmItemsCombo().LoadRotulo(tipo, "TipoCadastro_Cliente")},
                                         {"PLANO_CONTAS_ID", conta}}
                              .dump());
        // The result is tested before use because a failed connection gives no response; the
        // division accepts the whole 2xx range.
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
        // The new id is looked up by the name just posted, which differs for customer and
        // supplier.
        int comConta = 0;
        for (auto& x : lista("/datasnap/rest/TfSM" + std::string(c.recurso) + "/" + c.recurso + "/" +
                             std::to_string(EmpresaId)))
            if (Campo(x, "NOME") == "Com Conta " + tipo) comConta = Inteiro(Campo(x, "CLIENTES_ID"));
        const int semConta = c.perfil->receber ? cliente : fornecedor;
        auto* l = new TfForListTitulos(*c.perfil);
        dialogos.aoExibir = [&](QDialog& f) {
            auto& e = dynamic_cast<TfForEditCadastro&>(f);
            auto* cp = e.Ed<TfFrEditCombo>("FrContraParte");
            // The other side is filled first, with a different account, so that an unwanted
            // overwrite or clearing would be seen.
            Preenche(e.Editor(c.outro), std::to_string(outra));
            Preenche(cp, std::to_string(comConta));
            // Setting the value stands for the choice on screen, but the signal is what announces
            // it, so it is sent by hand.
            emit cp->selecionado();
            EXPECT_EQ(Le(e.Editor(c.lado)), std::to_string(conta)) << c.recurso;
            // A counterpart without an account must empty the field; keeping the previous one's
            // account would book the title wrongly.
            Preenche(cp, std::to_string(semConta));
            emit cp->selecionado();
            EXPECT_EQ(Le(e.Editor(c.lado)), "") << c.recurso;
            EXPECT_EQ(Le(e.Editor(c.outro)), std::to_string(outra)) << c.recurso;
            e.nbiSair->Click();
        };
        l->Incluir();
        LiberaForm(l);
    }
}

// With the company keeping its books, a generator without accounts is
// refused: one box with the server's reason, no program fault, no title.
TEST_F(Titulos, GeradorRecusadoSemContasDizPorQueNumaCaixa)
{
    // Switches bookkeeping on at the server, where this refusal comes from; the screen itself lets
    // the missing accounts through.
    ContabilidadeServidor(true);
    auto* g = new TfForEditTitulos_GeradorMultiplos(PerfilTitulosReceber());
    g->edQtd->setValue(3);
    g->edValor->setValue(1000);
    g->FrContraParte->SetValor(std::to_string(cliente));
    // Starts both records from empty so that the count of one box covers Gravar alone.
    dialogos.caixas.clear();
    dialogos.erros.clear();
    g->Gravar();
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros.front());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.ultimaCaixa(),
              "Não foi possível gravar dados do Gerador Multiplo de Títulos a Receber: A contabilidade está habilitada "
              "e o lançamento ficaria sem conta a débito ou a crédito: a conta de débito dos títulos não foi informada; "
              "a conta de crédito dos títulos não foi informada. Nada foi gravado.");
    // The refusal holds for the whole batch: none of the three titles may have been saved.
    EXPECT_TRUE(titulos(PerfilTitulosReceber()).empty());
    delete g;
}

TEST_F(Titulos, GeradorSemContabilidadeEnviaContasZero)
{
    // Set before the editor is built, so that both account lookups are already disabled when first
    // looked at.
    EmpresaHabilitaContab = false;
    auto* g = new TfForEditTitulos_GeradorMultiplos(PerfilTitulosReceber());
    EXPECT_FALSE(g->FrContaContabDeb->isEnabled());
    EXPECT_FALSE(g->FrContaContabCred->isEnabled());
    // Values are put into the disabled lookups on purpose: Argumentos must send "0" for both
    // accounts and not what the lookups hold.
    g->FrContaContabDeb->SetValor("5");
    g->FrContaContabCred->SetValor("6");
    g->edQtd->setValue(0);   // no check on the client: the server decides
    const auto a = g->Argumentos();
    // Guards the reads by index below, the highest of which is 14.
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a[1], "0");
    EXPECT_EQ(a[7], "0");
    EXPECT_EQ(a[8], "0");
    // The two texts travel as empty strings when nothing was typed, unlike the ids, which become
    // "0".
    EXPECT_EQ(a[13], "");
    EXPECT_EQ(a[14], "");
    delete g;
}

// A settlement of nothing is refused on the screen; a partially settled
// title can be settled for the rest or have its settlements undone.
TEST_F(Titulos, BaixaParcialPodeSerCompletadaOuExcluida)
{
    const auto& p = PerfilTitulosReceber();
    EmpresaHabilitaContab = false;
    const auto hoje = Date::today().serial();
    // Makes the title straight through the server method, without a screen: one title of 1000, due
    // in ten days, with neither accounts nor texts.
    ASSERT_TRUE(RespostaBooleana(TProxyServidor("TfSMTitulosReceber")
                                     .Chama("TitulosReceber_GeradorMultiplos",
                                            {std::to_string(EmpresaId), "1", "0", std::to_string(hoje),
                                             std::to_string(hoje + 10), "1000", std::to_string(cliente), "0", "0",
                                             "0", "0", "0", "0", "", ""})));
    auto* l = new TfForListTitulos(p);
    l->show();
    auto& lista = *DmTitulos(p).FDMemTableDados;
    ASSERT_EQ(lista.recordCount(), 1);
    auto estado = [&] {
        l->HabilitaItens();
        return std::make_tuple(lista.fieldByName("SITUACAO_CAPTION").asString(), l->nbiBaixar->isEnabled(),
                               l->nbiBaixarAuto->isEnabled(), l->nbiExcBaixar->isEnabled());
    };
    // Boxes are gathered here because ultimaCaixa is overwritten by the next one, and the check
    // waits until the dialog has closed.
    std::vector<std::string> caixas;
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        // Zero is the edge of the rule and -10 lies beyond it; both must give the same refusal and
        // keep the editor open for a correction.
        for (double v : {0.0, -10.0}) {
            b.EdValBaixa->setValue(v);
            b.nbiGravar->Click();
            caixas.push_back(dialogos.ultimaCaixa());
            EXPECT_TRUE(b.isVisible());   // the editor stays open
        }
        // Settles 400 of 1000 in the same editor that refused twice, leaving 600 open.
        b.EdValBaixa->setValue(400);
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    const std::string refusa = "O valor da baixa deve ser maior que zero.";
    EXPECT_EQ(caixas, (std::vector<std::string>{refusa, refusa}));
    // A partial settlement is the one situation in which all three buttons are on, as there is
    // both an amount to settle and a settlement to undo.
    EXPECT_EQ(estado(), std::make_tuple(std::string("Baixa parcial"), true, true, true));
    EXPECT_EQ(Campo(titulos(p)[0], "VAL_RESTANTE"), "600,00");

    // The automatic settlement takes what is still open.
    l->nbiBaixarAuto->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dados da baixa gravados com sucesso");
    EXPECT_EQ(estado(), std::make_tuple(std::string("Baixado"), false, false, true));
    // The 400 settled by hand and the remaining 600 add up to the full value.
    EXPECT_EQ(Campo(titulos(p)[0], "VAL_BAIXADO"), "1000,00");

    // Partial again, then undone.
    l->nbiExcBaixar->Click();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& b = dynamic_cast<TfForEditTitulos_Baixa&>(f);
        // A fresh callback without the refused values; 250 of 1000 makes the title partial again.
        b.EdValBaixa->setValue(250);
        b.nbiGravar->Click();
    };
    l->nbiBaixar->Click();
    EXPECT_EQ(std::get<0>(estado()), "Baixa parcial");
    l->nbiExcBaixar->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Baixas excluidas com sucesso");
    EXPECT_EQ(estado(), std::make_tuple(std::string("Pendente"), true, true, false));
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    LiberaForm(l);
}
