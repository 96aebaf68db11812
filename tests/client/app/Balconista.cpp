/*
 * Works real Qt widgets with synthetic mouse and key events and answers the dialogs that open
 * along the way. Mostra brings a widget into view, and Clica and Digita go through it before they
 * send events. Problems are recorded with ADD_FAILURE, which does not stop the test, so a run can
 * report several. Roteiro holds a queue of steps: tomaPasso picks one for a window and executa
 * plays it inside an event loop of that window. exibe and the polling timer share emExecucao_, so
 * neither takes a dialog the other is playing. Register a step before the action that opens its
 * window.
 */
#include "tests/client/app/Balconista.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include "client/framework/uFrEditComboDataset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trandor::client::teste {

namespace {

QString Nome(const QWidget* w)
{
    if (!w)
        return "(nenhum)";
    QString n = w->objectName().isEmpty() ? QString::fromStdString(NomeDaClasse(*w)) : w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        n += " \"" + b->text() + "\"";
    return n;
}

// Both sides of a caption comparison must pass through here: "&Gravar" and "Gravar" become equal,
// and runs of white space shrink to one blank. A doubled ampersand disappears too.
QString Legenda(QString t)
{
    t.remove('&');
    t.replace('\n', ' ');
    return t.simplified();
}

} // namespace

void Teclas(QWidget* alvo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(alvo, c.toLatin1());
        } else {
            // Accented letters: the key of the Latin-1 letter, with its text.
            const auto codigo = static_cast<Qt::Key>(c.toUpper().unicode());
            // For ç (U+00E7) the uppercase code is U+00C7, the value of Qt::Key_Ccedilla. The text
            // sent along stays lowercase, and the text is what an edit field inserts.
            QTest::sendKeyEvent(QTest::Press, alvo, codigo, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, alvo, codigo, QString(c), Qt::NoModifier);
        }
    }
}

// Cuts after the last "::". The name comes from the meta-object, so a class declared without
// Q_OBJECT reports its nearest base that has it.
std::string NomeDaClasse(const QObject& o)
{
    std::string n = o.metaObject()->className();
    const auto p = n.rfind("::");
    return p == std::string::npos ? n : n.substr(p + 2);
}

void Espera(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time is tested, so a wait of 0 still delivers what is pending.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Sleeps in slices of 1 to 10 ms: with ms = 30 and 25 elapsed it waits 5. The lower bound
        // keeps the argument positive once the time is used up.
        if (ms > 0)
            QTest::qWait(std::min<qint64>(10, std::max<qint64>(1, ms - t.elapsed())));
    } while (t.elapsed() < ms);
    QApplication::processEvents();
}

bool Mostra(QWidget* w)
{
    if (!w)
        return false;
    // A closed pop-up gives the activation back to its window, as a window manager does.
    if (QWidget* janela = w->window(); janela && !janela->isActiveWindow() && janela->isVisible()) {
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela, 1000);
    }
    // From the outermost tab page inwards: each page is chosen with a click on its tab.
    std::vector<std::pair<QTabWidget*, QWidget*>> abas;
    // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
    // grandparent. indexOf confirms that p really is a page and not some other descendant.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            t && t->indexOf(p) >= 0)
            abas.emplace_back(t, p);
    // The pairs were collected from the inside out. They are walked in reverse because an inner
    // tab bar cannot be seen or clicked until the page around it is current.
    for (auto it = abas.rbegin(); it != abas.rend(); ++it) {
        auto [tab, pagina] = *it;
        if (tab->currentWidget() == pagina)
            continue;
        QTabBar* barra = tab->tabBar();
        if (!barra->isVisible())
            return false;   // pages turned by the screen's own buttons (a wizard)
        const int i = tab->indexOf(pagina);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        Espera();
        if (tab->currentWidget() != pagina)
            tab->setCurrentWidget(pagina);   // a tab scrolled out of the bar: its arrows take the clerk there
    }
    // Nested areas are scrolled from the innermost outwards, each with a margin of 8 pixels around
    // the widget.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 8, 8);
    Espera();
    return w->isVisible();
}

// After a hidden or disabled widget is reported the click is still sent; only null returns early.
// If the click runs a modal window, this call comes back once that window has closed.
void Clica(QWidget* w)
{
    if (!w) {
        ADD_FAILURE() << "clique em nada";
        return;
    }
    if (!Mostra(w))
        ADD_FAILURE() << "não se vê " << Nome(w).toStdString();
    if (!w->isEnabled())
        ADD_FAILURE() << "desabilitado: " << Nome(w).toStdString();
    // A tick box or a radio button is clicked on its box (the widget may be wider than its caption).
    const bool marcador = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, marcador ? QPoint(8, w->height() / 2) : w->rect().center());
    Espera();
}

