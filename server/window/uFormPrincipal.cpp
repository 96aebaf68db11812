/*
 * Drives the server from a small window through a four-state cycle: Parado, Iniciando, Ativo,
 * Parando. The window's thread checks the fields and sets the state, Trabalha runs the slow part
 * on one worker thread, and the result comes back through the event queue to set the next state.
 * operacao_ is held during the work on FServer_, so Encerra, which may come from another thread,
 * waits for a start or stop before closing the server itself. travaCriando_ guards just the path
 * of a database being created, so that it can be read while operacao_ is still taken.
 */
#include "uFormPrincipal.h"

#include "common/IniFile.h"
#include "platform/firebird/ConnectionParams.h"
#include "server/core/LogServidor.h"
#include "server/core/uConfigServidor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <future>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Leaves the window in Parado and starts nothing: the first start belongs to showEvent. The
// widgets have the window as parent, so Qt deletes them with it.
TfFormPrincipal::TfFormPrincipal(std::filesystem::path home, QWidget* parent)
    : QWidget(parent), home_(std::move(home))
{
    setObjectName("fFormPrincipal");
    setWindowTitle("Servidor");

    ButtonStart_ = new QPushButton("Iniciar", this);
    ButtonStop_ = new QPushButton("Parar", this);
    Label1_ = new QLabel("Porta", this);
    EditPort_ = new QLineEdit(this);
    lbModifyDescription_ = new QLabel("Localização do banco de dados", this);
    EdBancoLocal_ = new QLineEdit(this);
    BtBancoLocal_ = new QPushButton("...", this);
    BtBancoLocal_->setFixedWidth(28);
    BtBancoLocal_->setToolTip("Escolher o arquivo do banco de dados");
    Bt_ConectaBanco_ = new QPushButton("Salvar", this);
    lbEstado_ = new QLabel(this);
    lbEstado_->setWordWrap(true);
    // Room for two lines of what the window is doing.
    lbEstado_->setMinimumHeight(2 * lbEstado_->fontMetrics().lineSpacing() + 2);
    lbEstado_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbOcupado_ = new QProgressBar(this);
    pbOcupado_->setRange(0, 0);   // no end known: it moves while the work runs
    pbOcupado_->setTextVisible(false);
    pbOcupado_->setMaximumHeight(8);
    ButtonStart_->setObjectName("ButtonStart");
    ButtonStop_->setObjectName("ButtonStop");
    Label1_->setObjectName("Label1");
    EditPort_->setObjectName("EditPort");
    lbModifyDescription_->setObjectName("lbModifyDescription");
    EdBancoLocal_->setObjectName("EdBancoLocal");
    BtBancoLocal_->setObjectName("BtBancoLocal");
    Bt_ConectaBanco_->setObjectName("Bt_ConectaBanco");
    lbEstado_->setObjectName("lbEstado");
    pbOcupado_->setObjectName("pbOcupado");

    auto* grade = new QGridLayout(this);
    grade->addWidget(ButtonStart_, 0, 0);
    grade->addWidget(ButtonStop_, 0, 1);
    grade->addWidget(Label1_, 0, 2, Qt::AlignRight);
    grade->addWidget(EditPort_, 0, 3);
    grade->addWidget(lbModifyDescription_, 1, 0, 1, 4);
    auto* linha = new QHBoxLayout;
    linha->addWidget(EdBancoLocal_);
    linha->addWidget(BtBancoLocal_);
    grade->addLayout(linha, 2, 0, 1, 3);
    grade->addWidget(Bt_ConectaBanco_, 2, 3);
    grade->addWidget(lbEstado_, 3, 0, 1, 4);
    grade->addWidget(pbOcupado_, 4, 0, 1, 4);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);

    // Room for every row the layout holds (the design size is the least);
    // a path or a message longer than that wraps instead of widening it.
    setMinimumWidth(367);
    // Takes the larger value in each direction: a layout hint of 450 x 110 gives 450 x 120.
    resize(QSize(420, 120).expandedTo(grade->sizeHint()));

    connect(ButtonStart_, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(ButtonStop_, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
    connect(Bt_ConectaBanco_, &QPushButton::clicked, this, [this] { Bt_ConectaBancoClick(); });
    connect(BtBancoLocal_, &QPushButton::clicked, this, [this] { EdBancoLocalClick(); });

    // FormCreate: a home without BD.ini gets the one the server writes on its
    // first start; the fields start empty and take what BD.ini holds.
    const auto dirs = trandor::server::DiretoriosServidor::de(home_);
    // A home that cannot be written is logged and the window still opens, so that the operator can
    // see it and act.
    try {
        trandor::server::ForcaDiretorio(home_);
        trandor::server::GaranteBDIni(dirs);
    } catch (const std::exception& e) {
        trandor::server::LogErro(std::string("Não foi possível gravar o BD.ini: ") + e.what());
    }
    const auto bd = dirs.arquivoBD();
    std::error_code ec;
    if (fs::exists(bd, ec)) {
        trandor::IniFile ini(bd, false);
        // A missing key leaves its field empty, and IniciaServidor answers an empty field with a
        // message.
        if (ini.ValueExists("DADOS", "PORTA"))
            EditPort_->setText(QString::fromStdString(ini.ReadString("DADOS", "PORTA")));
        if (ini.ValueExists("DADOS", "LOCAL"))
            EdBancoLocal_->setText(QString::fromStdString(ini.ReadString("DADOS", "LOCAL")));
    }
    DefineEstado(Estado::Parado, "Servidor parado");
}

TfFormPrincipal::~TfFormPrincipal()
{
    // The work running ends first: it reaches this window.
    JuntaTrabalhador();
    // The worker is joined by now and no longer holds operacao_, so the long limit is there for
    // the wait on Para.
    Encerra(std::chrono::hours(1));
}

void TfFormPrincipal::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again whenever the window is hidden and shown; the flag keeps placement and
    // the automatic start to the first one.
    if (!mostrado_) {
        mostrado_ = true;
        PoeNaTela();
        // The first start waits for the window to be on the screen, so that
        // a message about it comes over the window and not before it.
        if (QWindow* w = windowHandle(); w && !w->isExposed())
            w->installEventFilter(this);
        else
            QTimer::singleShot(0, this, [this] { IniciaServidor(); });
    }
}

