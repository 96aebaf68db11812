#include "client/framework/uFrLayoutCtrl.h"

#include <QEvent>
#include <QVBoxLayout>

namespace trandor::client {

namespace {
// Watches the control's own hide and show (also while its window is not shown yet).
class TAcompanhaControle : public QObject {
public:
    TAcompanhaControle(QWidget* legenda, QWidget* controle) : QObject(legenda), legenda_(legenda)
    {
        controle->installEventFilter(this);
        legenda_->setVisible(!controle->isHidden());
    }

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::HideToParent) legenda_->hide();
        else if (ev->type() == QEvent::ShowToParent) legenda_->show();
        return false;
    }

private:
    QWidget* legenda_;
};
} // namespace

void LegendaAcompanha(QWidget* legenda, QWidget* controle)
{
    if (legenda && controle) new TAcompanhaControle(legenda, controle);
}

TfFrLayoutCtrl::TfFrLayoutCtrl(QWidget* parent) : QWidget(parent)
{
    LayoutControlGroup_Root = new QVBoxLayout(this);
    LayoutControlGroup_Root->setContentsMargins(0, 0, 0, 0);
    LayoutControlGroup_Root->setSpacing(4);
}

void TfFrLayoutCtrl::EnableAll(bool _bEnable)
{
    for (QObject* o : children()) {
        try {
            if (auto* fr = qobject_cast<TfFrLayoutCtrl*>(o)) fr->EnableAll(_bEnable);
            else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(_bEnable);
        } catch (...) {
            // one item that refuses does not stop the others
        }
    }
}

} // namespace trandor::client
