// Certificates, XML signature and schema validation, against real parts:
// certificates from a CA made here, signatures checked by the xmlsec1
// program, the authority's official schemas.
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/TestPki.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace fisc;
using trandor::test::TempDir;
using trandor::test::TestPki;

namespace {

// A 44-digit key that goes into the event twice, inside the Id between 110111 and 001 and as
// chCTe. It also contains the CNPJ 12345678000195 that the event carries, so a change here has to
// keep the two in step.
const std::string kChave = "35240312345678000195570010000000011000000001";

// Built as a single line with no blanks between elements, which lets a later test demand that the
// signed text has no line break. Tests also edit it by searching for exact pieces (<cOrgao>35<,
// <nSeqEvento>1< and duplicidade), so those have to stay as they are.
std::string EventoCancelamento() {
    return "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
           "<infEvento Id=\"ID110111" + kChave + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
           "<CNPJ>12345678000195</CNPJ><chCTe>" + kChave + "</chCTe>"
           "<dhEvento>2024-03-15T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe>"
           "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
           "<xJust>Cancelamento de teste, documento emitido em duplicidade</xJust>"
           "</evCancCTe></detEvento></infEvento></eventoCTe>";
}

// Runs the xmlsec1 program on a file: true when it says the signature is OK.
bool Xmlsec1Verifica(const TempDir& tmp, const std::string& xml, const std::string& caPem,
                     const std::string& idElement) {
    // The file name is fixed, so each call overwrites the file of the one before and two calls on
    // the same folder must not run at once.
    auto arq = tmp / "verificar.xml";
    trandor::test::writeFile(arq, xml);
    // --id-attr tells xmlsec1 that Id on this element is an identifier; with no DTD to say so, the
    // reference URI="#ID..." would not resolve. --trusted-pem makes the result depend on the
    // certificate chain too, beyond the signature's arithmetic.
    std::string cmd = "xmlsec1 --verify --id-attr:Id " + idElement + " --trusted-pem '" + caPem + "' '" +
                      arq.string() + "' >/dev/null 2>&1";
    // Exit status 0 is the sole sign of success. The program's own output is discarded, so a
    // failed check shows no reason from xmlsec1 in the log.
    return std::system(cmd.c_str()) == 0;
}

// Path of one schema package under the test schema folder, as the string that the validation
// functions take.
std::string Schemas(const std::string& pacote) { return (trandor::test::schemasDir() / pacote).string(); }

// One folder and one certificate authority serve the whole suite. Tests that need a folder holding
// nothing else, or a different authority, make their own TempDir and TestPki.
struct FiscSSL : ::testing::Test {
    static void SetUpTestSuite() {
        tmp = new TempDir("fisc-ssl");
        // The authority keeps its files inside tmp, so it is created after the folder and deleted
        // before it.
        pki = new TestPki(tmp->path() / "pki");
    }
    static void TearDownTestSuite() {
        delete pki;
        delete tmp;
    }
    static TempDir* tmp;
    static TestPki* pki;
};
// Static members need these definitions outside the class. They stay null until SetUpTestSuite
// runs, so nothing may use them during static initialization.
TempDir* FiscSSL::tmp = nullptr;
TestPki* FiscSSL::pki = nullptr;

} // namespace

// Both PKCS#12 encodings have to yield the same holder data, and a wrong password has to raise the
// library's own exception type in both.
TEST_F(FiscSSL, CarregaPkcs12ModernoELegadoComOsDadosDoTitular) {
    for (bool legado : {false, true}) {
        SCOPED_TRACE(legado ? "legacy" : "modern");
        trandor::test::ClientCertOptions o;
        o.legacyPkcs12 = legado;
        // The Ç lies outside ASCII, so the comparison of RazaoSocial below also covers the
        // decoding of the name's characters.
        o.name = "TRANSPORTES AÇORIANA LTDA";
        auto t = pki->makeClient(o);
        auto c = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
        EXPECT_EQ(c->Dados().NumeroSerie, t.serial);
        EXPECT_EQ(c->Dados().RazaoSocial, "TRANSPORTES AÇORIANA LTDA");
        EXPECT_EQ(c->Dados().CNPJ, "12345678000195");
        EXPECT_NE(c->Dados().IssuerName.find("CN=Trandor Test CA"), std::string::npos);
        // The division drops the fraction: a certificate made for 365 days has slightly less than
        // that left by now, for example 8759 hours, which gives 364. Hence the tolerance of one
        // day below.
        auto dias = std::chrono::duration_cast<std::chrono::hours>(c->Dados().DataVenc - std::chrono::system_clock::now()).count() / 24;
        EXPECT_NEAR(dias, 365, 1);
        EXPECT_FALSE(c->Vencido());
        EXPECT_THROW(TCertificadoPFX::CarregarArquivo(t.pfx.string(), "errada"), EFiscSSLException);
    }
    // Bytes that are not a PKCS#12 container fail with the same exception type as a wrong
    // password, so a caller needs one handler for both.
    EXPECT_THROW(TCertificadoPFX::CarregarDados("isto não é um pfx", "x"), EFiscSSLException);
}

