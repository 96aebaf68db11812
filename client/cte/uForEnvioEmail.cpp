/*
 * Composes a document's message and sends it by SMTP. Anexa writes the XML files into a folder,
 * lets the callbacks print their PDFs there and lists what the folder then holds. Enviar builds
 * the message from the form's fields and that list, so Anexa has to run before it for the files to
 * go along.
 */
#include "client/cte/uForEnvioEmail.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/core/FiscEmail.h"

namespace trandor::client::documentos {

TfForEnvioEmail::TfForEnvioEmail(TConfigEmail config, QWidget* parent) : QDialog(parent), config_(std::move(config))
{
    setWindowTitle("Envio de E-mail");
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    Ed_Email = new QLineEdit(this);
    Ed_EmailCC = new QLineEdit(this);
    Ed_Assunto = new QLineEdit(this);
    f->addRow("Para", Ed_Email);
    f->addRow("Cópia", Ed_EmailCC);
    f->addRow("Assunto", Ed_Assunto);
    l->addLayout(f);
    listArquivos = new QListWidget(this);
    l->addWidget(listArquivos);
    MemoMsg = new QPlainTextEdit(this);
    MemoMsg->setPlainText(QString::fromStdString(config_.Mensagem));
    l->addWidget(MemoMsg);
    btEnviar = new QPushButton("Enviar", this);
    l->addWidget(btEnviar);
    // A failed send keeps the dialog open with the typed text, so the user can correct it and try
    // again.
    connect(btEnviar, &QPushButton::clicked, this, [this] {
        if (Enviar())
            accept();
    });
}

void TfForEnvioEmail::Anexa(const std::filesystem::path& pasta, const TAnexosDocumento& a)
{
    // A callback is called only when its XML is not empty, so a document without an event may
    // leave imprimeEvento unset.
    if (!a.xml.empty()) {
        GravaArquivoEm(pasta, a.nomeXml, a.xml);
        a.imprimeDocumento(a.xml);
    }
    if (!a.xmlEvento.empty()) {
        // Printing comes before writing here, since the file name is built from the Id that the
        // printing answers.
        GravaArquivoEm(pasta, TiraPrimeiro(a.imprimeEvento(a.xmlEvento), "ID") + a.sufixoEvento, a.xmlEvento);
    }
    // Listed last so that the PDFs just printed are found. Subfolders are not entered, and entries
    // are added to those already in the list.
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        if (e.is_regular_file())
            listArquivos->addItem(QString::fromStdString(e.path().string()));
}

// The message text stays, so the configured default survives.
void TfForEnvioEmail::LimpaCampos()
{
    Ed_Email->clear();
    Ed_EmailCC->clear();
    Ed_Assunto->clear();
    listArquivos->clear();
}

bool TfForEnvioEmail::Enviar()
{
    try {
        fisc::TFiscEmail m;
        m.Host = config_.Host;
        m.Port = config_.Porta;
        // A server without a password is one that takes mail without logging in.
        m.Username = config_.Senha.empty() ? std::string() : config_.Usuario;
        m.Password = config_.Senha;
        m.From = config_.Usuario;
        m.FromName = EmpresaNome;
        m.SSL = config_.SSL;
        m.TLS = config_.TLS;
        m.IsHTML = false;
        m.Subject = Ed_Assunto->text().toStdString();
        m.Body = MemoMsg->toPlainText().toStdString();
        // "ana; rui;" gives the two recipients "ana" and "rui": the empty part after the last
        // semicolon is dropped.
        for (const QString& a : Ed_Email->text().split(';', Qt::SkipEmptyParts))
            m.AddAddress(a.trimmed().toStdString());
        for (const QString& a : Ed_EmailCC->text().split(';', Qt::SkipEmptyParts))
            m.AddCC(a.trimmed().toStdString());
        for (int i = 0; i < listArquivos->count(); ++i)
            m.AddAttachment(listArquivos->item(i)->text().toStdString());
        ExibeAvisoEspera("Aguarde - Enviando E-mail");
        // The lambda holds m by reference, so this call must not return before Send has ended. A
        // failure has to arrive here as an exception for the handlers below to answer false.
        ExecutaEmSegundoPlano([&] { m.Send(); });
        ExibeAvisoEspera("");
        return true;
    } catch (const fisc::EFiscEmailConta& e) {
        // The account's settings: said to the user, who can mend them.
        ExibeAvisoEspera("");
        MensagemAviso(std::string(e.what()) + kConfiraContaEmail);
        return false;
    } catch (const std::exception& e) {
        // The wait notice is cleared before the error is shown, as on the other ways out.
        ExibeAvisoEspera("");
        TrataErroForm("Erro ao enviar o e-mail.", &e);
        return false;
    }
}

} // namespace trandor::client::documentos
