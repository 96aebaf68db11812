/*
 * Stands in for the dialogs a person would answer, so that no test waits at a box. Calls leave
 * their trace in public lists and a counter for the test to read, and a modal form stays up just
 * as long as the handler runs.
 */
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>

namespace trandor::client::test {

int DialogosTeste::Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int, int BotaoPadrao)
{
    caixas.push_back({Texto, Tipo, BotaoPadrao});
    if (!respostas.empty()) {
        int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    return (Botoes & mbSim) ? mrYes : mrOk;
}

void DialogosTeste::TrataErroForm(const std::string& Mensagem, const std::string& Detalhe)
{
    erros.push_back(Detalhe.empty() ? Mensagem : Mensagem + "\n" + Detalhe);
}

int DialogosTeste::ExibeModal(QDialog& form)
{
    ++modais;
    // Clears the result of an earlier showing, which a form merely hidden by the handler would
    // otherwise return.
    form.setResult(0);
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    QApplication::processEvents();
    if (aoExibir) aoExibir(form);
    QApplication::processEvents();
    if (form.isVisible()) form.reject();   // as the program leaves it (no save question)
    return form.result();
}

} // namespace trandor::client::test
