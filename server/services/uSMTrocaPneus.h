// TfSMTrocaPneus: tyre changes; a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMTrocaPneus : public TfSMCustoFrota {
public:
    TfSMTrocaPneus();
};

} // namespace trandor::server
