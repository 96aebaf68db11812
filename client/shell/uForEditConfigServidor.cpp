/*
 * Builds the server settings form in code, fills it from ArqLogin.ini and from the account values
 * already in memory, and lets one flag, bConexaoBanco, decide whether saving is allowed. The
 * connection test stores its outcome in that flag, and a later change of a tested field or a click
 * on either radio button clears it. Gravar refuses while the flag is false; otherwise it writes
 * the values in one pass, rereads the account and accepts the dialog. "Sair" and reject() both end
 * in BtFecharOnClick, which closes the dialog as rejected.
 */
#include "client/shell/uForEditConfigServidor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/shell/PosSaver.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

// Widgets are made without a parent and get one when their layout joins the dialog's root layout,
// so Qt frees them with the form. The steps run in a fixed order: build, connect the buttons, fill
// the fields, and last connect the signals that cancel a test.
TfForEditConfigServidor::TfForEditConfigServidor(QWidget* parent) : QDialog(parent)
{
    setObjectName("fForEditConfigServidor");
    setWindowTitle("Configurações do Servidor do Banco de Dados");
    resize(760, 520);
    auto* raiz = new QHBoxLayout(this);

    auto* corpo = new QVBoxLayout;
    auto* titulo = new QLabel("Configuração do Servidor");
    QFont ft = titulo->font();
    ft.setPointSize(ft.pointSize() + 6);
    ft.setBold(true);
    titulo->setFont(ft);
    corpo->addWidget(titulo);
    corpo->addWidget(new QLabel("Selecione uma das opções a seguir:"));

    rbLocal = new QRadioButton("Local");
    rbLocal->setObjectName("rbLocal");
    rbRede = new QRadioButton("Rede");
    rbRede->setObjectName("rbRede");
    // With Qt's automatic exclusion off, the initial fill and the two click handlers are what
    // keeps exactly one of the buttons checked.
    rbLocal->setAutoExclusive(false);
    rbRede->setAutoExclusive(false);
    auto* lbLocal = new QLabel("Esta máquina será o servidor de dados (banco de dados local)");
    auto* lbRede = new QLabel("O servidor de dados está localizado em outro computador da rede interna");
    lbLocal->setIndent(24);
    lbRede->setIndent(24);
    corpo->addWidget(rbLocal);
    corpo->addWidget(lbLocal);
    corpo->addWidget(rbRede);
    corpo->addWidget(lbRede);

    auto* form = new QFormLayout;
    EdIpBancoRemoto = new QLineEdit;
    EdIpBancoRemoto->setObjectName("EdIpBancoRemoto");
    EdPortaRemota = new QSpinBox;
    EdPortaRemota->setObjectName("EdPortaRemota");
    // The spin box clamps to this range, so the test and Gravar can use value() as a port without
    // checking it again.
    EdPortaRemota->setRange(1, 65535);
    EdRestUsuario = new QLineEdit;
    EdRestUsuario->setObjectName("EdRestUsuario");
    EdRestSenha = new QLineEdit;
    EdRestSenha->setObjectName("EdRestSenha");
    EdRestSenha->setEchoMode(QLineEdit::Password);
    form->addRow("Endereço IP ou HostName", EdIpBancoRemoto);
    form->addRow("Porta de Conexão", EdPortaRemota);
    cbProtocolo = new QComboBox;
    cbProtocolo->setObjectName("cbProtocolo");
    cbProtocolo->addItems({"http", "https"});
    EdCertificadoServidor = new QLineEdit;
    EdCertificadoServidor->setObjectName("EdCertificadoServidor");
    EdCertificadoServidor->setPlaceholderText("Com https: o certificado do servidor ou da sua autoridade (PEM)");
    EdCertificadoServidor->setToolTip(
        "O arquivo do certificado do servidor (TLS_CERTIFICADO do BD.ini) quando ele é feito pela própria empresa, "
        "ou o da autoridade que o emitiu. Em branco valem só as autoridades do sistema.");
    BtCertificadoServidor = new QToolButton;
    BtCertificadoServidor->setObjectName("BtCertificadoServidor");
    BtCertificadoServidor->setText("...");
    auto* linhaCert = new QHBoxLayout;
    linhaCert->addWidget(EdCertificadoServidor, 1);
    linhaCert->addWidget(BtCertificadoServidor);
    form->addRow("Usuário REST", EdRestUsuario);
    form->addRow("Senha REST", EdRestSenha);
    form->addRow("Protocolo", cbProtocolo);
    form->addRow("Certificado do servidor", linhaCert);
    corpo->addLayout(form);
    BtTestarConexao = new QPushButton("Testar Conexão");
    BtTestarConexao->setObjectName("BtTestarConexao");
    corpo->addWidget(BtTestarConexao, 0, Qt::AlignLeft);
    ShellListView = new QListWidget;
    ShellListView->setObjectName("ShellListView");
    corpo->addWidget(ShellListView, 1);
    raiz->addLayout(corpo, 1);

    // Side bar of the edit forms: "Gravar" and "Sair".
    auto* lateral = new QVBoxLayout;
    nbiGravar = new QToolButton;
    nbiGravar->setObjectName("nbiGravar");
    nbiGravar->setText("Gravar");
    nbiGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    nbiFechar = new QToolButton;
    nbiFechar->setObjectName("nbiFechar");
    nbiFechar->setText("Sair");
    nbiFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton* b : {nbiGravar, nbiFechar}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(120);
        b->setAutoRaise(true);
        lateral->addWidget(b);
    }
    lateral->addStretch(1);
    raiz->addLayout(lateral);

    connect(rbLocal, &QRadioButton::clicked, this, [this] { rbLocalClick(); });
    connect(rbRede, &QRadioButton::clicked, this, [this] { rbRedeClick(); });
    connect(BtTestarConexao, &QPushButton::clicked, this, [this] { BtTestarConexaoClick(); });
    // The clicked entry's text becomes the address. If it differs from the present one,
    // textChanged fires and an earlier test no longer counts.
    connect(ShellListView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { EdIpBancoRemoto->setText(it->text()); });
    connect(nbiGravar, &QToolButton::clicked, this, [this] { Gravar(); });
    connect(nbiFechar, &QToolButton::clicked, this, [this] { BtFecharOnClick(); });
    connect(BtCertificadoServidor, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, "Certificado do servidor", EdCertificadoServidor->text(),
                                                       "Certificados (*.pem *.crt *.cer);;Todos os arquivos (*)");
        // A cancelled file dialog returns an empty string; the field then keeps the path it had.
        if (!f.trimmed().isEmpty())
            EdCertificadoServidor->setText(f.trimmed());
    });

    // On_Create: the server saved in ArqLogin.ini, to be mended or kept; on
    // a first start (nothing saved) this machine on port 2210.
    bConexaoBanco = false;
    // Declared outside the try so that a failed read still leaves usable strings: whatever was
    // read before the exception is kept, and the rest stays empty and takes the defaults below.
    QString host, porta, cert;
    try {
        IniFile ini = LeArqLogin();
        host = QString::fromStdString(ini.ReadString(kSecaoArqLogin, "HOST_SERVER")).trimmed();
        porta = QString::fromStdString(ini.ReadString(kSecaoArqLogin, "PORTA_SERVER")).trimmed();
        // As the file says it (a path relative to the home folder stays so).
        cert = QString::fromStdString(ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SERVIDOR")).trimmed();
    } catch (...) {
    }
    const bool local = host.isEmpty() || host == "127.0.0.1" || host.compare("localhost", Qt::CaseInsensitive) == 0;
    rbLocal->setChecked(local);
    rbRede->setChecked(!local);
    EdIpBancoRemoto->setText(host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
    bool numero = false;
    const int p = porta.toInt(&numero);
    // "8080" is shown as 8080. An empty text or "abc" fails to parse and gives 2210. "70000"
    // parses but is out of range and also gives 2210; without the range test the spin box would
    // clamp it to 65535.
    EdPortaRemota->setValue(numero && p >= 1 && p <= 65535 ? p : 2210);
    ShellListView->setEnabled(!local);
    // User and password come from the values in memory, not from the ini object read above.
    EdRestUsuario->setText(QString::fromStdString(RestUsuario));
    EdRestSenha->setText(QString::fromStdString(RestSenha));
    // Anything but the exact text "https" is turned into "http", because setCurrentText on a box
    // that cannot be edited ignores a text missing from its list.
    cbProtocolo->setCurrentText(QString::fromStdString(ProtocoloServidor == "https" ? "https" : "http"));
    EdCertificadoServidor->setText(cert);
    // What the test proved holds only for what was tested.
    auto mudou = [this] { bConexaoBanco = false; };
    // Connected after the fill, so loading the saved values does not run the handler. textChanged
    // is used rather than textEdited because it also fires for changes made by code, such as a
    // click on the list, a chosen certificate file or rbLocalClick.
    connect(EdIpBancoRemoto, &QLineEdit::textChanged, this, mudou);
    connect(EdPortaRemota, &QSpinBox::valueChanged, this, mudou);
    connect(EdRestUsuario, &QLineEdit::textChanged, this, mudou);
    connect(EdRestSenha, &QLineEdit::textChanged, this, mudou);
    connect(cbProtocolo, &QComboBox::currentTextChanged, this, mudou);
    connect(EdCertificadoServidor, &QLineEdit::textChanged, this, mudou);
    new TFormPosSaver(this);
}

void TfForEditConfigServidor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ExibeAvisoEspera("");
    setWindowTitle("Configurações do Servidor do Banco de Dados");
}

