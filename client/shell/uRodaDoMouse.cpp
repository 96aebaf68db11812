/*
 * Stops the mouse wheel from changing combo and spin boxes that the user has not chosen, and
 * scrolls the surrounding form instead. One event filter on the application sees every widget's
 * events: it adjusts a box's focus policy when the box is polished and redirects wheel events that
 * reach a box without focus.
 */
#include "client/shell/uRodaDoMouse.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWheelEvent>

namespace trandor::client {

namespace {

bool caixaDeValor(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

class TGuardaRoda : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish && caixaDeValor(o)) {
            // The wheel does not give a box the focus (a click or Tab does).
            auto* w = static_cast<QWidget*>(o);
            // WheelFocus includes the bits of StrongFocus, so the whole mask is compared; a plain
            // non-zero test would also match click-only boxes.
            if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        } else if (e->type() == QEvent::Wheel && caixaDeValor(o)) {
            auto* w = static_cast<QWidget*>(o);
            if (!w->hasFocus()) {
                // Not chosen: the wheel goes to the form that holds the box.
                auto* roda = static_cast<QWheelEvent*>(e);
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                        QWidget* vp = area->viewport();
                        // The copy carries the position in the viewport's own coordinates; the
                        // global position and deltas stay unchanged.
                        QWheelEvent copia(vp->mapFromGlobal(roda->globalPosition()), roda->globalPosition(),
                                          roda->pixelDelta(), roda->angleDelta(), roda->buttons(), roda->modifiers(),
                                          roda->phase(), roda->inverted(), roda->source());
                        QApplication::sendEvent(vp, &copia);
                        return true;
                    }
                    // The search stops at the box's own window, so a dialog never scrolls the
                    // window behind it.
                    if (p->isWindow()) break;
                }
                e->ignore();   // no form to scroll: on to the box's parents
                return true;
            }
        }
        return false;
    }
};

} // namespace

void GuardaRodaDoMouse()
{
    static QPointer<QObject> guarda;
    // Repeated calls install nothing more, since a second filter would be redundant.
    if (guarda || !qApp) return;
    guarda = new TGuardaRoda(qApp);
    qApp->installEventFilter(guarda);
}

} // namespace trandor::client
