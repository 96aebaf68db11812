// The "Servidor" window under the offscreen platform.
#include "server/window/uFormPrincipal.h"

#include "common/IniFile.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char nome[] = "teste";
    static char* argv[] = {nome, nullptr};
    // The office screen (1366 x 768) of the offscreen platform.
    static const fs::path tela = [] {
        const fs::path p = fs::temp_directory_path() / ("trandor-tela-janela-" + std::to_string(::getpid()) + ".json");
        std::ofstream(p) << R"({"screens": [{"name": "Escritorio", "x": 0, "y": 0, "width": 1366,)"
                            R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + p.string().c_str());
        return p;
    }();
    // Kept to the end of the process: destroyed among the exit handlers it
    // would outlive the input devices it owns.
    static QApplication* a = new QApplication(argc, argv);
    static const bool apagada = [] {
        std::error_code ec;
        fs::remove(tela, ec);
        return true;
    }();
    (void)apagada;
    return *a;
}

// Starts and waits for the work to end (the window's events handled
// meanwhile): true when the server runs.
bool inicia(TfFormPrincipal& f)
{
    if (!f.IniciaServidor())
        return false;
    f.AguardaOcioso();
    return f.Ativo();
}

void para(TfFormPrincipal& f)
{
    f.ParaServidor();
    f.AguardaOcioso();
}

bool responde(int porta)
{
    httplib::Client c("127.0.0.1", porta);
    c.set_connection_timeout(1);
    return static_cast<bool>(c.Get("/"));
}

