/*
 * Builds the agenda's Portuguese texts for recurrences, reminders and due times.
 * DescricaoRecorrencia takes the pattern from TextoPadraoRecorrencia and adds hours or a length,
 * and, in the full form, the start and end dates. TextoVencimento turns the distance between two
 * moments into a unit and a count for TextoLembrete. Both measure time through SegundosAgenda,
 * whose seconds MomentoAgenda turns back into a date and time.
 */
#include "client/framework/uTextosAgenda.h"

#include <QLocale>
#include <algorithm>
#include <cstdio>

namespace trandor::client {

namespace {
const QLocale& Local()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// 1 = Sunday, as the agenda counts; Qt counts from Monday.
std::string NomeDia(int d) { return Local().dayName(d == 1 ? 7 : d - 1, QLocale::LongFormat).toStdString(); }

// A month outside 1 to 12 gives an empty string.
std::string NomeMes(int m)
{
    return m >= 1 && m <= 12 ? Local().monthName(m, QLocale::LongFormat).toStdString() : std::string();
}

// 5 stands for the last one, not the fifth; a number outside 1 to 5 gives an empty string.
std::string Ordinal(int n)
{
    static const char* k[] = {"primeira", "segunda", "terceira", "quarta", "ultima"};
    return n >= 1 && n <= 5 ? k[n - 1] : "";
}

// Numero yields no text here, because TextoPadraoRecorrencia writes the day's number itself.
std::string TextoDia(const TRecorrenciaAgenda& r)
{
    switch (r.TipoDia) {
    case TTipoDiaRecorrencia::Dia: return "dia";
    case TTipoDiaRecorrencia::DiaUtil: return "dia da semana";
    case TTipoDiaRecorrencia::FimDeSemana: return "dia de fim de semana";
    case TTipoDiaRecorrencia::DiaDaSemana: return NomeDia(r.DiaSemana);
    case TTipoDiaRecorrencia::Numero: break;
    }
    return {};
}

// Sorts its own copy, so the caller's list keeps its order. {6, 2, 4} gives "segunda-feira,
// quarta-feira e sexta-feira": a comma while two or more names follow, " e " before the last.
std::string ListaDias(std::vector<int> dias)
{
    std::sort(dias.begin(), dias.end());
    std::string r;
    for (size_t i = 0; i < dias.size(); ++i) {
        r += NomeDia(dias[i]);
        if (i + 2 < dias.size())
            r += ", ";
        else if (i + 2 == dias.size())
            r += " e ";
    }
    return r;
}
} // namespace

std::string TextoPadraoRecorrencia(const TRecorrenciaAgenda& r)
{
    const int p = r.Periodicidade;
    const std::string P = std::to_string(p), N = std::to_string(r.NumeroDia);
    switch (r.Tipo) {
    case TTipoRecorrencia::Diaria:
        if (r.TipoDia == TTipoDiaRecorrencia::DiaUtil) return "todo dia útil";
        return p == 1 ? "todo dia" : "cada " + P + " dias";
    case TTipoRecorrencia::Semanal:
        return p == 1 ? "a cada " + ListaDias(r.DiasSemana) : "durante " + P + " semanas em " + ListaDias(r.DiasSemana);
    case TTipoRecorrencia::Mensal:
        if (r.TipoDia == TTipoDiaRecorrencia::Numero)
            return p == 1 ? "dia " + N + " de cada mês" : "dia " + N + " a cada " + P + " meses";
        return p == 1 ? "na " + Ordinal(r.NumeroDia) + " " + TextoDia(r) + " de cada mês"
                      : "na " + Ordinal(r.NumeroDia) + " " + TextoDia(r) + " a cada " + P + " meses";
    case TTipoRecorrencia::Anual:
        if (r.TipoDia == TTipoDiaRecorrencia::Numero) return "todo " + NomeMes(p) + " " + N;
        return "no " + Ordinal(r.NumeroDia) + " " + TextoDia(r) + " de " + NomeMes(p);
    }
    return {};
}

namespace {
const char* const kUnidades[] = {"minuto", "hora", "dia", "semana"};
// Minutes in each unit of kUnidades. TUnidadeLembrete values index both tables and are cast back
// from their indexes, so the three must keep the same order.
const int64_t kMinutosUnidade[] = {1, 60, 60 * 24, 60 * 24 * 7};

std::string Quantidade(int64_t n, TUnidadeLembrete u)
{
    return std::to_string(n) + " " + kUnidades[static_cast<int>(u)] + (n > 1 ? "s" : "");
}

// A length of time in the largest unit that divides it ("2 horas", "90 minutos", "1 semana").
std::string TextoDuracao(int64_t minutos)
{
    // Zero divides evenly by each unit, so without the `minutos > 0` test it would come out in
    // weeks instead of minutes.
    for (int u = 3; u > 0; --u)
        if (minutos > 0 && minutos % kMinutosUnidade[u] == 0)
            return Quantidade(minutos / kMinutosUnidade[u], static_cast<TUnidadeLembrete>(u));
    return Quantidade(minutos, TUnidadeLembrete::Minuto);
}

std::string Hora(const DateTime& d)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d:%02d", d.time.hour, d.time.minute);
    return b;
}
} // namespace

