// Backup and restore of the database over real HTTP, on the real server
// with an embedded database; the archives are opened with the 7z program.
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Transaction.h"
#include "server/core/ContextoServidor.h"
#include "server/core/uBackup.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/DateTime.h"
#include "common/IniFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
namespace fb = platform::firebird;
using trandor::test::ServidorTeste;
using trandor::test::TempDir;
using Json = nlohmann::json;

namespace {

const std::string kRaiz = "/datasnap/rest/TfServerMethods/";
const std::string kPrefixoErro =
    "Ocorreu um erro ao restaurar o bkp\r\nContate a Quorvel Sistemas para resolver esta quest\xC3\xA3o\r";

// Row count and a hash of the contents of every user table, so that any
// lost, extra or changed row shows.
using Impressao = std::map<std::string, std::pair<int64_t, int64_t>>;

int64_t inteiro(const platform::dataset::Value& v)
{
    if (auto* i = std::get_if<int64_t>(&v))
        return *i;
    return 0;
}

Impressao impressao(const ServidorTeste& srv)
{
    auto b = srv.banco();
    fb::Transaction tx(*b, fb::TransactionOptions{true, 0});
    auto tabelas = fb::Query(tx, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")
                       .open();
    Impressao out;
    for (int i = 0; i < tabelas.rawRowCount(); ++i) {
        const std::string t = std::get<std::string>(tabelas.rawRow(i)[0]);
        out[t].first = inteiro(fb::Query(tx, "SELECT COUNT(*) FROM \"" + t + "\"").scalar());
    }
    for (const char* t : {"BKP_CLIENTES", "BKP_TITULOS"}) {
        if (out.count(t))
            out[t].second = inteiro(fb::Query(tx, std::string("SELECT SUM(MOD(HASH(ID || '|' || COALESCE(NOME, '') || '|' || "
                                                              "COALESCE(VALOR, -1) || '|' || COALESCE(CAST(DATA AS VARCHAR(12)), '') || "
                                                              "COALESCE(HASH(NOTA), 0)), 1000000007)) FROM ") + t)
                                         .scalar());
    }
    tx.rollback();
    return out;
}

void executa(const ServidorTeste& srv, const std::vector<std::string>& comandos)
{
    auto b = srv.banco();
    fb::Transaction tx(*b);
    for (const auto& c : comandos) {
        fb::Query(tx, c).execute();
        tx.checkpoint();
    }
    tx.commit();
}

// Two tables of our own beside the seeded ones, with texts, money, dates and blobs.
void criaDados(const ServidorTeste& srv)
{
    std::vector<std::string> cmds;
    for (const char* t : {"BKP_CLIENTES", "BKP_TITULOS"})
        cmds.push_back(std::string("CREATE TABLE ") + t +
                       " (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), VALOR NUMERIC(18,2), DATA DATE, "
                       "NOTA BLOB SUB_TYPE TEXT)");
    executa(srv, cmds);
    cmds.clear();
    for (int i = 1; i <= 40; ++i) {
        cmds.push_back("INSERT INTO BKP_CLIENTES VALUES (" + std::to_string(i) + ", 'Transportes Ára\xC3\xA7\xC3\xA1 " +
                       std::to_string(i) + "', " + std::to_string(i * 10) + ".25, DATE '2024-02-" +
                       std::to_string(1 + i % 28) + "', 'nota " + std::string(static_cast<size_t>(i * 50), 'x') + "')");
        cmds.push_back("INSERT INTO BKP_TITULOS VALUES (" + std::to_string(i) + ", NULL, -" + std::to_string(i) +
                       ".99, NULL, NULL)");
    }
    executa(srv, cmds);
}

// Changes made after a backup, which a restore must take away.
void alteraDados(const ServidorTeste& srv)
{
    executa(srv, {"DELETE FROM BKP_CLIENTES WHERE ID > 20", "UPDATE BKP_TITULOS SET VALOR = 0 WHERE ID = 3",
                  "INSERT INTO BKP_TITULOS VALUES (1000, 'depois do backup', 1, CURRENT_DATE, 'x')",
                  "CREATE TABLE BKP_NOVA (ID INTEGER)", "INSERT INTO BKP_NOVA VALUES (1)"});
}

std::string get(const ServidorTeste& srv, const std::string& caminho, int status = 200)
{
    auto r = srv.get(caminho);
    EXPECT_TRUE(r) << caminho;
    if (!r)
        return {};
    EXPECT_EQ(r->status, status) << caminho << " -> " << r->body;
    return r->body;
}

std::string geraBackup(const ServidorTeste& srv)
{
    EXPECT_EQ(get(srv, kRaiz + "Backup_Geracao/"), R"({"result":[true]})");
    auto lista = Json::parse(get(srv, kRaiz + "Listar_Arq_Backup"));
    EXPECT_FALSE(lista.empty());
    return lista.empty() ? std::string() : lista[0]["NOME_ARQ_BKP"].get<std::string>();
}

Json restaura(const ServidorTeste& srv, const std::string& nome, const std::string& classe = "TfServerMethods")
{
    return Json::parse(get(srv, "/datasnap/rest/" + classe + "/Backup_Restauracao/" + nome));
}

// A restore the user confirmed as a backup made elsewhere.
Json restauraDeOutraOrigem(const ServidorTeste& srv, const std::string& nome)
{
    return Json::parse(get(srv, kRaiz + "Backup_Restauracao/" + nome + "/true"));
}

const Json kSucesso = Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])");

