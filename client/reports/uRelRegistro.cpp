// The report screens opened by the main window's commands.
#include "client/reports/uForRelCTe_MDFe.h"
#include "client/reports/uForRelFin.h"
#include "client/reports/uForRelVeic.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

namespace {
// F cannot be deduced from the argument, so each call names its screen class.
template <class F>
void Registra(const char* acao)
{
    RegistraTela(acao, [] {
        // A new null pointer on every run of the command, so no form pointer is kept from one
        // opening to the next.
        F* f = nullptr;
        AbreFormModal(f, true);
    });
}
} // namespace

// Each command name is the class name with "TfFor" replaced by "Act", as in TfForRelFin_Saldos and
// ActRelFin_Saldos. The names are plain text, so the compiler does not notice a misspelt one.
void RegistraRelatorios()
{
    Registra<TfForRelFin_LivroRazao>("ActRelFin_LivroRazao");
    Registra<TfForRelFin_TitulosPagar>("ActRelFin_TitulosPagar");
    Registra<TfForRelFin_TitulosReceber>("ActRelFin_TitulosReceber");
    Registra<TfForRelFin_Balanco>("ActRelFin_Balanco");
    Registra<TfForRelFin_Balancete>("ActRelFin_Balancete");
    Registra<TfForRelFin_Saldos>("ActRelFin_Saldos");
    Registra<TfForRelVeicDespGrafico>("ActRelVeicDespGrafico");
    Registra<TfForRelVeicMediaConsumo>("ActRelVeicMediaConsumo");
    Registra<TfForRelVeicRecDesp>("ActRelVeicRecDesp");
    Registra<TfForRelCTe_Detalhamento>("ActRelCTe_Detalhamento");
    Registra<TfForRelCTe_Valores>("ActRelCTe_Valores");
    Registra<TfForRelMDFe_Detalhamento>("ActRelMDFe_Detalhamento");
    Registra<TfForRelMDFe_Valores>("ActRelMDFe_Valores");
}

} // namespace trandor::client
