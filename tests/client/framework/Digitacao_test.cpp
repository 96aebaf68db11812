// Typing as a clerk types, with real key and mouse events: masked and date
// editors keep what was typed from a click anywhere in them or over a whole
// selection, and an edit screen left with work pending asks before anything
// is thrown away.
#include "client/framework/MascaraEdicao.h"
#include "client/framework/uEditores.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uFrDadosContato.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uNavBar.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace trandor;
using namespace trandor::client;

namespace {

// Keyboard focus belongs to the active window, so the window is shown, made active and given its
// pending events before a test sends keys or asks which widget has the focus.
void ativa(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

// How the clerk gets into the field before typing.
enum class Entrada { CliqueInicio, CliqueMeio, CliqueFim, CtrlA, Arrasto };

const char* nome(Entrada e)
{
    switch (e) {
    case Entrada::CliqueInicio: return "clique no início";
    case Entrada::CliqueMeio: return "clique no meio";
    case Entrada::CliqueFim: return "clique no fim";
    case Entrada::CtrlA: return "Ctrl+A";
    case Entrada::Arrasto: return "arrasto de ponta a ponta";
    }
    return "";
}

// Every click is made at mid-height, so only x tells the entries apart: 2 pixels from the left
// edge, the middle, or 3 pixels from the right edge. Ctrl+A and the drag are there to select the
// whole text, so that the first key typed replaces it.
void entra(QLineEdit* ed, Entrada e)
{
    const int y = ed->height() / 2;
    switch (e) {
    case Entrada::CliqueInicio: QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(2, y)); break;
    case Entrada::CliqueMeio: QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->width() / 2, y)); break;
    case Entrada::CliqueFim: QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->width() - 3, y)); break;
    case Entrada::CtrlA:
        QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->width() / 2, y));
        QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
        break;
    case Entrada::Arrasto:
        // A line edit stretches its selection from the pressed point as move events arrive with
        // the button held. The two moves therefore do the selecting, and the release just ends it.
        QTest::mousePress(ed, Qt::LeftButton, {}, QPoint(1, y));
        QTest::mouseMove(ed, QPoint(ed->width() / 2, y));
        QTest::mouseMove(ed, QPoint(ed->width() - 2, y));
        QTest::mouseRelease(ed, Qt::LeftButton, {}, QPoint(ed->width() - 2, y));
        break;
    }
    QApplication::processEvents();
}

// The line edit inside a spin box is not public in Qt, so it is looked up among the box's
// children. The result is null if there is none, and callers that go on to use it in a loop assert
// on it first.
QLineEdit* textoDe(QAbstractSpinBox* s) { return s->findChild<QLineEdit*>(); }

} // namespace