// The reason for a file of Backups that is no whole backup of this system.
const std::string kDanificado = "O arquivo de backup está danificado ou não é um backup deste sistema";

Json erro(const std::string& detalhe)
{
    return Json::array({{{"Erro", kPrefixoErro + detalhe}}});
}

// The refusal of a backup whose content the server cannot prove.
const Json kOutraOrigem = Json::array(
    {{{"Erro", kPrefixoErro + "O backup não foi gerado por este servidor ou foi alterado depois de gerado: o seu "
                              "conteúdo não pode ser comprovado"},
      {"OutraOrigem", true}}});

int roda(const std::string& comando)
{
    return std::system((comando + " >/dev/null 2>&1").c_str());
}

std::vector<std::string> arquivos(const fs::path& pasta)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(pasta))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        criaDados(srv);
        backups = srv.home() / "Backups";
    }
    void TearDown() override { trandor::server::DefinePrazos({}); }

    ServidorTeste srv;
    fs::path backups;
};

TEST_F(Backup, BackupListaERestauraDevolvemCadaLinha)
{
    const Impressao antes = impressao(srv);
    ASSERT_EQ(antes.at("BKP_CLIENTES").first, 40);
    ASSERT_GT(antes.size(), 10u);   // the seeded tables are in it too

    EXPECT_EQ(get(srv, kRaiz + "Backup_FoiGerado"), R"({"result":[false]})");
    const std::string nome = geraBackup(srv);
    EXPECT_TRUE(std::regex_match(nome, std::regex(R"(Bkp\d\d_\d\d_\d{4}_\d\d_\d\d\.mbk)"))) << nome;
    EXPECT_EQ(get(srv, kRaiz + "Backup_FoiGerado"), R"({"result":[true]})");
    // The progress message keeps the envelope and holds a line of the service.
    auto msg = Json::parse(get(srv, kRaiz + "Backup_Geracao_Msg"));
    ASSERT_TRUE(msg["result"].is_array());
    EXPECT_NE(msg["result"][0].get<std::string>().find("gbak"), std::string::npos) << msg.dump();
    // Only the archive and the date file stay in Backups.
    EXPECT_EQ(arquivos(backups), (std::vector<std::string>{nome, "DATA_ULT_BKP.ini"}));
    EXPECT_EQ(trandor::IniFile(backups / "DATA_ULT_BKP.ini").ReadString("DADOS", "DATA_ULT_BKP"),
              trandor::Date::today().formatBr());
    auto lista = Json::parse(get(srv, kRaiz + "Listar_Arq_Backup"));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["DATA_ARQ_BKP"], trandor::Date::today().formatBr());
    EXPECT_TRUE(std::regex_match(lista[0]["HORA_ARQ_BKP"].get<std::string>(), std::regex(R"(\d\d:\d\d:\d\d)")));

    alteraDados(srv);
    ASSERT_NE(impressao(srv), antes);
    const std::string paisesAntes = get(srv, kRaiz + "Paises");

    // The client restores through the company configuration class.
    EXPECT_EQ(restaura(srv, nome, "TfSMEmpresas_Config"),
              Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
    EXPECT_EQ(impressao(srv), antes);
    // The archive stays, the unpacked .fbk is gone, nothing is left beside the database.
    EXPECT_EQ(arquivos(backups), (std::vector<std::string>{nome, "DATA_ULT_BKP.ini"}));
    EXPECT_EQ(arquivos(srv.arquivoBanco().parent_path()), (std::vector<std::string>{"TRANDOR.FDB"}));
    // The server goes on serving calls on the restored database.
    EXPECT_EQ(get(srv, kRaiz + "Paises"), paisesAntes);
}

