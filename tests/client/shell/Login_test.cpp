// Server settings and login against the real server: the first start
// without ArqLogin.ini, the first login that makes the Master operator, a
// refused password, the company chosen by the CNPJ typed or by EMP_SEL, and
// the remembered CNPJ/CPF and user name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest/QTest>

#include <sys/stat.h>

#include <cstdlib>

#include "client/shell/uDmOperadores.h"
#include "client/shell/uForEditConfigServidor.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uPersonalizacao.h"
#include "common/uFuncoes.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/support/PortaMorta.h"

namespace trandor::client::teste {
namespace {

using Json = nlohmann::json;

// Just the opening of the message, compared with viuMensagemQueComeca, so the wording that follows
// can change without touching the tests.
constexpr const char* kMsgNenhumOperadorInicio = "Nenhum operador está cadastrado.";

// Adds the main window to the client's fixture, because a login shows its operator, company and
// server in that window's panels.
class Login : public ClienteTeste {
protected:
    void SetUp() override
    {
        // The window is built after the globals and data modules exist and, in TearDown, deleted
        // before they are released.
        ClienteTeste::SetUp();
        fForPrincipal = new TfForPrincipal;
    }
    void TearDown() override
    {
        delete fForPrincipal;
        fForPrincipal = nullptr;
        ClienteTeste::TearDown();
    }

    // Fills the login form and clicks "Entrar".
    TAcao entra(const std::string& cnpj, const std::string& usuario, const std::string& senha)
    {
        // The form lives for this one call, so the caller gets its outcome but cannot look at its
        // fields afterwards; tests that check the focus or the text build their own form. The
        // click handler is called directly, without showing the form.
        TfForLoginSistema form;
        form.edCNPJ->setText(QString::fromStdString(cnpj));
        form.EdUsuario->setText(QString::fromStdString(usuario));
        form.EdSenha->setText(QString::fromStdString(senha));
        form.BtLogarClick();
        return form.Acao;
    }

    bool viuMensagemQueComeca(const std::string& inicio) const
    {
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // prefix test.
        for (const auto& m : dialogos.mensagens)
            if (m.texto.rfind(inicio, 0) == 0)
                return true;
        return false;
    }

    // Asks the server through the test's own connection, not through the client's globals, so it
    // still works while the client holds a wrong account. The server must have been started first.
    // With no operator registered the answer is one row without an id, not an empty list.
    Json operadores()
    {
        auto r = srv->get("/datasnap/rest/TfSMOperadores/Operadores/0");
        return Json::parse(r->body);
    }

