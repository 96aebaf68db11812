// TfSMMotoristas: the company's drivers (MOTORISTAS) with their addresses.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMMotoristas : public TfSMCadastro {
public:
    TfSMMotoristas();
    static const DeclaracaoCadastro& DeclaracaoMotoristas();
};

} // namespace trandor::server
