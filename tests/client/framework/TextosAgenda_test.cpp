// The agenda's Portuguese texts: recurrence patterns and reminder due times.
#include "client/framework/uTextosAgenda.h"

#include <gtest/gtest.h>

using namespace trandor::client;
using R = TTipoRecorrencia;
using D = TTipoDiaRecorrencia;

TEST(TextosAgenda, PadraoDaRecorrencia)
{
    struct {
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

TEST(TextosAgenda, VencimentoDoLembrete)
{
    using S = TSituacaoLembrete;
    using U = TUnidadeLembrete;
    struct {
        S s;
        U u;
        int n;
        const char* texto;
    } casos[] = {
        {S::Agora, U::Hora, 5, "Agora"},          {S::Adiante, U::Hora, 1, "1 hora"},
        {S::Adiante, U::Minuto, 15, "15 minutos"}, {S::Atrasado, U::Dia, 3, "3 dias em atraso"},
        {S::Atrasado, U::Semana, 1, "1 semana em atraso"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoLembrete(c.s, c.u, c.n), c.texto);
}