    // Posts the company, then finds its id by looking in the list for the CNPJ exactly as it was
    // sent, punctuation included. Returns 0 when no row matches. The status check does not stop
    // the test, so callers that depend on the id should check it.
    int criaEmpresa(const std::string& nome, const std::string& cnpj, int idInterno)
    {
        Json corpo{{"NOME", nome}, {"CNPJ", cnpj}, {"ID_INTERNO", idInterno}, {"HABILITAR_CONTAB", "S"}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        EXPECT_EQ(r->status, 200) << r->body;
        auto lista = Json::parse(srv->get("/datasnap/rest/TfSMEmpresas/Empresas/0")->body);
        for (const auto& e : lista)
            if (e["CNPJ"] == cnpj)
                return e["EMPRESAS_ID"].get<int>();
        return 0;
    }
};

TEST_F(Login, PrimeiroLoginCriaOMasterEMostraOperadorNaJanela)
{
    ligaServidor();
    // Must follow ligaServidor, since the file is written with the running server's port and
    // account.
    gravaArqLogin();
    // No answer is scripted, so the dialog service replies with the first button, Sim, and the
    // offer to create the operator is accepted.
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_TRUE(viuMensagemQueComeca(kMsgNenhumOperadorInicio)) << dialogos.resumo();
    Json ops = operadores();
    ASSERT_EQ(ops.size(), 1u) << ops.dump();
    EXPECT_EQ(ops[0]["LOGIN"], "ADMIN");
    EXPECT_EQ(ops[0]["NIVEL"], 1);
    // The operator list must not carry the password back, not even for the operator just created.
    EXPECT_FALSE(ops[0].contains("SENHA"));
    EXPECT_EQ(OperadorId, ops[0]["OPERADORES_ID"].get<int>());
    EXPECT_EQ(OperadorLogin, "ADMIN");
    EXPECT_EQ(URLServidor, "http://127.0.0.1:" + std::to_string(srv->porta()) + "/datasnap/rest/");
    EXPECT_EQ(fForPrincipal->TextoPainel(3), "ADMIN");
    // In the window's panels, 1 shows the company, 3 the operator, 5 the host and 7 the port.
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "Selecione uma empresa.");
    EXPECT_EQ(fForPrincipal->TextoPainel(5), "127.0.0.1");
    EXPECT_EQ(fForPrincipal->TextoPainel(7), std::to_string(srv->porta()));
    // No company yet: the company register is reachable, the company tabs are not.
    EXPECT_FALSE(fForPrincipal->Controle("BtListEmpresas")->isHidden());
    EXPECT_FALSE(fForPrincipal->AbaVisivel("RibTabDocFisE"));
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

TEST_F(Login, SenhaErradaERecusadaEOFormularioFicaAberto)
{
    ligaServidor();
    gravaArqLogin();
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    // Forgets the operator of the first login, so that an OperadorId of 0 below is the result of
    // the refused try.
    ZeraGlobais();
    dialogos.mensagens.clear();
    // The second password differs from the right one in its letter case alone, so it fails only if
    // the comparison respects case. The user name is looser: "admin" enters as ADMIN further down.
    for (const char* senha : {"segredo-2", "SEGREDO-1"}) {
        EXPECT_EQ(entra("12345678000195", "ADMIN", senha), AcaoNenhum);
        ASSERT_FALSE(dialogos.mensagens.empty());
        EXPECT_EQ(dialogos.mensagens.back().texto, kMsgLoginInvalido);
        EXPECT_EQ(dialogos.mensagens.back().tipo, TTipoMensagem::Erro);
        EXPECT_EQ(OperadorId, 0);
    }
    // With an operator registered, a wrong password must not lead to the offer to create one.
    EXPECT_FALSE(viuMensagemQueComeca(kMsgNenhumOperadorInicio));
    // The right one, with blanks around, still enters.
    EXPECT_EQ(entra("12345678000195", "admin", " segredo-1 "), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(operadores().size(), 1u);
}

// A refused password does not stay in the form for the next try.
TEST_F(Login, SenhaRecusadaEhApagadaEOFocoVoltaAEla)
{
    ligaServidor();
    gravaArqLogin();
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    ZeraGlobais();
    // Built here instead of through entra, because the fields and the focus are examined after the
    // click.
    TfForLoginSistema form;
    form.show();
    // QApplication::focusWidget() answers null unless a window of the application is active, so
    // the form is shown and activated before the click.
    QApplication::setActiveWindow(&form);
    form.edCNPJ->setText("12345678000195");
    form.EdUsuario->setText("ADMIN");
    form.EdSenha->setText("segredo-errado");
    form.BtLogarClick();
    EXPECT_EQ(form.Acao, AcaoNenhum);
    EXPECT_EQ(dialogos.mensagens.back().texto, kMsgLoginInvalido);
    EXPECT_TRUE(form.EdSenha->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.EdSenha);
    EXPECT_EQ(form.EdUsuario->text().toStdString(), "ADMIN");   // the rest stays as typed
}

TEST_F(Login, RecusarCriarOMasterNaoCriaNada)
{
    ligaServidor();
    gravaArqLogin();
    // Taken by the first box of the login, which asks whether to create the operator; without it
    // the default answer would be Sim.
    dialogos.respostas.push_back(mrNo);
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), AcaoNenhum);
    Json ops = operadores();
    ASSERT_EQ(ops.size(), 1u);
    // An empty register answers with a single row whose id is NULL or 0. The size of 1 above
    // therefore does not mean an operator exists; the id tells.
    EXPECT_TRUE(ops[0]["OPERADORES_ID"].is_null() || ops[0]["OPERADORES_ID"] == 0) << ops.dump();
    EXPECT_EQ(OperadorId, 0);
}

TEST_F(Login, CNPJDigitadoSelecionaAEmpresa)
{
    ligaServidor();
    gravaArqLogin();
    // The other company is registered first, so that simply taking the first of the list would
    // give the wrong one. Both are stored with punctuation while the login types digits alone, so
    // the match must ignore the mask.
    criaEmpresa("Filial", "98.765.432/0001-98", 2);
    const int id = criaEmpresa("Matriz", "12.345.678/0001-95", 7);
    ASSERT_GT(id, 0);
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(EmpresaId, id);
    EXPECT_EQ(EmpresaNome, "Matriz");
    // The internal number is padded to three digits: 7 is shown as "007".
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "007 - Matriz");
    EXPECT_TRUE(fForPrincipal->AbaVisivel("RibTabDocFisE"));
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

// The company remembered in the client's home (EMP_SEL, written by the
// companies list's "Selecionar") does not override the CNPJ typed.
TEST_F(Login, OCNPJDigitadoEscolheAEmpresaMesmoComOutraLembrada)
{
    ligaServidor();
    gravaArqLogin();
    const int matriz = criaEmpresa("Matriz", "12.345.678/0001-95", 1);
    const int filial = criaEmpresa("Filial", "98.765.432/0001-98", 2);
    // Adds its key to the file gravaArqLogin wrote; the server settings in it stay.
    GravaArqLogin([&](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "EMP_SEL", std::to_string(filial)); });
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(EmpresaId, matriz);
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "001 - Matriz");
    // A new start with the same file: the second login types the other CNPJ, this time with its
    // mask, and must land on the other company.
    ZeraGlobais();
    ApontaClienteAo(*srv);
    ASSERT_EQ(entra("98.765.432/0001-98", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(EmpresaId, filial);
    EXPECT_EQ(fForPrincipal->TextoPainel(1), "002 - Filial");
}

// A CNPJ or CPF that no registered company has is refused with a message;
// nobody is logged in, no company selected, and the form stays with the
// focus on the CNPJ/CPF. The remembered company is no way round it.
TEST_F(Login, CNPJDeNenhumaEmpresaERecusado)
{
    ligaServidor();
    gravaArqLogin();
    const int matriz = criaEmpresa("Matriz", "12.345.678/0001-95", 1);
    // The remembered company really exists, so falling back on it would show as an EmpresaId other
    // than 0.
    GravaArqLogin([&](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "EMP_SEL", std::to_string(matriz)); });
    // Creates the operator beforehand, with a registered CNPJ. Otherwise the cases below would
    // also bring up the offer to create one, and the count of a single message would not hold.
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();   // the Master
    // Shows how the message writes the number: 14 digits take the CNPJ mask, 11 digits become
    // nine, a dash and two, and another length such as "123" appears as typed.
    struct Caso {
        const char* digitado;
        const char* mostrado;
    } casos[] = {
        {"11444777000161", "11.444.777/0001-61"},
        {"12345678909", "123456789-09"},
        {"123", "123"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Clears the operator and company of the previous login, so the zeros expected below
        // belong to this try.
        ZeraGlobais();
        ApontaClienteAo(*srv);
        dialogos.mensagens.clear();
        TfForLoginSistema form;
        form.show();
        QApplication::setActiveWindow(&form);
        form.edCNPJ->setText(c.digitado);
        form.EdUsuario->setText("ADMIN");
        form.EdSenha->setText("segredo-1");
        form.BtLogarClick();
        EXPECT_EQ(form.Acao, AcaoNenhum);
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
        EXPECT_EQ(dialogos.mensagens[0].texto, std::string("Nenhuma empresa cadastrada com o CNPJ/CPF ") + c.mostrado +
                                                   ".\r\nInforme o CNPJ ou CPF de uma empresa cadastrada.");
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
        EXPECT_EQ(OperadorId, 0);
        EXPECT_EQ(EmpresaId, 0);
        EXPECT_EQ(QApplication::focusWidget(), form.edCNPJ);
    }
}

TEST_F(Login, EmpSelNaoNumericoFalhaOLogin)
{
    ligaServidor();
    gravaArqLogin();
    // A remembered company that is not a number stops the login even though the server, the user
    // and the password are right. It goes to the error report, not to a message box.
    GravaArqLogin([&](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "EMP_SEL", "x1"); });
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), AcaoNenhum);
    EXPECT_TRUE(dialogos.viuErro("Não foi possível buscar dados da personalização")) << dialogos.resumo();
}

