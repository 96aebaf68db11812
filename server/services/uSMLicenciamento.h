// TfSMLicenciamento: vehicle licensing; a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMLicenciamento : public TfSMCustoFrota {
public:
    TfSMLicenciamento();
};

} // namespace trandor::server
