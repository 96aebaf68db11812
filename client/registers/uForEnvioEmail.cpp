/*
 * Composes an e-mail and sends it through the working company's mail account. The message starts
 * from the company's stored text, or from a standard one built with its name, phone and address.
 * Sending copies the configuration row and the editors into VERaVuze, then runs the transfer on a
 * worker thread while an event loop keeps the window painting. The configuration row comes from a
 * shared data module and is queried again before each use. RegistraEnvioEmail installs the
 * functions through which other screens open the composer, so it has to run before they need it.
 */
#include "client/registers/uForEnvioEmail.h"

#include "client/framework/uForRelPadrao.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEditConfigEmail.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <thread>

namespace trandor::client {

std::string TfForEnvioEmail::ArquivoCA;

namespace {
// A column the table lacks reads as empty text, so callers need not test for it first.
std::string campo(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f ? f->asString() : std::string();
}

// Line breaks count as white space here, so a text made only of blanks and breaks comes out empty.
std::string aparado(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
std::string aparado(const QString& s) { return s.trimmed().toStdString(); }

// The working company's configuration row, positioned; null when it has none.
Dataset* configuracao()
{
    auto& cfg = DMEmpresas_Config();
    // Queried on every call, so the row belongs to the current EmpresaId. The pointer returned
    // refers to the data module's own table: callers must not delete it, and a later call may
    // reload what it points to.
    cfg.ConsultarEmpresas_Config(EmpresaId);
    auto& t = *cfg.FDMemTableEmpresas_Config;
    if (!t.active() || t.isEmpty()) return nullptr;
    t.first();
    return &t;
}

// A trimmed column of the company table. It gives empty text when the company module, its table or
// a row is absent, so the result can be joined into a message without checks.
std::string empresa(const char* nome)
{
    if (!fDmEmpresas || !fDmEmpresas->FDMemTableEmpresas) return {};
    auto& t = *fDmEmpresas->FDMemTableEmpresas;
    return t.active() && !t.isEmpty() ? aparado(campo(t, nome)) : std::string();
}

// Sends on a worker thread while the UI keeps painting; rethrows its failure here.
void EnviaForaDaTela(fisc::TFiscEmail& mail)
{
    // Written by the worker and read here only after join, which orders the two accesses; no lock
    // is needed.
    std::exception_ptr falha;
    QEventLoop loop;
    std::thread t([&] {
        try {
            mail.Send();
        } catch (...) {
            // An exception that left the thread function would end the program, so it is caught
            // here and carried over to the calling thread.
            falha = std::current_exception();
        }
        // Queued to the loop's own thread. If the worker ends before exec starts, the call waits
        // in the event queue and still stops the loop, so no wake-up is lost.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // User input is held back while this loop runs, so the user can't press Enviar again or close
    // the window while the worker still uses mail by reference.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Must come before the rethrow: destroying a thread that is still joinable ends the program.
    t.join();
    if (falha) std::rethrow_exception(falha);
}
} // namespace

TfForEnvioEmail::TfForEnvioEmail(QWidget* parent) : TfForEditPadrao(parent)
{
    setObjectName("fForEnvioEmail");
    PerguntaAoSair = false;   // "Enviar" sends: leaving never does it
    nbiGravar->setText("Enviar");
    // Names a widget and hands it back with its own type, so creation, naming and assignment fit
    // in one expression.
    auto nome = [](auto* w, const char* n) {
        w->setObjectName(n);
        return w;
    };
    Ed_Email = nome(new QLineEdit, "Ed_Email");
    Ed_EmailCC = nome(new QLineEdit, "Ed_EmailCC");
    for (auto* e : {Ed_Email, Ed_EmailCC}) e->setMaxLength(60);
    AdicionaEditor("Para", Ed_Email);
    AdicionaEditor("C/C", Ed_EmailCC);

    auto* gAssunto = new QGroupBox("Assunto", this);
    Ed_Assunto = nome(new QLineEdit, "Ed_Assunto");
    Ed_Assunto->setMaxLength(60);
    (new QVBoxLayout(gAssunto))->addWidget(Ed_Assunto);

    auto* gAnexos = new QGroupBox("Anexos", this);
    auto* la = new QHBoxLayout(gAnexos);
    listArquivos = nome(new QListWidget, "listArquivos");
    la->addWidget(listArquivos, 1);
    auto* botoes = new QVBoxLayout;
    btnAdicionarArquivo = nome(new QPushButton("Adicionar"), "btnAdicionarArquivo");
    btnRemoverArquivo = nome(new QPushButton("Remover"), "btnRemoverArquivo");
    botoes->addWidget(btnAdicionarArquivo);
    botoes->addWidget(btnRemoverArquivo);
    botoes->addStretch(1);
    la->addLayout(botoes);

    auto* gMsg = new QGroupBox("Mensagem", this);
    MemoMsg = nome(new QPlainTextEdit, "MemoMsg");
    (new QVBoxLayout(gMsg))->addWidget(MemoMsg);

    dxLayoutLabeledItem1 = nome(new QLabel("<a href=\"#\">Editar Configurações Servidor de Emails</a>"),
                                "dxLayoutLabeledItem1");
    // The new blocks go right below the inherited data group, in a fixed order. If that group is
    // at index 0, pos is 1 and the subject, attachments, message and link take 1, 2, 3 and 4. Only
    // the message has a stretch factor, so it takes the spare height.
    const int pos = LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1;
    LayoutControlGroup_Root->insertWidget(pos, gAssunto);
    LayoutControlGroup_Root->insertWidget(pos + 1, gAnexos);
    LayoutControlGroup_Root->insertWidget(pos + 2, gMsg, 1);
    LayoutControlGroup_Root->insertWidget(pos + 3, dxLayoutLabeledItem1);

    connect(btnAdicionarArquivo, &QPushButton::clicked, this, [this] { btnAdicionarArquivoClick(); });
    connect(btnRemoverArquivo, &QPushButton::clicked, this, [this] { btnRemoverArquivoClick(); });
    connect(dxLayoutLabeledItem1, &QLabel::linkActivated, this, [this] { dxLayoutLabeledItem1CaptionClick(); });
    VERaVuze.Tentativas = 3;
    // The static value is read once, at construction; a change to it reaches only composers built
    // afterwards.
    VERaVuze.ArquivoCA = ArquivoCA;
    Criado();
}

void TfForEnvioEmail::On_Create()
{
    TfForEditPadrao::On_Create();
    // Set here and not in the constructor. Until then the function is empty, which
    // btnAdicionarArquivoClick treats like a cancelled dialog.
    OpenDialogAnexo = [this] {
        return QFileDialog::getOpenFileName(this, "Inserir Anexo", QString::fromStdString(ExeDiretorio.string()));
    };
    try {
        // A failure to load the text is reported and goes no further, so the composer still opens
        // and the user can type a message.
        CriaMsgEmail();
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

void TfForEnvioEmail::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Email");
}

void TfForEnvioEmail::LimpaCampos()
{
    for (auto* e : {Ed_Email, Ed_EmailCC, Ed_Assunto}) e->clear();
    MemoMsg->clear();
    listArquivos->clear();
}

void TfForEnvioEmail::AdicionaAnexo(const std::filesystem::path& arquivo)
{
    listArquivos->addItem(QString::fromStdString(arquivo.string()));
}

// Replaces whatever is in the message box. Without a loaded company it leaves the box untouched;
// with a company but no configuration row it leaves it empty.
void TfForEnvioEmail::CriaMsgEmail()
{
    if (!fDmEmpresas || !fDmEmpresas->LoadEmpSel()) return;
    MemoMsg->clear();
    Dataset* t = configuracao();
    if (!t) return;
    const std::string msg = campo(*t, "MSG_EMAIL");
    // Trimming is only for the test: a stored text of blanks falls through to the standard one,
    // while a real text is shown with its own spacing.
    if (!aparado(msg).empty()) {
        MemoMsg->setPlainText(QString::fromStdString(msg));
        return;
    }
    const std::string texto =
        "Obrigado por contratar o serviço da " + empresa("NOME") + ".\r\r" +
        "Estamos encaminhando esse e-mail contendo\r"
        "em anexo, o arquivo eletrônico do seu Documento de Transporte Eletrônico, de acordo com\r"
        "o \"Manual de Integração do Contribuinte\".\r\r"
        "Respeitosamente\r"
        "A administração!\r\r"
        "PS. Caso tenha alguma dúvida favor entrar em contato conosco\r"
        "    pelos fones: " + empresa("FONE") + "\r" +
        "    ou E-mail: " + empresa("EMAIL") + "\r\r" +
        "Favor não responder!\r"
        "Esse e-mail foi enviado automaticamente pelo nosso servidor \r"
        "após registro da autorização de uso do documento para a vossa Empresa.";
    // The text above marks line ends with a carriage return; they become newlines here, so a
    // double one shows as a blank line.
    MemoMsg->setPlainText(QString::fromStdString(texto).replace('\r', '\n'));
}

// The base form's save action is the send here; nothing is stored.
void TfForEnvioEmail::Gravar() { EnviaEmail(); }

// Fills VERaVuze, sends and reports. The form's fields are left as they are on failure, so the
// user can correct something and try again.
void TfForEnvioEmail::EnviaEmail()
{
    if (!fDmEmpresas || !fDmEmpresas->LoadEmpSel()) return;
    try {
        Dataset* t = configuracao();
        if (t) {
            // Emptied before filling because the object lives as long as the form, and a second
            // send would otherwise add to the addresses and attachments of the first.
            VERaVuze.Clear();
            VERaVuze.From = aparado(campo(*t, "SMTP_USER"));
            VERaVuze.FromName = empresa("NOME");
            VERaVuze.Host = aparado(campo(*t, "SMTP_HOST"));
            VERaVuze.Username = aparado(campo(*t, "SMTP_USER"));
            VERaVuze.Password = aparado(campo(*t, "SMTP_PASS"));
            auto* porta = t->findField("SMTP_PORT");
            // A configuration table without this column gives port 0.
            VERaVuze.Port = porta ? static_cast<int>(porta->asInteger()) : 0;
            VERaVuze.AddAddress(aparado(Ed_Email->text()));
            // The second address is optional and goes in as a blind copy, so it is added only when
            // something is left after trimming.
            if (const auto cc = aparado(Ed_EmailCC->text()); !cc.empty()) VERaVuze.AddBCC(cc);
            VERaVuze.Subject = aparado(Ed_Assunto->text());
            VERaVuze.IsHTML = campo(*t, "USAR_HTML") == "S";
            VERaVuze.ConfirmacaoLeitura = campo(*t, "PEDE_CONFIRMACAO") == "S";
            VERaVuze.SSL = campo(*t, "REQUER_SSL") == "S";
            VERaVuze.TLS = campo(*t, "REQUER_TLS") == "S";
            // Rebuilds the message line by line with CRLF ends. "a" and "b" on two lines become
            // "a\r\nb\r\n", or "a<br>\r\nb<br>\r\n" when the row asks for HTML, where a bare line
            // end would not show as a break.
            std::string corpo;
            for (const auto& linha : MemoMsg->toPlainText().split('\n'))
                corpo += linha.toStdString() + (VERaVuze.IsHTML ? "<br>\r\n" : "\r\n");
            VERaVuze.Body = corpo;
            for (int i = 0; i < listArquivos->count(); ++i)
                if (const auto a = aparado(listArquivos->item(i)->text()); !a.empty()) VERaVuze.AddAttachment(a);
        }
        ExibeAvisoEspera("Enviando E-Mail");
        TerminaComAviso fim;
        EnviaForaDaTela(VERaVuze);
    } catch (const fisc::EFiscEmailConta& e) {
        // The account's settings: said to the user, who can mend them.
        ExibeAvisoEspera("");
        MensagemAviso(std::string(e.what()) + kConfiraContaEmail);
        return;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro no envio do email. \rEntre em contato com a Quorvel Sistemas.", e);
        return;
    }
    // Reached only when the send returned without an exception, since both handlers return.
    ExibeAvisoEspera("");
    Mensagem("Arquivo enviado com sucesso.", TTipoMensagem::Informacao, mbOK);
}

void TfForEnvioEmail::btnAdicionarArquivoClick()
{
    const QString f = OpenDialogAnexo ? OpenDialogAnexo() : QString();
    if (!f.isEmpty()) listArquivos->addItem(f);
}

void TfForEnvioEmail::btnRemoverArquivoClick()
{
    // takeItem removes the row from the list and passes ownership to the caller, hence the delete.
    // The current item may be unselected, and then nothing is removed.
    if (auto* i = listArquivos->currentItem(); i && i->isSelected()) delete listArquivos->takeItem(listArquivos->row(i));
}

void AbreConfigEmail()
{
    try {
        Dataset* t = configuracao();
        TfForEditConfigEmail f;
        if (!t)
            f.Incluir();
        else
            f.Modificar(static_cast<int>(t->fieldByName("EMPRESAS_CONFIG_ID").asInteger()));
        Dialogos().ExibeModal(f);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

void TfForEnvioEmail::dxLayoutLabeledItem1CaptionClick() { AbreConfigEmail(); }

void RegistraEnvioEmail()
{
    TComposerEmail c;
    c.Disponivel = [] { return DMEmpresas_Config().TemConfiguracaoEmail(); };
    c.Abre = [](const std::filesystem::path& arquivo, const std::string& assunto) {
        TfForEnvioEmail f;
        // Has to come before the subject and the attachment are set, because it clears both
        // editors and the list.
        f.LimpaCampos();
        f.Ed_Assunto->setText(QString::fromStdString(assunto));
        f.AdicionaAnexo(arquivo);
        Dialogos().ExibeModal(f);
    };
    SetComposerEmail(std::move(c));
    RegistraTela("ActConfigEmail", [] { AbreConfigEmail(); });
}

} // namespace trandor::client
