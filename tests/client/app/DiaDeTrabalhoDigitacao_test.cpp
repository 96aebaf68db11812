// The clerk's day, typing: money typed the Brazilian way into a receivable
// (key by key and pasted), a date typed from the cursor, a fuel entry whose
// price per litre has three decimals and whose total follows what was typed
// when it is edited later, phones of 10 and 11 digits, the mouse wheel over
// a form's combo and spin boxes, and every edit screen's fields wide enough
// for their longest value: all through the real windows against the real
// server, checked against what the server stored.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWheelEvent>

#include "client/cte/uForEditEmissao.h"
#include "client/framework/uEditores.h"
#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/shell/uForPrincipal.h"

namespace trandor::client::teste {

namespace {

// A null widget is fine here: qobject_cast passes it through as null and the second line returns
// nullptr. For a spin, date or composite box the result is the first QLineEdit found among its
// descendants, the editor that holds the visible text.
QLineEdit* TextoDe(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

// The wheel turned one notch (down) over the box (sent to the box: the window
// system's wheel reaches it through the child under the pointer).
void Roda(QWidget* w, int passos = -1)
{
    // Qt counts wheel rotation in units of 120 per notch, and a negative value turns towards the
    // user. So passos = -1 gives a delta of -120 and -3 gives -360, sent as a single event.
    const QPoint p = w->rect().center();
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, 120 * passos), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event can live on the stack. If the box ignores
    // the wheel, Qt offers it to the parent widgets in turn, and that is how a scroll area around
    // the box gets to move.
    QApplication::sendEvent(w, &e);
    Espera();
}

// The widest text a field holds: its mask filled with its widest characters,
// a number's widest value, a date's format, the digits of a text of digits.
QString MaisLongo(QWidget* w)
{
    // Digits may have different widths in a proportional font, so the widest of the ten is
    // measured first and stands in for every digit below. The result is a text to measure, not a
    // value the field would necessarily accept. An empty result means the field has no known
    // longest value, and the width check then skips it.
    const QFontMetrics fm(w->font());
    QChar digito('0');
    for (char c = '0'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QChar(c)) > fm.horizontalAdvance(digito)) digito = QChar(c);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QString m = e->inputMask();
        // A phone field is measured with the eleven-digit mask whatever mask it has at the moment.
        // If 8 is the widest digit, the text becomes "(88) 88888-8888".
        if (qobject_cast<TFoneEdit*>(w)) m = "(99) 99999-9999;_";
        if (!m.isEmpty()) {
            QString r;
            // A Qt input mask may end in a semicolon and the character shown for blanks. That tail
            // is not drawn as text, so it is cut off; a mask without a semicolon is kept whole.
            m = m.left(m.lastIndexOf(';') < 0 ? m.size() : m.lastIndexOf(';'));
            for (int i = 0; i < m.size(); ++i) {
                // A backslash makes the next mask character a literal, so it is copied as it is
                // and the index moves past it. This has to be tested first, or an escaped 9 would
                // be counted as a digit position.
                if (m[i] == '\\' && i + 1 < m.size()) r += m[++i];
                else if (QString("<>!").contains(m[i])) continue;
                else if (QString("90#Dd").contains(m[i])) r += digito;
                else if (QString("AaNnXxHhBb").contains(m[i])) r += 'W';
                else r += m[i];
            }
            return r;
        }
        // 32767 is QLineEdit's default maximum length, so a field still at that value has no limit
        // of its own to measure. A field with the property and a limit of 14 is measured as
        // fourteen of the widest digit.
        if (w->property("TipoDado").isValid() && e->maxLength() < 32767) return QString(e->maxLength(), digito);
        return {};
    }
    if (auto* c = qobject_cast<TCurrencyEdit*>(w)) {
        // The limit with the larger magnitude is formatted by the field itself, which brings in
        // its own separators; only the digits are then swapped for the widest one.
        QString t = c->textFromValue(std::max(std::abs(c->maximum()), std::abs(c->minimum())));
        for (QChar& ch : t) if (ch.isDigit()) ch = digito;
        // Room is added for the decimals beyond the minimum: with 2 as the minimum and 3 allowed,
        // one more digit is appended.
        if (c->DecimaisMinimos() < c->decimals()) t += QString(c->decimals() - c->DecimaisMinimos(), digito);
        // The text was made from an absolute value, so the minus sign has to be put back when the
        // range goes below zero.
        return (c->minimum() < 0 ? "-" : "") + t;
    }
    // The longer of the two limits decides, and a minus sign counts as one more digit. A range of
    // -5 to 100 gives lengths 2 and 3, so three digits are measured.
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return QString(std::max(QString::number(s->maximum()).size(), QString::number(s->minimum()).size()), digito);
    // Every letter of the display format becomes a digit and the separators stay: dd/MM/yyyy turns
    // into ten characters such as 88/88/8888. This branch also serves QDateEdit, which derives
    // from QDateTimeEdit.
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        QString t = d->displayFormat();
        for (QChar& ch : t) if (ch.isLetter()) ch = digito;
        return t;
    }
    return {};
}