// A database server that takes connections and never answers: a start on
// it waits for as long as the socket is open.
class BancoMudo {
public:
    BancoMudo()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("socket");
        porta_ = ntohs(a.sin_port);
    }
    ~BancoMudo() { fecha(); }
    void fecha()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    std::string local() const { return "127.0.0.1/" + std::to_string(porta_) + ":/dados/MUDO.FDB"; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

// The window program run in a child process on `home`, offscreen.
pid_t abreJanela(const fs::path& home)
{
    const std::string exe = std::string(TRANDOR_BINARY_DIR) + "/server/window/trandor-server-window";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(exe.c_str(), exe.c_str(), "--home", home.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits up to `limite` for the child to end; its wait status, or nullopt
// (the child is then killed).
std::optional<int> esperaFim(pid_t pid, std::chrono::milliseconds limite)
{
    using namespace std::chrono;
    int estado = 0;
    for (auto fim = steady_clock::now() + limite; steady_clock::now() < fim;) {
        if (::waitpid(pid, &estado, WNOHANG) == pid)
            return estado;
        std::this_thread::sleep_for(milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &estado, 0);
    return std::nullopt;
}


struct Janela {
    explicit Janela(const fs::path& home) : form(home)
    {
        form.DefineMensagemErro([this](const QString& t) { mensagens.push_back(t.toStdString()); });
    }
    TfFormPrincipal form;
    std::vector<std::string> mensagens;
};

// A new home gets the BD.ini the server writes on its first start: the
// fields show its port and database, and the account is made.
TEST(FormPrincipal, ANewHomeGetsTheBdIniTheServerWrites)
{
    app();
    trandor::test::TempDir t;
    Janela j(t.path());
    trandor::IniFile ini(t.path() / "BD.ini");
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "2210");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "dados/TRANDOR.FDB");
    EXPECT_EQ(ini.ReadString("DADOS", "REST_USUARIO"), "trandor");
    EXPECT_EQ(ini.ReadString("DADOS", "REST_SENHA").size(), 24u);
    EXPECT_FALSE(ini.ReadString("DADOS", "CHAVE_BACKUP").empty());
    EXPECT_EQ(fs::status(t.path() / "BD.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(j.form.EditPort()->text(), "2210");
    EXPECT_EQ(j.form.EdBancoLocal()->text().toStdString(), "dados/TRANDOR.FDB");
    // A port taken away from the field is still asked for.
    j.form.EditPort()->clear();
    EXPECT_FALSE(j.form.IniciaServidor());
    ASSERT_EQ(j.mensagens.size(), 1u);
    EXPECT_EQ(j.mensagens[0], "Porta não informada");
    EXPECT_FALSE(j.form.Ativo());
    EXPECT_FALSE(j.form.Ocupado());
}

// "Salvar" writes only what the server can start with; the window speaks
// Portuguese.
TEST(FormPrincipal, SaveRefusesAPortThatIsNotOne)
{
    app();
    trandor::test::TempDir t;
    Janela j(t.path());
    EXPECT_EQ(j.form.findChild<QLabel*>("Label1")->text(), "Porta");
    const std::string antes = trandor::test::readFile(t.path() / "BD.ini");
    struct Caso {
        const char *porta, *banco, *mensagem;
    } casos[] = {
        {"abc", "/x.fdb", "Porta inválida: abc"},
        {"99999", "/x.fdb", "Porta inválida: 99999"},
        {"", "/x.fdb", "Porta não informada"},
        {"2300", " ", "Diretorio de Banco de Dados nao informado"},
    };
    for (const auto& c : casos) {
        j.mensagens.clear();
        j.form.EditPort()->setText(c.porta);
        j.form.EdBancoLocal()->setText(c.banco);
        j.form.Salvar();
        ASSERT_EQ(j.mensagens.size(), 1u) << c.porta;
        EXPECT_EQ(j.mensagens[0], c.mensagem);
        EXPECT_EQ(trandor::test::readFile(t.path() / "BD.ini"), antes) << c.porta;
    }
}

// The window opens inside the screen, wherever the platform would put it.
TEST(FormPrincipal, OpensWithinTheScreen)
{
    app();
    trandor::test::TempDir t;
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=1990\r\n");
    Janela j(t.path());
    j.form.move(0, 700);
    j.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j.form));
    const QRect tela = j.form.screen()->availableGeometry();
    EXPECT_EQ(tela.size(), QSize(1366, 768));
    EXPECT_TRUE(tela.contains(j.form.frameGeometry()))
        << j.form.frameGeometry().x() << "," << j.form.frameGeometry().y() << " "
        << j.form.frameGeometry().width() << "x" << j.form.frameGeometry().height();
    EXPECT_GE(j.form.width(), 367);
}

TEST(FormPrincipal, PortWithoutDatabaseAsksForTheDatabase)
{
    app();
    trandor::test::TempDir t;
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=1990\r\n");
    Janela j(t.path());
    EXPECT_EQ(j.form.EditPort()->text(), "1990");
    EXPECT_EQ(j.form.EdBancoLocal()->text(), "");
    EXPECT_FALSE(j.form.IniciaServidor());
    ASSERT_EQ(j.mensagens.size(), 1u);
    EXPECT_EQ(j.mensagens[0], "Diretorio de Banco de Dados nao informado");
}

TEST(FormPrincipal, SaveStartStopAndStartAgain)
{
    app();
    trandor::test::TempDir t;
    Janela j(t.path());
    // A free port for the listener, kept from other servers through the
    // start, the stop and the start again.
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    j.form.EditPort()->setText(QString::number(porta));
    j.form.EdBancoLocal()->setText(QString::fromStdString((t.path() / "dados" / "T.FDB").string()));
    j.form.Salvar();
    trandor::IniFile ini(t.path() / "BD.ini");
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), std::to_string(porta));
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), (t.path() / "dados" / "T.FDB").string());

    ASSERT_TRUE(inicia(j.form)) << (j.mensagens.empty() ? "" : j.mensagens[0]);
    EXPECT_TRUE(j.form.Ativo());
    EXPECT_FALSE(j.form.EditPort()->isEnabled());
    EXPECT_EQ(j.form.TextoEstado().toStdString(), "Servidor ativo na porta " + std::to_string(porta));
    httplib::Client c("127.0.0.1", porta);
    auto r = c.Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    para(j.form);
    EXPECT_FALSE(j.form.Ativo());
    EXPECT_TRUE(j.form.EditPort()->isEnabled());
    EXPECT_EQ(j.form.TextoEstado(), "Servidor parado");
    ASSERT_TRUE(inicia(j.form));
    auto r2 = httplib::Client("127.0.0.1", porta).Get("/");
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->status, 200);
    para(j.form);
    EXPECT_TRUE(j.mensagens.empty());
}

