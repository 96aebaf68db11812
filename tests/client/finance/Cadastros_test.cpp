// The finance registers against the real server: an account saved with a
// wallet and its number range nested, the accounting entry's validation
// order up to a saved entry, the year-end closing's defaults and rules, and
// the reminder window's caption.
#include "tests/client/finance/FinanceiroTeste.h"

#include "client/finance/uCadastrosFinanceiros.h"
#include "client/finance/uForAviso_Financeiro.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QTreeWidget>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

// Frees the register modules the tests leave behind. They are looked up by Stem rather than held
// by the tests, so edits left in one would otherwise still be there for the next test that opens
// the same register.
class Cadastros : public FinanceiroTeste {
protected:
    void TearDown() override
    {
        // This has to come before the base TearDown. Deleting a null pointer does nothing.
        for (const TDeclCadastro* d : {&DeclConta(), &DeclMovContabil(), &DeclEncerramento()})
            delete DmCadastroExistente(d->Stem);
        FinanceiroTeste::TearDown();
    }
};

// The result is null when the named editor is not a detail list. The callers use the pointer
// without a check, so the name must belong to one.
TfFrListDetalhe* ListaDe(TfForEditCadastro& e, const char* nome)
{
    return dynamic_cast<TfFrListDetalhe*>(e.Editor(nome));
}

} // namespace

// One handler plays the user in three dialogs that open inside each other. The account's handler
// calls Incluir on the wallets, and the wallet's handler calls it on the ranges. The saves
// therefore finish in reverse order: range, wallet, then account.
TEST_F(Cadastros, ContaGravadaComCarteiraEFaixaAninhadas)
{
    auto* l = new TfForListCadastro(DeclConta());
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Contas Bancárias");
    // The handler must be in place before Incluir, which opens the dialog. It runs again for each
    // nested form, so it tells them apart by objectName, and the account is whatever is left after
    // the two early returns.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        if (e.objectName() == "fForEditFAIXANUMERACAO") {
            EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Faixas de Numeração");
            Preenche(e.Editor("edRotulo"), "Faixa 2027");
            Preenche(e.Editor("edInicial"), "1");
            Preenche(e.Editor("edFinal"), "500");
            e.nbiGravar->Click();
            return;
        }
        if (e.objectName() == "fForEditCARTEIRA") {
            Preenche(e.Editor("edCodigoCedente"), "1234567");
            Preenche(e.Editor("cbRegistrada"), "S");
            Preenche(e.Editor("edNumero"), "09");
            Preenche(e.Editor("edRotulo"), "Carteira 09");
            Preenche(e.Editor("edConvenio"), "7654321");
            ListaDe(e, "FrListFaixaNumeracao")->Incluir();
            // The nested dialog has already been saved and closed here, so its range must be in
            // the detail dataset although neither the wallet nor the account is saved yet.
            EXPECT_EQ(DmCadastro(DeclConta()).Detalhe("FaixaNumeracao")->recordCount(), 1);
            e.nbiGravar->Click();
            return;
        }
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Contas Bancárias");
        // A name made only of spaces is refused with its own message. The form stays open after
        // the refusal, which lets the same handler go on to type valid data.
        Preenche(e.Editor("edNome"), "   ");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Conta Contém somente espaços.");
        Preenche(e.Editor("edNome"), "Conta Movimento");
        Preenche(e.Editor("FrBanco"), "117");
        Preenche(e.Editor("edNumero"), "0012345");
        Preenche(e.Editor("edDigito"), "6");
        ListaDe(e, "FrListCarteira")->Incluir();
        EXPECT_EQ(DmCadastro(DeclConta()).Detalhe("Carteira")->recordCount(), 1);
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    // The first request supplies the CONTA_ID that the second needs to fetch the account with its
    // details. The size assertions stop the test before an empty list is indexed.
    auto contas = lista("/datasnap/rest/TfSMConta/Conta/" + std::to_string(EmpresaId));
    ASSERT_EQ(contas.size(), 1u);
    auto det = lista("/datasnap/rest/TfSMConta/Conta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                     std::to_string(Inteiro(Campo(contas[0], "CONTA_ID"))));
    ASSERT_EQ(det.size(), 1u);
    EXPECT_EQ(Campo(det[0], "NOME"), "Conta Movimento");
    ASSERT_EQ(det[0]["Carteira"].size(), 1u);
    auto& c = det[0]["Carteira"][0];
    // Compared as text, so the leading zero of the wallet number must survive the round trip. The
    // "S" typed for the registered flag comes back as 1.
    EXPECT_EQ(Campo(c, "NUMERO"), "09");
    EXPECT_EQ(Inteiro(Campo(c, "REGISTRADA")), 1);
    EXPECT_EQ(Campo(c, "CONVENIO"), "7654321");
    ASSERT_EQ(c["FaixaNumeracao"].size(), 1u);
    EXPECT_EQ(Inteiro(Campo(c["FaixaNumeracao"][0], "FINAL")), 500);
    EXPECT_EQ(Campo(c["FaixaNumeracao"][0], "DESCRICAO"), "Faixa 2027");
    LiberaForm(l);
}

