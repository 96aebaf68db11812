// The security facade over HTTPS: a SOAP POST to the stub authority with and
// without a client certificate it trusts, and the server checked against
// the CA bundle setting.
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscSSLXml.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/TestPki.h"

#include <gtest/gtest.h>

using namespace fisc;
using namespace trandor::test;

namespace {

const std::string kEnvelope =
    "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
    "<cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4\">"
    "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>43</cUF><xServ>STATUS</xServ></consStatServCTe></cteDadosMsg></soap12:Body></soap12:Envelope>";

// The folder, the test authority and the client certificate are built once for the suite, and
// tests must leave them unchanged. Each test gets its own stub and its own TDFeSSL, so request
// counts, error codes and the loaded certificate start afresh.
struct FiscDFeSSLHttps : ::testing::Test {
    static void SetUpTestSuite() {
        // The order counts: the authority writes its files inside the temporary folder, and the
        // client certificate is issued by that authority. TearDownTestSuite releases them in
        // reverse.
        tmp = new TempDir("fisc-https");
        pki = new TestPki(tmp->path() / "pki");
        cliente = new TestCertificate(pki->makeClient());
    }
    static void TearDownTestSuite() {
        delete cliente;
        delete pki;
        delete tmp;
    }
    void SetUp() override {
        stub = std::make_unique<StubAutoridade>(*pki);
        // The stub fills {{cUF}} from the request, so the 43 in the envelope has to come back in
        // the reply.
        stub->rota("/ws/CTeStatusServicoV4.asmx", "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT",
                   "<retConsStatServCTe><cUF>{{cUF}}</cUF><cStat>107</cStat></retConsStatServCTe>");
        // Registered with an empty action, this route still answers calls that send "x" as theirs.
        stub->rota("/falha", "", "<Fault>interno</Fault>", 500);
        ssl.ArquivoCA = pki->caPem().string();
        ssl.SetArquivoPFX(cliente->pfx.string());
        ssl.SetSenha(cliente->password);
    }
    static TempDir* tmp;
    static TestPki* pki;
    static TestCertificate* cliente;
    std::unique_ptr<StubAutoridade> stub;
    TDFeSSL ssl;
};
TempDir* FiscDFeSSLHttps::tmp = nullptr;
TestPki* FiscDFeSSLHttps::pki = nullptr;
TestCertificate* FiscDFeSSLHttps::cliente = nullptr;

} // namespace

TEST_F(FiscDFeSSLHttps, ChamadaSoapComCertificadoDoClienteRecebeARespostaDoStub) {
    const std::string acao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
    std::string resp = ssl.Enviar(kEnvelope, stub->url("/ws/CTeStatusServicoV4.asmx"), acao);
    EXPECT_EQ(resp, "<retConsStatServCTe><cUF>43</cUF><cStat>107</cStat></retConsStatServCTe>");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);
    auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].body, kEnvelope);
    EXPECT_EQ(r[0].soapAction, acao);
    // rfind with position 0 is a starts-with test, so parameters after the charset are allowed.
    EXPECT_EQ(r[0].contentType.rfind("application/soap+xml; charset=utf-8", 0), 0u);
    // The subject seen by the server shows that the client certificate was really presented during
    // the TLS handshake.
    EXPECT_NE(r[0].clientSubject.find("EMPRESA TESTE LTDA:12345678000195"), std::string::npos);
}

TEST_F(FiscDFeSSLHttps, SemCertificadoOuComCertificadoDeOutraAutoridadeOServidorRecusa) {
    TDFeSSL semCert;
    semCert.ArquivoCA = pki->caPem().string();
    // ArquivoCA is right here, so the client accepts the server, and the missing client
    // certificate is what makes the call fail.
    EXPECT_THROW(semCert.Enviar(kEnvelope, stub->url("/ws/CTeStatusServicoV4.asmx"), "x"), EFiscSSLException);
    EXPECT_NE(semCert.InternalErrorCode(), 0);

    TempDir d("fisc-outra");
    // A second authority with its own folder issues a well-formed certificate that the stub has no
    // reason to accept.
    TestPki outra(d.path(), "Outra CA");
    auto estranho = outra.makeClient();
    TDFeSSL outroCert;
    outroCert.ArquivoCA = pki->caPem().string();
    outroCert.SetArquivoPFX(estranho.pfx.string());
    outroCert.SetSenha(estranho.password);
    EXPECT_THROW(outroCert.Enviar(kEnvelope, stub->url("/ws/CTeStatusServicoV4.asmx"), "x"), EFiscSSLException);
    // Zero requests after both attempts: the connection was refused before any SOAP body was
    // recorded.
    EXPECT_EQ(stub->quantidade(), 0u);
}

TEST_F(FiscDFeSSLHttps, ServidorForaDoPacoteDeAutoridadesNaoEhAceito) {
    TempDir d("fisc-ca");
    TestPki outra(d.path(), "Outra CA");
    // Only the CA bundle changes. The client certificate from SetUp is still the one the stub
    // accepts, so the refusal comes from the client's side.
    ssl.ArquivoCA = outra.caPem().string();
    try {
        ssl.Enviar(kEnvelope, stub->url("/ws/CTeStatusServicoV4.asmx"), "x");
        FAIL() << "aceitou um servidor que não é confiável";
    } catch (const EFiscSSLException& e) {
        EXPECT_NE(std::string(e.what()).find("Erro de comunicação"), std::string::npos) << e.what();
    }
    EXPECT_EQ(stub->quantidade(), 0u);
}

