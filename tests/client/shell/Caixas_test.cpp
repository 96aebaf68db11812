// The boxes of the program as the user meets them: shown over the wait
// notice and holding the keyboard, with a frame of title and close button
// only; a refusal the server words for the user shown as it came, once; and
// the main window kept open when leaving cannot reach the server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <httplib.h>
#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/support/PortaMorta.h"
#include "tests/support/ServidorLocal.h"
#include "client/shell/uAguardar.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uIcones.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/shell/ClienteTeste.h"

namespace trandor::client::teste {
namespace {

// What the box in front looked like when it opened, then the key the user pressed.
struct Vista {
    bool avisoVisivel = true;
    bool ativa = false;
    bool tecladoNaCaixa = false;
    bool minimizaOuMaximiza = true;
    QString botaoPadrao;
};

// `v` must outlive the box.
void respondeAoAbrir(Vista& v, Qt::Key tecla)
{
    // Runs once the box's own event loop is turning: the box is up by then.
    QTimer::singleShot(0, [&v, tecla] {
        auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!caixa) return;
        v.avisoVisivel = SysManager->AvisoEspera->Visivel();
        v.ativa = QTest::qWaitForWindowActive(caixa);   // the window system's answer to the activation
        QWidget* foco = QApplication::focusWidget();
        v.tecladoNaCaixa = foco && (foco == caixa || caixa->isAncestorOf(foco));
        v.minimizaOuMaximiza = caixa->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        if (auto* mb = qobject_cast<QMessageBox*>(caixa); mb && mb->defaultButton())
            v.botaoPadrao = mb->defaultButton()->text();
        QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, tecla);
        if (caixa->isVisible()) caixa->reject();   // the key did not close it: the checks above tell why
    });
}

class Caixas : public ClienteTeste {};

TEST_F(Caixas, SobreOAvisoDeEsperaComOTecladoESemMinimizar)
{
    TDialogosQt qt;
    struct Caso {
        const char* nome;
        std::function<int()> abre;
        Qt::Key tecla;
        int esperado;
        QString padrao;
    } casos[] = {
        {"exclusão: Enter é Não",
         [&] { return qt.Mensagem("Deseja realmente excluir?", TTipoMensagem::Confirmacao, mbSim | mbNao, 0, mrNo); },
         Qt::Key_Return, mrNo, "&Não"},
        {"erro: Esc fecha", [&] { return qt.Mensagem("Falhou", TTipoMensagem::Erro, mbOK, 0, 0); }, Qt::Key_Escape,
         mrOk, {}},
        {"diálogo de erro: Esc fecha",
         [&] {
             qt.TrataErroForm("Erro inesperado", "detalhe");
             return 0;
         },
         Qt::Key_Escape, 0, {}},
    };
    for (const auto& c : casos) {
        ExibeAvisoEspera("Aguarde - Carregando dados para edição");
        ASSERT_TRUE(SysManager->AvisoEspera->Visivel());
        Vista v;
        respondeAoAbrir(v, c.tecla);
        EXPECT_EQ(c.abre(), c.esperado) << c.nome;
        EXPECT_FALSE(v.avisoVisivel) << c.nome;
        EXPECT_TRUE(v.ativa) << c.nome;
        EXPECT_TRUE(v.tecladoNaCaixa) << c.nome;
        EXPECT_FALSE(v.minimizaOuMaximiza) << c.nome;
        if (!c.padrao.isEmpty()) EXPECT_EQ(v.botaoPadrao.toStdString(), c.padrao.toStdString()) << c.nome;
        // The notice is back for the work that goes on.
        EXPECT_TRUE(SysManager->AvisoEspera->Visivel()) << c.nome;
        ExibeAvisoEspera("");
    }
}

