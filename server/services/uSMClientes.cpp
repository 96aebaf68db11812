/*
 * Registers the client parties at program start and builds each service object from the same
 * shared declaration, which DeclaracaoPartes makes on first use.
 */
#include "server/services/uSMClientes.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMClientes::DeclaracaoClientes()
{
    static const DeclaracaoCadastro d = DeclaracaoPartes("TfSMClientes", "Clientes", true);
    return d;
}

TfSMClientes::TfSMClientes() : TfSMPartes(DeclaracaoClientes(), "Cliente") {}

namespace {
const bool registrado = (RegistraCadastro<TfSMClientes>(TfSMClientes::DeclaracaoClientes()), true);
} // namespace

} // namespace trandor::server