TEST_F(FiscDFeSSLHttps, ServidorComOutroNomeNaoEhAceito) {
    // A server whose certificate names another host, from a CA we trust.
    TempDir d("fisc-nome");
    // Authority, server and client certificate all come from outroNome, which leaves the host name
    // as the one mismatch: the certificate says sefaz.exemplo and the call goes to 127.0.0.1.
    TestPki outroNome(d.path(), "CA do Outro Nome", "DNS:sefaz.exemplo");
    StubAutoridade impostor(outroNome);
    impostor.rota("/ws", "", "<ok/>");
    auto cert = outroNome.makeClient();
    TDFeSSL s;
    s.ArquivoCA = outroNome.caPem().string();
    s.SetArquivoPFX(cert.pfx.string());
    s.SetSenha(cert.password);
    try {
        s.Enviar(kEnvelope, impostor.url("/ws"), "x");
        FAIL() << "aceitou um servidor com outro nome";
    } catch (const EFiscSSLException& e) {
        EXPECT_NE(std::string(e.what()).find("127.0.0.1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("o certificado do serviço é de outro endereço"), std::string::npos) << e.what();
    }
    EXPECT_EQ(impostor.quantidade(), 0u);
}

TEST_F(FiscDFeSSLHttps, ErroHttpLevantaOuDevolveOCorpoConformeAValidacao) {
    try {
        ssl.Enviar(kEnvelope, stub->url("/falha"), "x");
        FAIL();
    } catch (const EFiscSSLException& e) {
        // With validation on, the exception text carries both the status and the body, so the
        // authority's own explanation is not lost.
        EXPECT_NE(std::string(e.what()).find("500"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("<Fault>interno</Fault>"), std::string::npos);
    }
    // The last argument turns the status check off. The body of a 500 is then returned like any
    // other, and the caller has to look at HTTPResultCode to tell them apart.
    EXPECT_EQ(ssl.Enviar(kEnvelope, stub->url("/falha"), "x", "", "", false), "<Fault>interno</Fault>");
    EXPECT_EQ(ssl.HTTPResultCode(), 500);
}

TEST_F(FiscDFeSSLHttps, CertificadoPorNumeroDeSerieNaPastaEDadosDoCertificado) {
    TDFeSSL porSerie;
    porSerie.SetPastaCertificados(pki->dir().string());
    // No file is named: the certificate is found in the folder by its serial number, and the
    // password opens it.
    porSerie.SetNumeroSerie(cliente->serial);
    porSerie.SetSenha(cliente->password);
    // CNPJ and company name are the two halves of the subject name "EMPRESA TESTE
    // LTDA:12345678000195", split at the colon.
    EXPECT_EQ(porSerie.CertCNPJ(), "12345678000195");
    EXPECT_EQ(porSerie.CertRazaoSocial(), "EMPRESA TESTE LTDA");
    // The same certificate from its bytes (DadosPFX), as the INI keeps it.
    TDFeSSL porDados;
    porDados.SetDadosPFX(readFile(cliente->pfx));
    porDados.SetSenha(cliente->password);
    EXPECT_EQ(porDados.CertNumeroSerie(), cliente->serial);
    // A different password discards the certificate already loaded, so the next load has to open
    // the file again and fails.
    porSerie.SetSenha("trocada");
    EXPECT_FALSE(porSerie.CertificadoCarregado());
    EXPECT_THROW(porSerie.CarregarCertificado(), EFiscSSLException);
}

TEST(StubAutoridade, PreencheMarcasComElementosDaRequisicao) {
    // Elements are matched by local name, whatever their prefix or attributes, and a mark with no
    // matching element becomes empty text.
    EXPECT_EQ(StubAutoridade::preencher("<a>{{cUF}}</a><b>{{nRec}}</b><c>{{falta}}</c>",
                                        "<x:cUF>35</x:cUF><nRec tipo=\"1\">123</nRec>"),
              "<a>35</a><b>123</b><c></c>");
}

// The certificate is loaded once and kept from document to document; a
// renewed one saved over the same file is taken at the next use.
TEST_F(FiscDFeSSLHttps, CertificadoFicaCarregadoAteOArquivoMudar) {
    TempDir d("fisc-pfx-kept");
    auto arquivo = d / "empresa.pfx";
    // Works on a copy, because this test overwrites and deletes the file while the original
    // belongs to the whole suite.
    std::filesystem::copy_file(cliente->pfx, arquivo);
    TDFeSSL s;
    s.SetArquivoPFX(arquivo.string());
    s.SetSenha(cliente->password);
    // Kept only to compare addresses: an unchanged address shows that the loaded object was
    // reused.
    const TCertificadoPFX* primeiro = &s.Certificado();
    EXPECT_EQ(s.CertNumeroSerie(), cliente->serial);
    EXPECT_EQ(&s.Certificado(), primeiro);
    EXPECT_EQ(&s.Certificado(), primeiro);

    ClientCertOptions o;
    o.password = cliente->password;
    auto renovado = pki->makeClient(o);
    // With equal serial numbers the check after the copy would pass even if the old certificate
    // were still in use.
    ASSERT_NE(renovado.serial, cliente->serial);
    std::filesystem::copy_file(renovado.pfx, arquivo, std::filesystem::copy_options::overwrite_existing);
    // Two overwrites close together can share a timestamp on a file system with a coarse clock.
    // Moving the time two seconds ahead makes the change visible to a check by modification time.
    std::filesystem::last_write_time(arquivo, std::filesystem::last_write_time(arquivo) + std::chrono::seconds(2));
    EXPECT_EQ(s.CertNumeroSerie(), renovado.serial);

    // A file that disappears keeps the one in memory.
    std::filesystem::remove(arquivo);
    EXPECT_EQ(s.CertNumeroSerie(), renovado.serial);
}