// Where the line edit draws its text (its frame and margins left out).
int AreaDoTexto(QLineEdit* e)
{
    // The style is asked for the contents rectangle with an option filled in from the widget, so
    // the answer follows the style in use. A field without a frame passes a line width of 0. The
    // field's own text margins and a further 4 pixels are then taken off the width.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    return r.width() - e->textMargins().left() - e->textMargins().right() - 2 * 2;
}

} // namespace

// The two longer scenarios are methods of the fixture and the tests only call them; the shorter
// tests keep their steps in their own bodies. In all of them the handlers for the windows are
// registered first and the command that opens the windows comes after.
class DigitacaoDoDia : public DiaDeTrabalho {
protected:
    // Enters two receivables through the list and edit windows, one value typed and one pasted,
    // then reads the amount and the due date back from the database by document number.
    void receberDigitado();
    // Registers a supplier and a fuel, enters one fuel purchase, reopens it to change only the
    // litres, and checks that the total and the instalment in the database follow the change.
    void abastecimento();
};

// ---------------------------------------------------------------- money and dates

void DigitacaoDoDia::receberDigitado()
{
    PRECISA(receber);
    etapa("receberDigitado", [this] {
        // Each row gives the text as entered and the same amount in whole cents: "2.000,00" is
        // 200000. The pasted one also carries the currency sign and the thousands dots, which must
        // not alter the amount.
        struct Titulo {
            const char* numero;
            QString valor;
            bool colado;
            int centavos;
        } titulos[] = {{"NF000201", "2.000,00", false, 200000}, {"NF000202", "R$ 1.234.567,89", true, 123456789}};
        for (const auto& t : titulos) {
            // The handlers are nested in the order in which the windows open: the one for the edit
            // window is registered inside the list's, before "Incluir" is clicked. They hold t by
            // reference, so they must have run before this pass of the loop ends.
            S().roteiro.quando("TfForListTitulos", [this, &t](QDialog& lista) {
                S().roteiro.quando("TfForEditCadastro", [this, &t](QDialog& e) {
                    // Taken before anything is typed, so that a failure further down reports only
                    // the messages that came up in this window.
                    const size_t antes = marca();
                    Procura(Campo<TfFrEditCombo>(e, "FrContraParte"), "José da Silva");
                    Digita(Campo<QLineEdit>(e, "edDupNum"), t.numero);
                    Digita(Campo<QWidget>(e, "edDataLan"), "17/12/2026");
                    // The due date: into the field, Home, and the digits from there.
                    auto* venc = Campo<QDateEdit>(e, "edDataVenc");
                    // The starting date differs from the typed one in day and month, so digits
                    // that fail to land show up. Typing 05012027 from the first position must give
                    // 5 January; with day and month swapped it would be 1 May.
                    venc->setDate(QDate(2027, 1, 18));
                    Clica(venc);
                    // Keys go to whichever widget holds the focus after the click, since a
                    // composite field may hand the focus to a child.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
                    Teclas(QApplication::focusWidget(), "05012027");
                    // Leaving the field comes before reading the date, so what is checked is the
                    // value the field settles on and not a half-typed one.
                    Tab(venc);
                    EXPECT_EQ(venc->date(), QDate(2027, 1, 5)) << TextoDe(venc)->text().toStdString();
                    auto* valor = Campo<QWidget>(e, "edValor");
                    if (t.colado) {
                        QApplication::clipboard()->setText(t.valor);
                        Clica(valor);
                        // Selecting everything first makes the paste replace the value already in
                        // the field instead of being inserted into it.
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
                    } else {
                        Clica(valor);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                        Teclas(QApplication::focusWidget(), t.valor);
                        // Checked before Tab, while the field still has the focus: the separators
                        // must stand as they were typed. The pasted value is checked only through
                        // what was stored.
                        EXPECT_EQ(TextoDe(valor)->text(), t.valor) << "ao digitar";
                    }
                    Tab(valor);
                    captura(e, std::string("titulo_") + t.numero);
                    Clica(Botao(e, "Gravar"));
                    // A window still visible after "Gravar" means the save did not go through, so
                    // the messages since the mark are added to the failure.
                    if (e.isVisible()) ADD_FAILURE() << "o título não gravou: " << mensagensDesde(antes);
                });
                Clica(Botao(lista, "Incluir"));
                Clica(Botao(lista, "Sair"));
            });
            comando("ActListTitulosReceber");
            // Both queries are narrowed to this pass's document number, so the second title is not
            // mixed up with the first.
            const std::string onde = std::string(" WHERE X.NUMERO_DUPLICATA = '") + t.numero + "'";
            // The amount is compared in whole cents, which keeps decimal formatting out of the
            // comparison: 2000.00 is read back as 200000.
            EXPECT_EQ(valor("SELECT CAST(MAX(M.VALOR) * 100 AS INTEGER) FROM MOV_CONTABIL M JOIN TITULO_MOV T ON "
                            "T.TITULO_MOV_ID = M.TITULO_MOV_ID JOIN TITULO X ON X.TITULO_ID = T.TITULO_ID" + onde),
                      std::to_string(t.centavos))
                << t.valor.toStdString();
            // The date is put together from its numeric parts, which carry no leading zeros, hence
            // 5/1/2027 and not 05/01/2027.
            EXPECT_EQ(valor("SELECT MIN(EXTRACT(DAY FROM T.DATA_VENC) || '/' || EXTRACT(MONTH FROM T.DATA_VENC) || '/' "
                            "|| EXTRACT(YEAR FROM T.DATA_VENC)) FROM TITULO_MOV T JOIN TITULO X ON X.TITULO_ID = "
                            "T.TITULO_ID" + onde),
                      "5/1/2027");
        }
    });
}

