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

void TfForPnOpcoes::showEvent(QShowEvent* e)
{
    TfForLayoutCtrl::showEvent(e);
    OrdenaTabulacao();
}

void TfForPnOpcoes::OrdenaTabulacao()
{
    std::vector<QWidget*> outros;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->window() == this && !NavBar->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) outros.push_back(w);
    if (outros.empty()) return;
    QWidget* anterior = outros.back();
    for (auto* g : NavBar->findChildren<TNavBarGroup*>(Qt::FindDirectChildrenOnly))
        for (auto* item : g->Itens()) {
            QWidget::setTabOrder(anterior, item);
            anterior = item;
        }
}

void TfForPnOpcoes::Liga(TNavBarItem* item, std::function<void()> acao)
{
    QObject::disconnect(item, &QToolButton::clicked, this, nullptr);
    connect(item, &QToolButton::clicked, this, [acao = std::move(acao)] { ExecutaProtegido(acao); });
}

} // namespace trandor::client
