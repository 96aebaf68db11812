// bench_primeiro_inicio: the first start of trandor-server on an empty home
// folder: the database created from the baseline script and brought up to
// the current version, then the listener opened. Three starts, each on a
// home of its own in a folder beside this program (on the disk the build
// is on: a memory filesystem writes nothing a disk would), medians:
//  - seconds from the program's start until it answers its default page
//    (goal: under 5 s);
//  - the bytes the program caused to be written to the disk by then (the
//    kernel's write_bytes of the process) over the size of the database it
//    made (goal: under 3).
// BENCH_QUICK: one start. Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "common/IniFile.h"
#include "tests/support/PortaMorta.h"

#include "ApoioBench.h"
#include "TabelaBench.h"

#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kPrograma = TRANDOR_SERVER_PROGRAMA;
const int kInicios = trandor::bench::Tamanho(3, 1);

// The process's bytes written to the storage (write_bytes of /proc/<pid>/io); -1 when unreadable.
long long bytesEscritos(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/io");
    std::string chave;
    long long valor = 0;
    while (f >> chave >> valor)
        if (chave == "write_bytes:")
            return valor;
    return -1;
}

struct Inicio {
    double segundos = 0;
    long long escritos = 0;
    std::uintmax_t banco = 0;
};

bool inicia(const fs::path& home, Inicio& r)
{
    fs::create_directories(home);
    trandor::test::PortaReservada reserva;
    const int porta = reserva.porta();
    const fs::path saida = home.parent_path() / (home.filename().string() + ".saida.txt");
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::string prog = kPrograma.string(), h = home.string(), p = std::to_string(porta);
        char a1[] = "--home", a2[] = "--port";
        char* argv[] = {prog.data(), a1, h.data(), a2, p.data(), nullptr};
        ::execv(prog.c_str(), argv);
        ::_exit(127);
    }
    if (pid < 0)
        return false;
    httplib::Client c("127.0.0.1", porta);
    c.set_connection_timeout(1);
    bool respondeu = false;
    for (int i = 0; i < 12000 && !respondeu; ++i) {   // up to two minutes
        auto res = c.Get("/");
        respondeu = res && res->status == 200;
        if (!respondeu) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    r.segundos = trandor::bench::segundos(t0);
    r.escritos = bytesEscritos(pid);
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 600 && ::waitpid(pid, nullptr, WNOHANG) != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!respondeu) {
        std::fprintf(stderr, "bench_primeiro_inicio: the server did not answer\n%s\n",
                     benchserver::executa("cat '" + saida.string() + "'").c_str());
        return false;
    }
    // LOCAL as the server reads it: a relative path is taken from the home.
    fs::path banco = trandor::IniFile(home / "BD.ini").ReadString("DADOS", "LOCAL");
    if (banco.is_relative())
        banco = home / banco;
    std::error_code ec;
    r.banco = fs::file_size(banco, ec);
    if (ec || r.banco == 0) {
        std::fprintf(stderr, "bench_primeiro_inicio: no database at %s\n", banco.c_str());
        return false;
    }
    return true;
}

} // namespace

int main()
{
    if (!fs::exists(kPrograma)) {
        std::fprintf(stderr, "bench_primeiro_inicio: %s is missing\n", kPrograma.c_str());
        return 1;
    }
    const fs::path pasta =
        fs::read_symlink("/proc/self/exe").parent_path() / ("primeiro-inicio-" + std::to_string(::getpid()));
    struct Apaga {
        fs::path p;
        ~Apaga()
        {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } apaga{pasta};
    std::vector<double> tempos, razoes;
    std::uintmax_t banco = 0;
    long long escritos = 0;
    for (int i = 0; i < kInicios; ++i) {
        Inicio r;
        if (!inicia(pasta / ("home" + std::to_string(i)), r))
            return 1;
        if (r.escritos <= 0) {
            std::fprintf(stderr, "bench_primeiro_inicio: the kernel counted no bytes written (a memory filesystem?)\n");
            return 1;
        }
        std::printf("  start %d: answered after %.2f s; %.1f MB written for a database of %.1f MB\n", i + 1, r.segundos,
                    r.escritos / 1048576.0, r.banco / 1048576.0);
        tempos.push_back(r.segundos);
        razoes.push_back(static_cast<double>(r.escritos) / static_cast<double>(r.banco));
        banco = r.banco;
        escritos = r.escritos;
    }
    std::printf("bench_primeiro_inicio (%d starts, medians)\n", kInicios);
    using trandor::bench::Meta;
    trandor::bench::Figura("database made (last start)", banco / 1048576.0, "MB");
    trandor::bench::Figura("written to the disk (last start)", escritos / 1048576.0, "MB");
    trandor::bench::Objetivo("first start on an empty home, until it answers (median)", trandor::bench::mediana(tempos),
                             "s", Meta::NoMaximo, 5);
    trandor::bench::Objetivo("bytes written / database size (median)", trandor::bench::mediana(razoes), "",
                             Meta::NoMaximo, 3);
    return 0;
}
