// The Portuguese texts of the agenda: the pattern of a recurring event
// ("a cada segunda-feira, quarta-feira e sexta-feira", "na ultima
// sexta-feira de cada mês", …) and the due time of a reminder ("1 hora",
// "3 dias em atraso", "Agora").
#pragma once
#include <string>
#include <vector>

namespace trandor::client {

enum class TTipoRecorrencia { Diaria, Semanal, Mensal, Anual };
// Which day a recurrence falls on: a day number, any day, a weekday, a
// weekend day, or one named weekday.
enum class TTipoDiaRecorrencia { Numero, Dia, DiaUtil, FimDeSemana, DiaDaSemana };

struct TRecorrenciaAgenda {
    TTipoRecorrencia Tipo = TTipoRecorrencia::Diaria;
    int Periodicidade = 1;      // every P days / weeks / months; the month (1..12) of a yearly one
    int NumeroDia = 1;          // the day number, or the ordinal (1..4, 5 = the last)
    TTipoDiaRecorrencia TipoDia = TTipoDiaRecorrencia::Dia;
    int DiaSemana = 1;          // 1 = Sunday … 7 = Saturday, for DiaDaSemana
    std::vector<int> DiasSemana;   // the weekdays of a weekly recurrence, 1 = Sunday
};

std::string TextoPadraoRecorrencia(const TRecorrenciaAgenda& r);

enum class TSituacaoLembrete { Agora, Adiante, Atrasado };
enum class TUnidadeLembrete { Minuto, Hora, Dia, Semana };
std::string TextoLembrete(TSituacaoLembrete situacao, TUnidadeLembrete unidade, int quantidade);

} // namespace trandor::client
