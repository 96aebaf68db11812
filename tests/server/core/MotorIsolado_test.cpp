// The embedded engine of one process never waits for another: a server killed
// in the middle of making its database, or a process that froze the
// machine's shared engine folder, leaves every other server free to create,
// restore and start; and a restore the engine never finishes is given up
// with the live database as it was.
#include "common/IniFile.h"
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Bounded.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uBackup.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ProcessoServidor.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
namespace fb = platform::firebird;
using trandor::test::TempDir;

namespace {

// Holds the start-up lock of the engine folder every process on the machine
// shared before (the engine's default): an engine loaded on that folder
// waits for it, as every one did behind a mutex a killed process left held.
class PastaPadraoCongelada {
public:
    PastaPadraoCongelada()
    {
        std::error_code ec;
        const fs::path pasta = fs::temp_directory_path(ec) / "firebird";
        fs::create_directories(pasta, ec);
        fd_ = ::open((pasta / "fb_init").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        // An engine starting on that folder holds it a moment.
        for (int i = 0; fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++i) {
            if (i == 100) {
                ::close(fd_);
                fd_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~PastaPadraoCongelada()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool congelada() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct Processo {
    pid_t pid = -1;
    int porta = 0;
};

Processo inicia(const fs::path& home, const fs::path& saida)
{
    trandor::test::PortaReservada reserva;
    Processo p;
    p.porta = reserva.porta();
    p.pid = trandor::test::ExecutaServidor({"--home", home.string(), "--port", std::to_string(p.porta)}, saida);
    return p;
}

httplib::Client clienteDe(const fs::path& home, int porta)
{
    trandor::IniFile ini(home / "BD.ini");
    httplib::Client c("127.0.0.1", porta);
    c.set_url_encode(false);
    c.set_read_timeout(60, 0);
    c.set_basic_auth(ini.ReadString("DADOS", "REST_USUARIO"), ini.ReadString("DADOS", "REST_SENHA"));
    return c;
}

std::vector<std::string> pastasDeCriacao(const fs::path& pasta)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
        if (it->path().filename().string().rfind(".criacao-", 0) == 0 ||
            it->path().filename().string().rfind(".trabalho-", 0) == 0)
            out.push_back(it->path().filename().string());
    return out;
}

} // namespace

TEST(MotorIsolado, UmProcessoMortoNaoTravaOsOutros)
{
    ASSERT_TRUE(fs::exists(trandor::test::ProgramaServidor()));
    TempDir t;
    PastaPadraoCongelada padrao;

    // A server killed again and again while it makes its database.
    const fs::path morto = t.path() / "morto";
    fs::create_directories(morto);
    for (int atraso : {150, 400, 900, 1600, 2600}) {
        Processo p = inicia(morto, t.path() / "morto.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(atraso));
        ::kill(p.pid, SIGKILL);
        ::waitpid(p.pid, nullptr, 0);
    }

    // Within a minute: a server on a new home creates its database and
    // answers, the killed one's home starts again, and a backup of it is
    // made and restored.
    const auto inicio = std::chrono::steady_clock::now();
    const fs::path novo = t.path() / "novo";
    fs::create_directories(novo);
    Processo a = inicia(novo, t.path() / "novo.txt");
    Processo b = inicia(morto, t.path() / "reinicio.txt");
    ASSERT_TRUE(trandor::test::RespondeEm(a.porta, a.pid, 60)) << trandor::test::readFile(t.path() / "novo.txt");
    ASSERT_TRUE(trandor::test::RespondeEm(b.porta, b.pid, 60)) << trandor::test::readFile(t.path() / "reinicio.txt");
    EXPECT_TRUE(fs::exists(novo / "dados" / "TRANDOR.FDB"));
    EXPECT_TRUE(fs::exists(morto / "dados" / "TRANDOR.FDB"));
    EXPECT_TRUE(pastasDeCriacao(morto / "dados").empty());
    // Each server's engine keeps its files in its own home.
    EXPECT_TRUE(fs::is_directory(novo / "Firebird"));
    EXPECT_TRUE(fs::is_directory(morto / "Firebird"));

    auto c = clienteDe(morto, b.porta);
    auto gerado = c.Get("/datasnap/rest/TfServerMethods/Backup_Geracao/");
    ASSERT_TRUE(gerado);
    ASSERT_EQ(gerado->body, R"({"result":[true]})");
    auto lista = c.Get("/datasnap/rest/TfServerMethods/Listar_Arq_Backup");
    ASSERT_TRUE(lista);
    const auto arquivos = nlohmann::json::parse(lista->body);
    ASSERT_FALSE(arquivos.empty()) << lista->body;
    const std::string nome = arquivos[0]["NOME_ARQ_BKP"].get<std::string>();
    auto restaurado = c.Get("/datasnap/rest/TfServerMethods/Backup_Restauracao/" + nome);
    ASSERT_TRUE(restaurado);
    EXPECT_EQ(nlohmann::json::parse(restaurado->body),
              nlohmann::json::parse(R"([{"Sucesso":"Backup restaurado com sucesso"}])"));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(60));

    ::kill(a.pid, SIGTERM);
    ::kill(b.pid, SIGTERM);
    EXPECT_EQ(trandor::test::EsperaProcesso(a.pid, 30), 0);
    EXPECT_EQ(trandor::test::EsperaProcesso(b.pid, 30), 0);
    if (!padrao.congelada())
        GTEST_LOG_(INFO) << "a pasta padrão do motor não pôde ser travada: só os processos mortos foram provados";
}

TEST(MotorIsolado, OsTestesTemPastaDoMotorPropria)
{
    // This process's engine folder is its own, not the machine's default.
    const fs::path pasta = fb::engineFolder();
    ASSERT_FALSE(pasta.empty());
    std::error_code ec;
    EXPECT_NE(fs::weakly_canonical(pasta, ec), fs::weakly_canonical(fs::temp_directory_path(ec) / "firebird", ec));
    ASSERT_NE(std::getenv("FIREBIRD_LOCK"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("FIREBIRD_LOCK")), pasta);
    EXPECT_EQ(fs::path(std::getenv("FIREBIRD_TMP")), pasta);
    struct stat st{};
    ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// The restore's service reading a backup that never comes (a pipe nobody
// writes to): the engine gives no line, the restore is given up after the
// silence allowed, and the live database is untouched, with no working
// folder left beside it.
TEST(MotorIsolado, RestauracaoQueOMotorNaoTerminaEDesistida)
{
    trandor::test::ServidorTeste srv;
    srv.sql("CREATE TABLE VIVO_ANTES (ID INTEGER)", false);
    srv.sql("INSERT INTO VIVO_ANTES VALUES (7)", false);
    const fs::path fifo = srv.home() / "Backups" / "parado.fbk";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const auto antes = trandor::server::Prazos();
    auto prazos = antes;
    prazos.silencio = std::chrono::milliseconds(1500);
    trandor::server::DefinePrazos(prazos);
    struct Volta {
        trandor::server::PrazosBackup p;
        ~Volta() { trandor::server::DefinePrazos(p); }
    } volta{antes};

    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_THROW(trandor::server::RestauraBanco(srv.params(), fifo, srv.home() / "Backups",
                                                trandor::server::PrazoDe(std::chrono::minutes(5))),
                 trandor::server::TempoEsgotado);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(60));
    EXPECT_EQ(srv.sql("SELECT ID FROM VIVO_ANTES", true), "7");
    EXPECT_TRUE(pastasDeCriacao(srv.arquivoBanco().parent_path()).empty());

    // The service left behind reads the end of the pipe and ends.
    const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (w >= 0)
        ::close(w);
}

TEST(MotorIsolado, TrabalhoLimitadoPeloSilencioOuPeloTempo)
{
    using namespace std::chrono_literals;
    // Signs of life keep it going past the silence allowed.
    EXPECT_NO_THROW(fb::runBounded({.total = 10s, .silence = 300ms}, [](const std::function<void()>& vivo) {
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(100ms);
            vivo();
        }
    }));
    auto solta = std::make_shared<std::promise<void>>();
    auto silencioso = [solta](const std::function<void()>&) { solta->get_future().wait_for(5s); };
    try {
        fb::runBounded({.silence = 200ms}, silencioso);
        ADD_FAILURE() << "a silent work was waited for";
    } catch (const fb::BoundedTimeout& e) {
        EXPECT_TRUE(e.silent());
    }
    try {
        fb::runBounded({.total = 300ms}, [](const std::function<void()>& vivo) {
            for (int i = 0; i < 50; ++i) {
                std::this_thread::sleep_for(50ms);
                vivo();
            }
        });
        ADD_FAILURE() << "a long work was waited for";
    } catch (const fb::BoundedTimeout& e) {
        EXPECT_FALSE(e.silent());
    }
    EXPECT_THROW(fb::runBounded({.total = 5s}, [](const std::function<void()>&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
}
