// The NF-e import seen from the CT-e screens, offscreen against the real
// server: the clients the import makes are found by the lookups of the
// screens that loaded the clients before it.
// First: the NF-e model names a member "emit", which Qt's widget headers
// would turn into a macro.
#include "fiscal/nfe/FiscNFe.h"
#include "tests/fiscal/nfe/NFeFixtures.h"
#include "client/cte/uImportaNFe.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "client/cte/uForEditCTe.h"
#include "client/cte/uForSelecionaNFe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uFrCTe_Paginas.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uCadastros.h"
#include "tests/client/cte/ImportacaoTeste.h"
#include "tests/support/TempDir.h"

using namespace trandor::client;
using namespace trandor::client::teste;
namespace fx = trandor::test::nfe;

namespace {

class ImportaNFeTelas : public ImportacaoTeste {};

} // namespace

TEST_F(ImportaNFeTelas, CTeNovoAbreComOsClientesCriadosNaImportacao)
{
    RegistraCadastrosDeclarados();
    nlohmann::ordered_json antigo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 50},
                                  {"TIPO_PESSOA", "F"}, {"NOME", "Cliente Antigo"}, {"STATUS", "S"}};
    auto r = srv->post("/datasnap/rest/TfSMClientes/Clientes", antigo.dump());
    ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    {
        TfFrEditCombo lookup;   // a screen opened before the import loads the clients
        lookup.Listar_Clientes();
        ASSERT_EQ(lookup.DataSet->recordCount(), 1);
    }
    trandor::test::TempDir pasta{"trandor-nfe-telas"};
    fx::NFe n;
    n.nNF = 4001;
    trandor::test::writeFile(pasta / "nfe.xml", fx::Xml(n));
    TImportaNFe imp(*dm);
    imp.EscolhePasta = [&] { return pasta.path(); };
    dialogos.aoExibirForm = [](QDialog& f) {
        auto* s = qobject_cast<TfForSelecionaImpNFe*>(&f);
        if (!s)
            return int(QDialog::Rejected);
        s->StringGridFixedCellClick();   // every row
        s->BitBtn2->click();
        return s->result();
    };
    imp.ImportarNfe();
    ASSERT_EQ(imp.CTeGravados, 1) << dialogos.resumo();
    const auto ids = sql("SELECT C.CONHECIMENTO_ID, C.CLI_REMETENTE_ID FROM CONHECIMENTO C WHERE C.EMP_EMITENTE_ID = " +
                         std::to_string(EmpresaId));
    ASSERT_EQ(ids.size(), 1u);

    auto* tela = new TfForEditCTe(dm.get());
    tela->Modificar(std::stoi(ids[0][0]));
    auto* d = tela->fFrCte->fFrCTe_Dados;
    EXPECT_EQ(d->FrCteRemetente->FrClientes->GetValor(), ids[0][1]);
    EXPECT_NE(d->FrCteRemetente->FrClientes->GetValor_Texto().find("INDUSTRIA ACAO LTDA"), std::string::npos)
        << d->FrCteRemetente->FrClientes->GetValor_Texto();
    EXPECT_NE(d->FrCteDestinatario->FrClientes->GetValor_Texto().find("COMERCIO SAO JOAO LTDA"), std::string::npos)
        << d->FrCteDestinatario->FrClientes->GetValor_Texto();
    tela->Fechar();
    delete tela;
}
