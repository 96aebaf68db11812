// TfForLayoutCtrl: a form whose content fills it through one layout: the
// screen's own area on the left (LayoutControlGroup_Root) and the right-hand
// panel (lcgPnRight) that the options forms use.
#pragma once
#include "client/framework/uForQuorvel.h"

class QHBoxLayout;
class QVBoxLayout;

namespace trandor::client {

class TfForLayoutCtrl : public TfForQuorvel {
    Q_OBJECT
public:
    explicit TfForLayoutCtrl(QWidget* parent = nullptr);

    QHBoxLayout* LayoutControl = nullptr;
    QVBoxLayout* LayoutControlGroup_Root = nullptr;
    QVBoxLayout* lcgPnRight = nullptr;

    // Enables or disables every item of the screen's area.
    void EnableAll(bool _bEnable);
};

} // namespace trandor::client
