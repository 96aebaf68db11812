// One SOAP call end to end: the address from the services INI, the request
// and envelope, HTTPS with the client certificate to the stub authority, the
// answer read back, request and answer files; and the ways a call stops.
#include "fiscal/core/FiscDFeComumConsStatServ.h"
#include "fiscal/core/FiscDFeComumRetConsStatServ.h"
#include "fiscal/core/FiscDFeWebService.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/fdlGerador.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/ErroDFe.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/TestPki.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

using namespace fisc;
using namespace trandor::test;

namespace {

// Used in two roles: as the namespace on the header and body elements of the envelope, and, with
// the operation name added, as the SOAP action the stub routes on.
const std::string kServico = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4";
const std::string kAcao = kServico + "/cteStatusServicoCT";

class ComponenteCTe : public TFiscDFe {
public:
    ComponenteCTe() { Configuracoes().WebServices().ResourceName = "FiscCTeServicos"; }
    std::string GetNomeModeloDFe() const override { return "CTe"; }
    std::string GetNameSpaceURI() const override { return "http://www.portalfiscal.inf.br/cte"; }
};

// Cuts from the first "<grupo" through the first "</grupo>" and gives an empty string when either
// is missing. The 3 added to the length covers the characters "</" and ">" of the closing tag: for
// "<a>1</a>" and group "a", i is 0 and f is 4, so 4 + 1 + 3 - 0 = 8 characters are taken. The
// opening tag is matched as a prefix, so a longer element name that starts the same way would
// match as well.
std::string Extrair(const std::string& xml, const std::string& grupo) {
    auto i = xml.find("<" + grupo);
    auto f = xml.find("</" + grupo + ">");
    return (i == std::string::npos || f == std::string::npos) ? "" : xml.substr(i, f + grupo.size() + 3 - i);
}

// A small concrete service that fills in the hooks of TDFeWebService. The hooks pass data through
// the FP fields: the version stored by DefinirURL is used later by the message and by the SOAP
// header, so the address has to be resolved before those are built.
class TCTeStatusServico : public TDFeWebService {
public:
    // These two names become the wrapper elements inside soap12:Header and soap12:Body; the first
    // test compares them literally in the body the stub received.
    explicit TCTeStatusServico(TFiscDFe& o) : TDFeWebService(o) {
        FPHeaderElement = "cteCabecMsg";
        FPBodyElement = "cteDadosMsg";
    }
    TRetConsStatServ Ret{"CTe"};
    // Public so that a test can replace the action before Executar reads it through
    // DefinirServicoEAction.
    std::string Acao = kAcao;
    std::string NomeClasse() const override { return "TCTeStatusServico"; }

protected:
    void DefinirURL() override {
        // Passed by reference: it goes in as the version asked for and comes back as the version
        // found, and only the returned value is turned into text for the request.
        double v = 4.00;
        auto& ws = FPConfiguracoes.WebServices();
        FPDFeOwner.LerServicoDeParams("CTe", ws.UF(), ws.Ambiente(), "CTeStatusServico", v, FPURL);
        FPVersaoServico = VersaoParaTexto(v);
    }
    void DefinirServicoEAction() override {
        FPServico = kServico;
        FPSoapAction = Acao;
    }
    void DefinirDadosMsg() override {
        // The last argument asks for cUF in the request. The stub needs it there, because the
        // answer template repeats the state code.
        TConsStatServ c(FPVersaoServico, "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", true);
        c.tpAmb = FPConfiguracoes.WebServices().Ambiente();
        c.cUF = FPConfiguracoes.WebServices().UFCodigo();
        FPDadosMsg = c.GerarXML();
        // These become the endings of the saved files: "-ped-sta.xml" and "-sta.xml", plus the
        // "-soap" variants when the envelopes are saved too.
        FPArqEnv = "ped-sta";
        FPArqResp = "sta";
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + FPVersaoServico + "</versaoDados>"; }
    // The status group is cut out of the envelope first, because both the check for a missing
    // answer and the reader work on that part alone. The check comes before the reading, so an
    // empty answer ends in its own error message and not in a half-filled Ret. The result is true
    // for status 107 only, and Executar returns it to the caller.
    bool TratarResposta() override {
        FPRetWS = Extrair(FPRetornoWS, "retConsStatServCTe");
        VerificarSemResposta();
        Ret.XmlRetorno = FPRetWS;
        Ret.LerXml();
        FPMsg = Ret.xMotivo;
        return Ret.cStat == 107;
    }
};

// The same service with an address step that does nothing, so FPURL stays empty. The class name is
// overridden because the error message quotes it.
class TSemURL : public TCTeStatusServico {
public:
    using TCTeStatusServico::TCTeStatusServico;
    std::string NomeClasse() const override { return "TSemURL"; }

protected:
    void DefinirURL() override {}
};

// The parts in double braces are filled by the stub with values from the request it got. A state
// code of 35 in the parsed answer therefore shows that the value travelled out and back, and is
// not a constant of the template.
const std::string kResposta =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
    "<cteResultMsg xmlns=\"" + kServico + "\"><retConsStatServCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
    "<tpAmb>{{tpAmb}}</tpAmb><verAplic>STUB-1.0</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo>"
    "<cUF>{{cUF}}</cUF><dhRecbto>2024-03-15T10:20:30-03:00</dhRecbto><tMed>1</tMed></retConsStatServCTe>"
    "</cteResultMsg></soap:Body></soap:Envelope>";

// Lists the file names in a folder without their first 14 characters, so that expected lists do
// not depend on the clock. A name shorter than 14 characters would make substr throw.
std::vector<std::string> Arquivos(const std::filesystem::path& pasta) {
    std::vector<std::string> r;
    // With the error code a missing folder gives an empty list where the other overload would
    // throw. The case that saves nothing depends on this, since its folder is never created.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(pasta, ec))
        r.push_back(e.path().filename().string().substr(14));  // without the time prefix
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(r.begin(), r.end());
    return r;
}

// The certificates are created once for the whole suite and shared; the stub, the program folder
// and the component are new for each test, so routes, counters, options and handlers do not leak
// from one test to the next.
struct FiscDFeWebServiceTeste : ::testing::Test {
    static void SetUpTestSuite() {
        tmpPki = new TempDir("fisc-ws-pki");
        pki = new TestPki(tmpPki->path());
        valido = new TestCertificate(pki->makeClient());
    }
    // Deleted in reverse order of creation: the PKI was built over the path of the temporary
    // folder, so the folder goes last.
    static void TearDownTestSuite() {
        delete valido;
        delete pki;
        delete tmpPki;
    }
    // The stub has to be running before the INI is written, because its address becomes part of
    // the file.
    void SetUp() override {
        stub = std::make_unique<StubAutoridade>(*pki);
        stub->rota("/ws/CTeStatusServicoV4.asmx", kAcao, kResposta);
        // A second route with an empty action, for the call whose action reaches the stub empty.
        stub->rota("/ws/CTeStatusServicoV4.asmx", "", kResposta);
        DefinirPastaPrograma(prog.path());
        // SP leads to the working route and RS to "/falha", so a test picks the failing address
        // just by changing the UF. Both sections end in "_H", the test environment the component
        // uses unless told otherwise.
        writeFile(prog / "FiscCTeServicos.ini",
                  "[CTe_SP_H]\r\nCTeStatusServico_4.00=" + stub->url("/ws/CTeStatusServicoV4.asmx") +
                  "\r\n[CTe_RS_H]\r\nCTeStatusServico_4.00=" + stub->url("/falha") + "\r\n");
        auto& c = comp.Configuracoes();
        // The CA file comes from the same PKI the stub was created with, which lets the client
        // accept the stub's server certificate.
        c.WebServices().SetArquivoCA(pki->caPem().string());
        c.Certificados().SetArquivoPFX(valido->pfx.string());
        c.Certificados().SetSenha(valido->password);
    }
    std::filesystem::path Docs() const { return prog.path() / "Docs"; }

