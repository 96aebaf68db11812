// DACTE prints of 100 road CT-e: one PDF file per CT-e (PDFs per second),
// and the 100 DACTE in one prepared report written to a stream. Reports the
// peak resident memory of the process (no goals of their own).
// BENCH_QUICK: 5 CT-e.
#include "bench/ObjetivosGoogle.h"
#include "tests/fiscal/print/ImpressaoTeste.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include <sys/resource.h>

using namespace impressao_teste;

namespace {

// Each benchmark fills its own batch of CT-e before its loop, so only the printing is timed, or
// only the filling of the report's data in the last one. That last one shows how much of the other
// two goes into the data rather than into layout and PDF. The results travel as counters, which
// main reads by name.
const int kDocumentos = trandor::bench::Tamanho(100, 5);

struct Lote {
    TFiscCTe componente;
    Lote()
    {
        for (int i = 0; i < kDocumentos; ++i) NovoConhecimento(componente, 1000 + i);
    }
    const TCTe& Item(int i) const { return componente.Conhecimentos().Items(i)->CTe(); }
};

// Linux gives ru_maxrss in kilobytes, hence the division. It is the highest point of the whole
// process and never falls, so a benchmark's value also covers those that ran before it.
void PicoMemoria(benchmark::State& state)
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void BM_DACTE100PdfFiles(benchmark::State& state)
{
    Lote lote;
    const auto pasta = std::filesystem::temp_directory_path() / "trandor-bench-dacte";
    TFiscCTeDACTEFR p;
    p.FastFile = Modelo("DACTE_RETRATO.json");
    p.SetFiscCTE(&lote.componente);
    p.SetPathPDF(pasta.string());
    for (auto _ : state)
        for (int i = 0; i < kDocumentos; ++i) p.ImprimirDACTePDF(&lote.Item(i));
    // After the loop, so deleting the files is not timed.
    std::filesystem::remove_all(pasta);
    // The library divides a kIsRate counter by the elapsed time, which UseRealTime makes
    // wall-clock time: 3 iterations of 100 documents in 60 s give 5 per second.
    state.counters["pdfs_per_second"] =
        benchmark::Counter(double(kDocumentos) * double(state.iterations()), benchmark::Counter::kIsRate);
    PicoMemoria(state);
}
BENCHMARK(BM_DACTE100PdfFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DACTE100InOneReportToStream(benchmark::State& state)
{
    Lote lote;
    TFiscCTeDACTEFR p;
    p.FastFile = Modelo("DACTE_RETRATO.json");
    p.SetFiscCTE(&lote.componente);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new stream for each iteration; a reused one would gather the PDFs one after another
        // and inflate the size.
        std::ostringstream saida;
        p.ImprimirDACTePDF(saida);
        bytes = static_cast<qint64>(saida.str().size());
    }
    state.counters["documents_per_second"] =
        benchmark::Counter(double(kDocumentos) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] = double(bytes) / 1048576.0;
    PicoMemoria(state);
}
BENCHMARK(BM_DACTE100InOneReportToStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DACTEFillDatasetsOnly(benchmark::State& state)
{
    Lote lote;
    TDadosDACTE dados;
    for (auto _ : state)
        for (int i = 0; i < kDocumentos; ++i) dados.CarregaDados(lote.Item(i), {});
    state.counters["documents_per_second"] =
        benchmark::Counter(double(kDocumentos) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DACTEFillDatasetsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform chosen by the caller, and has to run before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes argc by reference and removes the options Qt knows, so the benchmark library gets only
    // the rest.
    QApplication app(argc, argv);
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        Figura("DACTE, one PDF file per CT-e", m.Contador("BM_DACTE100PdfFiles", "pdfs_per_second"), "PDF/s");
        Figura("DACTE of every CT-e in one report to a stream",
               m.Contador("BM_DACTE100InOneReportToStream", "documents_per_second"), "CT-e/s");
        Figura("DACTE datasets filled only", m.Contador("BM_DACTEFillDatasetsOnly", "documents_per_second"), "CT-e/s");
        // Taken from the second benchmark: in registration order it runs after the first, so its
        // peak covers both ways of printing.
        Figura("peak resident", m.Contador("BM_DACTE100InOneReportToStream", "peak_rss_MB"), "MB");
    });
}
