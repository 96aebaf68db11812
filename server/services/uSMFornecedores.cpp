/*
 * Adds the supplier register to the server while the program's statics are initialised; its
 * behaviour comes from TfSMPartes, steered by a declaration built once.
 */
#include "server/services/uSMFornecedores.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMFornecedores::DeclaracaoFornecedores()
{
    static const DeclaracaoCadastro d = DeclaracaoPartes("TfSMFornecedores", "Fornecedores", false);
    return d;
}

TfSMFornecedores::TfSMFornecedores() : TfSMPartes(DeclaracaoFornecedores(), "Fornecedor") {}

namespace {
const bool registrado = (RegistraCadastro<TfSMFornecedores>(TfSMFornecedores::DeclaracaoFornecedores()), true);
} // namespace

} // namespace trandor::server
