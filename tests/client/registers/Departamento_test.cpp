// The department register end to end: list and edit screens driven as the
// user would, against the real server on 127.0.0.1.
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/framework/uDBGridModelo.h"
#include "client/registers/uDmDepartamento.h"
#include "client/registers/uForEditDepartamento.h"
#include "client/registers/uForListDepartamento.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;

namespace {

class DepartamentoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        trandor::client::teste::ApontaClienteAo(srv);
        // The client's home for this test: the grid layouts go to its "Report/View".
        homeAntes = ExeDiretorio;
        InicializaDiretorios(pasta.path());
        InstalaTrataErroCliente();   // the error dialog goes through the test's service too
    }
    void TearDown() override
    {
        SetTrataErroHandler({});
        LiberaForm(fForListDepartamento);
        delete fDmDepartamento;
        fDmDepartamento = nullptr;
        if (!homeAntes.empty()) InicializaDiretorios(homeAntes);
    }
    platform::dataset::Dataset& lista() { return *DmDepartamento().FDMemTableDados; }
    std::vector<std::string> descricoes()
    {
        std::vector<std::string> r;
        auto& t = lista();
        for (t.first(); !t.eof(); t.next()) r.push_back(t.fieldByName("DESCRICAO").asString());
        return r;
    }

    trandor::test::ServidorTeste srv;
    trandor::test::TempDir pasta{"trandor-registers-home"};
    std::filesystem::path homeAntes;
    trandor::client::test::DialogosTeste dialogos;
};

// Drives the edit screen while it is "modal": one step per call.
void naEdicao(trandor::client::test::DialogosTeste& d, std::function<void(TfForEditDepartamento&)> passo)
{
    d.aoExibir = [passo](QDialog& f) {
        auto* e = qobject_cast<TfForEditDepartamento*>(&f);
        ASSERT_NE(e, nullptr);
        passo(*e);
    };
}

} // namespace

TEST_F(DepartamentoTeste, IncluirValidarGravarEditarEExcluir)
{
    dialogos.respostas = {mrNo};   // no system-supplied departments
    CriaForm(fForListDepartamento);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto,
              "Não há registros cadastrados. Deseja carregar registros disponibilizados pelo sistema?");
    EXPECT_TRUE(lista().isEmpty());
    fForListDepartamento->show();
    EXPECT_EQ(fForListDepartamento->windowTitle(), "Listagem de Departamentos");

    // Include: the empty record came with its columns and no error; an empty
    // or blank description is refused with the focus on its editor, then saved.
    dialogos.caixas.clear();
    int codigoProposto = -1;
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
        EXPECT_TRUE(dialogos.erros.empty());
        auto& registro = *DmDepartamento().FDMemTableDepartamento;
        EXPECT_EQ(DmDepartamento().DbState, dbsIncluindo);
        EXPECT_EQ(registro.recordCount(), 1);
        ASSERT_NE(registro.findField("DESCRICAO"), nullptr);
        EXPECT_EQ(registro.fieldByName("DEPARTAMENTO_ID").asInteger(), 0);
        EXPECT_EQ(e.windowTitle(), "Inclusão/Edição de Departamentos");
        codigoProposto = e.EdCodInterno->value();
        for (auto [texto, mensagem] : {std::pair{"", "Departamento Está vazio."},
                                       std::pair{"   ", "Departamento Contém somente espaços."}}) {
            e.EdDescricao->setText(texto);
            e.EdCodInterno->setFocus();
            e.nbiGravar->Click();
            EXPECT_EQ(dialogos.ultimaCaixa(), mensagem);
            EXPECT_EQ(e.focusWidget(), e.EdDescricao) << mensagem;
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(DmDepartamento().DbState, dbsIncluindo);
        }
        e.EdDescricao->setText("Logística");
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    });
    fForListDepartamento->Incluir();
    EXPECT_EQ(codigoProposto, 1);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    ASSERT_EQ(descricoes(), (std::vector<std::string>{"Logística"}));
    EXPECT_EQ(lista().fieldByName("ID_INTERNO").asInteger(), 1);
    int id = static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger());
    EXPECT_GT(id, 0);
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);

    // A second one with code 0 is refused; leaving drops it and sends nothing.
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_EQ(e.EdCodInterno->value(), 2);
        e.EdCodInterno->setValue(0);
        e.EdDescricao->setText("Compras");
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Número inválido ou não informado.");
        EXPECT_EQ(e.focusWidget(), e.EdCodInterno);
        e.nbiSair->Click();
    });
    fForListDepartamento->Incluir();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"Logística"}));
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);

    // Edit the current row.
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        EXPECT_EQ(e.EdDescricao->text().toStdString(), "Logística");
        EXPECT_EQ(e.EdCodInterno->value(), 1);
        e.EdDescricao->setText("Logística e Frota");
        e.nbiGravar->Click();
    });
    fForListDepartamento->Editar();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"Logística e Frota"}));
    EXPECT_EQ(static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger()), id);

    // Delete the selected row after the confirmation.
    fForListDepartamento->fFrDbGrid->GridDBView->selecionaLinha(0);
    dialogos.respostas = {mrYes};
    fForListDepartamento->Deletar();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir o(s) registro(s) selecionado(s)?");
    EXPECT_TRUE(lista().isEmpty());
    auto r = srv.get("/datasnap/rest/TfSMDepartamento/Departamento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body.find("Frota"), std::string::npos);
    EXPECT_TRUE(dialogos.erros.empty());

    // Leaving the list stores its grid layout under the client's home.
    fForListDepartamento->nbiSair->Click();
    const auto layout = pasta.path() / "Report" / "View" / "DEPARTAMENTO_View.ini";
    ASSERT_TRUE(std::filesystem::exists(layout));
    EXPECT_NE(trandor::test::readFile(layout).find("DESCRICAO"), std::string::npos);
}