// Each control of the window, clicked where a person sees it (through the
// window, as the platform delivers the click), does what it says.
TEST(FormPrincipal, EveryControlTakesTheMouse)
{
    app();
    trandor::test::TempDir t;
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=1990\r\n");
    Janela j(t.path());
    j.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j.form));
    QApplication::processEvents();
    ASSERT_FALSE(j.form.Ativo());

    // Nothing lies over a control, and each lies inside the window.
    for (QWidget* w : j.form.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() != &j.form)
            continue;
        const QRect r(w->mapTo(&j.form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(j.form.rect().contains(r)) << w->objectName().toStdString() << " lies outside the window";
        QWidget* alvo = j.form.childAt(r.center());
        EXPECT_TRUE(alvo == w || w->isAncestorOf(alvo)) << w->objectName().toStdString() << " is covered";
    }

    auto clica = [&](QWidget* w) {
        QTest::mouseClick(j.form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&j.form, w->rect().center()));
        QApplication::processEvents();
    };
    clica(j.form.EditPort());
    EXPECT_EQ(QApplication::focusWidget(), j.form.EditPort());
    clica(j.form.EdBancoLocal());
    EXPECT_EQ(QApplication::focusWidget(), j.form.EdBancoLocal());

    // "..." opens the file dialog over the window.
    bool abriu = false;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            abriu = d->parentWidget() == &j.form;
            d->reject();
        }
    });
    clica(j.form.findChild<QPushButton*>("BtBancoLocal"));
    EXPECT_TRUE(abriu);

    const std::string banco = (t.path() / "dados" / "T.FDB").string();
    j.form.EdBancoLocal()->setText(QString::fromStdString(banco));
    clica(j.form.findChild<QPushButton*>("Bt_ConectaBanco"));
    trandor::IniFile ini(t.path() / "BD.ini");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), banco);
}

// A BD.ini without the database: the message comes once the window is on the
// screen, not before it.
TEST(FormPrincipal, StartErrorShowsOverTheWindow)
{
    app();
    trandor::test::TempDir t;
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=1990\r\n");
    TfFormPrincipal form(t.path());
    std::vector<bool> janelaNaTela;
    form.DefineMensagemErro([&](const QString&) {
        janelaNaTela.push_back(form.windowHandle() && form.windowHandle()->isExposed());
    });
    form.show();
    QTest::qWait(300);
    ASSERT_EQ(janelaNaTela.size(), 1u);
    EXPECT_TRUE(janelaNaTela[0]);
}

// The box itself sits on the window and blocks only it; once it is closed
// the window takes the mouse.
TEST(FormPrincipal, StartErrorBoxBelongsToTheWindow)
{
    app();
    trandor::test::TempDir t;
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=1990\r\n");
    TfFormPrincipal form(t.path());
    bool viu = false, daJanela = false, janelaNaTela = false;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            viu = true;
            daJanela = caixa->parentWidget() == &form && caixa->windowModality() == Qt::WindowModal;
            janelaNaTela = form.windowHandle() && form.windowHandle()->isExposed();
            caixa->accept();
        }
    });
    sonda.start(20);
    form.show();
    QTest::qWait(500);
    sonda.stop();
    ASSERT_TRUE(viu);
    EXPECT_TRUE(daJanela);
    EXPECT_TRUE(janelaNaTela);
    form.activateWindow();   // as the window manager does on the click
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.EdBancoLocal()->mapTo(&form, form.EdBancoLocal()->rect().center()));
    EXPECT_EQ(QApplication::focusWidget(), form.EdBancoLocal());
}

// A port another program holds: said in Portuguese, the window stays stopped.
TEST(FormPrincipal, PortInUseIsSaidInPortuguese)
{
    app();
    trandor::test::TempDir t;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const int porta = ntohs(a.sin_port);
    Janela j(t.path());
    j.form.EditPort()->setText(QString::number(porta));
    j.form.EdBancoLocal()->setText(QString::fromStdString((t.path() / "T.FDB").string()));
    EXPECT_FALSE(inicia(j.form));
    ::close(fd);
    ASSERT_EQ(j.mensagens.size(), 1u);
    EXPECT_NE(j.mensagens[0].find("já está em uso"), std::string::npos) << j.mensagens[0];
    EXPECT_EQ(j.mensagens[0].find("Address already in use"), std::string::npos) << j.mensagens[0];
    EXPECT_FALSE(j.form.Ativo());
}

