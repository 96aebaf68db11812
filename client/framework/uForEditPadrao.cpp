#include "client/framework/uForEditPadrao.h"

#include "client/shell/uSysManager.h"

#include <QApplication>
#include <QFormLayout>
#include <QPointer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace trandor::client {

TfForEditPadrao::TfForEditPadrao(QWidget* parent) : TfForPnOpcoes(parent)
{
    Lcg_Dados = new QGroupBox("Dados", this);
    Lcg_Dados->setObjectName("Lcg_Dados");
    Lcg_DadosLayout = new QFormLayout(Lcg_Dados);
    LayoutControlGroup_Root->addWidget(Lcg_Dados);
    LayoutControlGroup_Root->addStretch(1);
    nbiGravar = NavBar->NovoItem("nbiGravar", "Gravar");
    nbgOpcoes->Link(nbiGravar);
    nbgOpcoes->Link(nbiSair);
    IdTemp = -1;
    Liga(nbiSair, [this] { nbiSairClick(); });
    Liga(nbiGravar, [this] { nbiGravarClick(); });
    PermitidoEditar = true;
}

void TfForEditPadrao::AdicionaEditor(const QString& caption, QWidget* editor)
{
    AjustaLarguraAoCampo(editor);
    Lcg_DadosLayout->addRow(caption, editor);
}

void TfForEditPadrao::AjustaLarguraAoCampo(QWidget* editor)
{
    const QFontMetrics fm(editor->font());
    constexpr int kMaisLargo = 70;   // characters shown at most; longer texts scroll
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && e->maxLength() < 32767) {
        const int caracteres = std::clamp(e->maxLength(), 4, kMaisLargo);
        e->setFixedWidth(fm.averageCharWidth() * caracteres + 16);
    } else if (auto* n = qobject_cast<QSpinBox*>(editor)) {
        const auto digitos = std::max(QString::number(n->maximum()).size(), QString::number(n->minimum()).size());
        n->setFixedWidth(fm.horizontalAdvance(QString(std::max<qsizetype>(digitos, 4), QLatin1Char('9'))) + 40);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(editor)) {
        const QString maior = QString::number(std::max(std::abs(d->maximum()), std::abs(d->minimum())), 'f', d->decimals());
        d->setFixedWidth(fm.horizontalAdvance(maior + "-.") + 40);
    }
}

bool TfForEditPadrao::FormKeyDown(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_S) {
        if (nbiGravar->isEnabled() && nbiGravar->isVisible()) {
            QPointer<QWidget> onde = QApplication::focusWidget();
            nbiGravar->setFocus(Qt::ShortcutFocusReason);   // the editor being typed in gives its value up first
            nbiGravar->click();
            // Still open (refused or not valid): back to the field, unless a rule chose another one.
            if (isVisible() && onde && QApplication::focusWidget() == nbiGravar) onde->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }
    return TfForPnOpcoes::FormKeyDown(e);
}

void TfForEditPadrao::nbiSairClick()
{
    ExibeAvisoEspera("");
    Fechar();
}

void TfForEditPadrao::nbiGravarClick() { Gravar(); }

void TfForEditPadrao::Incluir()
{
    preparado_ = true;
    DbState = dbsIncluindo;
    Limpar();
    Atualizar();
    SetaValorDefault();
}

void TfForEditPadrao::Modificar(int)
{
    preparado_ = true;
    DbState = dbsEditando;
    Limpar();
    Atualizar();
}

void TfForEditPadrao::Show()
{
    TfForPnOpcoes::Show();
    ExibeAvisoEspera("");
    setWindowTitle("Inclusão/Edição de ");
    nbiGravar->setEnabled(PermitidoEditar);
}

} // namespace trandor::client
