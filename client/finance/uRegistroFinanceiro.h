// The finance area's screens, data modules and lookups, made known to the
// program (the main window's commands and the lookups of other screens).
#pragma once

namespace trandor::client {

void RegistraFinanceiro();

} // namespace trandor::client