// An e-CNPJ of a company with an alphanumeric CNPJ keeps its letters, from
// the ICP-Brasil field and from the holder's name alike.
TEST_F(FiscSSL, CnpjAlfanumericoDoCertificado) {
    struct Caso {
        const char* campo;
        const char* nome;
    };
    // The first case puts the CNPJ in the certificate's field, the second after the colon in the
    // holder's name. The letters at positions 3 to 5 and 11 to 12 would be lost by code that kept
    // digits alone.
    for (const Caso& caso : {Caso{"12ABC34501DE35", "EMPRESA ALFA LTDA"}, Caso{"", "EMPRESA ALFA LTDA:12ABC34501DE35"}}) {
        trandor::test::ClientCertOptions o;
        o.cnpj = caso.campo;
        o.name = caso.nome;
        auto t = pki->makeClient(o);
        auto c = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
        EXPECT_EQ(c->Dados().CNPJ, "12ABC34501DE35") << caso.nome;
    }
}

TEST_F(FiscSSL, CnpjDoNomeQuandoNaoHaCampoIcpBrasil) {
    // Holder "NAME:CNPJ" without the otherName: the CNPJ comes from the name.
    trandor::test::ClientCertOptions o;
    o.cnpj = "";
    o.name = "OUTRA EMPRESA SA:98765432000110";
    auto t = pki->makeClient(o);
    auto c = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    EXPECT_EQ(c->Dados().CNPJ, "98765432000110");
    // The colon and the CNPJ after it are cut off, so the company name comes out clean for
    // display.
    EXPECT_EQ(c->Dados().RazaoSocial, "OUTRA EMPRESA SA");
}

TEST_F(FiscSSL, ListaPastaECarregaPorNumeroDeSerie) {
    TempDir pasta("fisc-certs");
    // A separate authority in its own folder keeps the certificates of the other tests out of the
    // listing.
    TestPki outra(pasta.path());
    trandor::test::ClientCertOptions a, b, senhaDiferente;
    a.name = "BETA LTDA";
    b.name = "ALFA LTDA";
    // Valid from 30 days ago until yesterday: already expired, yet expected in the listing and
    // still loadable.
    b.validToDays = -1;
    b.validFromDays = -30;
    // This third file cannot be opened with the password given to the listing. It is left out
    // without an error, which is why the size below is 2 and not 3.
    senhaDiferente.password = "outra";
    auto ta = outra.makeClient(a), tb = outra.makeClient(b);
    outra.makeClient(senhaDiferente);
    auto lista = ListarCertificados(pasta.path().string(), "senha123");
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(lista.size(), 2u);
    // ALFA was created after BETA but comes first: the listing is ordered by company name, not by
    // creation.
    EXPECT_EQ(lista[0].RazaoSocial, "ALFA LTDA");
    EXPECT_EQ(lista[1].RazaoSocial, "BETA LTDA");
    EXPECT_LT(lista[0].DataVenc, std::chrono::system_clock::now());

    // A serial as a person might type it: 1A2B becomes " 1a 2b " after the two steps here. The
    // lookup has to ignore blanks and letter case to find it.
    std::string serieComEspacos = " " + ta.serial.substr(0, 2) + " " + ta.serial.substr(2) + " ";
    for (auto& ch : serieComEspacos)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto c = CarregarCertificadoPorNumeroSerie(pasta.path().string(), serieComEspacos, "senha123");
    EXPECT_EQ(c->Dados().RazaoSocial, "BETA LTDA");
    // Loading does not refuse an expired certificate; the caller has to ask Vencido.
    EXPECT_TRUE(CarregarCertificadoPorNumeroSerie(pasta.path().string(), tb.serial, "senha123")->Vencido());
    EXPECT_THROW(CarregarCertificadoPorNumeroSerie(pasta.path().string(), "ABCDEF", "senha123"), EFiscSSLException);
}

