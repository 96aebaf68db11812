#include "client/framework/uForPnOpcoes.h"

#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QVBoxLayout>

namespace trandor::client {

TfForPnOpcoes::TfForPnOpcoes(QWidget* parent) : TfForLayoutCtrl(parent)
{
    NavBar = new TNavBar(this);
    lcgPnRight->addWidget(NavBar);
    nbgOpcoes = NavBar->AddGroup("nbgOpcoes", "Opções");
    nbiSair = NavBar->NovoItem("nbiSair", "Sair");
}

void TfForPnOpcoes::Liga(TNavBarItem* item, std::function<void()> acao)
{
    QObject::disconnect(item, &QToolButton::clicked, this, nullptr);
    connect(item, &QToolButton::clicked, this, [acao = std::move(acao)] { ExecutaProtegido(acao); });
}

} // namespace trandor::client