TEST_F(DepartamentoTeste, ListaVaziaOfereceOsDepartamentosDoSistemaEPicker)
{
    dialogos.respostas = {mrYes};
    CriaForm(fForListDepartamento);
    EXPECT_EQ(lista().recordCount(), 15);
    fForListDepartamento->HabilitaCheckSelecao = true;
    fForListDepartamento->nbiSelec->show();
    fForListDepartamento->show();
    fForListDepartamento->fFrDbGrid->GridDBView->selecionaLinha(2);
    int esperado = static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger());
    fForListDepartamento->nbiSelec->Click();
    EXPECT_EQ(fForListDepartamento->Acao, acaoSelec);
    EXPECT_EQ(fForListDepartamento->IdSelecionado, esperado);
}

// The start-up owns the modules it makes: once it frees them, the department
// module is made anew on the next use instead of being read after its end.
TEST(DepartamentoModulo, LiberadoPelaPartidaEhRefeitoNoProximoUso)
{
    RegistraDataModule("TfDmDepartamento", [] { return &DmDepartamento(); });
    CriaDataModules();
    EXPECT_NE(fDmDepartamento, nullptr);
    LiberaDataModules();
    RegistraDataModule("TfDmDepartamento", {});
    EXPECT_EQ(fDmDepartamento, nullptr);
    TfDmDepartamento* novo = &DmDepartamento();
    EXPECT_EQ(fDmDepartamento, novo);
    delete fDmDepartamento;
    EXPECT_EQ(fDmDepartamento, nullptr);
}

namespace {

// What the department grid shows: the descriptions of the rows in view order,
// and those of the rows painted as selected.
struct GradeVista {
    TGridDBView* v;
    int coluna() const { return v->colunaPorNome("DESCRICAO"); }
    std::vector<std::string> linhas() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < v->proxy()->rowCount(); ++i)
            r.push_back(v->proxy()->index(i, coluna()).data().toString().toStdString());
        return r;
    }
    std::vector<std::string> selecionadas() const
    {
        std::vector<std::string> r;
        for (const auto& i : v->tabela()->selectionModel()->selectedRows(coluna()))
            r.push_back(i.data().toString().toStdString());
        return r;
    }
    void clica(int linhaVista) const
    {
        auto* t = v->tabela();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(v->proxy()->index(linhaVista, 1)).center());
    }
    void filtra(const QString& texto) const
    {
        QLineEdit* e = v->editorFiltro(coluna());
        e->clear();
        QTest::keyClicks(e, texto);
    }
};

} // namespace

