// TfSMVeiculosAssoc: the vehicles and trailers of each company
// (VEICULOSASSOC). Apura_Km answers a vehicle's latest odometer reading,
// below which a new reading is refused; AbreDataSet leaves the company's
// vehicles open on the instance for the MDF-e importer, which looks vehicles
// up by plate and adds the ones it lacks.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMVeiculosAssoc : public TfSMCadastro {
public:
    TfSMVeiculosAssoc();
    static const DeclaracaoCadastro& DeclaracaoVeiculosAssoc();

    // The latest odometer reading of the vehicle (PC_VERIFICA_KM); 0 on any failure.
    int Apura_Km(int AVeiculosAssoc_Id);
};

} // namespace trandor::server
