// TfForQuorvel: the base of every window of the client but the main one.
// It routes create, show, close and destroy to overridable operations, sees
// the keys before its controls (Enter moves to the next control, Esc closes)
// and keeps its position between sessions.
//
// C++ constructors cannot run the descendants' On_Create, so the last line of
// every screen's constructor is `Criado();` (it runs On_Create once; showing a
// screen that forgot it runs it then).
#pragma once
#include <QDialog>

namespace trandor::client {

class TFormPosSaver;

class TfForQuorvel : public QDialog {
    Q_OBJECT
public:
    explicit TfForQuorvel(QWidget* parent = nullptr);
    ~TfForQuorvel() override;

    TFormPosSaver* FormPosSaver1 = nullptr;

    // Run each time the form is shown.
    virtual void Show() {}
    // Closes the form.
    virtual void Fechar();
    virtual void On_Create() {}
    virtual void On_Close() {}
    virtual void On_Destroy();

    // Moves the focus to the next (or previous) control in tab order.
    void SelectNextPadrao(QWidget* CurControl, bool GoFoward, bool CheckTabStop);

protected:
    void Criado();
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // The form's key handling (FormKeyDown); true when the key was consumed.
    virtual bool FormKeyDown(QKeyEvent* e);

private:
    bool criado_ = false;
    bool fechando_ = false;
};

} // namespace trandor::client
