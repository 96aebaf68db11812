// bench_resposta: the server's memory around one large answer, a list of
// 100,000 rows x 30 columns (about 67 MB of JSON) read by curl on
// 127.0.0.1: resident memory before the call, at its highest during it
// (sampled every 2 ms) and after it, each as a ratio to the JSON size.
// Goals: the peak above the memory before under 2 times the JSON size, and
// the memory after back near where it was before.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Query.h"
#include "server/core/uServerMethods.h"
#include "tests/support/server/ServidorTeste.h"

#include "TabelaBench.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <thread>

using namespace benchserver;
using platform::firebird::Query;

namespace {

constexpr int kLinhas = 100000;

class TfSMBenchResposta : public trandor::server::TfServerMethods {
public:
    // As the register engine answers its lists: the rows written to the
    // answer's text as they are fetched.
    trandor::server::JsonText Lista()
    {
        Query q(FDTransaction(), "SELECT * FROM BENCH_LINHAS ORDER BY ID");
        std::string texto;
        q.openJson(texto);
        return {std::move(texto)};
    }
};
const trandor::server::RegistraClasse<TfSMBenchResposta> classe("TfSMBenchResposta");
const trandor::server::RegistraMetodos<TfSMBenchResposta> metodos("TfSMBenchResposta", [](auto& m) {
    m("Lista", &TfSMBenchResposta::Lista);
});

struct Medida {
    long antesKb = 0, picoKb = 0, depoisKb = 0;
    double bytes = 0;
};

Medida mede(trandor::test::ServidorTeste& srv, const std::string& usuario, const std::string& senha)
{
    Medida m;
    m.antesKb = rssKb();
    std::atomic<bool> fim{false};
    std::atomic<long> pico{m.antesKb};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::string tamanho = executa("curl -s -o /dev/null -w '%{size_download}' -u '" + usuario + ":" + senha +
                                  "' http://127.0.0.1:" + std::to_string(srv.porta()) +
                                  "/datasnap/rest/TfSMBenchResposta/Lista");
    fim = true;
    amostra.join();
    m.picoKb = pico;
    // The answer is sent before curl ends; the memory after it is read once
    // the listener's thread has finished with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m.depoisKb = rssKb();
    m.bytes = tamanho.empty() ? 0 : std::stod(tamanho);
    return m;
}

} // namespace

int main()
{
    if (executa("command -v curl").empty()) {
        std::cerr << "bench_resposta: curl é necessário\n";
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    {
        auto b = srv.banco();
        criaTabela(*b);
        insereLinhas(*b, 1, kLinhas);
    }
    srv.inicia();
    std::printf("bench_resposta (list of %d x %d, curl on 127.0.0.1)\n", kLinhas, kColunas);
    for (int volta = 1; volta <= 3; ++volta) {
        Medida m = mede(srv, o.usuario, o.senha);
        if (m.bytes <= 0) {
            std::cerr << "lista falhou\n";
            return 1;
        }
        const double mb = m.bytes / 1048576.0;
        std::printf("  call %d: JSON %.1f MB; resident before %ld KB, peak %ld KB, after %ld KB\n", volta, mb,
                    m.antesKb, m.picoKb, m.depoisKb);
        std::printf("          peak above before / JSON %.2f (goal < 2: %s); after above before / JSON %.2f\n",
                    (m.picoKb - m.antesKb) / 1024.0 / mb, (m.picoKb - m.antesKb) / 1024.0 / mb < 2 ? "met" : "NOT met",
                    (m.depoisKb - m.antesKb) / 1024.0 / mb);
    }
    return 0;
}
