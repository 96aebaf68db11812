// Fixture of the shell's tests: a temp home folder, fresh globals, the
// shell object with its wait notice, the data modules, the test dialog
// service, and the process end recorded instead of done. `ligaServidor`
// starts the real server and points the client at it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/client/shell/ClienteNoServidor.h"
#include "client/shell/uDmPadrao.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uSysManager.h"
#include "tests/client/shell/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

class ClienteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZeraGlobais();
        ReiniciaEncerramento();
        encerramentos = 0;
        SetEncerraProcessoHandler([this](const std::string&) { ++encerramentos; });
        InicializaVariaveis(home.path());
        SysManager = new TSysManager;
        SysManager->CreateObjects();
        CriaDataModules();
    }
    void TearDown() override
    {
        SetAoRecusarConta({});
        LiberaDataModules();
        delete SysManager;
        SysManager = nullptr;
        SetEncerraProcessoHandler({});
        ReiniciaEncerramento();
        ZeraGlobais();
    }

    // The real server; the client's globals point at it with its REST account.
    void ligaServidor()
    {
        srv = std::make_unique<trandor::test::ServidorTeste>();
        trandor::client::teste::ApontaClienteAo(*srv);
    }

    // The server started again after `srv->para()` (on a port of its own), the
    // client's globals pointed at it.
    void religaServidor()
    {
        srv->inicia();
        PortaServidor = std::to_string(srv->porta());
        URLServidor = MontaURLServidor(HostServidor, PortaServidor);
    }

    // ArqLogin.ini pointing at the server.
    void gravaArqLogin()
    {
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "HOST_SERVER", "127.0.0.1");
            ini.WriteString(kSecaoArqLogin, "PORTA_SERVER", std::to_string(srv->porta()));
            ini.WriteString(kSecaoArqLogin, "REST_USUARIO", srv->opcoes().usuario);
            ini.WriteString(kSecaoArqLogin, "REST_SENHA", srv->opcoes().senha);
        });
    }

    trandor::test::TempDir home{"trandor-cliente"};
    TDialogosTeste dialogos;
    std::unique_ptr<trandor::test::ServidorTeste> srv;
    int encerramentos = 0;
};

} // namespace trandor::client::teste
