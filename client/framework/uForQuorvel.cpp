/*
 * Gives every form its life cycle and its keyboard rules. Criado() runs On_Create() once, each
 * show runs Show(), and done() runs On_Close() once per showing. Keys are caught by a filter on
 * the application before the focused control gets them, and FormKeyDown() decides: Enter moves to
 * the next field, Esc closes.
 */
#include "client/framework/uForQuorvel.h"

#include "client/framework/uForEditPadrao.h"
#include "client/shell/uRodaDoMouse.h"

#include "client/shell/PosSaver.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <malloc.h>

namespace trandor::client {

TfForQuorvel::TfForQuorvel(QWidget* parent) : QDialog(parent)
{
    FormPosSaver1 = new TFormPosSaver(this);
    qApp->installEventFilter(this);
    GuardaRodaDoMouse();
}

TfForQuorvel::~TfForQuorvel()
{
    qApp->removeEventFilter(this);
    // In a destructor the virtual call reaches this class's On_Destroy(), since the descendant's
    // part is already gone.
    ExecutaProtegido([this] { On_Destroy(); });
}

void TfForQuorvel::Criado()
{
    if (criado_) return;
    // Set before the call, so that neither a nested Criado() nor a failed On_Create() makes it run
    // again.
    criado_ = true;
    ExecutaProtegido([this] { On_Create(); });
}

void TfForQuorvel::On_Destroy()
{
    // LiberaMemoria: give freed memory back and let pending events run.
    malloc_trim(0);
}

void TfForQuorvel::Fechar()
{
    if (isVisible()) close();
}

void TfForQuorvel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Criado();
    // Rearms done() for a form that is shown again after being closed.
    fechando_ = false;
    ExecutaProtegido([this] { Show(); });
    // Comes after Show(), which may still change the fields whose widths are measured here.
    ExecutaProtegido([this] { TfForEditPadrao::AlargaCampos(this); });
}

void TfForQuorvel::done(int r)
{
    if (!fechando_) {
        // Set first, because On_Close() may itself close the form and come back into done().
        fechando_ = true;
        ExecutaProtegido([this] { On_Close(); });
    }
    QDialog::done(r);
}

void TfForQuorvel::keyPressEvent(QKeyEvent* e)
{
    // Enter never presses a default button here and Esc is the form's own.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Sees the events of every widget in the application, so anything but a key press meant for this
// visible window is let through at once.
bool TfForQuorvel::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || w->window() != this || !isVisible()) return false;
    // Only the focus widget's own event counts (not its propagation to parents).
    QWidget* foco = QApplication::focusWidget();
    if (w != foco && !(w == this && (!foco || foco == this))) return false;
    try {
        return FormKeyDown(static_cast<QKeyEvent*>(ev));
    } catch (...) {
        // Qt does not support exceptions leaving an event handler; the error is reported here and
        // the key is consumed.
        TrataErro(kMsgErroInesperado, std::current_exception());
        return true;
    }
}

bool TfForQuorvel::FormKeyDown(QKeyEvent* e)
{
    auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl or Alt alone is left to shortcuts; Shift+Enter passes this test and moves forward just
    // as Enter does.
    if (mods == Qt::AltModifier || mods == Qt::ControlModifier) return false;
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->objectName() == "GridEditCombo") return false;   // the type-ahead list handles its keys
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* ativo = foco;
        QWidget* teste = ativo;
        // An unnamed focus widget may be the inner part of a named control, so its parent is also
        // tested for being a button, which keeps its own Enter.
        if (teste && teste->objectName().isEmpty() && teste->parentWidget()) teste = teste->parentWidget();
        bool botao = qobject_cast<QAbstractButton*>(ativo) || qobject_cast<QAbstractButton*>(teste);
        if (!botao) SelectNextPadrao(ativo, true, true);
        return false;   // the key is not consumed
    }
    if (e->key() == Qt::Key_Escape) {
        Fechar();
        return true;
    }
    return false;
}

// Walks the circular focus chain at most once round, starting at the form when no control is
// given. From A, with B disabled, focus goes to C; from the last field it wraps to the first, and
// with no other candidate it stays.
void TfForQuorvel::SelectNextPadrao(QWidget* CurControl, bool GoFoward, bool)
{
    QWidget* w = CurControl ? CurControl : this;
    QWidget* n = GoFoward ? w->nextInFocusChain() : w->previousInFocusChain();
    // The inner parts of a composite editor (the text of a spin box) are the
    // editor itself: they are passed over, not focused again.
    auto alvo = [](QWidget* x) {
        while (x && x->focusProxy()) x = x->focusProxy();
        return x;
    };
    while (n && n != w) {
        if (n->window() == this && n->isVisibleTo(this) && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus) &&
            n != this && !w->isAncestorOf(n) && alvo(n) != alvo(w)) {
            n->setFocus(GoFoward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        n = GoFoward ? n->nextInFocusChain() : n->previousInFocusChain();
    }
}

} // namespace trandor::client