TEST_F(Caixas, MensagemLongaRolaDentroDeUmaCaixaQueCabeNaTela)
{
    TDialogosQt qt;
    std::string texto = "Falha ao transmitir XML para a SEFAZ.\r\r";
    for (int i = 1; i <= 60; ++i)
        texto += "Linha " + std::to_string(i) + " do que o validador encontrou no documento.\r\n";
    struct Vista {
        bool aberta = false, cabe = false, rola = false, okAlcancavel = false, quebras = false;
    } v;
    QTimer::singleShot(0, [&v] {
        auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!caixa) return;
        v.aberta = true;
        const QRect livre = caixa->screen()->availableGeometry();
        v.cabe = livre.contains(caixa->frameGeometry());
        if (auto* s = caixa->findChild<QScrollArea*>())
            v.rola = s->verticalScrollBar()->maximum() > 0;
        if (auto* t = caixa->findChild<QLabel*>("TextoMensagem"))
            v.quebras = t->text().startsWith("Falha ao transmitir XML para a SEFAZ.\n\nLinha 1 ");
        QPushButton* ok = nullptr;
        for (auto* b : caixa->findChildren<QPushButton*>())
            if (b->text() == "OK") ok = b;
        if (ok) {
            const QRect r(ok->mapTo(caixa, QPoint(0, 0)), ok->size());
            v.okAlcancavel = ok->isVisible() && caixa->rect().contains(r);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        if (caixa->isVisible()) caixa->reject();
    });
    EXPECT_EQ(qt.Mensagem(texto, TTipoMensagem::Erro, mbOK, 0, 0), mrOk);
    EXPECT_TRUE(v.aberta);
    EXPECT_TRUE(v.cabe) << "no taller than the screen";
    EXPECT_TRUE(v.rola) << "the text scrolls";
    EXPECT_TRUE(v.okAlcancavel);
    EXPECT_TRUE(v.quebras) << "the CR of the messages are line breaks";
}

// A stand-in server that answers every write with the status and body given.
class ServidorRecusa {
public:
    ServidorRecusa()
    {
        srv_.Post(".*", [this](const httplib::Request&, httplib::Response& r) { responde(r); });
        srv_.Put(".*", [this](const httplib::Request&, httplib::Response& r) { responde(r); });
        porta = srv_.Inicia();
    }
    ~ServidorRecusa()
    {
        srv_.Para();
    }
    int status = 400;
    std::string corpo;
    int porta = 0;

private:
    void responde(httplib::Response& r)
    {
        r.status = status;
        r.set_content(corpo, "application/json");
    }
    trandor::test::ServidorLocal srv_;
};

class TfDmRecusa : public TfDmPadrao {
public:
    TfDmRecusa()
    {
        tabela = NovaTabela("FDMemTableRecusa");
        tabela->addField({"RECUSA_ID", platform::dataset::FieldKind::Integer});
        tabela->addField({"DESCRICAO", platform::dataset::FieldKind::String, 80});
        tabela->open();
    }
    bool Gravar() override { return GravaLinhaAtual("TfSMRecusa", "Recusa", *tabela); }
    std::shared_ptr<Dataset> tabela;
};

