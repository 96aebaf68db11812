// The login form: full screen, black, the central panel asks for the
// carrier's CNPJ or CPF, the operator's user name and password. Reports
// acaoLogin (logged in) or AcaoSair (leave) in Acao.
#pragma once
#include <QDialog>

#include <memory>

#include "common/uQuorvelTipos.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace trandor::client {

class TPersonalizacao;

class TfForLoginSistema : public QDialog {
    Q_OBJECT
public:
    explicit TfForLoginSistema(QWidget* parent = nullptr);
    ~TfForLoginSistema() override;

    TAcao Acao = AcaoNenhum;

    QFrame* PnCentral = nullptr;
    QLineEdit* edCNPJ = nullptr;
    QLineEdit* EdUsuario = nullptr;
    QLineEdit* EdSenha = nullptr;
    QPushButton* BtLogar = nullptr;
    QPushButton* BtSair = nullptr;
    QLabel* LbVersao = nullptr;

    void edCNPJExit();
    bool ValidaLogin();
    void BtLogarClick();
    void BtSairClick();
    // Focus on the first field still empty (CNPJ/CPF, user, password).
    void PosicionaFoco();

    // CNPJ/CPF digits shown with their mask: 11 digits "000000000-00",
    // 14 digits "00.000.000/0000-00"; any other text unchanged.
    static QString FormataCNPJCPF(const QString& texto);

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    std::unique_ptr<TPersonalizacao> personalizacao_;
};

} // namespace trandor::client