// The window opens in the middle of the screen it is on, all of it inside
// the screen's free area.
void TfFormPrincipal::PoeNaTela()
{
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect livre = tela->availableGeometry();
    const QRect moldura = frameGeometry();
    // The title bar and borders, which size() leaves out but move() positions. With a free area of
    // 1920 x 1040 at 0,0, a window of 420 x 120 and a frame adding 2 x 30, the total is 422 x 150
    // and the corner goes to 749,445.
    const QSize extra = moldura.size() - size();
    QSize tamanho = size().boundedTo(livre.size() - extra);
    resize(tamanho);
    const QSize total = tamanho + extra;
    move(livre.left() + (livre.width() - total.width()) / 2, livre.top() + (livre.height() - total.height()) / 2);
}

bool TfFormPrincipal::eventFilter(QObject* o, QEvent* e)
{
    // Expose events also arrive when the window stops being visible, hence the isExposed test. The
    // filter removes itself before scheduling the start, so the start is scheduled once; the event
    // still goes on to its normal handling.
    if (e->type() == QEvent::Expose && o == windowHandle() && windowHandle()->isExposed()) {
        o->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { IniciaServidor(); });
    }
    return QWidget::eventFilter(o, e);
}

// Lets no exception out, because it is called from catch blocks and from handlers run by the event
// loop. The box runs its own event loop, so this returns after the operator closes it while other
// events continue to be handled.
void TfFormPrincipal::MensagemErro(const QString& texto)
{
    try {
        if (mensagemErro_)
            mensagemErro_(texto);
        else
        {
            // Over the window and blocking only it.
            QMessageBox caixa(QMessageBox::Critical, "Erro", texto, QMessageBox::Ok, this);
            caixa.setWindowModality(Qt::WindowModal);
            caixa.exec();
        }
    } catch (...) {
    }
}

QString TfFormPrincipal::TextoEstado() const { return lbEstado_->text(); }

void TfFormPrincipal::DefineEstado(Estado e, const QString& texto)
{
    // The state goes first because AtualizaControles reads it, and the signal last, so that
    // whoever receives it finds state, text and controls already in agreement.
    estado_ = e;
    lbEstado_->setText(texto);
    AtualizaControles();
    emit estadoMudou();
}

void TfFormPrincipal::JuntaTrabalhador()
{
    // False for a thread never started or already joined, which makes repeated calls harmless.
    if (trabalhador_.joinable())
        trabalhador_.join();
}

// Call it on the window's thread, after setting a busy state. An exception from `trabalho` is
// caught and carried to `fim` as a pointer, null on success, because one leaving a thread function
// would end the process.
void TfFormPrincipal::Trabalha(std::function<void()> trabalho, std::function<void(std::exception_ptr)> fim)
{
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // one is joined first.
    JuntaTrabalhador();
    trabalhando_ = true;
    trabalhador_ = std::thread([this, trabalho = std::move(trabalho), fim = std::move(fim)]() mutable {
        std::exception_ptr erro;
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        // Back on the window's thread; dropped when the window is gone.
        QMetaObject::invokeMethod(
            this,
            [this, fim = std::move(fim), erro] {
                // Posting this call is the worker's last act, so the join is short. It comes
                // before `fim`, which may then start new work.
                JuntaTrabalhador();
                trabalhando_ = false;
                fim(erro);
            },
            Qt::QueuedConnection);
    });
}

