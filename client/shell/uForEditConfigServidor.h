// The server-settings form "Configurações do Servidor do Banco de Dados":
// where TrandorServer runs (this machine or another of the network), its
// port and the REST account; saves to ArqLogin.ini only after a successful
// connection test.
#pragma once
#include <QDialog>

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
    QPushButton* BtTestarConexao = nullptr;
    QListWidget* ShellListView = nullptr;
    QToolButton* nbiGravar = nullptr;
    QToolButton* nbiFechar = nullptr;

    void rbLocalClick();
    void rbRedeClick();
    void BtTestarConexaoClick();
    void Gravar();
    void BtFecharOnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
};

} // namespace trandor::client