TEST_F(Cadastros, MovimentoContabilValidaNaOrdemEGravaValorBrutoADebito)
{
    // Real accounts are needed for the entry that is finally saved, so the default chart is loaded
    // first and then queried into the list that the loop walks.
    auto& plano = DmCadastro(DeclCadastro("Plano_Contas"));
    ASSERT_TRUE(plano.CarregaDadosDefault());
    plano.Consultar(0);
    std::vector<int> analiticas;
    auto& pc = plano.Lista();
    for (pc.first(); !pc.eof(); pc.next())
        if (pc.fieldByName("ANALITICA_TXT").asString() == "Sim")
            analiticas.push_back(static_cast<int>(pc.fieldByName("PLANO_CONTAS_ID").asInteger()));
    // Two different accounts are required: the first found becomes the debit and the second the
    // credit.
    ASSERT_GE(analiticas.size(), 2u);
    const std::string deb = std::to_string(analiticas[0]), cred = std::to_string(analiticas[1]);

    auto* l = new TfForListCadastro(DeclMovContabil());
    l->show();
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Movimento contábil");
        EXPECT_EQ(qobject_cast<TDateEdit*>(e.Editor("edDataLan"))->date(), Hoje());
        // Each row is one refused save, and together they fix the order value, debit, credit. Row
        // one has everything wrong and reports the value; row four lacks both accounts and reports
        // the debit. In row two the 999 is enough to get past the debit check, so the credit is
        // reported.
        struct {
            const char *valor, *debito, *credito, *mensagem;
        } casos[] = {{"0", "", "", "Valor inválido ou não informado."},
                     {"10", "999", "", "Conta Contábil - Crédito não informado."},
                     {"10", "", "999", "Conta Contábil - Débito não informado."},
                     {"10", "", "", "Conta Contábil - Débito não informado."}};
        for (const auto& c : casos) {
            // All three fields are rewritten each time because the form stays open and still holds
            // the previous row's input.
            Preenche(e.Editor("edValor"), c.valor);
            Preenche(e.Editor("FrContaContabDeb"), c.debito);
            Preenche(e.Editor("FrContaContabCred"), c.credito);
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), c.mensagem) << c.valor << " " << c.debito << " " << c.credito;
        }
        Preenche(e.Editor("FrContaContabDeb"), deb);
        Preenche(e.Editor("FrContaContabCred"), cred);
        Preenche(e.Editor("edValor"), "321.09");
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto movs = lista("/datasnap/rest/TfSMMovContabil/MovContabil/" + std::to_string(EmpresaId));
    ASSERT_EQ(movs.size(), 1u);
    // Typed with a decimal point, the value is returned by the server with a comma.
    EXPECT_EQ(Campo(movs[0], "VALOR"), "321,09");
    // The handler never fills in the nature or the type, so these two captions show the defaults
    // the entry was saved with.
    EXPECT_EQ(caption(Inteiro(Campo(movs[0], "NAT_VALOR_ID"))), "Valor bruto");
    EXPECT_EQ(caption(Inteiro(Campo(movs[0], "TIPO_LAN_CONTAB_ID"))), "Débito");
    LiberaForm(l);
}

