// TfForEnvioEmail: the e-mail composer "Email": recipient, blind copy,
// subject, attachments and message, sent with the working company's mail
// account through the system's one SMTP sender. The report screens and the
// document screens open it with their file already in the list.
#pragma once
#include "client/framework/uForEditPadrao.h"
#include "fiscal/core/FiscEmail.h"

#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace trandor::client {

class TfForEnvioEmail : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEnvioEmail(QWidget* parent = nullptr);

    QLineEdit* Ed_Email = nullptr;
    QLineEdit* Ed_EmailCC = nullptr;
    QLineEdit* Ed_Assunto = nullptr;
    QListWidget* listArquivos = nullptr;
    QPushButton* btnAdicionarArquivo = nullptr;
    QPushButton* btnRemoverArquivo = nullptr;
    QPlainTextEdit* MemoMsg = nullptr;
    QLabel* dxLayoutLabeledItem1 = nullptr;
    fisc::TFiscEmail VERaVuze;
    // The "Inserir Anexo" dialog: the chosen file, empty when cancelled (tests replace it).
    std::function<QString()> OpenDialogAnexo;
    // The authorities trusted for the mail server's certificate (empty: the system's).
    static std::string ArquivoCA;

    void On_Create() override;
    void Show() override;
    void Gravar() override;
    void CriaMsgEmail();
    void EnviaEmail();
    void btnAdicionarArquivoClick();
    void btnRemoverArquivoClick();
    void dxLayoutLabeledItem1CaptionClick();
    // Empties every editor, the message and the attachment list.
    void LimpaCampos();
    void AdicionaAnexo(const std::filesystem::path& arquivo);
};

// The working company's mail settings screen: an include when it has no
// configuration row yet, else its row for editing.
void AbreConfigEmail();
// Installs the composer as the report screens' e-mail and the main window's 'Conta de Email' (called at start-up).
void RegistraEnvioEmail();

} // namespace trandor::client
