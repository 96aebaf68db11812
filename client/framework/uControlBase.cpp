/*
 * Carries values between dataset fields and the widgets that edit them. SetControl picks a control
 * mode from the widget's class and pTipoDado, and that mode decides how GetCtrlValue reads the
 * widget and SetCtrlValue fills it. WriteInControl runs from field to widget and WriteInField from
 * widget to field; the array functions do the same for a list of controls. pTipoDado has to be set
 * before SetControl, which consults it for combos, radio groups, tabs and images. The pON_Use
 * flags switch off the control, the reading and the writing separately, and null stands for
 * whatever could not be read.
 */
#include "client/framework/uControlBase.h"

#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace trandor::client {

namespace pd = platform::dataset;

// Whole reals lose their decimals, so 3.0 is "3" and 2.5 is "2,5"; the 1e15 limit keeps the
// integer conversion exact. Money takes four decimals only when the last two are not zero: 7,45
// keeps two, 7,455 needs four.
std::string ValorParaTexto(const Valor& v)
{
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, int64_t>) return std::to_string(x);
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>) {
                if (std::floor(x) == x && std::fabs(x) < 1e15) return std::to_string(static_cast<int64_t>(x));
                return QString::number(x, 'g', 15).replace('.', ',').toStdString();
            } else if constexpr (std::is_same_v<T, Currency>) return x.format(x.raw() % 100 == 0 ? 2 : 4);
            else if constexpr (std::is_same_v<T, Date>) return x.formatBr();
            else if constexpr (std::is_same_v<T, Time>) return x.format();
            else return x.formatBr();
        },
        v);
}

bool ValorNulo(const Valor& v) { return std::holds_alternative<std::monostate>(v); }

// Reals and money round to the nearest integer, halves away from zero, so 2.5 gives 3. True counts
// as -1. On a false return out is left untouched, which lets callers preset their default.
bool ValorParaInteiro(const Valor& v, int64_t& out)
{
    if (auto* i = std::get_if<int64_t>(&v)) { out = *i; return true; }
    if (auto* d = std::get_if<double>(&v)) { out = static_cast<int64_t>(std::llround(*d)); return true; }
    if (auto* c = std::get_if<Currency>(&v)) { out = static_cast<int64_t>(std::llround(c->toDouble())); return true; }
    if (auto* b = std::get_if<bool>(&v)) { out = *b ? -1 : 0; return true; }
    if (auto* s = std::get_if<std::string>(&v)) {
        bool ok = false;
        qlonglong n = QString::fromStdString(*s).trimmed().toLongLong(&ok);
        if (ok) { out = n; return true; }
        auto c = Currency::parse(*s);
        // Money text counts as an integer only without a fraction: "5,00" gives 5, while "5,50" is
        // refused and not rounded.
        if (c && c->raw() % Currency::kScale == 0) { out = c->raw() / Currency::kScale; return true; }
        return false;
    }
    if (auto* d = std::get_if<Date>(&v)) { out = d->serial(); return true; }
    return false;
}

namespace {

// Dates come out as day serials. Text is tried as an amount with a comma, then with a dot, then as
// a Brazilian date. out keeps the caller's value when nothing fits, as with null, booleans and
// plain times.
bool ValorParaDouble(const Valor& v, double& out)
{
    if (auto* d = std::get_if<double>(&v)) { out = *d; return true; }
    if (auto* c = std::get_if<Currency>(&v)) { out = c->toDouble(); return true; }
    if (auto* i = std::get_if<int64_t>(&v)) { out = static_cast<double>(*i); return true; }
    if (auto* dt = std::get_if<Date>(&v)) { out = static_cast<double>(dt->serial()); return true; }
    if (auto* t = std::get_if<DateTime>(&v)) { out = t->serial(); return true; }
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto c = Currency::parse(*s)) { out = c->toDouble(); return true; }
        if (auto c = Currency::parseDot(*s)) { out = c->toDouble(); return true; }
        if (auto d = Date::parseBr(*s)) { out = static_cast<double>(d->serial()); return true; }
    }
    return false;
}

// Phone editors are known by their object name alone, so renaming one of these widgets changes how
// it is padded and displayed.
bool editorFone(const QWidget* w)
{
    const QString n = w->objectName();
    return n == "edFone" || n == "edFone1" || n == "edFone2" || n == "edFax";
}

