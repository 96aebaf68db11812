/*
 * Lays out the phone, mobile, e-mail and site editors in one grid and screens the key presses of
 * the two number editors before they act on them. The constructor makes the frame the event filter
 * of both, and eventFilter asks IgnoraZeroInicial whether to drop a key.
 */
#include "client/framework/uFrDadosContato.h"

#include "client/framework/MascaraEdicao.h"
#include "client/framework/uValidacoesGerais.h"
#include "common/uFuncoes.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

namespace trandor::client {

TfFrDadosContato::TfFrDadosContato(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* g = new QGridLayout();
    edFone = new TFoneEdit(this);
    edFone->setObjectName("edFone");
    edFax = new TFoneEdit(this);
    edFax->setObjectName("edFax");
    edEmail = new QLineEdit(this);
    edEmail->setObjectName("edEmail");
    edEmail->setMaxLength(60);
    edSite = new QLineEdit(this);
    edSite->setObjectName("edSite");
    g->addWidget(new QLabel("Telefone", this), 0, 0);
    g->addWidget(edFone, 0, 1);
    g->addWidget(new QLabel("Celular", this), 0, 2);
    g->addWidget(edFax, 0, 3);
    g->addWidget(new QLabel("Email", this), 1, 0);
    g->addWidget(edEmail, 1, 1, 1, 3);
    g->addWidget(new QLabel("Site", this), 2, 0);
    g->addWidget(edSite, 2, 1, 1, 3);
    LayoutControlGroup_Root->addLayout(g);
    for (auto* e : {edFone, edFax}) e->installEventFilter(this);
}

bool TfFrDadosContato::eventFilter(QObject* obj, QEvent* ev)
{
    // The sender and event type are tested first because the two casts rely on them. Returning
    // true ends the event here, so the editor never receives that key.
    if ((obj == edFone || obj == edFax) && ev->type() == QEvent::KeyPress &&
        IgnoraZeroInicial(static_cast<QWidget*>(obj), static_cast<QKeyEvent*>(ev)))
        return true;
    return TfFrLayoutCtrl::eventFilter(obj, ev);
}

} // namespace trandor::client
