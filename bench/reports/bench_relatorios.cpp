// The general ledger report of about 1,000 pages: the server's answer (60
// accounts of 540 entries) given the balances in money and loaded into the
// screen's table, the layout prepared and written to PDF. Reports pages per
// second and the peak resident memory of the process.
#include "client/reports/uForRelFin.h"
#include "client/reports/uRelLivroRazao.h"
#include "client/shell/uGlobais.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace trandor::client;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kContas = 60, kLancamentos = 540;

Json Livro()
{
    Json livro = Json::array();
    char valor[32];
    for (int c = 1; c <= kContas; ++c)
        for (int l = 0; l < kLancamentos; ++l) {
            std::snprintf(valor, sizeof valor, "%d,%02d", 10 + (l * 37) % 5000, l % 100);
            const bool debito = (l + c) % 3 != 0;
            livro.push_back(Json{{"PLANO_CONTAS_ID", c},
                                 {"PLANO_CONTAS_TXT_REDUZIDO", std::to_string(100 + c)},
                                 {"PLANO_CONTAS_TXT_ESTRUTURAM", "1.01." + std::to_string(100 + c)},
                                 {"PLANO_CONTAS_TXT_DESCRICAO", "Conta de movimento número " + std::to_string(c)},
                                 {"DATA_LAN", "15/01/2027"},
                                 {"HIST_VAR", "Lançamento de frete nº " + std::to_string(l) + " – São José dos Campos"},
                                 {"VAL_DEB", debito ? valor : "0,00"},
                                 {"VAL_CRED", debito ? "0,00" : valor}});
        }
    return livro;
}

Json Saldos(const char* campo)
{
    Json r = Json::array();
    for (int c = 1; c <= kContas; ++c) r.push_back(Json{{"PLANO_CONTAS_ID", c}, {campo, "1.234,56"}});
    return r;
}

void BM_LivroRazao1000PaginasPdf(benchmark::State& state)
{
    QTemporaryDir home;
    ExeDiretorio = home.path().toStdString();
    DirReport = ExeDiretorio / "Report";
    const Json resposta = Livro();
    const Json debAnt = Saldos("SALDO_DEB"), credAnt = Saldos("SALDO_CRED"), deb = Saldos("SALDO_DEB"),
               cred = Saldos("SALDO_CRED");
    platform::report::PdfInfo info;
    info.title = "Relatório de Livro Razão";
    info.creator = "Trandor";
    int paginas = 0;
    for (auto _ : state) {
        TfForRelFin_LivroRazao f;
        f.setWindowTitle("Relatório de Livro Razão");
        Json livro = resposta;
        AplicaSaldosRazao(livro, debAnt, credAnt, deb, cred);
        CarregaTabela(*f.FDMemTableLivroRazao, livro, f.CamposMoeda);
        f.nbiExpandirClick();   // every entry printed
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        platform::report::exportPdf(f.Report->prepared(), out, info);
        paginas = f.Report->prepared().pageCount();
        benchmark::DoNotOptimize(out.data().size());
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["pages"] = paginas;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LivroRazao1000PaginasPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
