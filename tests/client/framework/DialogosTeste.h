// The dialog service of the tests: records every message box and error
// dialog, answers message boxes from a queue (Yes/OK when empty) and hands
// modal forms to the test's handler (closed at once when none is set).
#pragma once
#include "client/shell/uDialogos.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace trandor::client::test {

class DialogosTeste : public TServicoDialogos {
public:
    DialogosTeste() { SetDialogos(this); }
    ~DialogosTeste() override { SetDialogos(nullptr); }

    struct Caixa {
        std::string texto;
        TTipoMensagem tipo;
        int padrao = 0;   // the button that answers Enter (a modal result; 0: the box's choice)
    };
    std::vector<Caixa> caixas;
    std::vector<std::string> erros;
    std::deque<int> respostas;
    // Runs while the form is "modal"; the form's result is the answer.
    std::function<void(QDialog&)> aoExibir;
    int modais = 0;

    int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int, int) override;
    void TrataErroForm(const std::string& Mensagem, const std::string& Detalhe) override;
    int ExibeModal(QDialog& form) override;
    std::string InputData(const std::string&, const std::string&) override { return {}; }

    std::string ultimaCaixa() const { return caixas.empty() ? std::string() : caixas.back().texto; }
};

} // namespace trandor::client::test