    static TempDir* tmpPki;
    static TestPki* pki;
    static TestCertificate* valido;
    // Declared before the stub and the component, so it is destroyed after them and the folder
    // outlives both users.
    TempDir prog{"fisc-ws"};
    std::unique_ptr<StubAutoridade> stub;
    ComponenteCTe comp;
};
TempDir* FiscDFeWebServiceTeste::tmpPki = nullptr;
TestPki* FiscDFeWebServiceTeste::pki = nullptr;
TestCertificate* FiscDFeWebServiceTeste::valido = nullptr;

} // namespace

// The whole path with default options: SP and the test environment are never set here, yet 35 and
// taHomologacao come back.
TEST_F(FiscDFeWebServiceTeste, StatusDoServicoPeloStubComCertificadoDoCliente) {
    TCTeStatusServico ws(comp);
    ASSERT_TRUE(ws.Executar());
    EXPECT_EQ(ws.Ret.cStat, 107);
    EXPECT_EQ(ws.Ret.cUF, 35);
    EXPECT_EQ(ws.Ret.tpAmb, TFiscTipoAmbiente::taHomologacao);
    EXPECT_EQ(ws.Ret.versao, "4.00");
    EXPECT_EQ(ws.Msg(), "Serviço em Operação");
    // The clock time is kept as written in front of the "-03:00" offset, without conversion to the
    // machine's zone.
    EXPECT_EQ(ws.Ret.dhRecbto.time, (trandor::Time{10, 20, 30, 0}));

    auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, kAcao);
    // The number is part of the subject of the test certificate, so finding it shows that the
    // client certificate was really presented during the handshake.
    EXPECT_NE(r[0].clientSubject.find("12345678000195"), std::string::npos);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r[0].body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope xmlns:xsi=", 0), 0u) << r[0].body;
    EXPECT_NE(r[0].body.find("<soap12:Header><cteCabecMsg xmlns=\"" + kServico +
                             "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></cteCabecMsg></soap12:Header>"),
              std::string::npos);
    EXPECT_NE(r[0].body.find("<soap12:Body><cteDadosMsg xmlns=\"" + kServico + "\"><consStatServCTe"), std::string::npos);
    // The request the authority gets is valid by its own schema.
    std::string msg;
    // The cut element carries its own xmlns, which is why it can be validated alone, outside the
    // envelope.
    EXPECT_TRUE(ValidarXmlSchema(Extrair(r[0].body, "consStatServCTe"),
                                 (schemasDir() / "PL_CTe_400/consStatServCTe_v4.00.xsd").string(), msg)) << msg;
    // Default options: request and answer saved, no SOAP copies.
    EXPECT_EQ(Arquivos(Docs()), (std::vector<std::string>{"-ped-sta.xml", "-sta.xml"}));
}