TEST_F(Login, PrimeiraPartidaSemArqLoginAbreConfiguracaoDoServidor)
{
    ligaServidor();
    // The case rests on the file being absent; ligaServidor sets the globals but does not write
    // it.
    ASSERT_FALSE(std::filesystem::exists(ArqLogin()));
    std::string avisoNaAbertura;
    bool avisoVisivel = false;
    // Plays the user in the settings screen, inside the call to BtLogarClick. formsExibidos is
    // already 1 at the first opening, so a value above 1 means the login asked again after the
    // settings were saved.
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* f = dynamic_cast<TfForEditConfigServidor*>(&d);
        if (!f || dialogos.formsExibidos > 1) {
            ADD_FAILURE() << "the settings form opened again";
            f->nbiFechar->click();
            return int(QDialog::Rejected);
        }
        // Read before show(), since the wait notice has to be up while the screen is prepared and
        // gone once it is visible.
        avisoVisivel = SysManager->AvisoEspera->Visivel();
        avisoNaAbertura = SysManager->AvisoEspera->Mensagem();
        f->show();
        EXPECT_FALSE(SysManager->AvisoEspera->Visivel());
        EXPECT_EQ(f->windowTitle().toStdString(), "Configurações do Servidor do Banco de Dados");
        EXPECT_EQ(f->EdIpBancoRemoto->text().toStdString(), "127.0.0.1");
        EXPECT_EQ(f->EdPortaRemota->value(), 2210);
        // Saving without a test that passed brings up the confirmation message and leaves the file
        // unwritten.
        f->Gravar();   // no test yet
        EXPECT_EQ(dialogos.mensagens.back().texto, kMsgSemConfirmacaoConexao);
        EXPECT_EQ(dialogos.mensagens.back().tipo, TTipoMensagem::Confirmacao);
        EXPECT_FALSE(std::filesystem::exists(ArqLogin()));
        f->EdPortaRemota->setValue(srv->porta());
        f->EdRestUsuario->setText(QString::fromStdString(srv->opcoes().usuario));
        f->EdRestSenha->setText(QString::fromStdString(srv->opcoes().senha));
        QTest::mouseClick(f->BtTestarConexao, Qt::LeftButton);
        EXPECT_EQ(dialogos.mensagens.back().texto, "Teste de Conexão efetuado com sucesso.");
        EXPECT_EQ(dialogos.mensagens.back().tipo, TTipoMensagem::Informacao) << "no question in a success";
        // Besides voiding the test, the change of choice puts the port back to 2210. That is why
        // the server's port is set again before the second test, while the account typed earlier
        // is kept.
        f->rbRedeClick();      // a change of choice asks for a new test
        EXPECT_EQ(f->EdPortaRemota->value(), 2210);
        f->Gravar();
        EXPECT_EQ(dialogos.mensagens.back().texto, kMsgSemConfirmacaoConexao);
        f->EdPortaRemota->setValue(srv->porta());
        f->BtTestarConexaoClick();
        f->Gravar();
        f->hide();
        // What Gravar left as the form's result is handed back as if the modal loop had ended.
        return f->result();
    };
    // One click covers it all: the settings screen opens and saves, and the same login then
    // carries on to success.
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(dialogos.formsExibidos, 1);
    EXPECT_TRUE(avisoVisivel);
    EXPECT_EQ(avisoNaAbertura, kMsgAguardeConfigServidor);
    EXPECT_FALSE(SysManager->AvisoEspera->Visivel());
    IniFile ini = LeArqLogin();
    EXPECT_EQ(ini.ReadString("DADOS", "HOST_SERVER"), "127.0.0.1");
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA_SERVER"), std::to_string(srv->porta()));
    EXPECT_EQ(ini.ReadString("DADOS", "USAR_VERSAO_CTE_ANTERIOR"), "N");
    EXPECT_EQ(ini.ReadString("DADOS", "REST_USUARIO"), srv->opcoes().usuario);
    struct stat st {};
    ASSERT_EQ(::stat(ArqLogin().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for the others, since the file holds the REST password.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_FALSE(UsarVersaoCTeAnterior);
}

// The settings screen opens on the server saved in ArqLogin.ini (to be
// mended or kept), "Rede" for another machine; what is not saved, or not a
// port, shows this machine's defaults. A file left readable by others (it
// holds the REST password) is owner-only once the screen saves it.
TEST_F(Login, ConfiguracaoDoServidorMostraOQueEstaGravado)
{
    ligaServidor();
    const std::string porta = std::to_string(srv->porta());
    struct Caso {
        const char* nome;
        const char* host;   // nullptr: the key is not in the file
        // An empty string means the key is left out of the file, as nullptr does for the host.
        std::string porta;
        std::string hostVisto;
        int portaVista;
        bool local;
    } casos[] = {
        {"another machine", "servidor-da-filial", "2345", "servidor-da-filial", 2345, false},
        {"this machine", "127.0.0.1", porta, "127.0.0.1", srv->porta(), true},
        {"localhost, spaces", "  localhost ", " 2400 ", "localhost", 2400, true},
        {"port not a number", "10.0.0.7", "x21", "10.0.0.7", 2210, false},
        {"port out of range", "10.0.0.7", "70000", "10.0.0.7", 2210, false},
        {"no host saved", nullptr, "", "127.0.0.1", 2210, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The file is removed in each round because writing adds to what is there; a host or port
        // from the previous case would otherwise remain.
        std::filesystem::remove(ArqLogin());
        GravaArqLogin([&](IniFile& ini) {
            // Written in each case so that the file exists even when neither host nor port goes
            // into it.
            ini.WriteString(kSecaoArqLogin, "EMP_SEL", "0");
            if (c.host)
                ini.WriteString(kSecaoArqLogin, "HOST_SERVER", c.host);
            if (!c.porta.empty())
                ini.WriteString(kSecaoArqLogin, "PORTA_SERVER", c.porta);
        });
        TfForEditConfigServidor f;
        EXPECT_EQ(f.EdIpBancoRemoto->text().toStdString(), c.hostVisto);
        EXPECT_EQ(f.EdPortaRemota->value(), c.portaVista);
        EXPECT_EQ(f.rbLocal->isChecked(), c.local);
        EXPECT_EQ(f.rbRede->isChecked(), !c.local);
        // The list is usable just for another machine; with this machine chosen it is disabled.
        EXPECT_EQ(f.ShellListView->isEnabled(), !c.local);
        EXPECT_FALSE(f.bConexaoBanco);   // what is shown is still to be tested
    }

    // Saved as shown, after the test; the file left 0644 by hand is 0600 again.
    ASSERT_EQ(::chmod(ArqLogin().c_str(), 0644), 0);
    {
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "HOST_SERVER", "127.0.0.1");
            ini.WriteString(kSecaoArqLogin, "PORTA_SERVER", porta);
        });
        // Loosened once more, because the write just above may already have restored the
        // owner-only mode, and the save from the screen is what is being checked.
        ASSERT_EQ(::chmod(ArqLogin().c_str(), 0644), 0);
        TfForEditConfigServidor f;
        f.EdRestUsuario->setText(QString::fromStdString(srv->opcoes().usuario));
        f.EdRestSenha->setText(QString::fromStdString(srv->opcoes().senha));
        f.BtTestarConexaoClick();
        // Stops here if the test failed, since Gravar would then refuse to save and the checks
        // below would mislead.
        ASSERT_TRUE(f.bConexaoBanco) << f.UltimoTeste;
        f.Gravar();
    }
    IniFile ini = LeArqLogin();
    EXPECT_EQ(ini.ReadString("DADOS", "HOST_SERVER"), "127.0.0.1");
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA_SERVER"), porta);
    EXPECT_EQ(ini.ReadString("DADOS", "REST_SENHA"), srv->opcoes().senha);
    struct stat st {};
    ASSERT_EQ(::stat(ArqLogin().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(Login, ArquivoSemHostAbreConfiguracaoEGravaVersaoN)
{
    ligaServidor();
    // The file exists but names no host, which must count as not configured just like a missing
    // file. The "S" is there to be overwritten: saving from the screen writes "N".
    GravaArqLogin([](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "USAR_VERSAO_CTE_ANTERIOR", "S"); });
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* f = dynamic_cast<TfForEditConfigServidor*>(&d);
        if (dialogos.formsExibidos > 1) {
            ADD_FAILURE() << "the settings form opened again";
            f->nbiFechar->click();
            return int(QDialog::Rejected);
        }
        f->EdPortaRemota->setValue(srv->porta());
        f->EdRestUsuario->setText(QString::fromStdString(srv->opcoes().usuario));
        f->EdRestSenha->setText(QString::fromStdString(srv->opcoes().senha));
        f->BtTestarConexaoClick();
        f->Gravar();
        return f->result();
    };
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(LeArqLogin().ReadString("DADOS", "USAR_VERSAO_CTE_ANTERIOR"), "N");
}

