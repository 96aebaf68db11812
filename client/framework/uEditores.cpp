#include "client/framework/uEditores.h"

#include "client/framework/MascaraEdicao.h"
#include "common/NumeroDigitado.h"
#include "common/uFuncoes.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <limits>

namespace trandor::client {

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TMaskEdit::SetEditMask(const std::string& mascara)
{
    mascara_ = mascara;
    if (mascara.empty()) {
        setInputMask(QString());
        return;
    }
    QString t = text();
    setInputMask(ConverteMascara(mascara).mascara);
    setText(t);
}

void TMaskEdit::TrocaMascara(const std::string& mascara, const QString& valor)
{
    const int n = digitadosAntes(cursorPosition());
    SetEditMask(mascara);
    setText(valor);
    if (hasFocus()) setCursorPosition(posicaoAposDigitados(n));
    trocouNaTecla_ = true;
}

void TMaskEdit::keyPressEvent(QKeyEvent* e)
{
    // While the key is typed the line edit still reports the cursor of before
    // the key: the place after the key is counted here, in characters typed.
    const int antes = digitadosAntes(cursorPosition());
    const int totalAntes = digitadosAntes(static_cast<int>(displayText().size()));
    trocouNaTecla_ = false;
    QLineEdit::keyPressEvent(e);
    if (!trocouNaTecla_) return;
    trocouNaTecla_ = false;
    const int totalDepois = digitadosAntes(static_cast<int>(displayText().size()));
    const int n = e->key() == Qt::Key_Delete ? antes : antes + totalDepois - totalAntes;
    if (hasFocus()) setCursorPosition(posicaoAposDigitados(std::max(0, n)));
}

std::vector<bool> TMaskEdit::entradas() const
{
    std::vector<bool> r;
    const QString m = inputMask();
    if (m.isEmpty()) {
        r.assign(static_cast<size_t>(displayText().size()), true);
        return r;
    }
    const QString corpo = m.left(m.lastIndexOf(';') < 0 ? m.size() : m.lastIndexOf(';'));
    const QString marcadores = QStringLiteral("AaNnXx90DdHhBb#");
    for (int i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        if (c == '\\' && i + 1 < corpo.size()) {
            ++i;
            r.push_back(false);
        } else if (c == '>' || c == '<' || c == '!' || c == '[' || c == ']' || c == '{' || c == '}') {
            continue;
        } else {
            r.push_back(marcadores.contains(c));
        }
    }
    return r;
}

int TMaskEdit::digitadosAntes(int posicao) const
{
    const auto e = entradas();
    const QString t = displayText();   // text() leaves the blanks out and shifts the positions
    const QString brancos = inputMask().isEmpty() ? QString() : inputMask().mid(inputMask().lastIndexOf(';') + 1);
    const QChar branco = brancos.isEmpty() ? QChar(' ') : brancos[0];
    int n = 0;
    for (int i = 0; i < posicao && i < t.size() && i < static_cast<int>(e.size()); ++i)
        if (e[static_cast<size_t>(i)] && t[i] != branco && t[i] != ' ') ++n;
    return n;
}

int TMaskEdit::posicaoAposDigitados(int n) const
{
    const auto e = entradas();
    const QString t = displayText();
    int vistos = 0;
    for (int i = 0; i < static_cast<int>(e.size()); ++i) {
        if (!e[static_cast<size_t>(i)]) continue;
        if (vistos == n) return i;   // the next place to type
        ++vistos;
    }
    return static_cast<int>(t.size());
}

void TMaskEdit::cursorNoFimDoDigitado()
{
    if (inputMask().isEmpty() || hasSelectedText()) return;
    const int total = digitadosAntes(static_cast<int>(displayText().size()));
    const int fim = posicaoAposDigitados(total);
    if (cursorPosition() > fim) setCursorPosition(fim);
}

void TMaskEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    cursorNoFimDoDigitado();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    cursorNoFimDoDigitado();
}

void TMaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    cursorNoFimDoDigitado();
}

