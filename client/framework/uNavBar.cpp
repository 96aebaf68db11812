/*
 * Builds a side panel of button groups stacked from the top and keeps it wide enough for their
 * captions. NovoItem creates an item hidden under the bar, and it appears once a group links it
 * and becomes its parent. Linking and relabelling climb the parent chain to the enclosing bar,
 * which then measures its groups again.
 */
#include "client/framework/uNavBar.h"

#include "client/shell/uIcones.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace trandor::client {

namespace {
constexpr int kLarguraMinima = 150;

// Grows the panel that holds the item so that no caption is cut.
void ajustaPainel(QWidget* w)
{
    // An item or group that is not inside a bar finds none, and nothing is resized.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* bar = qobject_cast<TNavBar*>(p)) {
            bar->AjustaLargura();
            return;
        }
}
} // namespace

TNavBarItem::TNavBarItem(const QString& nome, const QString& caption, QWidget* parent) : QToolButton(parent)
{
    setObjectName(nome);
    setText(caption);
    setIcon(IconeDoItem(nome));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    // A raised button the keyboard reaches with Tab; Enter or Space presses it.
    setAutoRaise(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(28);
    setFocusPolicy(Qt::StrongFocus);
}

void TNavBarItem::SetCaption(const QString& c)
{
    setText(c);
    ajustaPainel(this);
}

void TNavBarItem::keyPressEvent(QKeyEvent* e)
{
    // The base class handles Space; plain Enter is added here and accepted so that it does not
    // travel on to the parent widget.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        e->accept();
        click();
        return;
    }
    QToolButton::keyPressEvent(e);
}

TNavBarGroup::TNavBarGroup(const QString& nome, const QString& caption, QWidget* parent)
    : QWidget(parent), titulo_(new QLabel(caption, this)), lay_(new QVBoxLayout(this))
{
    setObjectName(nome);
    QFont f = titulo_->font();
    f.setBold(true);
    titulo_->setFont(f);
    lay_->setContentsMargins(2, 2, 2, 6);
    lay_->setSpacing(1);
    lay_->addWidget(titulo_);
}

void TNavBarGroup::Link(TNavBarItem* item)
{
    item->setParent(this);
    lay_->addWidget(item);
    // Needed because setParent() hides the widget, and NovoItem had hidden it already.
    item->show();
    itens_.push_back(item);
    ajustaPainel(this);
}

void TNavBarGroup::LinkApos(TNavBarItem* anterior, TNavBarItem* item)
{
    auto it = std::find(itens_.begin(), itens_.end(), anterior);
    if (it == itens_.end()) {
        Link(item);
        return;
    }
    item->setParent(this);
    // The title takes layout index 0, so layout positions run one ahead of itens_. After the first
    // item (itens_[0], layout index 1) the new one goes to layout index 2 and to itens_[1], which
    // keeps both in the same order.
    lay_->insertWidget(lay_->indexOf(anterior) + 1, item);
    item->show();
    itens_.insert(it + 1, item);
    ajustaPainel(this);
}

QString TNavBarGroup::Caption() const { return titulo_->text(); }

TNavBar::TNavBar(QWidget* parent) : QWidget(parent), lay_(new QVBoxLayout(this))
{
    setObjectName("NavBar");
    setFixedWidth(kLarguraMinima);
    lay_->setContentsMargins(0, 0, 0, 0);
    // Pushes the groups to the top; AddGroup relies on this stretch staying the last entry of the
    // layout.
    lay_->addStretch(1);
}

void TNavBar::AjustaLargura()
{
    // Starts from the minimum each time, so a shorter caption can also narrow the panel.
    int largura = kLarguraMinima;
    for (auto* g : findChildren<TNavBarGroup*>(Qt::FindDirectChildrenOnly)) {
        const QMargins m = g->layout()->contentsMargins();
        // Hidden items are measured too, so showing one later needs no new width. A size hint of
        // 170 with side margins of 2 and 2 asks for 174.
        for (auto* i : g->Itens()) largura = std::max(largura, i->sizeHint().width() + m.left() + m.right());
    }
    if (largura != width()) setFixedWidth(largura);
}

TNavBarGroup* TNavBar::AddGroup(const QString& nome, const QString& caption)
{
    auto* g = new TNavBarGroup(nome, caption, this);
    // Inserts before the final stretch: with two groups the count is 3, and the new one goes to
    // index 2.
    lay_->insertWidget(lay_->count() - 1, g);
    return g;
}

TNavBarItem* TNavBar::NovoItem(const QString& nome, const QString& caption)
{
    auto* i = new TNavBarItem(nome, caption, this);
    // The item is in no layout yet; if visible, it would be drawn over the bar's corner until
    // linked.
    i->hide();
    return i;
}

} // namespace trandor::client