// Compares EditText(), the value kept, and not the masked text on the screen, which appears just
// in the failure message. No Tab is sent, so the value must already be right while the cursor is
// still in the field.
TEST(DigitacaoMascaras, TelefoneCelularERenavamGuardamOQueFoiDigitado)
{
    // Registers itself as the dialog service for as long as the test runs, so a message raised by
    // an editor is recorded and does not hold up the run.
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* contato = new TfFrDadosContato(&janela);
    auto* renavam = new TMaskEdit(&janela);
    renavam->SetEditMask("!99999999999;0; ");
    auto* cep = new TMaskEdit(&janela);
    cep->SetEditMask(kMascaraCepEdicao);
    // The address frame's postal code changes its mask with the first digit typed.
    auto* endereco = new TfFrEnderecos(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(contato);
    lay->addWidget(renavam);
    lay->addWidget(cep);
    lay->addWidget(endereco);
    // entra() works out its click points from the editors' sizes, which the layout settles once
    // the window is sized and shown.
    janela.resize(600, 400);
    ativa(janela);

    struct Caso {
        TMaskEdit* ed;
        const char* campo;
        const char* antes;     // stored value before typing ("" empty)
        const char* digitado;
        const char* esperado;  // what the field keeps
    } casos[] = {
        {contato->edFone, "Telefone", "", "11987654321", "11987654321"},
        {contato->edFax, "Celular", "", "11987654321", "11987654321"},
        {contato->edFone, "Telefone", "", "1133334444", "1133334444"},
        {contato->edFone, "Telefone", "1133334444", "11987654321", "11987654321"},
        {contato->edFax, "Celular", "11987654321", "1133334444", "1133334444"},
        {renavam, "Renavam", "", "11987654321", "11987654321"},
        {renavam, "Renavam", "12345678901", "98765432109", "98765432109"},
        {cep, "CEP", "", "01001000", "01001000"},
        {cep, "CEP", "13010111", "01001000", "01001000"},
        {endereco->edCEP, "CEP do endereço", "", "01310100", "01310100"},
        {endereco->edCEP, "CEP do endereço", "13010111", "01310100", "01310100"},
    };
    for (const auto& c : casos) {
        for (Entrada e : {Entrada::CliqueInicio, Entrada::CliqueMeio, Entrada::CliqueFim, Entrada::CtrlA,
                          Entrada::Arrasto}) {
            // A bare click in a filled field would put the new digits among the old ones, with no
            // single right result. The 6 empty cases thus run with all 5 entries and the 5 filled
            // ones with 2, which makes 6 * 5 + 5 * 2 = 40 rounds.
            if (*c.antes && e != Entrada::CtrlA && e != Entrada::Arrasto) continue;   // over a value: select it first
            // The same editors serve many rounds. Dropping the focus first makes each round enter
            // the field afresh, as a clerk coming from elsewhere would.
            c.ed->clearFocus();
            // The digits of the previous round may have left another mask in this field, so the
            // starting mask goes back before the text is loaded into it.
            if (c.ed == endereco->edCEP)
                c.ed->SetEditMask(kMascaraCepEdicao);   // as a new address shows it
            c.ed->setText(QString::fromUtf8(c.antes));
            QApplication::processEvents();
            entra(c.ed, e);
            QTest::keyClicks(c.ed, QString::fromUtf8(c.digitado));
            QApplication::processEvents();
            EXPECT_EQ(c.ed->EditText().toStdString(), c.esperado)
                << c.campo << " (" << c.antes << "), " << nome(e) << ": mostra \"" << c.ed->text().toStdString()
                << "\"";
        }
    }
}

// The date is read after Tab, when the field has been left. "15/01/2027" and "15012027" must give
// the same day, and "01/02/2026" must give 1 February, which shows that the day is read before the
// month.
TEST(DigitacaoDatas, DataDigitadaSobreOutraOuNoCampoVazioFicaComoDigitada)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* vencimento = new TDateEdit(&janela);
    auto* periodo = new TfFrDataIniFin(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(vencimento);
    lay->addWidget(periodo);
    janela.resize(600, 200);
    ativa(janela);

    struct Caso {
        TDateEdit* ed;
        const char* campo;
        QDate antes;          // invalid: the empty field
        const char* digitado;
        QDate esperado;
    } casos[] = {
        {vencimento, "Vencimento", QDate(2026, 12, 18), "15/01/2027", QDate(2027, 1, 15)},
        {vencimento, "Vencimento", QDate(2026, 12, 18), "15012027", QDate(2027, 1, 15)},
        {vencimento, "Vencimento", QDate(2026, 12, 18), "01/02/2026", QDate(2026, 2, 1)},
        {vencimento, "Vencimento", QDate(), "15/01/2027", QDate(2027, 1, 15)},
        {periodo->edIni, "Data Inicial", QDate(2026, 12, 18), "15/01/2027", QDate(2027, 1, 15)},
        {periodo->edFin, "Data Final", QDate(2026, 12, 18), "31/01/2027", QDate(2027, 1, 31)},
        {periodo->edIni, "Data Inicial", QDate(), "05/03/2026", QDate(2026, 3, 5)},
    };
    for (const auto& c : casos) {
        for (Entrada e : {Entrada::CliqueInicio, Entrada::CliqueMeio, Entrada::CliqueFim, Entrada::CtrlA,
                          Entrada::Arrasto}) {
            // The 5 filled cases run with the two selecting entries and the 2 empty ones with all
            // five, 5 * 2 + 2 * 5 = 20 rounds.
            if (c.antes.isValid() && e != Entrada::CtrlA && e != Entrada::Arrasto) continue;
            c.ed->clearFocus();
            if (c.antes.isValid())
                c.ed->setDate(c.antes);
            else
                c.ed->Limpar();
            QApplication::processEvents();
            QLineEdit* texto = textoDe(c.ed);
            // Stops the test at once, because entra() and the failure message below both
            // dereference this pointer.
            ASSERT_NE(texto, nullptr);
            entra(texto, e);
            // Keys go where the keyboard focus is, as they do for a person.
            QWidget* foco = QApplication::focusWidget();
            // A Qt spin box makes itself the focus proxy of its inner line edit, so after the
            // click either of the two may be reported. With the focus anywhere else, or nowhere,
            // the keys would miss the field and the date check would say nothing about it.
            ASSERT_TRUE(foco == c.ed || foco == texto) << c.campo;
            QTest::keyClicks(foco, QString::fromUtf8(c.digitado));
            // Leaving the field (Tab) gives the value up.
            QTest::keyClick(foco, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(c.ed->date(), c.esperado) << c.campo << " (" << c.antes.toString("dd/MM/yyyy").toStdString()
                                                << "), " << nome(e) << ": mostra \"" << texto->text().toStdString()
                                                << "\"";
        }
    }
    // These rely on the order of the cases. The last one typed into edIni is 05/03/2026 and the
    // single one for edFin is 31/01/2027, so the frame must report exactly what its two editors
    // were left with. Adding or moving a period case changes the dates expected here.
    EXPECT_EQ(periodo->Data_Inicial(), QDate(2026, 3, 5));
    EXPECT_EQ(periodo->Data_Final(), QDate(2027, 1, 31));
}

// A time typed into an empty time field (the charter's hour) or over one
// shown is the time typed, with or without its separators.
TEST(DigitacaoDatas, HoraDigitadaNoCampoVazioOuSobreOutraFicaComoDigitada)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* hora = new TTimeEdit(&janela);
    // Gives Tab another field to go to, so that the time field really loses the focus and its
    // value is read as left.
    auto* outro = new QLineEdit(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(hora);
    lay->addWidget(outro);
    janela.resize(400, 120);
    ativa(janela);
    struct Caso {
        QTime antes;   // invalid: the empty field
        const char* digitado;
        QTime esperado;
    } casos[] = {
        {QTime(), "07:30:00", QTime(7, 30, 0)},
        {QTime(), "073000", QTime(7, 30, 0)},
        {QTime(), "14:30:05", QTime(14, 30, 5)},
        {QTime(9, 15, 0), "14:30:05", QTime(14, 30, 5)},
        {QTime(9, 15, 0), "235959", QTime(23, 59, 59)},
    };
    for (const auto& c : casos) {
        for (Entrada e : {Entrada::CliqueInicio, Entrada::CliqueMeio, Entrada::CliqueFim, Entrada::CtrlA}) {
            // The 3 empty cases run with the four entries listed and the 2 filled ones with Ctrl+A
            // alone, 3 * 4 + 2 = 14 rounds. With 09:15:00 selected, "235959" must replace all of
            // it and give 23:59:59, the highest value of each part.
            if (c.antes.isValid() && e != Entrada::CtrlA) continue;
            hora->clearFocus();
            if (c.antes.isValid())
                hora->setTime(c.antes);
            else
                hora->Limpar();
            QApplication::processEvents();
            QLineEdit* texto = textoDe(hora);
            ASSERT_NE(texto, nullptr);
            entra(texto, e);
            QWidget* foco = QApplication::focusWidget();
            // Either the box or its inner line edit may hold the focus, as with the dates; a null
            // focus fails here too, before any key is sent to it.
            ASSERT_TRUE(foco == hora || foco == texto);
            QTest::keyClicks(foco, QString::fromUtf8(c.digitado));
            QTest::keyClick(foco, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(hora->time(), c.esperado) << c.antes.toString("HH:mm:ss").toStdString() << ", " << nome(e)
                                                << ", " << c.digitado << ": mostra \"" << texto->text().toStdString()
                                                << "\"";
        }
    }
}

namespace {

// An edit screen with a text, a date, a memo and a list of detail rows, and
// a save that may be refused.
class TfForEditPendente : public TfForEditPadrao {
public:
    // The widgets and the model take the form as parent, so Qt deletes them with it and the
    // pointers below own nothing. The model needs that parent because a view does not take
    // ownership of the model it is given.
    TfForEditPendente()
    {
        nome = new QLineEdit(this);
        nome->setObjectName("nome");
        data = new TDateEdit(this);
        data->setObjectName("data");
        obs = new QPlainTextEdit(this);
        obs->setObjectName("obs");
        linhas = new QStandardItemModel(0, 2, this);
        grade = new QTableView(this);
        grade->setModel(linhas);
        AdicionaEditor("Nome", nome);
        AdicionaEditor("Data", data);
        AdicionaEditor("Observação", obs);
        AdicionaEditor("Itens", grade);
        Criado();
    }
    // Nothing is written anywhere. The attempt is counted before the refusal is looked at, so a
    // refused save counts as well and a test can tell "tried and refused" from "never tried".
    void Gravar() override
    {
        ++gravacoes;
        if (recusa) return;   // a rule refused: the screen stays
        // In place before Fechar() runs, so the screen is already marked as saved while it closes.
        Acao = AcaoGravar;
        Fechar();
    }
    QLineEdit* nome = nullptr;
    TDateEdit* data = nullptr;
    QPlainTextEdit* obs = nullptr;
    QStandardItemModel* linhas = nullptr;
    QTableView* grade = nullptr;
    int gravacoes = 0;
    bool recusa = false;
};

// "Sair", Esc, or the close button of the window's frame (the window
// system's close, which is what close() on the window sends).
enum class Saida { Sair, Esc, Moldura };

// The three ways out must behave alike, so the tests run the same checks through each. Nothing is
// returned: the caller looks at isVisible() and at the boxes recorded to learn whether the screen
// closed.
void sai(TfForEditPendente& f, Saida s)
{
    switch (s) {
    case Saida::Sair: QTest::mouseClick(f.nbiSair, Qt::LeftButton); break;
    // The key is pressed inside an editor, where a clerk's cursor would be, so the screen has to
    // react to an Esc that starts in one of its fields.
    case Saida::Esc:
        f.nome->setFocus();
        QTest::keyClick(f.nome, Qt::Key_Escape);
        break;
    case Saida::Moldura: f.close(); break;
    }
    // Closing may queue further work, and the second pass lets it finish before the caller checks
    // the screen.
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

// A date or time edit made read-only (a document seen only) takes no key
// that would change it, blank or filled: digits, separators, Up and Down.
TEST(DigitacaoDatas, DataEHoraSomenteParaLeituraNaoMudamComODigitado)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* data = new TDateEdit(&janela);
    auto* hora = new TTimeEdit(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(data);
    lay->addWidget(hora);
    janela.resize(400, 120);
    ativa(janela);
    // The common base class has no setter for a date or a time, so each case carries its own
    // function and one loop can serve both kinds of editor.
    struct Caso {
        QAbstractSpinBox* ed;
        std::function<void()> poe;   // the value before the keys
    } casos[] = {
        {data, [&] { data->Limpar(); }},
        {data, [&] { data->setDate(QDate(2026, 12, 28)); }},
        {hora, [&] { hora->Limpar(); }},
        {hora, [&] { hora->setTime(QTime(20, 43, 0)); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ed->metaObject()->className());
        c.poe();
        // Locked only after the value is in. The previous round left the field editable with a
        // typed 1 in it, which poe() has just replaced.
        c.ed->setReadOnly(true);
        c.ed->setFocus();
        // The text is compared, and not the date or time, because a half-typed entry shows in the
        // text before it becomes a value.
        const QString antes = c.ed->text();
        for (const char* teclas : {"1", "05012027", "12:30", "/"})
            QTest::keyClicks(c.ed, teclas);
        QTest::keyClick(c.ed, Qt::Key_Up);
        QTest::keyClick(c.ed, Qt::Key_Down);
        EXPECT_EQ(c.ed->text(), antes);
        // Editable again: typing lands as ever.
        c.ed->setReadOnly(false);
        // With everything selected, a single 1 must alter a filled field as well as a blank one.
        // This shows that the keys before it were stopped by the read-only state and not by a
        // field that takes no keys at all.
        c.ed->selectAll();
        QTest::keyClicks(c.ed, "1");
        EXPECT_NE(c.ed->text(), antes);
    }
}

// Crosses 4 kinds of change with 3 ways out. Each of the 12 pairs opens three screens: one for
// "Cancelar" followed by "Não", and two for "Sim", with the save accepted and refused.
TEST(SairComAlteracoes, PerguntaAntesDeDescartarESimGrava)
{
    const std::string pergunta = "Deseja salvar as alterações?";
    struct Caso {
        const char* alteracao;
        std::function<void(TfForEditPendente&)> altera;
    } alteracoes[] = {
        {"texto digitado", [](TfForEditPendente& f) { QTest::keyClicks(f.nome, "Transportes Ltda"); }},
        {"data digitada",
         [](TfForEditPendente& f) {
             // Clicked near the left edge, where the day stands. The resulting date is not checked
             // here, since it matters only that the screen notices a change.
             QLineEdit* t = textoDe(f.data);
             QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(3, t->height() / 2));
             QTest::keyClicks(QApplication::focusWidget(), "15012027");
         }},
        {"observação", [](TfForEditPendente& f) { QTest::keyClicks(f.obs, "vidro"); }},
        {"linha de detalhe incluída",
         [](TfForEditPendente& f) {
             // The row goes straight into the model with no key or mouse event, so the screen must
             // notice changes in its list as well as in what is typed. The model takes ownership
             // of the two items.
             f.linhas->appendRow({new QStandardItem("Campinas"), new QStandardItem("SP")});
         }},
    };
    for (const auto& a : alteracoes)
        for (Saida s : {Saida::Sair, Saida::Esc, Saida::Moldura}) {
            // The way out is printed as its number: 0 for Sair, 1 for Esc, 2 for Moldura.
            const std::string ctx = std::string(a.alteracao) + ", saída " + std::to_string(int(s));
            // "Cancelar": the screen stays with what was typed; then "Não": it closes unsaved.
            {
                // Declared before the form and so destroyed after it, which keeps the dialog
                // service registered for the form's whole life. The enclosing block matters too:
                // the destructor unregisters the service, so it must run before the next one is
                // created.
                test::DialogosTeste dialogos;
                TfForEditPendente f;
                f.Incluir();
                ativa(f);
                f.nome->setFocus();
                // Changed only once the screen is shown, since what the editors receive before
                // that counts as loaded and not as pending.
                a.altera(f);
                const QString digitado = f.nome->text();
                // One answer for one question. With the queue empty, a box offering mbSim would be
                // answered mrYes and the screen would save, so it is filled again before the
                // second exit.
                dialogos.respostas = {mrCancel};
                sai(f, s);
                // Exactly one box: none would mean work lost in silence, and two that the same
                // exit asked twice. It is an assertion because the next line reads the first
                // element.
                ASSERT_EQ(dialogos.caixas.size(), 1u) << ctx;
                EXPECT_EQ(dialogos.caixas[0].texto, pergunta) << ctx;
                EXPECT_TRUE(f.isVisible()) << ctx;
                EXPECT_EQ(f.nome->text(), digitado) << ctx;
                EXPECT_EQ(f.gravacoes, 0) << ctx;
                dialogos.respostas = {mrNo};
                sai(f, s);
                EXPECT_FALSE(f.isVisible()) << ctx;
                // The count covers both exits, so neither "Cancelar" nor "Não" may have reached
                // Gravar().
                EXPECT_EQ(f.gravacoes, 0) << ctx;
            }
            // "Sim": saved and closed; a refused save leaves the screen open.
            for (bool recusa : {false, true}) {
                test::DialogosTeste dialogos;
                TfForEditPendente f;
                // The block above opens with Incluir() and this one with Modificar(), so the
                // question is tried on both ways of opening the screen.
                f.Modificar(7);
                f.recusa = recusa;
                ativa(f);
                f.nome->setFocus();
                a.altera(f);
                dialogos.respostas = {mrYes};
                sai(f, s);
                ASSERT_EQ(dialogos.caixas.size(), 1u) << ctx;
                EXPECT_EQ(f.gravacoes, 1) << ctx;
                // Visible exactly when the save was refused. With recusa false, Gravar() closes
                // the screen; with recusa true it returns early, and the "Sim" already given must
                // not close it. The save is attempted once in both.
                EXPECT_EQ(f.isVisible(), recusa) << ctx << " recusa " << recusa;
            }
        }
}

// No answers are queued, because no question is expected. One that did come up would be answered
// by the default and recorded, so the test fails on the list of boxes and does not hang.
TEST(SairComAlteracoes, SemAlteracaoSomenteLeituraOuDesfeitaSaiSemPerguntar)
{
    for (Saida s : {Saida::Sair, Saida::Esc, Saida::Moldura}) {
        {   // opened and left untouched, though the screen filled its editors when shown
            test::DialogosTeste dialogos;
            TfForEditPendente f;
            f.Modificar(3);
            f.nome->setText("Carregado");
            f.linhas->appendRow({new QStandardItem("Campinas"), new QStandardItem("SP")});
            // Shown after the name and the row are in, so both belong to the state the screen
            // starts from. The same row added after this call counts as a change in the test
            // above.
            ativa(f);
            sai(f, s);
            EXPECT_TRUE(dialogos.caixas.empty()) << int(s);
            EXPECT_FALSE(f.isVisible());
        }
        {   // typed and typed back
            test::DialogosTeste dialogos;
            TfForEditPendente f;
            f.Incluir();
            ativa(f);
            f.nome->setFocus();
            // Two letters and two Backspaces bring back the empty text. Pending work is therefore
            // a matter of what the editors hold now against what they held at first, not of
            // whether a key was pressed.
            QTest::keyClicks(f.nome, "ab");
            QTest::keyClick(f.nome, Qt::Key_Backspace);
            QTest::keyClick(f.nome, Qt::Key_Backspace);
            sai(f, s);
            EXPECT_TRUE(dialogos.caixas.empty()) << int(s);
            EXPECT_FALSE(f.isVisible());
        }
        {   // shown only to be read
            test::DialogosTeste dialogos;
            TfForEditPendente f;
            // Set before Modificar(), so it already applies when the screen opens.
            f.PermitidoEditar = false;
            f.Modificar(3);
            ativa(f);
            f.nome->setFocus();
            // Whether the letter lands is not checked; the point is that trying to type on a
            // screen opened for reading brings up no question on the way out.
            QTest::keyClicks(f.nome, "x");
            sai(f, s);
            EXPECT_TRUE(dialogos.caixas.empty()) << int(s);
            EXPECT_FALSE(f.isVisible());
        }
    }
}
