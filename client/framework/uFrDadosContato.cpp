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
    edFone = new TMaskEdit(this);
    edFone->setObjectName("edFone");
    edFax = new TMaskEdit(this);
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
    for (auto* e : {edFone, edFax}) {
        e->SetEditMask(kMascaraFone11);
        e->UseDisplayFormatWhenEditing = true;
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { edFonePropertiesChange(e); });
    }
}

void TfFrDadosContato::edFonePropertiesChange(TMaskEdit* ed)
{
    try {
        std::string t = RetiraEspacos(RetiraMascara(ed->text().toStdString()));
        QString digitos = QString::fromStdString(t);
        if (digitos.size() <= 10) {
            if (ed->EditMask() != kMascaraFone10) {
                QSignalBlocker b(ed);
                ed->TrocaMascara(kMascaraFone10, digitos);
            }
        } else if (ed->EditMask() != kMascaraFoneLongo) {
            QSignalBlocker b(ed);
            ed->TrocaMascara(kMascaraFoneLongo, digitos);
        }
    } catch (...) {
    }
    QApplication::processEvents();
}

bool TfFrDadosContato::eventFilter(QObject* obj, QEvent* ev)
{
    if ((obj == edFone || obj == edFax) && ev->type() == QEvent::KeyPress &&
        IgnoraZeroInicial(static_cast<QWidget*>(obj), static_cast<QKeyEvent*>(ev)))
        return true;
    return TfFrLayoutCtrl::eventFilter(obj, ev);
}

} // namespace trandor::client
