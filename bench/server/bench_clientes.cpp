// bench_clientes: the clients list of one company with 10,000 clients, each
// with its principal address (48 columns), served over REST
// (TfSMClientes/Clientes) on 127.0.0.1; median of several runs, against the
// same statement with the same values alone on the engine: isql-fb fetching
// the rows into /dev/null, less isql-fb's own start (the same program run on
// a one-row statement of the same database), the floor. Goal: the list takes
// at most half of that floor.
// BENCH_QUICK: 500 clients, three runs.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "platform/firebird/Query.h"
#include "server/services/uSMClientes.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const int kClientes = trandor::bench::Tamanho(10000, 500);
const int kRodadas = trandor::bench::Tamanho(7, 3);

// The list's statement as the server runs it, each parameter written as its
// value; empty when it names a parameter not given here.
std::string comValores(const std::string& sql, const std::map<std::string, int64_t>& valores)
{
    const auto p = platform::firebird::parseParameters(sql);
    std::string r;
    std::size_t n = 0;
    for (char c : p.sql) {
        if (c != '?') {
            r += c;
            continue;
        }
        if (n >= p.occurrences.size() || !valores.count(p.occurrences[n]))
            return {};
        r += std::to_string(valores.at(p.occurrences[n++]));
    }
    return n == p.occurrences.size() ? r : std::string();
}

} // namespace

int main()
{
    if (std::system("command -v isql-fb > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench_clientes: isql-fb é necessário\n");
        return 1;
    }
    trandor::test::ServidorTeste::Opcoes o;
    o.iniciar = false;
    trandor::test::ServidorTeste srv(o);
    const int64_t empresa = trandor::bench::insereClientes(srv, kClientes).first;

    // The engine alone, before the server holds the database.
    const auto& decl = trandor::server::TfSMClientes::DeclaracaoClientes();
    const std::string id = "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = ";
    const std::string sql = comValores(
        decl.sqlLista + (decl.ordem.empty() ? "" : " ORDER BY " + decl.ordem),
        {{"EMPRESAS_ID", empresa},
         {"TIPO_ENDERECO_ID", std::stoll(srv.sql(id + "'Tipo_Endereco' AND CAPTION = 'Principal'"))},
         {"TIPOCADASTRO_ID", std::stoll(srv.sql(id + "'TipoCadastro_Cliente' AND CAPTION = 'Cliente'"))}});
    if (sql.empty()) {
        std::fprintf(stderr, "bench_clientes: the list's statement has a parameter this benchmark does not know\n");
        return 1;
    }
    const double motor = trandor::bench::isql(srv, "clientes.sql", sql + ";\n", kRodadas);
    // isql-fb's own start: attaching, reading the script, one row.
    const double partida = trandor::bench::isql(srv, "partida.sql", "SELECT 1 FROM RDB$DATABASE;\n", kRodadas);
    if (motor < 0 || partida < 0) {
        std::fprintf(stderr, "bench_clientes: isql-fb falhou\n");
        return 1;
    }

    srv.inicia();
    const std::string caminho = "/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(empresa);
    std::vector<double> tempos;
    size_t bytes = 0;
    for (int r = 0; r < kRodadas; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        auto res = srv.get(caminho);
        auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200 || res->body.find("Cliente " + std::to_string(kClientes)) == std::string::npos) {
            std::fprintf(stderr, "bench_clientes: the list failed\n");
            return 1;
        }
        bytes = res->body.size();
        tempos.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    const double lista = trandor::bench::mediana(tempos);
    std::printf("bench_clientes (127.0.0.1)\n");
    std::printf("  clients list, %d clients with their principal address: %.3f s median of %d (%zu bytes)\n",
                kClientes, lista, kRodadas, bytes);
    std::printf("  the same statement alone on the engine (isql-fb to /dev/null): %.3f s median of %d\n", motor,
                kRodadas);
    std::printf("  isql-fb's own start (a one-row statement): %.3f s median of %d\n", partida, kRodadas);
    // A quick run's few rows may take isql-fb no longer than its start on a
    // loaded machine: its figures are not judged, the whole run is the floor.
    double piso = motor - partida;
    if (piso <= 0 && trandor::bench::Rapido())
        piso = motor;
    if (piso <= 0) {
        std::fprintf(stderr, "bench_clientes: isql-fb took no longer on the list than on one row\n");
        return 1;
    }
    const std::string n = std::to_string(kClientes) + " clients";
    trandor::bench::Figura("clients list over REST, " + n, lista * 1e3, "ms");
    trandor::bench::Figura("the same statement on isql-fb, " + n, motor * 1e3, "ms");
    trandor::bench::Figura("isql-fb's own start", partida * 1e3, "ms");
    trandor::bench::Objetivo("clients list over REST / isql-fb less its start", lista / piso, "",
                             trandor::bench::Meta::NoMaximo, 0.5);
    return 0;
}
