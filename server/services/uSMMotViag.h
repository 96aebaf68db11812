// TfSMMotViag: the trip reasons (MOTIVOS_VIAGENS), shared by every company.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMMotViag : public TfSMCadastroGeral {
public:
    TfSMMotViag();
    static const DeclaracaoCadastro& DeclaracaoMotViag();
};

} // namespace trandor::server
