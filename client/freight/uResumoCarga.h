// The cubage of an invoice line of a collection order and the load summary
// of an order or a pickup manifest against the vehicle's capacity, in
// fixed-point decimals: what the order and manifest screens show.
#pragma once
#include "common/Currency.h"

#include <string>
#include <vector>

namespace trandor::client {

// m³ and cubic weight (300 kg per m³) of dimensions in centimetres, each
// brought to four decimals and then to cents.
struct TCubagem {
    Currency MT_CUBICOS, PESO_CUBADO;
};
TCubagem CalculaCubagem(Currency comprimento, Currency largura, Currency altura);

// One line of the load: its weight, m³ and volumes.
struct TLinhaCarga {
    Currency PESO, MT_CUBICOS, VOLUMES;
};

inline constexpr const char* kCargaDentro = "Carga dentro dos limites físicos de transporte do veículo";
inline constexpr const char* kCargaExtrapolando = "Carga extrapolando a capacidade física de transporte do véiculo";

// Capacity (less its margin), load and the difference of one measure.
struct TMedidaCarga {
    Currency Capacidade, Carregado, Saldo;   // Saldo: |Carregado − Capacidade|
    bool Cabe = true;                        // Capacidade ≥ Carregado
    // "Restante" when it fits, "Excedente" when it does not.
    std::string Legenda() const { return Cabe ? "Restante" : "Excedente"; }
};

struct TResumoCarga {
    TMedidaCarga Peso, M3;
    Currency Volumes;
    bool Dentro() const { return Peso.Cabe && M3.Cabe; }
    std::string Status() const { return Dentro() ? kCargaDentro : kCargaExtrapolando; }
};

// The vehicle's capacities and break margins (%); all 0 with no vehicle.
struct TCapacidadeVeiculo {
    Currency CAPAC_KG, CAPAC_KG_MARGEM, CAPAC_M3, CAPAC_M3_MARGEM;
};

// Adds up the lines and sets them against the capacities less their margins
// (capacity − margin % × capacity / 100).
TResumoCarga ResumoCarga(const std::vector<TLinhaCarga>& linhas, const TCapacidadeVeiculo& veiculo);

} // namespace trandor::client
