// The company settings screens of the side panel against the real server:
// the fiscal-document settings with the certificate pick-list and the
// folder field, and the financial settings with their enabling rule.
#include "tests/client/registers/CadastroTeste.h"

#include "client/framework/MascaraEdicao.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/registers/uConfigEmpresa.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEditConfigCert.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uRegistroTelas.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class ConfigEmpresa : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        RegistraConfigEmpresa();
    }
    void TearDown() override
    {
        delete fDMEmpresas_Config;
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        CadastroTeste::TearDown();
    }
    nlohmann::json configuracao()
    {
        auto l = lista("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/" + std::to_string(EmpresaId));
        return l.empty() ? nlohmann::json() : l[0];
    }
    static fisc::TDadosCertificado cert(std::string serie, std::string nome, std::string cnpj, int dias)
    {
        fisc::TDadosCertificado c;
        c.NumeroSerie = std::move(serie);
        c.RazaoSocial = std::move(nome);
        c.CNPJ = std::move(cnpj);
        c.IssuerName = "CN=AC Teste RFB v5, O=ICP-Brasil";
        c.DataVenc = std::chrono::system_clock::now() + std::chrono::hours(24 * dias);
        return c;
    }
};

} // namespace

TEST_F(ConfigEmpresa, CertificadosAmbienteESeguradoraGravados)
{
    const int homologacao = DmItemsCombo().LoadRotulo("Homologação", "CTe_AmbienteEmissao");
    const int normal = DmItemsCombo().LoadRotulo("1 - Normal", "MDFe_FormaEmissao");
    const int atm = DmItemsCombo().LoadRotulo("ATM", "Layout_Seguradora");
    ASSERT_GT(homologacao, 0);
    ASSERT_GT(normal, 0);

    // Only certificates with a CNPJ that have not expired are offered.
    const std::vector<fisc::TDadosCertificado> certificados = {
        cert("0A1B", "TRANSPORTES VALIDO LTDA", "11222333000181", 200),
        cert("0C2D", "TRANSPORTES VENCIDO LTDA", "11222333000181", -1),
        cert("0E3F", "PESSOA SEM CNPJ", "", 100)};
    int linhasOferecidas = -1;
    bool escolher = true;
    dialogos.aoExibir = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfForSelecionaCertificado*>(&d)) {
            linhasOferecidas = s->StringGrid->rowCount();
            if (escolher) s->nbiSelecionar->Click();
            else s->nbiSair->Click();
            return;
        }
        auto* f = qobject_cast<TfForEditConfigCert*>(&d);
        ASSERT_NE(f, nullptr);
        f->Certificados = [&] { return certificados; };
        escolher = false;
        f->BtPesquisaCertClick();   // left without a choice: the fields are cleared and the user warned
        EXPECT_EQ(dialogos.ultimaCaixa(), "Nenhum certificado foi selecionado");
        EXPECT_TRUE(f->edNumSerie->text().isEmpty());
        escolher = true;
        f->BtPesquisaCertClick();
        EXPECT_EQ(linhasOferecidas, 1);
        EXPECT_EQ(f->edNumSerie->text(), "0A1B");
        EXPECT_EQ(f->edRazaoSocial->text(), "TRANSPORTES VALIDO LTDA");
        EXPECT_EQ(f->edTipo->text(), "A1");
        EXPECT_EQ(f->edAutoridadeCert->text(), "AC Teste RFB v5");
        EXPECT_TRUE(f->edNumSerie->isReadOnly());

        // Without an emission form, then without an environment: refused, the screen stays.
        const auto caixas = dialogos.caixas.size();
        f->nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Forma de Emissao não informado");
        Preenche(f->Fr_FormaEmissao, std::to_string(normal));
        f->nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Ambiente não informado");
        EXPECT_EQ(dialogos.caixas.size(), caixas + 2);
        EXPECT_TRUE(f->isVisible());
        Preenche(f->FrAmbiente, std::to_string(homologacao));
        Preenche(f->FrLayoutSeguradora, std::to_string(atm));
        f->EdATM_Usuario->setText("usuario.atm");
        f->EdATM_Senha->setText("senha atm");
        EXPECT_EQ(f->EdATM_Senha->echoMode(), QLineEdit::Password);
        f->Ed_DiasValOrcamento->setValue(15);
        f->cbExpPdf->setChecked(true);
        GravaTela(*f, "config-certificado");
        f->nbiGravar->Click();
    };
    TelaRegistrada("ActConfigCert")();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    const auto c = configuracao();
    ASSERT_FALSE(c.is_null());
    EXPECT_EQ(Inteiro(Campo(c, "AMBIENTE_ID")), homologacao);
    EXPECT_EQ(Inteiro(Campo(c, "FORMA_EMISSAO")), normal);
    EXPECT_EQ(Inteiro(Campo(c, "LAYOUT_SEGURADORA")), atm);
    EXPECT_EQ(Campo(c, "CERT_NUMSERIE"), "0A1B");
    EXPECT_EQ(Campo(c, "CERT_CNPJ"), "11222333000181");
    EXPECT_EQ(Campo(c, "EXPORTAR_PDF"), "S");
    EXPECT_EQ(Inteiro(Campo(c, "DIAS_VALIDADE_ORCAMENTO")), 15);
    EXPECT_EQ(Campo(c, "ATM_USUARIO"), "usuario.atm");

    // Opened again, the row is loaded into the screen (expiry as a date).
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditConfigCert*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->edNumSerie->text(), "0A1B");
        EXPECT_EQ(f->EdATM_Senha->text(), "senha atm");
        EXPECT_EQ(f->edDataVenc->text().size(), 10) << f->edDataVenc->text().toStdString();
        EXPECT_EQ(f->FrAmbiente->GetValorToInteger(), homologacao);
        f->nbiSair->Click();
    };
    TelaRegistrada("ActConfigCert")();
}

