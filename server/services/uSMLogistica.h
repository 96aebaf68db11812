// TfSMLogistica: the register of the company's parties of kind "Logistica"
// (CLIENTES with their addresses and contacts).
#pragma once
#include "server/services/uSMPartes.h"

namespace trandor::server {

class TfSMLogistica : public TfSMPartes {
public:
    TfSMLogistica();
    static const DeclaracaoCadastro& DeclaracaoLogistica();
};

} // namespace trandor::server
