// Phones typed, pasted and loaded as a clerk meets them.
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

} // namespace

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