TEST_F(FiscSSL, AssinaturaConfereNoXmlsec1EFalhaAposMudarUmByte) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    // Each digest goes through the same checks, so an algorithm name that did not match the digest
    // really used would fail at xmlsec1.
    for (auto dg : {TSSLDgst::dgstSHA1, TSSLDgst::dgstSHA256}) {
        SCOPED_TRACE(dg == TSSLDgst::dgstSHA1 ? "sha1" : "sha256");
        std::string assinado = AssinarXml(EventoCancelamento(), "eventoCTe", "infEvento", *cert, dg);
        // The signature declares its namespace as the default one, with no prefix, and this exact
        // text is looked for.
        EXPECT_NE(assinado.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);
        EXPECT_NE(assinado.find("URI=\"#ID110111"), std::string::npos);
        // The certificate has to stand as one unbroken base64 string, the same text that
        // CertificadoBase64 returns.
        EXPECT_NE(assinado.find("<X509Certificate>" + cert->CertificadoBase64() + "</X509Certificate>"), std::string::npos);
        EXPECT_NE(assinado.find(dg == TSSLDgst::dgstSHA1 ? "xmldsig#rsa-sha1" : "xmldsig-more#rsa-sha256"), std::string::npos);
        // Canonical XML writes a carriage return as &#13;, so finding one would mean that base64
        // values had been wrapped with CR LF.
        EXPECT_EQ(assinado.find("&#13;"), std::string::npos);
        EXPECT_EQ(assinado.find('\n'), std::string::npos);
        EXPECT_TRUE(Xmlsec1Verifica(*tmp, assinado, pki->caPem().string(), "infEvento"));
        std::string msg;
        EXPECT_TRUE(VerificarAssinaturaXml(assinado, msg, "infEvento")) << msg;

        // One byte of the signed element changes: both checks refuse it.
        std::string alterado = assinado;
        auto p = alterado.find("<nSeqEvento>1<");
        ASSERT_NE(p, std::string::npos);
        // <nSeqEvento> is 12 characters long, so p + 12 is the digit 1 itself. The document stays
        // well formed, and the refusals below come from the digest, not from a parsing error.
        alterado[p + 12] = '2';
        EXPECT_FALSE(Xmlsec1Verifica(*tmp, alterado, pki->caPem().string(), "infEvento"));
        EXPECT_FALSE(VerificarAssinaturaXml(alterado, msg, "infEvento"));
        // A refusal has to come with a reason in msg, since callers show that text.
        EXPECT_FALSE(msg.empty());
    }
}

// The signature is arithmetically right in both checks and the bytes are the same; just the
// trusted authority differs. The second check shows that the first refusal is about trust and not
// about a bad signature.
TEST_F(FiscSSL, CertificadoDeOutraAutoridadeNaoEhConfiavelNoXmlsec1) {
    TempDir outraPasta("fisc-outra-ca");
    TestPki outra(outraPasta.path(), "Outra CA");
    auto t = outra.makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    std::string assinado = AssinarXml(EventoCancelamento(), "eventoCTe", "infEvento", *cert);
    EXPECT_FALSE(Xmlsec1Verifica(*tmp, assinado, pki->caPem().string(), "infEvento"));
    EXPECT_TRUE(Xmlsec1Verifica(*tmp, assinado, outra.caPem().string(), "infEvento"));
}