// Geral().Salvar controls the plain request and answer, WebServices().Salvar the full SOAP
// envelopes. The two work independently, so the last case gives all four files.
TEST_F(FiscDFeWebServiceTeste, OpcoesDeSalvar) {
    struct Caso { bool geral, ws; std::vector<std::string> arquivos; };
    const Caso casos[] = {
        {false, false, {}},
        {false, true, {"-ped-sta-soap.xml", "-sta-soap.xml"}},
        {true, true, {"-ped-sta-soap.xml", "-ped-sta.xml", "-sta-soap.xml", "-sta.xml"}},
    };
    for (const auto& c : casos) {
        // Removes what the previous case saved; otherwise its files would be counted again.
        std::filesystem::remove_all(Docs());
        comp.Configuracoes().Geral().Salvar = c.geral;
        comp.Configuracoes().WebServices().Salvar = c.ws;
        TCTeStatusServico ws(comp);
        ASSERT_TRUE(ws.Executar());
        EXPECT_EQ(Arquivos(Docs()), c.arquivos) << c.geral << c.ws;
    }
    // The last case must leave files behind, because the iterator is dereferenced without a check.
    // Which file comes first is not defined, so the expectation has to hold for each of the four.
    auto salvo = readFile(std::filesystem::directory_iterator(Docs())->path());
    EXPECT_EQ(salvo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
}

// The expiry check runs on the client before any connection is made: the message carries the
// expiry date and the stub has counted no request.
TEST_F(FiscDFeWebServiceTeste, CertificadoVencidoParaAntesDeEnviar) {
    ClientCertOptions o;
    o.validFromDays = -400;
    o.validToDays = -1;
    auto vencido = pki->makeClient(o);
    // Only the file changes; the password set in SetUp stays, so this relies on makeClient using
    // the same password for its certificates.
    comp.Configuracoes().Certificados().SetArquivoPFX(vencido.pfx.string());
    // The certificate ended one day ago, so the date in the message is the local date 24 hours
    // back. The text needs 10 characters plus the terminator, which fits the buffer of 16.
    std::time_t ontem = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(24));
    std::tm lt{};
    localtime_r(&ontem, &lt);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &lt);
    TCTeStatusServico ws(comp);
    EXPECT_EQ(ErroDFe([&] { ws.Executar(); }), std::string("Data de Validade do Certificado já expirou: ") + data);
    EXPECT_EQ(stub->quantidade(), 0u);
    // With the check off the call goes out, and the authority's TLS refuses it.
    // Under TLS 1.3 the refusal may reach the client as the "certificate
    // expired" alert or, when the stub's socket is reset first, as a broken
    // connection: either way a communication error, and nothing is received.
    comp.Configuracoes().Certificados().VerificarValidade = false;
    std::string e = ErroDFe([&] { TCTeStatusServico(comp).Executar(); });
    EXPECT_EQ(e.rfind("Erro de comunicação", 0), 0u) << e;
    EXPECT_EQ(stub->quantidade(), 0u);
}

