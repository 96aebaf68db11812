// bench_server: the REST server under load on 127.0.0.1.
//  (a) requests per second with 150 keep-alive connections (wrk) for the
//      default page, TfServerMethods/EchoString and a one-row dataset read
//      from the database (registered as a read, and again as a read-write
//      method); EchoString and the row as a ratio to the page;
//      resident memory idle and at its highest under that load.
//  (b) one list of 10,000 rows x 30 columns of a table of its own served as
//      JSON by a method of its own, against isql-fb fetching the same rows
//      into /dev/null (median of several runs each; a figure: the register
//      lists take another path, measured with its goal by bench_clientes).
// BENCH_QUICK: 500 rows, one second of load each.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "platform/rest/BasicAuth.h"
#include "server/core/uServerMethods.h"
#include "tests/support/server/ServidorTeste.h"

#include "TabelaBench.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::firebird::Query;
using namespace benchserver;

namespace {

const int kLinhas = trandor::bench::Tamanho(10000, 500);

class TfSMBench : public trandor::server::TfServerMethods {
public:
    trandor::server::JsonText Lista()
    {
        Query q(FDTransaction(), "SELECT * FROM BENCH_LINHAS ORDER BY ID");
        auto ds = q.open();
        return {platform::dataset::toJson(ds)};
    }
    trandor::server::JsonText Linha(int id)
    {
        Query q(FDTransaction(), "SELECT * FROM BENCH_LINHAS WHERE ID = :ID");
        q.setInteger("ID", id);
        auto ds = q.open();
        return {platform::dataset::toJson(ds)};
    }
};
// Both only read, as the engine's lists and details are declared.
const trandor::server::RegistraClasse<TfSMBench> classe("TfSMBench");
const trandor::server::RegistraMetodos<TfSMBench> metodos("TfSMBench", [](auto& m) {
    m.leitura("Lista", &TfSMBench::Lista);
    m.leitura("Linha", &TfSMBench::Linha);
    m("LinhaEscrita", &TfSMBench::Linha);   // the same read in a read-write transaction
});

struct ResultadoWrk {
    double rps = 0;
    long rssMaxKb = 0;
};

ResultadoWrk wrk(int porta, const std::string& caminho, const std::string& auth, int segundosCarga, int conexoes)
{
    std::atomic<bool> fim{false};
    std::atomic<long> pico{rssKb()};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::string cmd = "wrk -t" + std::to_string(std::min(4, conexoes)) + " -c" + std::to_string(conexoes) +
                      " -d" + std::to_string(segundosCarga) + "s --latency" +
                      (auth.empty() ? std::string() : " -H 'Authorization: " + auth + "'") + " http://127.0.0.1:" +
                      std::to_string(porta) + caminho + " 2>&1";
    std::string out = executa(cmd);
    fim = true;
    amostra.join();
    ResultadoWrk r;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Requests/sec:\\s+([0-9.]+)")))
        r.rps = std::stod(m[1]);
    else
        std::cerr << out << "\n";
    if (out.find("Non-2xx") != std::string::npos)
        std::cerr << "wrk: respostas de erro em " << caminho << "\n" << out << "\n";
    r.rssMaxKb = pico;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // --escrita-assincrona: the bench database without forced writes, to see
    // how much of the per-call cost is the engine's synchronous page writes.
    // --conexoes N: another number of keep-alive connections than 150.
    bool assincrona = false;
    int conexoes = 150;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        assincrona = assincrona || a == "--escrita-assincrona";
        if (a == "--conexoes" && i + 1 < argc)
            conexoes = std::max(1, std::atoi(argv[++i]));
    }
    if (executa("command -v wrk").empty() || executa("command -v isql-fb").empty()) {
        std::cerr << "bench_server: wrk e isql-fb são necessários\n";
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    {
        auto b = srv.banco();
        benchserver::criaTabela(*b);
        benchserver::insereLinhas(*b, 1, kLinhas);
    }

    if (assincrona)
        executa("fbsvcmgr service_mgr -user SYSDBA action_properties dbname '" + srv.arquivoBanco().string() +
                "' prp_write_mode prp_wm_async 2>&1");

    // (b) the engine alone: isql-fb fetching every row into /dev/null.
    const fs::path script = srv.home() / "bench.sql";
    trandor::test::writeFile(script, "SET HEADING OFF;\nSELECT * FROM BENCH_LINHAS ORDER BY ID;\nQUIT;\n");
    std::vector<double> tIsql;
    for (int i = 0; i < 5; ++i) {
        auto a = std::chrono::steady_clock::now();
        executa("isql-fb -q -user SYSDBA -i '" + script.string() + "' '" + srv.arquivoBanco().string() +
                "' > /dev/null 2>&1");
        tIsql.push_back(segundos(a));
    }

    srv.inicia();
    const long rssOcioso = rssKb();
    auto cli = srv.cliente();
    std::vector<double> tHttp;
    size_t bytes = 0;
    for (int i = 0; i < 5; ++i) {
        auto a = std::chrono::steady_clock::now();
        auto r = cli->Get("/datasnap/rest/TfSMBench/Lista");
        tHttp.push_back(segundos(a));
        if (!r || r->status != 200) {
            std::cerr << "lista falhou\n";
            return 1;
        }
        bytes = r->body.size();
    }
    const double isql = mediana(tIsql), http = mediana(tHttp);

    // (a) 150 keep-alive connections.
    const std::string auth = "Basic " + platform::rest::base64Encode(o.usuario + ":" + o.senha);
    const int dur = trandor::bench::Tamanho(5, 1);
    auto pagina = wrk(srv.porta(), "/", "", dur, conexoes);
    auto eco = wrk(srv.porta(), "/datasnap/rest/TfServerMethods/EchoString/abc", auth, dur, conexoes);
    auto linha = wrk(srv.porta(), "/datasnap/rest/TfSMBench/Linha/5000", auth, dur, conexoes);
    auto linhaEscrita = wrk(srv.porta(), "/datasnap/rest/TfSMBench/LinhaEscrita/5000", auth, dur, conexoes);
    const long rssCarga = std::max({pagina.rssMaxKb, eco.rssMaxKb, linha.rssMaxKb, linhaEscrita.rssMaxKb});

    // The same one-row read without HTTP: threads on attachments of their
    // own, each read in its own transaction (what a call does).
    auto motorSozinho = [&](int threads, bool somenteLeitura) {
        std::atomic<long> total{0};
        std::atomic<bool> fim{false};
        std::vector<std::thread> ts;
        for (int i = 0; i < threads; ++i)
            ts.emplace_back([&] {
                auto att = srv.banco();
                long n = 0;
                while (!fim) {
                    platform::firebird::Transaction tx(*att, platform::firebird::TransactionOptions{somenteLeitura, 10});
                    Query q(tx, "SELECT * FROM BENCH_LINHAS WHERE ID = :ID");
                    q.setInteger("ID", 5000);
                    auto ds = q.open();
                    tx.commit();
                    ++n;
                }
                total += n;
            });
        const int duracao = trandor::bench::Tamanho(3, 1);
        std::this_thread::sleep_for(std::chrono::seconds(duracao));
        fim = true;
        for (auto& t : ts)
            t.join();
        return total / static_cast<double>(duracao);
    };
    const double motor1 = motorSozinho(1, false), motor8 = motorSozinho(8, false), motor8l = motorSozinho(8, true);

    std::printf("bench_server (127.0.0.1, wrk -c%d -d%ds%s)\n", conexoes, dur,
                assincrona ? ", database without forced writes" : "");
    std::printf("  (a) default page           %10.0f req/s\n", pagina.rps);
    std::printf("      EchoString             %10.0f req/s  ratio to page %.2f\n", eco.rps,
                pagina.rps > 0 ? eco.rps / pagina.rps : 0);
    std::printf("      one-row dataset (db)   %10.0f req/s  ratio to page %.2f (read-only method)\n", linha.rps,
                pagina.rps > 0 ? linha.rps / pagina.rps : 0);
    std::printf("      same, read-write       %10.0f req/s  read-only / read-write %.2f\n", linhaEscrita.rps,
                linhaEscrita.rps > 0 ? linha.rps / linhaEscrita.rps : 0);
    std::printf("      resident memory        idle %ld KB, under load (peak) %ld KB\n", rssOcioso, rssCarga);
    std::printf("      engine alone, one-row read per transaction: 1 thread %.0f/s, 8 threads %.0f/s,"
                " 8 threads read-only %.0f/s\n", motor1, motor8, motor8l);
    std::printf("  (b) list %d x %d as JSON   %.3f s (%zu bytes)\n", kLinhas, kColunas, http, bytes);
    std::printf("      isql-fb to /dev/null   %.3f s\n", isql);
    using trandor::bench::Figura;
    Figura("default page, " + std::to_string(conexoes) + " connections", pagina.rps, "req/s");
    Figura("EchoString / default page", pagina.rps > 0 ? eco.rps / pagina.rps : 0, "");
    Figura("one-row dataset read / default page", pagina.rps > 0 ? linha.rps / pagina.rps : 0, "");
    Figura("one-row read, read-only / read-write method", linhaEscrita.rps > 0 ? linha.rps / linhaEscrita.rps : 0,
           "");
    Figura("resident under load (peak)", rssCarga / 1024.0, "MB");
    Figura("list of " + std::to_string(kLinhas) + " x 30 as JSON / isql-fb to /dev/null", http / isql, "");
    return pagina.rps > 0 && eco.rps > 0 && linha.rps > 0 && linhaEscrita.rps > 0 ? 0 : 1;
}