// "Editar", double click and "Deletar" act on the row the user sees selected
// in the grid, with a filter typed in the filter row and a sort by the
// header: never on a row of the unfiltered order nor on a hidden one.
TEST_F(DepartamentoTeste, ComFiltroEOrdenacaoAgeNaLinhaVistaSelecionada)
{
    dialogos.respostas = {mrYes};   // the 15 system departments
    CriaForm(fForListDepartamento);
    auto& f = *fForListDepartamento;
    f.resize(900, 600);
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    GradeVista g{f.fFrDbGrid->GridDBView};
    ASSERT_EQ(g.linhas().size(), 15u);

    // Sorted by description, descending (two clicks on the header).
    auto* h = g.v->tabela()->horizontalHeader();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(g.coluna()) + 5, h->height() / 2));
    ASSERT_EQ(g.linhas().front(), "RECURSOS HUMANOS");

    // Accents and case do not matter to the filter.
    g.filtra("logis");
    EXPECT_EQ(g.linhas(), (std::vector<std::string>{"LOGÍSTICA"}));
    EXPECT_EQ(g.selecionadas(), (std::vector<std::string>{"LOGÍSTICA"}));
    g.filtra("cao");
    const std::vector<std::string> comCao = {"RECEPÇÃO", "MANUTENÇÃO", "EXPEDIÇÃO", "ADMINISTRAÇÃO"};
    ASSERT_EQ(g.linhas(), comCao);
    auto* contagem = f.fFrDbGrid->findChild<QLabel*>("lbContagem");
    ASSERT_NE(contagem, nullptr);
    EXPECT_EQ(contagem->text().toStdString(), "4 de 15 registros");

    // The row clicked is the one edited.
    g.clica(1);
    ASSERT_EQ(g.selecionadas(), (std::vector<std::string>{"MANUTENÇÃO"}));
    std::string editado;
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        editado = e.EdDescricao->text().toStdString();
        e.EdDescricao->setText("MANUTENÇÃO DE FROTA");
        e.nbiGravar->Click();
    });
    f.nbiEdit->Click();
    EXPECT_EQ(editado, "MANUTENÇÃO");

    // After the save the list came back with the cursor on its last row,
    // which the filter hides: the row painted as selected is a visible one,
    // and it is that one "Editar" opens.
    ASSERT_EQ(g.linhas().size(), 4u);
    ASSERT_EQ(g.selecionadas().size(), 1u);
    const std::string visto = g.selecionadas()[0];
    editado.clear();
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        editado = e.EdDescricao->text().toStdString();
        e.nbiSair->Click();
    });
    f.nbiEdit->Click();
    EXPECT_EQ(editado, visto);

    // A row hidden by more typing is no longer the one acted on.
    const auto vistas = g.linhas();
    g.clica(static_cast<int>(std::find(vistas.begin(), vistas.end(), "EXPEDIÇÃO") - vistas.begin()));
    ASSERT_EQ(g.selecionadas(), (std::vector<std::string>{"EXPEDIÇÃO"}));
    g.filtra("recep");
    ASSERT_EQ(g.linhas(), (std::vector<std::string>{"RECEPÇÃO"}));
    EXPECT_EQ(g.selecionadas(), (std::vector<std::string>{"RECEPÇÃO"}));
    editado.clear();
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        editado = e.EdDescricao->text().toStdString();
        e.nbiSair->Click();
    });
    const QPoint ponto = g.v->tabela()->visualRect(g.v->proxy()->index(0, 1)).center();
    QTest::mouseClick(g.v->tabela()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(g.v->tabela()->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(editado, "RECEPÇÃO");

    // Delete: the visible selected row goes, the one the filter hides stays.
    dialogos.respostas = {mrYes};
    f.nbiDel->Click();
    EXPECT_EQ(dialogos.caixas.back().texto, "Deseja realmente excluir o(s) registro(s) selecionado(s)?");
    EXPECT_EQ(dialogos.caixas.back().padrao, mrNo);   // "Não" unless the user moves
    auto nomes = descricoes();
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "RECEPÇÃO"), 0);
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "EXPEDIÇÃO"), 1);
    EXPECT_EQ(nomes.size(), 14u);

    // The filter is seen at once and one click clears it.
    auto* limpa = f.fFrDbGrid->findChild<QToolButton*>("btLimpaFiltro");
    ASSERT_NE(limpa, nullptr);
    EXPECT_TRUE(limpa->isVisible());
    QTest::mouseClick(limpa, Qt::LeftButton);
    EXPECT_EQ(g.linhas().size(), 14u);
    EXPECT_FALSE(limpa->isVisible());
    EXPECT_EQ(contagem->text().toStdString(), "14 registros");
    EXPECT_TRUE(dialogos.erros.empty());
}

