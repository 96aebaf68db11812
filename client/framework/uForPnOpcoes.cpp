/*
 * Puts a scrolling options panel at the right of the form, keeps it wide enough for its items and
 * runs their operations. Width is recomputed by one stored function, called at construction, at
 * each show and when the panel's layout changes. Clicks bound by Liga are counted while they run,
 * which is what AcaoEmCurso() reports.
 */
#include "client/framework/uForPnOpcoes.h"

#include <QPointer>

#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace trandor::client {

TfForPnOpcoes::TfForPnOpcoes(QWidget* parent) : TfForLayoutCtrl(parent)
{
    NavBar = new TNavBar(this);
    // A long list of options scrolls instead of making the window taller than the screen.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName("NavBarRolagem");
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setFocusPolicy(Qt::NoFocus);   // Tab goes to the fields, not to the frame
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    rolagem->setWidget(NavBar);
    lcgPnRight->addWidget(rolagem);
    NavBar->installEventFilter(this);
    ajustaPainel_ = [rolagem, this] {
        const int barra = rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolagem);
        // Widest item 180 and scroll bar 16 give 198: the bar's room is reserved even when it is
        // hidden, so items are not cut when it appears.
        const int largura = std::max(NavBar->minimumWidth(), NavBar->sizeHint().width());   // its width is fixed
        rolagem->setFixedWidth(largura + barra + 2);
    };
    ajustaPainel_();
    nbgOpcoes = NavBar->AddGroup("nbgOpcoes", "Opções");
    nbiSair = NavBar->NovoItem("nbiSair", "Sair");
}

void TfForPnOpcoes::showEvent(QShowEvent* e)
{
    if (ajustaPainel_) ajustaPainel_();
    TfForLayoutCtrl::showEvent(e);
    OrdenaTabulacao();
}

bool TfForPnOpcoes::eventFilter(QObject* obj, QEvent* ev)
{
    // Items shown, hidden or renamed: the panel keeps the width of its widest item.
    if (obj == NavBar && (ev->type() == QEvent::LayoutRequest || ev->type() == QEvent::Resize) && ajustaPainel_)
        ajustaPainel_();
    // The base class filters the whole application's events through this same method for its Enter
    // and Esc handling, so everything must be passed on.
    return TfForLayoutCtrl::eventFilter(obj, ev);
}

// Chains the items after the last Tab stop outside the panel: fields A, B and items X, Y become A,
// B, X, Y. With no such field the order is left alone.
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
    // Binding an item again replaces its operation instead of adding a second one to the same
    // click.
    QObject::disconnect(item, &QToolButton::clicked, this, nullptr);
    connect(item, &QToolButton::clicked, this, [this, acao = std::move(acao)] {
        QPointer<TfForPnOpcoes> tela(this);   // an operation may close the screen
        // A counter, not a flag: an operation waiting in a nested event loop can let another
        // item's click start.
        ++acoesEmCurso_;
        ExecutaProtegido(acao);
        if (tela) --acoesEmCurso_;
    });
}

} // namespace trandor::client