TEST_F(FiscSSL, ReassinarSubstituiAAssinaturaEElementoAusenteFalha) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    std::string uma = AssinarXml(EventoCancelamento(), "eventoCTe", "infEvento", *cert);
    // Signing a document that is already signed must drop the old signature first; otherwise two
    // would stand side by side.
    std::string duas = AssinarXml(uma, "eventoCTe", "infEvento", *cert);
    size_t n = 0;
    // The blank after the name keeps <SignatureValue> and <SignatureMethod> out of the count, and
    // p + 1 moves the search past the match just counted.
    for (size_t p = duas.find("<Signature "); p != std::string::npos; p = duas.find("<Signature ", p + 1))
        ++n;
    EXPECT_EQ(n, 1u);
    std::string msg;
    EXPECT_TRUE(VerificarAssinaturaXml(duas, msg)) << msg;
    // A document with no signature is an ordinary negative answer, while asking to sign an element
    // that is not there throws, as the next line shows.
    EXPECT_FALSE(VerificarAssinaturaXml(EventoCancelamento(), msg));
    EXPECT_THROW(AssinarXml(EventoCancelamento(), "CTe", "infCte", *cert), EFiscSSLException);
    // With a declaration in, a declaration out.
    std::string comDecl = AssinarXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + EventoCancelamento(),
                                     "eventoCTe", "infEvento", *cert);
    // rfind with position 0 can match at the very start and nowhere else, so this is a test of the
    // prefix.
    EXPECT_EQ(comDecl.rfind("<?xml", 0), 0u);
    EXPECT_EQ(uma.rfind("<eventoCTe", 0), 0u);
}

TEST_F(FiscSSL, AssinadoValidaNoSchemaOficialEQuebradoFalhaComAMensagemDoSchema) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    std::string schema = Schemas("PL_CTe_400") + "/eventoCTe_v4.00.xsd";
    // No digest is passed. The schema admits RSA-SHA1 alone, so the validation below also holds
    // the default of AssinarXml to SHA-1.
    std::string assinado = AssinarXml(EventoCancelamento(), "eventoCTe", "infEvento", *cert);
    std::string msg;
    EXPECT_TRUE(ValidarXmlSchema(assinado, schema, msg)) << msg;

    // Unsigned: the schema requires ds:Signature.
    EXPECT_FALSE(ValidarXmlSchema(EventoCancelamento(), schema, msg));
    EXPECT_NE(msg.find("Signature"), std::string::npos) << msg;

    std::string quebrado = assinado;
    // The search text is 11 characters long and so is its replacement. 01 has the two digits of a
    // valid code but is not among the values the schema lists.
    quebrado.replace(quebrado.find("<cOrgao>35<"), 11, "<cOrgao>01<");
    // Changing the value also breaks the digest, but schema validation looks at structure and
    // values, not at the signature, so the message is about cOrgao.
    EXPECT_FALSE(ValidarXmlSchema(quebrado, schema, msg));
    EXPECT_NE(msg.find("cOrgao"), std::string::npos) << msg;
    // The message has to quote the offending value as well as the element, so that the user can
    // find it.
    EXPECT_NE(msg.find("'01'"), std::string::npos) << msg;
}

TEST_F(FiscSSL, AssinarEValidarValidaAArvoreAssinadaSemLerOTextoDeNovo) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    const std::string schema = Schemas("PL_CTe_400") + "/eventoCTe_v4.00.xsd";
    struct Caso { std::string xml; bool valido; std::string trecho; };
    std::string quebrado = EventoCancelamento();
    // Broken before signing this time, so the signature is right and the schema is the one thing
    // that objects.
    quebrado.replace(quebrado.find("<cOrgao>35<"), 11, "<cOrgao>01<");
    const Caso casos[] = {{EventoCancelamento(), true, ""}, {quebrado, false, "cOrgao"}};
    for (const auto& c : casos) {
        // Starts as the opposite of the expected result, so a call that never set it would fail
        // the check.
        bool valido = !c.valido;
        std::string msg;
        // The signature the schema requires is in the tree that is validated:
        // it was checked before the text was written.
        const std::string assinado = AssinarEValidarXml(c.xml, "eventoCTe", "infEvento", *cert, schema, valido, msg);
        EXPECT_EQ(valido, c.valido) << msg;
        EXPECT_NE(msg.find(c.trecho), std::string::npos) << msg;
        // The signed text comes back even when validation fails, and equals that of AssinarXml.
        // Comparing bytes works because RSA signatures of this kind carry no random part: same key
        // and same input give the same value.
        EXPECT_EQ(assinado, AssinarXml(c.xml, "eventoCTe", "infEvento", *cert));
    }
}

