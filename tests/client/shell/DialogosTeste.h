// The dialog service of the client's tests: records every message box and
// error report, answers them from a script, and hands every modal form to
// the test, which fills and clicks it and says how it closed.
#pragma once
#include <QDialog>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/shell/uDialogos.h"

namespace trandor::client::teste {

struct TMensagemVista {
    std::string texto;
    TTipoMensagem tipo;
    unsigned botoes;
};

struct TErroVisto {
    std::string mensagem;
    std::string detalhe;
};

class TDialogosTeste : public TServicoDialogos {
public:
    TDialogosTeste();    // installs itself
    ~TDialogosTeste() override;

    int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int AjudaContexto,
                 int BotaoPadrao) override;
    void TrataErroForm(const std::string& Mensagem, const std::string& Detalhe) override;
    int ExibeModal(QDialog& form) override;
    std::string InputData(const std::string& Titulo, const std::string& Rotulo) override;

    std::vector<TMensagemVista> mensagens;
    std::vector<TErroVisto> erros;
    // Answers of the next message boxes, in order; without one, the first
    // button of the box (Sim before Não, OK before Cancelar).
    std::deque<int> respostas;
    // Runs as each message box is shown, before it is answered.
    std::function<void(const std::string&)> aoMensagem;
    // Drives each modal form; without it the form is shown and answered Rejected.
    std::function<int(QDialog&)> aoExibirForm;
    int formsExibidos = 0;

    bool viuMensagem(const std::string& texto) const;
    // A warning box whose text holds `trecho`.
    bool viuAviso(const std::string& trecho) const;
    bool viuErro(const std::string& mensagem) const;
    std::string resumo() const;   // every message and error seen, for failure output
};

} // namespace trandor::client::teste
