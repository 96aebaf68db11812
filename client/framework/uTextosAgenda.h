// The Portuguese texts of the agenda: the pattern of a recurring event
// ("a cada segunda-feira, quarta-feira e sexta-feira", "na ultima
// sexta-feira de cada mês", …), the whole series ("Ocorrerá todo dia
// começando em 01/03/2027 a partir de 10:00 até 11:30.") and the due time
// of a reminder ("1 hora", "3 dias em atraso", "Agora").
#pragma once
#include "common/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace trandor::client {

enum class TTipoRecorrencia { Diaria, Semanal, Mensal, Anual };
// Which day a recurrence falls on: a day number, any day, a weekday, a
// weekend day, or one named weekday.
enum class TTipoDiaRecorrencia { Numero, Dia, DiaUtil, FimDeSemana, DiaDaSemana };
// How a series ends: never, after a count of occurrences, or on a date.
enum class TTerminoRecorrencia { Nunca, Ocorrencias, Data };

struct TRecorrenciaAgenda {
    TTipoRecorrencia Tipo = TTipoRecorrencia::Diaria;
    int Periodicidade = 1;      // every P days / weeks / months; the month (1..12) of a yearly one
    int NumeroDia = 1;          // the day number, or the ordinal (1..4, 5 = the last)
    TTipoDiaRecorrencia TipoDia = TTipoDiaRecorrencia::Dia;
    int DiaSemana = 1;          // 1 = Sunday … 7 = Saturday, for DiaDaSemana
    std::vector<int> DiasSemana{};   // the weekdays of a weekly recurrence, 1 = Sunday
    // The range: the first day the series may fall on, and its end.
    Date Inicio{};
    TTerminoRecorrencia Termino = TTerminoRecorrencia::Nunca;
    int Ocorrencias = 1;        // for Termino = Ocorrencias
    Date Fim{};                 // the last day, for Termino = Data

    bool operator==(const TRecorrenciaAgenda&) const = default;
};

std::string TextoPadraoRecorrencia(const TRecorrenciaAgenda& r);

// What the description of a series tells besides its pattern: the times of
// the pattern event and, for a series that ends, the day of its last
// occurrence.
struct TSerieAgenda {
    TRecorrenciaAgenda Recorrencia;
    DateTime Inicio, Fim;
    bool DiaInteiro = false;
    std::optional<Date> Termino{};
};
// The full description ("Ocorrerá … começando em … ."), or the short one
// (the pattern and the times).
std::string DescricaoRecorrencia(const TSerieAgenda& s, bool completa);

enum class TSituacaoLembrete { Agora, Adiante, Atrasado };
enum class TUnidadeLembrete { Minuto, Hora, Dia, Semana };
std::string TextoLembrete(TSituacaoLembrete situacao, TUnidadeLembrete unidade, int quantidade);
// The due time of a reminder of an event starting at `inicio`, seen at
// `agora`: "Agora" within the minute, else the whole count of the largest
// unit that fits, ahead or overdue.
std::string TextoVencimento(const DateTime& inicio, const DateTime& agora);

// Seconds counted from 30/12/1899 00:00 (the agenda's arithmetic on moments).
int64_t SegundosAgenda(const DateTime& d);
DateTime MomentoAgenda(int64_t segundos);

} // namespace trandor::client
