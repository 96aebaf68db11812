// The wait notice: a grey veil over the whole screen with the wait window
// in its middle (a picture, the message "Aguarde - …" and up to two
// progress bars). It does not pump events; it repaints at once when shown
// and at every progress step so it shows during long work on the UI thread.
#pragma once
#include <QWidget>

#include <string>

class QLabel;
class QProgressBar;

namespace trandor::client {

class TfAguardar : public QWidget {
    Q_OBJECT
public:
    explicit TfAguardar(QWidget* parent = nullptr);
    void InicializaProgressBar(int iMax);
    void InicializaProgressBar2(int iMax);
    void IncProgressBar();

    QLabel* Image = nullptr;
    QLabel* lbMsg = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
};

class TAvisoEspera {
public:
    TAvisoEspera();
    ~TAvisoEspera();
    TAvisoEspera(const TAvisoEspera&) = delete;
    TAvisoEspera& operator=(const TAvisoEspera&) = delete;

    void Exibir(const std::string& Msg);
    void Exibir();
    void Recolher();
    void RestauraMensagemPadrao();
    void InicializaProgressBar(int iMax);
    void InicializaProgressBar2(int iMax);
    void IncProgressBar();

    std::string Mensagem() const;
    void SetMensagem(const std::string& Value);
    bool Visivel() const;

    bool bRecolher_SemMensagem = true;
    int AlphaBlendValue_Show = 200;

    QWidget* fSombra = nullptr;
    TfAguardar* FAguardar = nullptr;
};

} // namespace trandor::client
