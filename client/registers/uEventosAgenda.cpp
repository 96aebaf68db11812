/*
 * Turns agenda rows into event structures and works out from them what to show and when to remind.
 * EventosAgenda reads the table once; the other functions work on the resulting events and leave
 * the dataset alone. PercorreOcorrencias is the shared generator: it runs a series' recurrence,
 * drops the numbers taken by deleted or changed rows and hands the rest to a visitor, whose false
 * answer stops the walk. The period list, the due reminders and the first reminder use that walk
 * for series and a row's own times otherwise.
 */
#include "client/registers/uEventosAgenda.h"

#include "client/registers/uRecorrenciaAgenda.h"
#include "platform/dataset/Dataset.h"

#include <algorithm>
#include <set>

namespace trandor::client {

namespace pd = platform::dataset;

std::function<DateTime()> AgoraAgenda = [] { return DateTime::now(); };

namespace {

std::optional<int64_t> Inteiro(pd::Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    if (!f || f->isNull()) return std::nullopt;
    return f->asInteger();
}

std::string Texto(pd::Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f ? f->asString() : std::string();
}

// Goes through a count of seconds, so a shift may cross midnight: 00:10 minus 900 seconds is 23:55
// of the day before.
DateTime Mais(const DateTime& d, int64_t segundos) { return MomentoAgenda(SegundosAgenda(d) + segundos); }

TOcorrenciaAgenda Unica(const TEventoAgenda& e, int padrao)
{
    return {e.id, padrao, e.indice, e.inicio, e.fim, e.descricao, e.local};
}

// Both ends count and the time of day does not: an event from the 30th to the 2nd touches a period
// that ends on the 30th or starts on the 2nd.
bool Toca(const TOcorrenciaAgenda& o, const Date& de, const Date& ate)
{
    return o.inicio.date <= ate && o.fim.date >= de;
}

// A pattern whose recurrence could not be read is no series here, and is then treated as a single
// event at its own times.
bool EhSerie(const TEventoAgenda& e) { return e.tipo == tePadrao && e.recorrencia.has_value(); }

} // namespace

std::vector<TEventoAgenda> EventosAgenda(pd::Dataset& t)
{
    std::vector<TEventoAgenda> r;
    if (!t.active()) return r;
    for (t.first(); !t.eof(); t.next()) {
        const auto id = Inteiro(t, "AGENDA_EVENTOS_ID");
        if (!id || *id <= 0) continue;   // the empty answer
        TEventoAgenda e;
        e.id = static_cast<int>(*id);
        e.tipo = static_cast<int>(Inteiro(t, "TIPO_EVENTO").value_or(teSimples));
        e.padrao = static_cast<int>(Inteiro(t, "ID_PARENTE").value_or(0));
        e.indice = static_cast<int>(Inteiro(t, "INDEX_RECORRENCIA").value_or(-1));
        e.inicio = t.fieldByName("INICIO").asDateTime();
        e.fim = t.fieldByName("FIM").asDateTime();
        // An end before the start is pulled up to it, so the length taken from a pattern is not
        // negative.
        if (e.fim < e.inicio) e.fim = e.inicio;
        e.descricao = Texto(t, "DESCRICAO");
        e.local = Texto(t, "LOCAL");
        if (e.tipo == tePadrao) e.recorrencia = LeRecorrencia(Texto(t, "INFO_RECORRENCIA"));
        if (const auto m = Inteiro(t, "MIN_ANTES_LEMBRETE")) e.minutosLembrete = static_cast<int>(*m);
        if (auto* f = t.findField("DATA_LEMBRETE"); f && !f->isNull()) e.dataLembrete = f->asDateTime();
        r.push_back(std::move(e));
    }
    return r;
}

void PercorreOcorrencias(const TEventoAgenda& padrao, const std::vector<TEventoAgenda>& todos,
                         const std::function<bool(const TOcorrenciaAgenda&)>& visita)
{
    if (!padrao.recorrencia) return;
    std::set<int> fora;   // deleted or changed: not occurrences of the pattern any more
    for (const auto& e : todos)
        if (e.padrao == padrao.id && (e.tipo == teExcecao || e.tipo == tePersonalizado)) fora.insert(e.indice);
    const int64_t duracao = SegundosAgenda(padrao.fim) - SegundosAgenda(padrao.inicio);
    PercorreRecorrencia(*padrao.recorrencia, [&](int indice, const Date& dia) {
        // A number left out answers true, since false would end the whole walk at the first
        // deleted occurrence.
        if (fora.count(indice)) return true;
        TOcorrenciaAgenda o{padrao.id, padrao.id, indice, DateTime{dia, padrao.inicio.time}, {}, padrao.descricao,
                            padrao.local};
        // The length is added to the start instead of reusing the pattern's end time: 22:00 to
        // 02:00 is 14400 seconds and ends on the next day.
        o.fim = Mais(o.inicio, duracao);
        return visita(o);
    });
}

std::vector<TOcorrenciaAgenda> OcorrenciasNoPeriodo(const std::vector<TEventoAgenda>& eventos, const Date& de,
                                                    const Date& ate)
{
    // Gathered before the main loop because a changed row may come ahead of its pattern.
    std::set<int> series;
    for (const auto& e : eventos)
        if (EhSerie(e)) series.insert(e.id);
    std::vector<TOcorrenciaAgenda> r;
    for (const auto& e : eventos) {
        if (e.tipo == teExcecao) continue;
        if (EhSerie(e)) {
            PercorreOcorrencias(e, eventos, [&](const TOcorrenciaAgenda& o) {
                // Occurrences come in number order, so the first start past the period ends the
                // walk, even for a series without an end.
                if (o.inicio.date > ate) return false;
                if (Toca(o, de, ate)) r.push_back(o);
                return true;
            });
            continue;
        }
        // a changed occurrence belongs to its series while the pattern exists
        const auto o = Unica(e, e.tipo == tePersonalizado && series.count(e.padrao) ? e.padrao : 0);
        if (Toca(o, de, ate)) r.push_back(o);
    }
    // Stable, so that events with the same start keep the order of the rows.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.inicio < b.inicio; });
    return r;
}

std::vector<TLembreteAgenda> LembretesVencidos(const std::vector<TEventoAgenda>& eventos, const DateTime& agora)
{
    std::vector<TLembreteAgenda> r;
    for (const auto& e : eventos) {
        // The stored moment is the first gate: after a snooze to 10:00 nothing shows at 09:50,
        // even if the minutes before the start have been reached.
        if (e.tipo == teExcecao || !e.minutosLembrete || !e.dataLembrete || *e.dataLembrete > agora) continue;
        const int64_t antes = int64_t{*e.minutosLembrete} * 60;
        if (!EhSerie(e)) {
            if (Mais(e.inicio, -antes) <= agora) r.push_back({Unica(e, e.tipo == tePersonalizado ? e.padrao : 0), e.id, {}});
            continue;
        }
        // the latest occurrence whose reminder has come; the next one's moment follows it
        std::optional<TLembreteAgenda> atual;
        std::optional<DateTime> proximo;
        // Each due occurrence replaces the one before. Daily at 10:00 with 15 minutes, seen at
        // 09:50 on the 3rd: `atual` is the 3rd's and `proximo` is the 4th at 09:45.
        PercorreOcorrencias(e, eventos, [&](const TOcorrenciaAgenda& o) {
            const DateTime momento = Mais(o.inicio, -antes);
            if (momento > agora) {
                proximo = momento;
                return false;
            }
            atual = TLembreteAgenda{o, e.id, {}};
            return true;
        });
        if (atual) {
            atual->proximo = proximo;
            r.push_back(*atual);
        }
    }
    std::stable_sort(r.begin(), r.end(),
                     [](const auto& a, const auto& b) { return a.ocorrencia.inicio < b.ocorrencia.inicio; });
    return r;
}

std::optional<DateTime> PrimeiroLembrete(const TEventoAgenda& e, const std::vector<TEventoAgenda>& todos, int minutos,
                                         const DateTime& agora)
{
    const int64_t antes = int64_t{minutos} * 60;
    if (!EhSerie(e)) return e.fim >= agora ? std::optional(Mais(e.inicio, -antes)) : std::nullopt;
    std::optional<DateTime> r;
    PercorreOcorrencias(e, todos, [&](const TOcorrenciaAgenda& o) {
        // An occurrence under way still counts, so the result may lie in the past: 10:00 to 11:00,
        // asked at 10:30 with 15 minutes, gives 09:45.
        if (o.fim < agora) return true;
        r = Mais(o.inicio, -antes);
        return false;
    });
    return r;
}

} // namespace trandor::client
