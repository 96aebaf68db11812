// TfForEditConfigEmail: "Configurações do Servidor de Emails", the working
// company's mail account (user, password, SMTP host and port), the sending
// options and the default message, kept in its configuration row.
#pragma once
#include "client/framework/uForEditPadrao.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace trandor::client {

class TfForEditConfigEmail : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditConfigEmail(QWidget* parent = nullptr);

    QLineEdit* edUser = nullptr;
    QLineEdit* edSenha = nullptr;
    QCheckBox* cbMostrarSenha = nullptr;
    QLineEdit* edHostSmtp = nullptr;
    QSpinBox* edPortaServSmtp = nullptr;
    QCheckBox* cbRequerSsl = nullptr;
    QCheckBox* cbRequerTsl = nullptr;
    QCheckBox* cbPedeConfirm = nullptr;
    QCheckBox* cbAguardarEnvio = nullptr;
    QCheckBox* cbFormatoHtml = nullptr;
    QPlainTextEdit* memoMsg = nullptr;

    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void On_Close() override;
    void Show() override;
    void cbMostrarSenhaPropertiesChange();
};

} // namespace trandor::client