void Tab(QWidget* campo)
{
    // The key goes to whatever holds the focus, which may no longer be the field; campo serves
    // only when nothing has it.
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : campo, Qt::Key_Tab);
    Espera();
}

void Digita(QWidget* campo, const QString& texto, bool sai)
{
    if (!campo) {
        ADD_FAILURE() << "campo ausente para \"" << texto.toStdString() << "\"";
        return;
    }
    if (!Mostra(campo))
        ADD_FAILURE() << "não se vê " << Nome(campo).toStdString();
    if (!campo->isEnabled())
        ADD_FAILURE() << "desabilitado: " << Nome(campo).toStdString();
    // A spin box (numbers, money, dates) is clicked on its text and takes the
    // keys itself, as the focus widget does.
    QWidget* alvo = campo;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        alvo = s->findChild<QLineEdit*>();
    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->rect().center());
    Espera();
    // Qt makes a spin box the focus proxy of its inner line edit, so a click on the text leaves
    // the focus on the spin box. Either of the two counts.
    if (!campo->hasFocus() && !alvo->hasFocus())
        ADD_FAILURE() << "o clique não levou o foco a " << Nome(campo).toStdString();
    QWidget* teclas = qobject_cast<QAbstractSpinBox*>(campo) ? campo : alvo;
    if (auto* e = qobject_cast<QLineEdit*>(alvo); e && !e->inputMask().isEmpty()) {
        QTest::keyClick(teclas, Qt::Key_Home);
        QTest::keyClick(teclas, Qt::Key_End, Qt::ShiftModifier);
    } else {
        QTest::keyClick(teclas, Qt::Key_A, Qt::ControlModifier);
    }
    // The first key replaces the selection made above. With an empty texto no key is sent, so the
    // old value stays in the field, selected.
    Teclas(teclas, texto);
    Espera();
    if (sai)
        Tab(teclas);
}

// True means the item exists, even when opening the list or clicking the item went wrong; those
// cases are reported as failures instead.
bool Escolhe(QComboBox* combo, const QString& texto)
{
    if (!combo) {
        ADD_FAILURE() << "lista ausente para \"" << texto.toStdString() << "\"";
        return false;
    }
    // Matching ignores case and goes from strict to loose. With the items "SP Interior" and "SP",
    // the text "sp" takes the second, although a prefix search alone would stop at the first.
    int i = combo->findText(texto, Qt::MatchFixedString);
    if (i < 0)
        i = combo->findText(texto, Qt::MatchStartsWith);
    if (i < 0)
        i = combo->findText(texto, Qt::MatchContains);
    if (i < 0) {
        QStringList itens;
        for (int k = 0; k < combo->count(); ++k)
            itens << combo->itemText(k);
        ADD_FAILURE() << Nome(combo).toStdString() << " não tem \"" << texto.toStdString() << "\" entre "
                      << itens.join(" | ").toStdString();
        return false;
    }
    if (!Mostra(combo))
        ADD_FAILURE() << "não se vê " << Nome(combo).toStdString();
    // The arrow at the right opens the list (also of an editable box).
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
    Espera(30);
    QAbstractItemView* v = combo->view();
    if (!v || !v->isVisible()) {
        ADD_FAILURE() << "a lista de " << Nome(combo).toStdString() << " não abriu";
        // The failure is already recorded; setting the index directly lets the rest of the
        // scenario go on with the wanted item.
        combo->setCurrentIndex(i);
        return true;
    }
    // A combo may show another column than the first, or the children of a root index, so the
    // index is built the way its view sees the model.
    const QModelIndex idx = combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex());
    v->scrollTo(idx);
    // The open list takes no release of the button before a double click's time has passed.
    Espera(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(idx).center());
    Espera(30);
    if (combo->currentIndex() != i)
        ADD_FAILURE() << "o clique em \"" << texto.toStdString() << "\" não escolheu o item em "
                      << Nome(combo).toStdString();
    return true;
}

void Procura(TfFrEditComboDataset* lookup, const QString& texto)
{
    if (!lookup) {
        ADD_FAILURE() << "lookup ausente para \"" << texto.toStdString() << "\"";
        return;
    }
    // The field is not left with Tab here, because the choice still has to be made in the open
    // grid.
    Digita(lookup->EdCombo, texto, false);
    Espera(30);
    if (!lookup->Grid->isVisible() || Linhas(lookup->Grid) <= 1) {
        QTest::keyClick(lookup->EdCombo, Qt::Key_Return);
        Espera();
    } else {
        // Row 0 stands unless the first column of some row equals the text exactly, case included:
        // with "ANA" and "ANA MARIA" listed, "ANA MARIA" clicks row 1.
        int linha = 0;
        for (int l = 0; l < Linhas(lookup->Grid); ++l)
            if (lookup->Grid->model()->index(l, 0).data().toString() == texto) {
                linha = l;
                break;
            }
        ClicaLinha(lookup->Grid, linha);
    }
    if (lookup->KeyValue.empty())
        ADD_FAILURE() << "nada escolhido em " << Nome(lookup).toStdString() << " com \"" << texto.toStdString() << "\"";
}

