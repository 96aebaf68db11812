// TfForEnvioEmail: the e-mail form of the documents: recipient, copy,
// subject, the attached files and the text; "Enviar" sends the message with
// its attachments through the company's SMTP settings (on a worker thread).
#pragma once
#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

#include "client/cte/uFontesCTe.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The documents' own e-mail form lives in a namespace of its own: the
// registers have a TfForEnvioEmail of theirs, and a program links both.
namespace trandor::client::documentos {

// What the message of a fiscal document carries: its authorised XML under its
// stored name and its event's XML under the event's Id and a suffix, each
// with the PDF its component prints into the same folder.
struct TAnexosDocumento {
    std::string nomeXml, xml;
    std::string xmlEvento, sufixoEvento;
    // Loads the XML into the component and prints its PDF.
    std::function<void(const std::string& xml)> imprimeDocumento;
    // The same for the event; answers the event's Id.
    std::function<std::string(const std::string& xml)> imprimeEvento;
};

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
    // Writes the attachments (plain file names only: another name raises)
    // and lists every file of the folder as the message's files.
    void Anexa(const std::filesystem::path& pasta, const TAnexosDocumento& a);
    // Sends the message; true when the server took it (the form then closes).
    bool Enviar();

private:
    TConfigEmail config_;
};

} // namespace trandor::client::documentos

namespace trandor::client {
using documentos::TfForEnvioEmail;
} // namespace trandor::client
