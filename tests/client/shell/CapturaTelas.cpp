/*
 * Walks a screen under test and the dialogs its insert buttons open, saving pictures and noting
 * the windows that do not fit the screen. The screen has to be shown first, because hidden widgets
 * are skipped. Each window is recorded once, pictured page by page, and then its buttons are
 * clicked with the dialog handler swapped so that the walk descends into what opens. The findings
 * pile up in one walker object and are turned into test failures at the end.
 */
#include "tests/client/shell/CapturaTelas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include "tests/client/shell/DialogosTeste.h"

#include <gtest/gtest.h>

namespace trandor::client::teste {

namespace {

// Every tab page above `w` made the current one, so `w` is shown.
void mostra(QWidget* w)
{
    // Qt keeps tab pages inside an inner stack, so `filho` is normally that stack and not the page
    // when `pai` is the tab widget; the isAncestorOf test is what finds the page. A null `w` skips
    // both loops.
    for (QWidget* filho = w, *pai = w ? w->parentWidget() : nullptr; pai; filho = pai, pai = pai->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(pai)) {
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i) == filho || abas->widget(i)->isAncestorOf(w))
                    abas->setCurrentIndex(i);
        }
    // Runs after the tabs are switched, and scrolls only the nearest scroll area.
    for (QWidget* pai = w ? w->parentWidget() : nullptr; pai; pai = pai->parentWidget())
        if (auto* rolagem = qobject_cast<QScrollArea*>(pai)) {
            rolagem->ensureWidgetVisible(w, 0, 0);
            break;
        }
    QApplication::processEvents();
}

// The widgets of `janela` itself (not of the windows it owns).
template <class W>
std::vector<W*> daJanela(QWidget& janela, const QList<W*>& ws)
{
    std::vector<W*> r;
    // findChildren also descends into dialogs parented to the window, hence the window()
    // comparison.
    for (W* w : ws)
        if (w->window() == &janela)
            r.push_back(w);
    return r;
}

} // namespace

bool CabeNaTela(const QWidget& janela)
{
    const QScreen* tela = janela.screen();
    return tela && tela->availableGeometry().contains(janela.frameGeometry());
}

void CapturaTela(QWidget& w, const std::string& nome)
{
    const QByteArray pasta = qgetenv("TRANDOR_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    QString arquivo = QString::fromStdString(nome);
    // Each character outside the set becomes one underscore, so "Edição" gives "Edi__o"; names
    // that end up equal overwrite each other's picture.
    arquivo.replace(QRegularExpression("[^A-Za-z0-9_-]"), "_");
    w.grab().save(QString::fromLocal8Bit(pasta) + "/" + arquivo + ".png");
}

void TPercorreTelas::olha(QWidget& janela, const std::string& nome)
{
    QApplication::processEvents();
    CapturaTela(janela, nome);
    // A form that scrolls sideways does not fit either: its fields run off the window.
    for (QScrollArea* s : daJanela(janela, janela.findChildren<QScrollArea*>()))
        if (s->isVisible() && s->horizontalScrollBar()->maximum() > 0)
            deLado.push_back(nome + " (" + s->objectName().toStdString() + ": " +
                             std::to_string(s->horizontalScrollBar()->maximum()) + " px a mais)");
    // What the window scrolls through, whole.
    int n = 0;
    // Four pixels of overflow are tolerated. The first picture ends in "_conteudo", the second in
    // "_conteudo2".
    for (QScrollArea* s : janela.findChildren<QScrollArea*>())
        if (s->window() == &janela && s->isVisible() && s->widget() &&
            s->widget()->height() > s->viewport()->height() + 4)
            CapturaTela(*s->widget(), nome + "_conteudo" + (n++ ? std::to_string(n) : std::string()));
}

void TPercorreTelas::Percorre(QWidget& janela, const std::string& nome, int niveis)
{
    QApplication::processEvents();
    // Recorded before any tab is switched, so the geometry is that of the window as it opened.
    vistas.push_back({nome, janela.windowTitle().toStdString(), janela.metaObject()->className(),
                      janela.frameGeometry(), CabeNaTela(janela)});
    olha(janela, nome);

    for (QTabWidget* t : daJanela(janela, janela.findChildren<QTabWidget*>())) {
        mostra(t);
        if (!t->isVisible())
            continue;
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            olha(janela, nome + "_" + t->objectName().toStdString() + "_" + t->tabText(i).toStdString());
        }
        t->setCurrentIndex(antes);
    }

    // With `niveis` 0 only the window and its tabs are seen; 1 adds the dialogs opened from it.
    if (niveis <= 0)
        return;
    int n = 0;
    for (QToolButton* b : daJanela(janela, janela.findChildren<QToolButton*>("nbiInc"))) {
        mostra(b);
        if (!b->isVisible() || !b->isEnabled())
            continue;
        QWidget* lista = b->parentWidget();
        // Named after the list frame (above its options panel).
        auto semNome = [](const QWidget* w) {
            const QString n = w->objectName();
            return n.isEmpty() || n.startsWith("nbg") || n == "NavBar" || n.startsWith("dxLayoutGroup");
        };
        while (lista && lista != &janela && semNome(lista))
            lista = lista->parentWidget();
        // Only buttons that can be reached are counted; the list's name is left out when the climb
        // ends at the window itself.
        const std::string sub = nome + "_" + std::to_string(++n) +
                                (lista && lista != &janela ? "_" + lista->objectName().toStdString() : std::string());
        auto anterior = dialogos_.aoExibirForm;
        dialogos_.aoExibirForm = [this, sub, niveis](QDialog& d) {
            d.show();
            QApplication::processEvents();
            Percorre(d, sub, niveis - 1);
            d.hide();
            return int(QDialog::Rejected);
        };
        b->click();
        QApplication::processEvents();
        // Put back after the events have run, so a dialog the click opens late still meets this
        // level's handler.
        dialogos_.aoExibirForm = anterior;
    }
}

std::string TPercorreTelas::QueNaoCabem() const
{
    std::string r;
    for (const auto& d : deLado)
        r += d + " rola de lado\n";
    for (const auto& v : vistas)
        if (!v.cabe)
            r += v.nome + " (" + v.classe + " \"" + v.titulo + "\") em " + std::to_string(v.moldura.x()) + "," +
                 std::to_string(v.moldura.y()) + " " + std::to_string(v.moldura.width()) + "x" +
                 std::to_string(v.moldura.height()) + "\n";
    return r;
}

void ConfereTelaNaTela(TDialogosTeste& dialogos, QWidget& tela, const std::string& nome, int niveis,
                       std::size_t minimo)
{
    tela.show();
    QApplication::processEvents();
    TPercorreTelas percurso(dialogos);
    percurso.Percorre(tela, nome, niveis);
    // A click that opens nothing adds no view, so this minimum catches a walk that stopped short:
    // one screen and one dialog fail a `minimo` of 3.
    EXPECT_GE(percurso.vistas.size(), minimo) << nome;
    EXPECT_EQ(percurso.QueNaoCabem(), "") << nome;
    tela.hide();
}

} // namespace trandor::client::teste