TEST_F(Cadastros, EncerramentoPadroesERegrasEmOrdem)
{
    auto* l = new TfForListCadastro(DeclEncerramento());
    l->show();
    EXPECT_EQ(l->windowTitle(), "Listagem de Encerramento de Exercicio");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Encerramento de Exercicio");
        const QDate hoje = QDate::currentDate();
        EXPECT_EQ(qobject_cast<TDateEdit*>(e.Editor("Ed_DataGer"))->date(), hoje);
        // The period runs from the first of January to today: opened on 15 March 2027, the form
        // must propose 01/01/2027 to 15/03/2027.
        EXPECT_EQ(qobject_cast<TDateEdit*>(e.Editor("Ed_DataIni"))->date(), QDate(hoje.year(), 1, 1));
        EXPECT_EQ(qobject_cast<TDateEdit*>(e.Editor("Ed_DataFin"))->date(), hoje);
        struct {
            const char* editor;
            const char* mensagem;
        } casos[] = {{"FrGrupo_Encerramento", "Grupo de Encerramento inválido ou não informado."},
                     {"FrContas_Encerramento", "Conta de Encerramento inválido ou não informado."},
                     {"FrContas_Lucros", "Conta de Lucros inválido ou não informado."},
                     {"FrContas_Prejuizos", "Conta de Prejuizos inválido ou não informado."}};
        // Each turn saves first and fills in afterwards, so the message must name the first field
        // still empty. Turn one complains of the group, which then gets 999, and turn two moves on
        // to the closing account. After turn four no account is missing.
        for (const auto& c : casos) {
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), c.mensagem);
            Preenche(e.Editor(c.editor), "999");
        }
        // The date starts filled in, so its rule only shows once the field is cleared, and the
        // other fields must be filled by then or their messages would come first.
        qobject_cast<TDateEdit*>(e.Editor("Ed_DataIni"))->Limpar();
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Data Inicial inválido ou não informado.");
        e.nbiSair->Click();
    };
    l->Incluir();
    // Every save was refused and the form was left through nbiSair, so the server must hold no
    // closing.
    EXPECT_TRUE(lista("/datasnap/rest/TfSMEncerramento/Encerramento/" + std::to_string(EmpresaId)).empty());
    LiberaForm(l);
}

TEST_F(Cadastros, AvisosFinanceirosContamAReceberEAPagar)
{
    const auto hoje = Date::today().serial();
    // The last argument is the due date as an offset in days from today. An ASSERT inside a lambda
    // leaves only the lambda, so a failed call is reported but the test carries on.
    auto gera = [&](const TPerfilTitulos& p, int qtd, int parte, int venc) {
        auto r = TProxyServidor(p.classe).Chama(p.stem + "_GeradorMultiplos",
                                                {std::to_string(EmpresaId), std::to_string(qtd), "0",
                                                 std::to_string(hoje), std::to_string(hoje + venc), "10",
                                                 std::to_string(parte), "0", "0", "0", "0", "0", "0", "", ""});
        ASSERT_TRUE(RespostaBooleana(r));
    };
    // The four calls sit on the edges of the window: offsets 0 and 30 are in, 31 and -1 are out.
    // That leaves one receivable and two payables, the 3 in the caption.
    gera(PerfilTitulosReceber(), 1, cliente, 0);     // due today
    gera(PerfilTitulosReceber(), 1, cliente, 31);    // outside the 30 days
    gera(PerfilTitulosPagar(), 2, fornecedor, 30);   // due in exactly 30 days
    gera(PerfilTitulosPagar(), 1, fornecedor, -1);   // overdue: not a reminder
    // The dismissal flag is global. It is cleared here so the window can appear, and again at the
    // end so that later tests are not left with reminders turned off.
    AvisoFinanceiroDispensado = false;
    auto* j = MostraAvisosFinanceiros();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->lvItemsRec->topLevelItemCount(), 1);
    EXPECT_EQ(j->lvItemsPag->topLevelItemCount(), 2);
    EXPECT_EQ(j->windowTitle(), "3 Lembretes Ativos");
    EXPECT_EQ(j->lvItemsRec->headerItem()->text(1), "Cliente");
    EXPECT_EQ(j->lvItemsPag->headerItem()->text(1), "Fornecedor");
    EXPECT_EQ(j->lvItemsRec->topLevelItem(0)->text(2), "10,00");   // money in the Brazilian format
    // One click both sets the flag and hides the window. While the flag is set, the next request
    // for the window returns null.
    j->Cb_ExibeProxInicializacao->click();
    EXPECT_TRUE(AvisoFinanceiroDispensado);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(MostraAvisosFinanceiros(), nullptr);
    AvisoFinanceiroDispensado = false;
    delete j;
}
