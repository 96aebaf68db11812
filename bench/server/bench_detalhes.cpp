// bench_detalhes: register detail reads under a whole office on 127.0.0.1.
// One company with 2,000 clients (each with its principal address); wrk
// reads the details of many different clients (TfSMClientes/Clientes_Detalhes,
// each request another client, every thread starting at another one) with
// 16 and with 150 keep-alive connections, and, in the same rounds, with 150
// connections EchoString and a one-row read-only call (one client's row of
// CLIENTES by its key, a method of this program registered as a read, the
// same clients in the same order) (three rounds, medians). Goals: at 150
// connections the detail read does at least half the calls per second of
// the one-row read, at least 0.04 of EchoString's, and at least 1.3 times
// its own at 16 connections.
// Then the server's memory: resident before the load, at its highest, and
// the lowest it gets within a minute after 150 connections of database reads
// (goal: back under 60 MB).
// BENCH_QUICK: 200 clients, one round of one second, two seconds idle.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/rest/BasicAuth.h"
#include "server/core/uServerMethods.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"
#include "CargaWrk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace benchserver;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

const int kClientes = trandor::bench::Tamanho(2000, 200);
const int kSegundos = trandor::bench::Tamanho(5, 1);
const int kRodadas = trandor::bench::Tamanho(3, 1);
const int kOcioso = trandor::bench::Tamanho(60, 2);

// One row of a table by its key, in a call registered as a read: the
// cheapest database call the server makes.
class TfSMBenchLinha : public trandor::server::TfServerMethods {
public:
    trandor::server::JsonText Cliente(int id)
    {
        Query q(FDTransaction(), "SELECT * FROM CLIENTES WHERE CLIENTES_ID = :ID");
        q.setInteger("ID", id);
        auto ds = q.open();
        return {platform::dataset::toJson(ds)};
    }
};
const trandor::server::RegistraClasse<TfSMBenchLinha> classe("TfSMBenchLinha");
const trandor::server::RegistraMetodos<TfSMBenchLinha> metodos("TfSMBenchLinha", [](auto& m) {
    m.leitura("Cliente", &TfSMBenchLinha::Cliente);
});