// SIGTERM ends the window program as it ends the headless server: the
// listener closes and the process exits.
TEST(FormPrincipal, SigtermStopsTheListenerAndEndsTheProgram)
{
    trandor::test::TempDir t;
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=" + std::to_string(porta) + "\r\nLOCAL=" +
                                                      (t.path() / "T.FDB").string() + "\r\n");
    const std::string exe = std::string(TRANDOR_BINARY_DIR) + "/server/window/trandor-server-window";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(exe.c_str(), exe.c_str(), "--home", t.path().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    using namespace std::chrono;
    bool ouvindo = false;
    for (auto fim = steady_clock::now() + seconds(60); steady_clock::now() < fim && !ouvindo;) {
        httplib::Client c("127.0.0.1", porta);
        c.set_connection_timeout(1);
        ouvindo = static_cast<bool>(c.Get("/"));
        if (!ouvindo)
            std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_TRUE(ouvindo) << "the window never started its listener";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int estado = 0;
    pid_t fimDe = 0;
    for (auto fim = steady_clock::now() + seconds(15); steady_clock::now() < fim && fimDe == 0;) {
        fimDe = ::waitpid(pid, &estado, WNOHANG);
        if (fimDe == 0)
            std::this_thread::sleep_for(milliseconds(50));
    }
    if (fimDe == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &estado, 0);
        FAIL() << "SIGTERM left the window running";
    }
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    httplib::Client c("127.0.0.1", porta);
    c.set_connection_timeout(1);
    EXPECT_FALSE(c.Get("/")) << "the port still answers";
}

// A first start on a new database: the database is made on the worker
// thread while the window keeps handling its events, says what it is doing
// and keeps "Iniciar", the fields and "Salvar" off; then the server runs.
TEST(FormPrincipal, AFirstStartMakesTheDatabaseWithoutFreezingTheWindow)
{
    app();
    trandor::test::TempDir t;
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    const fs::path banco = t.path() / "dados" / "NOVO.FDB";
    trandor::test::writeFile(t.path() / "BD.ini",
                             "[DADOS]\r\nPORTA=" + std::to_string(porta) + "\r\nLOCAL=dados/NOVO.FDB\r\n");
    Janela j(t.path());
    int batidas = 0;
    bool iniciarLigadoOcupado = false, salvarLigadoOcupado = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (!j.form.Ocupado())
            return;
        ++batidas;
        iniciarLigadoOcupado |= j.form.BotaoIniciar()->isEnabled();
        salvarLigadoOcupado |= j.form.findChild<QPushButton*>("Bt_ConectaBanco")->isEnabled();
    });
    relogio.start(10);
    ASSERT_TRUE(j.form.IniciaServidor());
    // Back at once: the database is still being made.
    EXPECT_EQ(j.form.EstadoAtual(), TfFormPrincipal::Estado::Iniciando);
    EXPECT_FALSE(responde(porta));
    EXPECT_NE(j.form.TextoEstado().toStdString().find("criando o banco de dados"), std::string::npos)
        << j.form.TextoEstado().toStdString();
    EXPECT_EQ(j.form.findChild<QLabel*>("lbEstado")->toolTip().toStdString(), banco.string());
    EXPECT_FALSE(j.form.BotaoIniciar()->isEnabled());
    EXPECT_FALSE(j.form.EditPort()->isEnabled());
    EXPECT_TRUE(j.form.findChild<QProgressBar*>("pbOcupado")->isVisibleTo(&j.form));
    ASSERT_TRUE(j.form.AguardaOcioso());
    relogio.stop();
    EXPECT_TRUE(j.form.Ativo()) << (j.mensagens.empty() ? "" : j.mensagens[0]);
    EXPECT_GT(batidas, 0) << "the window handled no event while the database was made";
    EXPECT_FALSE(iniciarLigadoOcupado);
    EXPECT_FALSE(salvarLigadoOcupado);
    EXPECT_TRUE(fs::exists(banco));
    EXPECT_TRUE(responde(porta));
    EXPECT_TRUE(j.form.BotaoParar()->isEnabled());

    // Switching to another new database: Parar, a new path, Iniciar.
    para(j.form);
    EXPECT_FALSE(responde(porta));
    j.form.EdBancoLocal()->setText(QString::fromStdString((t.path() / "outro" / "B.FDB").string()));
    ASSERT_TRUE(inicia(j.form)) << (j.mensagens.empty() ? "" : j.mensagens[0]);
    EXPECT_TRUE(fs::exists(t.path() / "outro" / "B.FDB"));
    EXPECT_TRUE(responde(porta));
    para(j.form);
    EXPECT_TRUE(j.mensagens.empty()) << j.mensagens[0];
}

