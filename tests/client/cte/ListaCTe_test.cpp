// The CT-e list against the real server: the items offered for each status
// letter of the focused row, the delete of a mixed selection (emitted,
// cancelled, in-use and denied CT-e are skipped), the numbering check before a new
// CT-e with its first-number wizard, and the export without a selection.
#include "tests/client/cte/BaseCTeTeste.h"

#include <QApplication>

#include <cstdlib>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "client/cte/uForEditCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uNumeracaoCTe.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// Each test builds its CT-e rows through the fixture, opens a real TfForListCTe over the shared
// data module and checks the buttons, the dialogs and the database. Rows and their letters have to
// be in place before the list opens, and a row has to be focused before its buttons are read. The
// fixture's dialogos supplies the scripted answers, records the messages and, through
// aoExibirForm, takes the place of modal screens. Static hooks of the list do the same for picking
// and opening folders.
class ListaCTe : public BaseCTeTeste {
protected:
    void TearDown() override
    {
        // The list was built over the fixture's data module, so it goes before the base class
        // tears down. Deleting a null pointer does nothing, so a test may also delete the list
        // itself, provided it sets the pointer back to null.
        delete lista;
        lista = nullptr;
        // This pointer is global, not a member: left set, it would carry a deleted screen into the
        // next test.
        delete fForEditCTe;
        fForEditCTe = nullptr;
        BaseCTeTeste::TearDown();
    }

    void abreLista()
    {
        // The list gets a plain pointer and the fixture keeps dm. Tests read the dataset right
        // after this call, so the rows are loaded by the time Show() returns.
        lista = new TfForListCTe(dm.get());
        lista->Show();
    }

    // Selects the list row of the CT-e (only it).
    void focaliza(int cteId)
    {
        // The search runs over the dataset, not the grid. Record numbers start at 1 and grid rows
        // at 0: with i = 2, record 3 is read and grid row 2 is selected.
        auto& t = *dm->FDMemTableDados;
        for (int i = 0; i < t.rawRowCount(); ++i) {
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, "CONHECIMENTO_ID") == cteId) {
                lista->fFrDbGrid->GridDBView->selecionaLinha(i);
                // The buttons take their state in the idle handler. Calling it directly updates
                // them without waiting for the event loop.
                lista->ApplicationEventsIdle();
                return;
            }
        }
        // FAIL() leaves only this helper; the calling test records the failure and goes on with
        // its next lines.
        FAIL() << "CT-e " << cteId << " not in the list";
    }

    TfForListCTe* lista = nullptr;
};

} // namespace

