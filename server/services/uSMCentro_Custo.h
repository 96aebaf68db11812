// TfSMCentro_Custo: the cost centres of each company (CENTRO_CUSTO).
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMCentro_Custo : public TfSMCadastro {
public:
    TfSMCentro_Custo();
    static const DeclaracaoCadastro& DeclaracaoCentro_Custo();
};

} // namespace trandor::server
