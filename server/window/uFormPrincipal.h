// TfFormPrincipal: the "Servidor" window. Shows the HTTP port and the
// database path of BD.ini, saves them, and starts and stops the server
// (which starts by itself when the window is first shown).
#pragma once
#include "server/core/Servidor.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class TfFormPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TfFormPrincipal(std::filesystem::path home, QWidget* parent = nullptr);
    ~TfFormPrincipal() override;

    // Starts the server with the port and path of the fields; false (after
    // showing the message) when it could not.
    bool IniciaServidor();
    void ParaServidor();
    bool Ativo() const;

    // Where error messages go (a message box unless replaced, as tests do).
    void DefineMensagemErro(std::function<void(const QString&)> f) { mensagemErro_ = std::move(f); }
    trandor::server::Servidor* Servidor() const { return FServer_.get(); }
    void Salvar() { Bt_ConectaBancoClick(); }

    QLineEdit* EditPort() const { return EditPort_; }
    QLineEdit* EdBancoLocal() const { return EdBancoLocal_; }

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

    std::filesystem::path home_;
    std::unique_ptr<trandor::server::Servidor> FServer_;
    bool mostrado_ = false;
    std::function<void(const QString&)> mensagemErro_;

    QPushButton* ButtonStart_;
    QPushButton* ButtonStop_;
    QLabel* Label1_;
    QLineEdit* EditPort_;
    QLabel* lbModifyDescription_;
    QLineEdit* EdBancoLocal_;
    QPushButton* BtBancoLocal_;
    QPushButton* Bt_ConectaBanco_;
};
