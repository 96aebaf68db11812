// Dates, times and phones typed as a clerk types them, and the mouse wheel
// over a form: real key and wheel events through the application.
#include "client/framework/uEditores.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uFrDadosContato.h"
#include "client/shell/uRodaDoMouse.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;

namespace {

void ativa(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

QLineEdit* textoDe(QAbstractSpinBox* s) { return s->findChild<QLineEdit*>(); }

// How the clerk gets to where the typing starts.
enum class Inicio { Home, CliqueNoAno, CliqueNoMes };

} // namespace

// Typing over a date shown, from where the cursor stands, keeps every digit typed.
TEST(DigitacaoDatas, DataDigitadaDaPosicaoDoCursorSobrescreveComoUmCampoComMascara)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* venc = new TDateEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(venc);
    lay->addWidget(outro);
    janela.resize(400, 120);
    ativa(janela);
    struct Caso {
        Inicio inicio;
        const char* digitado;
        QDate esperado;
    } casos[] = {
        {Inicio::Home, "05012027", QDate(2027, 1, 5)},
        {Inicio::Home, "31012027", QDate(2027, 1, 31)},   // "38" on the way: the next digit makes it a day
        {Inicio::Home, "5/1/2027", QDate(2027, 1, 5)},    // parts typed short are filled with zeros
        {Inicio::Home, "05/01/2027", QDate(2027, 1, 5)},
        {Inicio::Home, "0501", QDate(2026, 1, 5)},        // the year as it was
        {Inicio::CliqueNoMes, "03", QDate(2026, 3, 18)},
        {Inicio::CliqueNoAno, "2028", QDate(2028, 12, 18)},
    };
    for (const auto& c : casos) {
        venc->clearFocus();
        venc->setDate(QDate(2026, 12, 18));
        QApplication::processEvents();
        QLineEdit* t = textoDe(venc);
        const QFontMetrics fm(t->font());
        auto x = [&](int caracteres) { return 4 + fm.horizontalAdvance(t->text().left(caracteres)); };
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(x(1), t->height() / 2));
        QWidget* foco = QApplication::focusWidget();
        switch (c.inicio) {
        case Inicio::Home: QTest::keyClick(foco, Qt::Key_Home); break;
        case Inicio::CliqueNoMes:
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(x(3), t->height() / 2));
            break;
        case Inicio::CliqueNoAno:
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(x(6), t->height() / 2));
            break;
        }
        if (c.inicio != Inicio::Home) {
            // from the start of the part clicked (Home of the part)
            const int p = c.inicio == Inicio::CliqueNoMes ? 3 : 6;
            t->setCursorPosition(p);
        }
        QTest::keyClicks(foco, QString::fromUtf8(c.digitado));
        QTest::keyClick(foco, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(venc->date(), c.esperado) << c.digitado << ": mostra \"" << t->text().toStdString() << "\"";
    }
}

TEST(DigitacaoDatas, HoraDigitadaDaPosicaoDoCursor)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* hora = new TTimeEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(hora);
    lay->addWidget(outro);
    ativa(janela);
    struct Caso {
        const char* digitado;
        QTime esperado;
    } casos[] = {{"0730", QTime(7, 30, 15)}, {"143005", QTime(14, 30, 5)}, {"7:5:00", QTime(7, 5, 0)}};
    for (const auto& c : casos) {
        hora->clearFocus();
        hora->setTime(QTime(9, 45, 15));
        QApplication::processEvents();
        QLineEdit* t = textoDe(hora);
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(8, t->height() / 2));
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco, Qt::Key_Home);
        QTest::keyClicks(foco, QString::fromUtf8(c.digitado));
        QTest::keyClick(foco, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(hora->time(), c.esperado) << c.digitado << ": mostra \"" << t->text().toStdString() << "\"";
    }
}

