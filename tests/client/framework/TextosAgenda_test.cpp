// The agenda's Portuguese texts: recurrence patterns, the description of a
// series and reminder due times.
#include "client/framework/uTextosAgenda.h"

#include <gtest/gtest.h>

using namespace trandor::client;
using trandor::Date;
using trandor::DateTime;
using R = TTipoRecorrencia;
using D = TTipoDiaRecorrencia;

TEST(TextosAgenda, PadraoDaRecorrencia)
{
    struct {
        // Positions change meaning with the kind. For yearly rows the second field is the month,
        // so 12, 25 reads "dezembro 25". The third is a day number under D::Numero but an ordinal
        // otherwise, where 5 means the last. Weekdays count from 1 for Sunday to 7 for Saturday,
        // and {6, 2, 4} still comes out in week order.
        TRecorrenciaAgenda r;
        const char* texto;
    } casos[] = {
        {{R::Diaria, 1, 1, D::Dia}, "todo dia"},
        {{R::Diaria, 3, 1, D::Dia}, "cada 3 dias"},
        {{R::Diaria, 1, 1, D::DiaUtil}, "todo dia útil"},
        {{R::Semanal, 1, 1, D::Dia, 1, {6, 2, 4}}, "a cada segunda-feira, quarta-feira e sexta-feira"},
        {{R::Semanal, 1, 1, D::Dia, 1, {2, 3}}, "a cada segunda-feira e terça-feira"},
        {{R::Semanal, 1, 1, D::Dia, 1, {1}}, "a cada domingo"},
        {{R::Semanal, 2, 1, D::Dia, 1, {7}}, "durante 2 semanas em sábado"},
        {{R::Mensal, 1, 10, D::Numero}, "dia 10 de cada mês"},
        {{R::Mensal, 3, 5, D::Numero}, "dia 5 a cada 3 meses"},
        {{R::Mensal, 1, 5, D::DiaDaSemana, 6}, "na ultima sexta-feira de cada mês"},
        {{R::Mensal, 2, 1, D::DiaUtil}, "na primeira dia da semana a cada 2 meses"},
        {{R::Anual, 12, 25, D::Numero}, "todo dezembro 25"},
        {{R::Anual, 3, 2, D::FimDeSemana}, "no segunda dia de fim de semana de março"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoPadraoRecorrencia(c.r), c.texto);
}

// The caller has already chosen situation, unit and count; a count of 1 takes the singular.
TEST(TextosAgenda, VencimentoDoLembrete)
{
    using S = TSituacaoLembrete;
    using U = TUnidadeLembrete;
    struct {
        S s;
        U u;
        // Not used for S::Agora: the first case passes 5 hours and still expects "Agora".
        int n;
        const char* texto;
    } casos[] = {
        {S::Agora, U::Hora, 5, "Agora"},          {S::Adiante, U::Hora, 1, "1 hora"},
        {S::Adiante, U::Minuto, 15, "15 minutos"}, {S::Atrasado, U::Dia, 3, "3 dias em atraso"},
        {S::Atrasado, U::Semana, 1, "1 semana em atraso"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoLembrete(c.s, c.u, c.n), c.texto);
}

TEST(TextosAgenda, DescricaoDaSerie)
{
    using T = TTerminoRecorrencia;
    auto dt = [](const char* t) { return DateTime::fromBr(t); };
    // The date here is what "começando em" prints, separate from the event's own start time.
    TRecorrenciaAgenda semanal{R::Semanal, 1, 1, D::Dia, 1, {2, 4, 6}, Date{2027, 3, 1}};
    // Six last Fridays from March 2027 end on 27/08/2027, the end date its case passes in the
    // series.
    TRecorrenciaAgenda ultimaSexta{R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, Date{2027, 3, 1}, T::Ocorrencias, 6};
    TRecorrenciaAgenda diaria{R::Diaria, 2, 1, D::Dia, 1, {}, Date{2027, 3, 1}, T::Data, 1, Date{2027, 3, 31}};
    struct {
        TSerieAgenda s;
        // True adds "Ocorrerá", the start date, any end date and the full stop. False leaves them
        // out, so the daily case shows no end although it has one.
        bool completa;
        const char* texto;
    } casos[] = {
        {{semanal, dt("01/03/2027 10:00"), dt("01/03/2027 11:30")},
         true,
         "Ocorrerá a cada segunda-feira, quarta-feira e sexta-feira começando em 01/03/2027 a partir de 10:00 até 11:30."},
        // a series that ends says until when
        {{ultimaSexta, dt("26/03/2027 09:00"), dt("26/03/2027 09:45"), false, Date{2027, 8, 27}},
         true,
         "Ocorrerá na ultima sexta-feira de cada mês começando em 01/03/2027 até 27/08/2027 a partir de 09:00 até 09:45."},
        {{diaria, dt("01/03/2027 08:00"), dt("01/03/2027 08:15"), false, Date{2027, 3, 31}},
         false,
         "cada 2 dias a partir de 08:00 até 08:15"},
        // one day or more: the length instead of the finish
        {{semanal, dt("01/03/2027 10:00"), dt("03/03/2027 10:00")}, false,
         "a cada segunda-feira, quarta-feira e sexta-feira a partir de 10:00 para 2 dias"},
        {{semanal, dt("01/03/2027 10:00"), dt("02/03/2027 11:30")}, false,
         "a cada segunda-feira, quarta-feira e sexta-feira a partir de 10:00 para 1530 minutos"},
        // an all-day event of one day has no time text; a timed day-long one has
        {{semanal, dt("01/03/2027 00:00"), dt("02/03/2027 00:00"), true}, false,
         "a cada segunda-feira, quarta-feira e sexta-feira"},
        {{semanal, dt("01/03/2027 00:00"), dt("02/03/2027 00:00"), false}, false,
         "a cada segunda-feira, quarta-feira e sexta-feira a partir de 00:00 para 1 dia"},
    };
    // Lengths that are not whole days fall back to minutes: 01/03 10:00 to 02/03 11:30 is 25.5
    // hours, hence 1530.
    for (const auto& c : casos) EXPECT_EQ(DescricaoRecorrencia(c.s, c.completa), c.texto);
}

TEST(TextosAgenda, VencimentoVistoDeUmMomento)
{
    // A fixed moment keeps the expected texts independent of the clock.
    const DateTime agora = DateTime::fromBr("10/03/2027 10:00:00");
    struct {
        // Partial units are dropped towards zero on both sides: 59 seconds before or after is
        // still "Agora", and 179 minutes gives "2 horas". The largest unit that fits is used, so
        // 14 days become "2 semanas".
        const char* inicio;
        const char* texto;
    } casos[] = {
        {"10/03/2027 10:00:00", "Agora"},
        {"10/03/2027 10:00:59", "Agora"},
        {"10/03/2027 09:59:01", "Agora"},
        {"10/03/2027 10:01:00", "1 minuto"},
        {"10/03/2027 11:00:00", "1 hora"},
        {"10/03/2027 12:59:00", "2 horas"},
        {"07/03/2027 10:00:00", "3 dias em atraso"},
        {"10/03/2027 09:15:00", "45 minutos em atraso"},
        {"24/03/2027 10:00:00", "2 semanas"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoVencimento(DateTime::fromBr(c.inicio), agora), c.texto) << c.inicio;
}