// Besides the caption, a button must count as visible once raiz is shown, which leaves out tab
// pages that are not current, and must share its window, which leaves out buttons of child
// dialogs. The first match wins.
QAbstractButton* Botao(QWidget& raiz, const QString& texto)
{
    const QString procurado = Legenda(texto);
    for (QAbstractButton* b : raiz.findChildren<QAbstractButton*>())
        if (Legenda(b->text()) == procurado && b->isVisibleTo(&raiz) && b->window() == raiz.window())
            return b;
    return nullptr;
}

// Only a missing root fails here. A caption that is not found gives nullptr without a report, and
// Clica then reports the click on nothing.
QAbstractButton* Botao(QWidget* raiz, const QString& texto)
{
    if (!raiz) {
        ADD_FAILURE() << "não há onde procurar o botão \"" << texto.toStdString() << "\"";
        return nullptr;
    }
    return Botao(*raiz, texto);
}

int Linhas(QTableView* grade) { return grade && grade->model() ? grade->model()->rowCount() : 0; }

namespace {

// Needs a grid with a model; Celula checks both before calling.
int ColunaDe(QTableView* grade, const QString& coluna)
{
    auto* m = grade->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (Legenda(m->headerData(c, Qt::Horizontal).toString()) == Legenda(coluna))
            return c;
    return -1;
}

} // namespace

QString Celula(QTableView* grade, int linha, const QString& coluna)
{
    if (!grade || !grade->model())
        return {};
    const int c = ColunaDe(grade, coluna);
    if (c < 0) {
        QStringList nomes;
        for (int k = 0; k < grade->model()->columnCount(); ++k)
            nomes << grade->model()->headerData(k, Qt::Horizontal).toString();
        ADD_FAILURE() << "a grade não tem a coluna \"" << coluna.toStdString() << "\" entre "
                      << nomes.join(" | ").toStdString();
        return {};
    }
    return grade->model()->index(linha, c).data(Qt::DisplayRole).toString();
}

// The comparison is exact. An unknown column is reported by Celula once for each row, and an empty
// grid gives -1 with no report.
int LinhaCom(QTableView* grade, const QString& coluna, const QString& texto)
{
    for (int l = 0; l < Linhas(grade); ++l)
        if (Celula(grade, l, coluna) == texto)
            return l;
    return -1;
}

void ClicaLinha(QTableView* grade, int linha, bool duplo)
{
    if (!grade || linha < 0 || linha >= Linhas(grade)) {
        ADD_FAILURE() << "linha " << linha << " fora da grade";
        return;
    }
    Mostra(grade);
    int coluna = 0;
    // A hidden column has no rectangle to click, so the click falls on the first one shown.
    while (coluna < grade->model()->columnCount() && grade->isColumnHidden(coluna))
        ++coluna;
    const QModelIndex idx = grade->model()->index(linha, coluna);
    // The row is scrolled into view, and the events run, before its rectangle is taken; otherwise
    // the point could lie outside the viewport.
    grade->scrollTo(idx);
    Espera();
    const QPoint ponto = grade->visualRect(idx).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    if (duplo)
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    Espera();
}

// ---------------------------------------------------------------- Roteiro

void Roteiro::quando(const std::string& janela, Passo passo) { itens_.push_back({janela, std::move(passo)}); }

std::vector<std::string> Roteiro::pendentes() const
{
    std::vector<std::string> r;
    for (const auto& i : itens_)
        r.push_back(i.janela);
    return r;
}

// vistas, aoMostrar and the polling timer are kept, so the log of windows goes on across calls.
void Roteiro::limpa()
{
    itens_.clear();
    inesperadas.clear();
    deixadasAbertas.clear();
}

// The first entry that fits is taken, not necessarily the front one. With steps queued for A, B
// and A, the windows B, A, A get the second, first and third. Windows of the same kind use their
// steps in the order registered.
bool Roteiro::tomaPasso(const QDialog& form, Passo& passo)
{
    const std::string classe = NomeDaClasse(form);
    const std::string titulo = form.windowTitle().toStdString();
    vistas.push_back(classe + ": " + titulo);
    auto it = itens_.begin();
    while (it != itens_.end() && it->janela != classe && titulo.find(it->janela) == std::string::npos)
        ++it;
    if (it == itens_.end()) {
        inesperadas.push_back(classe + ": " + titulo);
        ADD_FAILURE() << "janela inesperada: " << classe << ": " << titulo;
        return false;
    }
    // The entry leaves the queue before its step runs, so a window of the same class opened from
    // inside the step takes the next entry.
    passo = std::move(it->passo);
    itens_.erase(it);
    return true;
}