// A wrk script whose requests go to `prefixo` followed by the key of one of
// the `n` clients from `primeiro` on, a different one each request (each
// thread starts at another one).
std::string scriptMuitos(const std::filesystem::path& arquivo, const std::string& prefixo, int64_t primeiro, int n)
{
    std::ofstream(arquivo) << "local proximo = 0\n"
                              "local fios = 0\n"
                              "function setup(thread)\n"
                              "  thread:set(\"fio\", fios)\n"
                              "  fios = fios + 1\n"
                              "end\n"
                              "function init(args)\n"
                              "  proximo = (fio or 0) * 997\n"
                              "end\n"
                              "function request()\n"
                              "  proximo = (proximo + 1) % "
                           << n << "\n  return wrk.format(\"GET\", \"" << prefixo << "\" .. (" << primeiro
                           << " + proximo))\nend\n";
    return arquivo.string();
}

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
    // The clients' keys follow one another (one generator, one transaction).
    if (srv.sql("SELECT MAX(CLIENTES_ID) - MIN(CLIENTES_ID) + 1 FROM CLIENTES WHERE EMPRESAS_ID = " +
                std::to_string(empresa)) != std::to_string(kClientes)) {
        std::cerr << "bench_detalhes: the clients' keys do not follow one another\n";
        return 1;
    }
    srv.inicia();
    const long rssOcioso = rssKb();
    const std::string auth = "Basic " + platform::rest::base64Encode(o.usuario + ":" + o.senha);
    const std::string prefixoDetalhe =
        "/datasnap/rest/TfSMClientes/Clientes_Detalhes/" + std::to_string(empresa) + "/";
    const std::string prefixoLinha = "/datasnap/rest/TfSMBenchLinha/Cliente/";
    for (const auto& caminho : {prefixoDetalhe + std::to_string(cliente),
                                prefixoDetalhe + std::to_string(cliente + kClientes - 1),
                                prefixoLinha + std::to_string(cliente + kClientes - 1)}) {
        auto r = srv.get(caminho);
        if (!r || r->status != 200 || r->body.find("Cliente") == std::string::npos) {
            std::cerr << "bench_detalhes: " << caminho << " failed\n";
            return 1;
        }
    }
    const std::string detalhes = scriptMuitos(srv.home() / "detalhes.lua", prefixoDetalhe, cliente, kClientes);
    const std::string linhas = scriptMuitos(srv.home() / "linhas.lua", prefixoLinha, cliente, kClientes);

    std::vector<double> eco, linha, det16, det150;
    long pico = rssOcioso;
    bool erros = false;
    for (int i = 0; i < kRodadas; ++i) {
        auto e = carga(srv.porta(), "/datasnap/rest/TfServerMethods/EchoString/abc", auth, kSegundos, 150);
        auto l = carga(srv.porta(), "/", auth, kSegundos, 150, 4, linhas);
        auto d16 = carga(srv.porta(), "/", auth, kSegundos, 16, 4, detalhes);
        auto d150 = carga(srv.porta(), "/", auth, kSegundos, 150, 4, detalhes);
        eco.push_back(e.rps);
        linha.push_back(l.rps);
        det16.push_back(d16.rps);
        det150.push_back(d150.rps);
        pico = std::max({pico, e.rssMaxKb, l.rssMaxKb, d16.rssMaxKb, d150.rssMaxKb});
        erros = erros || e.erros || l.erros || d16.erros || d150.erros;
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

    const double e = trandor::bench::mediana(eco), l = trandor::bench::mediana(linha),
                 d16 = trandor::bench::mediana(det16), d150 = trandor::bench::mediana(det150);
    std::printf("bench_detalhes (127.0.0.1, wrk -t4, %d s, medians of %d rounds, %d clients read in turn%s)\n",
                kSegundos, kRodadas, kClientes, erros ? ", SOME ANSWERS FAILED" : "");
    std::printf("  EchoString, 150 connections          %10.0f calls/s\n", e);
    std::printf("  one-row read, 150 connections        %10.0f calls/s\n", l);
    std::printf("  Clientes_Detalhes, 16 connections    %10.0f calls/s\n", d16);
    std::printf("  Clientes_Detalhes, 150 connections   %10.0f calls/s\n", d150);
    std::printf("  resident memory: idle %ld KB, peak %ld KB, lowest within %d s after the load %ld KB%s\n", rssOcioso,
                pico, kOcioso, menor,
                abaixoEm >= 0 ? (" (under 60 MB after " + std::to_string(static_cast<int>(abaixoEm)) + " s)").c_str()
                              : "");
    using trandor::bench::Meta;
    using trandor::bench::Objetivo;
    trandor::bench::Figura("EchoString, 150 connections", e, "calls/s");
    trandor::bench::Figura("one-row read-only call, 150 connections", l, "calls/s");
    trandor::bench::Figura("Clientes_Detalhes, 150 connections", d150, "calls/s");
    Objetivo("detail at 150 connections / one-row read-only call", l > 0 ? d150 / l : 0, "", Meta::NoMinimo, 0.5);
    Objetivo("detail at 150 connections / EchoString", e > 0 ? d150 / e : 0, "", Meta::NoMinimo, 0.04);
    Objetivo("detail at 150 connections / detail at 16", d16 > 0 ? d150 / d16 : 0, "", Meta::NoMinimo, 1.3);
    Objetivo("resident, lowest within a minute after the load", menor / 1024.0, "MB", Meta::NoMaximo, 60);
    Objetivo("load rounds with answers that were not 2xx", erros ? 1 : 0, "", Meta::NoMaximo, 0);
    return 0;
}
