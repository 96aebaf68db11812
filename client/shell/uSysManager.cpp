/*
 * Keeps the shell's wait notice, window texts and reminder callbacks behind the global SysManager
 * pointer. A ribbon tab change runs the fleet reminders if the active tab is theirs; the dismissed
 * flags and an empty callback both stop a reminder. The main window's panels are refilled from the
 * session texts, and skipped while that window does not exist.
 */
#include "client/shell/uSysManager.h"

#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

namespace trandor::client {

TSysManager* SysManager = nullptr;
bool AvisoFrotaDispensado = false;
bool AvisoFinanceiroDispensado = false;

namespace {
std::function<void()>& avisosFrota()
{
    // Local to the function, so it is built on first use even when a registration comes during
    // static initialisation.
    static std::function<void()> f;
    return f;
}
} // namespace

void RegistraAvisosControleFrota(std::function<void()> exibe)
{
    // Copied here for managers made later; the next line moves exibe into the living one, so the
    // order matters.
    avisosFrota() = exibe;
    if (SysManager) SysManager->AvisosControleFrota = std::move(exibe);
}

TSysManager::TSysManager() : AvisosControleFrota(avisosFrota()) {}
TSysManager::~TSysManager() = default;

void TSysManager::CreateObjects()
{
    CreateAvisoEsperaManager();
}

void TSysManager::CreateAvisoEsperaManager()
{
    AvisoEspera = std::make_unique<TAvisoEspera>();
}

void TSysManager::RibbonTabChanged()
{
    ExibeAvisosAbaAtiva();
}

void TSysManager::ExibeAvisosAbaAtiva()
{
    if (fForPrincipal && fForPrincipal->AbaAtiva() == "RibTabCtrlFrota")
        ExibeAvisos_ControleFrota();
}

void TSysManager::ExibeAvisos_ControleFrota()
{
    // Calling an empty std::function would throw, so an area that installed nothing is skipped.
    if (AvisoFrotaDispensado || !AvisosControleFrota)
        return;
    ExecutaProtegido(AvisosControleFrota);
}

void TSysManager::ExibeAvisos_Financeiro()
{
    if (AvisoFinanceiroDispensado || !AvisosFinanceiro)
        return;
    ExecutaProtegido(AvisosFinanceiro);
}

void TSysManager::ConfigFMain()
{
    if (!fForPrincipal)
        return;
    fForPrincipal->setWindowTitle("Quorvel Sistemas");
    AbasteceDados();
}

void TSysManager::AbasteceDados()
{
    AbasteceDados_Opr();
    AbasteceDados_Emp();
}

void TSysManager::AbasteceDados_Opr()
{
    if (fForPrincipal)
        fForPrincipal->Painel(3, TextoOperadorLogado());
}

void TSysManager::AbasteceDados_Emp()
{
    if (fForPrincipal)
        fForPrincipal->Painel(1, TextoEmpresaSelecionada());
}

void ExibeAvisoEspera(const std::string& Texto)
{
    // Does nothing before the manager or its notice exists, so TerminaComAviso may end at such a
    // time.
    if (SysManager && SysManager->AvisoEspera)
        SysManager->AvisoEspera->Exibir(Texto);
}

} // namespace trandor::client
