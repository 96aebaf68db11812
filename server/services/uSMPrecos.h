// TfSMPrecos: the company's freight price tables (PRECOS, no children).
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMPrecos : public TfSMCadastro {
public:
    TfSMPrecos();
    static const DeclaracaoCadastro& DeclaracaoPrecos();
};

} // namespace trandor::server
