// Numbers typed as a clerk types them, with real key events: money, percent
// and quantity fields take the thousands dot and the decimal comma, key by
// key or pasted, keep the decimals their column holds (more typed stay on
// the screen and are rounded, as money is, in sight when the field is left),
// and write what was typed into the record.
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
        // decimals the column cannot hold stay while typed and round as the field is left
        {3, "6,1594", 6.159, "6,1594", "6,159"},
        {2, "12,345", 12.35, "12,345", "12,35"},
        {2, "1.234,567", 1234.57, "1.234,567", "1234,57"},
        {2, "7,454", 7.45, "7,454", "7,45"},
        {2, "-7,455", -7.46, "-7,455", "-7,46"},
        {2, "0,005", 0.01, "0,005", "0,01"},
        {2, "2,99999", 3, "2,99999", "3,00"},
        {4, "1.234,5678", 1234.5678, "1.234,5678", "1234,5678"},
        {4, "38,459", 38.459, "38,459", "38,459"},
        {4, "6,5432", 6.5432, "6,5432", "6,5432"},
        {4, "1,23456", 1.2346, "1,23456", "1,2346"},
        // a coordinate keeps its six
        {6, "-22,906847", -22.906847, "-22,906847", "-22,906847"},
        {6, "-22,9068465", -22.906847, "-22,9068465", "-22,906847"},
    };
    for (const auto& c : casos) {
        j.valor->SetDecimais(c.decimais, 2);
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

// A value the program computes goes in rounded as money is, never by its
// binary form: 3 axles at 7,455 make 22,365, shown and kept as 22,37.
TEST(DigitacaoNumeros, ValorCalculadoArredondadoComoDinheiro)
{
    test::DialogosTeste dialogos;
    Janela j;
    struct Caso {
        int decimais;
        double calculado;
        double valor;
        const char* mostrado;
    } casos[] = {
        {2, 3 * 7.455, 22.37, "22,37"},
        {2, 40 * 38.459, 1538.36, "1538,36"},
        {2, 500 * 6.5432, 3271.60, "3271,60"},
        {2, 1.005, 1.01, "1,01"},      // 1,00499… in binary
        {2, -1.005, -1.01, "-1,01"},
        {2, 2.675, 2.68, "2,68"},
        {3, 0.0005, 0.001, "0,001"},
        {4, 7.455, 7.455, "7,455"},
        {4, 1.23456, 1.2346, "1,2346"},
    };
    for (const auto& c : casos) {
        j.valor->SetDecimais(c.decimais, 2);
        j.valor->setValue(c.calculado);
        EXPECT_DOUBLE_EQ(j.valor->value(), c.valor) << c.calculado;
        EXPECT_EQ(textoDe(j.valor)->text().toStdString(), c.mostrado) << c.calculado;
    }
}

// "Gravar" pressed while the clerk is still in the field (Ctrl+S, no Tab):
// what was typed is what goes to the record, rounded in sight as on leaving.
TEST(DigitacaoNumeros, GravadoSemSairDoCampoLevaODigitado)
{
    test::DialogosTeste dialogos;
    Janela j;
    pd::Dataset t;
    t.addField({"VALOR", pd::FieldKind::Money, 0, 2});
    t.addField({"VALOR_EIXO", pd::FieldKind::Bcd, 0, 4});
    t.open();
    t.append();
    struct Caso {
        const char* campo;
        int decimais;
        const char* digitado;
        const char* gravado;
        const char* mostrado;
    } casos[] = {
        {"VALOR", 2, "1.234,567", "1234.57", "1234,57"},
        {"VALOR", 2, "7,455", "7.46", "7,46"},
        {"VALOR_EIXO", 4, "7,455", "7.455", "7,455"},
        {"VALOR_EIXO", 4, "0,00005", "0.0001", "0,0001"},
    };
    for (const auto& c : casos) {
        TControlBase b(&t);
        b.FFieldName = c.campo;
        b.SetControl(j.valor);
        j.valor->SetDecimais(c.decimais, 2);
        j.valor->setValue(18);
        entra(j.valor);
        for (const QChar ch : QString::fromUtf8(c.digitado)) QTest::keyClick(textoDe(j.valor), ch.toLatin1());
        ASSERT_TRUE(textoDe(j.valor)->hasFocus());
        b.WriteInField();
        EXPECT_EQ(t.fieldByName(c.campo).asCurrency().toDotString(), c.gravado) << c.digitado;
        EXPECT_EQ(textoDe(j.valor)->text().toStdString(), c.mostrado) << c.digitado;
    }
}
