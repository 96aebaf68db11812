// TfSMVendedores: the company's sellers (VENDEDOR) with their addresses.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMVendedores : public TfSMCadastro {
public:
    TfSMVendedores();
    static const DeclaracaoCadastro& DeclaracaoVendedores();
};

} // namespace trandor::server