// Only the client certificate comes from the other CA; the CA file set in SetUp still matches the
// stub. The failure is thus the server refusing the client, not the client refusing the server.
TEST_F(FiscDFeWebServiceTeste, CertificadoDeOutraAutoridadeNaoPassaNoServidor) {
    TempDir d("fisc-ws-outra");
    TestPki outra(d.path(), "Outra CA");
    auto estranho = outra.makeClient();
    comp.Configuracoes().Certificados().SetArquivoPFX(estranho.pfx.string());
    TCTeStatusServico ws(comp);
    std::string e = ErroDFe([&] { ws.Executar(); });
    EXPECT_NE(e.find("Erro de comunicação"), std::string::npos) << e;
    EXPECT_EQ(stub->quantidade(), 0u);
}

// The missing address is found before the request is saved, so even the Docs folder does not come
// into being.
TEST_F(FiscDFeWebServiceTeste, SemURLNadaEhSalvoNemEnviado) {
    TSemURL ws(comp);
    EXPECT_EQ(ErroDFe([&] { ws.Executar(); }), "URL não definida para: TSemURL");
    EXPECT_EQ(stub->quantidade(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Docs()));
}

TEST_F(FiscDFeWebServiceTeste, RetentarTresVezesFazQuatroEnvios) {
    stub->rota("/falha", "", "<erro/>", 500);
    comp.Configuracoes().WebServices().SetUF("RS");
    int chamadas = 0;
    comp.OnTransmitError = [&](int http, int interno, const std::string& url, const std::string&, const std::string&,
                               bool& retentar, bool& tratado) {
        EXPECT_EQ(http, 500);
        EXPECT_EQ(interno, 0);
        EXPECT_EQ(url, stub->url("/falha"));
        // The handler runs after each failed send. Calls 1, 2 and 3 ask for another try and call 4
        // does not, which gives one first send plus three repeats.
        retentar = ++chamadas <= 3;
    };
    TCTeStatusServico ws(comp);
    std::string e = ErroDFe([&] { ws.Executar(); });
    EXPECT_NE(e.find("Erro HTTP: 500"), std::string::npos) << e;
    EXPECT_EQ(stub->quantidade(), 4u);
    EXPECT_EQ(chamadas, 4);

    // An error the handler takes leaves the answer empty.
    comp.OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&, bool&,
                              bool& tratado) { tratado = true; };
    TCTeStatusServico ws2(comp);
    // With the transmission error taken, the flow goes on to TratarResposta, which finds no status
    // group, so the call still ends in an exception, only a different one.
    EXPECT_EQ(ErroDFe([&] { ws2.Executar(); }), "Erro ao obter resposta do webservice.");
}

