/*
 * Shows the client's errors, notices and questions, and keeps one outage from being told
 * repeatedly. TrataErroForm and the handlers installed for the common code lead either to
 * AvisaIndisponivel, for an outage, or to the error report. Both consult one flag that lasts for
 * the user's current action, and an application-wide event filter clears it at the next key or
 * click. A separate count of server outages lets screens learn that a read failed even when no
 * second notice was shown. The state is plain globals without locks, so these calls belong to the
 * GUI thread.
 */
#include "client/shell/uTrataErros.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QWindow>
#include <QDesktopServices>
#include <QPointer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include "client/shell/PosSaver.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uIcones.h"

namespace trandor::client {

namespace {
// Recipient of the error e-mail until SetEmailSuporte replaces it; read each time an address is
// built.
std::string g_emailSuporte = "suporte@quorvel.com.br";

// An outage is told once per action of the user: from the notice until the
// next key or button the user presses, a second notice, and the error
// reports that follow from the same outage, are not shown.
bool g_avisadoNestaAcao = false;
// How many times the server was found out of reach so far, and when the
// current action began.
int g_avisosIndisponivel = 0;
int g_avisosNoInicioDaAcao = 0;

// The running count is kept and only its starting mark moves, so a caller comparing
// AvisosIndisponivel() before and after some work is not disturbed by a new action.
void ComecaAcao()
{
    g_avisadoNestaAcao = false;
    g_avisosNoInicioDaAcao = g_avisosIndisponivel;
}

class FimDaAcao : public QObject {
public:
    using QObject::QObject;
    // Watches without consuming: the base class returns false, so the key or click still reaches
    // its target.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:   // a shortcut's key press reaches no widget as such
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!NumaCaixa(o))
                ComecaAcao();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    // The key or click that answers a message box or the error report
    // (the notice's own "OK") ends no action.
    static bool NumaCaixa(QObject* o)
    {
        // Qt hands input to the native QWindow before the widget inside it, so a click on a box's
        // "OK" is seen for both objects. The window is traced back to its top-level widget;
        // otherwise that first delivery would count as a new action.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            if (auto* janela = qobject_cast<QWindow*>(o))
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->windowHandle() == janela)
                        w = t;
        // Input that belongs to no known widget counts as the user's own and starts an action.
        if (!w)
            return false;
        QWidget* janela = w->window();
        return qobject_cast<QMessageBox*>(janela) || qobject_cast<TfTrataErros*>(janela);
    }
};

