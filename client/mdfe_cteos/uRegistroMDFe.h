// Makes the MDF-e screens known to the program: the data module, the list
// (which opens the edit screen) and the MDF-e picker of the cargo-insurance
// endorsement editor.
#pragma once

namespace trandor::client {

void RegistraTelasMDFe();

} // namespace trandor::client
