// The trandor-server program with its database on a file system that fills
// up while 20 clients write: the callers get a plain message (never the
// database's path nor the engine's text), every write it acknowledged is
// kept, once the space is back writes succeed again (in the same process,
// or in a new one when the engine could not recover in-process and the
// server said so and exited with an error, as a supervisor would restart
// it), and SIGTERM ends it within 10 s.
//
// The small file system is a tmpfs mounted by the test: that needs root
// (as on this project's machines and in CI); elsewhere the test is skipped
// and says why.
#include "common/IniFile.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ProcessoServidor.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using trandor::test::DiscoPequeno;
using trandor::test::RespondeEm;
using trandor::test::TempDir;

namespace {

const fs::path kPrograma = trandor::test::ProgramaServidor();
constexpr const char* kGravacao = "/datasnap/rest/TfSMCombustivel/Combustivel";
constexpr const char* kDiscoCheio = "Erro ao gravar no banco de dados: disco cheio";
constexpr const char* kMotorParado = "O banco de dados parou por um erro interno; o servidor precisa ser reiniciado";

pid_t inicia(const fs::path& home, int porta, const fs::path& banco, const fs::path& saida)
{
    return trandor::test::ExecutaServidor(
        {"--home", home.string(), "--port", std::to_string(porta), "--database", banco.string()}, saida);
}

struct Gravacoes {
    std::mutex m;
    std::vector<std::string> aceitas;         // descriptions answered 200
    std::map<std::string, int> respostas;     // "status body" of every failure, counted
    std::atomic<int> falhas{0};
};

// One client writing rows with descriptions of its own until `para`.
void escritor(int porta, const std::string& usuario, const std::string& senha, int n, Gravacoes& g,
              const std::atomic<bool>& para)
{
    httplib::Client c("127.0.0.1", porta);
    c.set_basic_auth(usuario.c_str(), senha.c_str());
    c.set_read_timeout(30, 0);
    for (int i = 0; !para; ++i) {
        const std::string desc = "E" + std::to_string(n) + "-" + std::to_string(i);
        const nlohmann::json corpo{{"COMBUSTIVEIS_ID", 0}, {"DESCRICAO", desc}};
        auto r = c.Post(kGravacao, corpo.dump(), "application/json");
        std::lock_guard lk(g.m);
        if (r && r->status == 200) {
            g.aceitas.push_back(desc);
        } else {
            ++g.falhas;
            ++g.respostas[r ? std::to_string(r->status) + " " + r->body : std::string("sem resposta")];
        }
    }
}

int gravaUma(int porta, const std::string& usuario, const std::string& senha, const std::string& desc)
{
    httplib::Client c("127.0.0.1", porta);
    c.set_basic_auth(usuario.c_str(), senha.c_str());
    c.set_read_timeout(30, 0);
    auto r = c.Post(kGravacao, nlohmann::json{{"COMBUSTIVEIS_ID", 0}, {"DESCRICAO", desc}}.dump(), "application/json");
    return r ? r->status : 0;
}

} // namespace

