// The "Servidor" window under the offscreen platform.
#include "server/window/uFormPrincipal.h"

#include "common/IniFile.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <httplib.h>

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

} // namespace
