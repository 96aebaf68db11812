// The backup and restore assistant against the real server: a backup made
// now, the server's list, a restore of it and of a file the server does not
// have, a backup that takes longer than an ordinary call may wait, and the
// reading of restore answers.
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/framework/uForBackup_Restauracao.h"
#include "client/framework/uNavBar.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uBackup.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <gtest/gtest.h>

using namespace trandor::client;
using trandor::client::test::DialogosTeste;

TEST(BackupRestauracao, RespostaDaRestauracao)
{
    struct {
        const char* resposta;
        bool ok;
        std::vector<std::string> erros;
    } casos[] = {
        {R"([{"Sucesso":"Restaurado"}])", true, {}},
        {R"([{"Erro":"Arquivo inexistente"}])", false, {"Arquivo inexistente"}},
        {R"([{"Erro":null}])", true, {}},
        {R"([[1]])", true, {}},
        {R"([{"Erro":"primeiro"},{"Sucesso":"depois"}])", true, {"primeiro"}},   // the last one decides
        {R"([])", false, {}},
        {R"({"Sucesso":"objeto"})", false, {}},
        {"Restaurado", false, {}},   // not JSON: says nothing, a failure
        {"", false, {}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> erros;
        EXPECT_EQ(TfForBackup_Restauracao::RestauracaoConcluida(c.resposta, erros), c.ok) << c.resposta;
        EXPECT_EQ(erros, c.erros) << c.resposta;
    }
}

namespace {
class BackupRestauracaoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    std::string memo(TfForBackup_Restauracao& f) { return f.MemoProcesso->toPlainText().toStdString(); }
    trandor::test::ServidorTeste srv;
    DialogosTeste dialogos;
};
} // namespace

TEST_F(BackupRestauracaoServidor, BackupListaERestaura)
{
    TfForBackup_Restauracao f;
    EXPECT_TRUE(f.Rb_Backup->isChecked());
    EXPECT_EQ(f.nbiExecutar->Caption(), "Gerar");

    // nothing kept yet: header and one empty row, nothing to restore
    f.Rb_Restore->click();
    EXPECT_EQ(f.nbiExecutar->Caption(), "Restaurar");
    EXPECT_FALSE(f.Rb_Backup->isChecked());
    EXPECT_EQ(f.StringGrid->rowCount(), 1);
    EXPECT_TRUE(f.StringGrid->isEnabled());
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.ultimaCaixa();
    f.nbiExecutar->click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Selecione um backup para restaurar.");

    // back to backup: grid emptied and disabled; a backup now
    f.Rb_Backup->click();
    EXPECT_EQ(f.StringGrid->rowCount(), 0);
    EXPECT_FALSE(f.StringGrid->isEnabled());
    dialogos.respostas = {mrNo};
    f.nbiExecutar->click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Deseja Iniciar o Processo de Backup?");
    dialogos.respostas = {mrYes};
    f.nbiExecutar->click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Backup efetuado com sucesso");
    EXPECT_EQ(memo(f), "AGUARDE PODE LEVAR ALGUNS MINUTOS\nBACKUP EFETUADO COM SUCESSO");

    // listed and restored
    f.Rb_Restore->click();
    ASSERT_EQ(f.StringGrid->rowCount(), 1);
    ASSERT_TRUE(f.StringGrid->item(0, 0));
    const auto nome = f.StringGrid->item(0, 0)->text();
    EXPECT_TRUE(nome.startsWith("Bkp")) << nome.toStdString();
    ASSERT_TRUE(f.StringGrid->item(0, 2));
    f.StringGrid->setCurrentCell(0, 0);
    dialogos.respostas = {mrYes};
    f.nbiExecutar->click();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Backup restaurado com sucesso") << memo(f);
    EXPECT_NE(memo(f).find("ARQUIVO DE BACKUP: " + nome.toUpper().toStdString()), std::string::npos) << memo(f);
    EXPECT_TRUE(dialogos.erros.empty());

    // a file the server does not keep: its error in the memo, the failure box
    f.StringGrid->setItem(0, 0, new QTableWidgetItem("Bkp01_01_2000_00_00.mbk"));
    f.StringGrid->setCurrentCell(0, 0);
    dialogos.respostas = {mrYes};
    f.nbiExecutar->click();
    EXPECT_EQ(dialogos.ultimaCaixa(),
              "Ocorreu um erro ao restaurar o bkp\r\nContate a Quorvel Sistemas para resolver esta questão");
    const std::string log = memo(f);
    EXPECT_NE(log.find("OCORREU UM ERRO AO RESTAURAR O BKP"), std::string::npos);
    // the server's reason sits between the file line and the failure lines
    EXPECT_GT(std::count(log.begin(), log.end(), '\n'), 5) << log;
}

