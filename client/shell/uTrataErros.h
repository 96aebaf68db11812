// Error dialog, Portuguese message boxes and the routines that create,
// show and free the client's modal forms. Everything is shown through the
// dialog service (uDialogos.h).
#pragma once
#include <QDialog>

#include <exception>
#include <string>

#include "client/shell/uDialogos.h"
#include "client/shell/uMensagens.h"
#include "common/Quorvel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace trandor::client {

// The error dialog: "Contate Quorvel Sistemas e passe a mensagem abaixo:",
// the message with the exception's text, and the buttons to save it to a
// file, send it by e-mail or close it. Esc closes it as "Fechar" does.
class TfTrataErros : public QDialog {
    Q_OBJECT
public:
    explicit TfTrataErros(QWidget* parent = nullptr);
    void Exibe(const std::string& Mensagem, const std::string& Detalhe);
    QString Texto() const;
    // Saves the memo's lines to the file (overwritten); false when it cannot.
    bool SalvaEm(const QString& arquivo) const;
    // The "MailTo:" address of "Enviar por e-mail" (the subject and the text escaped).
    QString EnderecoEmail() const;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtSalvar = nullptr;
    QPushButton* BtEnviar = nullptr;
    QPushButton* BtFechar = nullptr;

private:
    void BtSalvarClick();
    void BtEnviarClick();
};

// Support address of "Enviar por e-mail" (a setting).
void SetEmailSuporte(const std::string& endereco);
std::string EmailSuporte();

// An outage (the server or an outside service out of reach) told to the
// user: the text in a notice box, once per action of the user (until the
// next key or button press no second notice is shown, nor the error reports
// that follow from it). TrataErro of an exception marked TIndisponivel
// comes here.
void AvisaIndisponivel(const std::string& texto);
// An outage was told since the user last pressed a key or a button.
bool AvisadoNestaAcao();
// How many times the server was found out of reach so far (told or, within
// the same action, not told again): what a screen read while it was
// prepared could not be read when this count moved meanwhile.
int AvisosIndisponivel();
// The server was found out of reach since the user's last key or button.
bool ServidorIndisponivelNestaAcao();
// Starts a new action as the user's key or button press does (for callers
// that start one without input, such as a timer).
void NovaAcaoDoUsuario();

// The error dialog with the message and, when given, the exception's text.
void TrataErroForm(const std::string& Mensagem, const std::exception* E = nullptr);

int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes = mbOK, int AjudaContexto = 0,
             int BotaoPadrao = 0);
int MensagemErro(const std::string& Texto, unsigned Botoes = mbOK, int AjudaContexto = 0, int BotaoPadrao = 0);
int MensagemConfirmacao(const std::string& Texto, unsigned Botoes = mbOK, int AjudaContexto = 0,
                        int BotaoPadrao = 0);
int MensagemInformacao(const std::string& Texto, unsigned Botoes = mbOK);
int MensagemAviso(const std::string& Texto, unsigned Botoes = mbOK);
std::string InputData(const std::string& Titulo, const std::string& Rotulo);

// Sends every TrataErro of the program to the error dialog.
void InstalaTrataErroCliente();

// Runs `acao` where no exception may leave (a slot, an event handler, a
// destructor): an exception is reported through TrataErro with `mensagem`
// and goes no further. True when `acao` ran to its end.
template <class F>
bool ExecutaProtegido(F&& acao, const char* mensagem = kMsgErroInesperado)
{
    try {
        acao();
        return true;
    } catch (...) {
        TrataErro(mensagem, std::current_exception());
        return false;
    }
}

// ---- modal forms kept in their global variable

template <class F>
void CriaForm(F*& Form)
{
    if (!Form)
        Form = new F();
}

template <class F>
int ExibeFormModal(F*& Form, Qt::WindowStates Estado = Qt::WindowNoState)
{
    Form->setWindowState(Estado);
    Form->raise();
    return Dialogos().ExibeModal(*Form);
}

template <class F>
void LiberaForm(F*& Form)
{
    F* f = Form;
    Form = nullptr;
    try {
        delete f;
    } catch (...) {
        TrataErro("Erro ao Fechar Formulario.", std::current_exception());
    }
}

template <class F>
int AbreFormModal(F*& Form, bool Liberar)
{
    CriaForm(Form);
    int r = ExibeFormModal(Form);
    if (Liberar)
        LiberaForm(Form);
    return r;
}

} // namespace trandor::client
