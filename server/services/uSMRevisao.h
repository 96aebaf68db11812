// TfSMRevisao: revisions (with their due-date reminder); a kind of the fleet-cost family (uSMCustoFrota.h).
#pragma once
#include "server/services/uSMCustoFrota.h"

namespace trandor::server {

class TfSMRevisao : public TfSMCustoFrota {
public:
    TfSMRevisao();
};

} // namespace trandor::server
