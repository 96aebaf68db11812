// The working company beyond its selection (TfDmEmpresas of the shell
// selects it): clearing it, and whether it is taxed outside the normal
// regime (the CT-e code asks).
#pragma once

namespace trandor::client {

// EmpresaId := 0 and EmpresaNome := empty (the code and the accounting switch stay).
void LimpaVarGlobal();
// True when the working company's tax regime is anything but "Regime Normal"
// (also when none is set); false when the company is not found or on a failure.
bool SimplesNacional();

} // namespace trandor::client
