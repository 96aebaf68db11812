// TfFormPrincipal: the "Servidor" window. Shows the HTTP port and the
// database path of BD.ini (written as the server writes it on a home that has
// none), saves them, and starts and stops the server (which starts by itself
// when the window is first shown).
//
// The database work of a start or a stop (creating, upgrading, opening,
// closing the database) runs on a worker thread: the window keeps painting,
// says what it is doing, and keeps "Iniciar", the fields and "Salvar" off
// until the work ends. Encerra, for the end of the program, may be called
// from any thread.
#pragma once
#include "server/core/Servidor.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfFormPrincipal : public QWidget {
    Q_OBJECT
public:
    enum class Estado { Parado, Iniciando, Ativo, Parando };

    explicit TfFormPrincipal(std::filesystem::path home, QWidget* parent = nullptr);
    ~TfFormPrincipal() override;

    // Starts the server with the port and path of the fields. False (after
    // showing the message) when the fields cannot serve; true when the start
    // began (its outcome comes later: Ativo, or the message) or the server
    // is running already.
    bool IniciaServidor();
    // Stops the server; the work runs on the worker thread.
    void ParaServidor();
    bool Ativo() const { return estado_ == Estado::Ativo; }
    bool Ocupado() const { return estado_ == Estado::Iniciando || estado_ == Estado::Parando; }
    Estado EstadoAtual() const { return estado_; }
    // Waits, handling the window's events, until no work is running or the
    // time has passed; true when none is running.
    bool AguardaOcioso(std::chrono::milliseconds limite = std::chrono::minutes(5));

    // The end of the program, from any thread: waits for the work running
    // (up to `prazo`), stops the listener and the database. True when
    // everything stopped in time (a database being made that could not be
    // finished is made at the next start).
    bool Encerra(std::chrono::milliseconds prazo);

    // Where error messages go (a message box unless replaced, as tests do).
    void DefineMensagemErro(std::function<void(const QString&)> f) { mensagemErro_ = std::move(f); }
    trandor::server::Servidor* Servidor() const { return FServer_.get(); }
    void Salvar() { Bt_ConectaBancoClick(); }

    QLineEdit* EditPort() const { return EditPort_; }
    QLineEdit* EdBancoLocal() const { return EdBancoLocal_; }
    QPushButton* BotaoIniciar() const { return ButtonStart_; }
    QPushButton* BotaoParar() const { return ButtonStop_; }
    // What the window is doing, as the operator reads it.
    QString TextoEstado() const;

signals:
    void estadoMudou();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ButtonStartClick();
    void ButtonStopClick();
    void Bt_ConectaBancoClick();
    void EdBancoLocalClick();
    void AtualizaControles();
    void MensagemErro(const QString& texto);
    void DefineEstado(Estado e, const QString& texto);
    // Runs `trabalho` on the worker thread; `fim` back on the window's thread.
    void Trabalha(std::function<void()> trabalho, std::function<void(std::exception_ptr)> fim);
    void JuntaTrabalhador();
    void PoeNaTela();

    std::filesystem::path home_;
    std::unique_ptr<trandor::server::Servidor> FServer_;
    bool mostrado_ = false;
    std::function<void(const QString&)> mensagemErro_;

    std::atomic<Estado> estado_{Estado::Parado};
    std::thread trabalhador_;
    std::atomic<bool> trabalhando_{false};
    std::atomic<int> porta_{0};   // the port the running server listens on
    // Held by the work on the server (start, stop) and by Encerra.
    std::timed_mutex operacao_;
    // The database file a start is creating (none there before it), while it runs: said at the end.
    std::mutex travaCriando_;
    std::filesystem::path criando_;

    QPushButton* ButtonStart_;
    QPushButton* ButtonStop_;
    QLabel* Label1_;
    QLineEdit* EditPort_;
    QLabel* lbModifyDescription_;
    QLineEdit* EdBancoLocal_;
    QPushButton* BtBancoLocal_;
    QPushButton* Bt_ConectaBanco_;
    QLabel* lbEstado_;
    QProgressBar* pbOcupado_;
};