// Puts the form back to this machine's fixed address and port, whatever was typed before.
void TfForEditConfigServidor::rbLocalClick()
{
    // Without automatic exclusion a click on a checked button unchecks it. Checking it again here
    // makes a second click harmless to the choice.
    rbLocal->setChecked(true);
    rbRede->setChecked(false);
    bConexaoBanco = false;
    BtTestarConexao->setEnabled(true);
    EdIpBancoRemoto->setText("127.0.0.1");
    EdPortaRemota->setValue(2210);
    ShellListView->setEnabled(false);
}

void TfForEditConfigServidor::rbRedeClick()
{
    rbRede->setChecked(true);
    rbLocal->setChecked(false);
    bConexaoBanco = false;
    BtTestarConexao->setEnabled(true);
    EdPortaRemota->setValue(2210);
    ShellListView->setEnabled(true);
}

// Tests what the fields hold now, not what the file holds. The outcome reaches Gravar through
// bConexaoBanco, and its text stays in UltimoTeste after the message is closed.
void TfForEditConfigServidor::BtTestarConexaoClick()
{
    TTesteConexao t;
    try {
        ExibeAvisoEspera("Aguarde - Testando a conexão com o servidor");
        t = TestaConexaoServidor(EdIpBancoRemoto->text().trimmed().toStdString(), EdPortaRemota->value(),
                                 cbProtocolo->currentText().toStdString(), EdRestUsuario->text().toStdString(),
                                 EdRestSenha->text().toStdString(),
                                 CaminhoDoArqLogin(EdCertificadoServidor->text().trimmed().toStdString()));
    } catch (const std::exception& e) {
        // An exception is turned into an ordinary result, so the lines below treat it like a
        // failure that the test itself returned. The reason from what() follows the general
        // message after a blank line.
        t.parte = TParteConexao::Servidor;
        t.mensagem = std::string(kMsgSemComunicacaoTente) + "\n\n" + e.what();
    }
    ExibeAvisoEspera("");
    bConexaoBanco = t.ok();
    UltimoTeste = t.ok() ? "Teste de Conexão efetuado com sucesso." : t.mensagem;
    // Good news, not a question: the information box; and so is what to mend.
    MensagemInformacao(UltimoTeste);
}

