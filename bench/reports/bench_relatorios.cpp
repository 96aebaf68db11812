// The general ledger report of about 1,000 pages in the client, as the user
// gets it: the screen loads the server's five answers (60 accounts of 540
// entries, and the balances) over HTTP from a stand-in server in a process
// of its own, gives them their balances in money and loads them into its
// table, the report is prepared with every entry and written to a PDF file.
// Reports pages per second, the peak resident memory of the client (goal:
// under 128 MB), the memory the loaded screen holds, and how far above it the
// printing goes. The same with four times the entries (about 4,000 pages)
// shows the printing takes no more memory for more pages.
// BENCH_QUICK: 60 accounts of 20 entries, once each.
#include "bench/ObjetivosGoogle.h"
#include "client/reports/uForRelFin.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "platform/report/ReportOutput.h"
#include "platform/rest/HttpListener.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

using namespace trandor::client;
using Json = nlohmann::ordered_json;

namespace {

const int kContas = 60, kLancamentos = trandor::bench::Tamanho(540, 20);

// The ledger's answer with `vezes` times the entries of each account.
std::string Livro(int vezes)
{
    Json livro = Json::array();
    char valor[32];
    for (int c = 1; c <= kContas; ++c)
        for (int l = 0; l < kLancamentos * vezes; ++l) {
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
    return livro.dump(-1, ' ', true);   // ASCII, as the server writes
}

std::string Saldos(const char* campo)
{
    Json r = Json::array();
    for (int c = 1; c <= kContas; ++c) r.push_back(Json{{"PLANO_CONTAS_ID", c}, {campo, "1.234,56"}});
    return r.dump(-1, ' ', true);
}

// The stand-in server, in a process of its own (its memory is not the
// client's): the five answers of the ledger screen, by method name.
struct Servidor {
    int porta = 0;
    pid_t pid = -1;
};

Servidor IniciaServidor(int vezes)
{
    int canal[2];
    if (::pipe(canal) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(canal[0]);
        const std::string livro = Livro(vezes), debAnt = Saldos("SALDO_DEB"), credAnt = Saldos("SALDO_CRED"),
                          deb = Saldos("SALDO_DEB"), cred = Saldos("SALDO_CRED");
        // The server's own listener, answering by method name.
        platform::rest::ListenerOptions o;
        o.host = "127.0.0.1";
        platform::rest::HttpListener s(o, [&](const platform::rest::HttpRequest& q, platform::rest::HttpResponse& r) {
            const std::string& p = q.path;
            const std::string m = p.substr(0, p.find('/', sizeof "/datasnap/rest/TfSMMovContabil/" - 1))
                                      .substr(sizeof "/datasnap/rest/TfSMMovContabil/" - 1);
            r.contentType = "application/json";
            r.body = m == "Rel_Fin_LivroRazao"                ? livro
                     : m == "Rel_Fin_LivroRazao_SaldoDebAnt"  ? debAnt
                     : m == "Rel_Fin_LivroRazao_SaldoCredAnt" ? credAnt
                     : m == "Rel_Fin_LivroRazao_SaldoDeb"     ? deb
                                                              : cred;
        });
        int porta = 0;
        try {
            porta = s.start();
        } catch (...) {
        }
        (void)!::write(canal[1], &porta, sizeof porta);
        ::close(canal[1]);
        for (;;) ::pause();   // ended by the benchmark
        ::_exit(0);
    }
    ::close(canal[1]);
    Servidor srv;
    srv.pid = pid;
    if (::read(canal[0], &srv.porta, sizeof srv.porta) != sizeof srv.porta) srv.porta = 0;
    ::close(canal[0]);
    return srv;
}

Servidor servidores[2];

long statusKb(const char* campo)
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind(campo, 0) == 0) return std::stol(l.substr(std::strlen(campo)));
    return 0;
}

void BM_LivroRazaoPdf(benchmark::State& state)
{
    const Servidor& srv = servidores[state.range(0) == 1 ? 0 : 1];
    if (srv.porta <= 0) {
        state.SkipWithError("o servidor de teste não iniciou");
        return;
    }
    QTemporaryDir home;
    ExeDiretorio = home.path().toStdString();
    DirReport = ExeDiretorio / "Report";
    URLServidor = "http://127.0.0.1:" + std::to_string(srv.porta) + "/datasnap/rest/";
    RestUsuario = "bench";
    RestSenha = "bench";
    const auto pdf = ExeDiretorio / "Livro Razão.pdf";
    platform::report::PdfInfo info;
    info.title = "Relatório de Livro Razão";
    info.creator = "Trandor";
    int paginas = 0;
    long carregadoKb = 0, impressaoKb = 0;
    for (auto _ : state) {
        TfForRelFin_LivroRazao f;
        f.setWindowTitle("Relatório de Livro Razão");
        f.nbiAtualizarClick();   // the server's answers into the screen's table, and the report shown
        carregadoKb = statusKb("VmRSS:");
        // From here the highest memory of the printing alone.
        std::ofstream("/proc/self/clear_refs") << "5";
        f.nbiExpandirClick();    // every entry printed
        platform::report::exportPdf(f.Report->prepared(), pdf, info);
        impressaoKb = statusKb("VmHWM:");
        paginas = f.Report->prepared().pageCount();
        benchmark::DoNotOptimize(paginas);
        if (const char* dir = std::getenv("TRANDOR_RELATORIOS"))   // for review
            std::filesystem::copy_file(pdf, std::filesystem::path(dir) / ("LivroRazao_" + std::to_string(paginas) + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["pages"] = paginas;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(paginas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
    state.counters["loaded_MB"] = double(carregadoKb) / 1024.0;
    state.counters["printing_above_loaded_MB"] = double(impressaoKb - carregadoKb) / 1024.0;
}
// 1,015 pages first: the peak of the process is its own.
BENCHMARK(BM_LivroRazaoPdf)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(trandor::bench::Tamanho(2, 1));
BENCHMARK(BM_LivroRazaoPdf)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    MemoriaGrandeDevolvida();   // as the client program starts
    // The stand-in servers start before anything else runs threads.
    servidores[0] = IniciaServidor(1);
    servidores[1] = IniciaServidor(4);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int rc = 0;
    {
        QApplication app(argc, argv);
        using namespace trandor::bench;
        rc = ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
            const Medida& mil = m["BM_LivroRazaoPdf/1"];
            const Medida& quatro = m["BM_LivroRazaoPdf/4"];
            auto c = [](const Medida& x, const char* n) {
                auto it = x.contadores.find(n);
                return it == x.contadores.end() ? 0.0 : it->second;
            };
            Figura("ledger of " + std::to_string(static_cast<int>(c(mil, "pages"))) + " pages to PDF",
                   c(mil, "pages_per_second"), "pages/s");
            Objetivo("ledger, peak resident of the client", c(mil, "peak_rss_MB"), "MB", Meta::NoMaximo, 128);
            Figura("ledger, the loaded screen", c(mil, "loaded_MB"), "MB");
            Figura("ledger, printing above the loaded screen", c(mil, "printing_above_loaded_MB"), "MB");
            Figura("ledger of " + std::to_string(static_cast<int>(c(quatro, "pages"))) +
                       " pages, printing above the loaded screen",
                   c(quatro, "printing_above_loaded_MB"), "MB");
        });
    }
    for (const auto& s : servidores)
        if (s.pid > 0) {
            ::kill(s.pid, SIGTERM);
            ::waitpid(s.pid, nullptr, 0);
        }
    return rc;
}
