#include "client/cte/uAvisoSituacao.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "client/framework/uForEditPadrao.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uNavBar.h"
#include "common/uSituacaoDocumento.h"

namespace trandor::client {

QLabel* NovoAvisoSituacao(QWidget* tela, QVBoxLayout* onde)
{
    auto* aviso = new QLabel(tela);
    aviso->setObjectName("lbSituacaoDocumento");
    aviso->setWordWrap(true);
    aviso->setStyleSheet("QLabel { color: #8b0000; background: #fff3cd; border: 1px solid #d4a017; padding: 6px; "
                         "font-weight: bold; }");
    aviso->hide();
    if (onde)
        onde->insertWidget(0, aviso);
    return aviso;
}

namespace {

constexpr const char* kTravado = "trandorTravadoPelaSituacao";

// Whether the widget belongs to a part of the screen that keeps its own
// rules: the options panel, a detail list (its permission greys its
// changes and leaves "Visualizar"), the tabs.
bool ForaDosCampos(QWidget* w, QWidget* tela)
{
    for (QWidget* p = w; p && p != tela; p = p->parentWidget())
        if (qobject_cast<TNavBar*>(p) || qobject_cast<TfFrListPadrao*>(p) || qobject_cast<QTabBar*>(p))
            return true;
    return false;
}

// Every field of the screen takes no typing (texts, numbers, dates, choices,
// ticks and the lookups' buttons) while `travar`; otherwise the fields this
// locked are put back (those read-only or off of their own stay so).
void TravaCampos(QWidget& tela, bool travar)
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
            if (travar && w->testAttribute(Qt::WA_ForceDisabled)) travou = false;
            else w->setEnabled(!travar);
        } else {
            travou = false;
        }
        if (travar && travou)
            w->setProperty(kTravado, true);
    }
}

} // namespace

bool AplicaSituacao(TfForEditPadrao& tela, QLabel& aviso, std::string_view sigla, std::string_view letra,
                    bool permitido)
{
    const std::string motivo = trandor::MotivoDocumentoInalteravel(sigla, letra);
    aviso.setText(QString::fromStdString(motivo.empty() ? std::string() : motivo + "."));
    aviso.setVisible(!motivo.empty());
    tela.PermitidoEditar = permitido && motivo.empty();
    // Read-only means the fields too: nothing typed that could not be kept.
    TravaCampos(tela, !tela.PermitidoEditar);
    return tela.PermitidoEditar;
}

} // namespace trandor::client