TEST_F(Caixas, RecusaDoServidorApareceComoVeioUmaVez)
{
    ServidorRecusa srv;
    HostServidor = "127.0.0.1";
    PortaServidor = std::to_string(srv.porta);
    URLServidor = MontaURLServidor(HostServidor, PortaServidor);
    struct Caso {
        int status;
        std::string corpo;
        std::string caixa;   // the message box expected; empty: the error dialog instead
    } casos[] = {
        {400, "\"Já existe um registro com este código.\"", "Já existe um registro com este código."},
        {400, "\"O campo Descrição aceita no máximo 80 caracteres.\"",
         "O campo Descrição aceita no máximo 80 caracteres."},
        {500, "\"violation of PRIMARY or UNIQUE KEY constraint\"", ""},
        {400, "Bad Request", ""},
    };
    for (const auto& c : casos) {
        srv.status = c.status;
        srv.corpo = c.corpo;
        dialogos.mensagens.clear();
        dialogos.erros.clear();
        TfDmRecusa dm;
        dm.DbState = dbsIncluindo;
        dm.tabela->append();
        dm.tabela->fieldByName("DESCRICAO").setString("Digitado");
        EXPECT_FALSE(dm.Gravar()) << c.corpo;
        EXPECT_TRUE(dm.UltimaFalhaAvisada);
        EXPECT_EQ(dialogos.mensagens.size() + dialogos.erros.size(), 1u) << dialogos.resumo();
        if (!c.caixa.empty()) {
            ASSERT_EQ(dialogos.mensagens.size(), 1u) << dialogos.resumo();
            EXPECT_EQ(dialogos.mensagens[0].texto, c.caixa);
            EXPECT_EQ(dialogos.mensagens[0].tipo, TTipoMensagem::Erro);
        } else {
            ASSERT_EQ(dialogos.erros.size(), 1u) << dialogos.resumo();
            EXPECT_EQ(dialogos.erros[0].mensagem, kMsgFalhaGravacaoServidor);
        }
        EXPECT_EQ(dm.DbState, dbsIncluindo);
        EXPECT_EQ(dm.tabela->fieldByName("DESCRICAO").asString(), "Digitado");
    }
}

// Leaving asks whether today's backup was made; when the server cannot say,
// the window stays open (the user can leave once it answers again).
TEST_F(Caixas, SairComOServidorForaMantemAJanelaAberta)
{
    ligaServidor();
    TfForPrincipal principal;
    fForPrincipal = &principal;
    principal.show();
    // gone, and its address one no other server can take meanwhile
    srv->para();
    trandor::test::PortaMorta morta;
    trandor::client::teste::ApontaClienteAPorta(morta.porta());
    dialogos.respostas = {mrYes};   // "Deseja finalizar o sistema?"
    EXPECT_FALSE(principal.close());
    EXPECT_TRUE(principal.isVisible());
    EXPECT_TRUE(dialogos.viuMensagem("Deseja finalizar o sistema?"));
    // The outage is said as such, once; the backup check that failed with it adds no error report.
    EXPECT_TRUE(dialogos.viuMensagem(kMsgServidorInacessivel)) << dialogos.resumo();
    EXPECT_FALSE(dialogos.viuErro("Não foi possível verificar o backup diário dos dados.")) << dialogos.resumo();
    EXPECT_EQ(dialogos.mensagens.size(), 2u) << dialogos.resumo();
    fForPrincipal = nullptr;
}

// Leaving without today's backup: the backup runs behind the wait notice,
// and a close asked for meanwhile (the request's event loop delivers it)
// neither asks again nor starts a second backup; the window closes once the
// one backup is made.
TEST_F(Caixas, SairDuranteOBackupNaoComecaOutro)
{
    ligaServidor();
    TfForPrincipal principal;
    fForPrincipal = &principal;
    principal.show();
    bool avisoExibido = false;
    std::string avisoTexto;
    dialogos.aoMensagem = [&](const std::string& texto) {
        if (texto.rfind("O backup diário dos dados não foi gerado.", 0) != 0) return;
        QTimer::singleShot(0, &principal, [&] {
            avisoExibido = SysManager->AvisoEspera->Visivel();
            avisoTexto = SysManager->AvisoEspera->Mensagem();
            principal.close();
        });
    };
    EXPECT_TRUE(principal.close()) << dialogos.resumo();
    EXPECT_TRUE(avisoExibido);
    EXPECT_EQ(avisoTexto, "Aguarde pode levar alguns minutos");
    auto vezes = [&](const std::string& texto) {
        return std::count_if(dialogos.mensagens.begin(), dialogos.mensagens.end(),
                             [&](const TMensagemVista& m) { return m.texto == texto; });
    };
    EXPECT_EQ(vezes("Deseja finalizar o sistema?"), 1) << dialogos.resumo();
    EXPECT_EQ(vezes("Backup efetuado com sucesso"), 1) << dialogos.resumo();
    int arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(srv->home() / "Backups"))
        arquivos += e.path().extension() == ".mbk";
    EXPECT_EQ(arquivos, 1);
    EXPECT_FALSE(SysManager->AvisoEspera->Visivel());
    fForPrincipal = nullptr;
}

