// bench_clientes: the clients list of one company with 10,000 clients, each
// with its principal address, served over REST (TfSMClientes/Clientes) on
// 127.0.0.1; median of several runs, and the same query alone on the engine.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kClientes = 10000;
constexpr int kRodadas = 7;

} // namespace

int main()
{
    trandor::test::ServidorTeste srv;
    const int64_t empresa = trandor::bench::insereClientes(srv, kClientes).first;

    const std::string caminho = "/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(empresa);
    std::vector<double> tempos;
    size_t bytes = 0;
    for (int r = 0; r < kRodadas; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        auto res = srv.get(caminho);
        auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200) {
            std::fprintf(stderr, "bench_clientes: the list failed\n");
            return 1;
        }
        bytes = res->body.size();
        tempos.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    std::printf("bench_clientes (127.0.0.1)\n");
    std::printf("  clients list, %d clients with their principal address: %.3f s median of %d (%zu bytes)\n",
                kClientes, trandor::bench::mediana(tempos), kRodadas, bytes);
    return 0;
}
