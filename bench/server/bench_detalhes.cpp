// bench_detalhes: register detail reads under a whole office on 127.0.0.1.
// One company with 2,000 clients (each with its principal address); wrk
// reads one client's detail (TfSMClientes/Clientes_Detalhes) with 16 and
// with 150 keep-alive connections, and EchoString with 150 in the same run
// (three rounds, medians). Goals: at 150 connections the detail read does
// at least 0.04 of EchoString's calls per second, and never fewer than at 16.
// Then the server's memory: resident before the load, at its highest, and
// the lowest it gets within a minute after 150 connections of database reads
// (goal: back under 60 MB).
// BENCH_QUICK: 200 clients, one round of one second, two seconds idle.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "platform/rest/BasicAuth.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"
#include "CargaWrk.h"

#include <cstdio>
#include <cstdlib>

using namespace benchserver;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

const int kClientes = trandor::bench::Tamanho(2000, 200);
const int kSegundos = trandor::bench::Tamanho(5, 1);
const int kRodadas = trandor::bench::Tamanho(3, 1);
const int kOcioso = trandor::bench::Tamanho(60, 2);

} // namespace

int main()
{
    if (executa("command -v wrk").empty()) {
        std::cerr << "bench_detalhes: wrk é necessário\n";
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    const auto [empresa, cliente] = trandor::bench::insereClientes(srv, kClientes);
    srv.inicia();
    const long rssOcioso = rssKb();
    const std::string auth = "Basic " + platform::rest::base64Encode(o.usuario + ":" + o.senha);
    const std::string detalhe =
        "/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(empresa) + "/" + std::to_string(cliente);
    {
        auto r = srv.get(detalhe);
        if (!r || r->status != 200 || r->body.find("Cliente") == std::string::npos) {
            std::cerr << "bench_detalhes: o detalhe falhou\n";
            return 1;
        }
    }

    std::vector<double> eco, det16, det150;
    long pico = rssOcioso;
    bool erros = false;
    for (int i = 0; i < kRodadas; ++i) {
        auto e = carga(srv.porta(), "/datasnap/rest/TfServerMethods/EchoString/abc", auth, kSegundos, 150);
        auto d16 = carga(srv.porta(), detalhe, auth, kSegundos, 16);
        auto d150 = carga(srv.porta(), detalhe, auth, kSegundos, 150);
        eco.push_back(e.rps);
        det16.push_back(d16.rps);
        det150.push_back(d150.rps);
        pico = std::max({pico, e.rssMaxKb, d16.rssMaxKb, d150.rssMaxKb});
        erros = erros || e.erros || d16.erros || d150.erros;
    }
    // The memory after the last 150 connections of database reads: the
    // lowest within a minute, and when it first went under 60 MB.
    const auto fimCarga = std::chrono::steady_clock::now();
    long menor = rssKb();
    double abaixoEm = -1;
    while (trandor::bench::segundos(fimCarga) < kOcioso) {
        const long agora = rssKb();
        menor = std::min(menor, agora);
        if (abaixoEm < 0 && agora < 60 * 1024)
            abaixoEm = trandor::bench::segundos(fimCarga);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    const double e = trandor::bench::mediana(eco), d16 = trandor::bench::mediana(det16),
                 d150 = trandor::bench::mediana(det150);
    std::printf("bench_detalhes (127.0.0.1, wrk -t4, %d s, medians of %d rounds%s)\n", kSegundos, kRodadas,
                erros ? ", SOME ANSWERS FAILED" : "");
    std::printf("  EchoString, 150 connections          %10.0f calls/s\n", e);
    std::printf("  Clientes_Detalhes, 16 connections    %10.0f calls/s\n", d16);
    std::printf("  Clientes_Detalhes, 150 connections   %10.0f calls/s\n", d150);
    std::printf("  detail at 150 / EchoString           %10.4f  (goal >= 0.04: %s)\n", e > 0 ? d150 / e : 0,
                e > 0 && d150 / e >= 0.04 ? "met" : "NOT met");
    std::printf("  detail at 150 / detail at 16         %10.2f  (goal >= 1: %s)\n", d16 > 0 ? d150 / d16 : 0,
                d16 > 0 && d150 >= d16 ? "met" : "NOT met");
    std::printf("  resident memory: idle %ld KB, peak %ld KB, lowest within %d s after the load %ld KB"
                " (goal < 60 MB: %s%s)\n",
                rssOcioso, pico, kOcioso, menor, menor < 60 * 1024 ? "met" : "NOT met",
                abaixoEm >= 0 ? (", after " + std::to_string(static_cast<int>(abaixoEm)) + " s").c_str() : "");
    using trandor::bench::Meta;
    using trandor::bench::Objetivo;
    trandor::bench::Figura("EchoString, 150 connections", e, "calls/s");
    trandor::bench::Figura("Clientes_Detalhes, 150 connections", d150, "calls/s");
    Objetivo("detail at 150 connections / EchoString", e > 0 ? d150 / e : 0, "", Meta::NoMinimo, 0.04);
    Objetivo("detail at 150 connections / detail at 16", d16 > 0 ? d150 / d16 : 0, "", Meta::NoMinimo, 1);
    Objetivo("resident, lowest within a minute after the load", menor / 1024.0, "MB", Meta::NoMaximo, 60);
    Objetivo("load rounds with answers that were not 2xx", erros ? 1 : 0, "", Meta::NoMaximo, 0);
    return 0;
}
