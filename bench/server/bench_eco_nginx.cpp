// bench_eco_nginx: TfServerMethods/EchoString against nginx answering the
// same JSON text from its configuration, both on 127.0.0.1 under wrk with
// 150 keep-alive connections, at 4 and at 8 wrk threads (three rounds,
// medians, the two servers taking turns). Goal: EchoString at least 0.9 of
// nginx at both settings. Then the places of closed connections: a burst of
// database reads on 150 connections, and 150 new connections right after it
// (goal: no answer refused).
// Needs wrk; without nginx (a Debian package the build does not need) the
// comparison is skipped and said so. BENCH_QUICK: one round of one second.
// Other arguments are ignored.
#include "bench/Objetivos.h"
#include "platform/rest/BasicAuth.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"
#include "CargaWrk.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>

using namespace benchserver;

namespace {

const int kSegundos = trandor::bench::Tamanho(5, 1);
const int kRodadas = trandor::bench::Tamanho(3, 1);
constexpr int kConexoes = 150;
constexpr const char* kEco = "/datasnap/rest/TfServerMethods/EchoString/abc";

// nginx in the foreground on a free port of 127.0.0.1, every file of its own
// in `pasta`, answering what EchoString answers.
class Nginx {
public:
    Nginx(const std::filesystem::path& pasta, int porta) : porta_(porta)
    {
        std::filesystem::create_directories(pasta);
        const std::string p = pasta.string();
        const std::string conf = p + "/nginx.conf";
        std::ofstream(conf) << "daemon off;\nmaster_process on;\nworker_processes auto;\n"
                               "error_log " << p << "/error.log;\npid " << p << "/nginx.pid;\n"
                               "events { worker_connections 4096; }\n"
                               "http {\n  access_log off;\n  keepalive_requests 100000000;\n"
                               "  keepalive_timeout 60;\n  client_body_temp_path " << p << "/b;\n"
                               "  proxy_temp_path " << p << "/p;\n  fastcgi_temp_path " << p << "/f;\n"
                               "  uwsgi_temp_path " << p << "/u;\n  scgi_temp_path " << p << "/s;\n"
                               "  server {\n    listen 127.0.0.1:" << porta << ";\n"
                               "    location / { default_type application/json; add_header Cache-Control no-store;"
                               " return 200 '{\"result\":[\"abc\"]}'; }\n  }\n}\n";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("nginx", "nginx", "-p", p.c_str(), "-c", conf.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Nginx()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGQUIT);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
    }
    // True once it answers.
    bool pronto() const
    {
        for (int i = 0; i < 100; ++i) {
            if (executa("curl -s -m 2 -o /dev/null -w '%{http_code}' http://127.0.0.1:" + std::to_string(porta_) + "/") ==
                "200")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    int porta_;
    pid_t pid_ = -1;
};

// A port of 127.0.0.1 nobody listens on (bound once, then given up).
int portaLivre()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int p = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        p = ntohs(a.sin_port);
    ::close(fd);
    return p;
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (executa("command -v wrk").empty()) {
        std::cerr << "bench_eco_nginx: wrk é necessário\n";
        return 1;
    }
    const bool temNginx = !executa("command -v nginx").empty();
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    const auto [empresa, cliente] = trandor::bench::insereClientes(srv, 200);
    srv.inicia();
    const std::string auth = "Basic " + platform::rest::base64Encode(o.usuario + ":" + o.senha);

    std::printf("bench_eco_nginx (127.0.0.1, wrk -c%d, %d s, medians of %d rounds)\n", kConexoes, kSegundos, kRodadas);
    if (!temNginx) {
        std::printf("  EchoString against nginx: skipped (nginx is not installed)\n");
    } else {
        const int porta = portaLivre();
        Nginx nginx(srv.home() / "nginx", porta);
        if (!nginx.pronto()) {
            std::cerr << "bench_eco_nginx: o nginx não respondeu\n"
                      << trandor::test::readFile(srv.home() / "nginx" / "error.log");
            return 1;
        }
        for (int threads : {4, 8}) {
            std::vector<double> eco, ngx;
            bool erros = false;
            for (int i = 0; i < kRodadas; ++i) {
                auto n = carga(porta, kEco, auth, kSegundos, kConexoes, threads);
                auto e = carga(srv.porta(), kEco, auth, kSegundos, kConexoes, threads);
                ngx.push_back(n.rps);
                eco.push_back(e.rps);
                erros = erros || n.erros || e.erros;
            }
            const double e = trandor::bench::mediana(eco), n = trandor::bench::mediana(ngx);
            std::printf("  wrk -t%d: nginx %10.0f req/s, EchoString %10.0f req/s, ratio %.3f (goal >= 0.9: %s)%s\n",
                        threads, n, e, n > 0 ? e / n : 0, n > 0 && e / n >= 0.9 ? "met" : "NOT met",
                        erros ? "  SOME ANSWERS FAILED" : "");
            trandor::bench::Objetivo("EchoString / nginx, wrk -t" + std::to_string(threads), n > 0 ? e / n : 0, "",
                                     trandor::bench::Meta::NoMinimo, 0.9);
            std::printf("           rounds (EchoString / nginx):");
            for (int i = 0; i < kRodadas; ++i)
                std::printf(" %.0f/%.0f", eco[i], ngx[i]);
            std::printf("\n");
        }
    }

    // The places of closed connections: a burst of database reads, then
    // new connections at once.
    const std::string detalhe =
        "/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(empresa) + "/" + std::to_string(cliente);
    int recusas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        carga(srv.porta(), detalhe, auth, 2, kConexoes);
        const std::string out = executa("wrk -t4 -c" + std::to_string(kConexoes) + " -d2s -H 'Authorization: " +
                                        auth + "' http://127.0.0.1:" + std::to_string(srv.porta()) + kEco + " 2>&1");
        std::smatch m;
        if (std::regex_search(out, m, std::regex("Non-2xx or 3xx responses:\\s+([0-9]+)")))
            recusas += std::stoi(m[1]);
    }
    std::printf("  %d new connections right after a burst of database reads, %d rounds: %d answers refused"
                " (goal 0: %s)\n",
                kConexoes, kRodadas, recusas, recusas == 0 ? "met" : "NOT met");
    trandor::bench::Objetivo("answers refused to new connections right after a burst of database reads", recusas, "",
                             trandor::bench::Meta::NoMaximo, 0);
    return 0;
}
