/*
 * Walks the optimised route once with a running clock in milliseconds and a running odometer, so
 * that each leg departs where the one before it ended, after its dwell time.
 */
#include "client/freight/uPernasViagem.h"

#include "common/uFuncoes.h"

#include <cmath>

namespace trandor::client {

namespace {

constexpr int64_t kMsDia = 86400000;

// The clock in whole milliseconds, so that adding fractions of a day never
// leaves a second short.
int64_t EmMs(double dias) { return std::llround(dias * kMsDia); }

void Escreve(int64_t ms, std::string& data, std::string& hora)
{
    int64_t dia = ms / kMsDia, resto = ms % kMsDia;
    // Division truncates towards zero, so a moment before day 0 is moved into the previous day:
    // -1000 ms becomes day -1 at 23:59:59.
    if (resto < 0) {
        resto += kMsDia;
        --dia;
    }
    data = Date::fromSerial(dia).formatBr();
    const int s = static_cast<int>(resto / 1000);
    hora = Time{s / 3600, s / 60 % 60, s % 60, 0}.format();
}

} // namespace

std::vector<TPernaViagem> PernasDaRota(const TCalculaRotas& rotas, const DateTime& saida, double odometro)
{
    std::vector<TPernaViagem> r;
    int64_t relogio = EmMs(saida.serial());
    for (size_t i = 0; i < rotas.RotaOtimizada.size(); ++i) {
        const TEndereco& perna = rotas.RotaOtimizada[i];
        if (perna.Km_Apurada == 0) continue;
        // Durations are paired with legs by index; a leg beyond the end of that list gets zero
        // dwell and travel time.
        const TEndereco duracao = i < rotas.DuracaoOtimizada.size() ? rotas.DuracaoOtimizada[i] : TEndereco{};
        TPernaViagem p;
        relogio += EmMs(duracao.Tempo_Permanencia);
        Escreve(relogio, p.DATA_PARTIDA, p.HORA_PARTIDA);
        p.KM_PARTIDA = odometro;
        p.DESTINOS_PARTIDA_ID = perna.Id_CliOrigem;
        relogio += EmMs(duracao.Tempo_Apurado);
        Escreve(relogio, p.DATA_CHEGADA, p.HORA_CHEGADA);
        odometro += perna.Km_Apurada;
        p.KM_CHEGADA = odometro;
        p.DESTINOS_CHEGADA_ID = perna.Id_CliDestino;
        p.KM_PREVISTA = perna.Km_Apurada;
        p.TEMPO_PREVISTO = duracao.Tempo_Apurado;
        // Taken from the texts just written, so it agrees with the printed times to the second.
        p.TEMPO_DECORRIDO = DiferencaHoras(p.DATA_PARTIDA, p.HORA_PARTIDA, p.DATA_CHEGADA, p.HORA_CHEGADA);
        r.push_back(std::move(p));
    }
    return r;
}

} // namespace trandor::client