TEST_F(Login, ServidorQueNaoRespondeAbreConfiguracaoESairEncerra)
{
    // Settings that name a port where no server is, nor can come.
    ligaServidor();
    // Holds its port while it lives, so it must stay in scope until the login is over; no other
    // program can start answering there meanwhile.
    trandor::test::PortaMorta morta;
    GravaArqLogin([&](IniFile& ini) {
        ini.WriteString(kSecaoArqLogin, "HOST_SERVER", "127.0.0.1");
        ini.WriteString(kSecaoArqLogin, "PORTA_SERVER", std::to_string(morta.porta()));
        ini.WriteString(kSecaoArqLogin, "REST_USUARIO", srv->opcoes().usuario);
        ini.WriteString(kSecaoArqLogin, "REST_SENHA", srv->opcoes().senha);
    });
    // ligaServidor pointed the globals at the running server, so they are moved to the same dead
    // port as the file.
    ApontaClienteAPorta(morta.porta());
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* f = dynamic_cast<TfForEditConfigServidor*>(&d);
        f->BtTestarConexaoClick();
        // The spec's words, and the part that failed: nothing answers at that port.
        EXPECT_EQ(dialogos.mensagens.back().texto.rfind("Não foi possível estabelecer comunicação com o servidor", 0),
                  0u)
            << dialogos.mensagens.back().texto;
        // The port is taken from the form, so the check also shows that the message names the port
        // the user sees.
        EXPECT_NE(dialogos.mensagens.back().texto.find("nada responde em 127.0.0.1, porta " +
                                                        std::to_string(f->EdPortaRemota->value())),
                  std::string::npos)
            << dialogos.mensagens.back().texto;
        EXPECT_EQ(dialogos.mensagens.back().tipo, TTipoMensagem::Informacao);
        // Leaving without a working server ends the program. The fixture's handler counts that in
        // `encerramentos` instead of closing the process.
        f->nbiFechar->click();
        return f->result();
    };
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), AcaoNenhum);
    EXPECT_EQ(dialogos.formsExibidos, 1);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_TRUE(dialogos.viuMensagem("Não foi efetuada a configuração do caminho da aplicação servidora.\r\n"
                                     "O sistema será encerrado"));
}

