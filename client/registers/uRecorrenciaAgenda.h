// The recurrence of an agenda event: the text it is stored as in
// AGENDA_EVENTOS.INFO_RECORRENCIA and the days its occurrences fall on.
//
// Stored text: pairs KEY=VALUE separated by ";", always all of them, in this
// order (a reader takes them in any order and passes over keys it does not
// know):
//
//   TIPO           DIARIA | SEMANAL | MENSAL | ANUAL
//   PERIODICIDADE  every P days, weeks or months (>= 1); the month (1..12) of ANUAL
//   NUMERO_DIA     the day of the month (1..31), or the ordinal (1..4, 5 = the last)
//   TIPO_DIA       NUMERO | DIA | DIA_UTIL | FIM_DE_SEMANA | DIA_DA_SEMANA
//   DIA_SEMANA     1 = Sunday … 7 = Saturday, for DIA_DA_SEMANA
//   DIAS_SEMANA    the weekdays of SEMANAL, "2,4,6" (1 = Sunday)
//   INICIO         the first day the series may fall on, DD/MM/YYYY
//   TERMINO        NUNCA | OCORRENCIAS | DATA
//   OCORRENCIAS    the count of occurrences, for OCORRENCIAS
//   FIM            the last day, DD/MM/YYYY, for DATA (empty otherwise)
//
// e.g. "TIPO=MENSAL;PERIODICIDADE=1;NUMERO_DIA=5;TIPO_DIA=DIA_DA_SEMANA;
// DIA_SEMANA=6;DIAS_SEMANA=;INICIO=01/03/2027;TERMINO=NUNCA;OCORRENCIAS=1;FIM="
// is the last Friday of every month from March 2027 on.
//
// The days: DIARIA falls every P days from INICIO, or on every weekday
// (TIPO_DIA = DIA_UTIL); SEMANAL on the chosen weekdays of every P-th week
// (weeks from Sunday, counted from the week of INICIO; no day chosen means
// INICIO's weekday); MENSAL on day N of every P-th month (the month's last
// day when it is shorter) or on its N-th day of the kind TIPO_DIA; ANUAL on
// day N of month P every year (29 February is the 28th in common years) or
// on the N-th day of the kind in that month. Days before INICIO are never
// occurrences. Occurrences are numbered from 0 in order: the number is the
// INDEX_RECORRENCIA of a changed or deleted occurrence.
#pragma once
#include "client/framework/uTextosAgenda.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trandor::client {

std::string GravaRecorrencia(const TRecorrenciaAgenda& r);
// The recurrence of a stored text; nullopt when the text holds none.
std::optional<TRecorrenciaAgenda> LeRecorrencia(std::string_view texto);

// Visits the occurrences' days in order with their numbers, until the
// series ends or `visita` answers false.
void PercorreRecorrencia(const TRecorrenciaAgenda& r, const std::function<bool(int indice, const Date& dia)>& visita);
// The day of the last occurrence of a series that ends (nullopt for one
// without end, or one with no occurrence at all).
std::optional<Date> UltimoDiaRecorrencia(const TRecorrenciaAgenda& r);

} // namespace trandor::client
