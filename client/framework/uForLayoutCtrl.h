// TfForLayoutCtrl: a form whose content fills it through one layout: the
// screen's own area on the left (LayoutControlGroup_Root) and the right-hand
// panel (lcgPnRight) that the options forms use. The screen's area scrolls
// when it is taller or wider than the window, and the window never opens
// larger than the screen it is on (1366 × 768 is the usual office screen).
#pragma once
#include "client/framework/uForQuorvel.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace trandor::client {

class TfForLayoutCtrl : public TfForQuorvel {
    Q_OBJECT
public:
    explicit TfForLayoutCtrl(QWidget* parent = nullptr);

    QHBoxLayout* LayoutControl = nullptr;
    QVBoxLayout* LayoutControlGroup_Root = nullptr;
    QVBoxLayout* lcgPnRight = nullptr;
    // The scrolling frame of LayoutControlGroup_Root.
    QScrollArea* AreaRolagem = nullptr;

    // Enables or disables every item of the screen's area.
    void EnableAll(bool _bEnable);

    // Sizes the window to its content within the free area of its screen, and moves it into that area.
    void CabeNaTela();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace trandor::client
