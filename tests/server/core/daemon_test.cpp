// The trandor-server program itself: first start on an empty home folder,
// the REST account it writes, answers over HTTP, a clean stop on SIGTERM,
// and a start refused by an incomplete BD.ini.
#include "common/IniFile.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ProcessoServidor.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;
using trandor::test::TempDir;

namespace {

const fs::path kPrograma = trandor::test::ProgramaServidor();

pid_t executa(const std::vector<std::string>& args, const fs::path& saida, int mascara = -1)
{
    return trandor::test::ExecutaServidor(args, saida, mascara);
}

int espera(pid_t pid, int segundos) { return trandor::test::EsperaProcesso(pid, segundos); }

TEST(TrandorServer, FirstStartOnAnEmptyHome)
{
    ASSERT_TRUE(fs::exists(kPrograma)) << kPrograma;
    TempDir t;
    fs::path home = t.path() / "vazia";
    fs::create_directories(home);
    // The port the program is given, kept from other servers while it starts.
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    pid_t pid = executa({"--home", home.string(), "--port", std::to_string(porta)}, t.path() / "saida.txt");

    httplib::Client aberto("127.0.0.1", porta);
    bool respondeu = false;
    for (int i = 0; i < 600 && !respondeu; ++i) {
        auto r = aberto.Get("/");
        respondeu = r && r->status == 200;
        if (!respondeu)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(respondeu) << trandor::test::readFile(t.path() / "saida.txt");

    trandor::IniFile ini(home / "BD.ini");
    EXPECT_EQ(ini.ReadString("DADOS", "PORTA"), "2210");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "dados/TRANDOR.FDB");
    const std::string usuario = ini.ReadString("DADOS", "REST_USUARIO");
    const std::string senha = ini.ReadString("DADOS", "REST_SENHA");
    ASSERT_FALSE(senha.empty());
    struct stat st{};
    ::stat((home / "BD.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::exists(home / "dados" / "TRANDOR.FDB"));
    EXPECT_TRUE(fs::is_directory(home / "Temporários"));

    httplib::Client c("127.0.0.1", porta);
    c.set_url_encode(false);
    c.set_basic_auth(usuario.c_str(), senha.c_str());
    auto eco = c.Get("/datasnap/rest/TfServerMethods/EchoString/ol%C3%A1");
    ASSERT_TRUE(eco);
    EXPECT_EQ(eco->body, "\"ol\\u00e1\"");
    auto rev = c.Get("/datasnap/rest/TfSMClientes/ReverseString/abc");
    ASSERT_TRUE(rev);
    EXPECT_EQ(rev->body, "\"cba\"");
    auto sem = aberto.Get("/datasnap/rest/TfSMClientes/ReverseString/abc");
    ASSERT_TRUE(sem);
    EXPECT_EQ(sem->status, 401);

    ::kill(pid, SIGTERM);
    EXPECT_EQ(espera(pid, 30), 0);
    // The password is written to BD.ini only: never to the output or the log.
    EXPECT_EQ(trandor::test::readFile(t.path() / "saida.txt").find(senha), std::string::npos);
    EXPECT_EQ(trandor::test::readFile(home / "trandor-server.log").find(senha), std::string::npos);
}

bool respondeEm(int porta, pid_t pid) { return trandor::test::RespondeEm(porta, pid); }

// Every file under `pasta` whose mode is not 0600, every folder not 0700.
std::vector<std::string> abertosAOutros(const fs::path& pasta)
{
    std::vector<std::string> out;
    auto confere = [&](const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0)
            return;
        const unsigned esperado = S_ISDIR(st.st_mode) ? 0700u : 0600u;
        if ((st.st_mode & 07777) != esperado) {
            char modo[8];
            std::snprintf(modo, sizeof modo, "%04o", st.st_mode & 07777);
            out.push_back(p.string() + " " + modo);
        }
    };
    confere(pasta);
    for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
        confere(it->path());
        // The engine's lock tables are its own (it makes them open to its
        // group on purpose): they lie in a folder only the owner can enter.
        if (it->path().filename() == "Firebird" && it.depth() == 0)
            it.disable_recursion_pending();
    }
    return out;
}

TEST(TrandorServer, EverythingItWritesIsTheOwnersOnlyWhateverTheUmask)
{
    // The statement dumps too (written with the debug log on).
    ::setenv("TRANDOR_SERVER_LOG_SQL", "1", 1);
    struct Desliga {
        ~Desliga() { ::unsetenv("TRANDOR_SERVER_LOG_SQL"); }
    } desliga;
    TempDir t;
    const fs::path home = t.path() / "casa";
    const fs::path saida = t.path() / "saida.txt";
    std::optional<trandor::test::PortaReservada> reserva;
    auto inicia = [&] {
        reserva.emplace();
        const int porta = reserva->porta();
        pid_t pid = executa({"--home", home.string(), "--port", std::to_string(porta)}, saida, 0);
        return std::make_pair(pid, respondeEm(porta, pid) ? porta : 0);
    };
    auto cliente = [&](int porta) {
        trandor::IniFile ini(home / "BD.ini");
        auto c = std::make_unique<httplib::Client>("127.0.0.1", porta);
        c->set_url_encode(false);
        c->set_read_timeout(300);
        c->set_basic_auth(ini.ReadString("DADOS", "REST_USUARIO"), ini.ReadString("DADOS", "REST_SENHA"));
        return c;
    };
    auto [pid, porta] = inicia();
    ASSERT_GT(porta, 0) << trandor::test::readFile(saida);
    {
        auto c = cliente(porta);
        // A backup, a restore of it, and a list that writes its query to Temporários.
        auto bkp = c->Get("/datasnap/rest/TfServerMethods/Backup_Geracao/");
        ASSERT_TRUE(bkp);
        ASSERT_EQ(bkp->body, R"({"result":[true]})");
        auto lista = nlohmann::json::parse(c->Get("/datasnap/rest/TfServerMethods/Listar_Arq_Backup")->body);
        ASSERT_EQ(lista.size(), 1u);
        auto rest = c->Get("/datasnap/rest/TfServerMethods/Backup_Restauracao/" +
                           lista[0]["NOME_ARQ_BKP"].get<std::string>());
        ASSERT_TRUE(rest);
        EXPECT_EQ(rest->body, R"([{"Sucesso":"Backup restaurado com sucesso"}])");
        auto cfg = c->Get("/datasnap/rest/TfSMEmpresas_Config/Empresas_Config/1");
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->status, 200);
    }
    EXPECT_TRUE(fs::exists(home / "Config" / "Script.fdb"));
    EXPECT_TRUE(fs::exists(home / "Backups" / "DATA_ULT_BKP.ini"));
    EXPECT_FALSE(fs::is_empty(home / "Temporários"));
    EXPECT_EQ(abertosAOutros(home), std::vector<std::string>{});
    ::kill(pid, SIGTERM);
    ASSERT_EQ(espera(pid, 30), 0);

