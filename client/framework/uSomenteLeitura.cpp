/*
 * Locks a screen's input widgets and later unlocks the same ones. Locking marks each widget it
 * changes with a dynamic property, and unlocking touches marked widgets only, so those already
 * read-only or disabled beforehand are left as they were.
 */
#include "client/framework/uSomenteLeitura.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include "client/framework/uFrListPadrao.h"
#include "client/framework/uNavBar.h"

namespace trandor::client {

namespace {

constexpr const char* kTravado = "trandorSomenteLeitura";

// Whether the widget belongs to a part of the screen that keeps its own
// rules: the options panel, a detail list (its permission greys its
// changes and leaves "Visualizar"), the tabs.
bool ForaDosCampos(QWidget* w, QWidget* tela)
{
    // The walk starts at the widget itself and stops before `tela`, so the screen's own class
    // never exempts its fields.
    for (QWidget* p = w; p && p != tela; p = p->parentWidget())
        if (qobject_cast<TNavBar*>(p) || qobject_cast<TfFrListPadrao*>(p) || qobject_cast<QTabBar*>(p))
            return true;
    return false;
}

} // namespace

void SomenteLeitura(QWidget& tela, bool travar)
{
    for (QWidget* w : tela.findChildren<QWidget*>()) {
        if (ForaDosCampos(w, &tela))
            continue;
        if (!travar) {
            if (!w->property(kTravado).toBool())
                continue;
            w->setProperty(kTravado, false);
        }
        bool travou = true;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // An already read-only field gets no new mark. Locking twice is harmless too: the mark
            // from the first call is not cleared.
            if (travar && e->isReadOnly()) travou = false;
            else e->setReadOnly(travar);
        } else if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) {
            if (travar && n->isReadOnly()) travou = false;
            else n->setReadOnly(travar);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (travar && t->isReadOnly()) travou = false;
            else t->setReadOnly(travar);
        } else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
            if (travar && pt->isReadOnly()) travou = false;
            else pt->setReadOnly(travar);
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)) {
            // WA_ForceDisabled tells a widget disabled by its own setEnabled(false) from one
            // greyed through its parent; the latter is still locked and marked.
            if (travar && w->testAttribute(Qt::WA_ForceDisabled)) travou = false;
            else w->setEnabled(!travar);
        } else {
            travou = false;
        }
        if (travar && travou)
            w->setProperty(kTravado, true);
    }
}

} // namespace trandor::client