QString semMascara(const QString& t) { return QString::fromStdString(RetiraMascara(t.toStdString())); }

QDate paraQDate(const Date& d) { return QDate(d.year, d.month, d.day); }

// The drop-down frame that holds a combo box (the combo sits on the frame's panel).
TfFrComboDataset* frameDoCombo(const QWidget* combo)
{
    // The frame sits two levels above the combo. Null for any other parent is what lets SetControl
    // tell a lookup combo from a plain one.
    QWidget* painel = combo->parentWidget();
    return qobject_cast<TfFrComboDataset*>(painel ? painel->parentWidget() : nullptr);
}

} // namespace

TControlBase::TControlBase(pd::Dataset* ds) : FDataset(ds) {}

// The array receives a bare pointer and does not own the object, so this control must live as long
// as the array is used.
TControlBase::TControlBase(pd::Dataset* ds, std::vector<TControlBase*>& aBase) : TControlBase(ds)
{
    AdicionaControlBase(aBase, this);
}

// Falls back to the edited field when no return field is named; a name made of blanks counts as
// none.
std::string TControlBase::FieldExibicao() const
{
    return QString::fromStdString(FFieldRetorno).trimmed().isEmpty() ? FFieldName : FFieldRetorno;
}

// The order of the tests matters. A mask edit also answers as a QLineEdit in the read and write
// code, so testing QLineEdit first would give it cmEd_Padrao1 and its literals would no longer be
// stripped. Some branches assign nothing, and there the mode set earlier stays.
void TControlBase::SetControl(QWidget* v)
{
    pControl = v;
    if (!v) {
        pControlMode = cmNone;
        return;
    }
    if (qobject_cast<TfFrComboDataset*>(v)) pControlMode = cmFrComboDataSet;
    else if (qobject_cast<TfFrEditCombo*>(v)) pControlMode = cmFrEditComboQuorvel;
    else if (qobject_cast<TfFrLayoutCtrl*>(v)) { /* other frames: unchanged */ }
    else if (qobject_cast<TImagem*>(v)) pControlMode = pTipoDado == tdBlob ? cmImage : pControlMode;
    else if (qobject_cast<QLabel*>(v)) pControlMode = cmLabel;
    else if (qobject_cast<TMaskEdit*>(v)) pControlMode = cmEd_Padrao2;
    else if (qobject_cast<QLineEdit*>(v)) pControlMode = cmEd_Padrao1;
    else if (qobject_cast<QSpinBox*>(v)) pControlMode = cmSpinEdit1;
    else if (qobject_cast<TCurrencyEdit*>(v)) pControlMode = cmEd_Currency1;
    else if (qobject_cast<TDateEdit*>(v)) pControlMode = cmEd_Date1;
    else if (qobject_cast<TTimeEdit*>(v)) pControlMode = cmEd_Time1;
    else if (qobject_cast<QCheckBox*>(v)) pControlMode = cmCheckB_Padrao1;
    else if (qobject_cast<QComboBox*>(v)) {
        // The surroundings decide before the data kind: a combo in a lookup frame yields the
        // frame's value, and one in the person frame a type letter. Otherwise an integer kind
        // stores the position and a text kind the caption; other kinds keep the earlier mode.
        if (frameDoCombo(v))
            pControlMode = cmCb_DataSet;
        else if (qobject_cast<TfFrPessoa_J_F*>(v->window() == v ? nullptr : v->parentWidget()))
            pControlMode = cmCb_TipoPessoa;
        else if (pTipoDado == tdInteiro) pControlMode = cmCb_Padrao1;
        else if (pTipoDado == tdTexto) pControlMode = cmCb_Padrao2;
    } else if (qobject_cast<TRadioGroup*>(v)) {
        if (pTipoDado == tdInteiro) pControlMode = cmRg_Padrao1;
        else if (pTipoDado == tdTexto) pControlMode = cmRg_Padrao2;
    } else if (qobject_cast<QTextEdit*>(v)) pControlMode = cmRichText;
    else if (qobject_cast<QPlainTextEdit*>(v)) pControlMode = cmMM_Padrao1;
    else if (qobject_cast<QTabWidget*>(v)) {
        if (pTipoDado == tdInteiro) pControlMode = cmPgCtrl_Padrao1;
    } else pControlMode = cmNone;
}