    // What an older start left open to others is closed by the next one.
    for (const auto& e : fs::recursive_directory_iterator(home))
        fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms(0666));
    std::tie(pid, porta) = inicia();
    ASSERT_GT(porta, 0) << trandor::test::readFile(saida);
    {
        auto c = cliente(porta);
        auto bkp = c->Get("/datasnap/rest/TfServerMethods/Backup_Geracao/");
        ASSERT_TRUE(bkp);
        ASSERT_EQ(bkp->body, R"({"result":[true]})");
    }
    std::vector<std::string> abertos;
    for (const auto& a : abertosAOutros(home))
        // Old backups and old query dumps are the files the server no longer touches.
        if (a.find("/Backups/Bkp") == std::string::npos && a.find("/Temporários/") == std::string::npos)
            abertos.push_back(a);
    EXPECT_EQ(abertos, std::vector<std::string>{});
    ::kill(pid, SIGTERM);
    EXPECT_EQ(espera(pid, 30), 0);
}

TEST(TrandorServer, IncompleteBdIniStopsTheStart)
{
    struct Caso {
        const char* ini;
        const char* msg;
    } casos[] = {{"[DADOS]\r\nLOCAL=/tmp/x.fdb\r\n", "Porta não informada"},
                 {"[DADOS]\r\nPORTA=2210\r\n", "Diretorio de Banco de Dados nao informado"}};
    for (const auto& c : casos) {
        TempDir t;
        trandor::test::writeFile(t.path() / "BD.ini", c.ini);
        pid_t pid = executa({"--home", t.path().string()}, t.path() / "saida.txt");
        EXPECT_NE(espera(pid, 30), 0);
        EXPECT_NE(trandor::test::readFile(t.path() / "saida.txt").find(c.msg), std::string::npos) << c.msg;
    }
}

