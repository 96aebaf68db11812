// The screens, data modules and start-up work of every area of the client,
// registered in the order the program needs them. Run once; a second call
// does nothing.
#pragma once

namespace trandor::client {

void RegistraAreasDoPrograma();

} // namespace trandor::client