// An action of "*" means that no action is sent. The second half shows that an OnTransmit handler
// takes the place of the HTTPS call.
TEST_F(FiscDFeWebServiceTeste, AcaoAsteriscoChegaVaziaEOnTransmitSubstituiOEnvio) {
    TCTeStatusServico ws(comp);
    ws.Acao = "*";
    ASSERT_TRUE(ws.Executar());
    auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, "");
    // SOAP 1.2 carries the action as a parameter of Content-Type, so the parameter has to be gone
    // as well.
    EXPECT_EQ(r[0].contentType.find("action"), std::string::npos);

    std::string enviado;
    comp.OnTransmit = [&](const std::string& dados, const std::string& url, const std::string& acao,
                          const std::string&, std::string& resposta, int& http, int& interno) {
        enviado = dados;
        // The handler fills the template from the request exactly as the stub would, so the rest
        // of the call cannot tell the difference.
        resposta = StubAutoridade::preencher(kResposta, dados);
        http = 200;
    };
    TCTeStatusServico ws2(comp);
    ASSERT_TRUE(ws2.Executar());
    // Still 1 from the first call: the second never reached the network.
    EXPECT_EQ(stub->quantidade(), 1u);
    EXPECT_NE(enviado.find("<consStatServCTe"), std::string::npos);
    EXPECT_EQ(ws2.Ret.cUF, 35);
}

TEST_F(FiscDFeWebServiceTeste, ManipuladorDeLogQueTrataOErroDevolveFalso) {
    std::vector<std::string> log;
    comp.OnGerarLog = [&](const std::string& l, bool& tratado) {
        log.push_back(l);
        // Claims only the error lines. Marking one as handled makes Executar return false where it
        // would otherwise throw.
        tratado = l.rfind("ERRO: ", 0) == 0;
    };
    comp.Configuracoes().WebServices().SetUF("RS");
    stub->rota("/falha", "", "<erro/>", 500);
    TCTeStatusServico ws(comp);
    EXPECT_FALSE(ws.Executar());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "Inicio TCTeStatusServico");
    EXPECT_EQ(log.back().rfind("ERRO: Erro HTTP: 500", 0), 0u) << log.back();
}

// Besides filling the writer options, AjustarOpcoes copies the time zone settings into a
// configuration shared by the whole process.
TEST_F(FiscDFeWebServiceTeste, AjustarOpcoesCopiaAsOpcoesDoEscritorEOFuso) {
    auto& g = comp.Configuracoes().Geral();
    g.SetFormatoAlerta("%TAG% - %MSG%");
    g.RetirarAcentos = false;
    g.IdentarXML = true;
    comp.Configuracoes().WebServices().QuebradeLinha = ";";
    comp.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    comp.Configuracoes().WebServices().TimeZoneConf.SetTimeZone("-02:00");
    TGeradorOpcoes o;
    TCTeStatusServico ws(comp);
    ws.AjustarOpcoes(o);
    EXPECT_EQ(o.FormatoAlerta, "%TAG% - %MSG%");
    EXPECT_FALSE(o.RetirarAcentos);
    EXPECT_TRUE(o.IdentarXML);
    EXPECT_EQ(o.QuebraLinha, ";");
    EXPECT_EQ(TimeZoneConfProcesso().TimeZone(), "-02:00");
    // Puts the default zone back, since the shared setting would otherwise stay at "-02:00" for
    // the tests that run after this one.
    DefinirTimeZoneConfProcesso(TTimeZoneConf{});
}

