// The recurrence of agenda events: which days of a month each pattern falls
// on (the 31st in short months, the last Friday, every other week, …), the
// numbering of occurrences across months, and the stored text read back
// unchanged (a text that holds no recurrence is refused).
#include "client/registers/uRecorrenciaAgenda.h"

#include <gtest/gtest.h>

using namespace trandor::client;
using trandor::Date;
using R = TTipoRecorrencia;
using D = TTipoDiaRecorrencia;
using F = TTerminoRecorrencia;

namespace {

struct Caso {
    const char* nome;
    TRecorrenciaAgenda r;
    int ano, mes;
    // A day number past the end of the month falls on its last day: 31 gives 28 in February and 30
    // in April. With a weekday or a kind of day, 5 means the last one: 26 February 2027 is only
    // the fourth Friday, 30 April is the fifth.
    std::vector<int> dias;   // the occurrences in that month
    // Numbers count from 0 at the start of the series, not of the month: with day 31 from January,
    // 31 January is 0 and 30 April is 3.
    int primeiroIndice;      // the number of the month's first occurrence (-1: none)
};

// The values of a recurrence stand in the order of the stored text: type, interval, day number,
// kind of day, weekday, list of weekdays, start, end rule, occurrences, end date. For Anual the
// second value is the month, so {Anual, 11, 4, DiaDaSemana, 5} is the fourth Thursday of November.
// Among the weekdays 2 is Monday and 6 is Friday.
std::vector<Caso> Casos()
{
    // A Thursday, so the series on Mondays, Wednesdays and Fridays has its first occurrence on the
    // 2nd and not on the start date.
    const Date abr1{2027, 4, 1};
    return {
        {"todo dia, 5 vezes", {R::Diaria, 1, 1, D::Dia, 1, {}, abr1, F::Ocorrencias, 5}, 2027, 4, {1, 2, 3, 4, 5}, 0},
        {"cada 3 dias desde março", {R::Diaria, 3, 1, D::Dia, 1, {}, Date{2027, 3, 30}}, 2027, 4,
         {2, 5, 8, 11, 14, 17, 20, 23, 26, 29}, 1},
        {"todo dia útil", {R::Diaria, 1, 1, D::DiaUtil, 1, {}, Date{2027, 2, 1}}, 2027, 2,
         {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26}, 0},
        {"todo dia até 10/04", {R::Diaria, 1, 1, D::Dia, 1, {}, abr1, F::Data, 1, Date{2027, 4, 10}}, 2027, 4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        {"segunda, quarta e sexta", {R::Semanal, 1, 1, D::Dia, 1, {2, 4, 6}, abr1}, 2027, 4,
         {2, 5, 7, 9, 12, 14, 16, 19, 21, 23, 26, 28, 30}, 0},
        {"terça a cada 2 semanas", {R::Semanal, 2, 1, D::Dia, 1, {3}, Date{2027, 4, 6}}, 2027, 4, {6, 20}, 0},
        {"sexta, 3 vezes", {R::Semanal, 1, 1, D::Dia, 1, {6}, abr1, F::Ocorrencias, 3}, 2027, 4, {2, 9, 16}, 0},
        {"dia 31 em fevereiro", {R::Mensal, 1, 31, D::Numero, 1, {}, Date{2027, 1, 31}}, 2027, 2, {28}, 1},
        {"dia 31 em abril", {R::Mensal, 1, 31, D::Numero, 1, {}, Date{2027, 1, 31}}, 2027, 4, {30}, 3},
        {"dia 15 começando depois dele", {R::Mensal, 1, 15, D::Numero, 1, {}, Date{2027, 4, 20}}, 2027, 4, {}, -1},
        {"última sexta-feira de abril", {R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, Date{2027, 1, 1}}, 2027, 4, {30}, 3},
        {"última sexta-feira de fevereiro", {R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, Date{2027, 1, 1}}, 2027, 2,
         {26}, 1},
        {"segunda terça a cada 2 meses, mês dela", {R::Mensal, 2, 2, D::DiaDaSemana, 3, {}, Date{2027, 1, 1}}, 2027, 3,
         {9}, 1},
        {"segunda terça a cada 2 meses, mês sem", {R::Mensal, 2, 2, D::DiaDaSemana, 3, {}, Date{2027, 1, 1}}, 2027, 4,
         {}, -1},
        {"último dia do mês", {R::Mensal, 1, 5, D::Dia, 1, {}, Date{2027, 1, 1}}, 2027, 2, {28}, 1},
        {"último dia útil", {R::Mensal, 1, 5, D::DiaUtil, 1, {}, Date{2027, 1, 1}}, 2027, 4, {30}, 3},
        {"primeiro dia de fim de semana", {R::Mensal, 1, 1, D::FimDeSemana, 1, {}, Date{2027, 1, 1}}, 2027, 4, {3}, 3},
        {"29 de fevereiro num ano comum", {R::Anual, 2, 29, D::Numero, 1, {}, Date{2024, 2, 29}}, 2027, 2, {28}, 3},
        {"29 de fevereiro num ano bissexto", {R::Anual, 2, 29, D::Numero, 1, {}, Date{2024, 2, 29}}, 2028, 2, {29}, 4},
        {"quarta quinta-feira de novembro", {R::Anual, 11, 4, D::DiaDaSemana, 5, {}, Date{2020, 1, 1}}, 2027, 11,
         {25}, 7},
        {"anual fora do mês", {R::Anual, 11, 4, D::DiaDaSemana, 5, {}, Date{2020, 1, 1}}, 2027, 10, {}, -1},
    };
}

} // namespace

TEST(RecorrenciaAgenda, OcorrenciasNoMes)
{
    for (const auto& c : Casos()) {
        const Date de{c.ano, c.mes, 1}, ate{c.ano, c.mes, Date::daysInMonth(c.ano, c.mes)};
        std::vector<int> dias;
        int primeiro = -1;
        // Returning false stops the walk, which a series without an end needs; stopping at the
        // first date past the month relies on dates coming in ascending order. Earlier days are
        // passed over but still counted: with every 3 days from 30 March, that day is number 0 and
        // 2 April is kept as number 1.
        PercorreRecorrencia(c.r, [&](int indice, const Date& d) {
            if (d > ate) return false;
            if (d >= de) {
                if (dias.empty()) primeiro = indice;
                dias.push_back(d.day);
            }
            return true;
        });
        EXPECT_EQ(dias, c.dias) << c.nome;
        EXPECT_EQ(primeiro, c.primeiroIndice) << c.nome;
    }
}

TEST(RecorrenciaAgenda, UltimoDiaDeUmaSerieQueTermina)
{
    const Date mar1{2027, 3, 1};
    // The last Fridays from March on are 26/03, 30/04, 28/05, 25/06, 30/07 and 27/08, so the sixth
    // is 27 August.
    EXPECT_EQ(UltimoDiaRecorrencia({R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, mar1, F::Ocorrencias, 6}), (Date{2027, 8, 27}));
    // The result is the last occurrence, not the end date: 31 March is a Wednesday, and the last
    // Monday before it is the 29th.
    EXPECT_EQ(UltimoDiaRecorrencia({R::Semanal, 1, 1, D::Dia, 1, {2}, mar1, F::Data, 1, Date{2027, 3, 31}}),
              (Date{2027, 3, 29}));
    EXPECT_EQ(UltimoDiaRecorrencia({R::Diaria, 1, 1, D::Dia, 1, {}, mar1}), std::nullopt);   // no end
    // ends before it starts: no occurrence at all
    EXPECT_EQ(UltimoDiaRecorrencia({R::Diaria, 1, 1, D::Dia, 1, {}, mar1, F::Data, 1, Date{2027, 2, 1}}), std::nullopt);
}

TEST(RecorrenciaAgenda, TextoGravadoLidoSemMudanca)
{
    for (const auto& c : Casos()) {
        const std::string texto = GravaRecorrencia(c.r);
        const auto lida = LeRecorrencia(texto);
        ASSERT_TRUE(lida.has_value()) << c.nome << ": " << texto;
        EXPECT_EQ(*lida, c.r) << c.nome << ": " << texto;
        EXPECT_EQ(GravaRecorrencia(*lida), texto);
    }
    // Pins the stored form: dates as day/month/year, and keys written even when they hold nothing,
    // such as DIAS_SEMANA and FIM.
    EXPECT_EQ(GravaRecorrencia({R::Mensal, 1, 5, D::DiaDaSemana, 6, {}, Date{2027, 3, 1}}),
              "TIPO=MENSAL;PERIODICIDADE=1;NUMERO_DIA=5;TIPO_DIA=DIA_DA_SEMANA;DIA_SEMANA=6;DIAS_SEMANA=;"
              "INICIO=01/03/2027;TERMINO=NUNCA;OCORRENCIAS=1;FIM=");
    // keys in another order, and one the reader does not know
    const auto r = LeRecorrencia("FIM=10/04/2027;TERMINO=DATA;X=1;INICIO=01/04/2027;DIAS_SEMANA=2,6;DIA_SEMANA=1;"
                                 "TIPO_DIA=DIA;NUMERO_DIA=1;PERIODICIDADE=2;TIPO=SEMANAL;OCORRENCIAS=1");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (TRecorrenciaAgenda{R::Semanal, 2, 1, D::Dia, 1, {2, 6}, Date{2027, 4, 1}, F::Data, 1, Date{2027, 4, 10}}));
}

