// TfSMClientes: the register of the company's parties of kind "Cliente"
// (CLIENTES with their addresses and contacts).
#pragma once
#include "server/services/uSMPartes.h"

namespace trandor::server {

class TfSMClientes : public TfSMPartes {
public:
    TfSMClientes();
    static const DeclaracaoCadastro& DeclaracaoClientes();
};

} // namespace trandor::server
