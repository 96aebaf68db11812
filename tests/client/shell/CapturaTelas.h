// Screens looked at as a clerk sees them on the office screen (1366 × 768):
// every window must fit the screen's free area; with TRANDOR_CAPTURAS=<folder>
// each one is also kept there as a PNG (the window, each page of its tabs,
// and the whole of a scrolling content taller than the window), for a person
// to look at. The walk shows every page of every tab and clicks the
// "Incluir" of every list it finds there, so the detail editors those open
// are looked at too (as deep as asked).
#pragma once
#include <QRect>

#include <cstddef>

#include <string>
#include <vector>

class QWidget;

namespace trandor::client::teste {

class TDialogosTeste;

struct TTelaVista {
    std::string nome;      // the name of the capture
    std::string titulo;    // the window title
    std::string classe;
    QRect moldura;
    bool cabe = false;
};

// The window's frame lies within the free area of its screen.
bool CabeNaTela(const QWidget& janela);
// Keeps a PNG of the widget as it is painted now (only with TRANDOR_CAPTURAS).
void CapturaTela(QWidget& w, const std::string& nome);

class TPercorreTelas {
public:
    explicit TPercorreTelas(TDialogosTeste& dialogos) : dialogos_(dialogos) {}
    // Looks at the shown window `janela` and, `niveis` deep, at the windows
    // its lists' "Incluir" open (each answered "Sair" once looked at).
    void Percorre(QWidget& janela, const std::string& nome, int niveis = 1);
    std::vector<TTelaVista> vistas;
    std::vector<std::string> deLado;   // pages whose form scrolls sideways
    // The windows seen that did not fit (or scroll sideways), one per line (empty when all fit).
    std::string QueNaoCabem() const;

private:
    void olha(QWidget& janela, const std::string& nome);
    TDialogosTeste& dialogos_;
};

// Shows the screen, walks it `niveis` deep and expects every window seen to
// fit the screen (at least `minimo` windows and pages seen); hides it again.
void ConfereTelaNaTela(TDialogosTeste& dialogos, QWidget& tela, const std::string& nome, int niveis,
                       std::size_t minimo);

} // namespace trandor::client::teste
