// TSysManager: the client's shell object, created before anything else. It
// owns the wait notice and offers the status-bar texts of the main window.
// (The reminder windows of the fleet and finance areas hang here once those
// areas exist: they install their display through SetExibeAvisos.)
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "client/shell/uAguardar.h"

namespace trandor::client {

class TSysManager {
public:
    TSysManager();
    ~TSysManager();

    void CreateObjects();
    void CreateAvisoEsperaManager();

    // Ribbon tab changed on the main window: shows the reminders of the tab.
    void RibbonTabChanged();
    void ExibeAvisosAbaAtiva();
    void ExibeAvisos_ControleFrota();
    void ExibeAvisos_Financeiro();
    // The fleet and finance areas install their reminder windows here.
    std::function<void()> AvisosControleFrota;
    std::function<void()> AvisosFinanceiro;

    void ConfigFMain();
    void ConfigLogin() { ConfigFMain(); }
    void Config() { ConfigLogin(); }
    void ConfigEmpSelecChanged() { ConfigLogin(); }
    bool Logar() { return false; }
    void AbasteceDados();
    void AbasteceDados_Opr();
    void AbasteceDados_Emp();

    std::unique_ptr<TAvisoEspera> AvisoEspera;
};

extern TSysManager* SysManager;
// The fleet area's reminder display, given to every TSysManager made after it.
void RegistraAvisosControleFrota(std::function<void()> exibe);
extern bool AvisoFrotaDispensado;
extern bool AvisoFinanceiroDispensado;

// Shows the wait notice with the text; an empty text hides it.
void ExibeAvisoEspera(const std::string& Texto);

// Hides the wait notice when it goes out of scope: a command that showed it
// never leaves it up, whether it ended well, failed or threw.
class TerminaComAviso {
public:
    TerminaComAviso() = default;
    ~TerminaComAviso() { ExibeAvisoEspera(""); }
    TerminaComAviso(const TerminaComAviso&) = delete;
    TerminaComAviso& operator=(const TerminaComAviso&) = delete;
};

} // namespace trandor::client