// Has to pump events rather than just sleep: the end of the work arrives as a queued call on this
// same thread, and without processEvents neither condition would clear. It tests both flags
// because trabalhando_ drops just before `fim` changes the state.
bool TfFormPrincipal::AguardaOcioso(std::chrono::milliseconds limite)
{
    QElapsedTimer relogio;
    relogio.start();
    while ((Ocupado() || trabalhando_) && relogio.elapsed() < limite.count()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return !Ocupado() && !trabalhando_;
}

// Everything that can be judged from the fields is checked here, on the window's thread; opening
// or creating the database is left to the worker.
bool TfFormPrincipal::IniciaServidor()
{
    try {
        if (Ocupado())
            return false;
        const QString porta = EditPort_->text().trimmed();
        const QString banco = EdBancoLocal_->text().trimmed();
        if (porta.isEmpty()) {
            MensagemErro(QString::fromUtf8(trandor::server::kMsgPortaNaoInformada));
            return false;
        }
        if (banco.isEmpty()) {
            MensagemErro(QString::fromUtf8(trandor::server::kMsgBancoNaoInformado));
            return false;
        }
        if (Ativo())
            return true;
        bool ok = false;
        // Text such as "80a" fails the conversion, while 0 and 65536 convert but fall outside the
        // range of ports.
        int n = porta.toInt(&ok);
        if (!ok || n < 1 || n > 65535) {
            MensagemErro(QString::fromUtf8("Porta inválida: ") + porta);
            return false;
        }
        // The typed values travel in the options, so a start does not need them saved, and nothing
        // is written to BD.ini here.
        trandor::server::OpcoesServidor o;
        o.home = home_;
        o.substituicoes.porta = n;
        o.substituicoes.banco = banco.toStdString();

        // What the operator waits for: a new database takes its time.
        const auto dirs = trandor::server::DiretoriosServidor::de(home_);
        // Stays empty for a remote database or a file that exists; Encerra later picks its log
        // message by that.
        fs::path novo;
        QString texto, onde = banco;
        if (platform::firebird::isRemoteDatabase(banco.toStdString())) {
            texto = "Iniciando: conectando ao banco de dados…";
        } else {
            const fs::path arquivo = trandor::server::CaminhoDoBDIni(dirs, banco.toStdString());
            onde = QString::fromStdString(arquivo.string());
            std::error_code ec;
            if (!fs::exists(arquivo, ec)) {
                novo = arquivo;
                texto = "Iniciando: criando o banco de dados (a primeira partida pode levar alguns minutos)…";
            } else {
                texto = "Iniciando: abrindo e atualizando o banco de dados…";
            }
        }
        // Set before the worker exists, so that the controls are already off and a second call is
        // turned away by Ocupado.
        DefineEstado(Estado::Iniciando, texto);
        lbEstado_->setToolTip(onde);
        Trabalha(
            [this, o, novo] {
                // Held for the whole start, which is what makes Encerra wait for it.
                std::lock_guard lk(operacao_);
                {
                    std::lock_guard c(travaCriando_);
                    criando_ = novo;
                }
                // Clears the path on success and on exception alike. Being destroyed before lk, it
                // does so while operacao_ is still held, so whoever takes that lock next finds
                // criando_ empty.
                struct Limpa {
                    TfFormPrincipal* f;
                    ~Limpa()
                    {
                        std::lock_guard c(f->travaCriando_);
                        f->criando_.clear();
                    }
                } limpa{this};
                // Kept local until Inicia succeeds: if it throws, the half-started server is
                // destroyed here and FServer_ stays null, leaving nothing to stop.
                auto s = std::make_unique<trandor::server::Servidor>(o);
                s->Inicia();
                porta_ = s->Porta();
                FServer_ = std::move(s);
            },
            [this](std::exception_ptr erro) {
                if (!erro) {
                    DefineEstado(Estado::Ativo, "Servidor ativo na porta " + QString::number(porta_.load()));
                    return;
                }
                // The state returns to Parado before the message, so the window no longer shows
                // work in progress while the box waits for an answer.
                DefineEstado(Estado::Parado, "Servidor parado");
                try {
                    std::rethrow_exception(erro);
                } catch (const std::exception& e) {
                    MensagemErro(QString::fromUtf8(e.what()));
                } catch (...) {
                    MensagemErro("Erro inesperado ao iniciar o servidor");
                }
            });
        return true;
    } catch (const std::exception& e) {
        // Reached when something fails before the worker takes over; errors of the start itself
        // arrive through the callback above.
        MensagemErro(QString::fromUtf8(e.what()));
        AtualizaControles();
        return false;
    }
}

void TfFormPrincipal::ParaServidor()
{
    // Requests made while stopped, starting or already stopping are ignored.
    if (estado_ != Estado::Ativo)
        return;
    DefineEstado(Estado::Parando, "Parando o servidor…");
    Trabalha(
        [this] {
            std::lock_guard lk(operacao_);
            // Encerra, called from another thread, may have closed the server before this work got
            // the lock.
            if (FServer_)
                FServer_->Para();
            FServer_.reset();
        },
        [this](std::exception_ptr) { DefineEstado(Estado::Parado, "Servidor parado"); });
}

bool TfFormPrincipal::Encerra(std::chrono::milliseconds prazo)
{
    // One deadline serves both waits below: with 8 seconds, if the lock takes 3, the stop has 5
    // left.
    const auto limite = std::chrono::steady_clock::now() + prazo;
    std::unique_lock lk(operacao_, std::defer_lock);
    if (!lk.try_lock_until(limite)) {
        // The work did not end in time. A database being made is put in
        // place only when whole: what was begun stays in its working folder,
        // which the next start clears before making it again.
        std::lock_guard c(travaCriando_);
        if (!criando_.empty())
            trandor::server::LogErro("Encerrado durante a criação do banco de dados " + criando_.string() +
                                     ": ele será criado na próxima partida");
        else
            trandor::server::LogErro("Encerrado antes de o servidor terminar de iniciar ou parar");
        return false;
    }
    // No server was started, or it has been closed already, so calling again after a full stop
    // does nothing.
    if (!FServer_)
        return true;
    // The stop waits for the calls being answered: within what is left.
    auto parado = std::make_shared<std::promise<void>>();
    auto fim = parado->get_future();
    // Para cannot be given a limit here, so it runs on a detached thread and the wait is limited
    // instead. The promise is shared because that thread may set it after this function has
    // returned; it is set even when Para throws, so the wait ends then too.
    std::thread([this, parado] {
        try {
            FServer_->Para();
        } catch (...) {
        }
        parado->set_value();
    }).detach();
    if (fim.wait_until(limite) != std::future_status::ready) {
        // release() gives up the lock object without unlocking, so operacao_ stays taken, and
        // FServer_ is kept because the detached thread is still using it.
        lk.release();   // the stop goes on: nothing else may start meanwhile
        trandor::server::LogErro("Encerrado antes de o servidor terminar de parar (chamadas em andamento)");
        return false;
    }
    FServer_.reset();
    return true;
}

void TfFormPrincipal::ButtonStartClick() { IniciaServidor(); }
void TfFormPrincipal::ButtonStopClick() { ParaServidor(); }

void TfFormPrincipal::Bt_ConectaBancoClick()
{
    try {
        trandor::server::GravaPortaLocal(home_ / "BD.ini", EditPort_->text().toStdString(),
                                         EdBancoLocal_->text().toStdString());
        // Writes the label directly rather than through DefineEstado: saving changes neither the
        // state nor the controls, and estadoMudou is not emitted.
        lbEstado_->setText(QString::fromUtf8("Porta e banco de dados gravados em ") +
                           QString::fromStdString((home_ / "BD.ini").string()));
    } catch (const std::exception& e) {
        MensagemErro(QString::fromUtf8(e.what()));
    }
}

void TfFormPrincipal::EdBancoLocalClick()
{
    try {
        QString f = QFileDialog::getOpenFileName(this, QString::fromUtf8("Localização do banco de dados"),
                                                 EdBancoLocal_->text());
        // Cancelling the dialog returns an empty name, which keeps the current path. A chosen file
        // changes the field only; "Salvar" writes it to BD.ini.
        if (!f.trimmed().isEmpty())
            EdBancoLocal_->setText(f.trimmed());
    } catch (...) {
    }
}

void TfFormPrincipal::AtualizaControles()
{
    // Reads the atomic once, so that both tests judge the same state. Ativo enables "Parar" alone,
    // Parado enables the rest, and the two states between enable none of them and show the moving
    // bar.
    const Estado e = estado_;
    const bool ativo = e == Estado::Ativo, parado = e == Estado::Parado;
    ButtonStop_->setEnabled(ativo);
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonStart_, EditPort_, EdBancoLocal_, BtBancoLocal_,
                                                     Bt_ConectaBanco_, Label1_, lbModifyDescription_})
        w->setEnabled(parado);
    pbOcupado_->setVisible(!ativo && !parado);
}
