// The editors of the edit screens, where a plain Qt widget does not say
// enough for the field bindings: the mask edit (masks in the system's own
// notation), the currency edit, date and time edits that can be empty, the
// radio group and the picture. Plain QLineEdit, QSpinBox, QCheckBox,
// QComboBox, QPlainTextEdit (memo), QTextEdit (rich text), QTabWidget and
// QLabel serve as they are.
#pragma once
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <algorithm>
#include <string>
#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace trandor::client {

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);
    // A mask in the system's notation ("00\.000\-000;0;_"); empty: no mask.
    void SetEditMask(const std::string& mascara);
    const std::string& EditMask() const { return mascara_; }
    // The text without the mask's literals and blanks (what the field keeps).
    QString EditText() const;
    // Another mask and value while the user types (the phone masks follow
    // the digits typed): the cursor stays after the same characters typed.
    void TrocaMascara(const std::string& mascara, const QString& valor);
    bool UseDisplayFormatWhenEditing = false;
    bool AlwaysShowBlanksAndLiterals = false;

protected:
    // A click past what was typed (or anywhere in an empty field) puts the
    // cursor right after the last character typed, so typing fills the mask
    // from there instead of from the blank the click hit.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // A mask changed by the key typed keeps the cursor after the characters
    // typed once the key is done (the line edit moves it back otherwise).
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Positions of the text that take a typed character (not literals).
    std::vector<bool> entradas() const;
    int digitadosAntes(int posicao) const;
    int posicaoAposDigitados(int n) const;
    void cursorNoFimDoDigitado();
    std::string mascara_;
    bool trocouNaTecla_ = false;   // TrocaMascara ran while a key was typed
};

// A phone number: 10 digits show as "(11) 9876-5123", 11 (a mobile) as
// "(11) 98765-1234"; the mask follows the digits as they are typed, pasted
// or loaded, and the field keeps the digits only (EditText).
class TFoneEdit : public TMaskEdit {
    Q_OBJECT
public:
    explicit TFoneEdit(QWidget* parent = nullptr);
    static constexpr const char* kMascara10 = "!(99) 9999-99999;0; ";   // room for the 11th digit typed
    static constexpr const char* kMascara11 = "!(99) 99999-9999;0; ";

private:
    void ajustaMascara();
};

// A number (money, percent, quantity) typed the Brazilian way, no spin
// buttons: the comma is the decimal point and dots only mark thousands
// ("2.000,00", "1.234.567,89", "0,5"; LeNumeroDigitado), typed or pasted.
// It keeps decimals() decimals (what its column holds). More may be typed:
// they stay on the screen while the clerk types and, as the field is left
// (Tab, Enter, a click elsewhere, the screen's save), the value is rounded
// to those the column holds as money is rounded (half away from zero:
// "7,455" with two gives 7,46) and shown so; no digit typed is dropped
// unseen. A value the program puts in (setValue) is rounded the same way,
// never by its binary form (22,365 gives 22,37). It shows the value as the
// grids and labels show money, with at least DecimaisMinimos() decimals
// ("2000,00", "6,159").
class TCurrencyEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);
    // Decimals typed at most (those past decimals() are rounded on leaving).
    static constexpr int kDecimaisDigitados = 12;
    QString textFromValue(double v) const override;
    double valueFromText(const QString& t) const override;
    QValidator::State validate(QString& t, int& pos) const override;
    void fixup(QString& t) const override;
    // Decimals kept and decimals always shown (-1: as many as kept).
    void SetDecimais(int mantidos, int mostrados = -1);
    int DecimaisMinimos() const { return mostrados_ < 0 ? decimals() : std::min(mostrados_, decimals()); }
    // Rounded to the decimals kept by the money rule (hides QDoubleSpinBox::setValue).
    void setValue(double v);
    // Takes what is typed as the value now, rounded and shown as when the
    // field is left (a save started while the clerk is still in it); the value.
    double ConfirmaDigitado();

private:
    int mostrados_ = -1;
};

// How digits typed into a date or a time land: as in a masked field, each
// digit overwrites the one at the cursor and the cursor moves on, over the
// separators, so typing from anywhere keeps every digit typed ("05012027"
// after Home gives 05/01/2027). A whole selection, or the empty field, is
// typed from its first part; a separator typed after a part typed short
// fills it with zeros on the left ("5/1/2027") and moves to the next part;
// one typed right after a full part is passed over.
struct TDigitacaoPorPosicao {
    int parte = -1;      // where the part being typed starts
    int digitados = 0;   // digits typed into it so far
    int proxima = -1;    // where the last key left the cursor
    bool avancou = false;   // the last digit filled its part and moved on
    QString texto;          // the text as typed (a part on its way may not be a date yet)
    QString mostrado;       // what the edit showed then (another value since: typed anew)
};

// A date that may be blank (the minimum date shows as empty), typed as
// TDigitacaoPorPosicao says.
class TDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);
    bool Vazio() const { return date() == minimumDate(); }
    void Limpar() { setDate(minimumDate()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDigitacaoPorPosicao digitacao_;
};

// A time of day that may be blank (midnight shows as empty), typed as
// TDigitacaoPorPosicao says.
class TTimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget* parent = nullptr);
    bool Vazio() const { return time() == minimumTime(); }
    void Limpar() { setTime(minimumTime()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDigitacaoPorPosicao digitacao_;
};

// Captioned radio buttons with one chosen item (ItemIndex -1: none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    void SetItems(const QStringList& itens);
    QStringList Items() const;
    int ItemIndex() const;
    void SetItemIndex(int i);

private:
    QButtonGroup* grupo_;
    QVBoxLayout* lay_;
};

// A picture from a blob field.
class TImagem : public QLabel {
    Q_OBJECT
public:
    explicit TImagem(QWidget* parent = nullptr);
    void Limpar() { clear(); }
    bool TemImagem() const;
};

} // namespace trandor::client