// Makes the same widget the control as well, so a control that differs from its layout item must
// be set after this call.
void TControlBase::SetLayoutItem(QWidget* v)
{
    pLayoutItem = v;
    SetControl(v);
}

// Overrides the mode that SetControl deduced, so it belongs after SetControl, which may choose
// again. The mask edit's display flags are set here too, and that needs the control to be in place
// already.
void TControlBase::SetCtrlMode(TControlMode v)
{
    pControlMode = v;
    if (!pON_UseCtrl || !pControl) return;
    if (auto* m = qobject_cast<TMaskEdit*>(pControl.data())) {
        if (v == cmEd_Padrao2) {
            if (editorFone(m)) m->UseDisplayFormatWhenEditing = true;
            else m->AlwaysShowBlanksAndLiterals = true;
        } else if (v == cmEd_Padrao3) {
            m->UseDisplayFormatWhenEditing = true;
            m->AlwaysShowBlanksAndLiterals = true;
        }
    }
}

// Gives null when the control is missing or switched off, when the widget does not fit the mode,
// or when reading throws. WriteInField passes that null on, and the field is cleared.
Valor TControlBase::GetCtrlValue() const
{
    if (!pON_UseCtrl || !pControl) return {};
    QWidget* w = pControl;
    try {
        auto texto = [](const QString& s) -> Valor { return s.toStdString(); };
        switch (pControlMode) {
        case cmEd_Date1_Txt:
        case cmEd_Time1_Txt:
            // A date or time as its edit shows it; a blank one is no value.
            if (auto* d = qobject_cast<TDateEdit*>(w)) return d->Vazio() ? Valor{} : texto(d->text());
            if (auto* t = qobject_cast<TTimeEdit*>(w)) return t->Vazio() ? Valor{} : texto(t->text());
            if (auto* d = qobject_cast<QDateTimeEdit*>(w)) return texto(d->text());
            // A widget that is none of the date or time classes is read by its text, like a plain
            // editor.
            [[fallthrough]];
        case cmEd_Padrao1:
        case cmCb_UF:
            if (auto* e = qobject_cast<QLineEdit*>(w)) return texto(e->text());
            if (auto* c = qobject_cast<QComboBox*>(w)) return texto(c->currentText());
            return {};
        case cmEd_Padrao2:
            // The mask's literals are stripped, so the field receives the bare characters.
            if (auto* m = qobject_cast<TMaskEdit*>(w); m && !m->EditMask().empty()) return texto(semMascara(m->EditText()));
            if (auto* e = qobject_cast<QLineEdit*>(w)) return texto(semMascara(e->text()));
            return {};
        case cmEd_Padrao3:
            if (auto* e = qobject_cast<QLineEdit*>(w)) return texto(e->displayText());
            return {};
        case cmLabel:
            if (auto* l = qobject_cast<QLabel*>(w)) return texto(l->text());
            return {};
        case cmEd_Senha1:
            // The field holds the converted form; SetCtrlValue applies Desconverte on the way
            // back.
            if (auto* e = qobject_cast<QLineEdit*>(w)) return Converte(e->text().toStdString());
            return {};
        case cmEd_Currency1:
            // what is still being typed counts as typed, rounded as the field shows it on leaving
            if (auto* c = qobject_cast<TCurrencyEdit*>(w)) return c->ConfirmaDigitado();
            if (auto* c = qobject_cast<QDoubleSpinBox*>(w)) return c->value();
            return {};
        case cmEd_Date1:
            if (auto* d = qobject_cast<TDateEdit*>(w)) {
                // A blank date is 0, not null: SetFieldValue clears a date field on it, while a
                // number field receives 0.
                if (d->Vazio()) return int64_t{0};
                QDate q = d->date();
                return Date{q.year(), q.month(), q.day()};
            }
            return {};
        case cmEd_Time1:
            if (auto* t = qobject_cast<QTimeEdit*>(w)) {
                QTime q = t->time();
                return Time{q.hour(), q.minute(), q.second(), 0};
            }
            return {};
        case cmCheckB_Padrao1:
            if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
            return {};
        case cmCheckB_Boolean:
            if (auto* c = qobject_cast<QCheckBox*>(w)) return std::string(c->isChecked() ? "S" : "N");
            return {};
        case cmCb_Padrao1:
        case cmCb_Padrao2:
        case cmCb_Padrao3:
        case cmCb_Padrao4:
        case cmCb_TipoPessoa:
        case cmCb_TipoCondicao:
        case cmCb_TipoAgeCobr: {
            auto* c = qobject_cast<QComboBox*>(w);
            if (!c) return {};
            int i = c->currentIndex();
            switch (pControlMode) {
            // Positions are stored from 1, so the first item gives 1 and no selection gives 0.
            // cmCb_Padrao4 stores the bare index instead, with -1 for no selection.
            case cmCb_Padrao1: return int64_t{i + 1};
            case cmCb_Padrao2: return i < 0 ? Valor{} : texto(c->currentText());
            case cmCb_Padrao3: return std::string(i == 0 ? "S" : i == 1 ? "N" : "");
            case cmCb_Padrao4: return int64_t{i};
            case cmCb_TipoPessoa: return std::string(i == 0 ? "J" : i == 1 ? "F" : "");
            case cmCb_TipoCondicao: return std::string(i == 0 ? "V" : i == 1 ? "P" : "");
            // This is cmCb_TipoAgeCobr, whose first item stands for no letter; items 1, 2 and 3
            // give B, C and E.
            default: return std::string(i == 1 ? "B" : i == 2 ? "C" : i == 3 ? "E" : "");
            }
        }
        case cmCb_DataSet:
            if (auto* fr = frameDoCombo(w))
                return fr->GetValor();
            return {};
        case cmCb_DataSet_Txt:
            if (auto* fr = frameDoCombo(w))
                return fr->GetValor_Texto();
            return {};
        case cmRg_Padrao1:
        case cmRg_Padrao2:
        case cmRg_Padrao3:
        case cmRg_Padrao4:
        case cmRg_Padrao5: {
            auto* r = qobject_cast<TRadioGroup*>(w);
            if (!r) return {};
            int i = r->ItemIndex();
            switch (pControlMode) {
            case cmRg_Padrao1: return int64_t{i + 1};
            case cmRg_Padrao2: return i < 0 ? Valor{} : texto(r->Items().value(i));
            case cmRg_Padrao3: return std::string(i == 0 ? "S" : i == 1 ? "N" : "");
            // With nothing selected the index is -1, and value() answers it with an empty text.
            case cmRg_Padrao4: return texto(r->Items().value(i).trimmed());
            // cmRg_Padrao5 has the reverse order of cmRg_Padrao3: its first item is "N".
            default: return std::string(i == 0 ? "N" : i == 1 ? "S" : "");
            }
        }
        case cmMM_Padrao1:
            if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return texto(m->toPlainText());
            return {};
        case cmRichText:
            if (auto* m = qobject_cast<QTextEdit*>(w)) return texto(m->toPlainText());
            return {};
        case cmPgCtrl_Padrao1:
            if (auto* t = qobject_cast<QTabWidget*>(w)) return int64_t{t->currentIndex() + 1};
            return {};
        case cmSpinEdit1:
            if (auto* s = qobject_cast<QSpinBox*>(w)) return int64_t{s->value()};
            return {};
        case cmFrComboDataSet:
            if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) return fr->GetValor();
            return {};
        case cmFrComboDataSet_Txt:
            if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) return fr->GetValor_Texto();
            return {};
        case cmFrEditComboQuorvel:
            if (auto* fr = qobject_cast<TfFrEditCombo*>(w)) return int64_t{fr->GetValorToInteger()};
            return {};
        default: return {};
        }
    } catch (...) {
        return {};
    }
}

