// Makes the framework's own data module (the generic items, TfDmItemsCombo)
// known to the program's start-up. Called once by the program before it starts.
#pragma once

namespace trandor::client {

void RegistraFramework();

} // namespace trandor::client
