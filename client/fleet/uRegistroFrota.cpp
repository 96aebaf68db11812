// The fleet area's part of the program's start: its screens, lookups and
// reminders.
#include "client/fleet/uCustoFrota.h"
#include "client/fleet/uForAviso_CtrlFrota.h"
#include "client/framework/uCustomValidador.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uSysManager.h"

namespace trandor::client {

void RegistraFrota()
{
    for (const auto* d : DeclsFrota()) RegistraCadastro(*d);
    TCustomValidador::SetApuraKm(ApuraKm);
    RegistraAvisosControleFrota(ExibeAvisosControleFrota);
}

} // namespace trandor::client
