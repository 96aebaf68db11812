// The clerk at the keyboard: finds the widgets a user sees and works them
// with QTest key and mouse events (a click on a button, a tab, a row or an
// item of a drop-down list; text typed into a field, Tab to leave it), and
// plays the script of the windows the program opens.
//
//   Roteiro r;                       // installed as the dialog service's form handler
//   r.quando("TfForListCadastro", [&](QDialog& lista) { clica(botao(lista, "Incluir")); ... clica(botao(lista, "Sair")); });
//
// A window runs modally (exec) as in the program, its step scheduled inside
// its own loop; a window still open when its step ends is closed and
// reported. A window no step expects is reported and closed.
#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trandor::client {
class TfFrEditComboDataset;
}

namespace trandor::client::teste {

// Events and timers pending run (repeatedly, for `ms` milliseconds at least).
void Espera(int ms = 0);

// Makes `w` reachable as a user reaches it: the tab pages that hold it are
// chosen by clicking their tabs, the scrolling areas scroll it into view.
// False when it still is not visible.
bool Mostra(QWidget* w);

// A left click at the middle of the widget (after Mostra).
void Clica(QWidget* w);
// Types `texto` into the field: a click to focus it, Ctrl+A over what is
// there (Home, then Shift+End for a masked field), the keys, then Tab when
// `sai` is true.
void Digita(QWidget* campo, const QString& texto, bool sai = true);
// The keys of the text (accented letters too) into the widget.
void Teclas(QWidget* alvo, const QString& texto);
// Leaves the field with the focused widget's Tab.
void Tab(QWidget* campo);
// Opens the drop-down with a click and clicks the item whose text is `texto`
// (or, when none is equal, the first that starts with it, else the first
// that holds it). False when none.
bool Escolhe(QComboBox* combo, const QString& texto);
// Types into a type-ahead lookup and takes the match: with Enter when it is
// the only one, else a click on the row of the drop-down grid that shows
// `texto` (or, when none is equal, its first row).
void Procura(TfFrEditComboDataset* lookup, const QString& texto);

// The visible button (push, tool, navigation item) whose caption is `texto`
// (line breaks and '&' ignored), under `raiz`; nullptr when none.
QAbstractButton* Botao(QWidget& raiz, const QString& texto);
// The same under a frame that may be missing (then nullptr, and the test fails).
QAbstractButton* Botao(QWidget* raiz, const QString& texto);
// The child of that object name (visible or not); nullptr when none.
template <class T>
T* Campo(QObject& raiz, const char* nome)
{
    return raiz.findChild<T*>(QString::fromLatin1(nome));
}

// What a grid shows: the text of each cell of the row, by column caption.
QString Celula(QTableView* grade, int linha, const QString& coluna);
int Linhas(QTableView* grade);
// Clicks the row of the grid (its first visible column); with `duplo` a double click.
void ClicaLinha(QTableView* grade, int linha, bool duplo = false);
// The first row whose cell of `coluna` shows `texto`; -1 when none.
int LinhaCom(QTableView* grade, const QString& coluna, const QString& texto);

// The scripts of the windows the program opens.
class Roteiro {
public:
    using Passo = std::function<void(QDialog&)>;

    // The next window whose class name (without namespace) is `janela`, or
    // whose title holds it, runs `passo`.
    void quando(const std::string& janela, Passo passo);
    // Takes a window shown through the dialog service.
    int exibe(QDialog& form);
    // From now on also plays the windows the program runs by itself (exec of
    // a print preview, a file dialog): looked for every few milliseconds.
    void vigiaJanelasDiretas();
    // Steps no window used yet.
    std::vector<std::string> pendentes() const;
    void limpa();

    // Windows no step expected, and windows their step left open.
    std::vector<std::string> inesperadas;
    std::vector<std::string> deixadasAbertas;
    // Every window shown, in order (class name: title).
    std::vector<std::string> vistas;
    // Called with each window shown, after its step (a screenshot, say).
    std::function<void(QDialog&)> aoMostrar;

private:
    struct Item {
        std::string janela;
        Passo passo;
    };
    // The step of the window and the window's own run of it (inside its loop).
    bool tomaPasso(const QDialog& form, Passo& passo);
    void executa(QDialog& form, Passo passo);
    std::deque<Item> itens_;
    std::vector<QDialog*> emExecucao_;
    std::unique_ptr<QTimer> vigia_;
};

// The class name of an object without its namespace.
std::string NomeDaClasse(const QObject& o);

} // namespace trandor::client::teste
