#include "client/framework/uNavBar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trandor::client {

TNavBarItem::TNavBarItem(const QString& nome, const QString& caption, QWidget* parent) : QToolButton(parent)
{
    setObjectName(nome);
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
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
    item->show();
    itens_.push_back(item);
}

QString TNavBarGroup::Caption() const { return titulo_->text(); }

TNavBar::TNavBar(QWidget* parent) : QWidget(parent), lay_(new QVBoxLayout(this))
{
    setObjectName("NavBar");
    setFixedWidth(150);
    lay_->setContentsMargins(0, 0, 0, 0);
    lay_->addStretch(1);
}

TNavBarGroup* TNavBar::AddGroup(const QString& nome, const QString& caption)
{
    auto* g = new TNavBarGroup(nome, caption, this);
    lay_->insertWidget(lay_->count() - 1, g);
    return g;
}

TNavBarItem* TNavBar::NovoItem(const QString& nome, const QString& caption)
{
    auto* i = new TNavBarItem(nome, caption, this);
    i->hide();
    return i;
}

} // namespace trandor::client
