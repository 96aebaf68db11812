// bench_importacao: the server's memory and its answers while CT-e of about
// 7.5 MB each (an authorised CT-e with some 100,000 NF-e keys) are imported,
// sent as the client sends them (the upload form, POST
// "ImportaCTe_ArquivoXML") by curl processes on 127.0.0.1, so the senders'
// memory is not counted.
//  (a) One import at a time, three of them: the resident memory's rise
//      above before at its highest (sampled every 2 ms) over the document's
//      XML size (goal: at most 8, the median), and the time of one import.
//  (b) 12 at once, three rounds, each round with documents of its own, each
//      sender doing as the client does: a 503 "Servidor ocupado" is waited
//      out (two seconds) and the document sent again. How many were imported
//      (goal: all 12), how many busy answers came (a figure: the server
//      queues a caller for its wait, then answers busy), the time of the
//      round, the peak above before over the documents in flight (goal:
//      under 4, the median) and a second after the round over the round's
//      documents. The documents in flight are those the server was taking
//      in at once: the most XML of the sends it accepted (a busy answer is
//      no document in flight) whose times overlapped, each send timed by
//      its sender.
//  (c) The lowest resident memory while the server idles for a minute,
//      against where it started (a figure).
// BENCH_QUICK: documents of about 150 KB, one of (a), one round of (b), two
// seconds idle. Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "bench/server/ApoioBench.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/support/server/ServidorTeste.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

using trandor::bench::mediana;
using trandor::bench::Meta;
using trandor::bench::Objetivo;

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

const std::size_t kTamanhoAlvo = trandor::bench::Tamanho<std::size_t>(7500u * 1024u, 150u * 1024u);
const int kSozinhos = trandor::bench::Tamanho(3, 1);
const int kRodadas = trandor::bench::Tamanho(3, 1);
constexpr int kEmVoo = 12;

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

// The resident memory around a shell command: before, at its highest, and
// a second after; and what the command wrote.
struct Medida {
    long antes = 0, pico = 0, depois = 0;
    double segundos = 0;
    std::string saida;
};