TEST_F(Backup, ArquivoAbreNoPrograma7zEGuardaOBackupDoBanco)
{
    const std::string nome = geraBackup(srv);
    const fs::path mbk = backups / nome;
    ASSERT_EQ(roda("7z t '" + mbk.string() + "'"), 0);
    TempDir fora("trandor-7z");
    ASSERT_EQ(roda("7z x -y '-o" + fora.path().string() + "' '" + mbk.string() + "'"), 0);
    const std::string fbk = nome.substr(0, nome.size() - 4) + ".fbk";
    // The .fbk and the digest that proves it.
    EXPECT_EQ(arquivos(fora.path()), (std::vector<std::string>{fbk, fbk + ".hmac"}));
    EXPECT_TRUE(std::regex_match(trandor::test::readFile(fora / (fbk + ".hmac")),
                                 std::regex("HMAC-SHA256:[0-9a-f]{64}\n")));
    // What 7z took out is a backup the engine restores with every row.
    fb::ConnectionParams p;
    p.database = (fora.path() / "copia.fdb").string();
    fb::restoreDatabase(p, (fora.path() / fbk).string(), false);
    auto b = fb::Attachment::open(p);
    fb::Transaction tx(*b);
    EXPECT_EQ(inteiro(fb::Query(tx, "SELECT COUNT(*) FROM BKP_CLIENTES").scalar()), 40);
    tx.rollback();
    b->close();

    // The other way round: a plain .fbk in Backups, and an archive the 7z
    // program made, are restored by the server.
    const Impressao antes = impressao(srv);
    fs::copy_file(fora / fbk, backups / "Manual.fbk");
    fs::copy_file(fora / fbk, fora / "Externo.fbk");
    ASSERT_EQ(roda("7z a -t7z -mx=9 '" + (backups / "Externo.mbk").string() + "' '" + (fora / "Externo.fbk").string() +
                   "'"),
              0);
    // Neither carries this server's digest: restored only as backups made elsewhere.
    for (const char* n : {"Manual.fbk", "Externo.mbk"}) {
        SCOPED_TRACE(n);
        alteraDados(srv);
        const Impressao alterado = impressao(srv);
        EXPECT_EQ(restaura(srv, n), kOutraOrigem);
        EXPECT_EQ(impressao(srv), alterado);
        EXPECT_EQ(restauraDeOutraOrigem(srv, n), kSucesso);
        EXPECT_EQ(impressao(srv), antes);
    }
    EXPECT_EQ(arquivos(backups), (std::vector<std::string>{nome, "DATA_ULT_BKP.ini", "Externo.mbk", "Manual.fbk"}));
}

