// The company configuration module and the working company's tax regime,
// against the real server.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uEmpresaTrabalho.h"
#include "client/registers/uFrLogotipo.h"

#include <QPixmap>
#include <QToolButton>
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uRegistroTelas.h"

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {
// Fixture for tests that write a company's settings row over REST with grava and then ask the
// client's modules about it. Those modules are global objects, so TearDown frees them before the
// base class cleans up; otherwise the next test could start with this company's data.
class EmpresasConfig : public CadastroTeste {
protected:
    void TearDown() override
    {
        delete fDMEmpresas_Config;
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        CadastroTeste::TearDown();
    }
    // Stores the company's settings row with these values.
    void grava(const nlohmann::json& valores)
    {
        // Id 0 goes with a POST and makes a new row. If the company already has one, its id and
        // version are copied and a PUT changes that row, so repeated calls keep working on the
        // same one.
        nlohmann::json c = {{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", EmpresaId}};
        auto existentes = lista("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/" + std::to_string(EmpresaId));
        if (!existentes.empty()) {
            c["EMPRESAS_CONFIG_ID"] = existentes[0]["EMPRESAS_CONFIG_ID"];
            c["VERSAO_REGISTRO"] = existentes[0]["VERSAO_REGISTRO"];   // as a screen sends it back
        }
        c.update(valores);
        auto r = existentes.empty() ? srv.post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", c.dump())
                                    : srv.put("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/1", c.dump());
        // A failed ASSERT here leaves grava but not the test that called it. Dividing by 100
        // accepts 200 as well as 201.
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    }
};
} // namespace

TEST_F(EmpresasConfig, AmbienteEContaDeEmail)
{
    EmpresaId = criaEmpresa();
    auto& cfg = DMEmpresas_Config();
    EXPECT_FALSE(cfg.ChecaAmbiente());   // no row yet
    EXPECT_FALSE(cfg.TemConfiguracaoEmail());
    const nlohmann::json email = {{"SMTP_HOST", "smtp.exemplo.com.br"}, {"SMTP_PORT", 587},
                                  {"SMTP_USER", "envio"},                 {"SMTP_PASS", "segredo"}};
    // The cases build on each other, because each save sends just the listed columns and the
    // others keep their stored values. The last one gives port 25 and environment 7, yet the
    // account counts as complete: the password is from the fourth case, the host and user from the
    // second. A blank password or port 0 makes it incomplete.
    struct {
        nlohmann::json valores;
        bool ambiente, email;
    } casos[] = {{{{"AMBIENTE_ID", 0}}, false, false},
                 {email, false, true},
                 {{{"SMTP_PASS", "   "}}, false, false},
                 {{{"SMTP_PASS", "segredo"}, {"SMTP_PORT", 0}}, false, false},
                 {{{"SMTP_PORT", 25}, {"AMBIENTE_ID", 7}}, true, true}};
    for (auto& c : casos) {
        // cfg was obtained before the loop, so its answers must follow each new save rather than
        // repeat an earlier read.
        grava(c.valores);
        EXPECT_EQ(cfg.ChecaAmbiente(), c.ambiente) << c.valores.dump();
        EXPECT_EQ(cfg.TemConfiguracaoEmail(), c.email) << c.valores.dump();
    }
    // the main window's environment check is this module's once registered
    RegistraEmpresas_Config();
    EXPECT_TRUE(ChecaAmbiente());
}

TEST_F(EmpresasConfig, SimplesNacionalPeloRegimeDaEmpresa)
{
    EmpresaId = criaEmpresa();
    EXPECT_TRUE(SimplesNacional());   // no regime set
    const int normal = DmItemsCombo().LoadRotulo("Regime Normal", "Reg_Tributario");
    ASSERT_GT(normal, 0);
    // The company's own row is sent back with one column changed; its address and contact lists
    // are taken out first.
    auto e = lista("/datasnap/rest/TfSMEmpresas/Empresas_Detalhes/" + std::to_string(EmpresaId)).at(0);
    e["REG_TRIBUTARIO_ID"] = normal;
    e.erase("Enderecos");
    e.erase("Contatos");
    ASSERT_EQ(srv.put("/datasnap/rest/TfSMEmpresas/Empresas/1", e.dump())->status / 100, 2);
    // Dropping the module keeps the next call from answering with company data read before the
    // PUT.
    delete fDmEmpresas;
    fDmEmpresas = nullptr;
    EXPECT_FALSE(SimplesNacional());
    // No company gives false, while a company without a regime gave true above.
    LimpaVarGlobal();
    EXPECT_EQ(EmpresaId, 0);
    EXPECT_FALSE(SimplesNacional());   // no company
}

TEST(FrLogotipo, RemoveProcuraEBotoesSempreHabilitados)
{
    trandor::client::test::DialogosTeste dialogos;
    trandor::test::TempDir pasta("trandor-logo");
    const QString arquivo = QString::fromStdString((pasta.path() / "logo.bmp").string());
    QPixmap p(8, 8);
    p.fill(Qt::red);
    ASSERT_TRUE(p.save(arquivo, "BMP"));
    TfFrLogotipo fr;
    // An empty file name is how the picture dialog reports a cancel; the logo must stay as it was.
    fr.OpenPictureDialog = [] { return QString(); };   // cancelled
    fr.BtProcuraImagem->click();
    EXPECT_FALSE(fr.Logo->TemImagem());
    fr.OpenPictureDialog = [&] { return arquivo; };
    fr.BtProcuraImagem->click();
    EXPECT_TRUE(fr.Logo->TemImagem());
    fr.EnableAll(false);
    EXPECT_TRUE(fr.BtRemoveImagem->isEnabled());
    EXPECT_TRUE(fr.BtProcuraImagem->isEnabled());
    fr.BtRemoveImagem->click();
    EXPECT_FALSE(fr.Logo->TemImagem());
}
