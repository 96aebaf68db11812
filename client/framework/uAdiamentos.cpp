/*
 * Holds the snooze choices in one table, built on the first call and handed out by reference, with
 * lengths rising: "1 Semana" is 7 x 86400 = 604800 seconds.
 */
#include "client/framework/uAdiamentos.h"

namespace trandor::client {

const std::vector<TAdiamento>& Adiamentos()
{
    static const std::vector<TAdiamento> a = {
        {"5 Minutos", 300},     {"10 Minutos", 600},  {"15 Minutos", 900},   {"30 Minutos", 1800},
        {"1 Hora", 3600},       {"2 Horas", 7200},    {"4 Horas", 14400},    {"8 Horas", 28800},
        {"12 Horas", 43200},    {"1 Dia", 86400},     {"2 Dias", 172800},    {"3 Dias", 259200},
        {"4 Dias", 345600},     {"1 Semana", 604800}, {"2 Semanas", 1209600}};
    return a;
}

} // namespace trandor::client