QString TMaskEdit::EditText() const
{
    if (mascara_.empty() || ConverteMascara(mascara_).guardaLiterais) return text();
    // What was typed into the mask's places: its literals (a blank between
    // the area code and the number too) are not the value.
    const auto e = entradas();
    const QString t = displayText();
    const QString m = inputMask();
    const QChar branco = m.lastIndexOf(';') >= 0 && m.lastIndexOf(';') + 1 < m.size() ? m[m.lastIndexOf(';') + 1] : QChar(' ');
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i)
        if ((i >= static_cast<qsizetype>(e.size()) || e[static_cast<size_t>(i)]) && t[i] != branco) r += t[i];
    return QString::fromStdString(RetiraMascara(r.toStdString())).trimmed();
}

TFoneEdit::TFoneEdit(QWidget* parent) : TMaskEdit(parent)
{
    SetEditMask(kMascara10);
    UseDisplayFormatWhenEditing = true;
    connect(this, &QLineEdit::textChanged, this, [this] { ajustaMascara(); });
}

void TFoneEdit::ajustaMascara()
{
    const QString digitos = QString::fromStdString(SoNumeros(text().toStdString()));
    const char* mascara = digitos.size() > 10 ? kMascara11 : kMascara10;
    if (EditMask() == mascara) return;
    QSignalBlocker b(this);
    TrocaMascara(mascara, digitos);
}

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(2);
    setRange(-1e13, 1e13);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);   // shown as the grids and labels show money: "2000,00"
}

void TCurrencyEdit::SetDecimais(int mantidos, int mostrados)
{
    mostrados_ = mostrados;
    setDecimals(mantidos);
    setValue(QDoubleSpinBox::value());   // shown again with the new decimals
}

void TCurrencyEdit::setValue(double v)
{
    // Through the four-decimal value (the nearest, as the program computed
    // it), then to the decimals kept: 22,365 computed in binary as
    // 22,36499… is still 22,37. Past four decimals (coordinates) the
    // value goes as it is, to the decimals kept.
    double r = v;
    if (decimals() <= 4 && std::isfinite(v) && std::fabs(v) < 9e13)
        r = ArredondaCasas(Currency::fromDouble(v), decimals()).toDouble();
    QDoubleSpinBox::setValue(r);
}

double TCurrencyEdit::ConfirmaDigitado()
{
    if (QLineEdit* l = lineEdit(); l && l->text() != textFromValue(value())) {
        QString t = l->text();
        int pos = 0;
        // a text that is no value yet shows the value again, as on leaving
        setValue(validate(t, pos) == QValidator::Acceptable ? valueFromText(t) : value());
    }
    return value();
}

QString TCurrencyEdit::textFromValue(double v) const
{
    QString t = QString::number(v, 'f', decimals());
    const bool negativo = t.startsWith('-');
    if (negativo) t.remove(0, 1);
    const qsizetype ponto = t.indexOf('.');
    QString inteiros = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    while (fracao.size() > DecimaisMinimos() && fracao.endsWith('0')) fracao.chop(1);
    QString r = inteiros;
    if (!fracao.isEmpty()) r += ',' + fracao;
    // "-0,00" is plain zero
    if (negativo && r.contains(QRegularExpression("[1-9]"))) r.prepend('-');
    return r;
}

double TCurrencyEdit::valueFromText(const QString& t) const
{
    // the decimals past those kept rounded as money is (the value the field takes as it is left)
    const auto r = TextoDigitadoComCasas(t.toStdString(), decimals());
    return r ? QString::fromStdString(*r).toDouble() : 0;
}

