// Points the client's connection settings (host, port, base address and the
// REST account) at a server of the tests, as a login against it would.
#pragma once
#include "client/shell/uGlobais.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

inline void ApontaClienteAo(const trandor::test::ServidorTeste& srv)
{
    HostServidor = "127.0.0.1";
    PortaServidor = std::to_string(srv.porta());
    URLServidor = MontaURLServidor(HostServidor, PortaServidor);
    RestUsuario = srv.opcoes().usuario;
    RestSenha = srv.opcoes().senha;
}

} // namespace trandor::client::teste