TEST_F(Login, ContaRestErradaAvisaEAbreConfiguracao)
{
    ligaServidor();
    gravaArqLogin();
    // Replaces the password alone; host, port and user stay right, so the refusal can come from
    // the account and nothing else.
    GravaArqLogin([](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "REST_SENHA", "outra"); });
    // The handler runs when the server refuses the account, and here it opens the settings screen.
    // DesfazCliente clears it after the test.
    SetAoRecusarConta([] { TPersonalizacao().AbreConfigServidor(); });
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* f = dynamic_cast<TfForEditConfigServidor*>(&d);
        EXPECT_EQ(f->EdRestSenha->text().toStdString(), "outra");
        // Closes the screen without correcting the password, so the login has to stop without an
        // operator.
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), AcaoNenhum);
    // A setting the user mends: an error box saying what to check, not the
    // program-fault report ("Contate Quorvel Sistemas...").
    EXPECT_TRUE(dialogos.viuMensagem(kMsgContaRecusada)) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    for (const auto& m : dialogos.mensagens)
        if (m.texto == kMsgContaRecusada)
            EXPECT_EQ(m.tipo, TTipoMensagem::Erro);
    EXPECT_EQ(dialogos.formsExibidos, 1);
    // One row is also what an empty register answers; that nobody was logged in is shown by the
    // next check.
    EXPECT_EQ(operadores().size(), 1u);
    EXPECT_EQ(OperadorId, 0);
}