QValidator::State TCurrencyEdit::validate(QString& t, int&) const
{
    const auto n = LeNumeroDigitado(t.toStdString());
    if (!n) return QValidator::Invalid;
    if (n->negativo && minimum() >= 0) return QValidator::Invalid;
    if (static_cast<int>(n->decimais.size()) > std::max(decimals(), kDecimaisDigitados)) return QValidator::Invalid;
    if (n->Vazio()) return QValidator::Intermediate;
    const auto c = TextoDigitadoComCasas(t.toStdString(), decimals());
    if (!c) return QValidator::Invalid;
    const double v = QString::fromStdString(*c).toDouble();
    // beyond the limit on the side the typing moves away from zero: no key makes it fit
    if ((v > maximum() && maximum() >= 0) || (v < minimum() && minimum() <= 0)) return QValidator::Invalid;
    if (v > maximum() || v < minimum()) return QValidator::Intermediate;
    return n->pontoNoFim ? QValidator::Intermediate : QValidator::Acceptable;
}

void TCurrencyEdit::fixup(QString& t) const
{
    // a thousands mark typed last stands for nothing
    while (t.endsWith('.')) t.chop(1);
}

namespace {
// The calendar of a date edit speaks Portuguese and, for a blank date (the
// minimum date, 30/12/1899), opens on the current month, choosing nothing.
// It is set up when the user first reaches for it (the popup is made then).
class CalendarioHoje : public QObject {
public:
    explicit CalendarioHoje(TDateEdit* data) : QObject(data), data_(data) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == data_ && !preparado_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
            preparado_ = true;
            if (auto* c = data_->calendarWidget()) {
                c->setLocale(data_->locale());
                c->installEventFilter(this);
            }
        } else if (o != data_ && e->type() == QEvent::Show && data_->Vazio()) {
            if (auto* c = qobject_cast<QCalendarWidget*>(o)) {
                const QDate hoje = QDate::currentDate();
                c->setCurrentPage(hoje.year(), hoje.month());
            }
        }
        return false;
    }

private:
    TDateEdit* data_;
    bool preparado_ = false;
};
} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("dd/MM/yyyy");
    setCalendarPopup(true);
    setMinimumDate(QDate(1899, 12, 30));
    setSpecialValueText(" ");
    setDate(minimumDate());
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installEventFilter(new CalendarioHoje(this));
}