void Roteiro::executa(QDialog& form, Passo passo)
{
    const std::string nome = NomeDaClasse(form) + ": " + form.windowTitle().toStdString();
    // Running events or the step may destroy the window. The guarded pointer is tested again after
    // each of them, and the name was copied beforehand for the messages.
    QPointer<QDialog> janela(&form);
    Espera();
    if (janela) {
        // Typed keys go to the window the clerk works in.
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela, 2000))
            ADD_FAILURE() << "a janela não ficou ativa: " << nome;
    }
    // Called before the step, so a picture taken here shows the window as it opened.
    if (janela && aoMostrar)
        aoMostrar(*janela);
    if (janela)
        passo(*janela);
    Espera();
    if (janela && janela->isVisible()) {
        deixadasAbertas.push_back(nome);
        ADD_FAILURE() << "janela deixada aberta: " << nome;
        janela->done(QDialog::Rejected);   // not reject(): a screen may ask there
        janela->hide();
    }
}

namespace {

// Holds the window's show event until the window has handled it: a screen
// that loads its rows while it shows itself waits for the server inside a
// loop of its own that takes no user input, so the clerk's keys and clicks
// come only once that is over.
class FimDaExibicao : public QObject {
public:
    explicit FimDaExibicao(QObject* alvo) : QObject(alvo) { alvo->installEventFilter(this); }
    bool exibida = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || o != parent() || exibida)
            return false;
        // The filter comes off first, so a second Show arriving inside a loop of the handler is
        // not caught again. event() then delivers this one directly, and exibida turns true only
        // after the handler returns.
        o->removeEventFilter(this);
        o->event(e);
        exibida = true;
        // True marks the event as dealt with; false would make Qt deliver it to the window a
        // second time.
        return true;
    }
};

} // namespace

int Roteiro::exibe(QDialog& form)
{
    Passo passo;
    if (!tomaPasso(form, passo))
        return QDialog::Rejected;
    // Listed while it runs, so the polling timer leaves this window to its own step.
    emExecucao_.push_back(&form);
    // The step runs in the window's own loop (one level above this one),
    // once the window has shown itself.
    const int nivel = QThread::currentThread()->loopLevel();
    QPointer<FimDaExibicao> exibicao = new FimDaExibicao(&form);
    // A window already visible gets no new Show event to wait for, so it counts as shown from the
    // start.
    exibicao->exibida = form.isVisible();
    QPointer<QDialog> janela(&form);
    auto inicia = std::make_shared<std::function<void()>>();
    // The function refers to itself weakly, since a strong reference would form a cycle and never
    // be freed. A pending timer holds the strong one.
    std::weak_ptr<std::function<void()>> proprio = inicia;
    *inicia = [this, janela, passo, nivel, exibicao, proprio] {
        if (!janela || !exibicao)
            return;
        if (!exibicao->exibida || QThread::currentThread()->loopLevel() != nivel + 1) {
            if (auto f = proprio.lock())
                QTimer::singleShot(10, janela, [f] { (*f)(); });
            return;
        }
        executa(*janela, passo);
    };
    QTimer::singleShot(0, &form, [inicia] { (*inicia)(); });
    const int r = form.exec();
    // Deleting it tells a late retry that the window's run is over. If the form was destroyed, its
    // child went with it and this deletes null.
    delete exibicao;
    std::erase(emExecucao_, &form);
    return r;
}

void Roteiro::vigiaJanelasDiretas()
{
    if (vigia_)
        return;
    vigia_ = std::make_unique<QTimer>();
    vigia_->setInterval(50);
    QObject::connect(vigia_.get(), &QTimer::timeout, [this] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            // Left over are visible modal dialogs that exibe or an earlier tick did not take.
            if (!d || !d->isVisible() || !d->isModal() || std::count(emExecucao_.begin(), emExecucao_.end(), d))
                continue;
            emExecucao_.push_back(d);
            QPointer<QDialog> janela(d);
            Passo passo;
            if (tomaPasso(*d, passo))
                executa(*d, passo);
            else if (janela)
                janela->reject();
            std::erase(emExecucao_, d);
            // One window per tick: the step may have destroyed other widgets of the list being
            // walked, so its pointers are not used again. The next tick takes a fresh list.
            return;
        }
    });
    vigia_->start();
}

} // namespace trandor::client::teste