TEST_F(ConfigEmpresa, DocumentoDeUmaPessoaUsaAMascaraDeCpf)
{
    TfForEditConfigCert f;
    for (const auto& [doc, mascara] : {std::pair<std::string, std::string>{"52998224725", kMascaraCPF}, std::pair<std::string, std::string>{"11222333000181", kMascaraCNPJ}}) {
        auto c = cert("01", "X", doc, 10);
        f.MostraCertificado(&c);
        EXPECT_EQ(f.edCnpj->EditMask(), mascara) << doc;
    }
}

TEST_F(ConfigEmpresa, PastaEscolhidaGuardaBarrasNormais)
{
    TfFrPesquisaDir fr;
    const std::string existente = pasta.path().string();
    QString aberta;
    struct Caso {
        QString escolhida;
        QString campo;
        bool aviso;
    };
    fr.edDir->setText("  C:\\\\antiga\\\\pasta ");
    for (const Caso& c : {Caso{"", "  C:\\\\antiga\\\\pasta ", false},
                          Caso{QString::fromStdString(existente), QString::fromStdString(existente), false},
                          Caso{"/nao/existe/em/lugar/nenhum", QString::fromStdString(existente), true}}) {
        const auto caixas = dialogos.caixas.size();
        fr.AbreDialogo = [&](const QString& inicio) {
            aberta = inicio;
            return c.escolhida;
        };
        fr.BtPesquisaDirClick();
        EXPECT_EQ(fr.edDir->text(), c.campo) << c.escolhida.toStdString();
        EXPECT_EQ(dialogos.caixas.size(), caixas + (c.aviso ? 1 : 0));
        if (c.aviso) EXPECT_EQ(dialogos.ultimaCaixa(), "Diretório não encontrado.Por favor, selecione um diretório válido.");
    }
    EXPECT_EQ(aberta, QString::fromStdString(existente));
}

TEST_F(ConfigEmpresa, ContasContabeisSeguemOInterruptor)
{
    fDmEmpresas = new TfDmEmpresas();
    ASSERT_TRUE(fDmEmpresas->AbasteceVarGlobal(EmpresaId));
    ASSERT_TRUE(EmpresaHabilitaContab);   // the company was made with the switch on
    const int contatos = static_cast<int>(lista("/datasnap/rest/TfSMEmpresas/Empresas_Detalhes/" +
                                                std::to_string(EmpresaId)).size());
    dialogos.aoExibir = [&](QDialog& d) {
        auto* f = qobject_cast<TfForEditCadastro*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Configurações Gerais de Uso da Empresa");
        auto* cb = f->Ed<QCheckBox>("Cb_Habilitar_Contab");
        ASSERT_NE(cb, nullptr);
        EXPECT_TRUE(cb->isChecked());   // loaded as "S": the frames are enabled
        for (const char* n : {"Fr_Cr_Conta_Caixa_Id", "Fr_Cp_Grupo_Fornecedores_Id", "Fr_Cf_Grupo_Veiculos_Id"})
            EXPECT_TRUE(f->Editor(n)->isEnabled()) << n;
        cb->setChecked(false);
        for (const char* n : {"Fr_Cr_Conta_Caixa_Id", "Fr_Cr_Conta_CTe_Id", "Fr_Cp_Conta_Juros_Id", "Fr_Cf_Pedagio_Id"})
            EXPECT_FALSE(f->Editor(n)->isEnabled()) << n;
        GravaTela(*f, "config-financeiro");
        f->nbiGravar->Click();
    };
    TelaRegistrada("ActConfigEmp")();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    bool achou = false;
    for (auto& e : lista("/datasnap/rest/TfSMEmpresas/Empresas/0"))
        if (Inteiro(Campo(e, "EMPRESAS_ID")) == EmpresaId) {
            achou = true;
            EXPECT_EQ(Campo(e, "HABILITAR_CONTAB"), "N");
            EXPECT_EQ(Campo(e, "NOME"), "Transportes Teste");   // the rest of the row as it was
        }
    EXPECT_TRUE(achou);
    EXPECT_FALSE(EmpresaHabilitaContab);   // the working company follows at once
    EXPECT_EQ(static_cast<int>(lista("/datasnap/rest/TfSMEmpresas/Empresas_Detalhes/" + std::to_string(EmpresaId)).size()),
              contatos);
}
