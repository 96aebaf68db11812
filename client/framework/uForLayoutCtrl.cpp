#include "client/framework/uForLayoutCtrl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trandor::client {

TfForLayoutCtrl::TfForLayoutCtrl(QWidget* parent) : TfForQuorvel(parent)
{
    LayoutControl = new QHBoxLayout(this);
    LayoutControl->setContentsMargins(6, 6, 6, 6);
    LayoutControlGroup_Root = new QVBoxLayout();
    lcgPnRight = new QVBoxLayout();
    LayoutControl->addLayout(LayoutControlGroup_Root, 1);
    LayoutControl->addLayout(lcgPnRight, 0);
}

void TfForLayoutCtrl::EnableAll(bool _bEnable)
{
    for (int i = 0; i < LayoutControlGroup_Root->count(); ++i)
        if (auto* w = LayoutControlGroup_Root->itemAt(i)->widget()) w->setEnabled(_bEnable);
}

} // namespace trandor::client
