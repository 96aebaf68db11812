// TfSMCombustivel: the fuels (COMBUSTIVEIS), shared by every company; fleet
// costs name them.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMCombustivel : public TfSMCadastroGeral {
public:
    TfSMCombustivel();
    static const DeclaracaoCadastro& DeclaracaoCombustivel();
};

} // namespace trandor::server
