// Signing and validating CT-e documents against the programs that do the same
// from the command line: `xmlsec1 --sign` then `xmllint --schema`, one pair
// of processes per document, is the floor of each iteration. Next to it, in
// the same iteration: one process of ours per document (loads the PKCS#12
// file and compiles the schema each time), and a program that signs many
// (the component's certificate and the compiled schema kept from document
// to document, each signed document written to its file). The "ratio"
// counter is ours over the floor; the goal for the program that signs many
// is <= 0.3. BENCH_QUICK: 2 iterations each.
#include "bench/ObjetivosGoogle.h"
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/cte/fdlCTeW.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/TestPki.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Relogio = std::chrono::steady_clock;

// Runs the program and waits for it; false when it could not run or failed.
bool Executar(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int r = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (r != 0)
        return false;
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

std::filesystem::path AoLadoDoPrograma(const std::string& nome) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / nome;
}

struct Ambiente {
    trandor::test::TempDir tmp{"bench-fisc-proc"};
    trandor::test::TestPki pki{tmp.path() / "pki"};
    trandor::test::TestCertificate cert = pki.makeClient();
    std::string schema = (trandor::test::schemasDir() / "PL_CTe_400" / "cte_v4.00.xsd").string();
    std::string documento;
    std::filesystem::path entrada = tmp / "cte.xml";
    std::filesystem::path modelo = tmp / "modelo.xml";

    Ambiente() {
        fisc::cte::TCTe cte;
        cte_teste::PreencherRodoviarioNormal(cte, 4.0);
        cte_teste::PreencherOpcionais(cte);
        fisc::cte::TCTeW w(cte);
        w.GerarXml();
        documento = w.Gerador.ArquivoFormatoXML;
        trandor::test::writeFile(entrada, documento);
        // xmlsec1 signs a template: the document with an empty Signature.
        auto c = fisc::TCertificadoPFX::CarregarArquivo(cert.pfx.string(), cert.password);
        std::string t = fisc::AssinarXml(documento, "CTe", "infCte", *c);
        for (const char* e : {"DigestValue", "SignatureValue", "X509Certificate"}) {
            auto a = t.find(std::string("<") + e + ">");
            auto b = t.find(std::string("</") + e + ">");
            t.erase(a + std::strlen(e) + 2, b - a - std::strlen(e) - 2);
        }
        trandor::test::writeFile(modelo, t);
    }

    bool Piso(int i) {
        auto saida = (tmp / ("xmlsec1-" + std::to_string(i % 4) + ".xml")).string();
        return Executar({"xmlsec1", "--sign", "--id-attr:Id", "infCte", "--pkcs12", cert.pfx.string(), "--pwd",
                         cert.password, "--output", saida, modelo.string()}) &&
               Executar({"xmllint", "--noout", "--schema", schema, saida});
    }
};

Ambiente& A() {
    static Ambiente a;
    return a;
}

double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_UmProcessoPorDocumento(benchmark::State& st) {
    auto& a = A();
    const std::string programa = AoLadoDoPrograma("assinar_um_documento").string();
    double nosso = 0, piso = 0;
    int i = 0;
    for (auto _ : st) {
        auto t0 = Relogio::now();
        bool ok = Executar({programa, a.cert.pfx.string(), a.cert.password, a.schema, a.entrada.string(),
                            (a.tmp / ("nosso-" + std::to_string(i % 4) + ".xml")).string()});
        auto t1 = Relogio::now();
        ok = a.Piso(i) && ok;
        auto t2 = Relogio::now();
        if (!ok)
            st.SkipWithError("um dos programas falhou");
        nosso += Segundos(t1 - t0);
        piso += Segundos(t2 - t1);
        ++i;
    }
    st.counters["ratio"] = nosso / piso;
}
BENCHMARK(BM_UmProcessoPorDocumento)->Unit(benchmark::kMillisecond)->Iterations(trandor::bench::Tamanho(30, 2));

// Each iteration: ten documents through the component's facade (certificate
// and schema kept), against one pair of xmlsec1 and xmllint; the ratio is per
// document.
void BM_ProgramaQueAssinaMuitos(benchmark::State& st) {
    auto& a = A();
    fisc::TDFeSSL ssl;
    ssl.SetArquivoPFX(a.cert.pfx.string());
    ssl.SetSenha(a.cert.password);
    constexpr int kDocs = 10;
    double nosso = 0, piso = 0;
    int i = 0;
    std::string msg;
    for (auto _ : st) {
        auto t0 = Relogio::now();
        bool ok = true;
        for (int d = 0; d < kDocs; ++d) {
            bool valido = false;
            std::string s = ssl.AssinarEValidar(a.documento, "CTe", "infCte", a.schema, valido, msg);
            std::ofstream(a.tmp / ("muitos-" + std::to_string(d) + ".xml"), std::ios::binary) << s;
            ok = ok && valido;
        }
        auto t1 = Relogio::now();
        ok = a.Piso(i) && ok;
        auto t2 = Relogio::now();
        if (!ok)
            st.SkipWithError("assinatura ou validação falhou");
        nosso += Segundos(t1 - t0) / kDocs;
        piso += Segundos(t2 - t1);
        ++i;
    }
    st.counters["ratio"] = nosso / piso;
}
BENCHMARK(BM_ProgramaQueAssinaMuitos)->Unit(benchmark::kMillisecond)->Iterations(trandor::bench::Tamanho(30, 2));

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        Figura("one process per document / xmlsec1 and xmllint", m.Contador("BM_UmProcessoPorDocumento", "ratio"), "");
        Objetivo("a program that signs many, per document / xmlsec1 and xmllint",
                 m.Contador("BM_ProgramaQueAssinaMuitos", "ratio"), "", Meta::NoMaximo, 0.3);
    });
}
