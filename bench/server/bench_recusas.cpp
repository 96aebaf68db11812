// bench_recusas: the server's memory after refused requests. Authenticated
// clients post to a register (TfSMClientes) chunked bodies of up to 2 GB,
// each answered 413 once it passes the body limit, then bodies of 60 MB that
// are not JSON, each answered 400; several clients at a time, so the
// refusals land on different threads. Prints the resident memory idle, at
// its highest and the lowest within a minute after the last refusal.
// Goal: back within 2x the idle memory plus 50 MB.
// BENCH_QUICK=1: 6 refusals of each kind instead of 60, at most 20 s of wait.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "platform/rest/BasicAuth.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"
#include "TabelaBench.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace benchserver;

namespace {

int conecta(int porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The status of the answer on `fd` (0 when none came).
int leStatus(int fd)
{
    std::string in;
    char buf[4096];
    while (in.find("\r\n") == std::string::npos) {
        if (::poll(std::vector<pollfd>{{fd, POLLIN, 0}}.data(), 1, 30000) <= 0)
            return 0;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return 0;
        in.append(buf, static_cast<size_t>(n));
    }
    return in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0;
}

// A chunked body of up to `total` bytes in 1 MB chunks, stopped as soon as
// the server answers; the status it answered.
int postaEmPedacos(int porta, const std::string& caminho, const std::string& auth, std::size_t total)
{
    const int fd = conecta(porta);
    if (fd < 0)
        return 0;
    const std::string head = "POST " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + auth +
                             "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string chunk = "100000\r\n" + std::string(1u << 20, '[') + "\r\n";
    int status = 0;
    for (std::size_t sent = 0; sent < total; sent += 1u << 20) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 30000) <= 0)
            break;
        if (p.revents & (POLLIN | POLLHUP | POLLERR))
            break;   // answered (or gone): the rest is not sent
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
            break;
    }
    status = leStatus(fd);
    ::close(fd);
    return status;
}

// A body of `size` bytes announced by its length.
int postaInteiro(int porta, const std::string& caminho, const std::string& auth, std::size_t size)
{
    const int fd = conecta(porta);
    if (fd < 0)
        return 0;
    const std::string head = "POST " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + auth +
                             "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(size) +
                             "\r\n\r\n";
    (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string bloco(1u << 20, '{');
    for (std::size_t sent = 0; sent < size;) {
        const std::size_t n = std::min(bloco.size(), size - sent);
        const ssize_t w = ::send(fd, bloco.data(), n, MSG_NOSIGNAL);
        if (w <= 0)
            break;
        sent += static_cast<std::size_t>(w);
    }
    const int status = leStatus(fd);
    ::close(fd);
    return status;
}

// `n` calls of `chamada`, `paralelos` at a time; how many answered `esperado`.
template <class F>
int emParalelo(int n, int paralelos, int esperado, F chamada)
{
    std::atomic<int> proximo{0}, certos{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < paralelos; ++t)
        ts.emplace_back([&] {
            while (proximo++ < n)
                certos += chamada() == esperado;
        });
    for (auto& t : ts)
        t.join();
    return certos;
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const char* quick = std::getenv("BENCH_QUICK");
    const bool rapido = quick && std::strcmp(quick, "1") == 0;
    const int n = rapido ? 6 : 60;
    const int esperaMax = rapido ? 20 : 60;

    trandor::test::ServidorTeste srv;
    const std::string auth = "Basic " + platform::rest::base64Encode(srv.opcoes().usuario + ":" + srv.opcoes().senha);
    const std::string caminho = "/datasnap/rest/TfSMClientes/Clientes";
    // Idle after one ordinary call.
    (void)srv.get("/datasnap/rest/TfServerMethods/EchoString/abc");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long ocioso = rssKb();
    std::atomic<bool> fim{false};
    std::atomic<long> pico{ocioso};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto t0 = std::chrono::steady_clock::now();
    const int r413 = emParalelo(n, 6, 413, [&] { return postaEmPedacos(srv.porta(), caminho, auth, 2048ull << 20); });
    const int r400 = emParalelo(n, 6, 400, [&] { return postaInteiro(srv.porta(), caminho, auth, 60u << 20); });
    const double duracao = trandor::bench::segundos(t0);
    fim = true;
    amostra.join();
    const long logoApos = rssKb();
    const long meta = 2 * ocioso + 50 * 1024;
    const auto fimCarga = std::chrono::steady_clock::now();
    long menor = logoApos;
    double voltouEm = menor <= meta ? 0 : -1;
    while (voltouEm < 0 && trandor::bench::segundos(fimCarga) < esperaMax) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        menor = std::min(menor, rssKb());
        if (menor <= meta)
            voltouEm = trandor::bench::segundos(fimCarga);
    }
    std::printf("bench_recusas (127.0.0.1, %d chunked bodies of up to 2 GB and %d bodies of 60 MB, 6 clients at a"
                " time, %.1f s%s)\n",
                n, n, duracao, rapido ? ", BENCH_QUICK" : "");
    std::printf("  answered 413: %d of %d, answered 400: %d of %d%s\n", r413, n, r400, n,
                r413 == n && r400 == n ? "" : "  SOME ANSWERS WERE NOT THE REFUSAL");
    std::printf("  resident memory: idle %ld KB, peak %ld KB, right after %ld KB, lowest within %d s %ld KB\n", ocioso,
                pico.load(), logoApos, esperaMax, menor);
    std::printf("  goal <= 2 x idle + 50 MB = %ld KB within a minute: %s", meta, voltouEm >= 0 ? "met" : "NOT met");
    if (voltouEm >= 0)
        std::printf(" (after %.1f s)", voltouEm);
    std::printf("\n");
    using trandor::bench::Meta;
    trandor::bench::Figura("resident memory, idle", ocioso / 1024.0, "MB");
    trandor::bench::Figura("resident memory, peak while refusing", pico.load() / 1024.0, "MB");
    trandor::bench::Objetivo("resident memory, lowest within a minute after / (2 x idle + 50 MB)",
                             static_cast<double>(menor) / static_cast<double>(meta), "", Meta::NoMaximo, 1);
    trandor::bench::Objetivo("bodies not answered with their refusal", (n - r413) + (n - r400), "", Meta::NoMaximo, 0);
    return 0;
}
