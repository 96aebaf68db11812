// Signing and checking one 20 KB fiscal document in process, next to the
// raw RSA-2048 signature of the same SHA-1 digest, in the same run. The goal
// is the XML signature within 2.5x of the raw one.
#include "bench/ObjetivosGoogle.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/TestPki.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <memory>
#include <string>

namespace {

// A test certificate is made and loaded once, together with a generated document, and the
// benchmarks share both, so neither the PKCS#12 file nor the building of the text enters the
// times. One benchmark signs the document, one signs and checks it, and one makes only the RSA
// operation on a digest computed beforehand. main divides the first by the last, which leaves the
// cost of the XML work around the signature.
struct Ambiente {
    trandor::test::TempDir tmp{"bench-fisc"};
    // Needs the path of tmp, so it must stay declared after it.
    trandor::test::TestPki pki{tmp.path()};
    std::unique_ptr<fisc::TCertificadoPFX> cert;
    std::string documento;
    std::string assinado;

    Ambiente() {
        auto t = pki.makeClient();
        cert = fisc::TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
        // A CT-e-shaped document of about 20 KB: the NF-e keys of a full load.
        documento = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" "
                    "Id=\"CTe35240312345678000195570010000000011000000001\"><ide><cUF>35</cUF><cCT>00000001</cCT>"
                    "<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp></ide><infCTeNorm><infDoc>";
        // Ends by size, not by count: it stops at 20,280 bytes, and one more 76-byte entry and the
        // 37 bytes of closing tags still keep the text under 20,480. Starting at 100000 holds the
        // counter at six digits, so each key has 28 + 6 + 10 = 44.
        for (int i = 0; documento.size() < 20 * 1024 - 200; ++i)
            documento += "<infNFe><chave>3524031234567800019555001000" + std::to_string(100000 + i) +
                         "1000000001</chave></infNFe>";
        documento += "</infDoc></infCTeNorm></infCte></CTe>";
        assinado = fisc::AssinarXml(documento, "CTe", "infCte", *cert);
    }
};

Ambiente& A() {
    static Ambiente a;
    return a;
}

void BM_AssinarXml20KB(benchmark::State& st) {
    auto& a = A();
    for (auto _ : st)
        benchmark::DoNotOptimize(fisc::AssinarXml(a.documento, "CTe", "infCte", *a.cert));
    // Counts the unsigned text, so the rate is input signed per second.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(a.documento.size()));
}
BENCHMARK(BM_AssinarXml20KB)->Unit(benchmark::kMicrosecond);

void BM_AssinarEVerificarXml20KB(benchmark::State& st) {
    auto& a = A();
    std::string msg;
    for (auto _ : st) {
        std::string s = fisc::AssinarXml(a.documento, "CTe", "infCte", *a.cert);
        if (!fisc::VerificarAssinaturaXml(s, msg, "infCte"))
            st.SkipWithError(msg.c_str());
    }
}
BENCHMARK(BM_AssinarEVerificarXml20KB)->Unit(benchmark::kMicrosecond);

// The floor: RSA-2048 PKCS#1 v1.5 over the SHA-1 digest of the same text.
void BM_RSA2048SomenteAssinaturaDoDigest(benchmark::State& st) {
    auto& a = A();
    // Computed once outside the loop, so hashing the text is not part of the floor.
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(a.documento.data()), a.documento.size(), digest);
    unsigned char sig[512];
    for (auto _ : st) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(a.cert->Chave(), nullptr);
        EVP_PKEY_sign_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        // Makes OpenSSL wrap the digest in the SHA-1 DigestInfo that PKCS#1 v1.5 signatures carry;
        // without it the bare digest would be padded.
        EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1());
        // In and out: the call reads the room in sig and writes back the length used, so it is set
        // again in each iteration.
        size_t n = sizeof sig;
        EVP_PKEY_sign(ctx, sig, &n, digest, sizeof digest);
        EVP_PKEY_CTX_free(ctx);
        benchmark::DoNotOptimize(sig);
    }
}
BENCHMARK(BM_RSA2048SomenteAssinaturaDoDigest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        // Both times come from the same run, so the machine's speed largely cancels out: with 600
        // us here, the goal allows 1,500 us for the XML.
        const double rsa = m.Segundos("BM_RSA2048SomenteAssinaturaDoDigest");
        Objetivo("XML signature of 20 KB / raw RSA-2048 signature", m.Segundos("BM_AssinarXml20KB") / rsa, "",
                 Meta::NoMaximo, 2.5);
        Figura("XML signature of 20 KB and its check", m.Segundos("BM_AssinarEVerificarXml20KB") * 1e6, "us");
    });
}
