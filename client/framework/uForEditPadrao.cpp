#include "client/framework/uForEditPadrao.h"

#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QFormLayout>
#include <QPointer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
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
    if (mods == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->objectName() != "GridEditCombo") {   // the type-ahead list closes itself first
            nbiSairClick();
            return true;
        }
    }
    return TfForPnOpcoes::FormKeyDown(e);
}

void TfForEditPadrao::nbiSairClick()
{
    if (!PodeSair()) return;
    ExibeAvisoEspera("");
    Fechar();
}

int TfForEditPadrao::PerguntaSeSalva()
{
    if (!PerguntaAoSair || !PermitidoEditar || !nbiGravar->isEnabled() || !AlteracoesPendentes()) return mrNo;
    return Dialogos().Mensagem("Deseja salvar as alterações?", TTipoMensagem::Confirmacao, mbSim | mbNao | mbCancelar,
                               0, 0);
}

bool TfForEditPadrao::PodeSair()
{
    switch (PerguntaSeSalva()) {
    case mrYes:
        // The save closes the screen; a save refused leaves it open with what was typed.
        nbiGravarClick();
        return false;
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TfForEditPadrao::Fechar()
{
    const bool antes = fechando_;
    fechando_ = true;
    TfForPnOpcoes::Fechar();
    fechando_ = antes;
}

void TfForEditPadrao::closeEvent(QCloseEvent* e)
{
    // The window's own close button: as "Sair".
    if (!fechando_ && isVisible()) {
        switch (PerguntaSeSalva()) {
        case mrNo:
            break;
        case mrYes:
            // Saved once this close is over (the save closes the screen itself).
            QTimer::singleShot(0, this, [this] { ExecutaProtegido([this] { nbiGravarClick(); }); });
            e->ignore();
            return;
        default:
            e->ignore();
            return;
        }
    }
    TfForPnOpcoes::closeEvent(e);
}

void TfForEditPadrao::showEvent(QShowEvent* e)
{
    TfForPnOpcoes::showEvent(e);
    MarcaSemAlteracoes();
    // Screens that finish filling their editors once the window is up.
    QTimer::singleShot(0, this, [this] { MarcaSemAlteracoes(); });
}

void TfForEditPadrao::MarcaSemAlteracoes() { retrato_ = retrato(); }

bool TfForEditPadrao::AlteracoesPendentes() const { return retrato() != retrato_; }

QStringList TfForEditPadrao::retrato() const
{
    // What each editor and list of the screen shows, in a fixed order.
    QStringList r;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() != this || NavBar->isAncestorOf(w)) continue;
        // A control of the screen's view (not of the record) changes nothing.
        if (w->property(kForaDoRegistro).toBool()) continue;
        QWidget* pai = w->parentWidget();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            r << "s" + s->text();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            r << "c" + c->currentText();
        } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QAbstractSpinBox*>(pai) && !qobject_cast<QComboBox*>(pai)) r << "l" + l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->isCheckable() && !qobject_cast<QTabBar*>(pai)) r << (b->isChecked() ? "b1" : "b0");
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            r << "p" + p->toPlainText();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            r << "t" + t->toPlainText();
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* m = v->model();
            if (!m || qobject_cast<QComboBox*>(pai)) continue;
            r << "v" + QString::number(m->rowCount()) + "x" + QString::number(m->columnCount());
            for (int i = 0; i < m->rowCount(); ++i) {
                QString linha;
                for (int j = 0; j < m->columnCount(); ++j) linha += m->index(i, j).data().toString() + '\x1f';
                r << linha;
            }
        } else if (auto* q = qobject_cast<QLabel*>(w)) {
            if (!q->pixmap().isNull()) r << "i" + QString::number(q->pixmap().cacheKey());
        }
    }
    return r;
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
