// The CT-e OS list against the real server: per status letter of the
// focused row the items offered, the edit caption and the row colour; the
// delete of a mixed selection (emitted, cancelled and in-use CT-e OS are
// skipped); the first-number wizard of the CT-e OS before a new one, with
// the CT-e pool left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>

#include <cstdlib>

#include "client/cte/uLeituraCampos.h"
#include "client/cte/uDmCTeNum.h"
#include "fiscal/cte/FiscCTeConfiguracoes.h"
#include "fiscal/cte/FiscCTe.h"
#include "client/cte/uInutilizacaoCTe.h"
#include "client/cte/uNumeracaoCTe.h"
#include "client/framework/uFrDbGrid.h"
#include <QPlainTextEdit>
#include "client/framework/uEditores.h"
#include "client/framework/uGridDBView.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/mdfe_cteos/uDBGridCTeOS.h"
#include "client/mdfe_cteos/uForListCTeOS.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/mdfe_cteos/CTeOSTeste.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;
using Json = nlohmann::ordered_json;

namespace {

// Runs the CT-e OS list screen on a data module that talks to the real server, and compares what
// the screen offers with the rows each test seeds. A test first saves documents or pool numbers by
// REST or SQL, then opens the list, focuses or selects rows and calls the screen's own methods.
// Opening a document for editing lands in a recorded vector instead of a screen, and dialogs are
// answered through the scripted replies of the base fixture. Rows must be seeded before the list
// is opened, since the tests never reload it.
class ListaCTeOS : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
        // The highest id is taken as the company just posted, which holds while ids grow and
        // nothing else inserts companies in between.
        EmpresaId = std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
        dm = std::make_unique<TfDmCTeOS>();
        dm->SetFontes(&fontes);
        // The hook is static and captures this fixture, so it outlives the test unless TearDown
        // empties it.
        TfForListCTeOS::AbreEdicaoCTeOS = [this](int id, bool somenteLeitura) {
            edicoes.push_back({id, somenteLeitura});
        };
    }
    void TearDown() override
    {
        // The list was built on the raw pointer of dm, so it goes before dm is reset. Deleting a
        // null list is harmless for tests that already freed theirs.
        delete lista;
        lista = nullptr;
        TfForListCTeOS::AbreEdicaoCTeOS = {};
        dm.reset();
        ClienteTeste::TearDown();
    }

    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }

    // Key 0 asks the server for a new document. The reply is an array whose first element carries
    // the new key as text, hence the stoi.
    int novoCTeOS()
    {
        Json c{{"CONHECIMENTO_OS_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"SERIE", "1"}, {"VAL_TOTPREST", "800,00"}};
        auto r = srv->post("/datasnap/rest/TfSMCTeOS/CTeOS", c.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(Json::parse(r->body).at(0).at("CONHECIMENTO_OS_ID").get<std::string>());
    }
    void poeLetra(int id, const std::string& letra)
    {
        // The counter is static and incremented before use, so the first row gets 11, the next 12,
        // and no two calls in one run share a number.
        static int numero = 10;
        sql("INSERT INTO CONHECIMENTO_NUM_OS (CONHECIMENTO_NUM_OS_ID, EMPRESAS_ID, CONHECIMENTO_OS_ID, NUMERO, "
            "C_STATUS) VALUES (0, " + std::to_string(EmpresaId) + ", " + std::to_string(id) + ", " +
                std::to_string(++numero) + ", '" + letra + "')",
            false);
    }
    // Returns the zero-based row of a document, or -1. The search moves the cursor of the dataset,
    // leaving it on the row found, or on the last one tried when there is no match.
    int linhaDe(int id)
    {
        auto& t = *dm->FDMemTableDados;
        for (int i = 0; i < t.rawRowCount(); ++i) {
            // Record numbers start at 1 while grid rows start at 0, so row 0 is record 1.
            t.setRecNo(i + 1);
            if (cte_campos::Int(t, "CONHECIMENTO_OS_ID") == id)
                return i;
        }
        return -1;
    }
    void focaliza(int id)
    {
        const int i = linhaDe(id);
        // A fatal assertion in a helper leaves just the helper: the calling test goes on, with the
        // failure recorded.
        ASSERT_GE(i, 0) << "CT-e OS " << id << " not in the list";
        lista->fFrDbGrid->GridDBView->selecionaLinha(i);
        // The idle handler is called by hand because the test runs no event loop that would fall
        // idle. The buttons are read right after it.
        lista->ApplicationEventsIdle();
    }
    // The pointer is overwritten, so a test that opens the list twice has to delete the first one
    // itself.
    void abreLista()
    {
        lista = new TfForListCTeOS(dm.get());
        lista->Show();
    }

    TFontesCTeOSTeste fontes;
    std::unique_ptr<TfDmCTeOS> dm;
    TfForListCTeOS* lista = nullptr;
    // One entry for each request to open a document: its id and whether it was read-only.
    std::vector<std::pair<int, bool>> edicoes;
};

} // namespace

TEST_F(ListaCTeOS, ItensCoresEExclusaoPorLetra)
{
    // One status letter with the state expected of each button. An empty letter stands for a
    // document with no row in the number pool, and an empty colour for a row without a style.
    struct Caso {
        std::string letra;
        bool editar, deletar, emitir, dacte, cancelar, impCanc, email;
        std::optional<TEstiloLinha> cor;
    };
    const std::vector<Caso> casos = {
        {"", true, true, true, false, false, false, false, std::nullopt},
        {"D", true, true, true, false, false, false, false, TEstiloLinha::Azul},
        {"A", false, false, false, true, true, false, true, TEstiloLinha::VerdeLime},
        {"S", false, false, false, true, false, false, true, TEstiloLinha::Cinza},
        {"C", false, false, false, true, false, true, true, TEstiloLinha::Vermelho},
        {"U", false, false, false, false, false, false, false, std::nullopt},
        // Denied: never emitted again, never deleted, a colour of its own.
        {"G", false, false, false, false, false, false, false, TEstiloLinha::Roxo},
    };
    // Kept parallel to casos: ids[i] is the document carrying casos[i].letra, and both loops below
    // rely on it.
    std::vector<int> ids;
    for (const auto& c : casos) {
        ids.push_back(novoCTeOS());
        if (!c.letra.empty()) poeLetra(ids.back(), c.letra);
    }
    abreLista();
    ASSERT_EQ(dm->FDMemTableDados->recordCount(), static_cast<int>(casos.size())) << dialogos.resumo();
    EXPECT_EQ(lista->windowTitle().toStdString(), "Listagem de Conhecimento de Transporte Eletrônico - OS");
    EXPECT_EQ(lista->nbiImpEveCanc->Caption().toStdString(), "Imprimir Cancelamento");
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE("letra '" + c.letra + "'");
        focaliza(ids[i]);
        // Checked ahead of the buttons, so a focus that went to the wrong row shows up as such and
        // not as a series of wrong button states.
        EXPECT_EQ(lista->LetraAtual(), c.letra);
        EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), c.editar ? "Editar" : "Visualizar");
        EXPECT_EQ(lista->nbiDel->isEnabled(), c.deletar);
        EXPECT_EQ(lista->nbiEmitir->isEnabled(), c.emitir);
        EXPECT_EQ(lista->nbiImpDacte->isEnabled(), c.dacte);
        EXPECT_EQ(lista->nbiCancelar->isEnabled(), c.cancelar);
        EXPECT_EQ(lista->nbiImpEveCanc->isEnabled(), c.impCanc);
        EXPECT_EQ(lista->nbiEmail->isEnabled(), c.email);
        EXPECT_TRUE(lista->nbiExpArqXML->isEnabled());
        // Only a number in use is asked about at the authority.
        EXPECT_EQ(lista->nbiConsultar->isEnabled(), c.letra == "U");
        EXPECT_TRUE(lista->nbiPendentes->isEnabled());
        // The style is asked for by row index, not by id, so the row is looked up again.
        const auto estilo = lista->DbGridCTeOS()->ColunaGetContentStyle(linhaDe(ids[i]));
        // The fatal check comes before the dereference below, since reading an empty optional is
        // undefined. GoogleTest's macros are built to sit in an if without braces.
        if (c.cor)
            ASSERT_TRUE(estilo.has_value()) << "no colour";
        if (c.cor)
            EXPECT_EQ(estilo->first, *CorDoEstilo(*c.cor));
        else
            EXPECT_FALSE(estilo.has_value());
        // Opening: a never-emitted CT-e OS for editing, the others read-only.
        edicoes.clear();
        lista->Editar();
        ASSERT_EQ(edicoes.size(), 1u);
        // The flag is the reverse of editar: letter D expects {id, false}, letter A expects {id,
        // true}.
        EXPECT_EQ(edicoes[0], std::make_pair(ids[i], !c.editar));
    }
    EXPECT_EQ(lista->nbiIncDup->Caption().toStdString(), "Clonar");
    // The screenshot is optional: without the variable the list is not shown as a window here, and
    // the checks above are the same either way.
    if (const char* pasta = std::getenv("TRANDOR_CAPTURAS")) {
        lista->resize(1200, 650);
        lista->show();
        QApplication::processEvents();
        EXPECT_TRUE(lista->grab().save(QString(pasta) + "/lista_cteos.png"));
        lista->hide();
    }

    // Every row selected: only those without a number or with a released one go.
    for (int i = 0; i < dm->FDMemTableDados->rawRowCount(); ++i)
        lista->fFrDbGrid->GridDBView->selecionaLinha(i, true);
    // The reply has to be in place before Deletar, which asks for confirmation while it runs.
    dialogos.respostas = {mrYes};
    lista->Deletar();
    EXPECT_TRUE(dialogos.viuMensagem("Deseja realmente excluir o(s) registro(s) selecionado(s)?"));
    // Counted in the table and not in the grid, so a row that merely vanished from the screen
    // would not pass. The documents with no letter and with D give 0, the other five give 1.
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CONHECIMENTO_OS WHERE CONHECIMENTO_OS_ID = " + std::to_string(ids[i])),
                  casos[i].deletar ? "0" : "1")
            << "letra '" << casos[i].letra << "'";
}

