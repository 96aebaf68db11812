// A backup the server could not write because its disk is full: the
// backup screen and the daily backup asked when leaving the main window
// both tell the server's reason and that space must be freed on the server
// (the screen's log says the same), instead of the usual "contact us" text;
// once there is space again the backup is made. The reading of the server's
// last message: a reason of the server is told, a progress line of the
// backup service is not.
//
// The full disk is a small tmpfs mounted on the server's Backups folder,
// which needs root (as on this project's machines and in CI); elsewhere the
// test is skipped and says why.
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/framework/uForBackup_Restauracao.h"
#include "client/framework/uNavBar.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/server/ServidorTeste.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace trandor::client;
using trandor::client::test::DialogosTeste;

namespace {

constexpr const char* kFalhaDiscoCheio =
    "Ocorreu um erro ao gerar o bkp\r\nErro ao gravar o backup: disco cheio\r\n"
    "Libere espaço no disco do servidor e gere o backup novamente.";
constexpr const char* kFalhaComum =
    "Ocorreu um erro ao gerar o bkp\r\nContate a Quorvel Sistemas para resolver esta questão";

class BackupDiscoCheio : public ::testing::Test {
protected:
    void SetUp() override
    {
        disco = std::make_unique<trandor::test::DiscoPequeno>(srv.home() / "Backups", 4);
        if (!disco->montado())
            GTEST_SKIP() << "Sem um sistema de arquivos pequeno (montar um tmpfs pede root; erro " << disco->erro()
                         << "): o disco cheio não foi testado";
        ASSERT_TRUE(disco->enche(16 << 10));
        trandor::client::teste::ApontaClienteAo(srv);
        fClientModule = new TfClientModule;
        InstalaTrataErroCliente();
    }
    void TearDown() override
    {
        trandor::SetTrataErroHandler({});
        delete fClientModule;
        fClientModule = nullptr;
    }
    int backupsGuardados() const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(srv.home() / "Backups"))
            n += e.path().extension() == ".mbk";
        return n;
    }
    trandor::test::ServidorTeste srv;
    std::unique_ptr<trandor::test::DiscoPequeno> disco;
    DialogosTeste dialogos;
};

} // namespace

TEST_F(BackupDiscoCheio, AsDuasTelasDizemQueODiscoDoServidorEstaCheio)
{
    // The backup screen: the box and the log.
    {
        TfForBackup_Restauracao f;
        dialogos.respostas = {mrYes};
        f.nbiExecutar->click();
        EXPECT_EQ(dialogos.ultimaCaixa(), kFalhaDiscoCheio);
        EXPECT_EQ(f.MemoProcesso->toPlainText().toStdString(),
                  "AGUARDE PODE LEVAR ALGUNS MINUTOS\nOCORREU UM ERRO AO GERAR O BKP\n"
                  "ERRO AO GRAVAR O BACKUP: DISCO CHEIO\n"
                  "LIBERE ESPAÇO NO DISCO DO SERVIDOR E GERE O BACKUP NOVAMENTE.");
    }
    EXPECT_EQ(backupsGuardados(), 0);

    // Leaving without today's backup: the same box, and the window stays open.
    {
        TfForPrincipal principal;
        fForPrincipal = &principal;
        principal.show();
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes, mrYes};   // leave; make the daily backup
        EXPECT_FALSE(principal.close());
        ASSERT_EQ(dialogos.caixas.size(), 3u) << dialogos.ultimaCaixa();
        EXPECT_EQ(dialogos.caixas[1].texto.rfind("O backup diário dos dados não foi gerado.", 0), 0u);
        EXPECT_EQ(dialogos.ultimaCaixa(), kFalhaDiscoCheio);
        EXPECT_TRUE(principal.isVisible());

        // Space freed: the backup is made and the window closes.
        disco->esvazia();
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes, mrYes};
        EXPECT_TRUE(principal.close());
        EXPECT_EQ(dialogos.ultimaCaixa(), "Backup efetuado com sucesso");
        fForPrincipal = nullptr;
    }
    EXPECT_EQ(backupsGuardados(), 1);
    EXPECT_TRUE(dialogos.erros.empty());
}

TEST(BackupDiscoCheioMensagem, SoOMotivoDoServidorEDito)
{
    const std::string falha = "Ocorreu um erro ao gerar o bkp";
    const std::string contate = "Contate a Quorvel Sistemas para resolver esta questão";
    const std::string libere = "Libere espaço no disco do servidor e gere o backup novamente.";
    struct {
        const char* ultimaMsg;
        std::vector<std::string> linhas;
    } casos[] = {
        {"Erro ao gravar o backup: disco cheio", {falha, "Erro ao gravar o backup: disco cheio", libere}},
        {"Erro ao gravar o backup: disco cheio\r\n", {falha, "Erro ao gravar o backup: disco cheio", libere}},
        {"Erro ao ler o banco de dados", {falha, "Erro ao ler o banco de dados", contate}},
        // progress lines of the backup service, whatever they say
        {"gbak: writing data for table MOV_CONTABIL", {falha, contate}},
        {"gbak:    writing index RDB$PRIMARY1", {falha, contate}},
        {"gbak: ERROR:I/O error during \"write\" operation: disco cheio", {falha, contate}},
        {"", {falha, contate}},
        {"Erro", {falha, contate}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FalhaDoBackup(c.ultimaMsg).linhas, c.linhas) << c.ultimaMsg;
    EXPECT_EQ(FalhaDoBackup("gbak: writing data for table X").Caixa(), falha + "\r\n" + contate);
}