// Phones of 10 and 11 digits, typed, pasted and loaded, show in their form
// and keep the digits.
TEST(DigitacaoMascaras, TelefonesDeDezEOnzeDigitos)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* contato = new TfFrDadosContato(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(contato);
    ativa(janela);
    struct Caso {
        const char* digitado;
        const char* mostra;
        const char* guarda;
    } casos[] = {
        {"1198765123", "(11) 9876-5123", "1198765123"},
        {"11987651234", "(11) 98765-1234", "11987651234"},
        {"1133334444", "(11) 3333-4444", "1133334444"},
    };
    for (TMaskEdit* ed : {contato->edFone, contato->edFax}) {
        for (const auto& c : casos) {
            ed->clearFocus();
            ed->setText(QString());
            QApplication::processEvents();
            QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(4, ed->height() / 2));
            QTest::keyClicks(ed, QString::fromUtf8(c.digitado));
            QTest::keyClick(ed, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(ed->displayText().trimmed().toStdString(), c.mostra) << c.digitado;
            EXPECT_EQ(ed->EditText().toStdString(), c.guarda) << c.digitado;
        }
        // An 11-digit number loaded from the record, and one pasted over it.
        ed->setText("11987651234");
        EXPECT_EQ(ed->displayText().toStdString(), "(11) 98765-1234");
        ed->setFocus();
        ed->selectAll();
        QApplication::clipboard()->setText("(21) 2222-3333");
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ed->EditText().toStdString(), "2122223333");
    }
}

namespace {

// A form longer than its window: a scroll area holding a combo and a spin box.
struct Ficha {
    Ficha()
    {
        GuardaRodaDoMouse();   // as the program and every base form install it
        auto* lay = new QVBoxLayout(&janela);
        area = new QScrollArea(&janela);
        lay->addWidget(area);
        auto* corpo = new QWidget;
        auto* l = new QVBoxLayout(corpo);
        primeiro = new QLineEdit(corpo);
        l->addWidget(primeiro);
        combo = new QComboBox(corpo);
        combo->addItems({"Próprio", "Terceiro", "Arrendado"});
        l->addWidget(combo);
        spin = new QSpinBox(corpo);
        spin->setRange(0, 99);
        spin->setValue(5);
        l->addWidget(spin);
        data = new TDateEdit(corpo);
        data->setDate(QDate(2027, 1, 5));
        l->addWidget(data);
        l->addSpacing(1500);
        area->setWidget(corpo);
        area->setWidgetResizable(true);
        janela.resize(400, 300);
        ativa(janela);
        primeiro->setFocus();
        QApplication::processEvents();
    }
    // One notch of the wheel over the box (sent to the box: a wheel the
    // window system sends reaches it through the child under the pointer).
    static void roda(QWidget* w, int notches = -1)
    {
        const QPoint p = w->rect().center();
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    QWidget janela;
    QScrollArea* area;
    QLineEdit* primeiro;
    QComboBox* combo;
    QSpinBox* spin;
    TDateEdit* data;
};

} // namespace

TEST(RodaDoMouse, RolaAFichaEAsCaixasSoTomamARodaComOFoco)
{
    test::DialogosTeste dialogos;
    Ficha f;
    for (QWidget* w : std::initializer_list<QWidget*>{f.combo, f.spin, f.data})
        EXPECT_NE(w->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << w->metaObject()->className();
    const int rolagem = f.area->verticalScrollBar()->value();
    Ficha::roda(f.combo);
    Ficha::roda(f.spin);
    Ficha::roda(f.data);
    EXPECT_EQ(f.combo->currentIndex(), 0);
    EXPECT_EQ(f.spin->value(), 5);
    EXPECT_EQ(f.data->date(), QDate(2027, 1, 5));
    EXPECT_GT(f.area->verticalScrollBar()->value(), rolagem) << "a ficha não rolou";
    EXPECT_TRUE(f.primeiro->hasFocus());
    // Chosen with Tab, the box takes the wheel.
    f.combo->setFocus(Qt::TabFocusReason);
    Ficha::roda(f.combo);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    f.spin->setFocus(Qt::TabFocusReason);
    Ficha::roda(f.spin, 1);
    EXPECT_EQ(f.spin->value(), 6);
}
