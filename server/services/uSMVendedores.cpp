/*
 * Binds the generic register to the VENDEDOR table, with one declaration from
 * DeclaracaoComEndereco serving both the static registration and each object's constructor.
 */
#include "server/services/uSMVendedores.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMVendedores::DeclaracaoVendedores()
{
    static const DeclaracaoCadastro d =
        DeclaracaoComEndereco("TfSMVendedores", "Vendedores", "VENDEDOR", "VENDEDOR_ID", "");
    return d;
}

TfSMVendedores::TfSMVendedores() : TfSMCadastro(DeclaracaoVendedores()) {}

namespace {
const bool registrado = (RegistraCadastro<TfSMVendedores>(TfSMVendedores::DeclaracaoVendedores()), true);
} // namespace

} // namespace trandor::server
