// TfSMFornecedores: the register of the company's parties of kind "Fornecedor"
// (CLIENTES with their addresses and contacts).
#pragma once
#include "server/services/uSMPartes.h"

namespace trandor::server {

class TfSMFornecedores : public TfSMPartes {
public:
    TfSMFornecedores();
    static const DeclaracaoCadastro& DeclaracaoFornecedores();
};

} // namespace trandor::server
