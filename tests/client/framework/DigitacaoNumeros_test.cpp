// Numbers typed as a clerk types them, with real key events: money, percent
// and quantity fields take the thousands dot and the decimal comma, key by
// key or pasted, keep the decimals their column holds, and write what was
// typed into the record.
#include "client/framework/uControlBase.h"
#include "client/framework/uEditores.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

void ativa(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

QLineEdit* textoDe(QAbstractSpinBox* s) { return s->findChild<QLineEdit*>(); }

// Into the field with a click, over what it shows with Ctrl+A.
void entra(TCurrencyEdit* ed)
{
    QLineEdit* t = textoDe(ed);
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() / 2, t->height() / 2));
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
}

// A window with a currency edit and a plain field to Tab to.
struct Janela {
    Janela()
    {
        valor = new TCurrencyEdit(&w);
        valor->setRange(-999999999999.0, 999999999999.0);
        outro = new QLineEdit(&w);
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(valor);
        lay->addWidget(outro);
        w.resize(400, 120);
        ativa(w);
    }
    QWidget w;
    TCurrencyEdit* valor;
    QLineEdit* outro;
};

} // namespace

TEST(DigitacaoNumeros, ValorDigitadoTeclaATeclaComMilharEVirgula)
{
    test::DialogosTeste dialogos;
    Janela j;
    struct Caso {
        int decimais;
        const char* digitado;
        double valor;
        const char* aoDigitar;   // what the field shows while typing
        const char* aoSair;      // and after Tab
    } casos[] = {
        {2, "2.000,00", 2000, "2.000,00", "2000,00"},
        {2, "2000,00", 2000, "2000,00", "2000,00"},
        {2, "1.234.567,89", 1234567.89, "1.234.567,89", "1234567,89"},
        {2, "0,5", 0.5, "0,5", "0,50"},
        {2, "12,00", 12, "12,00", "12,00"},
        {2, "2.000", 2000, "2.000", "2000,00"},     // the dot marks thousands, never decimals
        {2, "-1.500,25", -1500.25, "-1.500,25", "-1500,25"},
        {3, "6,159", 6.159, "6,159", "6,159"},
        {3, "6,1594", 6.159, "6,159", "6,159"},      // a decimal the column cannot hold is refused
        {2, "12,345", 12.34, "12,34", "12,34"},
        {4, "1.234,5678", 1234.5678, "1.234,5678", "1234,5678"},
    };
    for (const auto& c : casos) {
        j.valor->SetDecimais(c.decimais);
        j.valor->setValue(18);
        entra(j.valor);
        for (const QChar ch : QString::fromUtf8(c.digitado)) QTest::keyClick(textoDe(j.valor), ch.toLatin1());
        EXPECT_EQ(textoDe(j.valor)->text().toStdString(), c.aoDigitar) << c.digitado;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(j.valor->value(), c.valor) << c.digitado;
        EXPECT_EQ(textoDe(j.valor)->text().toStdString(), c.aoSair) << c.digitado;
    }
}

TEST(DigitacaoNumeros, ValorColadoComoVemDeOutroPrograma)
{
    test::DialogosTeste dialogos;
    Janela j;
    struct Caso {
        const char* colado;
        double valor;
    } casos[] = {
        {"2.000,00", 2000},
        {"R$ 1.234.567,89", 1234567.89},
        {" 0,5 ", 0.5},
        {"R$\u00a0350,10", 350.10},   // a spreadsheet's non-breaking space
        {"1,234.56", 18},             // not a number the Brazilian way: refused, the value stays
        {"abc", 18},
    };
    for (const auto& c : casos) {
        j.valor->setValue(18);
        entra(j.valor);
        QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        QTest::keyClick(textoDe(j.valor), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(j.valor->value(), c.valor) << c.colado;
    }
}

// The value typed reaches the record's money and decimal fields exactly.
TEST(DigitacaoNumeros, ValorDigitadoChegaAoCampoDoRegistro)
{
    test::DialogosTeste dialogos;
    Janela j;
    pd::Dataset t;
    t.addField({"VALOR", pd::FieldKind::Money, 0, 2});
    t.addField({"VALOR_UNITARIO", pd::FieldKind::Bcd, 0, 4});
    t.open();
    t.append();
    struct Caso {
        const char* campo;
        int decimais;
        const char* digitado;
        const char* gravado;
    } casos[] = {
        {"VALOR", 2, "2.000,00", "2000"},
        {"VALOR", 2, "1.234.567,89", "1234567.89"},
        {"VALOR_UNITARIO", 3, "6,159", "6.159"},
    };
    for (const auto& c : casos) {
        TControlBase b(&t);
        b.FFieldName = c.campo;
        b.SetControl(j.valor);
        j.valor->SetDecimais(c.decimais);
        entra(j.valor);
        for (const QChar ch : QString::fromUtf8(c.digitado)) QTest::keyClick(textoDe(j.valor), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        b.WriteInField();
        EXPECT_EQ(t.fieldByName(c.campo).asCurrency().toDotString(), c.gravado) << c.digitado;
    }
}