TEST_F(DigitacaoDoDia, TituloDeDoisMilDigitadoEColadoComoOBalconistaDigita) { receberDigitado(); }

// ---------------------------------------------------------------- fuel, three decimals

void DigitacaoDoDia::abastecimento()
{
    PRECISA(cadastros);
    etapa("abastecimento", [this] {
        // The filling station and the fuel.
        cadastra("ActListFornecedores", {[](QDialog& e) {
                     Escolhe(Campo<QComboBox>(e, "cbTipoPessoa"), "JURÍDICA");
                     Digita(Campo<QLineEdit>(e, "edCNPJ"), "11222333000181");
                     Digita(Campo<QLineEdit>(e, "edNome"), "Posto Estrada Ltda");
                     Digita(Campo<QLineEdit>(e, "edNomeFan"), "Posto Estrada");
                     // Registered before "Incluir" is clicked on the address list below, because
                     // that click opens the address window.
                     SessaoDoDia().roteiro.quando("TfForEditCadastro", [](QDialog& end) {
                         // The address type is chosen only if the box exists and is on display.
                         if (auto* tipo = Campo<TfFrComboDataset>(end, "FrTipoEndereco"); tipo && tipo->isVisible())
                             Escolhe(tipo->cbDataSet, "Principal");
                         Digita(Campo<QLineEdit>(end, "edCEP"), "01001000");
                         Digita(Campo<QLineEdit>(end, "edLogradouro"), "Rodovia Anhanguera");
                         Digita(Campo<QLineEdit>(end, "edNumero"), "100");
                         Digita(Campo<QLineEdit>(end, "edBairro"), "Centro");
                         Procura(Campo<TfFrEditCombo>(end, "FrPaises"), "BRASIL");
                         Escolhe(Campo<TfFrComboDataset>(end, "FrUnidadesFederais")->cbDataSet, "SP");
                         Procura(Campo<TfFrEditCombo>(end, "FrCidades"), "São Paulo");
                         Clica(Botao(end, "Gravar"));
                     });
                     Clica(Botao(Campo<QWidget>(e, "fFrListEnderecos"), "Incluir"));
                 }},
                 {});
        // The purchase below looks the supplier up by name, so there is no point in going on
        // without it. The assertion leaves only this lambda, not the whole test.
        ASSERT_FALSE(valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '11222333000181'").empty())
            << "o posto não foi gravado";
        cadastra("ActListCombustivel", {[](QDialog& e) { Digita(Campo<QLineEdit>(e, "EdDescricao"), "Diesel S10"); }},
                 {});
        ASSERT_FALSE(valor("SELECT COMBUSTIVEIS_ID FROM COMBUSTIVEIS WHERE DESCRICAO = 'Diesel S10'").empty());

        // Only the litres are typed and the total is read straight afterwards, so the total has to
        // come from the window's own calculation. The unit price must already be in place when
        // this is called.
        auto preenche = [](QDialog& e, const QString& litros, const QString& totalEsperado) {
            Digita(Campo<QWidget>(e, "Ed_Quant"), litros);
            auto* total = Campo<TCurrencyEdit>(e, "Ed_ValorTotal");
            EXPECT_EQ(TextoDe(total)->text(), totalEsperado) << litros.toStdString() << " L";
        };
        // 300 L at 6,159: R$ 1.847,70.
        S().roteiro.quando("TfForListCadastro", [this, preenche](QDialog& lista) {
            S().roteiro.quando("TfForEditCadastro", [this, preenche](QDialog& e) {
                const size_t antes = marca();
                Procura(Campo<TfFrEditCombo>(e, "FrVeiculoAssoc"), "Cavalo mecânico Volvo FH");
                Procura(Campo<TfFrEditCombo>(e, "FrFornecedores"), "Posto Estrada Ltda");
                Procura(Campo<TfFrEditCombo>(e, "FrCombustiveis"), "Diesel S10");
                // The driver is looked up only when the field does not already hold an id above
                // zero.
                if (Campo<TfFrEditCombo>(e, "FrMotoristas")->GetValorToInteger() <= 0)
                    Procura(Campo<TfFrEditCombo>(e, "FrMotoristas"), "José da Silva");
                Digita(Campo<QWidget>(e, "Ed_KmVerif"), "150000");
                // The third decimal matters to the total: 300 x 6,159 is 1847,70, while a price
                // rounded to 6,16 would give 1848,00.
                Digita(Campo<QWidget>(e, "Ed_ValorUnit"), "6,159");
                preenche(e, "300", "1847,70");
                // Read again after the total was worked out: the price must keep its three
                // decimals and not be replaced by one derived from the total.
                EXPECT_EQ(TextoDe(Campo<QWidget>(e, "Ed_ValorUnit"))->text(), "6,159");
                captura(e, "abastecimento_incluido");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible()) ADD_FAILURE() << "o abastecimento não gravou: " << mensagensDesde(antes);
            });
            Clica(Botao(lista, "Incluir"));
            // Row 0 is read and later opened, so the list must hold exactly the purchase just
            // saved.
            ASSERT_EQ(Linhas(Grade(lista)), 1);
            EXPECT_EQ(Celula(Grade(lista), 0, "Valor Unit."), "6,159");
            // Edited later: 310 L at the same 6,159.
            S().roteiro.quando("TfForEditCadastro", [this, preenche](QDialog& e) {
                const size_t antes = marca();
                // The reopened window must load the price with all three decimals, because the new
                // total is worked out from it: 310 x 6,159 is 1909,29.
                EXPECT_EQ(TextoDe(Campo<QWidget>(e, "Ed_ValorUnit"))->text(), "6,159");
                preenche(e, "310", "1909,29");
                captura(e, "abastecimento_editado");
                Clica(Botao(e, "Gravar"));
                if (e.isVisible()) ADD_FAILURE() << "a edição não gravou: " << mensagensDesde(antes);
            });
            ClicaLinha(Grade(lista), 0, true);
            Clica(Botao(lista, "Sair"));
        });
        comando("ActListConsumoComb");
        // Scaling to integers keeps the comparison exact: litres and price are multiplied by 1000
        // and the total by 100, so 6.159 is read as 6159 and 1909.29 as 190929.
        const auto r = linhas("SELECT CAST(QUANT_LITROS * 1000 AS INTEGER) AS L, CAST(VALOR_UNITARIO * 1000 AS "
                              "INTEGER) AS U, CAST(VALOR_TOTAL * 100 AS INTEGER) AS T, VEIC_CONSUMO_ID AS ID FROM "
                              "VEIC_CONSUMO");
        // A single row also shows that the edit changed the existing purchase and did not add a
        // second one.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].at("L"), "310000");
        EXPECT_EQ(r[0].at("U"), "6159");
        EXPECT_EQ(r[0].at("T"), "190929");
        // The instalment is stored in a table of its own and must carry the edited total, not the
        // 1847,70 of the first save.
        EXPECT_EQ(valor("SELECT CAST(VALOR * 100 AS INTEGER) FROM VEIC_PARCELAMENTOS WHERE VEIC_CONSUMO_ID = " +
                        r[0].at("ID")),
                  "190929");
    });
}