// The last constructor argument decides whether cUF is written. The second request never sets
// tpAmb, and its "2" shows that the test environment is the default.
TEST(FiscDFeComum, PedidoDeStatusComESemCUF) {
    TConsStatServ sem("4.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", false);
    sem.tpAmb = TdfeTipoAmbiente::taProducao;
    EXPECT_EQ(sem.GerarXML(), "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                              "<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServCTe>");
    TConsStatServ com("4.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", true);
    com.cUF = 43;
    EXPECT_EQ(com.GerarXML(), "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                              "<tpAmb>2</tpAmb><cUF>43</cUF><xServ>STATUS</xServ></consStatServCTe>");
    std::string nome = com.ObterNomeArquivo();
    // A 14-character prefix plus the 12 characters of "-ped-sta.xml".
    EXPECT_EQ(nome.size(), 14u + 12u);
    EXPECT_EQ(nome.substr(14), "-ped-sta.xml");
    std::string msg;
    EXPECT_TRUE(ValidarXmlSchema(com.GerarXML(), (schemasDir() / "PL_CTe_400/consStatServCTe_v4.00.xsd").string(), msg))
        << msg;
}

#include "fiscal/core/FiscDFeComumConsCad.h"
#include "fiscal/core/FiscDFeComumRetConsCad.h"

// IE comes before CNPJ and CNPJ before CPF: the first one that is filled is written and the others
// are left out. The fields are cleared one after the other to reach the next choice.
TEST(FiscDFeComum, ConsultaCadastroEnviaUmSoDocumento) {
    TConsCad c;
    c.UF = "SP";
    c.Versao = "2.00";
    c.IE = "123";
    c.CNPJ = "12345678000195";
    EXPECT_EQ(c.GerarXML(), "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                            "<xServ>CONS-CAD</xServ><UF>SP</UF><IE>123</IE></infCons></ConsCad>");
    c.IE.clear();
    EXPECT_NE(c.GerarXML().find("<CNPJ>12345678000195</CNPJ></infCons>"), std::string::npos);
    c.CNPJ.clear();
    c.CPF = "1";
    EXPECT_NE(c.GerarXML().find("<CPF>1</CPF></infCons>"), std::string::npos);
}

// Short document numbers are padded with zeros on the left: "123" becomes 14 digits, and the 13
// digits of the first entry gain one zero. A missing document stays empty and is not turned into
// zeros.
TEST(FiscDFeComum, RespostaDoCadastro) {
    TRetConsCad r;
    r.XmlRetorno =
        "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>SP-1</verAplic>"
        "<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>SP</UF><CNPJ>123</CNPJ>"
        "<dhCons>2024-03-15T10:00:00-03:00</dhCons><cUF>35</cUF>"
        "<infCad><IE>111</IE><CNPJ>1234567000100</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
        "<indCredCTe>4</indCredCTe><xNome>EMPRESA A</xNome><CNAE>4930202</CNAE><dIniAtiv>2001-02-03</dIniAtiv>"
        "<ender><xLgr>RUA X</xLgr><nro>10</nro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender></infCad>"
        "<infCad><IE>222</IE><CPF>12345678901</CPF><UF>SP</UF><cSit>0</cSit><xNome>EMPRESA B</xNome></infCad>"
        "</infCons></retConsCad>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.versao, "2.00");
    EXPECT_EQ(r.CNPJ, "00000000000123");
    EXPECT_EQ(r.CPF, "");
    EXPECT_EQ(r.cStat, 111);
    EXPECT_EQ(r.cUF, 35);
    ASSERT_EQ(r.InfCad.Count(), 2);
    auto* a = r.InfCad.Items(0);
    EXPECT_EQ(a->CNPJ, "01234567000100");
    EXPECT_EQ(a->indCredCTe, 4);
    EXPECT_EQ(a->CNAE, 4930202);
    EXPECT_EQ(a->dIniAtiv.date, (trandor::Date{2001, 2, 3}));
    EXPECT_EQ(a->xLgr, "RUA X");
    EXPECT_EQ(a->cMun, 3550308);
    // The CEP is kept as a number, so the leading zero of "01001000" is lost.
    EXPECT_EQ(a->CEP, 1001000);
    EXPECT_EQ(r.InfCad.Items(1)->CPF, "12345678901");
    EXPECT_EQ(r.InfCad.Items(1)->xLgr, "");

    // A well-formed answer without infCons still counts as read; only text that is not valid XML
    // gives false.
    TRetConsCad semInf;
    semInf.XmlRetorno = "<retConsCad versao=\"2.00\"/>";
    EXPECT_TRUE(semInf.LerXML());
    TRetConsCad ruim;
    ruim.XmlRetorno = "<retConsCad";
    EXPECT_FALSE(ruim.LerXML());
}