// A call that fails does not go on as if it had worked: no edit screen on an
// include or edit the server could not open, and nothing later trips over a
// record that is not open.
TEST_F(DepartamentoTeste, FalhaAoAbrirORegistroNaoAbreATela)
{
    dialogos.respostas = {mrYes};
    CriaForm(fForListDepartamento);
    fForListDepartamento->show();
    ASSERT_EQ(lista().recordCount(), 15);
    dialogos.caixas.clear();

    // The record was deleted by someone else meanwhile.
    const int id = static_cast<int>(lista().fieldByName("DEPARTAMENTO_ID").asInteger());
    ASSERT_TRUE(srv.del("/datasnap/rest/TfSMDepartamento/Departamento/" + std::to_string(id)));
    fForListDepartamento->nbiEdit->Click();
    EXPECT_EQ(dialogos.modais, 0);
    EXPECT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);

    // The server is gone (its address one no other server can take meanwhile):
    // the include stops at the failure.
    srv.para();
    trandor::test::PortaMorta morta;
    trandor::client::teste::ApontaClienteAPorta(morta.porta());
    dialogos.caixas.clear();
    fForListDepartamento->nbiInc->Click();
    EXPECT_EQ(dialogos.modais, 0);
    EXPECT_FALSE(dialogos.caixas.empty());
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
    EXPECT_EQ(DmDepartamento().DbState, dbsNenhum);
    EXPECT_EQ(fForEditDepartamento, nullptr);
}

// A save the server refuses (a code already in use) keeps the screen open
// with what the user typed, says so once, and the next try can succeed.
TEST_F(DepartamentoTeste, GravacaoRecusadaMantemATelaAbertaComODigitado)
{
    dialogos.respostas = {mrYes};
    CriaForm(fForListDepartamento);
    fForListDepartamento->show();
    dialogos.caixas.clear();
    int avisos = -1;
    naEdicao(dialogos, [&](TfForEditDepartamento& e) {
        e.EdDescricao->setText("Transporte refrigerado");
        e.EdCodInterno->setValue(3);   // "COMERCIAL" has it
        e.nbiGravar->Click();
        avisos = static_cast<int>(dialogos.caixas.size() + dialogos.erros.size());
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.EdDescricao->text().toStdString(), "Transporte refrigerado");
        EXPECT_EQ(DmDepartamento().DbState, dbsIncluindo);
        EXPECT_FALSE(dialogos.caixas.empty() ? false : dialogos.ultimaCaixa() == "Dado gravado com sucesso");
        e.EdCodInterno->setValue(16);
        e.nbiGravar->Click();
        EXPECT_FALSE(e.isVisible());
    });
    fForListDepartamento->nbiInc->Click();
    EXPECT_EQ(avisos, 1) << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto nomes = descricoes();
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "Transporte refrigerado"), 1);
    EXPECT_EQ(nomes.size(), 16u);
}
