// The MDF-e screens made known to the program: the list command, and the
// endorsement editor's MDF-e hooks, asked against the real server.
#include "client/cte/uForEditAverbacao.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "client/mdfe_cteos/uForListMDFe.h"
#include "client/mdfe_cteos/uForPg_Oper_MDFe.h"
#include "client/mdfe_cteos/uRegistroMDFe.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "tests/client/mdfe_cteos/MDFeFontesTeste.h"
#include "tests/client/shell/ClienteTeste.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace trandor::client;

namespace {
// The registration is made once per program; a test that makes it undoes
// it, so the next test's start-up creates no MDF-e data module of its own.
class MDFeRegistro : public teste::ClienteTeste {
protected:
    void TearDown() override
    {
        RemoveTela("ActListMDFe");
        RegistraDataModule("TfDmMDFe", {});
        TfForListMDFe::AbreEdicaoMDFe() = {};
        TfForEditAverbacao::EscolheMDFe = nullptr;
        TfForEditAverbacao::XMLDoMDFe = nullptr;
        delete fDmMDFe;
        ClienteTeste::TearDown();
    }
};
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

    // The payment-event editor's search fills number, protocol and key from
    // the chosen manifest's authorised record; nothing without one.
    teste::SqlTeste(*srv, "INSERT INTO MANIFESTO_NUM (MANIFESTO_NUM_ID, MANIFESTO_ID, EMPRESAS_ID, NUMERO, C_STATUS, "
                          "CHAVE_ACESSO) VALUES (9001, 4321, " + std::to_string(EmpresaId) +
                          ", 77, 'A', '35261111222333000181580010000000771123456780')", false);
    teste::SqlTeste(*srv, "INSERT INTO MANIFESTO_XML (MANIFESTO_XML_ID, MANIFESTO_NUM_ID, EMPRESAS_ID, ARQ_XML, PROTOCOLO, "
                          "C_STATUS_XML) VALUES (9002, 9001, " + std::to_string(EmpresaId) +
                          ", '<mdfeProc/>', ' 935260000000077 ', 'A')", false);
    TfDmPg_Oper_MDFe dmPg;
    TfForEditPg_Oper_MDFe ed(&dmPg);
    for (int escolhido : {987654, 4321}) {
        ed.EscolheManifesto = [&]() -> std::optional<int> { return escolhido; };
        ed.BtProcuraDocClick();
    }
    EXPECT_EQ(ed.Ed_NumeroMDFe->value(), 77);
    EXPECT_EQ(ed.Ed_Protocolo->text(), "935260000000077");
    EXPECT_EQ(ed.Ed_Chave_Acesso->text(), "35261111222333000181580010000000771123456780");
}
