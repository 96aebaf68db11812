// The server-settings form "Configurações do Servidor do Banco de Dados":
// where TrandorServer runs (this machine or another of the network), its
// port, the protocol (http, or https with the file of the server's
// certificate to trust) and the REST account; saves to ArqLogin.ini only
// after a successful connection test, which makes an authenticated call
// and says which part failed. A change of any of them asks for a new test.
#pragma once
#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace trandor::client {

class TfForEditConfigServidor : public QDialog {
    Q_OBJECT
public:
    explicit TfForEditConfigServidor(QWidget* parent = nullptr);

    bool bConexaoBanco = false;

    QRadioButton* rbLocal = nullptr;
    QRadioButton* rbRede = nullptr;
    QLineEdit* EdIpBancoRemoto = nullptr;
    QSpinBox* EdPortaRemota = nullptr;
    QLineEdit* EdRestUsuario = nullptr;
    QLineEdit* EdRestSenha = nullptr;
    QComboBox* cbProtocolo = nullptr;            // "http" or "https"
    QLineEdit* EdCertificadoServidor = nullptr;  // the server's certificate (or its authority) to trust
    QToolButton* BtCertificadoServidor = nullptr;
    QPushButton* BtTestarConexao = nullptr;
    QListWidget* ShellListView = nullptr;
    QToolButton* nbiGravar = nullptr;
    QToolButton* nbiFechar = nullptr;

    void rbLocalClick();
    void rbRedeClick();
    void BtTestarConexaoClick();
    void Gravar();
    void BtFecharOnClick();
    // The text of the last connection test (empty before one).
    std::string UltimoTeste;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
};

} // namespace trandor::client
