/*
 * Runs the registration routine of each area of the client in one fixed sequence, guarded by a
 * flag local to the function.
 */
#include "client/app/uRegistroPrograma.h"

#include "client/cte/uForEditCTe.h"
#include "client/finance/uRegistroFinanceiro.h"
#include "client/fleet/uCustoFrota.h"
#include "client/freight/uDestinos.h"
#include "client/mdfe_cteos/uRegistroCTeOS.h"
#include "client/mdfe_cteos/uRegistroMDFe.h"
#include "client/registers/uRegistroCadastros.h"
#include "client/reports/uForRelGerencial.h"

namespace trandor::client {

void RegistraAreasDoPrograma()
{
    static bool registradas = false;
    if (registradas)
        return;
    // Set before the work starts, so a call that comes back here from within a registration
    // returns at once.
    registradas = true;
    RegistraCadastros();
    RegistraFrete();
    RegistraRelatorios();
    RegistraEdicaoCTe();
    RegistraTelasCTeOS();
    RegistraTelasMDFe();
    RegistraFrota();
    RegistraFinanceiro();
}

} // namespace trandor::client