// The text and integer forms of v are worked out once, and each mode picks the one it needs. Null
// arrives as an empty text with temN false, which most modes show as blank or unselected.
void TControlBase::SetCtrlValue(const Valor& v)
{
    if (!pON_UseCtrl || !pControl) return;
    QWidget* w = pControl;
    const QString t = QString::fromStdString(ValorParaTexto(v));
    int64_t n = 0;
    const bool temN = ValorParaInteiro(v, n);
    // An index outside the list selects nothing, so a stored number with no matching item does not
    // leave the previous record's choice on screen.
    auto item = [&](QComboBox* c, int i) { c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1); };
    switch (pControlMode) {
    case cmEd_Padrao1:
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t.trimmed());
        break;
    case cmEd_Padrao2:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            QString s = t.trimmed();
            // Phones of up to ten characters are padded on the right to eleven, so a ten-digit
            // number gets one trailing space.
            if (editorFone(w) && s.size() <= 10) s = s.leftJustified(11, ' ');
            e->setText(s);
            if (auto* m = qobject_cast<TMaskEdit*>(w)) {
                if (editorFone(w)) m->UseDisplayFormatWhenEditing = true;
                else m->AlwaysShowBlanksAndLiterals = true;
            }
        }
        break;
    case cmEd_Padrao3:
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
        break;
    case cmLabel:
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
        break;
    case cmEd_Senha1:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            try {
                // A stored text that Desconverte rejects by throwing leaves the editor empty.
                e->setText(QString::fromStdString(Desconverte(t.toStdString())));
            } catch (...) {
                e->clear();
            }
        }
        break;
    case cmEd_Currency1:
        if (auto* c = qobject_cast<QDoubleSpinBox*>(w)) {
            // d starts at 0, so null or text that is no number shows as zero.
            double d = 0;
            ValorParaDouble(v, d);
            if (auto* m = qobject_cast<TCurrencyEdit*>(w)) m->setValue(d);
            else c->setValue(d);
        }
        break;
    case cmEd_Date1:
        if (auto* d = qobject_cast<TDateEdit*>(w)) {
            double s = 0;
            // Null, zero and negative serials show a blank date; a time of day in the fraction is
            // cut off.
            if (ValorParaDouble(v, s) && s > 0) d->setDate(paraQDate(Date::fromSerial(static_cast<int64_t>(s))));
            else d->Limpar();
        }
        break;
    case cmEd_Time1:
        if (auto* te = qobject_cast<TTimeEdit*>(w)) {
            std::optional<Time> tm;
            if (auto* x = std::get_if<Time>(&v)) tm = *x;
            else if (auto* x = std::get_if<DateTime>(&v)) tm = x->time;
            else tm = Time::parse(t.toStdString());
            // Midnight cannot be told from a time left blank here, so 00:00:00 shows as blank.
            if (tm && (tm->hour || tm->minute || tm->second)) te->setTime(QTime(tm->hour, tm->minute, tm->second));
            else te->Limpar();
        }
        break;
    case cmCheckB_Padrao1:
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // A real boolean decides first, then any nonzero number, and only then the texts "S",
            // "T" and "true". The text "1" is already caught as a number.
            bool b = false;
            if (auto* x = std::get_if<bool>(&v)) b = *x;
            else if (temN) b = n != 0;
            else b = t == "S" || t == "T" || t.compare("true", Qt::CaseInsensitive) == 0;
            c->setChecked(b);
        }
        break;
    case cmCheckB_Boolean:
        if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(t == "S");
        break;
    case cmCb_Padrao1:
        // Undoes the shift made on reading: a stored 3 selects item 2, and null selects nothing.
        if (auto* c = qobject_cast<QComboBox*>(w)) item(c, temN ? static_cast<int>(n) - 1 : -1);
        break;
    case cmCb_Padrao2:
        // The caption must match exactly, case included; otherwise findText gives -1 and nothing
        // stays selected.
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
        break;
    case cmCb_Padrao3:
        if (auto* c = qobject_cast<QComboBox*>(w)) item(c, t == "S" ? 0 : t == "N" ? 1 : -1);
        break;
    case cmCb_Padrao4:
        if (auto* c = qobject_cast<QComboBox*>(w)) item(c, temN ? static_cast<int>(n) : -1);
        break;
    case cmCb_TipoPessoa:
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A value other than "J" or "F", null included, leaves the selection as it was.
            if (t == "J") c->setCurrentIndex(0);
            else if (t == "F") c->setCurrentIndex(1);
        }
        break;
    case cmCb_TipoCondicao:
        // Whatever is not "V" selects the second item, null included.
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(t == "V" ? 0 : 1);
        break;
    case cmCb_TipoAgeCobr:
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (t.isEmpty()) c->setCurrentIndex(0);
            else if (t == "B") c->setCurrentIndex(1);
            else if (t == "C") c->setCurrentIndex(2);
            else if (t == "E") c->setCurrentIndex(3);
        }
        break;
    case cmCb_DataSet:
        if (auto* fr = frameDoCombo(w))
            fr->SetValor(v);
        break;
    case cmCb_DataSet_Txt:
        if (auto* fr = frameDoCombo(w))
            fr->SetIndexByCaption(t.toStdString());
        break;
    case cmRg_Padrao1:
        if (auto* r = qobject_cast<TRadioGroup*>(w)) r->SetItemIndex(temN ? static_cast<int>(n) - 1 : -1);
        break;
    case cmRg_Padrao3:
        if (auto* r = qobject_cast<TRadioGroup*>(w)) r->SetItemIndex(t == "S" ? 0 : t == "N" ? 1 : -1);
        break;
    case cmRg_Padrao5:
        if (auto* r = qobject_cast<TRadioGroup*>(w)) r->SetItemIndex(t == "N" ? 0 : t == "S" ? 1 : -1);
        break;
    case cmMM_Padrao1:
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(t);
        break;
    case cmRichText:
        if (auto* m = qobject_cast<QTextEdit*>(w)) m->setPlainText(t);
        break;
    case cmPgCtrl_Padrao1:
        // A stored 2 opens the second tab, index 1; without a number the first tab opens.
        if (auto* tw = qobject_cast<QTabWidget*>(w)) tw->setCurrentIndex(temN ? static_cast<int>(n) - 1 : 0);
        break;
    case cmSpinEdit1:
        // Null shows as 0, and QSpinBox pulls a value outside its range to the nearest limit.
        if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(temN ? static_cast<int>(n) : 0);
        break;
    case cmFrComboDataSet:
        if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) fr->SetValor(v);
        break;
    case cmFrComboDataSet_Txt:
        if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) fr->SetIndexByCaption(t.toStdString());
        break;
    case cmFrEditComboQuorvel:
        if (auto* fr = qobject_cast<TfFrEditCombo*>(w)) fr->SetValor(t.toStdString());
        break;
    case cmImage:
        if (auto* i = qobject_cast<TImagem*>(w)) i->Limpar();
        break;
    default: break;
    }
}