TEST_F(ListaCTe, ItensPorLetraEExclusaoDeSelecaoMista)
{
    struct Caso {
        // An empty letter stands for a CT-e that has no number yet. The flags are the expected
        // state of the buttons, except editar, which picks a caption.
        std::string letra;
        bool editar, deletar, emitir, dacte, cancelar, impCanc, email, averbacao, derivados;
    };
    // Compare "A" with "S": both print, send by e-mail and register the insurance, but only "A"
    // can be cancelled or give rise to a complementary or substitute CT-e. "C" loses the insurance
    // and gains the printing of the cancellation event.
    const std::vector<Caso> casos = {
        {"", true, true, true, false, false, false, false, false, false},
        {"A", false, false, false, true, true, false, true, true, true},
        {"S", false, false, false, true, false, false, true, true, false},
        {"C", false, false, false, true, false, true, true, false, false},
        {"U", false, false, false, false, false, false, false, false, false},
        // Denied: never emitted again, never deleted.
        {"G", false, false, false, false, false, false, false, false, false},
    };
    std::vector<int> ids;
    for (const auto& c : casos) {
        // ids[i] belongs to casos[i] throughout the test, so both must keep the same order.
        ids.push_back(novoCTe());
        if (!c.letra.empty()) poeLetra(ids.back(), c.letra);
    }
    abreLista();
    // Fatal on purpose: with a row missing, the checks below would run against the wrong CT-e.
    ASSERT_EQ(dm->FDMemTableDados->recordCount(), static_cast<int>(casos.size())) << dialogos.resumo();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE("letra '" + c.letra + "'");
        focaliza(ids[i]);
        EXPECT_EQ(lista->LetraAtual(), c.letra);
        // A CT-e that can't be edited keeps the button enabled and changes its caption, so the
        // user can still open it to read.
        EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), c.editar ? "Editar" : "Visualizar");
        EXPECT_TRUE(lista->nbiEdit->isEnabled());
        EXPECT_EQ(lista->nbiDel->isEnabled(), c.deletar);
        EXPECT_EQ(lista->nbiEmitir->isEnabled(), c.emitir);
        EXPECT_EQ(lista->nbiImpDacte->isEnabled(), c.dacte);
        EXPECT_EQ(lista->nbiCancelar->isEnabled(), c.cancelar);
        EXPECT_EQ(lista->nbiImpEveCanc->isEnabled(), c.impCanc);
        EXPECT_EQ(lista->nbiEmail->isEnabled(), c.email);
        EXPECT_EQ(lista->nbiAverbacao->isEnabled(), c.averbacao);
        // Only a number in use is asked about at the authority.
        EXPECT_EQ(lista->nbiConsultar->isEnabled(), c.letra == "U");
        EXPECT_TRUE(lista->nbiPendentes->isEnabled());
        // Both derived kinds follow one flag: they are offered only on an authorised CT-e.
        for (auto* d : {lista->nbiIncCTeComplementar, lista->nbiIncCTeSubstituicao})
            EXPECT_EQ(d->isEnabled(), c.derivados);
        EXPECT_TRUE(lista->nbiExpArqXML->isEnabled());
        EXPECT_TRUE(lista->nbiIncDup->isEnabled());
    }
    // isHidden() tells an explicit hide from a button that is merely not on screen because its
    // window isn't shown.
    EXPECT_TRUE(lista->nbiIncCTeAnulacao->isHidden());
    // The screen as the user sees it (kept for review when asked).
    if (const char* pasta = std::getenv("TRANDOR_CAPTURAS")) {
        // Runs only when TRANDOR_CAPTURAS names a folder. The fixed size keeps pictures
        // comparable, and the pending events must run before grab() so that the layout and
        // painting are done.
        lista->resize(1200, 650);
        lista->show();
        QApplication::processEvents();
        EXPECT_TRUE(lista->grab().save(QString(pasta) + "/lista_cte.png"));
        lista->hide();
    }
    EXPECT_EQ(lista->nbiIncDup->Caption().toStdString(), "Clonar");

    // Every row selected, the focused one editable: only the one without a number goes.
    for (int i = 0; i < dm->FDMemTableDados->rawRowCount(); ++i)
        lista->fFrDbGrid->GridDBView->selecionaLinha(i, true);
    // One answer is enough: the question is asked once for the whole selection, not once per row.
    dialogos.respostas = {mrYes};
    lista->Deletar();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja realmente excluir o(s) registro(s) selecionado(s)?"));
    // Rows that can't be deleted are passed over without an error, even though they were part of
    // the selection.
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(dm->FDMemTableDados->recordCount(), 5);   // A, S, C, U, G
    // Counts in the database itself, so a row that only vanished from the screen would not pass.
    // sql() gives text, hence "0" and "1".
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CONHECIMENTO WHERE CONHECIMENTO_ID = " + std::to_string(ids[i])),
                  casos[i].letra.empty() ? "0" : "1")
            << "letra '" << casos[i].letra << "'";
}

TEST_F(ListaCTe, ListaVaziaDesligaTudo)
{
    abreLista();
    // With no row to focus, focaliza() can't be used, so the idle handler is called on its own.
    lista->ApplicationEventsIdle();
    EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), "Visualizar");
    for (auto* i : {lista->nbiEdit, lista->nbiDel, lista->nbiIncDup, lista->nbiEmitir, lista->nbiConsultar, lista->nbiImpDacte,
                    lista->nbiCancelar, lista->nbiImpEveCanc, lista->nbiEmail, lista->nbiExpArqXML,
                    lista->nbiAverbacao, lista->nbiIncCTeComplementar})
        EXPECT_FALSE(i->isEnabled()) << i->objectName().toStdString();
    // Importing needs no existing row, so it stays available on an empty list.
    EXPECT_TRUE(lista->nbiImpArqXML->isEnabled());
}

