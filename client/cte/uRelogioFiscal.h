// The clock of the fiscal documents: the present moment as the clock of a
// state reads (the civil time of its zone), whatever zone the computer is
// set to, through the fiscal engine's conversion. Every time a document or
// event sends to the authority that the program takes from the clock, and
// the screens' defaults for the times the clerk may change, come from here.
#pragma once
#include <string>
#include <utility>

#include <QDate>
#include <QTime>

#include "common/DateTime.h"

namespace trandor::client {

// Now in the zone of the state ("SP", "AM", ...); the computer's own clock
// for a state the engine does not know.
trandor::DateTime AgoraNoEstado(const std::string& uf);

// Now in the zone of the selected company's state (the computer's clock
// when the company cannot be read).
trandor::DateTime AgoraDaEmpresa();
// The same as the date and time editors of a screen take it.
std::pair<QDate, QTime> AgoraDaEmpresaNaTela();

} // namespace trandor::client
