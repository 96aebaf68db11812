#include "client/framework/uRegistroFramework.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForBackup_Restauracao.h"
#include "client/shell/uPrograma.h"

namespace trandor::client {

void RegistraFramework()
{
    RegistraDataModule("TfDmItemsCombo", [] { return &DmItemsCombo(); });
    RegistraBackup_Restauracao();
}

} // namespace trandor::client