int64_t SegundosAgenda(const DateTime& d)
{
    return d.date.serial() * 86400 + d.time.hour * 3600 + d.time.minute * 60 + d.time.second;
}

DateTime MomentoAgenda(int64_t segundos)
{
    int64_t dias = segundos / 86400, resto = segundos % 86400;
    // C++ division rounds toward zero, so moments before day 0 need a step back: -1 gives day 0
    // and remainder -1, corrected to day -1 at 23:59:59.
    if (resto < 0) {
        resto += 86400;
        --dias;
    }
    DateTime d;
    d.date = Date::fromSerial(dias);
    d.time = Time{static_cast<int>(resto / 3600), static_cast<int>(resto / 60 % 60), static_cast<int>(resto % 60), 0};
    return d;
}

std::string DescricaoRecorrencia(const TSerieAgenda& s, bool completa)
{
    const std::string padrao = TextoPadraoRecorrencia(s.Recorrencia);
    const int64_t duracao = SegundosAgenda(s.Fim) - SegundosAgenda(s.Inicio);
    std::string horario;
    // An all-day event of exactly one day shows no hours. Others under 86400 seconds show their
    // end time, and longer ones their length, rounded to the nearest minute: 172800 seconds give
    // 2880 minutes, "2 dias".
    if (!s.DiaInteiro || duracao != 86400) {
        horario = " a partir de " + Hora(s.Inicio);
        if (duracao < 86400)
            horario += " até " + Hora(s.Fim);
        else
            horario += " para " + TextoDuracao((duracao + 30) / 60);
    }
    if (!completa) return padrao + horario;
    std::string r = "Ocorrerá " + padrao + " começando em " + s.Recorrencia.Inicio.formatBr();
    // The end date needs both a kind other than Nunca and a date that is set.
    if (s.Recorrencia.Termino != TTerminoRecorrencia::Nunca && s.Termino) r += " até " + s.Termino->formatBr();
    return r + horario + ".";
}

std::string TextoLembrete(TSituacaoLembrete situacao, TUnidadeLembrete unidade, int quantidade)
{
    // `quantidade` and `unidade` are ignored when the reminder is due now.
    if (situacao == TSituacaoLembrete::Agora) return "Agora";
    const std::string r = Quantidade(quantidade, unidade);
    return situacao == TSituacaoLembrete::Atrasado ? r + " em atraso" : r;
}

std::string TextoVencimento(const DateTime& inicio, const DateTime& agora)
{
    const int64_t minutos = (SegundosAgenda(inicio) - SegundosAgenda(agora)) / 60;   // whole minutes, toward zero
    // Anything under a minute either way, such as 59 seconds late, counts as now.
    if (minutos == 0) return TextoLembrete(TSituacaoLembrete::Agora, TUnidadeLembrete::Minuto, 0);
    const int64_t m = minutos < 0 ? -minutos : minutos;
    // Takes the largest unit that fits and drops the rest, so 90 minutes read "1 hora", where
    // TextoDuracao would keep "90 minutos".
    int u = 3;
    while (u > 0 && m < kMinutosUnidade[u]) --u;
    return TextoLembrete(minutos > 0 ? TSituacaoLembrete::Adiante : TSituacaoLembrete::Atrasado,
                         static_cast<TUnidadeLembrete>(u), static_cast<int>(m / kMinutosUnidade[u]));
}

} // namespace trandor::client
