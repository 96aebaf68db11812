#include "client/framework/uForLayoutCtrl.h"
#include "client/framework/uGeometriaNaTela.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace trandor::client {

namespace {

// The screen's area asks for the room its content needs (a plain scroll area
// asks for a small fixed box), and gives up what the window cannot have.
class TAreaRolagem : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget()) return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        // Room for the vertical bar, so that a window cut in height does not also scroll sideways.
        const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(f + barra, f);
    }
};

} // namespace

TfForLayoutCtrl::TfForLayoutCtrl(QWidget* parent) : TfForQuorvel(parent)
{
    LayoutControl = new QHBoxLayout(this);
    LayoutControl->setContentsMargins(6, 6, 6, 6);
    AreaRolagem = new TAreaRolagem(this);
    AreaRolagem->setObjectName("AreaRolagem");
    AreaRolagem->setWidgetResizable(true);
    AreaRolagem->setFrameShape(QFrame::NoFrame);
    AreaRolagem->setFocusPolicy(Qt::NoFocus);   // Tab goes to the fields, not to the frame
    auto* conteudo = new QWidget(AreaRolagem);
    conteudo->setObjectName("AreaRolagemConteudo");
    LayoutControlGroup_Root = new QVBoxLayout(conteudo);
    LayoutControlGroup_Root->setContentsMargins(0, 0, 0, 0);
    AreaRolagem->setWidget(conteudo);
    lcgPnRight = new QVBoxLayout();
    LayoutControl->addWidget(AreaRolagem, 1);
    LayoutControl->addLayout(lcgPnRight, 0);
}

void TfForLayoutCtrl::showEvent(QShowEvent* e)
{
    TfForQuorvel::showEvent(e);
    CabeNaTela();
}

TGeometriaNaTela GeometriaNaTela(const QRect& livre, const QPoint& posicao, const QSize& tamanho,
                                 const QSize& desejado, const QSize& moldura)
{
    TGeometriaNaTela r;
    const QSize maximo(std::max(200, livre.width() - moldura.width()), std::max(150, livre.height() - moldura.height()));
    r.tamanho = tamanho.expandedTo(desejado).boundedTo(maximo);
    // The whole frame (the window and its title bar) inside the free area.
    const QSize quadro = r.tamanho + moldura;
    r.posicao.setX(std::clamp(posicao.x(), livre.left(), std::max(livre.left(), livre.right() + 1 - quadro.width())));
    r.posicao.setY(std::clamp(posicao.y(), livre.top(), std::max(livre.top(), livre.bottom() + 1 - quadro.height())));
    return r;
}

void TfForLayoutCtrl::CabeNaTela()
{
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect livre = tela->availableGeometry();
    // The window manager's frame; before the window is mapped it is not known
    // yet, and the frame is then put where the window is asked to go, its
    // title bar above the window: the estimate counts in both the size and
    // the place.
    QSize moldura = frameGeometry().size() - size();
    if (moldura.width() <= 0 && moldura.height() <= 0 && !testAttribute(Qt::WA_Mapped) &&
        QGuiApplication::platformName() != "offscreen")
        moldura = QSize(8, 38);
    // As large as its content asks (a design size smaller than the content
    // would only add scroll bars), never larger than the screen.
    const auto g = GeometriaNaTela(livre, frameGeometry().topLeft(), size(), sizeHint(), moldura);
    if (g.tamanho != size()) resize(g.tamanho);
    if (g.posicao != frameGeometry().topLeft()) move(g.posicao);
}

void TfForLayoutCtrl::EnableAll(bool _bEnable)
{
    for (int i = 0; i < LayoutControlGroup_Root->count(); ++i)
        if (auto* w = LayoutControlGroup_Root->itemAt(i)->widget()) w->setEnabled(_bEnable);
}

} // namespace trandor::client
