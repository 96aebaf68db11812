// bench_importacao: the server's memory while CT-e of about 7.5 MB each are
// imported at once, sent as the client sends them (the upload form, POST
// "ImportaCTe_ArquivoXML") by curl processes on 127.0.0.1, so the senders'
// memory is not counted: 12 at once and 24 at once, three rounds each, each
// round with documents of its own. Resident memory is read before the round,
// at its highest during it (sampled every 2 ms) and a second after it, each
// as the rise above before over the size of the documents in flight (the XML
// texts), and the lowest while the server idles for a minute, against
// where it started. Goals: the peak under 4 times the documents in flight,
// and the idle memory back near its start. Figures are medians of the three
// rounds. Callers that found no room within the wait are answered 503.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/server/ApoioBench.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/support/server/ServidorTeste.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

using trandor::bench::mediana;

namespace {

long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmRSS:", 0) == 0)
            return std::stol(l.substr(6));
    return 0;
}

std::string executa(const std::string& cmd)
{
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

constexpr std::size_t kTamanhoAlvo = 7500u * 1024u;   // bytes of XML per CT-e

// An authorised CT-e of `numero` grown to about kTamanhoAlvo with NF-e.
std::string CTeGrande(int numero)
{
    const int nfes = static_cast<int>(kTamanhoAlvo / 76);   // each <infNFe> is 76 bytes
    const auto d = cte_teste::Assina(numero, [&](fisc::cte::TCTe& m) {
        for (int i = 0; i < nfes; ++i)
            m.infCTeNorm.infDoc.infNFe.New().chave = cte_teste::ChaveNFe(1000 + numero * 100000 + i);
    });
    return cte_teste::Processado(d);
}

// The upload form of the client: the bytes as decimal text, their count, the name.
std::string Upload(const std::string& xml, const std::string& nome)
{
    std::string bytes;
    bytes.reserve(xml.size() * 4);
    for (unsigned char c : xml) {
        if (!bytes.empty())
            bytes += ", ";
        bytes += std::to_string(c);
    }
    return "[\"" + bytes + "\"," + std::to_string(xml.size()) + ",\"" + nome + "\"]";
}

struct Rodada {
    double emVooMb = 0;        // XML of the documents in flight
    double pico = 0, depois = 0;   // rise above before / documents in flight
    int aceitos = 0, ocupados = 0;
};

} // namespace

int main()
{
    if (executa("command -v curl").empty()) {
        std::cerr << "bench_importacao: curl é necessário\n";
        return 1;
    }
    cte_teste::FusoDoEstado fuso;
    trandor::test::ServidorTeste srv;
    int64_t empresa = 0;
    {
        auto b = srv.banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO, CNPJ) VALUES"
                                        " (0, 'Bench', 1, '12345678000195') RETURNING EMPRESAS_ID");
        q.execute();
        empresa = std::get<int64_t>(q.returned().field(0).value());
        tx.commit();
    }
    const auto pasta = srv.home() / "bench-importacao";
    std::filesystem::create_directories(pasta);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("bench_importacao (CT-e of about %.1f MB each, upload form, curl on 127.0.0.1)\n",
                kTamanhoAlvo / 1048576.0);
    // Every document of every round is written first; what making them took
    // goes back to the system before anything is measured.
    struct Lote {
        int emVoo;
        double emVooMb = 0;
        std::string comandos;
    };
    std::vector<Lote> lotes;
    int numero = 1;
    for (int emVoo : {12, 24})
        for (int volta = 1; volta <= 3; ++volta) {
            Lote l{emVoo};
            for (int i = 0; i < emVoo; ++i, ++numero) {
                const std::string xml = CTeGrande(numero);
                l.emVooMb += xml.size() / 1048576.0;
                const auto arq = pasta / ("cte-" + std::to_string(numero) + ".json");
                std::ofstream(arq, std::ios::binary) << Upload(xml, "cte-" + std::to_string(numero) + ".xml");
                l.comandos += "curl -s -w ' %{http_code}\\n' -m 300 -u '" + srv.opcoes().usuario + ":" +
                              srv.opcoes().senha + "' -H 'Content-Type: application/json' --data-binary @'" +
                              arq.string() + "' 'http://127.0.0.1:" + std::to_string(srv.porta()) +
                              "/datasnap/rest/TfSMCTe/%22ImportaCTe_ArquivoXML%22/" + std::to_string(empresa) + "' & ";
            }
            l.comandos += "wait";
            lotes.push_back(std::move(l));
        }
    ::malloc_trim(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long inicio = rssKb();
    for (int emVoo : {12, 24}) {
        std::vector<Rodada> rodadas;
        int volta = 0;
        for (const Lote& l : lotes) {
            if (l.emVoo != emVoo)
                continue;
            ++volta;
            Rodada r;
            r.emVooMb = l.emVooMb;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long antes = rssKb();
            std::atomic<bool> fim{false};
            std::atomic<long> pico{antes};
            std::thread amostra([&] {
                while (!fim) {
                    pico = std::max(pico.load(), rssKb());
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            const std::string codigos = executa(l.comandos);
            fim = true;
            amostra.join();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long depois = rssKb();
            for (std::size_t p = 0; (p = codigos.find("[true]", p)) != std::string::npos; p += 6)
                ++r.aceitos;
            for (std::size_t p = 0; (p = codigos.find(" 503", p)) != std::string::npos; p += 4)
                ++r.ocupados;
            r.pico = (pico - antes) / 1024.0 / r.emVooMb;
            r.depois = (depois - antes) / 1024.0 / r.emVooMb;
            std::printf("  %d at once, round %d: %.1f MB in flight; resident before %ld KB, peak %ld KB, after %ld KB;"
                        " imported: %d, answered 503: %d\n",
                        emVoo, volta, r.emVooMb, antes, pico.load(), depois, r.aceitos, r.ocupados);
            rodadas.push_back(r);
        }
        std::vector<double> picos, depois;
        for (const auto& r : rodadas) {
            picos.push_back(r.pico);
            depois.push_back(r.depois);
        }
        const double p = mediana(picos), d = mediana(depois);
        std::printf("  %d at once (median of 3): peak above before / documents in flight %.2f (goal < 4: %s);"
                    " after above before / documents in flight %.2f\n",
                    emVoo, p, p < 4 ? "met" : "NOT met", d);
    }
    // Idle again: the server gives back what the busy time took (attachments
    // idle for half a minute closed, freed memory returned): the lowest
    // resident memory within a minute.
    long ocioso = rssKb();
    for (int i = 0; i < 240; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ocioso = std::min(ocioso, rssKb());
    }
    std::printf("  idle, lowest within a minute after the last round: resident %ld KB, start %ld KB; above start /"
                " documents of one round of 12 %.2f\n",
                ocioso, inicio, (ocioso - inicio) / 1024.0 / lotes.front().emVooMb);
    return 0;
}
