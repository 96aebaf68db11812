// The company settings of the main window's side panel: "Certificados" (the
// fiscal-document settings, uForEditConfigCert.h) and "Financeiro" (the
// accounting switch and the 25 ledger accounts the finance and fleet modules
// post to, kept in the company's own row).
#pragma once

namespace trandor::client {

class TfForEditCadastro;

// The financial settings screen of the working company (modal).
void AbreConfigEmp();
// The enabling rule of the financial settings: the 25 account fields are
// enabled exactly when "Habilitar Contas Contabeis" is checked.
void AplicaHabilitacaoContabil(TfForEditCadastro& f);

// Makes the two settings commands, the accounting export and the agenda open
// their screens, and starts the agenda's reminders with the main window.
void RegistraConfigEmpresa();

} // namespace trandor::client
