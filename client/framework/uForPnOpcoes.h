// TfForPnOpcoes: a form with the options panel "Opções" on its right (item
// "Sair"), and the screen's action state: Acao tells the caller how the
// screen was left, read after the modal call.
#pragma once
#include "client/framework/uForLayoutCtrl.h"
#include "client/framework/uNavBar.h"
#include "common/uQuorvelTipos.h"

#include <functional>

namespace trandor::client {

class TfForPnOpcoes : public TfForLayoutCtrl {
    Q_OBJECT
public:
    explicit TfForPnOpcoes(QWidget* parent = nullptr);

    TNavBar* NavBar = nullptr;
    TNavBarGroup* nbgOpcoes = nullptr;
    TNavBarItem* nbiSair = nullptr;

    TAcao Acao = AcaoNenhum;
    TAcao AcaoDefault = AcaoSair;
    TModoEmissao ModoEmissao = meNormal;
    TModoEmissao ModoEmissaoDefault = meNormal;

    // Puts the options panel's items last in the Tab order, in the order the
    // panel shows them (run each time the screen is shown).
    void OrdenaTabulacao();
    // Whether an operation of one of the panel's items is running (it may be
    // waiting on a question or on the server meanwhile).
    bool AcaoEmCurso() const { return acoesEmCurso_ > 0; }

protected:
    // Binds an item's click to an operation; an exception never leaves the click.
    void Liga(TNavBarItem* item, std::function<void()> acao);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    std::function<void()> ajustaPainel_;
    int acoesEmCurso_ = 0;
};

} // namespace trandor::client
