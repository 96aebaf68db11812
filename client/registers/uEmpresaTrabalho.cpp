/*
 * Clears the working company's globals and tells, from that company's row and the caption of its
 * tax regime, whether it is taxed outside the normal regime.
 */
#include "client/registers/uEmpresaTrabalho.h"

#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"

namespace trandor::client {

void LimpaVarGlobal()
{
    EmpresaId = 0;
    EmpresaNome.clear();
}

bool SimplesNacional()
{
    try {
        if (!fDmEmpresas) fDmEmpresas = new TfDmEmpresas();
        if (!fDmEmpresas->Localiza(EmpresaId)) return false;
        auto* regime = fDmEmpresas->FDMemTableEmpresas->findField("REG_TRIBUTARIO_ID");
        // A table without the column gives id 0, which is still looked up: the answer rests on the
        // caption alone.
        const int id = regime ? static_cast<int>(regime->asInteger()) : 0;
        const std::string caption = fClientModule ? fClientModule->GetfServerMethodsClient()->Retorna_ItemComboCaption(id)
                                                  : TfServerMethodsClient().Retorna_ItemComboCaption(id);
        return caption != "Regime Normal";
    } catch (...) {
        return false;
    }
}

} // namespace trandor::client