// A missing dataset, an unknown field and reading switched off all look the same as a null field
// to the caller.
Valor TControlBase::GetFieldValue() const
{
    if (!pON_UseRead || !FDataset) return {};
    auto* f = FDataset->findField(FFieldName);
    if (!f) return {};
    return f->value();
}

// Fits the value to the field's kind before storing it. An unknown field name is passed over
// silently, so a misspelt name shows up only as a value that never arrives.
void TControlBase::SetFieldValue(const Valor& v)
{
    if (!pON_UseWrite || !FDataset) return;
    auto* f = FDataset->findField(FFieldName);
    if (!f) return;
    if (ValorNulo(v)) {
        f->clear();
        return;
    }
    // Texts typed into an editor go to number and date fields by their meaning.
    if (auto* s = std::get_if<std::string>(&v)) {
        // Text fields take the text as typed, even empty. For the other kinds a blank text has no
        // number or date in it, so the field is cleared.
        switch (f->kind()) {
        case pd::FieldKind::String:
        case pd::FieldKind::Blob:
        case pd::FieldKind::Graphic: f->setString(*s); return;
        default:
            if (QString::fromStdString(*s).trimmed().isEmpty()) {
                f->clear();
                return;
            }
            f->setString(*s);
            return;
        }
    }
    if (auto* d = std::get_if<double>(&v)) {
        // Money goes in as Currency rather than as a binary real.
        if (f->kind() == pd::FieldKind::Money || f->kind() == pd::FieldKind::Bcd) {
            f->setCurrency(Currency::fromDouble(*d));
            return;
        }
    }
    if (auto* i = std::get_if<int64_t>(&v)) {
        // 0 is what a blank date edit yields, and storing it would leave day 0 in the field
        // instead of null.
        if ((f->kind() == pd::FieldKind::Date || f->kind() == pd::FieldKind::DateTime) && *i == 0) {
            f->clear();
            return;
        }
    }
    f->setValue(v);
}