TEST(BackupRestauracao, RecusaPorOrigem)
{
    struct {
        const char* resposta;
        bool recusado;
    } casos[] = {
        {R"([{"Erro":"sem comprovante","OutraOrigem":true}])", true},
        {R"([{"Erro":"sem comprovante","OutraOrigem":false}])", false},
        {R"([{"Erro":"sem comprovante","OutraOrigem":"true"}])", false},
        {R"([{"Erro":"Arquivo de Backup não encontrado"}])", false},
        {R"([{"Sucesso":"Backup restaurado com sucesso","OutraOrigem":true}])", false},
        {R"({"Erro":"x","OutraOrigem":true})", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TfForBackup_Restauracao::RecusadoPorOrigem(c.resposta), c.recusado) << c.resposta;
}

TEST_F(BackupRestauracaoServidor, BackupDeOutraOrigemSoComAConfirmacaoDoUsuario)
{
    // A plain engine backup put in the server's folder: nothing proves the
    // server made it.
    const auto fbk = srv.home() / "Backups" / "DeOutroServidor.fbk";
    platform::firebird::backupDatabase(srv.params(), fbk.string());
    TfForBackup_Restauracao f;
    f.Rb_Restore->click();
    ASSERT_EQ(f.StringGrid->rowCount(), 1);
    ASSERT_EQ(f.StringGrid->item(0, 0)->text().toStdString(), "DeOutroServidor.fbk");
    f.StringGrid->setCurrentCell(0, 0);

    // Told so, the user says no: nothing is restored.
    const std::string pergunta =
        "O servidor não pode comprovar o conteúdo deste backup: ele não foi gerado por este servidor ou foi "
        "alterado depois de gerado.\r\nRestaure-o somente se for uma cópia de segurança de sua confiança feita em "
        "outro servidor.\r\nDeseja restaurá-lo mesmo assim?";
    dialogos.caixas.clear();
    dialogos.respostas = {mrYes, mrNo};
    f.nbiExecutar->click();
    ASSERT_EQ(dialogos.caixas.size(), 3u) << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.caixas[1].texto, pergunta);
    EXPECT_EQ(dialogos.ultimaCaixa(),
              "Ocorreu um erro ao restaurar o bkp\r\nContate a Quorvel Sistemas para resolver esta questão");
    EXPECT_NE(memo(f).find("O SEU CONTEÚDO NÃO PODE SER COMPROVADO"), std::string::npos) << memo(f);

    // The user says yes: the backup made elsewhere is restored.
    dialogos.caixas.clear();
    dialogos.respostas = {mrYes, mrYes};
    f.nbiExecutar->click();
    ASSERT_EQ(dialogos.caixas.size(), 3u) << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.caixas[1].texto, pergunta);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Backup restaurado com sucesso") << memo(f);
    EXPECT_NE(memo(f).find("OUTRA ORIGEM CONFIRMADA PELO USUÁRIO"), std::string::npos) << memo(f);
    EXPECT_TRUE(dialogos.erros.empty());
}

namespace {

// Bytes each 0 or 1 at random: the archive's compressor finds a short match
// almost everywhere, so it packs them at a fraction of its usual speed, into
// a small archive.
std::string Bits(size_t n, std::mt19937_64& gerador)
{
    std::string s(n, '\0');
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i % 64 == 0) v = gerador();
        s[i] = static_cast<char>((v >> (i % 64)) & 1);
    }
    return s;
}

// How many such bytes a second this machine packs into a backup's archive
// (the slow step of a backup of them), measured on a sample smaller than the
// compressor's window: a larger file packs slower still.
double BytesPorSegundoCompactados(const std::filesystem::path& pasta, std::mt19937_64& gerador)
{
    const size_t n = size_t{2} << 20;
    trandor::test::writeFile(pasta / "amostra.bin", Bits(n, gerador));
    const auto inicio = std::chrono::steady_clock::now();
    trandor::server::Compacta7z(pasta / "amostra.bin", pasta / "amostra.7z",
                                trandor::server::PrazoDe(std::chrono::minutes(10)));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return static_cast<double>(n) / std::max(s, 0.001);
}

} // namespace