void ObservaAcoesDoUsuario()
{
    // The application owns the filter and the QPointer turns null when it is destroyed, so a later
    // application object gets a new filter. With no application yet, nothing is installed and the
    // next call tries again.
    static QPointer<FimDaAcao> filtro;
    if (!filtro && QCoreApplication::instance()) {
        filtro = new FimDaAcao(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
}
} // namespace

int AvisosIndisponivel()
{
    return g_avisosIndisponivel;
}

// True when the count has moved since the action began: with a mark of 3 and a count of 4, one
// outage fell within this action. Unlike AvisadoNestaAcao, it concerns only the server, not
// outside services.
bool ServidorIndisponivelNestaAcao()
{
    return g_avisosIndisponivel != g_avisosNoInicioDaAcao;
}

void AvisaIndisponivel(const std::string& texto)
{
    // Installing the filter this late loses nothing: before the first notice the flag is false and
    // both counts are 0.
    ObservaAcoesDoUsuario();
    // Counted before the early return, so an outage that is not told again is still noticed. Only
    // this exact text counts; the notice of another service leaves the count alone.
    if (texto == kMsgServidorInacessivel)
        ++g_avisosIndisponivel;
    if (g_avisadoNestaAcao)
        return;
    Dialogos().Mensagem(texto, TTipoMensagem::Informacao, mbOK, 0, 0);
    // Set once the box has closed, so input handled while it was open cannot clear it.
    g_avisadoNestaAcao = true;
}

bool AvisadoNestaAcao()
{
    return g_avisadoNestaAcao;
}

void NovaAcaoDoUsuario()
{
    ComecaAcao();
}

void SetEmailSuporte(const std::string& endereco)
{
    g_emailSuporte = endereco;
}

std::string EmailSuporte()
{
    return g_emailSuporte;
}

TfTrataErros::TfTrataErros(QWidget* parent) : QDialog(parent)
{
    setObjectName("fTrataErros");
    setWindowTitle("Erro");
    setFixedSize(578, 365);
    // Title and close button only: a box is not minimised or maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The widgets are made without a parent; adding them to this dialog's layouts hands them to
    // the dialog, which deletes them.
    auto* lay = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* Image1 = new QLabel;
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    topo->addWidget(Image1);
    auto* rotulo = new QLabel("Contate Quorvel Sistemas e passe a mensagem abaixo:");
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    rotulo->setAlignment(Qt::AlignCenter);
    topo->addWidget(rotulo, 1);
    lay->addLayout(topo);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    QFont fm("Tahoma");
    fm.setPixelSize(13);
    fm.setBold(true);
    Memo1->setFont(fm);
    lay->addWidget(Memo1, 1);
    auto* base = new QHBoxLayout;
    BtSalvar = new QPushButton(IconeDoSistema("document-save"), "Salvar em Arquivo");
    BtEnviar = new QPushButton(IconeDoSistema("mail-send"), "Enviar por e-mail");
    BtFechar = new QPushButton(IconeDoSistema("window-close"), "Fechar");
    BtSalvar->setObjectName("BtSalvar");
    BtEnviar->setObjectName("BtEnviar");
    BtFechar->setObjectName("BtFechar");
    base->addWidget(BtSalvar);
    base->addWidget(BtEnviar);
    base->addStretch(1);
    base->addWidget(BtFechar);
    lay->addLayout(base);
    connect(BtSalvar, &QPushButton::clicked, this, [this] { BtSalvarClick(); });
    connect(BtEnviar, &QPushButton::clicked, this, [this] { BtEnviarClick(); });
    // QDialog already closes on Esc (reject), as "Fechar" does.
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    new TFormPosSaver(this);
}

void TfTrataErros::Exibe(const std::string& Mensagem, const std::string& Detalhe)
{
    // Cleared first, so the same dialog can show one error after another without mixing their
    // texts.
    Memo1->clear();
    Memo1->appendPlainText(QString::fromStdString(Mensagem));
    if (!Detalhe.empty())
        Memo1->appendPlainText(QString::fromStdString(Detalhe));
}

QString TfTrataErros::Texto() const
{
    return Memo1->toPlainText();
}

bool TfTrataErros::SalvaEm(const QString& arquivo) const
{
    QFile f(arquivo);
    // Truncate drops the old contents, and Text writes the platform's line ends.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << Memo1->toPlainText() << "\n";
    return true;
}

QString TfTrataErros::EnderecoEmail() const
{
    QUrl url;
    url.setScheme("mailto");
    url.setPath(QString::fromStdString(EmailSuporte()));
    // Subject and body are escaped separately, because a bare "&" in the message would end the
    // body there: "a&b" travels as "a%26b". FullyEncoded keeps those escapes in the returned
    // string.
    url.setQuery("subject=" + QString(QUrl::toPercentEncoding("Mensagem de erro")) + "&body=" +
                 QString(QUrl::toPercentEncoding(Memo1->toPlainText())));
    return url.toString(QUrl::FullyEncoded);
}

void TfTrataErros::BtSalvarClick()
{
    QString pasta = QString::fromStdString(ExeDiretorio.string());
    QString arq = QFileDialog::getSaveFileName(this, "Salvar em Arquivo", pasta + "/Erro.txt", "Arquivo Texto (*.txt)");
    // A cancelled file dialog gives an empty name, and nothing is written.
    if (arq.isEmpty())
        return;
    if (!arq.contains('.'))
        arq += ".TXT";
    SalvaEm(arq);
}

void TfTrataErros::BtEnviarClick()
{
    // StrictMode takes the address as already encoded, without trying to correct its percent
    // signs.
    QDesktopServices::openUrl(QUrl(EnderecoEmail(), QUrl::StrictMode));
}

void TrataErroForm(const std::string& Mensagem, const std::exception* E)
{
    // The type decides, not the message: an exception marked TIndisponivel becomes a plain notice
    // and never opens the error report. A null E goes on with an empty detail.
    if (E && dynamic_cast<const TIndisponivel*>(E)) {
        AvisaIndisponivel(E->what());
        return;
    }
    // What failed after an outage the user was just told of follows from it.
    if (g_avisadoNestaAcao)
        return;
    Dialogos().TrataErroForm(Mensagem, E ? std::string(E->what()) : std::string());
}

int Mensagem(const std::string& Texto, TTipoMensagem Tipo, unsigned Botoes, int AjudaContexto, int BotaoPadrao)
{
    // The typed variants below all come through here, so the dialog service is the single place
    // where a box is shown.
    return Dialogos().Mensagem(Texto, Tipo, Botoes, AjudaContexto, BotaoPadrao);
}

int MensagemErro(const std::string& Texto, unsigned Botoes, int AjudaContexto, int BotaoPadrao)
{
    return Mensagem(Texto, TTipoMensagem::Erro, Botoes, AjudaContexto, BotaoPadrao);
}

int MensagemConfirmacao(const std::string& Texto, unsigned Botoes, int AjudaContexto, int BotaoPadrao)
{
    return Mensagem(Texto, TTipoMensagem::Confirmacao, Botoes, AjudaContexto, BotaoPadrao);
}

int MensagemInformacao(const std::string& Texto, unsigned Botoes)
{
    return Mensagem(Texto, TTipoMensagem::Informacao, Botoes);
}

int MensagemAviso(const std::string& Texto, unsigned Botoes)
{
    return Mensagem(Texto, TTipoMensagem::Aviso, Botoes);
}

std::string InputData(const std::string& Titulo, const std::string& Rotulo)
{
    return Dialogos().InputData(Titulo, Rotulo);
}

void InstalaTrataErroCliente()
{
    SetTrataErroHandler([](const std::string& msg, const std::string& detalhe) {
        // The handler runs while an error is already being reported, for example from the catch
        // block of ExecutaProtegido. An exception thrown by the dialog itself would escape from
        // there, so it is dropped.
        try {
            if (!g_avisadoNestaAcao)
                Dialogos().TrataErroForm(msg, detalhe);
        } catch (...) {
        }
    });
    SetAvisoIndisponivelHandler([](const std::string& texto) {
        try {
            AvisaIndisponivel(texto);
        } catch (...) {
        }
    });
}

} // namespace trandor::client
