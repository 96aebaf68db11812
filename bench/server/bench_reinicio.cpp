// bench_reinicio: the lists and reports of a growing office, before and
// after a restart of the server on the same database, over REST on
// 127.0.0.1 (median of several calls each): the receivable titles list (all
// titles, and a due period that matches none), the CT-e list, the titles
// report, the balances of settled titles, the ledger and the trial balance
// of a company with the default chart of accounts, 12,500 titles of two
// instalments each (10,000 receivable, 2,500 payable; a third of them partly
// settled),
// 20,000 accounting entries made by hand and 10,000 CT-e
// (tests/support/server/EscritorioTeste.h).
//
// The office grows while the server runs: the company starts with a few
// titles, lists them (so the server's statements are made ready on small
// tables), then the rest is written and every call measured ("before"); the
// server then stops and starts again on the same database and every call is
// measured once more ("after"): what the engine plans afresh on the full
// tables, with whatever index statistics the database holds.
//
// Goals: the titles list under 1 s after the restart, and after / before at
// most 1.5 (the same for the other calls, shown as figures).
// BENCH_QUICK: 300 titles (240 receivable), 600 entries, 300 CT-e, two calls each.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/server/ApoioBench.h"
#include "bench/Objetivos.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/EscritorioTeste.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/DateTime.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using trandor::bench::mediana;
using trandor::bench::segundos;

namespace {

const int kTitulos = trandor::bench::Tamanho(12500, 300);
const int kLancamentos = trandor::bench::Tamanho(20000, 600);
const int kCTe = trandor::bench::Tamanho(10000, 300);
const int kRodadas = trandor::bench::Tamanho(5, 2);
constexpr int kPrimeiros = 20;   // the titles of the office when it starts

struct Chamada {
    std::string nome;
    std::string caminho;
    double antes = 0, depois = 0;
};

// Median seconds of kRodadas calls; -1 when one fails.
double mede(const trandor::test::ServidorTeste& srv, const std::string& caminho)
{
    auto cli = srv.cliente();
    cli->set_read_timeout(1800, 0);
    std::vector<double> t;
    for (int i = 0; i < kRodadas; ++i) {
        auto a = std::chrono::steady_clock::now();
        auto r = cli->Get(caminho);
        t.push_back(segundos(a));
        if (!r || r->status != 200) {
            std::fprintf(stderr, "bench_reinicio: %s: %d %s\n", caminho.c_str(), r ? r->status : 0,
                         r ? r->body.substr(0, 300).c_str() : "sem resposta");
            return -1;
        }
    }
    return mediana(t);
}

} // namespace

int main()
{
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    std::vector<Chamada> chamadas;
    {
        // The office keeps an attachment of its own while it grows, so the
        // engine keeps the database open (and what it made ready) until the
        // restart.
        auto banco = srv.banco();
        trandor::test::Escritorio escritorio(*banco);
        escritorio.titulos(0, kPrimeiros);
        const std::string e = std::to_string(escritorio.empresa);
        const std::string rest = "/datasnap/rest/";
        const std::string ano = "/" + std::to_string(trandor::Date{2025, 1, 1}.serial()) + "/" +
                                std::to_string(trandor::Date{2025, 12, 31}.serial());
        const std::string nenhum = "/" + std::to_string(trandor::Date{2030, 1, 1}.serial()) + "/" +
                                   std::to_string(trandor::Date{2030, 1, 31}.serial());
        chamadas = {
            {"titles list", rest + "TfSMTitulosReceber/TitulosReceber/" + e + "/0/0"},
            {"titles list, a period of no title", rest + "TfSMTitulosReceber/TitulosReceber/" + e + nenhum},
            {"CT-e list", rest + "TfSMCTe/CTe/" + e + "/0/0/0"},
            {"Rel_Fin_TitulosReceber", rest + "TfSMTitulosReceber/Rel_Fin_TitulosReceber/" + e +
                                           "/0/0/0/0/0/0?a=[]&b=[]&c=[]"},
            {"Rel_Fin_Saldos", rest + "TfSMMovContabil/Rel_Fin_Saldos/" + e + ano + "?a=[]&b=[]&c=[]&d=[]"},
            {"Rel_Fin_LivroRazao", rest + "TfSMMovContabil/Rel_Fin_LivroRazao/" + e + ano + "?a=[]&b=[]"},
            {"Rel_Fin_Balancete", rest + "TfSMMovContabil/Rel_Fin_Balancete/" + e + ano + "/0/0?a=[]&b=[]"},
        };
        srv.inicia();
        for (auto& c : chamadas)
            if (mede(srv, c.caminho) < 0)
                return 1;
        escritorio.titulos(kPrimeiros, kTitulos);
        escritorio.lancamentos(kLancamentos);
        escritorio.conhecimentos(0, kCTe);
        for (auto& c : chamadas)
            if ((c.antes = mede(srv, c.caminho)) < 0)
                return 1;
    }
    // The restart: with no attachment left the engine closes the database.
    srv.para();
    srv.inicia();
    for (auto& c : chamadas)
        if ((c.depois = mede(srv, c.caminho)) < 0)
            return 1;

    using namespace trandor::bench;
    std::printf("bench_reinicio (127.0.0.1, %d titles (a fifth payable), %d entries, %d CT-e, median of %d)\n",
                kTitulos, kLancamentos, kCTe, kRodadas);
    for (const auto& c : chamadas)
        std::printf("  %-36s before %.4f s, after the restart %.4f s, ratio %.2f\n", c.nome.c_str(), c.antes, c.depois,
                    c.depois / c.antes);
    const Chamada& lista = chamadas.front();
    Objetivo("titles list before the restart", lista.antes, "s", Meta::NoMaximo, 1);
    Objetivo("titles list after the restart", lista.depois, "s", Meta::NoMaximo, 1);
    Objetivo("titles list after / before the restart", lista.depois / lista.antes, "", Meta::NoMaximo, 1.5);
    for (size_t i = 1; i < chamadas.size(); ++i) {
        Figura(chamadas[i].nome + " after the restart", chamadas[i].depois, "s");
        Figura(chamadas[i].nome + " after / before the restart", chamadas[i].depois / chamadas[i].antes, "");
    }
    return 0;
}
