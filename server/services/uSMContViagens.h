// TfSMContViagens: trip control (CONT_VIAGENS): one row per leg of a vehicle
// and driver from one destination to another, with dates, times and odometer
// readings. The list adds the two addresses as text and the elapsed time.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMContViagens : public TfSMCadastro {
public:
    TfSMContViagens();
    static const DeclaracaoCadastro& DeclaracaoContViagens();
    JsonText ContViagens(int AEmp_Cod);
    JsonText ContViagens_Detalhes(int AEmp_Cod, int AContViagens_Id);
};

// "hh:mm:ss" from departure to arrival (hours may have more digits); empty
// when a date or time is missing.
std::string TempoDecorrido(const platform::dataset::Field& dataPartida, const platform::dataset::Field& horaPartida,
                           const platform::dataset::Field& dataChegada, const platform::dataset::Field& horaChegada);

} // namespace trandor::server
