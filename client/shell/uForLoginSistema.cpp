/*
 * Shows the login form, brings back the CNPJ/CPF and user name of the last login, checks the three
 * fields and asks TPersonalizacao to accept them. The outcome leaves through Acao, which is set
 * before the dialog closes because the destructor also reads it to decide whether to save the two
 * names. edCNPJExit puts the mask on the CNPJ/CPF after loading, when the field loses focus and
 * again before a login attempt.
 */
#include "client/shell/uForLoginSistema.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/shell/uGlobais.h"
#include "client/shell/uPersonalizacao.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"

namespace trandor::client {

TfForLoginSistema::TfForLoginSistema(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), personalizacao_(std::make_unique<TPersonalizacao>())
{
    setObjectName("fForLoginSistema");
    setWindowTitle("Trandor");
    setStyleSheet("QDialog#fForLoginSistema { background: black; }"
                  "QFrame#PnCentral { background: #1f1f1f; border: 1px solid #3c3c3c; border-radius: 6px; }"
                  "QFrame#PnCentral QLabel { color: #e8e8e8; }"
                  "QLabel#lbBemVindo { color: white; }"
                  "QLineEdit { padding: 4px; font-size: 14px; }"
                  "QPushButton { padding: 6px 18px; font-size: 13px; }");
    auto* fora = new QGridLayout(this);
    PnCentral = new QFrame;
    PnCentral->setObjectName("PnCentral");
    PnCentral->setFixedSize(420, 380);
    fora->addWidget(PnCentral, 0, 0, Qt::AlignCenter);

    auto* lay = new QVBoxLayout(PnCentral);
    lay->setContentsMargins(32, 24, 32, 24);
    auto* bemVindo = new QLabel("Bem vindos ao Trandor");
    bemVindo->setObjectName("lbBemVindo");
    QFont fb = bemVindo->font();
    fb.setPointSize(fb.pointSize() + 8);
    fb.setBold(true);
    bemVindo->setFont(fb);
    bemVindo->setAlignment(Qt::AlignCenter);
    lay->addWidget(bemVindo);
    auto* cabecalho = new QLabel("Digite seu CNPJ/CPF e Senha");
    cabecalho->setAlignment(Qt::AlignCenter);
    lay->addWidget(cabecalho);
    lay->addSpacing(12);

    edCNPJ = new QLineEdit;
    edCNPJ->setObjectName("edCNPJ");
    edCNPJ->setAlignment(Qt::AlignCenter);
    // Room for the longest masked form: "00.000.000/0000-00" has 18 characters.
    edCNPJ->setMaxLength(18);
    EdUsuario = new QLineEdit;
    EdUsuario->setObjectName("EdUsuario");
    EdSenha = new QLineEdit;
    EdSenha->setObjectName("EdSenha");
    EdSenha->setEchoMode(QLineEdit::Password);
    for (auto [rotulo, ed] : {std::pair{"CNPJ/CPF", edCNPJ}, std::pair{"Usuário", EdUsuario},
                              std::pair{"Senha", EdSenha}}) {
        lay->addWidget(new QLabel(rotulo));
        lay->addWidget(ed);
    }
    lay->addSpacing(12);
    auto* botoes = new QHBoxLayout;
    BtLogar = new QPushButton("Entrar");
    BtLogar->setObjectName("BtLogar");
    BtSair = new QPushButton("Sair");
    BtSair->setObjectName("BtSair");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in any field would
    // then press one of them. With that off, Enter logs in from the password field alone, through
    // returnPressed below.
    BtLogar->setAutoDefault(false);
    BtSair->setAutoDefault(false);
    botoes->addWidget(BtSair);
    botoes->addStretch(1);
    botoes->addWidget(BtLogar);
    lay->addLayout(botoes);
    lay->addStretch(1);
    LbVersao = new QLabel(QString::fromStdString("Versão : " + VersaoExe()));
    LbVersao->setObjectName("LbVersao");
    LbVersao->setAlignment(Qt::AlignRight);
    lay->addWidget(LbVersao);

    // Typed only in upper case; at most 14 characters typed into the CNPJ/CPF.
    connect(EdUsuario, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is saved and put back; otherwise
        // typing in the middle of the name would jump. textEdited does not fire for setText, so
        // the handler does not call itself.
        int pos = EdUsuario->cursorPosition();
        EdUsuario->setText(t.toUpper());
        EdUsuario->setCursorPosition(pos);
    });
    // Fifteen plain digits are cut to the first 14. A text with a dot, dash or slash is let
    // through, since a masked CNPJ needs up to 18 characters.
    connect(edCNPJ, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() > 14 && !t.contains('.') && !t.contains('-') && !t.contains('/'))
            edCNPJ->setText(t.left(14));
    });
    connect(EdSenha, &QLineEdit::returnPressed, BtLogar, &QPushButton::click);
    connect(BtLogar, &QPushButton::clicked, this, [this] { BtLogarClick(); });
    connect(BtSair, &QPushButton::clicked, this, [this] { BtSairClick(); });
    // Sends the field's events through eventFilter first, which applies the mask on FocusOut.
    edCNPJ->installEventFilter(this);

    // The CNPJ/CPF and the user name of the last login.
    try {
        if (std::filesystem::exists(ArqLogin())) {
            IniFile ini = LeArqLogin();
            // The destructor saves bare digits in converted form, so the text is converted back
            // and then masked by edCNPJExit: "12345678901" is shown as "123456789-01".
            edCNPJ->setText(QString::fromStdString(DesconverteTexto(ini.ReadString(kSecaoArqLogin, "CNPJ_CPF"))));
            EdUsuario->setText(QString::fromStdString(DesconverteTexto(ini.ReadString(kSecaoArqLogin, "LOGIN"))));
            edCNPJExit();
        }
    } catch (...) {
    }
}

