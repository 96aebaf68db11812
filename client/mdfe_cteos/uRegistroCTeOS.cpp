#include "client/mdfe_cteos/uRegistroCTeOS.h"

#include "client/cte/uDmCTeNum.h"
#include "client/cte/uInutilizacaoCTe.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "client/mdfe_cteos/uForEditCTeOS.h"
#include "client/mdfe_cteos/uForListCTeOS.h"
#include "client/mdfe_cteos/uForPg_Oper_MDFe.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

void RegistraTelasCTeOS()
{
    // The modules make themselves fDmCTeOS and fDmPg_Oper_MDFe.
    RegistraDataModule("TfDmCTeOS", [] { return new TfDmCTeOS; });
    RegistraDataModule("TfDmPg_Oper_MDFe", [] { return new TfDmPg_Oper_MDFe; });
    TfForListCTeOS::AbreEdicaoCTeOS = AbreEdicaoCTeOS;
    RegistraTela("ActListCTeOS", [] {
        TfForListCTeOS* lista = nullptr;
        lista = new TfForListCTeOS();
        AbreFormModal(lista, true);
    });
    // The CT-e OS number pool and its voiding, on the CT-e OS module's component.
    RegistraGerenciamento("ActListCTeOSGerenciamento", []() -> TfDmCTeNum* {
        static TfDmCTeNum* pool = nullptr;
        if (!pool && fDmCTeOS)
            pool = new TfDmCTeNum(*fDmCTeOS, NumeracaoCTeOS(), [] { return fDmCTeOS && fDmCTeOS->ConfigFISC_CTeOS(); },
                                  [] { return fDmCTeOS && fDmCTeOS->LoadCertificado_CTeOS(); });
        return pool;
    });
    RegistraTela("ActListPg_Oper_MDFe", [] {
        TfForListPg_Oper_MDFe* lista = new TfForListPg_Oper_MDFe();
        AbreFormModal(lista, true);
    });
}

} // namespace trandor::client