TEST_F(ListaCTe, NumeracaoAntesDeIncluir)
{
    struct Caso {
        std::string nome;
        int opcao;                    // -1: the wizard is cancelled
        int ultimo;
        std::vector<int> respostas;   // answers to the cancel question
        std::string primeiroLivre;    // number stored as available ("" none)
        bool abreEdicao;
    };
    const std::vector<Caso> casos = {
        {"do início", 0, 0, {}, "1", true},
        {"depois do último informado", 1, 1234, {}, "1235", true},
        {"cancelado: Não mantém, Sim desiste", -1, 0, {mrNo, mrYes}, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case must start with no numbers for the company; with numbers left from the case
        // before, the wizard would not come up.
        executa("DELETE FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = " + std::to_string(EmpresaId));
        // The recorded messages are emptied too, or the numbering message of one case could be
        // found in another.
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        dialogos.respostas.assign(c.respostas.begin(), c.respostas.end());
        int assistentes = 0, edicoes = 0;
        bool ficouAberto = false;
        // Called in place of showing a modal screen; the value returned is the result the caller
        // sees.
        dialogos.aoExibirForm = [&](QDialog& f) {
            if (auto* w = qobject_cast<TfForEditCTeConfigNum*>(&f)) {
                ++assistentes;
                // The last number used can be typed only after the second option is chosen, which
                // the check after SetItemIndex confirms.
                EXPECT_FALSE(w->Ed_UltimoNumero->isEnabled());
                if (c.opcao < 0) {
                    w->Cancelar();   // No: stays open
                    // A dialog that hasn't been closed also has the result Rejected, so the result
                    // alone proves little. One answer left out of two shows that the question was
                    // asked once and the "No" was used up.
                    ficouAberto = w->result() == QDialog::Rejected && !w->bConfigurou && dialogos.respostas.size() == 1;
                    w->Cancelar();   // Yes: gives up
                    return w->result();
                }
                w->RgOpcao->SetItemIndex(c.opcao);
                EXPECT_EQ(w->Ed_UltimoNumero->isEnabled(), c.opcao == 1);
                // With 1234 as the last number used, the first one stored is 1235; the option that
                // starts from the beginning stores 1.
                if (c.opcao == 1) w->Ed_UltimoNumero->setValue(c.ultimo);
                w->Finalizar();
                return w->result();
            }
            // The edit screen is only counted and then rejected, so no CT-e is saved in this test.
            if (qobject_cast<TfForEditCTe*>(&f)) ++edicoes;
            return static_cast<int>(QDialog::Rejected);
        };
        abreLista();
        lista->Incluir();
        EXPECT_EQ(assistentes, 1);
        EXPECT_EQ(edicoes, c.abreEdicao ? 1 : 0) << dialogos.resumo();
        if (c.opcao < 0) EXPECT_TRUE(ficouAberto);
        // The message is expected exactly when the edit screen doesn't open: the comparison covers
        // both its presence and its absence.
        EXPECT_EQ(dialogos.viuMensagem("O sistema não conseguiu gerar uma numeração para o CT-e."), !c.abreEdicao);
        // Number and status are read joined, as in "1235D". The rejected edit leaves the number
        // available, and a cancelled wizard leaves no row, read as an empty text.
        EXPECT_EQ(sql("SELECT NUMERO || C_STATUS FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = " +
                      std::to_string(EmpresaId)),
                  c.primeiroLivre.empty() ? "" : c.primeiroLivre + "D");
        // With the pool configured the next include asks nothing.
        if (c.abreEdicao) {
            lista->Incluir();
            // The counters run on from the first include: the wizard stays at 1 while the edit
            // screen goes from 1 to 2.
            EXPECT_EQ(assistentes, 1);
            EXPECT_EQ(edicoes, 2);
        }
        // The next case opens a new list over the same data module; the null also keeps TearDown
        // from deleting this one again.
        delete lista;
        lista = nullptr;
    }
}

TEST_F(ListaCTe, ExportacaoSemSelecaoNaoEscreve)
{
    novoCTe();
    abreLista();
    // Drops whatever row the opening may have selected.
    lista->fFrDbGrid->GridDBView->tabela()->clearSelection();
    int pastas = 0;
    // Counts the requests for a folder; the empty text it returns means that none was chosen.
    TfForListCTe::EscolhePasta = [&](const std::string&) {
        ++pastas;
        return std::string();
    };
    lista->nbiExpArqXMLClick();
    EXPECT_TRUE(dialogos.viuMensagem("Exportação de XML\r\nNenhum CT-e foi selecionado"));
    // The selection is checked first, so the user isn't asked for a folder when there is nothing
    // to export.
    EXPECT_EQ(pastas, 0);
    // With a row but no folder chosen.
    lista->fFrDbGrid->GridDBView->selecionaLinha(0);
    lista->nbiExpArqXMLClick();
    EXPECT_EQ(pastas, 1);
    EXPECT_TRUE(dialogos.viuMensagem("Exportação de XML\r\nNenhuma pasta foi selecionada"));
    EXPECT_TRUE(std::filesystem::is_directory(DirExportacoes / "Conhecimentos" / "XML"));
    // The default export folder exists after both refusals, but no file was written to it.
    EXPECT_TRUE(std::filesystem::is_empty(DirExportacoes / "Conhecimentos" / "XML"));
}

TEST_F(ListaCTe, AverbacaoDeCTeSemSeguradora)
{
    const int id = novoCTe();
    poeLetra(id, "A");
    executa("UPDATE CONHECIMENTO_NUM SET CHAVE_ACESSO = '" + cte_teste::ChaveNFe(7) + "' WHERE CONHECIMENTO_ID = " +
            std::to_string(id));
    abreLista();
    focaliza(id);
    ASSERT_TRUE(lista->nbiAverbacao->isEnabled());
    lista->nbiAverbacao->Click();
    EXPECT_TRUE(dialogos.viuMensagem("Registro de averbação gravado com sucesso")) << dialogos.resumo();
    // In SQL, joining a null gives null for the whole text. COALESCE turns the missing policy into
    // an empty text, so the expected value is the key followed by a bare "|".
    EXPECT_EQ(sql("SELECT CHAVE || '|' || COALESCE(APOLICE, '') FROM AVERBACAO WHERE EMPRESAS_ID = " +
                  std::to_string(EmpresaId)),
              cte_teste::ChaveNFe(7) + "|");
}

TEST_F(ListaCTe, ExportaXMLDoAutorizadoEDoCancelamento)
{
    const std::string chave = importaAutorizado(5501);
    // The cancellation refers to the key of the CT-e, which therefore has to be imported first.
    ASSERT_TRUE(ComoBoolTeste(fClientModule->GetProxy("TfSMCTe")->Chama(
        "ImportaEvento", {std::to_string(EmpresaId), cte_teste::Cancelamento(chave)})));
    const int id = std::stoi(sql("SELECT CONHECIMENTO_ID FROM CONHECIMENTO_NUM WHERE CHAVE_ACESSO = '" + chave + "'"));
    abreLista();
    // The imported CT-e was issued long before the last 30 days: no period.
    lista->FrDataIniFin->edIni->Limpar();
    lista->FrDataIniFin->edFin->Limpar();
    // Clearing the dates changes nothing until the filter runs again, and focaliza() needs the row
    // in the list.
    lista->Bt_FiltrarClick();
    focaliza(id);
    const auto pasta = home.path() / "exportados";
    std::filesystem::create_directories(pasta);
    std::string inicio;
    // Keeps the folder the chooser was told to start from, checked below against the default
    // export folder, and answers with another one.
    TfForListCTe::EscolhePasta = [&](const std::string& i) {
        inicio = i;
        return pasta.string();
    };
    std::string aberta;
    TfForListCTe::AbrePasta = [&](const std::string& p) { aberta = p; };
    // Yes to the final question is what leads to AbrePasta.
    dialogos.respostas = {mrYes};
    lista->nbiExpArqXMLClick();
    EXPECT_EQ(inicio, DirExportacoes.string());
    EXPECT_TRUE(dialogos.viuMensagem("Exportação concluída. Deseja abrir a pasta?")) << dialogos.resumo();
    // The export builds its own subfolders under the chosen folder and opens the innermost one,
    // not the folder picked.
    const auto xml = pasta / "Conhecimentos" / "XML";
    EXPECT_EQ(aberta, xml.string());
    EXPECT_TRUE(std::filesystem::exists(xml / ("5501_" + chave + ".xml"))) << dialogos.resumo();
    // The event's file name isn't known beforehand, so it is read from the stored XML with status
    // 'C'. The export puts the CT-e number before it and files it under Cancelamentos.
    const std::string nomeEvento = sql("SELECT X.ARQ_NOME FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON "
                                       "N.CONHECIMENTO_NUM_ID = X.CONHECIMENTO_NUM_ID WHERE N.CHAVE_ACESSO = '" +
                                       chave + "' AND X.C_STATUS_XML = 'C'");
    ASSERT_EQ(nomeEvento.substr(nomeEvento.size() - 4), ".xml");
    EXPECT_TRUE(std::filesystem::exists(xml / "Cancelamentos" / ("5501_" + nomeEvento)));
}

// The list as the picker of a manifest's CT-e (and of the events of a CT-e):
// only authorised CT-e are offered, never a cancelled or unnumbered one; a
// click on the first row chooses it.
TEST_F(ListaCTe, PickerDeAutorizadosOfereceSoAutorizadosEUmCliqueEscolhe)
{
    const int autorizado = novoCTe(), cancelado = novoCTe(), semNumero = novoCTe();
    poeLetra(autorizado, "A");
    poeLetra(cancelado, "C");
    lista = new TfForListCTe(dm.get());
    // abreLista() isn't used here because the picker's options and filter have to be set before
    // the list is shown.
    lista->HabilitaCheckSelecao = true;
    lista->HabilitaMultiSelecao = true;
    lista->SomenteAutorizados();
    lista->nbiSelec->show();
    lista->show();
    QApplication::processEvents();
    auto* t = lista->fFrDbGrid->GridDBView->tabela();
    // Three CT-e exist and one passes the filter, so the click below can only land on the
    // authorised one.
    ASSERT_EQ(t->model()->rowCount(), 1);
    EXPECT_EQ(cte_campos::Int(*dm->FDMemTableDados, "CONHECIMENTO_ID"), autorizado);
    EXPECT_FALSE(lista->Rg_Status->isEnabled()) << "the picker's filter stays on the authorised";
    (void)cancelado;
    (void)semNumero;
    // A hidden column has no visible rectangle, so the click needs the first column that is shown.
    int coluna = 0;
    while (coluna < t->model()->columnCount() && t->isColumnHidden(coluna)) ++coluna;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, coluna)).center());
    QApplication::processEvents();
    QTest::mouseClick(lista->nbiSelec, Qt::LeftButton);
    EXPECT_EQ(lista->Acao, trandor::acaoSelec) << dialogos.resumo();
    // The choice holds just the one id, even with multiple selection turned on.
    EXPECT_EQ(lista->fFrDbGrid->IdSelec(), (trandor::TResultArray{autorizado}));
}

