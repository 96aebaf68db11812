#include "client/registers/uForEditConfigEmail.h"

#include "client/registers/uDMEmpresas_Config.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trandor::client {

namespace {
std::string campo(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f ? f->asString() : std::string();
}

void grava(Dataset& t, const char* nome, const std::string& valor)
{
    if (auto* f = t.findField(nome)) f->setString(valor);
}

const char* sn(bool b) { return b ? "S" : "N"; }
} // namespace

TfForEditConfigEmail::TfForEditConfigEmail(QWidget* parent) : TfForEditPadrao(parent)
{
    setObjectName("fForEditConfigEmail");
    Lcg_Dados->setTitle("Login");
    auto nome = [](auto* w, const char* n) {
        w->setObjectName(n);
        return w;
    };
    edUser = nome(new QLineEdit, "edUser");
    edSenha = nome(new QLineEdit, "edSenha");
    edSenha->setEchoMode(QLineEdit::Password);
    cbMostrarSenha = nome(new QCheckBox("Mostrar senha"), "cbMostrarSenha");
    cbMostrarSenha->setProperty(kForaDoRegistro, true);   // shows the password, changes no setting
    edHostSmtp = nome(new QLineEdit, "edHostSmtp");
    edPortaServSmtp = nome(new QSpinBox, "edPortaServSmtp");
    edPortaServSmtp->setRange(0, 65535);
    AdicionaEditor("Usuário", edUser);
    AdicionaEditor("Senha", edSenha);
    Lcg_DadosLayout->addRow("", cbMostrarSenha);
    AdicionaEditor("Host SMTP do e-mail", edHostSmtp);
    AdicionaEditor("Porta de servidor SMTP", edPortaServSmtp);

    auto* opcoes = new QGroupBox("Opções", this);
    auto* lo = new QVBoxLayout(opcoes);
    cbRequerSsl = nome(new QCheckBox("Este servidor requer uma conexão segura (SSL)"), "cbRequerSsl");
    cbRequerTsl = nome(new QCheckBox("Este servidor requer uma conexão segura (TLS)"), "cbRequerTsl");
    cbPedeConfirm = nome(new QCheckBox("Pedir confirmação recebimento de e-mail"), "cbPedeConfirm");
    cbAguardarEnvio = nome(new QCheckBox("Aguardar envio do e-mail"), "cbAguardarEnvio");
    cbFormatoHtml = nome(new QCheckBox("Formato HTML para envio da mensagem"), "cbFormatoHtml");
    for (auto* c : {cbRequerSsl, cbRequerTsl, cbPedeConfirm, cbAguardarEnvio, cbFormatoHtml}) lo->addWidget(c);
    auto* msg = new QGroupBox("Mensagem Padrão de Email", this);
    auto* lm = new QVBoxLayout(msg);
    memoMsg = nome(new QPlainTextEdit, "memoMsg");
    lm->addWidget(memoMsg);
    const int pos = LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1;
    LayoutControlGroup_Root->insertWidget(pos, opcoes);
    LayoutControlGroup_Root->insertWidget(pos + 1, msg, 1);
    connect(cbMostrarSenha, &QCheckBox::toggled, this, [this] { cbMostrarSenhaPropertiesChange(); });
    Criado();
}

void TfForEditConfigEmail::cbMostrarSenhaPropertiesChange()
{
    edSenha->setEchoMode(cbMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TfForEditConfigEmail::Incluir()
{
    TfForEditPadrao::Incluir();
    DMEmpresas_Config().Incluir();
}

void TfForEditConfigEmail::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    DMEmpresas_Config().Modificar(AID);
    Carregar(AID);
}

void TfForEditConfigEmail::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        auto& t = *DMEmpresas_Config().FDMemTableEmpresas_Config;
        edUser->setText(QString::fromStdString(campo(t, "SMTP_USER")));
        edSenha->setText(QString::fromStdString(campo(t, "SMTP_PASS")));
        edHostSmtp->setText(QString::fromStdString(campo(t, "SMTP_HOST")));
        auto* porta = t.findField("SMTP_PORT");
        edPortaServSmtp->setValue(porta && !porta->isNull() ? static_cast<int>(porta->asInteger()) : 0);
        cbRequerSsl->setChecked(campo(t, "REQUER_SSL") == "S");
        cbRequerTsl->setChecked(campo(t, "REQUER_TLS") == "S");
        cbPedeConfirm->setChecked(campo(t, "PEDE_CONFIRMACAO") == "S");
        cbAguardarEnvio->setChecked(campo(t, "AGUARDA_ENVIO") == "S");
        cbFormatoHtml->setChecked(campo(t, "USAR_HTML") == "S");
        memoMsg->appendPlainText(QString::fromStdString(campo(t, "MSG_EMAIL")));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível configurar dados", e);
    }
}

void TfForEditConfigEmail::Gravar()
{
    try {
        auto& dm = DMEmpresas_Config();
        auto& t = *dm.FDMemTableEmpresas_Config;
        grava(t, "SMTP_USER", edUser->text().toStdString());
        grava(t, "SMTP_PASS", edSenha->text().toStdString());
        grava(t, "SMTP_HOST", edHostSmtp->text().toStdString());
        if (auto* f = t.findField("SMTP_PORT")) f->setInteger(edPortaServSmtp->value());
        grava(t, "REQUER_SSL", sn(cbRequerSsl->isChecked()));
        grava(t, "REQUER_TLS", sn(cbRequerTsl->isChecked()));
        grava(t, "PEDE_CONFIRMACAO", sn(cbPedeConfirm->isChecked()));
        grava(t, "AGUARDA_ENVIO", sn(cbAguardarEnvio->isChecked()));
        grava(t, "USAR_HTML", sn(cbFormatoHtml->isChecked()));
        grava(t, "MSG_EMAIL", memoMsg->toPlainText().toStdString());
        if (dm.Gravar())
            MensagemInformacao("Dado gravado com sucesso");
        else
            MensagemErro("Não foi possível gravar dados");
    } catch (const std::exception& e) {
        TrataErro("Não foi possível gravar dados", e);
    }
    Fechar();
}

void TfForEditConfigEmail::On_Close()
{
    auto& dm = DMEmpresas_Config();
    if (dm.DB_Incluindo() || dm.DB_Editando()) dm.Cancelar();
    TfForEditPadrao::On_Close();
}

void TfForEditConfigEmail::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Configurações do Servidor de Emails");
}

} // namespace trandor::client
