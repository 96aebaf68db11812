/*
 * Converts a recurrence to its stored text and back, and works out its occurrence days. Writer and
 * reader share the name tables, so a name changed in a table changes both directions.
 * PercorreRecorrencia produces candidate days in ascending order for each type and passes them
 * through one check that drops, numbers or ends; UltimoDiaRecorrencia is a walk that remembers the
 * last day seen.
 */
#include "client/registers/uRecorrenciaAgenda.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace trandor::client {

namespace {

using T = TTipoRecorrencia;
using D = TTipoDiaRecorrencia;
using F = TTerminoRecorrencia;

const std::pair<T, const char*> kTipos[] = {
    {T::Diaria, "DIARIA"}, {T::Semanal, "SEMANAL"}, {T::Mensal, "MENSAL"}, {T::Anual, "ANUAL"}};
const std::pair<D, const char*> kTiposDia[] = {{D::Numero, "NUMERO"},
                                               {D::Dia, "DIA"},
                                               {D::DiaUtil, "DIA_UTIL"},
                                               {D::FimDeSemana, "FIM_DE_SEMANA"},
                                               {D::DiaDaSemana, "DIA_DA_SEMANA"}};
const std::pair<F, const char*> kTerminos[] = {{F::Nunca, "NUNCA"}, {F::Ocorrencias, "OCORRENCIAS"}, {F::Data, "DATA"}};

template <class E, size_t N>
const char* Nome(const std::pair<E, const char*> (&tabela)[N], E valor)
{
    for (const auto& [v, n] : tabela)
        if (v == valor) return n;
    return "";
}

template <class E, size_t N>
std::optional<E> Valor(const std::pair<E, const char*> (&tabela)[N], std::string_view nome)
{
    for (const auto& [v, n] : tabela)
        if (nome == n) return v;
    return std::nullopt;
}

// The whole text must be a number within the range: an empty text, "12a", "+5" or a value too
// large for an int gives nullopt.
std::optional<int> Numero(std::string_view t, int minimo, int maximo)
{
    int n = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (erro != std::errc() || fim != t.data() + t.size() || n < minimo || n > maximo) return std::nullopt;
    return n;
}

bool DoTipo(const Date& d, const TRecorrenciaAgenda& r)
{
    const int dia = d.dayOfWeek();
    switch (r.TipoDia) {
    case D::DiaUtil: return dia >= 2 && dia <= 6;
    case D::FimDeSemana: return dia == 1 || dia == 7;
    case D::DiaDaSemana: return dia == r.DiaSemana;
    case D::Dia:
    case D::Numero: break;
    }
    return true;
}

// The day a monthly or yearly recurrence falls on in one month.
Date DiaNoMes(int ano, int mes, const TRecorrenciaAgenda& r)
{
    const int ultimo = Date::daysInMonth(ano, mes);
    if (r.TipoDia == D::Numero) return Date{ano, mes, std::min(r.NumeroDia, ultimo)};
    // An ordinal of 5 means the last such day, not the fifth, so the search runs backwards; if
    // days down to the 2nd fail, the 1st is the answer.
    if (r.NumeroDia >= 5) {
        for (int d = ultimo; d > 1; --d)
            if (DoTipo(Date{ano, mes, d}, r)) return Date{ano, mes, d};
        return Date{ano, mes, 1};
    }
    int achados = 0;
    for (int d = 1; d <= ultimo; ++d)
        if (DoTipo(Date{ano, mes, d}, r) && ++achados == r.NumeroDia) return Date{ano, mes, d};
    return Date{ano, mes, ultimo};   // never reached: a month holds four of every kind of day
}

// Bounds the walk: a series without end stops after this year even when the visitor keeps
// answering true.
constexpr int kUltimoAno = 9999;

} // namespace

std::string GravaRecorrencia(const TRecorrenciaAgenda& r)
{
    std::string dias;
    for (int d : r.DiasSemana) dias += (dias.empty() ? "" : ",") + std::to_string(d);
    return std::string("TIPO=") + Nome(kTipos, r.Tipo) + ";PERIODICIDADE=" + std::to_string(r.Periodicidade) +
           ";NUMERO_DIA=" + std::to_string(r.NumeroDia) + ";TIPO_DIA=" + Nome(kTiposDia, r.TipoDia) +
           ";DIA_SEMANA=" + std::to_string(r.DiaSemana) + ";DIAS_SEMANA=" + dias + ";INICIO=" + r.Inicio.formatBr() +
           ";TERMINO=" + Nome(kTerminos, r.Termino) + ";OCORRENCIAS=" + std::to_string(r.Ocorrencias) +
           ";FIM=" + (r.Termino == F::Data ? r.Fim.formatBr() : std::string());
}

