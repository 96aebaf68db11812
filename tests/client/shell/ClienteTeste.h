// Fixture of the shell's tests: a temp home folder, fresh globals, the
// shell object with its wait notice, the data modules, the test dialog
// service, and the process end recorded instead of done. `ligaServidor`
// starts the real server and points the client at it; `desligaServidor`
// stops it and `religaServidor` starts it again.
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
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

// The client's shell undone after a test: data modules, shell object and
// globals back as before the start, the process end handlers cleared.
inline void DesfazCliente()
{
    SetAoRecusarConta({});
    LiberaDataModules();
    delete SysManager;
    SysManager = nullptr;
    SetEncerraProcessoHandler({});
    ReiniciaEncerramento();
    ZeraGlobais();
}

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
    void TearDown() override { DesfazCliente(); }

    // The real server; the client's globals point at it with its REST account.
    void ligaServidor()
    {
        srv = std::make_unique<trandor::test::ServidorTeste>();
        trandor::client::teste::ApontaClienteAo(*srv);
    }

    // The server stopped, as a server that goes away: the client, still
    // pointed at its address, finds no one there, the port held by the test
    // until `religaServidor` so that no other server of the machine takes it
    // meanwhile. May be called on a stub's thread (the authority holding the
    // document while the server goes).
    void desligaServidor()
    {
        const int porta = srv->porta();
        srv->para();
        try {
            portaDesligada = std::make_unique<trandor::test::PortaMorta>(porta);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "servidor parado: " << e.what();
        }
    }

    // The server started again after `desligaServidor` (on a port of its
    // own), the client's globals pointed at it.
    void religaServidor()
    {
        srv->inicia();
        ApontaClienteAPorta(srv->porta());
        portaDesligada.reset();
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
    std::unique_ptr<trandor::test::PortaMorta> portaDesligada;
    int encerramentos = 0;
};

} // namespace trandor::client::teste
