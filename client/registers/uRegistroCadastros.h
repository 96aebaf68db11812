// Makes the registers of the client known to the program (data modules,
// main-window commands, lookups and filters). Called once before the start-up.
#pragma once

namespace trandor::client {

void RegistraCadastros();

} // namespace trandor::client
