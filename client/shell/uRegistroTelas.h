// The screens the main window opens, by the name of the window's action
// ("ActListClientes", "ActConfigCert", …). Each area registers the opening
// of its screen once, at start-up, before the main window is used:
//
//     RegistraTela("ActListClientes", [] { AbreFormModal(fForListClientes, true); });
//
// A command whose screen is not registered tells the user so and opens nothing.
#pragma once
#include <functional>
#include <string>

namespace trandor::client {

using TAbreTela = std::function<void()>;

void RegistraTela(const std::string& acao, TAbreTela abrir);
void RemoveTela(const std::string& acao);
// The registered opening, or an empty function.
TAbreTela TelaRegistrada(const std::string& acao);

// The screens made once when the main window is first shown (behind the
// wait notice "Carregando o sistema") and kept until the program ends.
void RegistraCriacaoInicial(std::function<void()> criar);
void ExecutaCriacoesIniciais();

// The environment check of the fiscal-document commands (true when the
// selected company has an emission environment). The company configuration
// area may install its own; the default asks the server.
void SetChecaAmbiente(std::function<bool()> checa);
bool ChecaAmbiente();

} // namespace trandor::client
