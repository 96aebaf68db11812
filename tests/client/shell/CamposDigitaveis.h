#pragma once
// The fields of a screen that take typing: texts, numbers and dates not
// read-only, choices, ticks and buttons enabled; outside the options panel,
// the detail lists and the tabs (each keeps rules of its own).
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include <string>
#include <vector>

#include "client/framework/uFrListPadrao.h"
#include "client/framework/uNavBar.h"

namespace trandor::client::teste {

inline std::vector<std::string> CamposDigitaveis(QWidget& tela)
{
    std::vector<std::string> r;
    for (QWidget* w : tela.findChildren<QWidget*>()) {
        bool fora = false;
        for (QWidget* p = w; p && p != &tela && !fora; p = p->parentWidget())
            fora = qobject_cast<TNavBar*>(p) || qobject_cast<TfFrListPadrao*>(p) || qobject_cast<QTabBar*>(p);
        if (fora)
            continue;
        bool aceita = false;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            aceita = !e->isReadOnly() && e->isEnabled();
        else if (auto* n = qobject_cast<QAbstractSpinBox*>(w))
            aceita = !n->isReadOnly() && n->isEnabled();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            aceita = !t->isReadOnly() && t->isEnabled();
        else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
            aceita = !pt->isReadOnly() && pt->isEnabled();
        else if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
            aceita = w->isEnabled();
        if (aceita)
            r.push_back(w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                  : w->objectName().toStdString());
    }
    return r;
}

} // namespace trandor::client::teste