// With pON_UseRead off the field reads as null, so the control is filled with the null value
// rather than left alone.
void TControlBase::WriteInControl()
{
    if (pON_UseCtrl && pControl) SetCtrlValue(GetFieldValue());
}

// With pON_UseCtrl off the control reads as null, so the field is cleared; turn off pON_UseWrite
// to keep a field unchanged.
void TControlBase::WriteInField()
{
    if (pON_UseWrite && pControl) SetFieldValue(GetCtrlValue());
}

// Clears the field and leaves the control's content alone, though a control must still be set.
void TControlBase::WriteNullInField()
{
    if (pON_UseWrite && pControl) SetFieldValue(Valor{});
}

// Does the work of EnableControl and DisableControl. Frames have their parts switched one by one,
// and an error along the way is swallowed, so some parts may already have changed.
void TControlBase::habilita(bool on)
{
    if (!pControl) return;
    try {
        // The layout item is switched along with its control when the two are different widgets.
        if (pLayoutItem && pLayoutItem != pControl) pLayoutItem->setEnabled(on);
        QWidget* w = pControl;
        switch (pControlMode) {
        case cmEd_Date1_Txt:
        case cmEd_Time1_Txt:
        case cmEd_Telefone:
        case cmCb_Municipio:
        case cmPgCtrl_Padrao1:
        case cmSpinEdit1:
        case cmImage:
            // These modes act on the layout item alone; without one nothing changes.
            if (pLayoutItem) pLayoutItem->setEnabled(on);
            break;
        case cmCb_DataSet:
            if (auto* fr = frameDoCombo(w)) {
                fr->cbDataSet->setEnabled(on);
                fr->BtProcura->setEnabled(on);
                fr->BtEdicao->setEnabled(on);
            }
            break;
        case cmCb_DataSet_Txt:
            // Switches the whole panel around the combo, which takes everything else on it along.
            if (w->parentWidget()) w->parentWidget()->setEnabled(on);
            break;
        case cmFrComboDataSet:
        case cmFrComboDataSet_Txt:
            if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) {
                fr->cbDataSet->setEnabled(on);
                fr->BtProcura->setEnabled(on);
                fr->BtEdicao->setEnabled(on);
                fr->SetHabilitado(on);
            }
            break;
        case cmFrEditComboQuorvel:
            if (auto* fr = qobject_cast<TfFrEditCombo*>(w)) {
                fr->EdCombo->setEnabled(on);
                fr->BtProcura->setEnabled(on);
                fr->BtEdicao->setEnabled(on);
                fr->SetHabilitado(on);
            }
            break;
        default: w->setEnabled(on);
        }
    } catch (...) {
    }
}