// Layout 4.00 carries no payment form: the DACTE printed again from the
// stored XML shows the form the CT-e was entered with, not "Pago".
TEST_F(ListaCTe, DACTEDoXMLGuardadoMostraAFormaDePagamentoDoCTe)
{
    const std::string chave = importaAutorizado(5502);
    const std::string id = sql("SELECT CONHECIMENTO_ID FROM CONHECIMENTO_NUM WHERE CHAVE_ACESSO = '" + chave + "'");
    ASSERT_FALSE(id.empty());
    // The stored XML is left as it is; only the invoice row changes, so the expected text can't
    // come from the document.
    executa("UPDATE FATURA SET ITEMSCOMBO_ID_FORMA_PGTO = (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
            "'CTe_FormaPagto' AND CAPTION = 'A pagar') WHERE CONHECIMENTO_ID = " + id);
    dm->SetFontes(nullptr);   // the program's look-ups: the server's items
    std::string forPag;
    // Stands in for the preview and reads the field from the data prepared for printing. If
    // printing never got this far, forPag would stay empty and the check would fail.
    dm->DACTE().Saidas.preview = [&](auto&, auto&, const std::string&) {
        forPag = cte_campos::Txt(dm->DACTE().Dados().cdsIdentificacao, "forPag");
    };
    abreLista();
    // The imported CT-e was issued long before the last 30 days: no period.
    lista->FrDataIniFin->edIni->Limpar();
    lista->FrDataIniFin->edFin->Limpar();
    lista->Bt_FiltrarClick();
    focaliza(std::stoi(id));
    QTest::mouseClick(lista->nbiImpDacte, Qt::LeftButton);
    // The item's caption is "A pagar"; the printed form has its own spelling, with a capital P.
    EXPECT_EQ(forPag, "A Pagar") << dialogos.resumo();
}

// The server gone while the list is open: a new filter says the server is
// out of reach, once, and the list keeps the rows it showed.
TEST_F(ListaCTe, ServidorForaDoArMantemALista)
{
    novoCTe();
    novoCTe();
    abreLista();
    ASSERT_EQ(dm->FDMemTableDados->recordCount(), 2) << dialogos.resumo();
    // Stopped only after the rows have loaded, so there is something on screen to keep.
    desligaServidor();
    lista->Bt_FiltrarClick();
    // Fatal because the next line reads the first message. The exact count also rules out a second
    // warning for the same failure.
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens[0].texto, "Servidor fora do ar ou inacessível: verifique a rede e tente de novo.");
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_TRUE(dm->FDMemTableDados->active());
    EXPECT_EQ(dm->FDMemTableDados->recordCount(), 2);
    // The dataset keeping its rows isn't enough: the grid must still show them.
    EXPECT_EQ(lista->fFrDbGrid->GridDBView->linhasVisiveis(), 2);
}