TEST_F(Login, ValidaCamposNaOrdem)
{
    struct Caso {
        const char* cnpj;
        const char* usuario;
        const char* senha;
        const char* mensagem;
    };
    // The rows fix the order CNPJ, user, password: the second has them all blank and yet the CNPJ
    // alone is reported. Blanks count as nothing typed.
    const Caso casos[] = {
        {"", "ADMIN", "x", "CNPJ não informado."},
        {"  ", "", "", "CNPJ não informado."},
        {"123", " ", "x", "Usuário não informado."},
        {"123", "ADMIN", " ", "Senha não informada."},
    };
    for (const auto& c : casos) {
        dialogos.mensagens.clear();
        TfForLoginSistema form;
        form.edCNPJ->setText(c.cnpj);
        form.EdUsuario->setText(c.usuario);
        form.EdSenha->setText(c.senha);
        EXPECT_FALSE(form.ValidaLogin());
        // One message per try: the validation stops at the first field that fails.
        ASSERT_EQ(dialogos.mensagens.size(), 1u);
        EXPECT_EQ(dialogos.mensagens[0].texto, c.mensagem);
        EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
    }
}

TEST(FormataCNPJCPF, MascaraPorQuantidadeDeDigitos)
{
    // The mask follows the number of digits found, not the text typed: 11 and 14 digits are
    // formatted, a number already masked and with blanks around comes out the same, and other
    // lengths, the empty text included, are returned unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"12345678901", "123456789-01"},
        {"12345678000195", "12.345.678/0001-95"},
        {" 12.345.678/0001-95 ", "12.345.678/0001-95"},
        {"123", "123"},
        {"", ""},
    };
    for (auto [entrada, saida] : casos)
        EXPECT_EQ(TfForLoginSistema::FormataCNPJCPF(entrada).toStdString(), saida) << entrada;
}

TEST_F(Login, LembraCNPJEUsuarioCodificadosEPoeFocoNaSenha)
{
    {
        // The inner block destroys the form, and by then the two fields must be in ArqLogin.ini.
        // This happens without a login and without a server.
        TfForLoginSistema form;
        form.edCNPJ->setText("12.345.678/0001-95");
        form.EdUsuario->setText(" ADMIN ");
    }
    IniFile ini = LeArqLogin();
    const std::string cnpj = ini.ReadString("DADOS", "CNPJ_CPF");
    const std::string login = ini.ReadString("DADOS", "LOGIN");
    // The file must not show the number in the clear. Decoded, it gives the bare digits, without
    // the mask, and the user name without the blanks typed around it; the mask is put back when
    // the next form loads it.
    EXPECT_NE(cnpj, "12345678000195");
    EXPECT_EQ(DesconverteTexto(cnpj), "12345678000195");
    EXPECT_EQ(DesconverteTexto(login), "ADMIN");
    TfForLoginSistema outro;
    EXPECT_EQ(outro.edCNPJ->text().toStdString(), "12.345.678/0001-95");
    EXPECT_EQ(outro.EdUsuario->text().toStdString(), "ADMIN");
    outro.PosicionaFoco();
    // Asks the form for its own focus child, which does not need the window shown or active,
    // unlike QApplication::focusWidget().
    EXPECT_EQ(outro.focusWidget(), outro.EdSenha);
}

TEST_F(Login, SairNaoLembraNada)
{
    {
        TfForLoginSistema form;
        form.edCNPJ->setText("12345678000195");
        // Leaving by "Sair" also destroys the form at the end of the block, but nothing may be
        // written then. The test does not create the file itself, so its absence is enough proof.
        form.BtSair->click();
        EXPECT_EQ(form.Acao, AcaoSair);
    }
    EXPECT_FALSE(std::filesystem::exists(ArqLogin()));
}

