// bench_resposta: the server's memory around one large answer, a list of
// 100,000 rows x 30 columns (about 67 MB of JSON) read by curl on
// 127.0.0.1: resident memory before the call, at its highest during it
// (sampled every 2 ms) and after it, each as a ratio to the JSON size.
// Goals: the peak above the memory before under 2 times the JSON size, and
// the memory after back near where it was before (a figure: no number was
// set for "near"). Figures are medians of three calls.
// BENCH_QUICK: 2,000 rows, one call.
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

const int kLinhas = trandor::bench::Tamanho(100000, 2000);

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
    return memoriaEmRodadas("list of " + std::to_string(kLinhas) + " rows", srv.porta(), o.usuario, o.senha,
                            "/datasnap/rest/TfSMBenchResposta/Lista", trandor::bench::Tamanho(3, 1))
               ? 0
               : 1;
}
