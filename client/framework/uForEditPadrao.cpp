#include "client/framework/uForEditPadrao.h"

#include "client/framework/MascaraEdicao.h"
#include "client/framework/uEditores.h"
#include "client/framework/uSomenteLeitura.h"

#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QAbstractSpinBox>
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
#include <QDateTimeEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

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

namespace {

constexpr int kCodigoCurto = 20;  // a free text this short is a code: sized for its longest, digits included
constexpr int kMaisLargo = 70;   // characters of a free text shown at most; longer texts scroll

QChar digitoMaisLargo(const QFontMetrics& fm)
{
    QChar r('0');
    for (char c = '0'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QChar(c)) > fm.horizontalAdvance(r)) r = QChar(c);
    return r;
}

bool deDigitos(TTipoDado t)
{
    switch (t) {
    case tdNumeroReal: case tdPercentual: case tdRealMoeda: case tdNumeroReal_3: case tdNumeroReal_4:
    case tdTelefone9: case tdTelefone8: case tdInteiro: case tdId: case tdRenavam: case tdCep: case tdCPF:
    case tdCNPJ: return true;
    default: return false;
    }
}

// The input mask's text with every place filled with the widest character it takes.
QString mascaraCheia(const QString& mascara, const QFontMetrics& fm)
{
    const qsizetype fim = mascara.lastIndexOf(';');
    const QString corpo = fim < 0 ? mascara : mascara.left(fim);
    const QChar digito = digitoMaisLargo(fm);
    QString r;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        if (c == '\\' && i + 1 < corpo.size()) r += corpo[++i];
        else if (QStringLiteral("<>![]{}").contains(c)) continue;
        else if (QStringLiteral("90Dd#").contains(c)) r += digito;
        else if (QStringLiteral("AaNnXxHhBb").contains(c)) r += QChar('W');
        else r += c;
    }
    return r;
}

// The width of a line edit that shows `texto` whole (the frame, the margins
// of the text and the cursor included).
int larguraDaLinha(const QLineEdit* e, const QString& texto)
{
    const QFontMetrics fm(e->font());
    const QMargins tm = e->textMargins();
    const QMargins cm = e->contentsMargins();
    const int conteudo = fm.horizontalAdvance(texto) + 2 * 2 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(conteudo, fm.height()), e).width();
}

// The width of a spin, number, date or time box that shows `texto` whole.
int larguraDaCaixa(const QAbstractSpinBox* s, const QString& texto)
{
    const QFontMetrics fm(s->font());
    QStyleOptionSpinBox opt;
    opt.initFrom(s);
    opt.frame = s->hasFrame();
    opt.buttonSymbols = s->buttonSymbols();
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (s->buttonSymbols() != QAbstractSpinBox::NoButtons) opt.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    if (auto* d = qobject_cast<const QDateTimeEdit*>(s); d && d->calendarPopup()) opt.subControls |= QStyle::SC_ComboBoxArrow;
    const int conteudo = fm.horizontalAdvance(texto) + 2 * 2 + 1 + 2;
    int w = s->style()->sizeFromContents(QStyle::CT_SpinBox, &opt, QSize(conteudo, fm.height()), s).width();
    // the drop-down of a date's calendar sits where the buttons would
    if (auto* d = qobject_cast<const QDateTimeEdit*>(s); d && d->calendarPopup())
        w += s->style()->pixelMetric(QStyle::PM_ScrollBarExtent, &opt, s);
    return w;
}

} // namespace

void TfForEditPadrao::DeclaraTipoDado(QWidget* editor, TTipoDado tipo)
{
    if (editor) editor->setProperty("TipoDado", static_cast<int>(tipo));
}