TEST_F(ListaCTeOS, ListaVaziaDesligaTudo)
{
    abreLista();
    lista->ApplicationEventsIdle();
    // With no focused row the edit button falls back to the read-only caption, the same one an
    // emitted document gets.
    EXPECT_EQ(lista->nbiEdit->Caption().toStdString(), "Visualizar");
    for (auto* i : {lista->nbiDel, lista->nbiEmitir, lista->nbiConsultar, lista->nbiImpDacte, lista->nbiCancelar,
                    lista->nbiImpEveCanc, lista->nbiEmail, lista->nbiExpArqXML})
        EXPECT_FALSE(i->isEnabled()) << i->objectName().toStdString();
}

TEST_F(ListaCTeOS, NumeracaoDoCTeOSAntesDeIncluir)
{
    struct Caso {
        std::string nome;
        int opcao;   // -1: the wizard is cancelled
        int ultimo;
        // Empty means that no number is reserved and no editor opens. A last number of 77 makes 78
        // the first free one.
        std::string primeiroLivre;
    };
    const std::vector<Caso> casos = {
        {"cancelado", -1, 0, ""},
        {"depois do último informado", 1, 77, "78"},
    };
    // The company already issues CT-e: its CT-e pool is not touched.
    sql("INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, NUMERO, C_STATUS) VALUES (0, " +
            std::to_string(EmpresaId) + ", 500, 'D')",
        false);
    // The cancelled case has to run first: it expects an empty pool, and the second case leaves
    // number 78 there for the same company.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        edicoes.clear();
        dialogos.mensagens.clear();
        dialogos.respostas = {mrYes};   // the cancel question: give up
        std::string titulo;
        // Stands in for showing a dialog: it fills in the wizard, closes it and hands back its
        // result. It captures locals of this pass by reference, so it is set anew in each pass.
        dialogos.aoExibirForm = [&](QDialog& f) {
            if (auto* w = qobject_cast<TfForEditCTeConfigNum*>(&f)) {
                titulo = w->Titulo->text().toStdString();
                if (c.opcao < 0) {
                    w->Cancelar();
                    return w->result();
                }
                w->RgOpcao->SetItemIndex(c.opcao);
                w->Ed_UltimoNumero->setValue(c.ultimo);
                w->Finalizar();
                return w->result();
            }
            // A dialog the test does not expect is rejected, so it cannot wait for a user.
            return static_cast<int>(QDialog::Rejected);
        };
        abreLista();
        lista->Incluir();
        EXPECT_EQ(titulo, "Configuração Numeração CT-e OS");
        EXPECT_EQ(edicoes.size(), c.primeiroLivre.empty() ? 0u : 1u);
        EXPECT_EQ(dialogos.viuMensagem("O sistema não conseguiu gerar uma numeração para o CT-e."),
                  c.primeiroLivre.empty());
        // Number and status are joined into one text, so 78 with status D reads 78D. The cancelled
        // case expects the empty text of a query without rows.
        EXPECT_EQ(sql("SELECT NUMERO || C_STATUS FROM CONHECIMENTO_NUM_OS WHERE EMPRESAS_ID = " +
                      std::to_string(EmpresaId)),
                  c.primeiroLivre.empty() ? "" : c.primeiroLivre + "D");
        delete lista;
        // Cleared so that TearDown does not delete the same list again.
        lista = nullptr;
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = " + std::to_string(EmpresaId)), "1");
}