TEST_F(FiscSSL, XmlDeForaNaoCarregaDtdNemEntidadesNemRede) {
    TempDir d("fisc-xxe");
    trandor::test::writeFile(d / "segredo.txt", "SEGREDO");
    std::string schema = Schemas("PL_CTe_400") + "/eventoCTe_v4.00.xsd";
    // Three ways a DTD can do harm: an entity that reads a local file, an external DTD fetched
    // over the network, and entities that multiply, here four times aaaa, or 16 letters, from one
    // reference.
    const std::string casos[] = {
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + (d / "segredo.txt").string() + "\">]><x>&e;</x>",
        "<!DOCTYPE x SYSTEM \"http://127.0.0.1:1/x.dtd\"><x/>",
        "<!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><x>&b;</x>",
    };
    for (const auto& xml : casos) {
        std::string msg;
        EXPECT_FALSE(ValidarXmlSchema(xml, schema, msg));
        // The refusal names DOCTYPE, so it comes from the declaration itself and not from x being
        // unknown to the schema.
        EXPECT_NE(msg.find("DOCTYPE"), std::string::npos) << msg;
        // The content of the file must not leak through the error text either.
        EXPECT_EQ(msg.find("SEGREDO"), std::string::npos);
    }
    std::string msg;
    // An element left open is reported through the return value and msg, not by an exception.
    EXPECT_FALSE(ValidarXmlSchema("<x>", schema, msg));
    EXPECT_FALSE(msg.empty());
}

TEST_F(FiscSSL, SchemaQueImportaDaRedeNaoEhBaixado) {
    TempDir d("fisc-xsd");
    // Apart from the include, this schema is complete: x uses the built-in xs:string. A failure to
    // compile can therefore come from the include alone.
    trandor::test::writeFile(d / "rede.xsd",
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
        "<xs:include schemaLocation=\"http://127.0.0.1:1/tipos.xsd\"/>"
        "<xs:element name=\"x\" type=\"xs:string\"/></xs:schema>");
    std::string msg;
    // The remote include is refused: the schema does not compile, and the
    // message names the address that was not fetched.
    EXPECT_FALSE(ValidarXmlSchema("<x>a</x>", (d / "rede.xsd").string(), msg));
    EXPECT_NE(msg.find("http://127.0.0.1:1/tipos.xsd"), std::string::npos) << msg;
    // A schema file that does not exist is reported in the same way, as false with its name in
    // msg.
    EXPECT_FALSE(ValidarXmlSchema("<x/>", (d / "naoexiste.xsd").string(), msg));
    EXPECT_NE(msg.find("naoexiste.xsd"), std::string::npos) << msg;
}

TEST_F(FiscSSL, AssinaturaEValidacaoEmVariasThreads) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    const std::string schema = Schemas("PL_CTe_400") + "/eventoCTe_v4.00.xsd";
    // Atomic because six threads may add to it at once.
    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    // Six threads of five rounds make 30 signatures with one shared certificate. The even threads
    // use SHA-1 and also validate, which gives 15 validations against one shared schema.
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] {
            // i is captured by copy because the outer loop goes on changing it while the threads
            // run. The other names are captured by reference and stay alive until the joins below.
            for (int j = 0; j < 5; ++j) {
                std::string xml = EventoCancelamento();
                // Each round signs a different text, such as thread 3/4, so a result mixed up
                // between threads would not verify. duplicidade has the 11 characters that are
                // replaced.
                xml.replace(xml.find("duplicidade"), 11, "thread " + std::to_string(i) + "/" + std::to_string(j));
                std::string assinado = AssinarXml(xml, "eventoCTe", "infEvento", *cert,
                                                  i % 2 ? TSSLDgst::dgstSHA256 : TSSLDgst::dgstSHA1);
                std::string msg;
                if (!VerificarAssinaturaXml(assinado, msg, "infEvento")) {
                    ++falhas;
                    ADD_FAILURE() << "assinatura: " << msg;
                }
                // The authority's schema fixes RSA-SHA1: only those go through it.
                if (i % 2 == 0 && !ValidarXmlSchema(assinado, schema, msg)) {
                    ++falhas;
                    ADD_FAILURE() << "schema: " << msg;
                }
            }
        });
    // Joining has to come before the end of the test: the threads hold references to its locals,
    // and destroying a std::thread that is still joinable ends the program.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(falhas.load(), 0);
}

