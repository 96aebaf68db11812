// Renders a 100-page report (5,000 rows) to PDF. Reports pages per second
// and the peak resident memory of the process (no goals of their own).
// BENCH_QUICK: 5 pages.
#include "bench/ObjetivosGoogle.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QBuffer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace platform::report;

namespace {

const int kLinhas = trandor::bench::Tamanho(5000, 250);

class Rows : public ReportDataSource {
public:
    explicit Rows(int n) : n_(n) {}
    int recordCount() override { return n_; }
    void setRecNo(int r) override { cur_ = r; }
    bool hasField(std::string_view f) override { return f == "CODIGO" || f == "NOME" || f == "CIDADE" || f == "VALOR"; }
    Value fieldValue(std::string_view f) override
    {
        if (f == "CODIGO") return int64_t(cur_);
        if (f == "NOME") return "Cliente de teste número " + std::to_string(cur_);
        if (f == "CIDADE") return std::string(cur_ % 3 ? "Campinas" : "Santos");
        return trandor::Currency::fromRaw(int64_t(cur_) * 12345);
    }

private:
    int n_, cur_ = 1;
};

// 277 mm of page area: 15 header + 6 column header + 8 footer leave 248 mm, 50 rows of 4.96 mm.
const char* kTemplate = R"({"page":{"size":"A4","margins":[10,10,10,10]},"bands":[
  {"type":"pageHeader","height":15,"objects":[{"name":"T","width":190,"height":8,"align":"center",
     "font":{"size":13,"bold":true},"text":"Relatório de Clientes"}]},
  {"type":"masterData","name":"M","dataset":"frDBDataset","height":4.96,
   "header":{"name":"H","height":6,"reprintOnNewPage":true,"objects":[
     {"name":"H1","width":25,"height":5,"font":{"bold":true},"text":"Código"},
     {"name":"H2","left":25,"width":90,"height":5,"font":{"bold":true},"text":"Nome"},
     {"name":"H3","left":115,"width":35,"height":5,"font":{"bold":true},"text":"Cidade"},
     {"name":"H4","left":150,"width":40,"height":5,"font":{"bold":true},"align":"right","text":"Valor"}]},
   "objects":[
     {"name":"C1","width":25,"height":4.5,"text":"[frDBDataset.\"CODIGO\"]"},
     {"name":"C2","left":25,"width":90,"height":4.5,"text":"[frDBDataset.\"NOME\"]"},
     {"name":"C3","left":115,"width":35,"height":4.5,"text":"[UpperCase(<frDBDataset.\"CIDADE\">)]"},
     {"name":"C4","left":150,"width":40,"height":4.5,"align":"right","format":"%2.2m","text":"[frDBDataset.\"VALOR\"]"}]},
  {"type":"pageFooter","height":8,"objects":[{"name":"P","left":100,"top":2,"width":90,"height":5,"align":"right",
     "text":"Pagina [PAGE#] de [TOTALPAGES#]"}]}]})";

void BM_Report100PagesToPdf(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        Report r;
        r.loadFromJson(kTemplate);
        r.setDataSource("frDBDataset", std::make_shared<Rows>(kLinhas));
        r.prepare();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        exportPdf(r.prepared(), out, {"Relatório de Clientes", "Trandor"});
        pages = r.prepared().pageCount();
        benchmark::DoNotOptimize(out.data().size());
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Report100PagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Report100PagesPrepareOnly(benchmark::State& state)
{
    for (auto _ : state) {
        Report r;
        r.loadFromJson(kTemplate);
        r.setDataSource("frDBDataset", std::make_shared<Rows>(kLinhas));
        r.prepare();
        benchmark::DoNotOptimize(r.prepared().pageCount());
    }
}
BENCHMARK(BM_Report100PagesPrepareOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        Figura("report to PDF", m.Contador("BM_Report100PagesToPdf", "pages_per_second"), "pages/s");
        Figura("report to PDF, peak resident", m.Contador("BM_Report100PagesToPdf", "peak_rss_MB"), "MB");
        Figura("report prepared only", m.Segundos("BM_Report100PagesPrepareOnly") * 1e3, "ms");
    });
}