// While a screen is open the main window takes no click: the side panel
// ("Backup", "Certificados", …) says why, and the note goes with the screen.
TEST_F(Caixas, PainelLateralDizPorQueNaoRespondeComOutraJanelaAberta)
{
    TfForPrincipal principal;
    principal.show();
    QApplication::processEvents();
    ASSERT_NE(principal.LbPainelBloqueado, nullptr);
    EXPECT_FALSE(principal.LbPainelBloqueado->isVisible());
    bool visivelComATela = false;
    QString texto;
    QDialog tela;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        visivelComATela = principal.LbPainelBloqueado->isVisible();
        texto = principal.LbPainelBloqueado->text();
        tela.reject();
    });
    tela.exec();
    QApplication::processEvents();
    EXPECT_TRUE(visivelComATela);
    EXPECT_TRUE(texto.startsWith("Feche a janela aberta")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Backup"));
    EXPECT_FALSE(principal.LbPainelBloqueado->isVisible());
}

// A note left behind (the window that blocked the main one went without its
// end reaching the main window) goes as soon as the main window is active
// again with no screen open; while a screen is still open it stays.
TEST_F(Caixas, NotaDoPainelLateralSaiQuandoAJanelaPrincipalVoltaAAtiva)
{
    TfForPrincipal principal;
    principal.show();
    QApplication::processEvents();
    ASSERT_NE(principal.LbPainelBloqueado, nullptr);
    QEvent bloqueio(QEvent::WindowBlocked);
    QApplication::sendEvent(&principal, &bloqueio);
    ASSERT_TRUE(principal.LbPainelBloqueado->isVisible());

    bool visivelComATela = false;
    QDialog tela;
    QTimer::singleShot(0, [&] {
        QEvent ativa(QEvent::WindowActivate);
        QApplication::sendEvent(&principal, &ativa);
        QApplication::processEvents();
        visivelComATela = principal.LbPainelBloqueado->isVisible();
        tela.reject();
    });
    tela.exec();
    QApplication::processEvents();
    EXPECT_TRUE(visivelComATela);

    QApplication::sendEvent(&principal, &bloqueio);
    ASSERT_TRUE(principal.LbPainelBloqueado->isVisible());
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(&principal, &ativa);
    QApplication::processEvents();
    EXPECT_FALSE(principal.LbPainelBloqueado->isVisible());
}

} // namespace
} // namespace trandor::client::teste

namespace trandor::client::teste {
namespace {

// Qt's own texts (standard buttons, file dialogs) come in Portuguese.
TEST(TraducoesQt, BotoesPadraoDoQtEmPortugues)
{
    ASSERT_TRUE(CarregaTraducoesQt());
    QDialogButtonBox caixa(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Cancelar");
    EXPECT_EQ(caixa.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Salvar");
    EXPECT_EQ(caixa.button(QDialogButtonBox::Open)->text().remove('&').toStdString(), "Abrir");
}

} // namespace
} // namespace trandor::client::teste

namespace trandor::client::teste {
namespace {

// Every command of the main window has its own icon from the program's set
// (the reports share one), so the window looks the same on every desktop.
TEST_F(Caixas, CadaComandoDaJanelaTemSeuIcone)
{
    TfForPrincipal principal;
    int acoes = 0;
    for (auto* a : principal.findChildren<QAction*>()) {
        const QString nome = a->objectName();
        if (!nome.startsWith("Act")) continue;
        ++acoes;
        EXPECT_FALSE(IconeDoComando(nome).isNull()) << nome.toStdString();
        EXPECT_FALSE(a->icon().isNull()) << nome.toStdString();
    }
    EXPECT_GT(acoes, 50);
    EXPECT_TRUE(IconeDoComando("ActDesconhecida").isNull());
}

} // namespace
} // namespace trandor::client::teste
