// Renders the login, the server settings and the main window (before and
// after a login) offscreen to PNG files, so the screens can be reviewed
// without a display:  QT_QPA_PLATFORM=offscreen trandor-screenshot DIR
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "client/shell/uForEditConfigServidor.h"
#include "client/shell/uForLoginSistema.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"

using namespace trandor::client;

namespace {
bool grava(QWidget& w, const QString& arquivo, QSize tamanho)
{
    w.resize(tamanho);
    w.show();
    QApplication::processEvents();
    bool ok = w.grab().save(arquivo);
    std::printf("%s %s\n", ok ? "gravado" : "FALHOU", arquivo.toUtf8().constData());
    w.hide();
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screenshots");
    QDir().mkpath(pasta);
    const auto home = std::filesystem::temp_directory_path() / "trandor-screenshot-home";
    std::filesystem::create_directories(home);
    InicializaVariaveis(home);
    SysManager = new TSysManager;
    SysManager->CreateObjects();
    bool ok = true;
    {
        TfForLoginSistema login;
        login.edCNPJ->setText("12345678000195");
        login.edCNPJExit();
        login.EdUsuario->setText("MASTER");
        ok &= grava(login, pasta + "/login.png", QSize(1280, 800));
    }
    {
        TfForEditConfigServidor cfg;
        ok &= grava(cfg, pasta + "/config_servidor.png", cfg.size());
    }
    {
        TfForPrincipal principal;
        fForPrincipal = &principal;
        principal.ConfiguraEstado();
        ok &= grava(principal, pasta + "/principal_sem_login.png", QSize(1280, 800));
        HostServidor = "127.0.0.1";
        PortaServidor = "2210";
        OperadorId = 1;
        OperadorLogin = "MASTER";
        EmpresaId = 1;
        EmpresaIdInterno = 7;
        EmpresaNome = "Matriz";
        principal.ConfiguraEstado();
        ok &= grava(principal, pasta + "/principal.png", QSize(1280, 800));
        principal.SelecionaAba("RibTabDocFisE");
        ok &= grava(principal, pasta + "/principal_documentos.png", QSize(1280, 800));
        principal.SelecionaAba("RibTabFin");
        ok &= grava(principal, pasta + "/principal_financeiro.png", QSize(1280, 800));
        fForPrincipal = nullptr;
    }
    {
        SysManager->AvisoEspera->Exibir("Aguarde - Configuração do Servidor em Processo");
        QApplication::processEvents();
        ok &= SysManager->AvisoEspera->FAguardar->grab().save(pasta + "/aviso_espera.png");
        SysManager->AvisoEspera->Exibir("");
    }
    delete SysManager;
    SysManager = nullptr;
    return ok ? 0 : 1;
}
