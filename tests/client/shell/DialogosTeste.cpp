/*
 * Stands in for the client's dialogs so that tests run with nobody at the screen. The object
 * installs itself as the dialog service while it lives; message boxes and error reports are
 * recorded in order, then answered at once from the script or by a default. Modal forms go to the
 * test's callback, and the viu... methods search what was recorded.
 */
#include "tests/client/shell/DialogosTeste.h"

#include <QApplication>

namespace trandor::client::teste {

TDialogosTeste::TDialogosTeste()
{
    SetDialogos(this);
}

TDialogosTeste::~TDialogosTeste()
{
    SetDialogos(nullptr);
}

int TDialogosTeste::Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int, int)
{
    mensagens.push_back({Texto, Tipo, Botoes});
    // Runs after the box is recorded and before the script is read, so the callback can still
    // queue the answer to this very box.
    if (aoMensagem)
        aoMensagem(Texto);
    if (!respostas.empty()) {
        int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    // The order decides the default: a box with Sim and Não answers Sim, one with OK and Cancelar
    // answers OK.
    for (TBotaoMensagem b : {mbSim, mbOK, mbNao, mbCancelar})
        if (Botoes & b)
            return ResultadoBotao(b);
    return mrOk;
}

void TDialogosTeste::TrataErroForm(const std::string& Mensagem, const std::string& Detalhe)
{
    erros.push_back({Mensagem, Detalhe});
}

int TDialogosTeste::ExibeModal(QDialog& form)
{
    // Counted before the callback runs, so a callback sees 1 during the first form.
    ++formsExibidos;
    if (aoExibirForm)
        return aoExibirForm(form);
    form.show();
    QApplication::processEvents();
    form.hide();
    return QDialog::Rejected;
}

std::string TDialogosTeste::InputData(const std::string&, const std::string&)
{
    return {};
}

bool TDialogosTeste::viuMensagem(const std::string& texto) const
{
    for (const auto& m : mensagens)
        if (m.texto == texto)
            return true;
    return false;
}

bool TDialogosTeste::viuAviso(const std::string& trecho) const
{
    for (const auto& m : mensagens)
        if (m.tipo == TTipoMensagem::Aviso && m.texto.find(trecho) != std::string::npos)
            return true;
    return false;
}

bool TDialogosTeste::viuErro(const std::string& mensagem) const
{
    for (const auto& e : erros)
        if (e.mensagem == mensagem)
            return true;
    return false;
}

std::string TDialogosTeste::resumo() const
{
    std::string s;
    for (const auto& m : mensagens)
        s += "[mensagem] " + m.texto + "\n";
    for (const auto& e : erros)
        s += "[erro] " + e.mensagem + " | " + e.detalhe + "\n";
    return s;
}

} // namespace trandor::client::teste
