// TfSMPedagio: tolls: toll records with their toll-plaza passages; the payables are one per passage, owed to its toll operator; a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMPedagio : public TfSMCustoFrota {
public:
    TfSMPedagio();
};

} // namespace trandor::server
