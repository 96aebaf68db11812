// The program block of trandor-client: creates, in this order, the shell
// object, the working folders and globals, the client module, the data
// modules (in the fixed order of the areas, as far as each area exists),
// the main window and the login; after a successful login runs the event
// loop until the main window closes.
//
// Each area makes its data module known before the start-up runs:
//
//     RegistraDataModule("TfDmClientes", [] { fDmClientes = new TfDmClientes; return fDmClientes; });
//
// and the start-up creates the registered ones in the creation order.
// (The embedded browser runtime of the CNPJ lookup page is not part of this
// client.)
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace trandor::client {

class TfDmPadrao;

using TFabricaDataModule = std::function<TfDmPadrao*()>;

// The creation order of the data modules (61 names after the client module).
const std::vector<std::string>& OrdemDataModules();
void RegistraDataModule(const std::string& classe, TFabricaDataModule fabrica);

// Creates the client module and the registered data modules in the order
// (the shell's own: TfDmPadrao, TfDmPaises_UF_Cidades, TfDmEmpresas,
// TfDmOperadores). Returns the class names created, in order.
std::vector<std::string> CriaDataModules();
// Frees what CriaDataModules made (tests and the end of the program).
void LiberaDataModules();

// Large blocks (a report's answer from the server, its text and its tables)
// go back to the system as soon as they are freed, however often a report
// is printed: without this the allocator keeps the blocks of one print for
// the next and a client that printed a long report twice holds both.
void MemoriaGrandeDevolvida();

// The whole program; answers the process's exit code.
int ExecutaPrograma(int argc, char** argv);

// Qt's own texts (file dialogs, standard buttons, context menus) in
// Portuguese: installs Qt's pt_BR translations on the running application.
// False when they are not on this machine (the texts stay in English).
bool CarregaTraducoesQt();

} // namespace trandor::client