TEST_F(BackupRestauracaoServidor, BackupMaisLongoQueOLimiteDasChamadasTerminaNaTela)
{
    // A database whose backup takes well over the 25 s an ordinary call
    // waits: a table of such bytes, sized by how fast this machine packs
    // them (30 s at the sample's speed; more in fact).
    ASSERT_EQ(TProxyServidor::TempoLimitePadraoMs, 25000);
    std::mt19937_64 gerador(47);
    const trandor::test::TempDir amostra("trandor-backup-amostra");
    const double porSegundo = BytesPorSegundoCompactados(amostra.path(), gerador);
    const size_t bloco = size_t{1} << 20;
    const size_t blocos = std::clamp<size_t>(static_cast<size_t>(porSegundo * 30.0) / bloco, 8, 300);
    {
        auto banco = srv.banco();
        {
            platform::firebird::Transaction tx(*banco);
            platform::firebird::Query(tx, "CREATE TABLE CARGA_BACKUP (DADOS BLOB SUB_TYPE BINARY)").execute();
            tx.commit();
        }
        platform::firebird::Transaction tx(*banco);
        platform::firebird::Query q(tx, "INSERT INTO CARGA_BACKUP (DADOS) VALUES (:DADOS)");
        for (size_t i = 0; i < blocos; ++i) q.setBlob("DADOS", Bits(bloco, gerador)).execute();
        tx.commit();
    }
    TfForBackup_Restauracao f;
    dialogos.respostas = {mrYes};
    const auto inicio = std::chrono::steady_clock::now();
    f.nbiExecutar->click();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    // the case is the one that was cut off
    EXPECT_GT(ms.count(), TProxyServidor::TempoLimitePadraoMs) << blocos << " MB";
    EXPECT_EQ(dialogos.ultimaCaixa(), "Backup efetuado com sucesso") << memo(f);
    EXPECT_EQ(memo(f), "AGUARDE PODE LEVAR ALGUNS MINUTOS\nBACKUP EFETUADO COM SUCESSO");
    EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros[0]);
    int arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(srv.home() / "Backups"))
        arquivos += e.path().extension() == ".mbk";
    EXPECT_EQ(arquivos, 1);
    // done once: leaving finds today's backup and does not start another
    EXPECT_TRUE(fClientModule->GetfServerMethodsClient()->Backup_FoiGerado());
}

// A backup damaged after it was made (cut short, overwritten in the middle,
// emptied, or a file of another kind named as a backup) is refused, and the
// screen says the file is damaged or not a backup of this system, not that
// it is missing: the file is there.
TEST_F(BackupRestauracaoServidor, BackupDanificadoDizQueEstaDanificado)
{
    TfForBackup_Restauracao f;
    dialogos.respostas = {mrYes};
    f.nbiExecutar->click();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Backup efetuado com sucesso");
    std::filesystem::path original;
    for (const auto& e : std::filesystem::directory_iterator(srv.home() / "Backups"))
        if (e.path().extension() == ".mbk") original = e.path();
    ASSERT_FALSE(original.empty());
    const std::string bytes = trandor::test::readFile(original);
    ASSERT_GT(bytes.size(), 200u);

    struct Caso {
        const char* nome;
        std::string conteudo;
    };
    std::string meioZerado = bytes;
    std::fill(meioZerado.begin() + static_cast<long>(bytes.size() / 3),
              meioZerado.begin() + static_cast<long>(2 * bytes.size() / 3), '\0');
    const Caso casos[] = {
        {"Cortado.mbk", bytes.substr(0, bytes.size() / 2)},
        {"SoOCabecalho.mbk", bytes.substr(0, 40)},
        {"MeioZerado.mbk", meioZerado},
        {"Vazio.mbk", ""},
        {"Planilha.mbk", "PK\x03\x04 isto é uma planilha, não um backup"},
    };
    const std::string danificado = QString::fromUtf8(kMsgBackupDanificado).toUpper().toStdString();
    for (const auto& c : casos) {
        trandor::test::writeFile(srv.home() / "Backups" / c.nome, c.conteudo);
        f.Rb_Restore->click();
        int linha = -1;
        for (int i = 0; i < f.StringGrid->rowCount(); ++i)
            if (f.StringGrid->item(i, 0) && f.StringGrid->item(i, 0)->text() == c.nome) linha = i;
        ASSERT_GE(linha, 0) << c.nome;
        f.StringGrid->setCurrentCell(linha, 0);
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes};
        f.nbiExecutar->click();
        const std::string log = memo(f);
        EXPECT_NE(log.find(danificado), std::string::npos) << c.nome << "\n" << log;
        EXPECT_EQ(log.find("NÃO ENCONTRADO"), std::string::npos) << c.nome << "\n" << log;
        ASSERT_FALSE(dialogos.caixas.empty()) << c.nome;
        EXPECT_NE(dialogos.ultimaCaixa().find(kMsgBackupDanificado), std::string::npos)
            << c.nome << ": " << dialogos.ultimaCaixa();
        EXPECT_TRUE(std::filesystem::exists(srv.home() / "Backups" / c.nome)) << c.nome;
        std::filesystem::remove(srv.home() / "Backups" / c.nome);
    }
}