void TfForEditConfigServidor::Gravar()
{
    // The flag is true only between a successful test and the next change. The form stays open
    // here, with the focus on the button that leads on.
    if (!bConexaoBanco) {
        MensagemConfirmacao(kMsgSemConfirmacaoConexao);
        BtTestarConexao->setFocus();
        return;
    }
    try {
        const std::string host = EdIpBancoRemoto->text().toStdString();
        const std::string porta = std::to_string(EdPortaRemota->value());
        const std::string usuario = EdRestUsuario->text().toStdString();
        const std::string senha = EdRestSenha->text().toStdString();
        const std::string protocolo = cbProtocolo->currentText().toStdString();
        // Saved as typed, only trimmed. The test resolved the same text through CaminhoDoArqLogin,
        // so a relative path remains relative in the file.
        const std::string certificado = EdCertificadoServidor->text().trimmed().toStdString();
        // The lambda refers to the local strings above and must therefore run before this block
        // ends.
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "HOST_SERVER", host);
            ini.WriteString(kSecaoArqLogin, "PORTA_SERVER", porta);
            // Written as "N" at each save, whatever value the file held before.
            ini.WriteString(kSecaoArqLogin, "USAR_VERSAO_CTE_ANTERIOR", "N");
            ini.WriteString(kSecaoArqLogin, "REST_USUARIO", usuario);
            ini.WriteString(kSecaoArqLogin, "REST_SENHA", senha);
            ini.WriteString(kSecaoArqLogin, "PROTOCOLO", protocolo);
            ini.WriteString(kSecaoArqLogin, "CERTIFICADO_SERVIDOR", certificado);
        });
        // What was saved serves the next call at once.
        LeContaRest();
    } catch (...) {
        // The form closes also when the file could not be written; the next
        // pass of the login finds the old values.
    }
    accept();
}

void TfForEditConfigServidor::BtFecharOnClick()
{
    MensagemConfirmacao("Não foi efetuada a configuração do caminho da aplicação servidora.\r\n"
                        "O sistema será encerrado");
    EncerraProcesso(ExeNome.filename().string());
    // Calls the base class by name. A plain reject() would reach the override below, which calls
    // this method again, and the two would recurse without end.
    QDialog::reject();
}

void TfForEditConfigServidor::reject()
{
    // Esc and the window's close button leave as "Sair" does.
    BtFecharOnClick();
}

} // namespace trandor::client