TEST_F(FiscSSL, SchemaEhCompiladoUmaVezEFicaEmCache) {
    TempDir d("fisc-cache");
    trandor::test::writeFile(d / "x.xsd",
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"x\" type=\"xs:int\"/></xs:schema>");
    const std::string arq = (d / "x.xsd").string();
    std::string msg;
    EXPECT_TRUE(ValidarXmlSchema("<x>1</x>", arq, msg)) << msg;
    // With the file gone, the next success can come from the compiled copy in memory and from
    // nowhere else.
    std::filesystem::remove(d / "x.xsd");
    EXPECT_TRUE(ValidarXmlSchema("<x>2</x>", arq, msg)) << msg;
    // The cached schema still rejects a value that is not an integer, so the success above was a
    // real validation.
    EXPECT_FALSE(ValidarXmlSchema("<x>a</x>", arq, msg));
    // After this the schema has to be read from disk again, and the missing file shows up as a
    // failure that names it.
    LimparCacheSchemas();
    EXPECT_FALSE(ValidarXmlSchema("<x>1</x>", arq, msg));
    EXPECT_NE(msg.find("x.xsd"), std::string::npos) << msg;
}

namespace {

// The text of the first element with this name, blanks removed (xmlsec1
// breaks its base64 values into lines).
std::string ValorSemEspacos(const std::string& xml, const std::string& elemento) {
    // Matches the opening tag with no attributes, exactly <name>. A missing element gives the same
    // empty result as one with no content, so callers that care must check for it.
    auto a = xml.find("<" + elemento + ">");
    auto b = xml.find("</" + elemento + ">");
    if (a == std::string::npos || b == std::string::npos)
        return "";
    std::string r;
    // elemento.size() + 2 is the length of the opening tag. In <e>a b</e> the tags start at 0 and
    // 6, so three characters are taken from position 3, and "a b" becomes "ab".
    for (char c : xml.substr(a + elemento.size() + 2, b - a - elemento.size() - 2))
        if (!std::isspace(static_cast<unsigned char>(c)))
            r += c;
    return r;
}

// Leaves the pair of tags in place with nothing between them, the form in which xmlsec1 expects
// the values it has to fill in. An absent element leaves the text unchanged.
std::string Esvaziar(std::string xml, const std::string& elemento) {
    auto a = xml.find("<" + elemento + ">");
    auto b = xml.find("</" + elemento + ">");
    if (a != std::string::npos && b != std::string::npos)
        xml.erase(a + elemento.size() + 2, b - a - elemento.size() - 2);
    return xml;
}

// What lies outside KeyInfo, with the base64 values in one line and no
// XML declaration: the part of the document that the signature fixes.
std::string SemKeyInfo(std::string xml) {
    // The 2 covers the closing ?> itself.
    if (xml.rfind("<?xml", 0) == 0)
        xml.erase(0, xml.find("?>") + 2);
    while (!xml.empty() && (xml.front() == '\n' || xml.back() == '\n')) {
        if (xml.front() == '\n') xml.erase(0, 1);
        // Asked again because the line above may have removed the last character, and back() on an
        // empty string is undefined.
        if (!xml.empty() && xml.back() == '\n') xml.pop_back();
    }
    for (const char* e : {"DigestValue", "SignatureValue"}) {
        // The value is taken out, its element emptied, and the value put back without blanks right
        // after the opening tag. Both elements have to be present, since the insertion point is
        // computed from the tag.
        std::string v = ValorSemEspacos(xml, e);
        xml = Esvaziar(xml, e);
        xml.insert(xml.find("<" + std::string(e) + ">") + std::strlen(e) + 2, v);
    }
    auto a = xml.find("<KeyInfo>");
    auto b = xml.find("</KeyInfo>");
    if (a != std::string::npos && b != std::string::npos)
        xml.erase(a, b + 10 - a);
    return xml;
}

} // namespace

