// The e-mail settings screen and the composer of the working company,
// against the real server and a stub SMTP server that keeps what it got.
#include "tests/client/registers/CadastroTeste.h"

#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEditConfigEmail.h"
#include "client/registers/uForEnvioEmail.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/Base64.h"
#include "tests/support/fiscal/StubSmtp.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <fstream>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {
// Fixture that joins three parts: a company on the real server, the client's global modules, and a
// stub SMTP server that records each message and can refuse connections or logins. A test stores
// the account with contaDoStub, drives the composer or the settings screen, and then checks what
// the stub received or which boxes dialogos collected.
class EnvioEmail : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa("Transportes Exemplo");
        fDmEmpresas = new TfDmEmpresas;
        InstalaTrataErroCliente();   // the error dialog goes through the test's service too
    }
    void TearDown() override
    {
        // The error handler is global to the process, so it is cleared before the objects of this
        // test go away.
        SetTrataErroHandler({});
        delete fDMEmpresas_Config;
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        CadastroTeste::TearDown();
    }
    // Creates the settings row on the first call and changes that same row afterwards, carrying
    // over its id and version. Keys in valores win over the ones prepared here.
    void grava(const nlohmann::json& valores)
    {
        nlohmann::json c = {{"EMPRESAS_CONFIG_ID", 0}, {"EMPRESAS_ID", EmpresaId}};
        auto existentes = lista("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/" + std::to_string(EmpresaId));
        if (!existentes.empty()) {
            c["EMPRESAS_CONFIG_ID"] = existentes[0]["EMPRESAS_CONFIG_ID"];
            c["VERSAO_REGISTRO"] = existentes[0]["VERSAO_REGISTRO"];   // as a screen sends it back
        }
        c.update(valores);
        auto r = existentes.empty() ? srv.post("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config", c.dump())
                                    : srv.put("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/1", c.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    }
    // Points the company's account at the stub, on the port the stub reports, with SSL and TLS
    // off. Entries in mais replace the defaults, so a test names just what differs, such as
    // PEDE_CONFIRMACAO "N".
    void contaDoStub(const nlohmann::json& mais = nlohmann::json::object())
    {
        nlohmann::json c = {{"SMTP_HOST", "127.0.0.1"},  {"SMTP_PORT", smtp.porta()}, {"SMTP_USER", "envio-cte@exemplo.com.br"},
                            {"SMTP_PASS", "segredo"},    {"REQUER_SSL", "N"},        {"REQUER_TLS", "N"},
                            {"PEDE_CONFIRMACAO", "S"},   {"USAR_HTML", "N"},         {"MSG_EMAIL", "Segue o documento."}};
        c.update(mais);
        grava(c);
    }
    // As a fixture member the stub is built before SetUp and destroyed after TearDown, so it is
    // there for the whole test, and each test gets a new one with its counters at the start.
    trandor::test::StubSmtp smtp;
};

// The base64 body of the part whose headers hold marca.
std::string Parte(const std::string& dados, const std::string& marca)
{
    // The first blank line after marca ends that part's headers; adding 4 steps over its two CR LF
    // pairs to the first byte of the body.
    const auto p = dados.find("\r\n\r\n", dados.find(marca)) + 4;
    std::string b64;
    // The base64 alphabet has no hyphen, so the first one met belongs to the boundary line that
    // closes the part. Line breaks inside the encoded text are dropped before decoding.
    for (std::size_t i = p; i < dados.size() && dados[i] != '-'; ++i)
        if (dados[i] != '\r' && dados[i] != '\n') b64 += dados[i];
    std::string r;
    trandor::base64Decode(b64, r);
    return r;
}
} // namespace

