// Points the client's connection settings (host, port, base address and the
// REST account) at a server of the tests, as a login against it would.
#pragma once
#include "client/shell/uGlobais.h"
#include "tests/support/server/ServidorTeste.h"

namespace trandor::client::teste {

// The client's port (and base address) on the host it names; the port of
// a trandor::test::PortaMorta where a test needs no server to answer.
inline void ApontaClienteAPorta(int porta)
{
    PortaServidor = std::to_string(porta);
    URLServidor = MontaURLServidor(HostServidor, PortaServidor);
}

inline void ApontaClienteAo(const trandor::test::ServidorTeste& srv)
{
    HostServidor = "127.0.0.1";
    ApontaClienteAPorta(srv.porta());
    RestUsuario = srv.opcoes().usuario;
    RestSenha = srv.opcoes().senha;
}

} // namespace trandor::client::teste