int TfForEditPadrao::LarguraDoCampo(const QWidget* editor)
{
    if (!editor) return 0;
    const QFontMetrics fm(editor->font());
    const QChar digito = digitoMaisLargo(fm);
    const QVariant tipo = editor->property("TipoDado");
    const bool digitos = tipo.isValid() && deDigitos(static_cast<TTipoDado>(tipo.toInt()));
    if (auto* e = qobject_cast<const QLineEdit*>(editor)) {
        if (!e->inputMask().isEmpty()) {
            // a mask that grows with what is typed (the phone's 11th digit) shows its widest form
            QString cheia = mascaraCheia(e->inputMask(), fm);
            if (qobject_cast<const TFoneEdit*>(e))
                cheia = mascaraCheia(ConverteMascara(TFoneEdit::kMascara11).mascara, fm);
            return larguraDaLinha(e, cheia);
        }
        if (e->maxLength() >= 32767) return 0;
        // a short code (a registration, an RNTRC, a plate) may be all digits
        if (digitos || e->maxLength() <= kCodigoCurto) return larguraDaLinha(e, QString(e->maxLength(), digito));
        const int caracteres = std::clamp(e->maxLength(), 4, kMaisLargo);
        return larguraDaLinha(e, QString()) + fm.averageCharWidth() * caracteres;
    }
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(editor)) {
        const double maior = std::max(std::abs(d->maximum()), std::abs(d->minimum()));
        QString t = d->textFromValue(maior);
        for (QChar& c : t) if (c.isDigit()) c = digito;
        if (d->minimum() < 0) t.prepend('-');
        // decimals typed past those shown
        if (auto* c = qobject_cast<const TCurrencyEdit*>(d); c && c->DecimaisMinimos() < c->decimals()) {
            if (!t.contains(',')) t += ',';
            t += QString(c->decimals() - c->DecimaisMinimos(), digito);
        }
        return larguraDaCaixa(d, t);
    }
    if (auto* n = qobject_cast<const QSpinBox*>(editor)) {
        const auto casas = std::max(QString::number(n->maximum()).size(), QString::number(n->minimum()).size());
        return larguraDaCaixa(n, n->prefix() + QString(std::max<qsizetype>(casas, 4), digito) + n->suffix());
    }
    if (auto* d = qobject_cast<const QDateTimeEdit*>(editor)) {
        QString t = d->displayFormat();
        for (QChar& c : t) if (c.isLetter()) c = digito;
        return larguraDaCaixa(d, t);
    }
    return 0;
}

void TfForEditPadrao::AlargaCampos(QWidget* raiz)
{
    if (!raiz) return;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // the text of a spin or combo box is sized with its box
            if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
            if (e->inputMask().isEmpty() && !e->property("TipoDado").isValid() &&
                (e->maxLength() > kCodigoCurto || e->isReadOnly()))
                continue;
        } else if (!qobject_cast<QAbstractSpinBox*>(w)) {
            continue;
        }
        const int precisa = LarguraDoCampo(w);
        if (precisa <= 0) continue;
        if (w->minimumWidth() == w->maximumWidth()) {
            if (w->maximumWidth() < precisa) w->setFixedWidth(precisa);
        } else if (w->minimumWidth() < precisa) {
            w->setMinimumWidth(precisa);
        }
    }
}

void TfForEditPadrao::AjustaLarguraAoCampo(QWidget* editor)
{
    const int w = LarguraDoCampo(editor);
    if (w > 0) editor->setFixedWidth(w);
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
    // What each editor and list of the screen shows, in a fixed order: the
    // order of the widgets themselves, not that of their parents' lists of
    // children, which a page or a panel raised when it is shown reorders.
    std::vector<std::pair<const QWidget*, QStringList>> partes;
    for (QWidget* w : findChildren<QWidget*>()) {
        partes.emplace_back(w, QStringList());
        QStringList& r = partes.back().second;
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
        if (r.isEmpty()) partes.pop_back();
    }
    std::sort(partes.begin(), partes.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    QStringList r;
    for (const auto& [w, textos] : partes) r << textos;
    return r;
}

void TfForEditPadrao::nbiGravarClick() { Gravar(); }

void TfForEditPadrao::ComecaPreparacao()
{
    preparado_ = true;
    avisosAoPreparar_ = AvisosIndisponivel();
    setProperty(kPropriedadeSemRegistro, false);
    setProperty(kPropriedadeAvisosAoPreparar, avisosAoPreparar_);
}

bool TfForEditPadrao::PreparadoParaEdicao() const
{
    return preparado_ && AvisosIndisponivel() == avisosAoPreparar_;
}

void TfForEditPadrao::FalhouPreparacao()
{
    preparado_ = false;
    setProperty(kPropriedadeSemRegistro, true);
}

void TfForEditPadrao::Incluir()
{
    ComecaPreparacao();
    DbState = dbsIncluindo;
    Limpar();
    Atualizar();
    SetaValorDefault();
}

void TfForEditPadrao::Modificar(int)
{
    ComecaPreparacao();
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
    // A record opened to be seen only takes no typing either.
    SomenteLeitura(*this, !PermitidoEditar);
}

} // namespace trandor::client
