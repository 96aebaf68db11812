/*
 * Makes the finance area reachable from the rest of the program. One call registers the record
 * declaration and the modal list screen of each title nature, then the receivables data module,
 * the collection lookups and the finance registers. The list screens are created only inside the
 * registered lambdas.
 */
#include "client/finance/uRegistroFinanceiro.h"

#include "client/finance/uBoletoTitulos.h"
#include "client/finance/uCadastrosFinanceiros.h"
#include "client/finance/uForAviso_Financeiro.h"
#include "client/finance/uForListTitulos.h"
#include "client/finance/uTitulos.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

void RegistraFinanceiro()
{
    for (const TPerfilTitulos* p : {&PerfilTitulosReceber(), &PerfilTitulosPagar()}) {
        RegistraCadastro(DeclTitulos(*p));
        // Captures the pointer by value; it stays valid after the loop because each profile is a
        // function-local static.
        RegistraTela(p->acao, [p] {
            TfForListTitulos* f = new TfForListTitulos(*p);
            ExibeFormModal(f);
            LiberaForm(f);
        });
    }
    // the receivables module is made at start, after the shell object: it
    // installs the finance reminders there
    RegistraDataModule("TfDmTitulosReceber", []() -> TfDmPadrao* {
        if (SysManager) SysManager->AvisosFinanceiro = [] { MostraAvisosFinanceiros(); };
        return &DmTitulos(PerfilTitulosReceber());
    });
    RegistraLookupsCobranca();
    RegistraCadastrosFinanceiros();
}

} // namespace trandor::client
