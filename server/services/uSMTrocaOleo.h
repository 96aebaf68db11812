// TfSMTrocaOleo: oil changes (with their due-date reminder); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMTrocaOleo : public TfSMCustoFrota {
public:
    TfSMTrocaOleo();
};

} // namespace trandor::server
