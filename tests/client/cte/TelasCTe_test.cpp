// The CT-e screens on the office screen (1366 × 768): the edit screen, each
// of its pages and every detail editor its lists open fit the screen
// (TRANDOR_CAPTURAS=<folder> keeps a PNG of each).
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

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
    ConfereTelaNaTela(dialogos, tela, "CTe", 2, 9);
}

} // namespace