namespace {

// The digits of a date or a time typed over its text from the cursor, as
// TDigitacaoPorPosicao says. The text is the edit's fixed-width display
// ("dd/MM/yyyy", "HH:mm:ss", "hh:mm"): its parts are its runs of digits.
// False when the key is neither a digit nor a separator, or when the edit
// is read-only (the edit's own handling then takes it, and refuses it).
bool DigitaPorPosicao(QDateTimeEdit& ed, QLineEdit* texto, QKeyEvent* e, TDigitacaoPorPosicao& st, bool vazio,
                      const std::function<void()>& inicio)
{
    if (ed.isReadOnly()) {
        st = {};
        return false;
    }
    const QString k = e->text();
    const bool semModificador = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool digito = semModificador && k.size() == 1 && k[0].isDigit();
    const bool separador = semModificador && k.size() == 1 && !k[0].isLetterOrNumber() && k[0].isPrint() && k[0] != ' ';
    if (!texto || (!digito && !separador)) {
        st = {};
        return false;
    }
    e->accept();
    auto limites = [](const QString& s, int pos, int& ini, int& fim) {
        ini = pos;
        while (ini > 0 && s[ini - 1].isDigit()) --ini;
        fim = pos;
        while (fim < s.size() && s[fim].isDigit()) ++fim;
    };
    // A part on its way ("38" before the "1" of 31) is not a date, and the
    // edit shows the last valid one meanwhile: the typing goes on over the
    // text as typed.
    auto atual = [&] {
        return st.proxima == texto->cursorPosition() && st.mostrado == texto->text() ? st.texto : texto->text();
    };
    auto aplica = [&](const QString& s, int cursor) {
        texto->setText(s);
        texto->setCursorPosition(cursor);
        st.proxima = texto->cursorPosition();
        st.texto = s;
        st.mostrado = texto->text();
    };
    if (separador) {
        if (vazio) return true;
        const QString s = atual();
        const int pos = texto->cursorPosition();
        if (st.avancou && pos == st.proxima) {
            st.avancou = false;   // the part was full and the cursor already moved on
            return true;
        }
        if (pos >= s.size() || !s[pos].isDigit()) {
            // between parts (or at the end): on to the next part, if any
            int p = pos;
            while (p < s.size() && !s[p].isDigit()) ++p;
            if (p < s.size()) aplica(s, p);
            st.digitados = 0;
            return true;
        }
        int ini = 0, fim = 0;
        limites(s, pos, ini, fim);
        QString novo = s;
        if (st.parte == ini && pos == st.proxima && st.digitados > 0 && st.digitados < fim - ini)
            novo.replace(ini, fim - ini, s.mid(ini, st.digitados).rightJustified(fim - ini, '0'));
        st = {};
        aplica(novo, fim < s.size() ? fim + 1 : fim);
        return true;
    }
    int pos = texto->cursorPosition();
    const bool tudo = texto->hasSelectedText() && texto->selectedText().size() >= texto->text().trimmed().size();
    if (vazio) {
        inicio();
        pos = 0;
        st = {};
    } else if (tudo) {
        pos = 0;
        st = {};
    } else if (texto->hasSelectedText()) {
        pos = texto->selectionStart();
        st = {};
    }
    QString s = vazio || tudo || texto->hasSelectedText() ? texto->text() : atual();
    while (pos < s.size() && !s[pos].isDigit()) ++pos;
    if (pos >= s.size()) return true;   // past the last digit: nothing to overwrite
    int ini = 0, fim = 0;
    limites(s, pos, ini, fim);
    if (st.parte != ini || st.proxima != pos) {
        st.parte = ini;
        st.digitados = 0;
    }
    s[pos] = k[0];
    ++st.digitados;
    int cursor = pos + 1;
    st.avancou = false;
    if (cursor == fim && fim < s.size()) {
        cursor = fim + 1;   // a full part: on past the separator
        st.avancou = true;
        st.parte = -1;
        st.digitados = 0;
    }
    aplica(s, cursor);
    return true;
}

} // namespace

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (!DigitaPorPosicao(*this, lineEdit(), e, digitacao_, Vazio(), [this] { setDate(QDate::currentDate()); }))
        QDateEdit::keyPressEvent(e);
}

TTimeEdit::TTimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat("HH:mm:ss");
    setSpecialValueText(" ");
    setTime(minimumTime());
}

// A blank time typed from its hour (the clock's time under the digits typed).
void TTimeEdit::keyPressEvent(QKeyEvent* e)
{
    if (!DigitaPorPosicao(*this, lineEdit(), e, digitacao_, Vazio(), [this] {
            const QTime agora = QTime::currentTime();
            setTime(QTime(agora.hour(), agora.minute(), agora.second()));
        }))
        QTimeEdit::keyPressEvent(e);
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), grupo_(new QButtonGroup(this)), lay_(new QVBoxLayout(this))
{
    grupo_->setExclusive(true);
}

void TRadioGroup::SetItems(const QStringList& itens)
{
    for (auto* b : grupo_->buttons()) {
        grupo_->removeButton(b);
        delete b;
    }
    int i = 0;
    for (const auto& t : itens) {
        auto* b = new QRadioButton(t, this);
        grupo_->addButton(b, i++);
        lay_->addWidget(b);
    }
}

QStringList TRadioGroup::Items() const
{
    QStringList r;
    for (auto* b : grupo_->buttons()) r << b->text();
    return r;
}

int TRadioGroup::ItemIndex() const { return grupo_->checkedId(); }

void TRadioGroup::SetItemIndex(int i)
{
    if (auto* b = grupo_->button(i)) {
        b->setChecked(true);
        return;
    }
    grupo_->setExclusive(false);
    for (auto* b : grupo_->buttons()) b->setChecked(false);
    grupo_->setExclusive(true);
}

TImagem::TImagem(QWidget* parent) : QLabel(parent) {}

bool TImagem::TemImagem() const { return !pixmap().isNull(); }

} // namespace trandor::client
