// bench_lista_cte: opening the CT-e list screen (list query over REST into
// the list table, the grid's column set with its status colours, first
// paint) of a company with 50,000 CT-e, half of them authorised; median of
// several openings and the memory the open screen holds (resident set
// growth); no goals of their own. BENCH_QUICK: 1,000 CT-e.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForListCTe.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace trandor::client;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

// Seeds one company straight into the database, then opens and releases the list form several
// times over a single data module, reading the clock and the resident memory around each opening.
// The company must be committed and made current, and the client pointed at the server, before the
// first form is created. This total drives both the seeding and the check that each opening loaded
// the whole list.
const int kTotal = trandor::bench::Tamanho(50000, 1000);

// Sorts its own copy, so the caller's order is kept. An even count gives the upper middle value:
// of the 2 openings of a quick run, the slower. The vector must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The second number of statm is the resident set in pages: 51,200 pages of 4,096 bytes give 200
// MB.
double residenteMB()
{
    std::ifstream f("/proc/self/statm");
    long total = 0, residente = 0;
    f >> total >> residente;
    return residente * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The company's CT-e, every second one with an authorised number.
void semeia(trandor::test::ServidorTeste& srv, int64_t empresa)
{
    auto b = srv.banco();
    Transaction tx(*b);
    Query c(tx, "INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID, SERIE, VAL_TOTPREST, VAL_RECEB)"
                " VALUES (0, :EMP, '1', 1500, 1500) RETURNING CONHECIMENTO_ID");
    Query n(tx, "INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID, CONHECIMENTO_ID, NUMERO, C_STATUS,"
                " STATUS) VALUES (0, :EMP, :CTE, :N, 'A', 'Emitido')");
    for (int i = 1; i <= kTotal; ++i) {
        c.set("EMP", Value{empresa});
        c.execute();
        // Even numbers only: with 1,000 CT-e, 500 get a number, from 2 to 1000. The id must be
        // read before the next execute of the first insert replaces it.
        if (i % 2 == 0) {
            n.set("EMP", Value{empresa});
            n.set("CTE", c.returnedValue("CONHECIMENTO_ID"));
            n.set("N", Value{int64_t{i}});
            n.execute();
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is constructed, so this has to come first; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Hides the other arguments from Qt. QApplication keeps a reference to this variable, so it
    // must live as long as the application.
    int qargc = 1;
    QApplication app(qargc, argv);
    (void)argc;
    trandor::test::ServidorTeste srv;
    trandor::test::TempDir home("trandor-bench-lista-cte");
    InicializaDiretorios(home.path());
    trandor::client::teste::ApontaClienteAo(srv);
    int64_t empresa = 0;
    {
        auto b = srv.banco();
        Transaction tx(*b);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        emp.execute();
        empresa = std::get<int64_t>(emp.returnedValue("EMPRESAS_ID"));
        tx.commit();
    }
    EmpresaId = static_cast<int>(empresa);
    semeia(srv, empresa);
    TfDmCTe dm;
    const int rodadas = trandor::bench::Tamanho(5, 2);
    std::vector<double> tempos;
    double memoria = 0;
    for (int r = 0; r < rodadas; ++r) {
        const double antes = residenteMB();
        const auto t0 = std::chrono::steady_clock::now();
        auto* f = new TfForListCTe(&dm);
        f->resize(1200, 650);
        f->show();
        // Handles the pending show and paint events, so that the first paint falls inside the
        // measured time.
        QApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        tempos.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // Keeps the highest growth, since a later opening may reuse memory freed by an earlier one
        // and appear to cost less.
        memoria = std::max(memoria, residenteMB() - antes);
        // Checked after both readings, so it adds nothing to them. The full total is expected, so
        // CT-e without a number must be listed too.
        if (dm.FDMemTableDados->recordCount() != kTotal) {
            std::printf("lista incompleta: %d de %d\n", dm.FDMemTableDados->recordCount(), kTotal);
            return 1;
        }
        LiberaForm(f);
    }
    std::printf("lista de CT-e, %d CT-e: abertura mediana %.1f ms (%d aberturas), memória da tela aberta %.1f MB\n",
                kTotal, mediana(tempos), rodadas, memoria);
    const std::string n = std::to_string(kTotal) + " CT-e";
    trandor::bench::Figura("CT-e list screen opened, " + n, mediana(tempos), "ms");
    trandor::bench::Figura("CT-e list screen, memory it holds, " + n, memoria, "MB");
    return 0;
}
