// One normal road CT-e with its optional groups, in process: building the
// model, writing, signing and validating against the 4.00 schema, next to
// signing the same document alone, in the same run. The goal is the whole
// road, as the emission takes it (the signed tree validated in memory),
// within 2x of the signature alone.
#include "bench/ObjetivosGoogle.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "fiscal/cte/fdlCTeW.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/TestPki.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct Ambiente {
    trandor::test::TempDir tmp{"bench-cte"};
    trandor::test::TestPki pki{tmp.path()};
    std::unique_ptr<fisc::TCertificadoPFX> cert;
    std::string schema;
    std::string documento;

    Ambiente() {
        auto t = pki.makeClient();
        cert = fisc::TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
        schema = (trandor::test::schemasDir() / "PL_CTe_400" / "cte_v4.00.xsd").string();
        fisc::cte::TCTe cte;
        Preencher(cte);
        fisc::cte::TCTeW w(cte);
        w.GerarXml();
        documento = w.Gerador.ArquivoFormatoXML;
    }

    static void Preencher(fisc::cte::TCTe& cte) {
        cte_teste::PreencherRodoviarioNormal(cte, 4.0);
        cte_teste::PreencherOpcionais(cte);
    }
};

Ambiente& A() {
    static Ambiente a;
    return a;
}

void BM_AssinarCTe(benchmark::State& st) {
    auto& a = A();
    for (auto _ : st)
        benchmark::DoNotOptimize(fisc::AssinarXml(a.documento, "CTe", "infCte", *a.cert));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(a.documento.size()));
}
BENCHMARK(BM_AssinarCTe)->Unit(benchmark::kMicrosecond);

void BM_MontarEscreverAssinarValidarCTe(benchmark::State& st) {
    auto& a = A();
    std::string msg;
    for (auto _ : st) {
        fisc::cte::TCTe cte;
        Ambiente::Preencher(cte);
        fisc::cte::TCTeW w(cte);
        if (!w.GerarXml()) st.SkipWithError("alertas na escrita");
        std::string assinado = fisc::AssinarXml(w.Gerador.ArquivoFormatoXML, "CTe", "infCte", *a.cert);
        if (!fisc::ValidarXmlSchema(assinado, a.schema, msg)) st.SkipWithError(msg.c_str());
        benchmark::DoNotOptimize(assinado);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(a.documento.size()));
}
BENCHMARK(BM_MontarEscreverAssinarValidarCTe)->Unit(benchmark::kMicrosecond);

// The same road with the signed tree validated in memory (one parse).
void BM_MontarEscreverAssinarEValidarNaArvore(benchmark::State& st) {
    auto& a = A();
    std::string msg;
    for (auto _ : st) {
        fisc::cte::TCTe cte;
        Ambiente::Preencher(cte);
        fisc::cte::TCTeW w(cte);
        if (!w.GerarXml()) st.SkipWithError("alertas na escrita");
        bool valido = false;
        std::string assinado =
            fisc::AssinarEValidarXml(w.Gerador.ArquivoFormatoXML, "CTe", "infCte", *a.cert, a.schema, valido, msg);
        if (!valido) st.SkipWithError(msg.c_str());
        benchmark::DoNotOptimize(assinado);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(a.documento.size()));
}
BENCHMARK(BM_MontarEscreverAssinarEValidarNaArvore)->Unit(benchmark::kMicrosecond);

// The model and the writer alone, to see their share of the whole road.
void BM_MontarEscreverCTe(benchmark::State& st) {
    for (auto _ : st) {
        fisc::cte::TCTe cte;
        Ambiente::Preencher(cte);
        fisc::cte::TCTeW w(cte);
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML);
    }
}
BENCHMARK(BM_MontarEscreverCTe)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        const double assinatura = m.Segundos("BM_AssinarCTe");
        Objetivo("CT-e built, written, signed and validated in the tree / signature alone",
                 m.Segundos("BM_MontarEscreverAssinarEValidarNaArvore") / assinatura, "", Meta::NoMaximo, 2);
        Figura("the same with the schema validation on its own parse / signature alone",
               m.Segundos("BM_MontarEscreverAssinarValidarCTe") / assinatura, "");
        Figura("model and writer alone / signature alone", m.Segundos("BM_MontarEscreverCTe") / assinatura, "");
    });
}