TEST_F(ListaCTeOS, GerenciamentoDaNumeracaoDoCTeOS)
{
    // The CT-e OS pool, apart from the CT-e's.
    for (const auto& [numero, letra] : {std::pair{10, "A"}, std::pair{11, "D"}})
        sql("INSERT INTO CONHECIMENTO_NUM_OS (CONHECIMENTO_NUM_OS_ID, EMPRESAS_ID, NUMERO, C_STATUS) VALUES (0, " +
                std::to_string(EmpresaId) + ", " + std::to_string(numero) + ", '" + letra + "')",
            false);
    sql("INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, NUMERO, C_STATUS) VALUES (0, " +
            std::to_string(EmpresaId) + ", 500, 'D')",
        false);
    // The module's configuration as the program makes it for the CT-e OS: layout 4.00.
    TfDmCTeNum pool(
        *dm, NumeracaoCTeOS(),
        [this] {
            // Set in the callback, so the version is put on the configuration whenever the pool
            // runs it.
            dm->FiscCTe().Configuracoes().Geral().SetVersaoDF(fisc::cte::TVersaoCTe::ve400);
            return true;
        },
        [] { return true; });
    ASSERT_TRUE(pool.ConsultarCTe(0));
    auto& t = *pool.FDMemTableCTeNum;
    // Two rows are the numbers 10 and 11. The CT-e row with 500 would change the count if the
    // pools were mixed.
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_NE(t.findField("CONHECIMENTO_NUM_OS_ID"), nullptr);

    TfForListCTeGerenciamento l(&pool);
    l.show();
    EXPECT_EQ(l.windowTitle().toStdString(), "Listagem de Gerenciamento de Numerações para o CT-e OS");
    // Stays 0 if the voiding dialog never appears, so the comparison with 67 also proves that it
    // was shown.
    int modelo = 0;
    dialogos.aoExibirForm = [&](QDialog& f) {
        if (auto* d = qobject_cast<TfForEditCTeInutilizar*>(&f)) {
            modelo = d->edModelo->value();
            d->memoMotivo->setPlainText("Numero pulado por falha no sistema");
            d->Gravar();
            return d->result();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    t.last();
    // The record number is one-based: with two rows, last() gives 2 and the grid row is 1.
    l.fFrDbGrid->GridDBView->selecionaLinha(t.recNo() - 1);
    ASSERT_TRUE(l.fFrDbGrid->GridDBView->posicionaNaSelecao());
    dialogos.mensagens.clear();
    l.Inutilizar();
    EXPECT_EQ(modelo, 67);
    // The CT-e OS goes by layout 4.00 only, whose voiding the authority refuses: said, nothing sent.
    EXPECT_TRUE(dialogos.viuMensagem("A SEFAZ não aceita a inutilização de numeração de CT-e OS na versão 4.00 do "
                                     "leiaute.\rA numeração não foi inutilizada e nada foi enviado."))
        << dialogos.resumo();
    l.close();
}
