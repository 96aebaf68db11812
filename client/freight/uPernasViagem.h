// The trip legs of a pickup or delivery manifest from the route calculation:
// one leg per element of the optimised route with kilometres, the clock
// starting at the typed departure and the odometer at the vehicle's reading,
// both carried from leg to leg (a dwell time is added before each departure).
#pragma once
#include "client/freight/uCalculaRotas.h"
#include "common/DateTime.h"

#include <string>
#include <vector>

namespace trandor::client {

struct TPernaViagem {
    int DESTINOS_PARTIDA_ID = 0, DESTINOS_CHEGADA_ID = 0;   // destination ids of the leg's ends
    std::string DATA_PARTIDA, HORA_PARTIDA, DATA_CHEGADA, HORA_CHEGADA;   // "dd/mm/yyyy", "hh:mm:ss"
    double KM_PARTIDA = 0, KM_CHEGADA = 0, KM_PREVISTA = 0;
    double TEMPO_PREVISTO = 0;        // fraction of a day
    std::string TEMPO_DECORRIDO;      // "hh:mm:ss" between departure and arrival
};

// An element whose km is 0 gives no leg and adds nothing.
std::vector<TPernaViagem> PernasDaRota(const TCalculaRotas& rotas, const DateTime& saida, double odometro);

} // namespace trandor::client
