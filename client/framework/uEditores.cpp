#include "client/framework/uEditores.h"

#include "client/framework/MascaraEdicao.h"
#include "common/uFuncoes.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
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

QString TMaskEdit::EditText() const
{
    if (mascara_.empty() || ConverteMascara(mascara_).guardaLiterais) return text();
    return QString::fromStdString(RetiraMascara(text().toStdString())).trimmed();
}

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(2);
    setRange(-1e13, 1e13);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
}

QString TCurrencyEdit::textFromValue(double v) const
{
    return QString::number(v, 'f', decimals()).replace('.', ',');
}

double TCurrencyEdit::valueFromText(const QString& t) const
{
    QString s = t;
    s.remove(' ').remove('%').replace(',', '.');
    return s.toDouble();
}

QValidator::State TCurrencyEdit::validate(QString& t, int&) const
{
    QString s = t;
    s.remove(' ').remove('%');
    if (s.isEmpty() || s == "-") return QValidator::Intermediate;
    bool ok = false;
    QString(s).replace(',', '.').toDouble(&ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("dd/MM/yyyy");
    setCalendarPopup(true);
    setMinimumDate(QDate(1899, 12, 30));
    setSpecialValueText(" ");
    setDate(minimumDate());
}

TTimeEdit::TTimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat("HH:mm:ss");
    setSpecialValueText(" ");
    setTime(minimumTime());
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
