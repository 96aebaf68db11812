// The "Servidor" window under the offscreen platform.
#include "server/window/uFormPrincipal.h"

#include "common/IniFile.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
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
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char nome[] = "teste";
    static char* argv[] = {nome, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers it
    // would outlive the input devices it owns.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct Janela {
    explicit Janela(const fs::path& home) : form(home)
    {
        form.DefineMensagemErro([this](const QString& t) { mensagens.push_back(t.toStdString()); });
    }
    TfFormPrincipal form;
    std::vector<std::string> mensagens;
};

TEST(FormPrincipal, WithoutBdIniFieldsAreEmptyAndTheStartAsksForThePort)
{
    app();
    trandor::test::TempDir t;
    Janela j(t.path());
    EXPECT_EQ(j.form.EditPort()->text(), "");
    EXPECT_EQ(j.form.EdBancoLocal()->text(), "");
    EXPECT_FALSE(j.form.IniciaServidor());
    ASSERT_EQ(j.mensagens.size(), 1u);
    EXPECT_EQ(j.mensagens[0], "Porta não informada");
    EXPECT_FALSE(j.form.Ativo());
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

    ASSERT_TRUE(j.form.IniciaServidor()) << (j.mensagens.empty() ? "" : j.mensagens[0]);
    EXPECT_TRUE(j.form.Ativo());
    EXPECT_FALSE(j.form.EditPort()->isEnabled());
    httplib::Client c("127.0.0.1", porta);
    auto r = c.Get("/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);

    j.form.ParaServidor();
    EXPECT_FALSE(j.form.Ativo());
    EXPECT_TRUE(j.form.EditPort()->isEnabled());
    ASSERT_TRUE(j.form.IniciaServidor());
    auto r2 = httplib::Client("127.0.0.1", porta).Get("/");
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->status, 200);
    j.form.ParaServidor();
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
    EXPECT_FALSE(j.form.IniciaServidor());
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

} // namespace
