// The one door through which the client asks the user anything: message
// boxes, the error dialog, the date input box and every modal form. The
// program uses the Qt service; tests install their own (answers given in
// advance, forms driven by the test) so whole flows run without a person.
#pragma once
#include <string>

class QDialog;

namespace trandor::client {

// Kind of a message box; it chooses the title ("Atenção", "Erro", …).
enum class TTipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizado };

// Buttons of a message box (a set: combine with |).
enum TBotaoMensagem : unsigned {
    mbSim = 1u << 0, mbNao = 1u << 1, mbOK = 1u << 2, mbCancelar = 1u << 3, mbAbortar = 1u << 4,
    mbRepetir = 1u << 5, mbIgnorar = 1u << 6, mbTodos = 1u << 7, mbAjuda = 1u << 8,
};

// What a modal box or form answered (the VCL's modal results).
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8,
};

// Title of a message box by its kind ("" for a custom box).
std::string TituloMensagem(TTipoMensagem tipo);
// Portuguese caption of one button ("&Sim", "&Não", … ; "OK" unchanged).
std::string CaptionBotao(TBotaoMensagem botao);
// Modal result of one button.
int ResultadoBotao(TBotaoMensagem botao);

class TServicoDialogos {
public:
    virtual ~TServicoDialogos() = default;
    // A message box; answers the modal result of the button pressed.
    virtual int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int AjudaContexto,
                         int BotaoPadrao) = 0;
    // The error dialog: the message, and the exception's text on a second line when not empty.
    virtual void TrataErroForm(const std::string& Mensagem, const std::string& Detalhe) = 0;
    // Shows a form modally and answers its result.
    virtual int ExibeModal(QDialog& form) = 0;
    // The date input box; the text typed ("dd/mm/yyyy") on OK, empty otherwise.
    virtual std::string InputData(const std::string& Titulo, const std::string& Rotulo) = 0;
};

// The service in use (the Qt one unless another was installed). Every box
// and form passes through it: after an outage told in the current action,
// error boxes that follow from it are not shown; and an edit screen that
// opened no record (dynamic property kPropriedadeSemRegistro true), or met
// the server out of reach while it was made or prepared in this action
// (kPropriedadeAvisosAoPreparar, the count of AvisosIndisponivel() when its
// preparation began, no longer the count now; or the server found away since
// the user's last key or button), is not shown at all (answers Rejected).
TServicoDialogos& Dialogos();
inline constexpr const char* kPropriedadeSemRegistro = "trandorSemRegistro";
inline constexpr const char* kPropriedadeAvisosAoPreparar = "trandorAvisosAoPreparar";
// Installs a service (not owned); nullptr goes back to the Qt one.
void SetDialogos(TServicoDialogos* servico);

// The service the program uses: Qt message boxes and forms.
class TDialogosQt : public TServicoDialogos {
public:
    int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int AjudaContexto,
                 int BotaoPadrao) override;
    void TrataErroForm(const std::string& Mensagem, const std::string& Detalhe) override;
    int ExibeModal(QDialog& form) override;
    std::string InputData(const std::string& Titulo, const std::string& Rotulo) override;
};

} // namespace trandor::client
