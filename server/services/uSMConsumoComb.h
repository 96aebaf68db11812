// TfSMConsumoComb: fuel consumption (one row per refuelling); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMConsumoComb : public TfSMCustoFrota {
public:
    TfSMConsumoComb();
};

} // namespace trandor::server