TEST(DiscoCheio, TheServerSurvivesAFullDiskAndKeepsWhatItAcknowledged)
{
    ASSERT_TRUE(fs::exists(kPrograma)) << kPrograma;
    TempDir t;
    DiscoPequeno disco(t.path() / "disco", 24);
    if (!disco.montado())
        GTEST_SKIP() << "Sem um sistema de arquivos pequeno (montar um tmpfs pede root; erro " << disco.erro()
                     << "): o disco cheio não foi testado";
    const fs::path home = t.path() / "home", banco = t.path() / "disco" / "TRANDOR.FDB", saida = t.path() / "saida.txt";
    fs::create_directories(home);
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    pid_t pid = inicia(home, porta, banco, saida);
    ASSERT_TRUE(RespondeEm(porta, pid)) << trandor::test::readFile(saida);
    trandor::IniFile ini(home / "BD.ini");
    const std::string usuario = ini.ReadString("DADOS", "REST_USUARIO"), senha = ini.ReadString("DADOS", "REST_SENHA");
    ASSERT_EQ(gravaUma(porta, usuario, senha, "ANTES"), 200);

    // 20 clients write while the disk fills up, until some 40 writes failed
    // (a minute at most).
    ASSERT_TRUE(disco.enche(16 << 10));
    Gravacoes g;
    std::atomic<bool> para{false};
    std::vector<std::thread> ts;
    for (int n = 0; n < 20; ++n)
        ts.emplace_back([&, n] { escritor(porta, usuario, senha, n, g, para); });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g.falhas < 40 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    para = true;
    for (auto& th : ts)
        th.join();
    ASSERT_GE(g.falhas, 40) << "the disk never filled up";

    // Every failure says what happened in the system's words: never the
    // path, never the engine's text.
    for (const auto& [resposta, vezes] : g.respostas) {
        SCOPED_TRACE(resposta);
        EXPECT_EQ(resposta.find(banco.filename().string()), std::string::npos);
        EXPECT_EQ(resposta.find("I/O error"), std::string::npos);
        EXPECT_EQ(resposta.find("consistency check"), std::string::npos);
        EXPECT_TRUE(resposta == "503 \"" + std::string(kDiscoCheio) + "\"" ||
                    resposta == "503 \"" + std::string(kMotorParado) + "\"" || resposta == "sem resposta");
    }
    EXPECT_GT(g.respostas["503 \"" + std::string(kDiscoCheio) + "\""], 0);

    // The space comes back: writes succeed again, in this process or, when
    // the engine could not recover in it, in the next one (the server said
    // so in its log and exited with an error).
    disco.esvazia();
    bool voltou = false;
    int reinicios = 0;
    for (int i = 0; i < 40 && !voltou; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG | WNOWAIT) == pid) {
            EXPECT_EQ(trandor::test::EsperaProcesso(pid, 1), 3);
            EXPECT_NE(trandor::test::readFile(home / "trandor-server.log").find("precisa ser reiniciado"),
                      std::string::npos);
            ASSERT_LT(++reinicios, 2) << trandor::test::readFile(saida);
            pid = inicia(home, porta, banco, saida);
            ASSERT_TRUE(RespondeEm(porta, pid)) << trandor::test::readFile(saida);
        }
        voltou = gravaUma(porta, usuario, senha, "DEPOIS") == 200;
        if (!voltou)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(voltou) << trandor::test::readFile(home / "trandor-server.log").substr(0, 4000);

    // SIGTERM ends it within 10 s.
    ::kill(pid, SIGTERM);
    const auto antes = std::chrono::steady_clock::now();
    const int codigo = trandor::test::EsperaProcesso(pid, 10);
    EXPECT_NE(codigo, -1) << "still running 10 s after SIGTERM";
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(10));

    // Every write it acknowledged is in the database.
    platform::firebird::ConnectionParams p;
    p.database = banco.string();
    p.user = ini.ReadString("DADOS", "DBA_USUARIO", "SYSDBA");
    auto att = platform::firebird::Attachment::open(p);
    platform::firebird::Transaction tx(*att);
    platform::firebird::Query q(tx, "SELECT DESCRICAO FROM COMBUSTIVEIS");
    auto ds = q.open("COMBUSTIVEIS");
    std::set<std::string> gravadas;
    for (ds.first(); !ds.eof(); ds.next())
        gravadas.insert(ds.fieldByName("DESCRICAO").asString());
    int perdidas = 0;
    for (const auto& d : g.aceitas)
        perdidas += gravadas.count(d) == 0;
    EXPECT_EQ(perdidas, 0) << "of " << g.aceitas.size() << " acknowledged writes";
    EXPECT_EQ(gravadas.count("ANTES"), 1u);
    if (voltou)
        EXPECT_EQ(gravadas.count("DEPOIS"), 1u);
}