std::optional<TRecorrenciaAgenda> LeRecorrencia(std::string_view texto)
{
    std::map<std::string_view, std::string_view> pares;
    while (!texto.empty()) {
        const size_t fim = std::min(texto.find(';'), texto.size());
        const std::string_view par = texto.substr(0, fim);
        // The last pair has no ";" after it, so the cut is limited to what is left. With "A=1;B=2"
        // the first turn drops 4 characters and the second the remaining 3.
        texto.remove_prefix(std::min(fim + 1, texto.size()));
        const size_t igual = par.find('=');
        // A piece without "=" is skipped, and a repeated key keeps its last value. The views point
        // into the caller's text, which must outlive this call.
        if (igual != std::string_view::npos) pares[par.substr(0, igual)] = par.substr(igual + 1);
    }
    auto valor = [&](std::string_view chave) { return pares.count(chave) ? pares[chave] : std::string_view(); };

    TRecorrenciaAgenda r;
    const auto tipo = Valor(kTipos, valor("TIPO"));
    const auto tipoDia = Valor(kTiposDia, valor("TIPO_DIA"));
    const auto termino = Valor(kTerminos, valor("TERMINO"));
    const auto inicio = Date::parseBr(valor("INICIO"));
    if (!tipo || !tipoDia || !termino || !inicio) return std::nullopt;
    r.Tipo = *tipo;
    r.TipoDia = *tipoDia;
    r.Termino = *termino;
    r.Inicio = *inicio;
    // The range depends on the type, so r.Tipo is set first: for ANUAL this number is a month.
    const auto periodicidade = Numero(valor("PERIODICIDADE"), 1, r.Tipo == T::Anual ? 12 : 999);
    const auto numeroDia = Numero(valor("NUMERO_DIA"), 1, r.TipoDia == D::Numero ? 31 : 5);
    const auto diaSemana = Numero(valor("DIA_SEMANA"), 1, 7);
    const auto ocorrencias = Numero(valor("OCORRENCIAS"), 1, 999999);
    if (!periodicidade || !numeroDia || !diaSemana || !ocorrencias) return std::nullopt;
    r.Periodicidade = *periodicidade;
    r.NumeroDia = *numeroDia;
    r.DiaSemana = *diaSemana;
    r.Ocorrencias = *ocorrencias;
    // An empty list is valid, but an empty item as in "2,,4" rejects the whole text. Order and
    // duplicates are kept here; PercorreRecorrencia sorts them.
    for (std::string_view dias = valor("DIAS_SEMANA"); !dias.empty();) {
        const size_t fim = std::min(dias.find(','), dias.size());
        const auto d = Numero(dias.substr(0, fim), 1, 7);
        if (!d) return std::nullopt;
        r.DiasSemana.push_back(*d);
        dias.remove_prefix(std::min(fim + 1, dias.size()));
    }
    if (r.Termino == F::Data) {
        const auto fim = Date::parseBr(valor("FIM"));
        if (!fim) return std::nullopt;
        r.Fim = *fim;
    }
    return r;
}

void PercorreRecorrencia(const TRecorrenciaAgenda& r, const std::function<bool(int, const Date&)>& visita)
{
    int indice = 0;
    // false: the series ends here
    auto oferece = [&](const Date& d) {
        if (d.year > kUltimoAno) return false;
        // A day before the start is passed over without using a number, so the first accepted day
        // is number 0.
        if (d < r.Inicio) return true;
        if (r.Termino == F::Data && d > r.Fim) return false;
        if (!visita(indice++, d)) return false;
        // Tested after the visit: with 3 occurrences, days 0, 1 and 2 are visited and the walk
        // then ends.
        return !(r.Termino == F::Ocorrencias && indice >= r.Ocorrencias);
    };
    // A step of zero would repeat the same day for ever.
    const int p = std::max(1, r.Periodicidade);
    switch (r.Tipo) {
    case T::Diaria:
        for (Date d = r.Inicio;; d = d.addDays(r.TipoDia == D::DiaUtil ? 1 : p))
            if ((r.TipoDia != D::DiaUtil || DoTipo(d, r) || d.year > kUltimoAno) && !oferece(d)) return;
    case T::Semanal: {
        std::vector<int> dias = r.DiasSemana;
        if (dias.empty()) dias.push_back(r.Inicio.dayOfWeek());
        std::sort(dias.begin(), dias.end());
        dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
        // Starts from the Sunday of the first week. For a Wednesday start (4) that is 3 days back,
        // and a chosen Monday in that week is dropped as earlier than the start.
        for (Date domingo = r.Inicio.addDays(1 - r.Inicio.dayOfWeek());; domingo = domingo.addDays(7 * p))
            for (int d : dias)
                if (!oferece(domingo.addDays(d - 1))) return;
    }
    case T::Mensal:
        // Months are counted from year 0, so a step crosses years: March 2027 is 24326, which
        // divides back into 2027 and remainder 2, month 3.
        for (int m = r.Inicio.year * 12 + (r.Inicio.month - 1);; m += p)
            if (!oferece(m / 12 > kUltimoAno ? Date{m / 12, 1, 1} : DiaNoMes(m / 12, m % 12 + 1, r))) return;
    case T::Anual: {
        const int mes = std::clamp(r.Periodicidade, 1, 12);
        for (int a = r.Inicio.year;; ++a)
            if (!oferece(a > kUltimoAno ? Date{a, 1, 1} : DiaNoMes(a, mes, r))) return;
    }
    }
}

std::optional<Date> UltimoDiaRecorrencia(const TRecorrenciaAgenda& r)
{
    if (r.Termino == F::Nunca) return std::nullopt;
    std::optional<Date> ultimo;
    PercorreRecorrencia(r, [&](int, const Date& d) {
        ultimo = d;
        return true;
    });
    return ultimo;
}

} // namespace trandor::client
