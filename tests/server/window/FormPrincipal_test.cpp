// The "Servidor" window under the offscreen platform.
#include "server/window/uFormPrincipal.h"

#include "common/IniFile.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char nome[] = "teste";
    static char* argv[] = {nome, nullptr};
    static QApplication a(argc, argv);
    return a;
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
    // A free port for the listener.
    int porta = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        porta = ntohs(a.sin_port);
        ::close(fd);
    }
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

} // namespace
