// bench_lista_cte: opening the CT-e list screen of a company with 50,000
// CT-e (half of them authorised, with their parties and places), against the
// real server: the time until the first screenful shows (the list query over
// REST, the grid's column set with its status colours, first paint), the
// time until the whole list is in the grid, the longest the screen does not
// answer meanwhile, and the memory the open screen holds then (resident set
// growth); median of several openings. The goal: the first screenful in
// under a second. BENCH_QUICK: 1,000 CT-e.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForListCTe.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ScriptRunner.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace trandor::client;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

constexpr double kMetaPrimeiraTelaMs = 1000;
const int kTotal = trandor::bench::Tamanho(50000, 1000);

using Relogio = std::chrono::steady_clock;

double ms(Relogio::time_point de, Relogio::time_point ate)
{
    return std::chrono::duration<double, std::milli>(ate - de).count();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double residenteMB()
{
    std::ifstream f("/proc/self/statm");
    long total = 0, residente = 0;
    f >> total >> residente;
    return residente * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int64_t escalar(Transaction& tx, const std::string& sql)
{
    Value v = Query(tx, sql).scalar();
    auto n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

// The company's CT-e with their sender, receiver, taker and places, every
// second one with an authorised number (written by the database itself).
void semeia(trandor::test::ServidorTeste& srv, int64_t empresa, int total)
{
    auto b = srv.banco();
    Transaction tx(*b);
    const std::string emp = std::to_string(empresa);
    for (const char* nome : {"Remetente Industrial Ltda", "Destinatario Comercial SA", "Tomador Atacadista Ltda"})
        Query(tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, NOME, TIPO_PESSOA) VALUES (0, " + emp + ", '" +
                      nome + "', 'J')")
            .execute();
    const int64_t cliente = escalar(tx, "SELECT MIN(CLIENTES_ID) FROM CLIENTES WHERE EMPRESAS_ID = " + emp);
    const int64_t municipio = escalar(tx, "SELECT MIN(MUNICIPIOS_ID) FROM MUNICIPIOS");
    const std::string c = std::to_string(cliente), m = std::to_string(municipio);
    platform::firebird::runScript(
        tx, "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE ID INTEGER; BEGIN"
            " WHILE (I < " + std::to_string(total) + ") DO BEGIN I = I + 1;"
            " INSERT INTO CONHECIMENTO (CONHECIMENTO_ID, EMP_EMITENTE_ID, SERIE, VAL_TOTPREST, VAL_RECEB, VAL_CARGA,"
            " PROD_PRED, CLI_REMETENTE_ID, CLI_DESTINATARIO_ID, CLI_TOMADOR_ID, MUNICIPIOS_ID_ORIGEM,"
            " MUNICIPIOS_ID_DESTINO) VALUES (0, " + emp + ", '1', 1500, 1500, 25000, 'Pecas automotivas', " + c +
            ", " + c + " + 1, " + c + " + 2, " + m + ", " + m + " + 1) RETURNING CONHECIMENTO_ID INTO :ID;"
            " IF (MOD(I, 2) = 0) THEN INSERT INTO CONHECIMENTO_NUM (CONHECIMENTO_NUM_ID, EMPRESAS_ID,"
            " CONHECIMENTO_ID, NUMERO, C_STATUS, STATUS, DATA_EMISSAO) VALUES (0, " + emp + ", :ID, :I, 'A',"
            " 'Autorizado o uso do CT-e', CURRENT_DATE); END END^\nSET TERM ; ^\n");
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication app(qargc, argv);
    (void)argc;
    const int total = kTotal;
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
    semeia(srv, empresa, total);
    TfDmCTe dm;
    const int rodadas = trandor::bench::Tamanho(5, 2);
    std::vector<double> primeira, completa, pausas;
    double memoria = 0;
    for (int r = 0; r < rodadas; ++r) {
        const double antes = residenteMB();
        const auto t0 = Relogio::now();
        auto* f = new TfForListCTe(&dm);
        f->resize(1200, 650);
        f->show();
        QApplication::processEvents();
        QTableView* grade = f->fFrDbGrid->GridDBView->tabela();
        if (grade->model()->rowCount() == 0) {
            std::printf("a lista abriu sem linhas\n");
            return 1;
        }
        const auto t1 = Relogio::now();
        // The longest the screen does not answer while the rest loads (one
        // round of its event loop).
        double pausa = 0;
        while (!f->ListaCompleta() || dm.FDMemTableDados->recordCount() != total) {
            if (ms(t1, Relogio::now()) > 120000) {
                std::printf("lista incompleta: %d de %d\n", dm.FDMemTableDados->recordCount(), total);
                return 1;
            }
            const auto antesDaVolta = Relogio::now();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            pausa = std::max(pausa, ms(antesDaVolta, Relogio::now()));
        }
        pausas.push_back(pausa);
        QApplication::processEvents();
        const auto t2 = Relogio::now();
        if (grade->model()->rowCount() != total) {
            std::printf("a grade mostra %d de %d\n", grade->model()->rowCount(), total);
            return 1;
        }
        primeira.push_back(ms(t0, t1));
        completa.push_back(ms(t0, t2));
        memoria = std::max(memoria, residenteMB() - antes);
        LiberaForm(f);
    }
    std::printf("lista de CT-e, %d CT-e: primeira tela em %.1f ms (meta: menos de %.0f ms), lista completa em %.1f ms,"
                " maior pausa da tela enquanto carrega %.1f ms (medianas de %d aberturas), memória da tela aberta"
                " %.1f MB\n",
                total, mediana(primeira), kMetaPrimeiraTelaMs, mediana(completa), mediana(pausas), rodadas, memoria);
    const std::string n = std::to_string(total) + " CT-e";
    trandor::bench::Objetivo("CT-e list screen, first screenful shown, " + n, mediana(primeira), "ms",
                             trandor::bench::Meta::NoMaximo, kMetaPrimeiraTelaMs);
    trandor::bench::Figura("CT-e list screen, whole list in the grid, " + n, mediana(completa), "ms");
    trandor::bench::Figura("CT-e list screen, longest pause while the rest loads, " + n, mediana(pausas), "ms");
    trandor::bench::Figura("CT-e list screen, memory it holds, " + n, memoria, "MB");
    return 0;
}
