#include "client/framework/uTextosAgenda.h"

#include <QLocale>
#include <algorithm>

namespace trandor::client {

namespace {
const QLocale& Local()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// 1 = Sunday, as the agenda counts; Qt counts from Monday.
std::string NomeDia(int d) { return Local().dayName(d == 1 ? 7 : d - 1, QLocale::LongFormat).toStdString(); }

std::string NomeMes(int m)
{
    return m >= 1 && m <= 12 ? Local().monthName(m, QLocale::LongFormat).toStdString() : std::string();
}

std::string Ordinal(int n)
{
    static const char* k[] = {"primeira", "segunda", "terceira", "quarta", "ultima"};
    return n >= 1 && n <= 5 ? k[n - 1] : "";
}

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

std::string TextoLembrete(TSituacaoLembrete situacao, TUnidadeLembrete unidade, int quantidade)
{
    if (situacao == TSituacaoLembrete::Agora) return "Agora";
    static const char* kUnidades[] = {"minuto", "hora", "dia", "semana"};
    std::string r = std::to_string(quantidade) + " " + kUnidades[static_cast<int>(unidade)] + (quantidade > 1 ? "s" : "");
    return situacao == TSituacaoLembrete::Atrasado ? r + " em atraso" : r;
}

} // namespace trandor::client