TEST_F(DigitacaoDoDia, AbastecimentoATresCasasEditadoDepoisRecalculaDoQueFoiDigitado) { abastecimento(); }

// ---------------------------------------------------------------- phones

TEST_F(DigitacaoDoDia, TelefonesDeDezEOnzeDigitosComoSeEscrevem)
{
    PRECISA(receber);
    S().roteiro.quando("TfForListCadastro", [this](QDialog& lista) {
        // The row is found by the client's name, not by position, and the assertion after it stops
        // a missing client from being clicked as a negative row.
        const int linha = LinhaCom(Grade(lista), "Nome", "José da Silva");
        ASSERT_GE(linha, 0);
        S().roteiro.quando("TfForEditCadastro", [this](QDialog& e) {
            auto* fone = Campo<QLineEdit>(e, "edFone");
            auto* celular = Campo<QLineEdit>(e, "edFax");
            ASSERT_TRUE(fone && celular);
            // What was stored shows in its form.
            EXPECT_EQ(fone->displayText().trimmed(), "(11) 3030-4040");
            // Eleven digits must be shown as two, five and four, ten digits as two, four and four.
            // The ten-digit text is trimmed before comparing, so a blank left by an unused
            // position does not count.
            Digita(celular, "11987651234");
            EXPECT_EQ(celular->displayText(), "(11) 98765-1234");
            Digita(fone, "1133334444");
            EXPECT_EQ(fone->displayText().trimmed(), "(11) 3333-4444");
            captura(e, "telefones");
            Clica(Botao(e, "Gravar"));
        });
        ClicaLinha(Grade(lista), linha, true);
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListClientes");
    // The database must hold the bare digits; the brackets, space and hyphen belong to the display
    // only.
    EXPECT_EQ(valor("SELECT FONE FROM CLIENTES WHERE CPF = '12345678909'"), "1133334444");
    EXPECT_EQ(valor("SELECT FAX FROM CLIENTES WHERE CPF = '12345678909'"), "11987651234");
}

// ---------------------------------------------------------------- the wheel

TEST_F(DigitacaoDoDia, RodaDoMouseRolaAFichaSemEscolherValores)
{
    PRECISA(cadastros);
    S().roteiro.quando("TfForListCadastro", [](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [](QDialog& e) {
            auto* tipo = Campo<TfFrComboDataset>(e, "FrTipoProp");
            ASSERT_NE(tipo, nullptr);
            QComboBox* combo = tipo->cbDataSet;
            Mostra(combo);
            const int antes = combo->currentIndex();
            QScrollArea* area = nullptr;
            // Climbs from the combo to the nearest scroll area around it. If there is none, the
            // bar stays null and the scrolling check is left out.
            for (QWidget* p = combo->parentWidget(); p && !area; p = p->parentWidget())
                area = qobject_cast<QScrollArea*>(p);
            QScrollBar* barra = area ? area->verticalScrollBar() : nullptr;
            const int rolagem = barra ? barra->value() : 0;
            // Turned over the box the clerk did not choose: the box keeps its value and its focus stays away.
            for (int i = 0; i < 4; ++i) Roda(combo, i % 2 ? 1 : -1);
            EXPECT_EQ(combo->currentIndex(), antes) << combo->currentText().toStdString();
            EXPECT_FALSE(combo->hasFocus());
            // The spin and date boxes too.
            for (auto* caixa : e.findChildren<QAbstractSpinBox*>()) {
                // Hidden boxes are passed over, and so is one that has the focus, since a focused
                // box may rightly change with the wheel.
                if (!caixa->isVisible() || caixa->hasFocus()) continue;
                const QString texto = caixa->text();
                Roda(caixa);
                EXPECT_EQ(caixa->text(), texto) << caixa->objectName().toStdString();
            }
            // The form can only move if its content is taller than the view, which a maximum above
            // 0 tells. Three notches down over the unfocused combo must then move the bar.
            if (barra && barra->maximum() > 0) {
                Roda(combo, -3);
                EXPECT_NE(barra->value(), rolagem) << "a ficha não rolou";
            }
            // Chosen (Tab into it), the box takes the wheel.
            combo->setFocus(Qt::TabFocusReason);
            Espera();
            // With the focus on the combo, one notch down must move it off the value it had at the
            // start.
            Roda(combo, -1);
            EXPECT_NE(combo->currentIndex(), antes);
            Clica(Botao(e, "Sair"));
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    // The combo was changed, so leaving the edit window may ask about saving; the answer is set up
    // before the command runs and declines, leaving no new record behind.
    responde("Deseja salvar", mrNo);
    comando("ActListVeiculosAssoc");
}

// ---------------------------------------------------------------- field widths

// Every window each command opens, and the edit screen its "Incluir" opens:
// no field narrower than its longest value at the screen's font.
TEST_F(DigitacaoDoDia, NenhumCampoMaisEstreitoQueSeuValorMaisLongo)
{
    PRECISA(empresa);
    TDialogosTeste& dialogos = S().dialogos;
    std::vector<QAction*> comandos;
    // The commands are found by their object names, so a new action of the main window named with
    // this prefix is covered without touching the test.
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("Act")) comandos.push_back(a);
    // Guards against an empty pass: with few or no actions found, the loops below would succeed
    // without measuring anything. The count of measured fields at the end does the same for the
    // fields.
    ASSERT_GT(comandos.size(), 60u);
    int vistos = 0;
    // Hidden on the screen (not a page of a tab or stack that is not chosen now).
    auto oculto = [](QWidget* w, QWidget* raiz) {
        // Walks up to the window looking for anything explicitly hidden. A page whose parent is a
        // QStackedWidget is let through, because the stack hides the pages not chosen and the
        // clerk can still reach them.
        for (QWidget* p = w; p && p != raiz; p = p->parentWidget())
            if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget())) return true;
        return false;
    };
    auto confere = [&](QDialog& d) {
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (oculto(w, &d)) continue;
            const QString longo = MaisLongo(w);
            if (longo.isEmpty()) continue;
            // The width needed and the width available are both taken from the inner editor, since
            // that is where a spin or date box draws its text.
            QLineEdit* texto = TextoDe(w);
            if (!texto) continue;
            ++vistos;
            const int precisa = QFontMetrics(texto->font()).horizontalAdvance(longo);
            EXPECT_GE(AreaDoTexto(texto), precisa)
                << d.metaObject()->className() << " \"" << d.windowTitle().toStdString() << "\": "
                << w->objectName().toStdString() << " (" << w->metaObject()->className() << ") mostra "
                << AreaDoTexto(texto) << " px de " << precisa << " para \"" << longo.toStdString() << "\"";
        }
    };
    for (QAction* a : comandos) {
        SCOPED_TRACE(a->objectName().toStdString());
        // Keeps the descent to one level: the list opened by the command clicks its include button
        // at depth 0, and a list that appears during that click is measured without clicking its
        // own.
        int profundidade = 0;
        // Stands in for the normal display of each form: show, measure, hide, and report a
        // rejection, so no form waits for input. The include click comes back into this same
        // function for the edit window, before the outer call has finished.
        dialogos.aoExibirForm = [&](QDialog& d) {
            d.show();
            // Pending events are processed first so that the layout has given the fields their
            // real sizes when they are measured.
            QApplication::processEvents();
            confere(d);
            if (auto* lista = dynamic_cast<TfForListPadrao*>(&d); lista && profundidade == 0 && lista->nbiInc &&
                                                                 lista->nbiInc->isVisible() && lista->nbiInc->isEnabled()) {
                ++profundidade;
                lista->nbiInc->Click();
                QApplication::processEvents();
                --profundidade;
            }
            d.hide();
            return int(QDialog::Rejected);
        };
        a->trigger();
        QApplication::processEvents();
    }
    // The hook set in the loop refers to local variables, so it must be replaced before they go
    // out of scope; this one hands the forms back to the script.
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    EXPECT_GT(vistos, 100);
}

// The cancellation dialog's access key shows its 44 digits.
TEST_F(DigitacaoDoDia, ChaveDoCancelamentoInteira)
{
    PRECISA(empresa);
    // The dialog is built directly, with no command or script involved, so the test itself closes
    // and deletes it.
    auto* d = new TfForEditCancelamento();
    d->show();
    Espera();
    auto* chave = Campo<QLineEdit>(*d, "edChave");
    ASSERT_NE(chave, nullptr);
    const QString longo = MaisLongo(chave);
    // Makes sure the text to be measured really has 44 characters; a shorter one would let a field
    // that is too narrow pass the width check.
    ASSERT_EQ(longo.size(), 44);
    EXPECT_GE(AreaDoTexto(chave), QFontMetrics(chave->font()).horizontalAdvance(longo));
    d->Fechar();
    delete d;
}

} // namespace trandor::client::teste