void TControlBase::EnableControl() { habilita(true); }
void TControlBase::DisableControl() { habilita(false); }

// A disabled control is passed over. For frames the focus goes to the inner combo or edit, where
// the user types.
void TControlBase::SetFocusInCtrl()
{
    if (!pControl || !pControl->isEnabled()) return;
    QWidget* w = pControl;
    if (pControlMode == cmFrComboDataSet || pControlMode == cmFrComboDataSet_Txt) {
        if (auto* fr = qobject_cast<TfFrComboDataset*>(w)) w = fr->cbDataSet;
    } else if (pControlMode == cmFrEditComboQuorvel) {
        if (auto* fr = qobject_cast<TfFrEditCombo*>(w)) w = fr->EdCombo;
    }
    w->setFocus(Qt::OtherFocusReason);
}

// True only in image mode with a picture loaded, so the mode must be cmImage before the question
// makes sense.
bool TControlBase::ImagemInformada() const
{
    if (pControlMode != cmImage) return false;
    auto* i = qobject_cast<TImagem*>(pControl.data());
    return i && i->TemImagem();
}

// 0 also stands for a value that cannot be read as an integer, so callers cannot tell a blank
// control from a typed 0.
int TControlBase::CtrlValueToInt() const
{
    int64_t n = 0;
    return ValorParaInteiro(GetCtrlValue(), n) ? static_cast<int>(n) : 0;
}
std::string TControlBase::CtrlValueToStr() const { return ValorParaTexto(GetCtrlValue()); }
double TControlBase::CtrlValueToCur() const
{
    double d = 0;
    return ValorParaDouble(GetCtrlValue(), d) ? d : 0;
}
// The result is a day serial, with 0 for a blank date.
double TControlBase::CtrlValueToDate() const
{
    double d = 0;
    return ValorParaDouble(GetCtrlValue(), d) ? d : 0;
}
// A time becomes a fraction of a day: 06:00:00 is 21600 / 86400 = 0.25. A date with time gives its
// whole serial, days included.
double TControlBase::CtrlValueToTime() const
{
    Valor v = GetCtrlValue();
    if (auto* t = std::get_if<Time>(&v)) return (t->hour * 3600 + t->minute * 60 + t->second) / 86400.0;
    if (auto* dt = std::get_if<DateTime>(&v)) return dt->serial();
    return 0;
}
int TControlBase::FieldValueToInt() const
{
    int64_t n = 0;
    return ValorParaInteiro(GetFieldValue(), n) ? static_cast<int>(n) : 0;
}
std::string TControlBase::FieldValueToStr() const { return ValorParaTexto(GetFieldValue()); }
double TControlBase::FieldValueToCur() const
{
    double d = 0;
    return ValorParaDouble(GetFieldValue(), d) ? d : 0;
}

