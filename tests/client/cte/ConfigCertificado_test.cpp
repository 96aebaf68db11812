// The certificate settings as a clerk makes them on "Certificados": the
// folder of the PKCS#12 files, their password and the authorities' CA bundle
// typed on the screen; the certificate picked from that folder is the one the
// documents are signed with; the security library offered is the one that
// works here, and the help speaks of the files, not of Windows.
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEditConfigCert.h"
#include "client/shell/uGlobais.h"
#include "tests/support/TempDir.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class ConfigCertificado : public BaseCTeTeste {
protected:
    void TearDown() override
    {
        delete fDMEmpresas_Config;
        fDMEmpresas_Config = nullptr;
        BaseCTeTeste::TearDown();
    }
    static void digita(QLineEdit* e, const QString& texto)
    {
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, texto);
    }
};

TEST_F(ConfigCertificado, PastaSenhaECADigitadosNaTelaEOCertificadoEscolhidoAssina)
{
    trandor::test::TempDir dir("trandor-certificados");
    trandor::test::TestPki pki(dir.path() / "ac");
    const auto pasta = dir.path() / "certificados";
    std::filesystem::create_directories(pasta);
    trandor::test::ClientCertOptions op;
    op.password = "senha-da-pasta";
    op.fileName = (pasta / "empresa.pfx").string();
    const auto cert = pki.makeClient(op);
    trandor::test::ClientCertOptions outro = op;
    outro.name = "OUTRA EMPRESA LTDA";
    outro.cnpj = "11222333000181";
    outro.fileName = (pasta / "outra.pfx").string();
    pki.makeClient(outro);

    TfForEditConfigCert f;
    f.Incluir();
    f.show();
    QApplication::processEvents();
    // What works here: OpenSSL only, and no Windows control panel in the help.
    QStringList libs;
    for (int i = 0; i < f.FrSSLLib->cbDataSet->count(); ++i) libs << f.FrSSLLib->cbDataSet->itemText(i);
    EXPECT_EQ(libs, QStringList{"OpenSSL"});
    auto* ajuda = f.findChild<QLabel*>("lbAjudaCertificado");
    ASSERT_NE(ajuda, nullptr);
    EXPECT_FALSE(ajuda->text().contains("Painel de Controle"));
    EXPECT_FALSE(ajuda->text().contains("Windows"));
    EXPECT_EQ(f.edSenhaCertificado->echoMode(), QLineEdit::Password);

    digita(f.FrPastaCertificados->edDir, QString::fromStdString(pasta.string()));
    digita(f.edSenhaCertificado, "senha-da-pasta");
    digita(f.FrArquivoCA->edArquivo, QString::fromStdString(pki.caPem().string()));
    int oferecidos = -1;
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* s = dynamic_cast<TfForSelecionaCertificado*>(&d);
        if (!s) return int(QDialog::Rejected);
        d.show();
        QApplication::processEvents();
        oferecidos = s->StringGrid->rowCount();
        for (int r = 0; r < s->StringGrid->rowCount(); ++r)
            if (s->StringGrid->item(r, 0)->text().toStdString() == cert.serial) {
                QTest::mouseClick(s->StringGrid->viewport(), Qt::LeftButton, {},
                                  s->StringGrid->visualItemRect(s->StringGrid->item(r, 1)).center());
            }
        s->nbiSelecionar->click();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(f.BtPesquisaCert, Qt::LeftButton);
    EXPECT_EQ(oferecidos, 2) << dialogos.resumo();
    EXPECT_EQ(f.edNumSerie->text().toStdString(), cert.serial);
    f.FrAmbiente->SetValor(Valor(int64_t{DmItemsCombo().LoadRotulo("Homologação", "CTe_AmbienteEmissao")}));
    f.Fr_FormaEmissao->SetValor(Valor(int64_t{DmItemsCombo().LoadRotulo("1 - Normal", "MDFe_FormaEmissao")}));
    QTest::mouseClick(f.nbiGravar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.viuMensagem("Dado gravado com sucesso")) << dialogos.resumo();

    const trandor::IniFile ini = LeArqLogin();
    EXPECT_EQ(ini.ReadString(kSecaoArqLogin, "PASTA_CERTIFICADOS"), pasta.string());
    EXPECT_EQ(ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SENHA"), "senha-da-pasta");
    EXPECT_EQ(ini.ReadString(kSecaoArqLogin, "ARQUIVO_CA"), pki.caPem().string());
    // The emission's settings: the company's chosen certificate among the folder's files.
    TConfigFiscCTe cfg;
    ASSERT_TRUE(LeConfigFiscalPadrao(cfg));
    EXPECT_EQ(cfg.ArquivoPFX, cert.pfx);
    EXPECT_EQ(cfg.SenhaPFX, "senha-da-pasta");
    EXPECT_EQ(cfg.ArquivoCA, pki.caPem());

    // Opened again, the screen shows what is set (the password hidden).
    TfForEditConfigCert de_novo;
    auto& t = *DMEmpresas_Config().FDMemTableEmpresas_Config;
    DMEmpresas_Config().ConsultarEmpresas_Config(EmpresaId);
    t.first();
    de_novo.Modificar(static_cast<int>(t.fieldByName("EMPRESAS_CONFIG_ID").asInteger()));
    EXPECT_EQ(de_novo.FrPastaCertificados->edDir->text().toStdString(), pasta.string());
    EXPECT_EQ(de_novo.edSenhaCertificado->text(), "senha-da-pasta");
    EXPECT_EQ(de_novo.FrArquivoCA->edArquivo->text().toStdString(), pki.caPem().string());
}

} // namespace
