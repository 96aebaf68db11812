// The snooze choices of the reminder windows (fleet, agenda): caption and
// length in seconds, from "5 Minutos" to "2 Semanas".
#pragma once
#include <vector>

namespace trandor::client {

struct TAdiamento {
    const char* caption;
    int segundos;
};
const std::vector<TAdiamento>& Adiamentos();

} // namespace trandor::client