// The signature made in process is byte for byte the one the xmlsec1 program
// makes from the same template and key: the signed element's canonical form
// (ancestors' namespaces and xml: attributes, comments left out, character
// references, CDATA) and SignedInfo's.
TEST_F(FiscSSL, AssinaturaTemOsMesmosBytesDoXmlsec1) {
    auto t = pki->makeClient();
    auto cert = TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    // infCte has versao before Id, so the canonical form has to reorder the attributes: Id sorts
    // before versao.
    std::string grande = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" + kChave +
                         "\"><ide><cUF>35</cUF></ide><infCTeNorm><infDoc>";
    // Each key has 28 + 6 + 10 = 44 digits. Counting from 100000 keeps the middle part at six
    // digits, and at 76 characters a line the loop ends after fewer than 300 rounds.
    for (int i = 0; grande.size() < 20 * 1024; ++i)
        grande += "<infNFe><chave>3524031234567800019555001000" + std::to_string(100000 + i) +
                  "1000000001</chave></infNFe>";
    grande += "</infDoc></infCTeNorm></infCte></CTe>";
    // Examples of what canonical form does here: Id moves before z and the extra blanks go, <e/>
    // becomes <e></e>, the CDATA <x> becomes &lt;x&gt;, and infEvento takes over xml:lang from the
    // root and xml:space from evento. The xmlns="" on f must survive, since it cancels the
    // inherited urn:d.
    const std::string misto =
        "<a:raiz xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xml:lang=\"pt\" xmlns=\"urn:d\"><!-- antes --><b:x/>"
        "<evento xml:space=\"preserve\" c=\"2\" b:a=\"1\" a=\"&lt;&amp;&quot;&#13;&#9;\">"
        "<infEvento  z=\"1\"   Id=\"ID1\" xmlns:c=\"urn:c\"><!-- dentro --><c:y c:q=\"1\">t&amp;&lt;&gt;&#13;"
        "\xC3\xA9<![CDATA[<x>]]></c:y><e/>\n  <f xmlns=\"\">  </f><?pi dado?></infEvento></evento></a:raiz>";
    struct Caso {
        std::string xml, doc, inf;
        TSSLDgst dg;
    };
    // In the last case the signed document, evento, is not the root, which brings the ancestors'
    // namespaces into play.
    const Caso casos[] = {{EventoCancelamento(), "eventoCTe", "infEvento", TSSLDgst::dgstSHA1},
                          {grande, "CTe", "infCte", TSSLDgst::dgstSHA1},
                          {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + grande, "CTe", "infCte", TSSLDgst::dgstSHA256},
                          {misto, "evento", "infEvento", TSSLDgst::dgstSHA1}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(n);
        std::string nosso = AssinarXml(c.xml, c.doc, c.inf, *cert, c.dg);
        // The template is our own output with its computed values removed, so xmlsec1 signs with
        // the same algorithms, reference and layout, and a difference below can only lie in
        // computation.
        std::string modelo = nosso;
        for (const char* e : {"DigestValue", "SignatureValue", "X509Certificate"})
            modelo = Esvaziar(modelo, e);
        auto entrada = *tmp / ("modelo" + std::to_string(n) + ".xml");
        auto saida = *tmp / ("xmlsec1-" + std::to_string(n) + ".xml");
        ++n;
        // Declared UTF-8, so that xmlsec1 writes its output in UTF-8 too.
        if (modelo.rfind("<?xml", 0) != 0)
            modelo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + modelo;
        trandor::test::writeFile(entrada, modelo);
        std::string cmd = "xmlsec1 --sign --id-attr:Id " + c.inf + " --pkcs12 '" + t.pfx.string() + "' --pwd '" +
                          t.password + "' --output '" + saida.string() + "' '" + entrada.string() + "' 2>&1";
        // Stops the test on failure, because the output file read next might not exist.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string deles = trandor::test::readFile(saida);
        // Two missing values would compare as equal, so xmlsec1's signature must first be shown to
        // exist.
        ASSERT_FALSE(ValorSemEspacos(deles, "SignatureValue").empty()) << deles;
        // Compared apart from the signature to show where a difference starts: the digest depends
        // on the signed element's canonical form, the signature value on that of SignedInfo.
        EXPECT_EQ(ValorSemEspacos(nosso, "DigestValue"), ValorSemEspacos(deles, "DigestValue"));
        EXPECT_EQ(ValorSemEspacos(nosso, "SignatureValue"), ValorSemEspacos(deles, "SignatureValue"));
        EXPECT_EQ(SemKeyInfo(nosso), SemKeyInfo(deles));
        EXPECT_TRUE(Xmlsec1Verifica(*tmp, nosso, pki->caPem().string(), c.inf));
    }
}