TEST(RecorrenciaAgenda, TextoSemRecorrenciaRecusado)
{
    const std::string bom = "TIPO=DIARIA;PERIODICIDADE=1;NUMERO_DIA=1;TIPO_DIA=DIA;DIA_SEMANA=1;DIAS_SEMANA=;"
                            "INICIO=01/03/2027;TERMINO=NUNCA;OCORRENCIAS=1;FIM=";
    // The base text must be accepted first; otherwise the refusals below would say nothing about
    // the one key that a variant changes.
    ASSERT_TRUE(LeRecorrencia(bom).has_value());
    // Works on a copy, so the changes do not add up. The part to replace must occur in the base
    // text, since replace throws out_of_range when find returns npos.
    auto troca = [&](const std::string& de, const std::string& para) {
        std::string t = bom;
        t.replace(t.find(de), de.size(), para);
        return t;
    };
    // TERMINO=DATA comes with an empty FIM, and 31/02 is no calendar date. NUMERO_DIA=6 goes past
    // 5, which stands for the last one when TIPO_DIA is DIA; larger numbers such as 31 belong to
    // the Numero kind.
    for (const std::string& t : {std::string(), std::string("lixo"), troca("TIPO=DIARIA", "TIPO=HORARIA"),
                                 troca("PERIODICIDADE=1", "PERIODICIDADE=0"), troca("PERIODICIDADE=1", "PERIODICIDADE=x"),
                                 troca("DIAS_SEMANA=", "DIAS_SEMANA=8"), troca("INICIO=01/03/2027", "INICIO=31/02/2027"),
                                 troca("TERMINO=NUNCA", "TERMINO=DATA"), troca("OCORRENCIAS=1", "OCORRENCIAS=-3"),
                                 troca("NUMERO_DIA=1", "NUMERO_DIA=6")})
        EXPECT_FALSE(LeRecorrencia(t).has_value()) << t;
}
