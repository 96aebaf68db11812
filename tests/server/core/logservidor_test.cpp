// The server's log file when a write to it fails: the lines it cannot take
// are lost for the file only, the file is opened again for the next lines,
// and the first line that goes through comes after one saying how many were
// lost and why. Each case runs in a child process of its own, which writes
// lines before, while and after its file cannot grow: because its size
// limit (RLIMIT_FSIZE) is reached, or because its small file system (a
// tmpfs, which needs root to mount) is full; in some cases the file is also
// deleted meanwhile, as an operator freeing space would.
#include "server/core/LogServidor.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using trandor::test::DiscoPequeno;
using trandor::test::TempDir;

namespace {

enum class Limite { TamanhoArquivo, DiscoCheio };

constexpr int kDurante = 200;
const std::string kEnchimento(60, '.');

std::string durante(int i) { return "durante " + std::to_string(i) + " " + kEnchimento; }

// The child's part; its exit code says how far it got.
int escreveLinhas(const fs::path& arquivo, Limite limite, bool apaga, DiscoPequeno* disco)
{
    trandor::server::SilenciaLogConsole(true);
    trandor::server::DefineArquivoLog(arquivo);
    for (int i = 0; i < 5; ++i)
        trandor::server::LogInfo("antes " + std::to_string(i));
    rlimit antes{};
    ::getrlimit(RLIMIT_FSIZE, &antes);
    if (limite == Limite::TamanhoArquivo) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r = antes;
        r.rlim_cur = static_cast<rlim_t>(fs::file_size(arquivo) + 300);
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
            return 2;
    } else if (!disco->enche(0)) {
        return 3;
    }
    for (int i = 0; i < kDurante; ++i)
        trandor::server::LogInfo(durante(i));
    if (limite == Limite::TamanhoArquivo) {
        if (::setrlimit(RLIMIT_FSIZE, &antes) != 0)
            return 4;
    } else {
        disco->esvazia();
    }
    if (apaga)
        fs::remove(arquivo);
    trandor::server::LogInfo("depois 1");
    trandor::server::LogErro("depois 2");
    trandor::server::DefineArquivoLog({});
    return 0;
}

std::vector<std::string> linhasDe(const std::string& texto)
{
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

} // namespace

TEST(LogServidor, GoesOnAfterAWriteFailedAndSaysHowManyLinesWereLost)
{
    struct Caso {
        const char* nome;
        Limite limite;
        bool apaga;        // the file is deleted while it cannot be written
        const char* motivo;
    } casos[] = {
        {"file-size limit", Limite::TamanhoArquivo, false, "limite de tamanho de arquivo"},
        {"file-size limit, file deleted", Limite::TamanhoArquivo, true, "limite de tamanho de arquivo"},
        {"full disk", Limite::DiscoCheio, false, "disco cheio"},
        {"full disk, file deleted", Limite::DiscoCheio, true, "disco cheio"},
    };
    const std::regex data(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d (INFO|ERRO) )");
    const std::regex aviso(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d ERRO O log não pôde ser gravado de \d\d/\d\d/\d{4} )"
                           R"(\d\d:\d\d:\d\d até \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \((.*)\): (\d+) linhas? perdidas?)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TempDir t;
        std::unique_ptr<DiscoPequeno> disco;
        fs::path arquivo = t.path() / "trandor-server.log";
        if (c.limite == Limite::DiscoCheio) {
            disco = std::make_unique<DiscoPequeno>(t.path() / "disco", 1);
            if (!disco->montado()) {
                std::cout << "[ SKIPPED  ] " << c.nome << ": sem um sistema de arquivos pequeno (montar um tmpfs pede"
                          << " root; erro " << disco->erro() << ")\n";
                continue;
            }
            arquivo = t.path() / "disco" / "trandor-server.log";
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            ::_exit(escreveLinhas(arquivo, c.limite, c.apaga, disco.get()));
        int st = 0;
        ASSERT_EQ(::waitpid(pid, &st, 0), pid);
        ASSERT_TRUE(WIFEXITED(st)) << st;
        ASSERT_EQ(WEXITSTATUS(st), 0);

        const auto linhas = linhasDe(trandor::test::readFile(arquivo));
        ASSERT_GE(linhas.size(), 3u);
        // The last lines of the run are there, after the notice, each whole.
        EXPECT_TRUE(std::regex_search(linhas[linhas.size() - 2], data) &&
                    linhas[linhas.size() - 2].ends_with(" INFO depois 1"))
            << linhas[linhas.size() - 2];
        EXPECT_TRUE(linhas.back().ends_with(" ERRO depois 2")) << linhas.back();
        std::smatch m;
        const std::string& notice = linhas[linhas.size() - 3];
        ASSERT_TRUE(std::regex_match(notice, m, aviso)) << notice;
        EXPECT_EQ(m[1].str(), c.motivo);
        if (c.apaga) {
            // A new file: the notice and the lines after it.
            EXPECT_EQ(linhas.size(), 3u);
            EXPECT_GT(std::stoi(m[2].str()), 0);
            EXPECT_EQ(fs::status(arquivo).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            continue;
        }
        // The lines lost are the ones missing from the file (a line cut
        // short by the failure among them), no more, no less.
        int inteiras = 0, cortadas = 0, antes = 0;
        for (size_t i = 0; i + 3 < linhas.size(); ++i) {
            const std::string& l = linhas[i];
            if (l.find(" INFO antes ") != std::string::npos)
                ++antes;
            else if (std::regex_search(l, data) && l.find(" INFO durante ") != std::string::npos &&
                     l.ends_with(kEnchimento))
                ++inteiras;
            else
                ++cortadas;
        }
        EXPECT_EQ(std::stoi(m[2].str()), kDurante - inteiras);
        EXPECT_GT(kDurante - inteiras, 0);
        EXPECT_LE(cortadas, 1);
        EXPECT_EQ(antes, 5);
        EXPECT_EQ(fs::status(arquivo).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}