TControlBaseTipoPessoa::TControlBaseTipoPessoa(pd::Dataset* ds) : TControlBase(ds) { pControlMode = cmCb_TipoPessoa; }

// The two document controls start with the dataset alone and are not put in aBase, so array passes
// reach them only through this object. Their field names and widgets have to be set before the
// first pass.
TControlBaseTipoPessoa::TControlBaseTipoPessoa(pd::Dataset* ds, std::vector<TControlBase*>& aBase)
    : TControlBaseTipoPessoa(ds)
{
    AdicionaControlBase(aBase, this);
    FCPF = std::make_unique<TControlBase>(ds);
    FCNPJ = std::make_unique<TControlBase>(ds);
}

// The stored type picks which document is shown; the other document's control is not touched.
void TControlBaseTipoPessoa::WriteInControl()
{
    TControlBase::WriteInControl();
    std::string t = FieldValueToStr();
    if (t == "F" && FCPF) FCPF->WriteInControl();
    else if (t == "J" && FCNPJ) FCNPJ->WriteInControl();
}

void TControlBaseTipoPessoa::WriteInField()
{
    // The type goes into the field first because the next step reads it back from there, not from
    // the combo. If it cannot be read, as with pON_UseRead off, both documents are cleared.
    TControlBase::WriteInField();
    std::string t = FieldValueToStr();
    if (!FCPF || !FCNPJ) return;
    if (t == "F") {
        // The other document is emptied so that a record changed from company to person does not
        // keep its old CNPJ.
        FCNPJ->SetFieldValue({});
        FCPF->WriteInField();
    } else if (t == "J") {
        FCNPJ->WriteInField();
        FCPF->SetFieldValue({});
    } else {
        FCNPJ->SetFieldValue({});
        FCPF->SetFieldValue({});
    }
}

// Null and controls already listed are skipped, so a control is written once per pass, in the
// order of adding. Limpar empties the list first, even when c is null.
void AdicionaControlBase(std::vector<TControlBase*>& a, TControlBase* c, bool Limpar)
{
    if (Limpar) a.clear();
    if (c && std::find(a.begin(), a.end(), c) == a.end()) a.push_back(c);
}

// The first exception ends the pass: earlier controls are already filled, later ones keep their
// old content, and the caller learns it only from the false result.
bool WriteInControlArray(const std::vector<TControlBase*>& a)
{
    try {
        for (auto* c : a) c->WriteInControl();
        return true;
    } catch (...) {
        return false;
    }
}

// False can mean a half-written record, since fields set before the failure are not restored.
// Callers need to check the result before they save.
bool WriteInFieldArray(const std::vector<TControlBase*>& a)
{
    try {
        for (auto* c : a) c->WriteInField();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace trandor::client
