// TfSMMultas: traffic fines (with their due-date reminder); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMMultas : public TfSMCustoFrota {
public:
    TfSMMultas();
};

} // namespace trandor::server
