// TfForEnvioEmail: the e-mail form of the documents: recipient, copy,
// subject, the attached files and the text; "Enviar" sends the message with
// its attachments through the company's SMTP settings (on a worker thread).
#pragma once
#include <QDialog>

#include <string>

#include "client/cte/uFontesCTe.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The documents' own e-mail form lives in a namespace of its own: the
// registers have a TfForEnvioEmail of theirs, and a program links both.
namespace trandor::client::documentos {

class TfForEnvioEmail : public QDialog {
    Q_OBJECT
public:
    TfForEnvioEmail(TConfigEmail config, QWidget* parent = nullptr);
    QLineEdit* Ed_Email = nullptr;
    QLineEdit* Ed_EmailCC = nullptr;
    QLineEdit* Ed_Assunto = nullptr;
    QListWidget* listArquivos = nullptr;
    QPlainTextEdit* MemoMsg = nullptr;
    QPushButton* btEnviar = nullptr;

    void LimpaCampos();
    // Sends the message; true when the server took it (the form then closes).
    bool Enviar();

private:
    TConfigEmail config_;
};

} // namespace trandor::client::documentos

namespace trandor::client {
using documentos::TfForEnvioEmail;
} // namespace trandor::client
