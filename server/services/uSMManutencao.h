// TfSMManutencao: maintenance (each saved body is also copied to the temporary folder); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMManutencao : public TfSMCustoFrota {
public:
    TfSMManutencao();
};

} // namespace trandor::server
