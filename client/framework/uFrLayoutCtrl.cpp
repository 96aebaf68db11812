#include "client/framework/uFrLayoutCtrl.h"

#include <QVBoxLayout>

namespace trandor::client {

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