TEST_F(EnvioEmail, EnviaComCopiaOcultaAnexosEConfirmacaoDeLeitura)
{
    contaDoStub();
    const auto anexo = pasta.path() / "Relatório.pdf";
    std::ofstream(anexo, std::ios::binary) << "%PDF-1.4 conteudo";
    TfForEnvioEmail f;
    EXPECT_EQ(f.MemoMsg->toPlainText().toStdString(), "Segue o documento.");
    EXPECT_EQ(f.nbiGravar->text(), "Enviar");
    // The blanks around the address are deliberate: the recipient list checked below must hold it
    // trimmed.
    Preenche(f.Ed_Email, " cliente-a@exemplo.com.br ");
    Preenche(f.Ed_EmailCC, "copia-oculta@exemplo.com.br");
    Preenche(f.Ed_Assunto, "Conhecimento nº 12 – São Paulo");
    f.AdicionaAnexo(anexo);
    f.listArquivos->addItem("   ");   // a blank line is no attachment
    f.nbiGravar->click();
    f.nbiGravar->click();   // "Enviar" twice sends twice; the composer stays
    // Waits for both messages to reach the stub before anything is compared; if fewer arrive, the
    // last error dialog is shown as the likely cause.
    auto m = smtp.aguardar(2);
    ASSERT_EQ(m.size(), 2u) << (dialogos.erros.empty() ? "" : dialogos.erros.back());
    EXPECT_EQ(dialogos.ultimaCaixa(), "Arquivo enviado com sucesso.");
    EXPECT_EQ(dialogos.caixas.back().tipo, TTipoMensagem::Informacao);   // good news, no question icon
    EXPECT_EQ(m[0].de, "envio-cte@exemplo.com.br");
    // These are the recipients given to the server in the SMTP dialogue, not the headers. The
    // hidden copy has to be here to be delivered, and must be absent from the message text.
    EXPECT_EQ(m[0].para, (std::vector<std::string>{"cliente-a@exemplo.com.br", "copia-oculta@exemplo.com.br"}));
    const auto& d = m[0].dados;
    EXPECT_EQ(d.find("copia-oculta"), std::string::npos);   // blind: not in the headers
    EXPECT_EQ(d.find("Cc:"), std::string::npos);
    EXPECT_NE(d.find("To: <cliente-a@exemplo.com.br>"), std::string::npos);
    EXPECT_NE(d.find("From: \"Transportes Exemplo\" <envio-cte@exemplo.com.br>"), std::string::npos);
    EXPECT_NE(d.find("Disposition-Notification-To: <envio-cte@exemplo.com.br>"), std::string::npos);
    // The subject has characters outside ASCII, so the header carries its UTF-8 bytes in base64 as
    // a single encoded word.
    EXPECT_NE(d.find("Subject: =?UTF-8?B?" + trandor::base64Encode("Conhecimento nº 12 – São Paulo") + "?="),
              std::string::npos);
    EXPECT_NE(d.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
    EXPECT_EQ(Parte(d, "Content-Disposition: attachment"), "%PDF-1.4 conteudo");
    // The sent text ends with a CR LF that the memo did not have.
    EXPECT_EQ(Parte(d, "Content-Type: text/plain"), "Segue o documento.\r\n");
    // Two entries were in the list, the PDF and the blank line, and just one may become an
    // attachment. The search restarts one character after each hit so that it moves on.
    std::size_t anexos = 0;
    for (auto p = d.find("Content-Disposition: attachment"); p != std::string::npos;
         p = d.find("Content-Disposition: attachment", p + 1))
        ++anexos;
    EXPECT_EQ(anexos, 1u);
    EXPECT_TRUE(dialogos.erros.empty());
}

TEST_F(EnvioEmail, TresTentativasAntesDeFalhar)
{
    contaDoStub({{"PEDE_CONFIRMACAO", "N"}});
    // The connection count runs on across the cases. With 2 refusals the third attempt delivers,
    // which makes 3 connections; with 3 refusals all three attempts are used up, which makes 3 + 3
    // = 6 and one error dialog.
    struct {
        int recusadas;
        bool entregue;
        int conexoes;
    } casos[] = {{2, true, 3}, {3, false, 6}};
    for (const auto& c : casos) {
        smtp.recusarProximas(c.recusadas);
        TfForEnvioEmail f;
        Preenche(f.Ed_Email, "cliente@exemplo.com.br");
        f.nbiGravar->click();
        // The count is read with no wait, so the click has to return after the last attempt has
        // been made.
        EXPECT_EQ(smtp.conexoes(), c.conexoes);
        if (c.entregue) {
            EXPECT_EQ(smtp.aguardar(1).size(), 1u);
            EXPECT_EQ(smtp.aguardar(1)[0].dados.find("Disposition-Notification-To"), std::string::npos);
            EXPECT_TRUE(dialogos.erros.empty());
        } else {
            ASSERT_EQ(dialogos.erros.size(), 1u);
            // Searching backwards from position 0 matches at the start or nowhere, so this tests
            // the beginning of the text and leaves the technical detail after it free.
            EXPECT_EQ(dialogos.erros[0].rfind("Erro no envio do email. \rEntre em contato com a Quorvel Sistemas.", 0), 0u)
                << dialogos.erros[0];
            // The account's password must not leak into the text shown to the user.
            EXPECT_EQ(dialogos.erros[0].find("segredo"), std::string::npos);
        }
    }
}

TEST_F(EnvioEmail, ContaRecusadaDizEmPortuguesOQueConferir)
{
    contaDoStub({{"PEDE_CONFIRMACAO", "N"}});
    // The stub still accepts the connection but turns the login down, which leads to a different
    // message from the refused connections of the test above.
    smtp.recusarLogin(true);
    TfForEnvioEmail f;
    Preenche(f.Ed_Email, "cliente@exemplo.com.br");
    QTest::mouseClick(f.nbiGravar, Qt::LeftButton);
    // A setting the clerk can mend: a warning that names it, not the error dialog for the maker.
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
    ASSERT_FALSE(dialogos.caixas.empty());
    const std::string texto = dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.caixas.back().tipo, TTipoMensagem::Aviso);
    EXPECT_NE(texto.find("recusou o usuário ou a senha da conta"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Configurações > Conta de Email"), std::string::npos) << texto;
    // None of the server's or library's English wording may reach the clerk, nor the maker's name,
    // which belongs to the error dialog.
    for (const char* ingles : {"Login denied", "denied", "Authentication", "Quorvel"})
        EXPECT_EQ(texto.find(ingles), std::string::npos) << texto;
    EXPECT_EQ(texto.find("segredo"), std::string::npos);
    smtp.recusarLogin(false);
}

TEST_F(EnvioEmail, MensagemPadraoDaEmpresaQuandoEmBranco)
{
    {
        // Without a settings row there is no standard message at all. The inner block destroys
        // this composer before the row is written, and the second one is built afterwards because
        // the memo is filled on construction.
        TfForEnvioEmail semConfiguracao;   // no row: the memo stays empty
        EXPECT_TRUE(semConfiguracao.MemoMsg->toPlainText().isEmpty());
    }
    // A row whose message is just blanks counts as having none, and the composer then writes the
    // standard text with the company's name in it.
    contaDoStub({{"MSG_EMAIL", "  "}});
    TfForEnvioEmail f;
    const auto texto = f.MemoMsg->toPlainText().toStdString();
    EXPECT_EQ(texto.rfind("Obrigado por contratar o serviço da Transportes Exemplo.\n\nEstamos encaminhando", 0), 0u)
        << texto;
    EXPECT_NE(texto.find("o \"Manual de Integração do Contribuinte\".\n"), std::string::npos);
    EXPECT_NE(texto.find("\nFavor não responder!\n"), std::string::npos);
    EXPECT_NE(texto.find("para a vossa Empresa."), std::string::npos);
}

TEST_F(EnvioEmail, AnexosAdicionadosERemovidos)
{
    TfForEnvioEmail f;
    // The hook replaces the file dialog. The path need not exist, since adding to the list does
    // not send anything.
    f.OpenDialogAnexo = [] { return QString("/tmp/a.pdf"); };
    f.btnAdicionarArquivo->click();
    f.OpenDialogAnexo = [] { return QString(); };   // cancelled
    f.btnAdicionarArquivo->click();
    ASSERT_EQ(f.listArquivos->count(), 1);
    f.btnRemoverArquivo->click();   // nothing selected
    EXPECT_EQ(f.listArquivos->count(), 1);
    f.listArquivos->setCurrentRow(0);
    f.btnRemoverArquivo->click();
    EXPECT_EQ(f.listArquivos->count(), 0);
}

TEST_F(EnvioEmail, ConfiguracaoIncluidaPeloComposerEAlterada)
{
    // Registration puts the screen under the name that TelaRegistrada looks up below, so it has to
    // come first.
    RegistraEnvioEmail();
    // first: no row, the settings screen starts an include
    dialogos.aoExibir = [](QDialog& d) {
        // The hook plays the user while the dialog is on display. The cast to a reference throws
        // if some other dialog was opened, so a wrong screen cannot pass unnoticed.
        auto& f = dynamic_cast<TfForEditConfigEmail&>(d);
        EXPECT_EQ(f.edSenha->echoMode(), QLineEdit::Password);
        f.cbMostrarSenha->setChecked(true);
        EXPECT_EQ(f.edSenha->echoMode(), QLineEdit::Normal);
        Preenche(f.edUser, "envio-cte@exemplo.com.br");
        Preenche(f.edSenha, "s3nha");
        Preenche(f.edHostSmtp, "smtp.exemplo.com.br");
        Preenche(f.edPortaServSmtp, "587");
        f.cbRequerTsl->setChecked(true);
        f.cbPedeConfirm->setChecked(true);
        f.memoMsg->setPlainText("Linha 1\nLinha 2");
        f.nbiGravar->click();
    };
    TelaRegistrada("ActConfigEmail")();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto l = lista("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/" + std::to_string(EmpresaId));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(Campo(l[0], "SMTP_USER"), "envio-cte@exemplo.com.br");
    EXPECT_EQ(Inteiro(Campo(l[0], "SMTP_PORT")), 587);
    // The SSL box was never touched and is stored as "N"; the boxes that were ticked are stored as
    // "S".
    EXPECT_EQ(Campo(l[0], "REQUER_SSL"), "N");
    EXPECT_EQ(Campo(l[0], "REQUER_TLS"), "S");
    EXPECT_EQ(Campo(l[0], "PEDE_CONFIRMACAO"), "S");
    EXPECT_EQ(Campo(l[0], "USAR_HTML"), "N");
    EXPECT_EQ(Campo(l[0], "MSG_EMAIL"), "Linha 1\nLinha 2");
    EXPECT_TRUE(DMEmpresas_Config().TemConfiguracaoEmail());

    // then from the composer's link: the row is loaded for editing
    TfForEnvioEmail composer;
    // A new hook is needed because the first one fills in an empty form, while this one checks
    // that the stored values came back before changing two of them.
    dialogos.aoExibir = [](QDialog& d) {
        auto& f = dynamic_cast<TfForEditConfigEmail&>(d);
        EXPECT_EQ(f.edUser->text(), "envio-cte@exemplo.com.br");
        EXPECT_EQ(f.edPortaServSmtp->value(), 587);
        EXPECT_TRUE(f.cbRequerTsl->isChecked());
        EXPECT_FALSE(f.cbRequerSsl->isChecked());
        EXPECT_EQ(f.memoMsg->toPlainText(), "Linha 1\nLinha 2");
        f.cbRequerSsl->setChecked(true);
        Preenche(f.edPortaServSmtp, "465");
        f.nbiGravar->click();
    };
    composer.dxLayoutLabeledItem1CaptionClick();
    l = lista("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/" + std::to_string(EmpresaId));
    // Still a single row: the second save altered the row of the first instead of adding another.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(Campo(l[0], "REQUER_SSL"), "S");
    EXPECT_EQ(Inteiro(Campo(l[0], "SMTP_PORT")), 465);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
}

TEST_F(EnvioEmail, MostrarSenhaNaoEAlteracaoDaConfiguracao)
{
    // "Mostrar senha" only shows the password: leaving asks nothing, while a
    // changed setting still asks.
    RegistraEnvioEmail();
    // Both flags start with the opposite of the expected value, so the test fails if the hook
    // never runs.
    bool pendente = true, depois = false;
    dialogos.aoExibir = [&](QDialog& d) {
        auto& f = dynamic_cast<TfForEditConfigEmail&>(d);
        f.cbMostrarSenha->setChecked(true);
        pendente = f.AlteracoesPendentes();
        f.cbRequerSsl->setChecked(!f.cbRequerSsl->isChecked());
        depois = f.AlteracoesPendentes();
        // Putting the box back leaves the form equal to what was loaded, and leaving must then ask
        // nothing. Pending changes therefore depend on the present values, not on whether
        // something was ever touched.
        f.cbRequerSsl->setChecked(!f.cbRequerSsl->isChecked());
        f.nbiSair->click();
    };
    TelaRegistrada("ActConfigEmail")();
    EXPECT_FALSE(pendente);
    EXPECT_TRUE(depois);
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
}
