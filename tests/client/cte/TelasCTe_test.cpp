// The CT-e screens on the office screen (1366 × 768): the edit screen, each
// of its pages and every detail editor its lists open fit the screen
// (TRANDOR_CAPTURAS=<folder> keeps a PNG of each).
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "client/cte/uForEditCTe.h"
#include "tests/client/shell/CapturaTelas.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class TelasCTe : public BaseCTeTeste {};

TEST_F(TelasCTe, EdicaoSuasPaginasEEditoresDeDetalheCabemNaTela)
{
    TfForEditCTe tela(dm.get());
    tela.Incluir();
    ASSERT_TRUE(tela.PreparadoParaEdicao()) << dialogos.resumo();
    tela.PermitidoEditar = true;
    tela.show();
    QApplication::processEvents();
    TPercorreTelas percurso(dialogos);
    percurso.Percorre(tela, "CTe", 2);
    EXPECT_GT(percurso.vistas.size(), 8u);
    EXPECT_EQ(percurso.QueNaoCabem(), "");
    tela.hide();
}

} // namespace