Medida mede(const std::string& comandos)
{
    Medida m;
    ::malloc_trim(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    m.antes = rssKb();
    std::atomic<bool> fim{false};
    std::atomic<long> pico{m.antes};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto t0 = std::chrono::steady_clock::now();
    m.saida = executa(comandos);
    m.segundos = trandor::bench::segundos(t0);
    fim = true;
    amostra.join();
    m.pico = pico;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    m.depois = rssKb();
    return m;
}

int conta(const std::string& texto, const std::string& o_que)
{
    int n = 0;
    for (std::size_t p = 0; (p = texto.find(o_que, p)) != std::string::npos; p += o_que.size())
        ++n;
    return n;
}

// The most XML (MB) of the sends the server accepted that were under way at
// once, from the senders' "voo <document> <start> <end>" lines (the last
// send of each document, the one that was not answered busy).
double EmVoo(const std::string& saida, const std::vector<double>& mbs)
{
    std::vector<std::pair<double, double>> eventos;   // time, MB entering (+) or leaving (-)
    std::istringstream linhas(saida);
    std::string linha;
    while (std::getline(linhas, linha)) {
        std::istringstream l(linha);
        std::string voo;
        std::size_t documento = 0;
        double inicio = 0, fim = 0;
        if (!(l >> voo >> documento >> inicio >> fim) || voo != "voo" || documento >= mbs.size() || fim < inicio)
            continue;
        eventos.emplace_back(inicio, mbs[documento]);
        eventos.emplace_back(fim, -mbs[documento]);
    }
    // At one instant a send that ends goes before one that starts.
    std::sort(eventos.begin(), eventos.end());
    double agora = 0, maior = 0;
    for (const auto& [t, mb] : eventos) {
        agora += mb;
        maior = std::max(maior, agora);
    }
    return maior;
}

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
    std::printf("bench_importacao (CT-e of about %.2f MB each, upload form, curl on 127.0.0.1)\n",
                kTamanhoAlvo / 1048576.0);
    // The documents of each measure are written just before it (so that
    // no more than a round's files sit on disk), and what making them took
    // goes back to the system before anything is measured.
    struct Lote {
        double mb = 0;
        std::vector<double> mbs;   // each document's XML
        std::string comandos;
        std::vector<std::filesystem::path> arquivos;
    };
    int numero = 1;
    auto lote = [&](int documentos) {
        Lote l;
        for (int i = 0; i < documentos; ++i, ++numero) {
            const std::string xml = CTeGrande(numero);
            l.mb += xml.size() / 1048576.0;
            l.mbs.push_back(xml.size() / 1048576.0);
            const auto arq = pasta / ("cte-" + std::to_string(numero) + ".json");
            std::ofstream(arq, std::ios::binary) << Upload(xml, "cte-" + std::to_string(numero) + ".xml");
            l.arquivos.push_back(arq);
            const std::string curl = "curl -s -w ' %{http_code}' -m 300 -u '" + srv.opcoes().usuario + ":" +
                                     srv.opcoes().senha + "' -H 'Content-Type: application/json' --data-binary @'" +
                                     arq.string() + "' 'http://127.0.0.1:" + std::to_string(srv.porta()) +
                                     "/datasnap/rest/TfSMCTe/%22ImportaCTe_ArquivoXML%22/" +
                                     std::to_string(empresa) + "'";
            // Busy: said, waited out and sent again, for up to ten minutes.
            // The last send is timed: "voo <document> <start> <end>".
            l.comandos += "( for i in $(seq 300); do t0=$(date +%s.%N); r=$(" + curl +
                          "); t1=$(date +%s.%N); case \"$r\" in *' 503') echo ocupado; sleep 2;; *) break;; esac;"
                          " done; echo \"$r\"; echo \"voo " +
                          std::to_string(i) + " $t0 $t1\" ) & ";
        }
        l.comandos += "wait";
        return l;
    };
    auto apaga = [](const Lote& l) {
        for (const auto& a : l.arquivos)
            std::filesystem::remove(a);
    };
    ::malloc_trim(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long inicio = rssKb();

    // (a) one at a time
    std::vector<Lote> sozinhos, rodadas;
    std::vector<double> picos, tempos;
    bool falhou = false;
    for (int i = 0; i < kSozinhos; ++i) {
        sozinhos.push_back(lote(1));
        const Medida m = mede(sozinhos[static_cast<std::size_t>(i)].comandos);
        apaga(sozinhos[static_cast<std::size_t>(i)]);
        const bool importado = conta(m.saida, "{\"result\":[true]} 200") == 1;
        falhou = falhou || !importado;
        const double pico = (m.pico - m.antes) / 1024.0 / sozinhos[static_cast<std::size_t>(i)].mb;
        std::printf("  alone, import %d: %.1f MB of XML; resident before %ld KB, peak %ld KB, after %ld KB;"
                    " peak above before / XML %.2f; %.1f s; %s\n",
                    i + 1, sozinhos[static_cast<std::size_t>(i)].mb, m.antes, m.pico, m.depois, pico, m.segundos,
                    importado ? "imported" : ("NOT imported:" + m.saida.substr(0, 300)).c_str());
        picos.push_back(pico);
        tempos.push_back(m.segundos);
    }
    Objetivo("one import, peak above before / its XML (median)", mediana(picos), "", Meta::NoMaximo,
             8);
    trandor::bench::Figura("one import of " + std::to_string(static_cast<int>(kTamanhoAlvo / 1024)) + " KB (median)",
                           mediana(tempos), "s");

    // (b) 12 at once
    std::vector<double> picosRodada, depoisRodada, temposRodada, emVooRodada;
    int importados = kEmVoo, ocupados = 0;
    for (int i = 0; i < kRodadas; ++i) {
        rodadas.push_back(lote(kEmVoo));
        const Medida m = mede(rodadas[static_cast<std::size_t>(i)].comandos);
        apaga(rodadas[static_cast<std::size_t>(i)]);
        const int aceitos = conta(m.saida, "{\"result\":[true]} 200"), recusas = conta(m.saida, "ocupado");
        importados = std::min(importados, aceitos);
        ocupados = std::max(ocupados, recusas);
        const Lote& r = rodadas[static_cast<std::size_t>(i)];
        const double emVoo = EmVoo(m.saida, r.mbs);
        if (emVoo <= 0) {
            std::fprintf(stderr, "bench_importacao: the senders did not time their sends\n");
            return 1;
        }
        const double pico = (m.pico - m.antes) / 1024.0 / emVoo;
        const double depois = (m.depois - m.antes) / 1024.0 / r.mb;
        std::printf("  %d at once, round %d: %.1f MB sent, at most %.1f MB in flight at once; resident before %ld KB,"
                    " peak %ld KB, after %ld KB; imported: %d, answered 503: %d; %.1f s\n",
                    kEmVoo, i + 1, r.mb, emVoo, m.antes, m.pico, m.depois, aceitos, recusas, m.segundos);
        emVooRodada.push_back(emVoo / (r.mb / kEmVoo));
        picosRodada.push_back(pico);
        depoisRodada.push_back(depois);
        temposRodada.push_back(m.segundos);
    }
    Objetivo("12 at once, imported (fewest of the rounds)", importados, "", Meta::NoMinimo, kEmVoo);
    trandor::bench::Figura("12 at once, busy answers waited out and sent again (most of the rounds)", ocupados, "");
    trandor::bench::Figura("12 at once, until the last was imported (median)", mediana(temposRodada), "s");
    Objetivo("12 at once, peak above before / documents in flight (median)", mediana(picosRodada), "",
             Meta::NoMaximo, 4);
    trandor::bench::Figura("12 at once, documents in flight at once (median)", mediana(emVooRodada), "");
    trandor::bench::Figura("12 at once, a second after above before / documents of the round (median)",
                           mediana(depoisRodada), "");

    // (c) Idle again: the server gives back what the busy time took
    // (attachments idle for half a minute closed, freed memory returned).
    long ocioso = rssKb();
    const int quartos = trandor::bench::Tamanho(240, 8);
    for (int i = 0; i < quartos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ocioso = std::min(ocioso, rssKb());
    }
    std::printf("  idle, lowest within %d s after the last round: resident %ld KB, start %ld KB\n", quartos / 4,
                ocioso, inicio);
    trandor::bench::Figura("idle after the rounds, lowest above the start / documents of one round",
                           (ocioso - inicio) / 1024.0 / rodadas.front().mb, "");
    return falhou ? 1 : 0;
}