// A refused REST account: the settings screen opens, the right account is
// tested and saved there, and this same login goes on with it: no second
// click on "Entrar", no stale message after the screen.
TEST_F(Login, ContaCorrigidaNaConfiguracaoValeNoMesmoLogin)
{
    ligaServidor();
    gravaArqLogin();
    GravaArqLogin([](IniFile& ini) { ini.WriteString(kSecaoArqLogin, "REST_SENHA", "errada"); });
    // Loads the wrong password into the client's globals, which ligaServidor had filled with the
    // right one.
    LeContaRest();
    SetAoRecusarConta([] { TPersonalizacao().AbreConfigServidor(); });
    size_t mensagensAntesDoForm = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* f = dynamic_cast<TfForEditConfigServidor*>(&d);
        if (!f || dialogos.formsExibidos > 1) {
            ADD_FAILURE() << "the settings form opened again";
            return int(QDialog::Rejected);
        }
        // Marks where the messages from before the screen end. The refusal belongs there; what
        // follows is examined separately at the end of the test.
        mensagensAntesDoForm = dialogos.mensagens.size();
        f->EdPortaRemota->setValue(srv->porta());
        f->EdRestSenha->setText(QString::fromStdString(srv->opcoes().senha));
        f->BtTestarConexaoClick();
        EXPECT_TRUE(f->bConexaoBanco) << f->UltimoTeste;
        f->Gravar();
        return f->result();
    };
    // The call that was refused has to be repeated with the corrected account within this one
    // click, which is why acaoLogin is expected and the screen is counted once.
    EXPECT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(dialogos.formsExibidos, 1);
    EXPECT_TRUE(dialogos.viuMensagem(kMsgContaRecusada)) << dialogos.resumo();
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_GT(OperadorId, 0);
    EXPECT_EQ(RestSenha, srv->opcoes().senha);
    // After the screen: the test's success and the Master's question, nothing about records not read.
    for (size_t i = mensagensAntesDoForm; i < dialogos.mensagens.size(); ++i)
        EXPECT_EQ(dialogos.mensagens[i].texto.find("Não foi possível"), std::string::npos)
            << dialogos.mensagens[i].texto;
}

