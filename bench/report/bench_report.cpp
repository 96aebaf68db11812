// bench_report: how fast and in how much memory the report engine prints.
//  - The DACTE of 200 road CT-e with the real template (DACTE_RETRATO.json:
//    the issuer's logo, the access key's Code 128 barcode, the QR code, some
//    three hundred texts a page) prepared as one report and written to a PDF
//    file by the printer's own PDF output (ImprimirDACTePDF, as the client
//    writes a DACTE: pages written while later ones are prepared), five
//    times (the median): pages per second (goal: at least 800) and the peak
//    resident memory of the process (goal: under 64 MB); the preparation
//    alone and the PDF of the prepared report alone, as figures.
//  - A list of 5,000 rows in 100 pages (four columns) prepared and written
//    to PDF the same way, as figures.
// BENCH_QUICK: 5 CT-e and 5 pages, one run each. TRANDOR_BENCH_PDF names a file the
// DACTE's PDF is left in, to look at.
#include "bench/ObjetivosGoogle.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "tests/fiscal/print/ImpressaoTeste.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace platform::report;
using namespace impressao_teste;

namespace {

const int kConhecimentos = trandor::bench::Tamanho(200, 5);
const int kLinhas = trandor::bench::Tamanho(5000, 250);
const int kRepeticoes = trandor::bench::Tamanho(5, 1);

double picoResidenteMB()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// The CT-e of the DACTE runs and the printer, with the issuer's logo.
struct Dactes {
    std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("trandor-bench-report-" + std::to_string(::getpid()));
    TFiscCTe componente;
    TFiscCTeDACTEFR impressora;
    Dactes()
    {
        for (int i = 0; i < kConhecimentos; ++i) NovoConhecimento(componente, 1000 + i);
        // A logo as an issuer sends it: a small coloured PNG.
        QImage logo(300, 300, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter p(&logo);
        p.setBrush(QColor(20, 80, 160));
        p.drawEllipse(20, 20, 260, 260);
        p.setPen(Qt::white);
        p.setFont(QFont("DejaVu Sans", 48, QFont::Bold));
        p.drawText(logo.rect(), Qt::AlignCenter, "TR");
        p.end();
        std::filesystem::create_directories(pasta);
        const auto arquivo = pasta / "logo.png";
        logo.save(QString::fromStdString(arquivo.string()));
        impressora.FastFile = Modelo("DACTE_RETRATO.json");
        impressora.Logo = arquivo.string();
        impressora.SetFiscCTE(&componente);
        impressora.SetPathPDF((pasta / "PDF").string());
    }
    ~Dactes()
    {
        std::error_code ec;
        std::filesystem::remove_all(pasta, ec);
    }
};

Dactes& dactes()
{
    static Dactes d;
    return d;
}

void BM_DACTEImpresso(benchmark::State& state)
{
    auto& d = dactes();
    int paginas = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        d.impressora.ImprimirDACTePDF();
        paginas = d.impressora.Report().prepared().pageCount();
        std::error_code ec;
        bytes = static_cast<qint64>(std::filesystem::file_size(d.impressora.ArquivoPDF(), ec));
        if (paginas == 0 || ec) {
            state.SkipWithError("the DACTE was not written");
            return;
        }
        // TRANDOR_BENCH_PDF: where to leave the print, to look at it.
        if (const char* arquivo = std::getenv("TRANDOR_BENCH_PDF"); arquivo && *arquivo)
            std::filesystem::copy_file(d.impressora.ArquivoPDF(), arquivo, std::filesystem::copy_options::overwrite_existing, ec);
    }
    state.counters["pages"] = paginas;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] = double(bytes) / 1048576.0;
    state.counters["peak_rss_MB"] = picoResidenteMB();
}
BENCHMARK(BM_DACTEImpresso)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepeticoes);

void BM_DACTEPreparado(benchmark::State& state)
{
    auto& d = dactes();
    for (auto _ : state)
        if (!d.impressora.PrepareReport()) {
            state.SkipWithError("the DACTE was not prepared");
            return;
        }
    state.counters["pages_per_second"] = benchmark::Counter(
        double(d.impressora.Report().prepared().pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DACTEPreparado)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepeticoes);

void BM_DACTEEmPdf(benchmark::State& state)
{
    auto& d = dactes();
    if (!d.impressora.PrepareReport()) {
        state.SkipWithError("the DACTE was not prepared");
        return;
    }
    const PreparedReport& preparado = d.impressora.Report().prepared();
    for (auto _ : state) {
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        exportPdf(preparado, saida, {"DACTE", "Trandor"});
        benchmark::DoNotOptimize(saida.data().size());
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(double(preparado.pageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DACTEEmPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepeticoes);

// ---- a list of many rows in few columns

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

void BM_ListaEmPdf(benchmark::State& state)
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
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListaEmPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepeticoes);

void BM_ListaPreparada(benchmark::State& state)
{
    for (auto _ : state) {
        Report r;
        r.loadFromJson(kTemplate);
        r.setDataSource("frDBDataset", std::make_shared<Rows>(kLinhas));
        r.prepare();
        benchmark::DoNotOptimize(r.prepared().pageCount());
    }
}
BENCHMARK(BM_ListaPreparada)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kRepeticoes);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        const std::string n = std::to_string(kConhecimentos) + " CT-e";
        Objetivo("DACTE of " + n + " in one report to PDF (median)",
                 m.Contador("BM_DACTEImpresso", "pages_per_second"), "pages/s", Meta::NoMinimo, 800);
        Objetivo("DACTE to PDF, peak resident", m.Contador("BM_DACTEImpresso", "peak_rss_MB"), "MB", Meta::NoMaximo, 64);
        Figura("DACTE prepared only (median)", m.Contador("BM_DACTEPreparado", "pages_per_second"), "pages/s");
        Figura("DACTE prepared, written to PDF only (median)", m.Contador("BM_DACTEEmPdf", "pages_per_second"),
               "pages/s");
        Figura("list of " + std::to_string(kLinhas) + " rows to PDF (median)",
               m.Contador("BM_ListaEmPdf", "pages_per_second"), "pages/s");
        Figura("list prepared only (median)", m.Segundos("BM_ListaPreparada") * 1e3, "ms");
    });
}
