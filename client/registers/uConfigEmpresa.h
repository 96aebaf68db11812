// The company settings of the main window's side panel: "Certificados" (the
// fiscal-document settings, uForEditConfigCert.h) and "Financeiro" (the
// accounting switch and the 25 ledger accounts the finance and fleet modules
// post to, kept in the company's own row).
#pragma once

#include <string>

namespace trandor::client {

class TfForEditCadastro;

// The financial settings screen of the working company (modal).
void AbreConfigEmp();
// The enabling rule of the financial settings: the 25 account fields are
// enabled exactly when "Habilitar Contas Contabeis" is checked.
void AplicaHabilitacaoContabil(TfForEditCadastro& f);
// With "Habilitar Contas Contabeis" checked, the client and supplier group
// accounts that are empty, as the warning the screen shows after a save
// names them (empty when both are set or accounting is off).
std::string GruposContabeisVazios(TfForEditCadastro& f);
void AvisaGruposContabeis(TfForEditCadastro& f);

// Makes the two settings commands, the accounting export and the agenda open
// their screens, and starts the agenda's reminders with the main window.
void RegistraConfigEmpresa();

} // namespace trandor::client
