// TfForPnOpcoes: a form with the options panel "Opções" on its right (item
// "Sair"), and the screen's action state: Acao tells the caller how the
// screen was left, read after the modal call.
#pragma once
#include "client/framework/uForLayoutCtrl.h"
#include "client/framework/uNavBar.h"
#include "common/uQuorvelTipos.h"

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

protected:
    // Binds an item's click to an operation; an exception never leaves the click.
    void Liga(TNavBarItem* item, std::function<void()> acao);
};

} // namespace trandor::client
