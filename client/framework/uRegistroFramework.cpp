/*
 * Connects the framework to the program at start-up: it registers the items data module and the
 * backup part, and routes the report preview's dialogs and messages to the program's own.
 */
#include "client/framework/uRegistroFramework.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForBackup_Restauracao.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uTrataErros.h"
#include "platform/report/ReportPreviewWindow.h"

namespace trandor::client {

void RegistraFramework()
{
    // The lambda puts off DmItemsCombo() until it is called, so registering does not itself fetch
    // the module.
    RegistraDataModule("TfDmItemsCombo", [] { return &DmItemsCombo(); });
    RegistraBackup_Restauracao();
    // The print previews (DACTE, DAMDFE, events) ask and tell through the program's dialogs.
    platform::report::ReportPreviewWindow::setDialogRunner([](QDialog& d) { return Dialogos().ExibeModal(d); });
    // `erro` chooses between the error and the information dialog.
    platform::report::ReportPreviewWindow::setMessageHandler([](const QString& texto, bool erro) {
        if (erro) MensagemErro(texto.toStdString());
        else MensagemInformacao(texto.toStdString());
    });
}

} // namespace trandor::client
