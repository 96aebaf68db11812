// trandor-client: the carrier staff's desktop program.
// Home folder: --home DIR, else $TRANDOR_HOME, else beside the program.
#include "client/cte/uForEditCTe.h"
#include "client/finance/uRegistroFinanceiro.h"
#include "client/fleet/uCustoFrota.h"
#include "client/freight/uDestinos.h"
#include "client/mdfe_cteos/uRegistroMDFe.h"
#include "client/mdfe_cteos/uRegistroCTeOS.h"
#include "client/registers/uRegistroCadastros.h"
#include "client/reports/uForRelGerencial.h"
#include "client/shell/uPrograma.h"

int main(int argc, char** argv)
{
    trandor::client::RegistraCadastros();
    trandor::client::RegistraFrete();
    trandor::client::RegistraRelatorios();
    trandor::client::RegistraEdicaoCTe();
    trandor::client::RegistraTelasCTeOS();
    trandor::client::RegistraTelasMDFe();
    trandor::client::RegistraFrota();
    trandor::client::RegistraFinanceiro();
    return trandor::client::ExecutaPrograma(argc, argv);
}
