// TfFrLayoutCtrl: the base of every frame of the client (lookup frames, party
// and address frames, document sections, filters): a panel with a form
// layout, a recursive enable/disable and a refresh hook.
#pragma once
#include <QWidget>

class QVBoxLayout;

namespace trandor::client {

// A caption laid out beside its control is shown and hidden with it, so a
// screen that hides the control leaves no caption without a control.
void LegendaAcompanha(QWidget* legenda, QWidget* controle);

class TfFrLayoutCtrl : public QWidget {
    Q_OBJECT
public:
    explicit TfFrLayoutCtrl(QWidget* parent = nullptr);

    // The frame's root layout (LayoutControlGroup_Root).
    QVBoxLayout* LayoutControlGroup_Root = nullptr;

    // Refreshes the frame's content (reloads lookups); empty in the base.
    virtual void Atualizar() {}
    // Enables or disables every item of the frame, nested frames included.
    virtual void EnableAll(bool _bEnable);
};

} // namespace trandor::client
