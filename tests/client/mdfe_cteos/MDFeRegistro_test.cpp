// The MDF-e screens made known to the program: the list command, and the
// endorsement editor's MDF-e hooks, asked against the real server.
#include "client/cte/uForEditAverbacao.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uRegistroMDFe.h"
#include "client/shell/uRegistroTelas.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

#include <gtest/gtest.h>

using namespace trandor::client;

namespace {
class MDFeRegistro : public teste::ClienteTeste {};
} // namespace

TEST_F(MDFeRegistro, ListaEPickerDaAverbacaoRegistrados)
{
    ligaServidor();
    EmpresaId = teste::NovaEmpresaTeste(*srv);
    RegistraTelasMDFe();
    EXPECT_TRUE(static_cast<bool>(TelaRegistrada("ActListMDFe")));
    ASSERT_TRUE(static_cast<bool>(TfForEditAverbacao::EscolheMDFe));
    ASSERT_TRUE(static_cast<bool>(TfForEditAverbacao::XMLDoMDFe));
    // A manifest without a stored authorised XML: no number, no text.
    const auto [numero, xml] = TfForEditAverbacao::XMLDoMDFe(987654);
    EXPECT_LT(numero, 1);
    EXPECT_TRUE(xml.empty());
    RemoveTela("ActListMDFe");
    TfForEditAverbacao::EscolheMDFe = nullptr;
    TfForEditAverbacao::XMLDoMDFe = nullptr;
    delete fDmMDFe;
}
