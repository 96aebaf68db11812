// The MDF-e and CT-e OS screens on the office screen (1366 × 768): the edit
// screens, each of their pages and every detail editor their lists open fit
// the screen (TRANDOR_CAPTURAS=<folder> keeps a PNG of each).
#include <gtest/gtest.h>

#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/client/shell/ClienteTeste.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class TelasMDFeCTeOS : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = NovaEmpresaTeste(*srv);
    }
    TFontesMDFeTeste fontes;
};

TEST_F(TelasMDFeCTeOS, MDFeSuasPaginasEEditoresCabemNaTela)
{
    TfDmMDFe dm;
    dm.SetFontes(&fontes, &fontes);
    TfForEditMDFe tela(&dm);
    tela.Incluir();
    ASSERT_TRUE(tela.PreparadoParaEdicao()) << dialogos.resumo();
    ConfereTelaNaTela(dialogos, tela, "MDFe", 2, 6);
}

TEST_F(TelasMDFeCTeOS, CTeOSSuasPaginasEEditoresCabemNaTela)
{
    TfDmCTeOS dm;
    TfForEditCTeOS tela(&dm);
    tela.Incluir();
    ASSERT_TRUE(tela.PreparadoParaEdicao()) << dialogos.resumo();
    ConfereTelaNaTela(dialogos, tela, "CTeOS", 2, 4);
}

} // namespace