// "Testar Conexão" calls the server with the account and says which part
// failed; only a test that passed lets "Gravar" save, and any change after
// it asks for a new one.
TEST_F(Login, TestarConexaoDizAParteQueFalhou)
{
    ligaServidor();
    trandor::test::PortaMorta morta;
    // One form serves all the cases, so each try must replace the result of the one before.
    TfForEditConfigServidor f;
    // Each case starts from the right settings and changes one of them, so the message can be tied
    // to that part. The successful case comes last because the check after the loop needs a test
    // that has passed.
    struct Caso {
        const char* nome;
        std::string host;
        int porta;
        std::string usuario, senha, protocolo;
        std::string trecho;   // empty: success
    } casos[] = {
        {"address", "servidor-que-nao-existe.invalid", srv->porta(), srv->opcoes().usuario, srv->opcoes().senha,
         "http", "não foi encontrado na rede"},
        {"port", "127.0.0.1", morta.porta(), srv->opcoes().usuario, srv->opcoes().senha, "http",
         "nada responde em 127.0.0.1, porta " + std::to_string(morta.porta())},
        {"password", "127.0.0.1", srv->porta(), srv->opcoes().usuario, "errada", "http", "recusou a conta de acesso"},
        {"empty password", "127.0.0.1", srv->porta(), srv->opcoes().usuario, "", "http", "recusou a conta de acesso"},
        {"user", "127.0.0.1", srv->porta(), "outro", srv->opcoes().senha, "http", "recusou a conta de acesso"},
        {"protocol", "127.0.0.1", srv->porta(), srv->opcoes().usuario, srv->opcoes().senha, "https",
         "fala HTTP, sem certificado: escolha o protocolo http"},
        {"right", "127.0.0.1", srv->porta(), srv->opcoes().usuario, srv->opcoes().senha, "http", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        f.EdIpBancoRemoto->setText(QString::fromStdString(c.host));
        f.EdPortaRemota->setValue(c.porta);
        f.EdRestUsuario->setText(QString::fromStdString(c.usuario));
        f.EdRestSenha->setText(QString::fromStdString(c.senha));
        f.cbProtocolo->setCurrentText(QString::fromStdString(c.protocolo));
        f.BtTestarConexaoClick();
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
        const std::string& texto = dialogos.mensagens[0].texto;
        if (c.trecho.empty()) {
            EXPECT_TRUE(f.bConexaoBanco);
            EXPECT_EQ(texto, "Teste de Conexão efetuado com sucesso.");
        } else {
            EXPECT_FALSE(f.bConexaoBanco);
            EXPECT_NE(texto.find(c.trecho), std::string::npos) << texto;
            // Adds its own message to the list, which may move the stored texts; `texto` refers to
            // one of them, so it is not used after this point.
            f.Gravar();
            EXPECT_EQ(dialogos.mensagens.back().texto, kMsgSemConfirmacaoConexao);
            EXPECT_FALSE(std::filesystem::exists(ArqLogin()));
        }
    }
    // A change after the test asks for a new one.
    f.EdRestSenha->setText("mudou");
    EXPECT_FALSE(f.bConexaoBanco);
}

// HTTPS with a certificate the company made itself: untrusted, the test and
// every call say so and where to set the file; with the file on the screen
// the test passes, "Gravar" writes the protocol and the file to
// ArqLogin.ini, and the login runs over TLS.
TEST_F(Login, HttpsComCertificadoProprioConfiadoPelaTela)
{
    trandor::test::ServidorTeste::Opcoes o;
    // Gives the server a home folder without starting it, so that the certificate and the settings
    // naming it are in place before it reads them.
    o.iniciar = false;
    srv = std::make_unique<trandor::test::ServidorTeste>(o);
    std::filesystem::create_directories(srv->home() / "tls");
    const auto cert = srv->home() / "tls" / "servidor.pem";
    // Makes a certificate signed by itself, with a key that has no passphrase so the server can
    // load it unattended. The address goes in subjectAltName because the client connects by IP and
    // the certificate has to name that address. The openssl command must be installed on the
    // machine; the check below stops the test if it fails.
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout '" + (srv->home() / "tls" / "servidor.key").string() +
                            "' -out '" + cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        // The block ends the IniFile's life before the server starts. The paths are relative to
        // the server's home.
        IniFile ini(srv->home() / "BD.ini");
        ini.WriteString("DADOS", "TLS_CERTIFICADO", "tls/servidor.pem");
        ini.WriteString("DADOS", "TLS_CHAVE", "tls/servidor.key");
    }
    srv->inicia();
    // The client's copy of the certificate (never the key), in its home.
    std::filesystem::copy_file(cert, home.path() / "servidor.pem");

    TfForEditConfigServidor f;
    f.EdPortaRemota->setValue(srv->porta());
    f.EdRestUsuario->setText(QString::fromStdString(srv->opcoes().usuario));
    f.EdRestSenha->setText(QString::fromStdString(srv->opcoes().senha));
    // The cases go from the wrong protocol to the right one with a trusted file. The last must be
    // the one that passes, since Gravar after the loop saves what it left on the screen.
    struct Caso {
        const char* nome;
        const char* protocolo;
        std::string certificado;
        std::string trecho;
    } casos[] = {
        {"plain against TLS", "http", "", "fala HTTPS: escolha o protocolo https"},
        {"not trusted", "https", "", "O certificado do servidor não é confiável"},
        {"file missing", "https", "nao-existe.pem", "não foi encontrado"},
        {"trusted", "https", "servidor.pem", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        f.cbProtocolo->setCurrentText(c.protocolo);
        f.EdCertificadoServidor->setText(QString::fromStdString(c.certificado));
        f.BtTestarConexaoClick();
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
        const std::string& texto = dialogos.mensagens[0].texto;
        EXPECT_EQ(f.bConexaoBanco, c.trecho.empty()) << texto;
        if (c.trecho.empty())
            EXPECT_EQ(texto, "Teste de Conexão efetuado com sucesso.");
        else
            EXPECT_NE(texto.find(c.trecho), std::string::npos) << texto;
        if (std::string(c.nome) == "not trusted")
            EXPECT_NE(texto.find("\"Certificado do servidor\" na tela Configurações do Servidor"), std::string::npos)
                << texto;
    }
    f.Gravar();
    IniFile ini = LeArqLogin();
    EXPECT_EQ(ini.ReadString(kSecaoArqLogin, "PROTOCOLO"), "https");
    EXPECT_EQ(ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SERVIDOR"), "servidor.pem");
    // The file keeps the bare name typed on the screen, while the global holds the full path
    // within the client's home.
    EXPECT_EQ(CertificadoServidor, home.path() / "servidor.pem");

    // Drops the settings held in memory, so the login below depends on the protocol and
    // certificate read back from ArqLogin.ini.
    ZeraGlobais();
    // With the settings saved, the screen has no reason to open. If it does, the test fails and
    // the form is closed so that the login ends instead of going round again.
    dialogos.aoExibirForm = [](QDialog& d) {
        ADD_FAILURE() << "the settings form opened: the saved settings did not serve";
        if (auto* c = dynamic_cast<TfForEditConfigServidor*>(&d))
            c->nbiFechar->click();   // "Sair" ends the login
        return int(QDialog::Rejected);
    };
    ASSERT_EQ(entra("12345678000195", "ADMIN", "segredo-1"), acaoLogin) << dialogos.resumo();
    EXPECT_EQ(URLServidor, "https://127.0.0.1:" + std::to_string(srv->porta()) + "/datasnap/rest/");
    EXPECT_GT(OperadorId, 0);

    // The file emptied: the next call says the certificate is not trusted,
    // once, as a setting to mend (not the error report), and offers the settings.
    GravaArqLogin([](IniFile& i) { i.WriteString(kSecaoArqLogin, "CERTIFICADO_SERVIDOR", ""); });
    // Reads the emptied setting into the client's globals; editing the file alone does not change
    // what the running client uses.
    LeContaRest();
    int ofertas = 0;
    // Counts the offers instead of opening the screen, so a single failed request can be seen to
    // make exactly one.
    SetAoRecusarConta([&] { ++ofertas; });
    dialogos.mensagens.clear();
    dialogos.erros.clear();
    Dataset ds;
    // A plain request from a data module, outside login and settings screen, to show that ordinary
    // calls report the certificate the same way.
    EXPECT_FALSE(fDmPadrao->Executar_Requisicao("TfServerMethods", "UnidadesFederais", &ds, "", nullptr, roGet, false));
    ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
    EXPECT_NE(dialogos.mensagens[0].texto.find("O certificado do servidor não é confiável"), std::string::npos);
    // Shown as a warning, unlike the refused account, which appears as an error box.
    EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Aviso);
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
    EXPECT_EQ(ofertas, 1);
}

} // namespace
} // namespace trandor::client::teste
