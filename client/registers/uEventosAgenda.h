// The agenda's events as the views and the reminders use them: the rows of
// AGENDA_EVENTOS turned into single events and series, the occurrences that
// fall in a period, and the reminders due at a moment.
//
// How a series is kept (TIPO_EVENTO, as the scheduler numbers event types):
//   0  a single event;
//   1  the pattern of a series: INFO_RECORRENCIA holds its recurrence
//      (uRecorrenciaAgenda.h); INICIO and FIM are its first occurrence, and
//      give every occurrence its time of day and its length;
//   3  a deleted occurrence: ID_PARENTE is the pattern, INDEX_RECORRENCIA the
//      occurrence's number;
//   4  a changed occurrence: an event of its own (times, texts, reminder)
//      standing in for occurrence INDEX_RECORRENCIA of pattern ID_PARENTE.
// Deleting the pattern deletes its rows 3 and 4 (the server does it).
//
// Reminders: MIN_ANTES_LEMBRETE (not null) turns an event's reminder on;
// DATA_LEMBRETE is the moment from which the next reminder is shown (null:
// none pending). At a moment `agora`, an event shows the reminder of its
// latest occurrence whose start minus the minutes has come, once
// DATA_LEMBRETE has come too. Dismissing moves DATA_LEMBRETE to the moment
// of the next occurrence's reminder (null when there is none); snoozing
// moves it to the end of the snooze.
#pragma once
#include "client/framework/uTextosAgenda.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

// The agenda's clock for reminders (tests put their own).
extern std::function<DateTime()> AgoraAgenda;

enum TTipoEventoAgenda { teSimples = 0, tePadrao = 1, teExcecao = 3, tePersonalizado = 4 };

struct TEventoAgenda {
    int id = 0;
    int tipo = teSimples;
    int padrao = 0;          // ID_PARENTE
    int indice = -1;         // INDEX_RECORRENCIA
    DateTime inicio, fim;
    std::string descricao, local;
    std::optional<TRecorrenciaAgenda> recorrencia;   // patterns whose text could be read
    std::optional<int> minutosLembrete;
    std::optional<DateTime> dataLembrete;
};

// The events of a table of agenda rows (the wire's empty row is passed over).
std::vector<TEventoAgenda> EventosAgenda(platform::dataset::Dataset& t);

// One occurrence to show: a single event, a changed occurrence, or an
// occurrence of a pattern not stored as a row of its own.
struct TOcorrenciaAgenda {
    int id = 0;          // the row that holds it (the pattern, for a generated occurrence)
    int padrao = 0;      // the series' pattern; 0 for a single event
    int indice = -1;     // its number in the series
    DateTime inicio, fim;
    std::string descricao, local;
    bool Recorrente() const { return padrao > 0; }
};

// The occurrences of a series in number order, from its first (the pattern's
// own times moved to each day; deleted and changed ones left out), until
// `visita` answers false or the series ends.
void PercorreOcorrencias(const TEventoAgenda& padrao, const std::vector<TEventoAgenda>& todos,
                         const std::function<bool(const TOcorrenciaAgenda&)>& visita);
// Every occurrence that touches a day from `de` to `ate`, by start.
std::vector<TOcorrenciaAgenda> OcorrenciasNoPeriodo(const std::vector<TEventoAgenda>& eventos, const Date& de,
                                                    const Date& ate);

// A reminder due: the occurrence it is about and the event that keeps it.
struct TLembreteAgenda {
    TOcorrenciaAgenda ocorrencia;
    int evento = 0;                       // the row whose DATA_LEMBRETE changes
    std::optional<DateTime> proximo;      // DATA_LEMBRETE once it is dismissed
};
std::vector<TLembreteAgenda> LembretesVencidos(const std::vector<TEventoAgenda>& eventos, const DateTime& agora);
// The DATA_LEMBRETE of an event saved with a reminder of `minutos`: the
// reminder of its first occurrence that has not ended at `agora` (none when
// every one has).
std::optional<DateTime> PrimeiroLembrete(const TEventoAgenda& e, const std::vector<TEventoAgenda>& todos, int minutos,
                                         const DateTime& agora);

} // namespace trandor::client
