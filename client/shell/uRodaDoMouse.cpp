#include "client/shell/uRodaDoMouse.h"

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
            if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        } else if (e->type() == QEvent::Wheel && caixaDeValor(o)) {
            auto* w = static_cast<QWidget*>(o);
            if (!w->hasFocus()) {
                // Not chosen: the wheel goes on to the form that holds the box.
                e->ignore();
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
    if (guarda || !qApp) return;
    guarda = new TGuardaRoda(qApp);
    qApp->installEventFilter(guarda);
}

} // namespace trandor::client