TEST_F(Backup, RestauracaoRecusadaDeixaOBancoComoEstava)
{
    const std::string nome = geraBackup(srv);
    const std::string base = nome.substr(0, nome.size() - 4);
    alteraDados(srv);
    const Impressao depois = impressao(srv);

    // A real backup outside Backups, which no name may reach.
    fs::copy_file(backups / nome, srv.home() / "fora.mbk");
    fs::copy_file(backups / nome, srv.home().parent_path() / (srv.home().filename().string() + "-fora.mbk"),
                  fs::copy_options::overwrite_existing);
    trandor::test::writeFile(backups / "Lixo.mbk", std::string(4096, '\x5a'));
    trandor::test::writeFile(backups / "Lixo.fbk", std::string(100000, '\x01'));
    trandor::test::writeFile(backups / "notas.txt", "x");
    // Good archives of the real backup under their own names, then broken:
    // cut in half, and with bytes of the packed data changed.
    TempDir tmp("trandor-7z");
    ASSERT_EQ(roda("7z x -y '-o" + tmp.path().string() + "' '" + (backups / nome).string() + "'"), 0);
    for (const char* n : {"Truncado", "Corrompido"}) {
        fs::copy_file(tmp / (base + ".fbk"), tmp / (std::string(n) + ".fbk"));
        ASSERT_EQ(roda("7z a -t7z '" + (backups / (std::string(n) + ".mbk")).string() + "' '" +
                       (tmp / (std::string(n) + ".fbk")).string() + "'"),
                  0);
    }
    std::string pacote = trandor::test::readFile(backups / "Truncado.mbk");
    trandor::test::writeFile(backups / "Truncado.mbk", pacote.substr(0, pacote.size() / 2));
    pacote = trandor::test::readFile(backups / "Corrompido.mbk");
    for (size_t i = 64; i < pacote.size() / 2; i += 97)
        pacote[i] = static_cast<char>(pacote[i] ^ 0x55);
    trandor::test::writeFile(backups / "Corrompido.mbk", pacote);
    // A good 7z archive without the .fbk of its name, and one whose .fbk is not a backup.
    trandor::test::writeFile(tmp / "outro.txt", "nada");
    ASSERT_EQ(roda("7z a -t7z '" + (backups / "SemFbk.mbk").string() + "' '" + (tmp / "outro.txt").string() + "'"), 0);
    trandor::test::writeFile(tmp / "FbkRuim.fbk", std::string(50000, '\x02'));
    ASSERT_EQ(roda("7z a -t7z '" + (backups / "FbkRuim.mbk").string() + "' '" + (tmp / "FbkRuim.fbk").string() + "'"),
              0);
    // The .fbk of an archive with a folder in its entry name is not taken either.
    fs::create_directories(tmp / "sub");
    fs::copy_file(srv.arquivoBanco(), tmp / "sub" / "ComPasta.fbk");
    ASSERT_EQ(roda("cd '" + tmp.path().string() + "' && 7z a -t7z '" + (backups / "ComPasta.mbk").string() +
                   "' sub/ComPasta.fbk"),
              0);
    const auto antesArquivos = arquivos(backups);

    struct Caso {
        std::string nome;
        Json esperado;
    };
    const std::vector<Caso> casos = {
        {"", Json::array()},
        {"%20%20", Json::array()},
        {"Bkp01_01_2000_00_00.mbk", erro("Arquivo de Backup não encontrado")},
        {"..%2Ffora.mbk", erro("Arquivo de Backup não encontrado")},
        {"..%5Cfora.mbk", erro("Arquivo de Backup não encontrado")},
        {"..%2F..%2F" + srv.home().filename().string() + "-fora.mbk", erro("Arquivo de Backup não encontrado")},
        {"%2E%2E", erro("Arquivo de Backup não encontrado")},
        {"Truncado.mbk%00.fbk", erro("Arquivo de Backup não encontrado")},
        {"..%2FBD.ini", erro("Arquivo de Backup não encontrado")},
        {"..%2Fdados%2FTRANDOR.FDB", erro("Arquivo de Backup não encontrado")},
        {"notas.txt", erro("Arquivo de Backup não encontrado")},
        {"DATA_ULT_BKP.ini", erro("Arquivo de Backup não encontrado")},
        {base + ".fbk", erro("Arquivo de Backup não encontrado")},   // packed and removed by the backup
        {"Truncado.mbk", erro(kDanificado)},
        {"Lixo.mbk", erro(kDanificado)},
        {"Corrompido.mbk", erro(kDanificado)},
        {"SemFbk.mbk", erro(kDanificado)},
        {"ComPasta.mbk", erro(kDanificado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(restaura(srv, c.nome), c.esperado);
    }
    // Files that unpack but are no backup: the service's message follows the texts.
    for (const char* nomeRuim : {"FbkRuim.mbk", "Lixo.fbk"}) {
        SCOPED_TRACE(nomeRuim);
        EXPECT_EQ(restaura(srv, nomeRuim), kOutraOrigem);
        auto r = restauraDeOutraOrigem(srv, nomeRuim);
        ASSERT_EQ(r.size(), 1u);
        ASSERT_TRUE(r[0].contains("Erro")) << r.dump();
        const std::string texto = r[0]["Erro"];
        EXPECT_EQ(texto.rfind(kPrefixoErro, 0), 0u);
        EXPECT_GT(texto.size(), kPrefixoErro.size());
    }
    EXPECT_EQ(impressao(srv), depois);
    EXPECT_EQ(arquivos(backups), antesArquivos);
    EXPECT_EQ(arquivos(srv.arquivoBanco().parent_path()), (std::vector<std::string>{"TRANDOR.FDB"}));
    fs::remove(srv.home().parent_path() / (srv.home().filename().string() + "-fora.mbk"));
}

TEST_F(Backup, BackupCortadoOuAlteradoNaoSubstituiOBanco)
{
    const std::string nome = geraBackup(srv);
    const std::string base = nome.substr(0, nome.size() - 4);
    // The kept backup holds the whole database: owner-only.
    EXPECT_EQ(fs::status(backups / nome).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    alteraDados(srv);
    const Impressao depois = impressao(srv);
    const std::string paises = get(srv, kRaiz + "Paises");

    TempDir tmp("trandor-7z");
    ASSERT_EQ(roda("7z x -y '-o" + tmp.path().string() + "' '" + (backups / nome).string() + "'"), 0);
    const std::string bom = trandor::test::readFile(tmp / (base + ".fbk"));
    // Cut in half, and a dozen bytes changed among the rows of the
    // municipalities (there the service skips what it cannot read with a
    // note, restores the rest and ends as if it had worked).
    std::string alterado = bom;
    const size_t linha = bom.find("Campinas");
    ASSERT_NE(linha, std::string::npos);
    for (size_t i = linha + 20; i < linha + 32; ++i)
        alterado[i] = static_cast<char>(alterado[i] ^ 0xff);
    const std::map<std::string, std::string> danificados = {
        {"Cortado", bom.substr(0, bom.size() / 2)},
        {"Alterado", alterado},
    };
    std::vector<std::string> nomes;
    for (const auto& [n, conteudo] : danificados) {
        // Raw in Backups, and as the .fbk of a sound archive.
        trandor::test::writeFile(backups / (n + ".fbk"), conteudo);
        trandor::test::writeFile(tmp / (n + "Pacote.fbk"), conteudo);
        ASSERT_EQ(roda("7z a -t7z '" + (backups / (n + "Pacote.mbk")).string() + "' '" +
                       (tmp / (n + "Pacote.fbk")).string() + "'"),
                  0);
        nomes.push_back(n + ".fbk");
        nomes.push_back(n + "Pacote.mbk");
    }
    for (const auto& n : nomes) {
        SCOPED_TRACE(n);
        // Refused for its digest; and taken as a backup from elsewhere, the
        // engine's own checks still refuse it.
        EXPECT_EQ(restaura(srv, n), kOutraOrigem);
        auto r = restauraDeOutraOrigem(srv, n);
        ASSERT_EQ(r.size(), 1u);
        ASSERT_TRUE(r[0].contains("Erro")) << r.dump();
        const std::string texto = r[0]["Erro"];
        EXPECT_EQ(texto.rfind(kPrefixoErro, 0), 0u) << texto;
        EXPECT_NE(texto.find("incompleto ou danificado"), std::string::npos) << n << ": " << texto;
        // The live database is untouched and goes on serving.
        EXPECT_EQ(impressao(srv), depois);
        EXPECT_EQ(arquivos(srv.arquivoBanco().parent_path()), (std::vector<std::string>{"TRANDOR.FDB"}));
        EXPECT_EQ(get(srv, kRaiz + "Paises"), paises);
    }
    // The sound backup still restores.
    EXPECT_EQ(restaura(srv, nome), Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
}

TEST_F(Backup, SoOBackupQueOServidorComprovaERestauradoSemPerguntar)
{
    // A company whose name the changed copies alter: the engine reads any
    // text there as a sound one.
    executa(srv, {"INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Transportes Original Ltda', 1)"});
    const std::string nome = geraBackup(srv);
    const std::string base = nome.substr(0, nome.size() - 4);
    const Impressao noBackup = impressao(srv);
    alteraDados(srv);
    const Impressao depois = impressao(srv);

    TempDir tmp("trandor-7z");
    ASSERT_EQ(roda("7z x -y '-o" + tmp.path().string() + "' '" + (backups / nome).string() + "'"), 0);
    const std::string fbk = trandor::test::readFile(tmp / (base + ".fbk"));
    const std::string comprovante = trandor::test::readFile(tmp / (base + ".fbk.hmac"));
    // Twelve bytes of the company's name changed (same length).
    std::string alterado = fbk;
    const size_t pos = alterado.find("Original Ltda");
    ASSERT_NE(pos, std::string::npos);
    alterado.replace(pos, 12, "Falsific Ltd");
    // Archives packed by the 7z program: each named after its .fbk, with the
    // digest entry it names.
    auto empacota = [&](const std::string& n, const std::string& conteudo, const std::optional<std::string>& digesto) {
        TempDir pasta("trandor-7z");
        trandor::test::writeFile(pasta / (n + ".fbk"), conteudo);
        std::string entradas = "'" + n + ".fbk'";
        if (digesto) {
            trandor::test::writeFile(pasta / (n + ".fbk.hmac"), *digesto);
            entradas += " '" + n + ".fbk.hmac'";
        }
        ASSERT_EQ(roda("cd '" + pasta.path().string() + "' && 7z a -t7z '" + (backups / (n + ".mbk")).string() +
                       "' " + entradas),
                  0);
    };
    // The sound backup under another name, packed again by the 7z program
    // with its digest: still this server's backup.
    empacota("Reempacotado", fbk, comprovante);
    // The changed copy: raw, packed without a digest, with the original
    // digest, and with a digest made with another key.
    trandor::test::writeFile(backups / "Alterado.fbk", alterado);
    empacota("AlteradoSemComprovante", alterado, std::nullopt);
    empacota("AlteradoComOComprovante", alterado, comprovante);
    trandor::test::writeFile(tmp / "alterado.fbk", alterado);
    empacota("AlteradoOutraChave", alterado,
             trandor::server::ComprovanteBackup(tmp / "alterado.fbk", "outra chave", trandor::server::PrazoDe(std::chrono::minutes(1))) +
                 "\n");
    // The digest of a sound backup that another server (another key) made.
    empacota("DeOutroServidor", fbk,
             trandor::server::ComprovanteBackup(tmp / (base + ".fbk"), "outra chave", trandor::server::PrazoDe(std::chrono::minutes(1))));

    for (const char* n : {"Alterado.fbk", "AlteradoSemComprovante.mbk", "AlteradoComOComprovante.mbk",
                          "AlteradoOutraChave.mbk", "DeOutroServidor.mbk"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(restaura(srv, n), kOutraOrigem);
        EXPECT_EQ(impressao(srv), depois);
        EXPECT_EQ(arquivos(srv.arquivoBanco().parent_path()), (std::vector<std::string>{"TRANDOR.FDB"}));
    }
    EXPECT_EQ(restaura(srv, "Reempacotado.mbk"), kSucesso);
    EXPECT_EQ(impressao(srv), noBackup);

    // The user who knowingly restores the changed copy as a backup made
    // elsewhere gets what it holds.
    alteraDados(srv);
    EXPECT_EQ(restauraDeOutraOrigem(srv, "AlteradoComOComprovante.mbk"), kSucesso);
    auto b = srv.banco();
    fb::Transaction tx(*b, fb::TransactionOptions{true, 0});
    EXPECT_EQ(inteiro(fb::Query(tx, "SELECT COUNT(*) FROM EMPRESAS WHERE NOME = 'Transportes Falsific Ltda'").scalar()), 1);
    tx.rollback();
}

TEST_F(Backup, UmBackupNuncaSobrescreveOutro)
{
    // Archives already named after this minute and the next one (a backup
    // that starts at the turn of the minute takes the next one's name).
    const trandor::DateTime agora = trandor::DateTime::now();
    auto nomeDe = [](const trandor::DateTime& t) {
        char b[32];
        std::snprintf(b, sizeof b, "Bkp%02d_%02d_%04d_%02d_%02d", t.date.day, t.date.month, t.date.year, t.time.hour,
                      t.time.minute);
        return std::string(b);
    };
    const std::string este = nomeDe(agora);
    const std::string proximo = nomeDe(trandor::DateTime::fromSerial(agora.serial() + 60.0 / 86400));
    trandor::test::writeFile(backups / (este + ".mbk"), "o primeiro backup deste minuto");
    trandor::test::writeFile(backups / (proximo + ".mbk"), "o primeiro backup do minuto seguinte");

    std::set<std::string> feitos;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(get(srv, kRaiz + "Backup_Geracao/"), R"({"result":[true]})");
        for (const auto& n : arquivos(backups))
            if (n != este + ".mbk" && n != proximo + ".mbk" && n != "DATA_ULT_BKP.ini")
                feitos.insert(n);
    }
    EXPECT_EQ(trandor::test::readFile(backups / (este + ".mbk")), "o primeiro backup deste minuto");
    EXPECT_EQ(trandor::test::readFile(backups / (proximo + ".mbk")), "o primeiro backup do minuto seguinte");
    ASSERT_EQ(feitos.size(), 2u);
    for (const auto& n : feitos) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(std::regex_match(n, std::regex("(" + este + "|" + proximo + ")_[23]\\.mbk"))) << n;
        // Each is a whole backup of its own name.
        alteraDados(srv);
        EXPECT_EQ(restaura(srv, n), kSucesso);
        EXPECT_EQ(impressao(srv).at("BKP_CLIENTES").first, 40);
    }
}

TEST(SaidaRestauracao, SoUmaExecucaoCompletaSemFalhasPassa)
{
    using trandor::server::ConfereSaidaRestauracao;
    const std::vector<std::string> inicio = {"gbak:opened file x.fbk", "gbak:restoring data for table A",
                                             "gbak:   3 records restored", "gbak:restoring data for table B",
                                             "gbak:   10000 records restored", "gbak:   12345 records restored"};
    auto com = [&](std::vector<std::string> fim) {
        auto l = inicio;
        l.insert(l.end(), fim.begin(), fim.end());
        return l;
    };
    const std::vector<std::string> fimBom = {"gbak:finishing, closing, and going home",
                                             "gbak:adjusting the ONLINE and FORCED WRITES flags"};
    // The running total of a table is its last count.
    EXPECT_EQ(ConfereSaidaRestauracao(com(fimBom)), (std::map<std::string, int64_t>{{"A", 3}, {"B", 12345}}));

    const std::vector<std::vector<std::string>> ruins = {
        com({}),                                                       // never reached its end
        com({"ERROR: Backup incomplete", "gbak:finishing, closing, and going home"}),
        com({"gbak: ERROR:Expected XDR record length", "gbak:Exiting before completion due to errors"}),
        com({"gbak:do not recognize table attribute 0 -- continuing", "gbak:finishing, closing, and going home"}),
        com({"gbak: WARNING:something", "gbak:finishing, closing, and going home"}),
        {"gbak:   5 records restored", "gbak:finishing, closing, and going home"},   // rows of no table
    };
    for (const auto& l : ruins)
        EXPECT_THROW(ConfereSaidaRestauracao(l), trandor::server::BackupDanificado) << l.back();
}

TEST_F(Backup, ConexaoDeForaDoServidorImpedeARestauracao)
{
    const std::string nome = geraBackup(srv);
    alteraDados(srv);
    const Impressao depois = impressao(srv);
    {
        auto outra = srv.banco();   // another program on the same database
        EXPECT_EQ(restaura(srv, nome), erro("As conexões de banco não puderam ser fechadas"));
    }
    EXPECT_EQ(impressao(srv), depois);
    // With it gone the restore goes through.
    EXPECT_EQ(restaura(srv, nome), Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
}

TEST_F(Backup, ChamadasNovasEsperamARestauracaoTerminar)
{
    const std::string nome = geraBackup(srv);
    const std::string paises = get(srv, kRaiz + "Paises");
    auto pool = trandor::server::ContextoServidor::atual()->pool;
    // A call in progress holds a connection: the restore waits for it.
    auto emUso = std::make_unique<fb::ConnectionPool::Lease>(pool->take());
    auto restauracao = std::async(std::launch::async, [&] { return restaura(srv, nome); });
    for (int i = 0; i < 500 && !pool->drained(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(pool->drained());
    // A call arriving now waits for its connection.
    auto nova = std::async(std::launch::async, [&] { return get(srv, kRaiz + "Paises"); });
    EXPECT_EQ(nova.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
    EXPECT_EQ(restauracao.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    emUso.reset();
    EXPECT_EQ(restauracao.get(), Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
    EXPECT_EQ(nova.get(), paises);
    EXPECT_FALSE(pool->drained());
}

TEST_F(Backup, CadaEtapaDeFimTemPrazo)
{
    const std::string nome = geraBackup(srv);
    alteraDados(srv);
    const Impressao depois = impressao(srv);
    auto pool = trandor::server::ContextoServidor::atual()->pool;

    // A connection that never comes back: the restore gives up after its time limit.
    trandor::server::PrazosBackup prazos;
    prazos.conexoes = std::chrono::milliseconds(300);
    trandor::server::DefinePrazos(prazos);
    {
        auto emUso = pool->take();
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(restaura(srv, nome), erro("As conexões de banco não puderam ser fechadas"));
        // It gives up (a generous bound: a loaded machine is slow, a hang is not).
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(60));
        EXPECT_FALSE(pool->drained());
    }
    // The engine's service stopped at its limit: no restore, no backup, nothing left behind.
    prazos = {};
    prazos.servico = std::chrono::milliseconds(0);
    trandor::server::DefinePrazos(prazos);
    auto r = restaura(srv, nome);
    ASSERT_TRUE(r[0].contains("Erro")) << r.dump();
    EXPECT_NE(r[0]["Erro"].get<std::string>().find("Tempo esgotado"), std::string::npos) << r.dump();
    EXPECT_EQ(get(srv, kRaiz + "Backup_Geracao/"), R"({"result":[false]})");
    EXPECT_EQ(arquivos(backups), (std::vector<std::string>{nome, "DATA_ULT_BKP.ini"}));
    EXPECT_EQ(arquivos(srv.arquivoBanco().parent_path()), (std::vector<std::string>{"TRANDOR.FDB"}));
    EXPECT_EQ(impressao(srv), depois);
    // Calls are served again; once the stopped service has let go of the
    // database, a restore goes through.
    get(srv, kRaiz + "Paises");
    trandor::server::DefinePrazos({});
    {
        auto semPool = pool->drain(std::chrono::seconds(5));
        for (int i = 0; i < 1200 && trandor::server::OutrasConexoes(srv.params()) > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(trandor::server::OutrasConexoes(srv.params()), 0);
    }
    // The engine's stopped service may still be winding down on a loaded
    // machine ("object DATABASE is in use"): the restore is tried again
    // for a while, never longer than a minute.
    Json feita = restaura(srv, nome);
    for (int i = 0; i < 120 && feita[0].contains("Erro") &&
                    feita[0]["Erro"].get<std::string>().find("is in use") != std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        feita = restaura(srv, nome);
    }
    EXPECT_EQ(feita, Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
}

TEST_F(Backup, BackupDoBancoEmUsoGuardaUmEstadoConsistente)
{
    // Every transaction of the writer adds one row to each table; a backup
    // taken while it runs must hold both rows of a transaction or neither.
    std::atomic<bool> parar{false};
    std::atomic<int> gravadas{0};
    std::thread escritor([&] {
        auto b = srv.banco();
        for (int id = 1000; !parar; ++id) {
            fb::Transaction tx(*b);
            fb::Query(tx, "INSERT INTO BKP_CLIENTES (ID, NOME) VALUES (" + std::to_string(id) + ", 'durante')").execute();
            fb::Query(tx, "INSERT INTO BKP_TITULOS (ID, VALOR) VALUES (" + std::to_string(id) + ", 1)").execute();
            tx.commit();
            ++gravadas;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        b->close();
    });
    while (gravadas < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Backups asked for at the same time run one after the other.
    std::vector<std::future<std::string>> pedidos;
    for (int i = 0; i < 2; ++i)
        pedidos.push_back(std::async(std::launch::async, [&] { return get(srv, kRaiz + "Backup_Geracao/"); }));
    for (auto& p : pedidos)
        EXPECT_EQ(p.get(), R"({"result":[true]})");
    parar = true;
    escritor.join();

    auto lista = Json::parse(get(srv, kRaiz + "Listar_Arq_Backup"));
    ASSERT_FALSE(lista.empty());
    for (const auto& o : lista)
        EXPECT_EQ(roda("7z t '" + (backups / o["NOME_ARQ_BKP"].get<std::string>()).string() + "'"), 0) << o.dump();
    // Nothing but archives and the date file is left in Backups.
    for (const auto& n : arquivos(backups))
        EXPECT_TRUE(n == "DATA_ULT_BKP.ini" || std::regex_match(n, std::regex(R"(Bkp[\d_]+\.mbk)"))) << n;

    const int total = gravadas;
    ASSERT_EQ(restaura(srv, lista[0]["NOME_ARQ_BKP"]), Json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
    const Impressao depois = impressao(srv);
    const int64_t clientes = depois.at("BKP_CLIENTES").first - 40;
    EXPECT_EQ(clientes, depois.at("BKP_TITULOS").first - 40);
    EXPECT_GE(clientes, 20);
    EXPECT_LE(clientes, total);
}

TEST(BackupSemBanco, ListaOrdenaOsMaisNovosPrimeiroEIgnoraOQueNaoEhBackup)
{
    ServidorTeste srv;
    const fs::path b = srv.home() / "Backups";
    const auto agora = fs::file_time_type::clock::now();
    auto cria = [&](const std::string& nome, std::chrono::minutes idade) {
        trandor::test::writeFile(b / nome, "x");
        fs::last_write_time(b / nome, agora - idade);
    };
    cria("Bkp01_02_2021_10_00.mbk", std::chrono::minutes(120));
    cria("Bkp01_02_2021_11_00.mbk", std::chrono::minutes(60));
    cria("Manual.fbk", std::chrono::minutes(90));
    cria("notas.txt", std::chrono::minutes(1));
    cria("Bkp.mbk.parcial", std::chrono::minutes(1));
    fs::create_directories(b / "pasta.mbk");
    TempDir fora("trandor-fora");
    trandor::test::writeFile(fora / "segredo.mbk", "x");
    fs::create_symlink(fora / "segredo.mbk", b / "Link.mbk");

    auto lista = Json::parse(get(srv, kRaiz + "Listar_Arq_Backup"));
    std::vector<std::string> nomes;
    for (const auto& o : lista)
        nomes.push_back(o["NOME_ARQ_BKP"]);
    EXPECT_EQ(nomes, (std::vector<std::string>{"Bkp01_02_2021_11_00.mbk", "Manual.fbk", "Bkp01_02_2021_10_00.mbk"}));
    // Date and time of the file, as the server's clock shows them.
    const auto quando = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(agora - std::chrono::minutes(60))));
    std::tm tm{};
    localtime_r(&quando, &tm);
    char data[16], hora[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &tm);
    std::strftime(hora, sizeof hora, "%H:%M:%S", &tm);
    EXPECT_EQ(lista[0], Json({{"NOME_ARQ_BKP", "Bkp01_02_2021_11_00.mbk"}, {"DATA_ARQ_BKP", data}, {"HORA_ARQ_BKP", hora}}));

    // A folder without backups gives an empty list.
    for (const auto& n : {"Bkp01_02_2021_10_00.mbk", "Bkp01_02_2021_11_00.mbk", "Manual.fbk"})
        fs::remove(b / n);
    EXPECT_EQ(get(srv, kRaiz + "Listar_Arq_Backup"), "[]");
}

TEST(BackupSemBanco, FoiGeradoSoComADataDeHoje)
{
    ServidorTeste srv;
    const fs::path ini = srv.home() / "Backups" / "DATA_ULT_BKP.ini";
    EXPECT_EQ(get(srv, kRaiz + "Backup_FoiGerado"), R"({"result":[false]})");
    const trandor::Date hoje = trandor::Date::today();
    struct Caso {
        std::string valor;
        bool esperado;
    };
    for (const auto& c : std::vector<Caso>{{hoje.formatBr(), true},
                                           {hoje.addDays(-1).formatBr(), false},
                                           {hoje.addDays(1).formatBr(), false},
                                           {"", false},
                                           {"31/02/2024", false},
                                           {"ontem", false}}) {
        SCOPED_TRACE(c.valor);
        fs::remove(ini);
        trandor::IniFile f(ini);
        f.WriteString("DADOS", "DATA_ULT_BKP", c.valor);
        EXPECT_EQ(get(srv, kRaiz + "Backup_FoiGerado"), c.esperado ? R"({"result":[true]})" : R"({"result":[false]})");
    }
    // The same method through an area class answers the same.
    EXPECT_EQ(get(srv, "/datasnap/rest/TfSMEmpresas_Config/Backup_FoiGerado"), R"({"result":[false]})");
}

} // namespace
