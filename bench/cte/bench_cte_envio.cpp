// 100 CT-e in one process through the component: signing and validation
// alone, next to signing, validation and the synchronous 4.00 submission to
// the stub authority (mutual TLS on 127.0.0.1) with its authorised answer
// applied. Time per document; the cost of the send is the ratio of the two
// (no goal of its own). BENCH_QUICK: 3 CT-e.
#include "bench/ObjetivosGoogle.h"
#include "tests/fiscal/cte/ComponenteTeste.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cte_teste;

// Times the same CT-e work twice, once up to validation and once through the send, on one shared
// component and stub. The environment is built on first use, ahead of the timed loop, and gives
// the stub one canned answer. Each iteration then takes a new document from an emptied component,
// a cost that weighs on both sides of the final ratio.
struct Ambiente {
    ComponenteTeste t;
    trandor::test::StubAutoridade stub{Assinador().pki};
    Ambiente() {
        t.ApontarPara(stub);
        auto& c = t.comp->Configuracoes();
        c.Geral().Salvar = false;
        c.Arquivos().Salvar = false;
        Conhecimento& d = Novo();
        // Signing comes first because the answer below quotes the signature's digest. That one
        // answer serves every later submission, so it fits them only while NovoCTe keeps yielding
        // the same content.
        d.Assinar();
        const std::string prot = "<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb>"
                                 "<verAplic>SP</verAplic><chCTe>" + d.NumID() +
                                 "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
                                 "<digVal>" + d.CTe().signature.DigestValue +
                                 "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
        stub.rota("/CTeRecepcaoSinc_4.00", "",
                  "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><cteRecepcaoResult>"
                  "<retCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                  "<verAplic>SP</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo>" + prot +
                  "</retCTe></cteRecepcaoResult></soap:Body></soap:Envelope>");
    }
    Conhecimento& Novo() {
        t.comp->Conhecimentos().Clear();
        return t.NovoCTe();
    }
};

Ambiente& A() {
    static Ambiente a;
    return a;
}

void BM_CTeAssinarValidar(benchmark::State& st) {
    auto& a = A();
    for (auto _ : st) {
        Conhecimento& d = a.Novo();
        d.Assinar();
        d.Validar();
    }
}
// The fixed count joins the reported name, as in BM_CTeAssinarValidar/iterations:100. Medidas
// finds it by the name plus a slash, which also keeps BM_CTeAssinarValidarEnviar from matching.
BENCHMARK(BM_CTeAssinarValidar)->Iterations(trandor::bench::Tamanho(100, 3))->Unit(benchmark::kMicrosecond);

void BM_CTeAssinarValidarEnviar(benchmark::State& st) {
    auto& a = A();
    for (auto _ : st) {
        Conhecimento& d = a.Novo();
        // Confirmado is asked only once Enviar succeeds. An error here makes Relator drop the
        // benchmark, and the program exits with 1.
        if (!a.t.comp->Enviar(1234, false, true) || !d.Confirmado())
            st.SkipWithError("não autorizado");
    }
}
BENCHMARK(BM_CTeAssinarValidarEnviar)->Iterations(trandor::bench::Tamanho(100, 3))->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        const double so = m.Segundos("BM_CTeAssinarValidar"), enviar = m.Segundos("BM_CTeAssinarValidarEnviar");
        // Segundos is per iteration, here one document: 0.004 s prints as 4 ms.
        Figura("CT-e signed and validated", so * 1e3, "ms");
        Figura("CT-e signed, validated and sent to the stub authority", enviar * 1e3, "ms");
        Figura("with the send / without", enviar / so, "");
    });
}