// Saves the two names unless the user left by "Sair"; AcaoNenhum, the starting value, saves as
// well. It is defined in this file because unique_ptr needs the complete TPersonalizacao to delete
// it, and the header only declares that class.
TfForLoginSistema::~TfForLoginSistema()
{
    if (Acao == AcaoSair)
        return;
    // A destructor is noexcept by default, so an exception that got out of it would end the
    // program. A failed write just loses the remembered names.
    try {
        const std::string cnpj = ConverteTexto(SoNumeros(edCNPJ->text().toStdString()));
        const std::string login = ConverteTexto(EdUsuario->text().trimmed().toStdString());
        GravaArqLogin([&](IniFile& ini) {
            ini.WriteString(kSecaoArqLogin, "CNPJ_CPF", cnpj);
            ini.WriteString(kSecaoArqLogin, "LOGIN", login);
        });
    } catch (...) {
    }
}

// Works from the digits alone, so masking a text already masked gives the same result: both
// "12345678000199" and "12.345.678/0001-99" return the latter. With any other count of digits,
// such as ten, the text comes back as typed.
QString TfForLoginSistema::FormataCNPJCPF(const QString& texto)
{
    const QString d = QString::fromStdString(SoNumeros(texto.trimmed().toStdString()));
    if (d.size() == 11)
        return d.left(9) + "-" + d.mid(9, 2);
    if (d.size() == 14)
        return d.left(2) + "." + d.mid(2, 3) + "." + d.mid(5, 3) + "/" + d.mid(8, 4) + "-" + d.mid(12, 2);
    return texto;
}

void TfForLoginSistema::edCNPJExit()
{
    edCNPJ->setText(FormataCNPJCPF(edCNPJ->text()));
}

bool TfForLoginSistema::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == edCNPJ && ev->type() == QEvent::FocusOut)
        edCNPJExit();
    // Handing the event on lets the field still process its own FocusOut; returning true here
    // would swallow it.
    return QDialog::eventFilter(obj, ev);
}

void TfForLoginSistema::PosicionaFoco()
{
    // Judged by digits, so a text without any counts as empty.
    if (SoNumeros(edCNPJ->text().toStdString()).empty())
        edCNPJ->setFocus();
    else if (EdUsuario->text().trimmed().isEmpty())
        EdUsuario->setFocus();
    else
        EdSenha->setFocus();
}

void TfForLoginSistema::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PosicionaFoco();
}

// Stops at the first blank field, so the user sees one message and the focus lands where it
// belongs. A password made of spaces counts as missing.
bool TfForLoginSistema::ValidaLogin()
{
    if (edCNPJ->text().trimmed().isEmpty()) {
        MensagemErro("CNPJ não informado.");
        edCNPJ->setFocus();
        return false;
    }
    if (EdUsuario->text().trimmed().isEmpty()) {
        MensagemErro("Usuário não informado.");
        EdUsuario->setFocus();
        return false;
    }
    if (EdSenha->text().trimmed().isEmpty()) {
        MensagemErro("Senha não informada.");
        EdSenha->setFocus();
        return false;
    }
    return true;
}

void TfForLoginSistema::BtLogarClick()
{
    try {
        edCNPJExit();
        if (!ValidaLogin())
            return;
        if (personalizacao_->BuscaPersonalizacao(edCNPJ->text().toStdString(), EdUsuario->text().toStdString(),
                                                 EdSenha->text().toStdString())) {
            // Set before accept(), so that whoever regains control when the dialog closes finds
            // the result ready.
            Acao = acaoLogin;
            accept();
        } else if (personalizacao_->SenhaRecusada) {
            // A refused password is not left for another try: typed again from empty.
            EdSenha->clear();
            EdSenha->setFocus();
        } else if (personalizacao_->EmpresaRecusada) {
            // The number is selected whole so that the next key replaces it. For a failure that is
            // neither of these two kinds the fields stay untouched.
            edCNPJ->setFocus();
            edCNPJ->selectAll();
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

void TfForLoginSistema::BtSairClick()
{
    Acao = AcaoSair;
    // The base version is called by name because this class's reject() comes back to this method.
    QDialog::reject();
}

void TfForLoginSistema::reject()
{
    BtSairClick();
}

} // namespace trandor::client
