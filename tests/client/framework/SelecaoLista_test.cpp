// Pickers as a clerk uses them: where clicks mark rows, the first row the
// list opens on is not shown marked, so a click on it marks it; "Selecionar"
// with nothing marked says so and the picker stays open.
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

std::unique_ptr<pd::Dataset> ctes()
{
    auto ds = std::make_unique<pd::Dataset>("FDMemTableCTe");
    ds->addField({"CONHECIMENTO_ID", pd::FieldKind::Integer});
    ds->addField({"NUMERO", pd::FieldKind::Integer});
    ds->open();
    for (int id : {11, 12, 13}) ds->appendRow({int64_t{id}, int64_t{id + 1000}});
    ds->first();
    return ds;
}

void clicaLinha(QTableView* t, int linha)
{
    const QRect r = t->visualRect(t->model()->index(linha, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
}

} // namespace

TEST(SelecaoLista, CliqueNaPrimeiraLinhaMarcaEMarcasSaoAsClicadas)
{
    test::DialogosTeste dialogos;
    auto ds = ctes();
    TGridDBView grade;
    grade.setDataset(ds.get());
    grade.setSelecaoMultipla(true, true);
    grade.resize(400, 300);
    grade.show();
    QApplication::processEvents();
    // Opened on the first row, nothing marked yet.
    EXPECT_TRUE(grade.linhasSelecionadas().empty());
    clicaLinha(grade.tabela(), 0);
    EXPECT_EQ(grade.linhasSelecionadas(), (std::vector<int>{0}));
    clicaLinha(grade.tabela(), 2);
    EXPECT_EQ(grade.linhasSelecionadas(), (std::vector<int>{0, 2}));
    clicaLinha(grade.tabela(), 0);   // a second click unmarks
    EXPECT_EQ(grade.linhasSelecionadas(), (std::vector<int>{2}));
}

TEST(SelecaoLista, SelecionarSemNadaMarcadoAvisaEFicaAberta)
{
    test::DialogosTeste dialogos;
    auto ds = ctes();
    TfForListSelecao l;
    l.DataSourceToGridView(ds.get());
    l.HabilitaCheckSelecao = true;
    l.nbiSelec->show();
    l.show();
    QApplication::processEvents();
    l.fFrDbGrid->GridDBView->tabela()->clearSelection();
    l.nbiSelec->Click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Nenhum registro selecionado.");
    EXPECT_TRUE(l.isVisible());
    EXPECT_NE(l.Acao, acaoSelec);
    // One row chosen: selected and closed.
    l.fFrDbGrid->GridDBView->selecionaLinha(1);
    l.nbiSelec->Click();
    EXPECT_EQ(l.Acao, acaoSelec);
    EXPECT_EQ(l.IdSelecionado, 12);
    EXPECT_FALSE(l.isVisible());
}