// A database that never answers: the window stays free the whole time
// ("Iniciar" off, the state said), and once the database goes away the
// start ends with its message and the window can start again.
TEST(FormPrincipal, ADatabaseThatDoesNotAnswerLeavesTheWindowFree)
{
    app();
    trandor::test::TempDir t;
    BancoMudo mudo;
    Janela j(t.path());
    j.form.EditPort()->setText("2399");
    j.form.EdBancoLocal()->setText(QString::fromStdString(mudo.local()));
    ASSERT_TRUE(j.form.IniciaServidor());
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
    relogio.start(10);
    QTest::qWait(1500);
    EXPECT_GT(batidas, 20);
    EXPECT_EQ(j.form.EstadoAtual(), TfFormPrincipal::Estado::Iniciando);
    EXPECT_NE(j.form.TextoEstado().toStdString().find("conectando ao banco de dados"), std::string::npos);
    EXPECT_FALSE(j.form.BotaoIniciar()->isEnabled());
    EXPECT_FALSE(j.form.IniciaServidor());   // a second start while one runs does nothing
    mudo.fecha();
    ASSERT_TRUE(j.form.AguardaOcioso(std::chrono::seconds(60)));
    EXPECT_EQ(j.form.EstadoAtual(), TfFormPrincipal::Estado::Parado);
    EXPECT_EQ(j.mensagens.size(), 1u);
    EXPECT_TRUE(j.form.BotaoIniciar()->isEnabled());
}

// SIGTERM and SIGINT end the program within 10 s also while a start waits
// on a database that does not answer.
TEST(FormPrincipal, SignalsEndTheProgramWhileAStartWaitsOnTheDatabase)
{
    for (int sinal : {SIGTERM, SIGINT}) {
        trandor::test::TempDir t;
        BancoMudo mudo;
        trandor::test::PortaReservada reserva;
        trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=" + std::to_string(reserva.porta()) +
                                                          "\r\nLOCAL=" + mudo.local() + "\r\n");
        const pid_t pid = abreJanela(t.path());
        ASSERT_GT(pid, 0);
        // Up, its start made the server's folders and waits on the database.
        for (int i = 0; i < 600 && !fs::exists(t.path() / "Config"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the window ended by itself";
        ASSERT_EQ(::kill(pid, sinal), 0);
        auto estado = esperaFim(pid, std::chrono::seconds(10));
        ASSERT_TRUE(estado) << "signal " << sinal << " left the window running";
        EXPECT_TRUE(WIFEXITED(*estado)) << *estado;
        EXPECT_FALSE(responde(reserva.porta()));
    }
}

// SIGTERM in the middle of a first start that makes its database: the
// program ends within 10 s, and leaves no half-made database in place (it is
// made in a working folder beside it), so the next start makes it and runs,
// leaving no working folder.
TEST(FormPrincipal, SigtermDuringAFirstStartEndsTheProgramAndLeavesNoHalfDatabase)
{
    trandor::test::TempDir t;
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    const fs::path banco = t.path() / "dados" / "NOVO.FDB";
    trandor::test::writeFile(t.path() / "BD.ini",
                             "[DADOS]\r\nPORTA=" + std::to_string(porta) + "\r\nLOCAL=" + banco.string() + "\r\n");
    const pid_t pid = abreJanela(t.path());
    ASSERT_GT(pid, 0);
    // The database is being made: its working folder (or, made already, the file) is there.
    auto criando = [&] {
        std::error_code ec;
        for (fs::directory_iterator it(banco.parent_path(), ec), fim; !ec && it != fim; it.increment(ec))
            if (it->path().filename().string().rfind(".criacao-", 0) == 0)
                return true;
        return fs::exists(banco);
    };
    for (int i = 0; i < 1200 && !criando(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(criando()) << "the first start made no database";
    const bool jaOuvia = responde(porta);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    auto estado = esperaFim(pid, std::chrono::seconds(10));
    ASSERT_TRUE(estado) << "SIGTERM left the window running";
    EXPECT_TRUE(WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0) << *estado;
    EXPECT_FALSE(responde(porta));
    if (!jaOuvia)
        std::cout << "[          ] SIGTERM came while the database was being made\n";
    // Whatever was left, the next start makes a whole database and runs.
    app();
    Janela j(t.path());
    ASSERT_TRUE(inicia(j.form)) << (j.mensagens.empty() ? "" : j.mensagens[0]);
    EXPECT_TRUE(responde(porta));
    EXPECT_TRUE(fs::exists(banco));
    for (const auto& e : fs::directory_iterator(banco.parent_path()))
        EXPECT_NE(e.path().filename().string().rfind(".criacao-", 0), 0u) << e.path();
    para(j.form);
}

} // namespace