// A first start killed before it wrote BD.ini leaves an empty file (and
// perhaps the half-written one beside it): the next start is a first start.
TEST(TrandorServer, AnEmptyBdIniIsAFirstStart)
{
    TempDir t;
    const fs::path home = t.path() / "casa";
    fs::create_directories(home);
    trandor::test::writeFile(home / "BD.ini", "");
    trandor::test::writeFile(home / "BD.ini.novo", "[DADOS]\r\nPORTA=");
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    pid_t pid = executa({"--home", home.string(), "--port", std::to_string(porta)}, t.path() / "saida.txt");
    ASSERT_TRUE(respondeEm(porta, pid)) << trandor::test::readFile(t.path() / "saida.txt");
    trandor::IniFile ini(home / "BD.ini");
    EXPECT_EQ(ini.ReadString("DADOS", "LOCAL"), "dados/TRANDOR.FDB");
    EXPECT_FALSE(ini.ReadString("DADOS", "REST_SENHA").empty());
    EXPECT_FALSE(ini.ReadString("DADOS", "CHAVE_BACKUP").empty());
    EXPECT_FALSE(fs::exists(home / "BD.ini.novo"));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(espera(pid, 30), 0);
}

// A home moved or renamed keeps its database: the first start's LOCAL is
// the home's own "dados/TRANDOR.FDB", not a path of the old place (which
// would have the next start make a new, empty database there).
TEST(TrandorServer, AHomeMovedKeepsItsDatabase)
{
    TempDir t;
    const fs::path antes = t.path() / "antes", depois = t.path() / "depois";
    fs::create_directories(antes);
    {
        trandor::test::PortaReservada reserva;
        const int porta = reserva.porta();
        pid_t pid = executa({"--home", antes.string(), "--port", std::to_string(porta)}, t.path() / "saida1.txt");
        ASSERT_TRUE(respondeEm(porta, pid)) << trandor::test::readFile(t.path() / "saida1.txt");
        ::kill(pid, SIGTERM);
        ASSERT_EQ(espera(pid, 30), 0);
    }
    const auto tamanho = fs::file_size(antes / "dados" / "TRANDOR.FDB");
    fs::rename(antes, depois);
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    pid_t pid = executa({"--home", depois.string(), "--port", std::to_string(porta)}, t.path() / "saida2.txt");
    ASSERT_TRUE(respondeEm(porta, pid)) << trandor::test::readFile(t.path() / "saida2.txt");
    EXPECT_FALSE(fs::exists(antes)) << "a new database was made at the old place";
    EXPECT_GE(fs::file_size(depois / "dados" / "TRANDOR.FDB"), tamanho);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(espera(pid, 30), 0);
}

TEST(TrandorServer, ADatabaseThatCannotBeOpenedStopsTheStart)
{
    TempDir t;
    trandor::test::writeFile(t.path() / "nao-e-banco.fdb", "isto nao e um banco Firebird");
    trandor::test::writeFile(t.path() / "BD.ini", "[DADOS]\r\nPORTA=2210\r\nLOCAL=" +
                                                      (t.path() / "nao-e-banco.fdb").string() + "\r\n");
    // Held all along: no other server answers there when the listener is looked for.
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    pid_t pid = executa({"--home", t.path().string(), "--port", std::to_string(porta)}, t.path() / "saida.txt");
    EXPECT_NE(espera(pid, 60), 0);
    EXPECT_NE(trandor::test::readFile(t.path() / "saida.txt").find("ERRO"), std::string::npos);
    // The listener never opened.
    httplib::Client c("127.0.0.1", porta);
    EXPECT_FALSE(c.Get("/"));
}

} // namespace
