// TfSMSeguro: vehicle insurance (with its due-date reminder); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMSeguro : public TfSMCustoFrota {
public:
    TfSMSeguro();
};

} // namespace trandor::server
