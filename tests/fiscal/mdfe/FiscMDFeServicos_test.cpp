// The MDF-e component against the stub authority (mutual TLS, test CA made at
// test time, scripted answers, recorded requests), one scenario table:
// status; synchronous submission authorised (100 and 150) and denied; a
// submission that times out settled by a consultation; a batch with receipt
// polling; cancellation, closing, driver inclusion and payment events; the
// not-closed query; the distribution saved inside its root.
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/FiscMDFeWebServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Base64.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSoapUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/Gzip.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;
using trandor::test::Gunzip;
using trandor::test::StubAutoridade;
using trandor::test::readFile;

namespace {

const std::string kNs = kNameSpaceMDFe;
// Expected SOAP actions are this prefix plus service and operation, for example
// MDFeConsulta/mdfeConsultaMDF. These names differ from the keys of the services table, such as
// MDFeConsultaProtocolo_3.00.
const std::string kWsdl = kNs + "/wsdl/";

// The certificate of the issuer of the test manifests (its CNPJ is theirs).
const trandor::test::TestCertificate& CertificadoEmpresa() {
    // Made once, at the first call, and shared by the scenarios after that. It comes from the same
    // test authority that the stub is built with and that the component gets as its CA file, so
    // both ends of the TLS connection can accept each other.
    static trandor::test::TestCertificate c = [] {
        trandor::test::ClientCertOptions o;
        o.cnpj = "11222333000181";
        return cte_teste::Assinador().pki.makeClient(o);
    }();
    return c;
}

// Wraps a body in the envelope under the given result element. That element's namespace ends in X
// whatever the service, so the client mustn't depend on the real service name there.
std::string Soap(const std::string& resultado, const std::string& corpo) {
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"" + kWsdl + "X\">" + corpo + "</" + resultado + "></soap:Body></soap:Envelope>";
}

// The protocol number and the time of receipt are fixed, and the tests look for both. Key and
// digest come from the caller, so a manifest has to be signed before its answer can be scripted.
std::string Prot(const std::string& chave, const std::string& digVal, int cStat, const std::string& motivo) {
    return "<protMDFe versao=\"3.00\"><infProt Id=\"ID935260000000001\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><chMDFe>" +
           chave + "</chMDFe><dhRecbto>2026-11-02T08:20:00-03:00</dhRecbto><nProt>935260000000001</nProt><digVal>" +
           digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
           "</xMotivo></infProt></protMDFe>";
}

bool Valido(const std::string& xml, const std::string& arquivo, std::string& msg) {
    return ValidarXmlSchema(xml, Pacote() + "/" + arquivo, msg);
}

// Returns the exception's text, or "(sem erro)" if nothing was thrown, so a test can compare
// either outcome as a string. Something not derived from std::exception passes through and fails
// the test.
std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(sem erro)";
}

// A component configured as the client configures it, with a home of its
// own and the services table pointed at the stub.
struct Servicos : ::testing::Test {
    // Members are destroyed in reverse order: first the stub, then the component, and the folder
    // last. Moving this line below the others would remove the folder while they still exist.
    trandor::test::TempDir prog{"mdfe-comp"};
    std::unique_ptr<TFiscMDFe> comp;
    std::unique_ptr<StubAutoridade> stub;

    // Several scenarios call this again for each of their cases. That replaces component and stub,
    // so references to manifests from before are dead afterwards. The folder isn't replaced, and
    // files saved by earlier cases stay in it.
    void SetUp() override {
        // Comes before the component is created, so from its construction on the program folder is
        // already the temporary one.
        fisc::DefinirPastaPrograma(prog.path());
        comp = std::make_unique<TFiscMDFe>();
        auto& c = comp->Configuracoes();
        c.WebServices().SetUF("SP");
        c.WebServices().SetAmbiente(TdfeTipoAmbiente::taHomologacao);
        c.WebServices().TimeZoneConf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        c.WebServices().SetArquivoCA(cte_teste::Assinador().pki.caPem().string());
        c.WebServices().AguardarConsultaRet = 0;
        c.Arquivos().SetPathSchemas(trandor::test::schemasDir().string() + "/");
        c.Arquivos().SetPathSalvar((prog.path() / "Docs").string());
        c.Arquivos().PathMDFe = (prog.path() / "XML" / "Manifestos").string();
        c.Arquivos().PathEvento = (prog.path() / "XML" / "Eventos").string();
        c.Certificados().SetArquivoPFX(CertificadoEmpresa().pfx.string());
        c.Certificados().SetSenha(CertificadoEmpresa().password);
        // Has to exist before the table is written, because the table's entries hold this stub's
        // own URLs. A new stub therefore needs a new table, which is why both are made here.
        stub = std::make_unique<StubAutoridade>(cte_teste::Assinador().pki);
        // The section name combines the state SP and the test environment configured above. Each
        // key is a service and its version, and each URL repeats the key as its path, so a
        // scenario scripts its answer under that same path.
        std::string ini = "[MDFe_SP_H]\r\n";
        for (const char* k : {"MDFeStatusServico_3.00", "MDFeRecepcaoSinc_3.00", "MDFeRecepcao_3.00",
                              "MDFeRetRecepcao_3.00", "MDFeConsultaProtocolo_3.00", "RecepcaoEvento_3.00",
                              "MDFeConsNaoEnc_3.00", "MDFeDistDFeInt_1.00"})
            ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
        ini += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n";
        trandor::test::writeFile(prog.path() / "ZEDuDODiZodivadu.ini", ini);
        // The parameters already held are dropped before the file is read, so the lookup uses the
        // table just written and not one loaded earlier.
        comp->Configuracoes().WebServices().Params.clear();
        comp->LerParamsIni(false);
    }

    // One road MDF-e, signed (deterministic: the submission signs it alike).
    Manifesto& Assinado() {
        Manifesto& d = comp->Manifestos().Add();
        PreencherRodoviario(d.MDFe());
        // Filling, generating and signing must happen in this order: the signature covers the
        // generated text, and its digest is then available in the model for the scripted answers.
        d.GerarXML();
        comp->Assinar(d);
        return d;
    }
    // Asks the component for the path instead of spelling it out, so the file checks follow the
    // configured folders.
    std::string Arquivo(const Manifesto& d) { return comp->CalcularNomeArquivoCompleto(d); }

    // The scenarios.
    void Status();
    // The scenarios are members of the fixture so that the table at the end can point to them.
    // Each needs a declaration here, a definition and a row there.
    void EnvioSincrono();
    void EnvioSemRespostaConsultaAChave();
    void LoteComConsultaDoRecibo();
    void LoteNaoConfirmado();
    void EnderecoDoEstadoEDaVersaoDoDocumento();
    void AssinaturaConfereOCNPJDoCertificado();
    void Eventos();
    void Cancelamento();
    void ConsultaDeNaoEncerrados();
    void Consulta();
    void Distribuicao();
};

// Points to a member of Servicos and not of the parameterised class below, because that one is
// only declared after this type.
struct Cenario {
    const char* nome;
    void (Servicos::*executar)();
};
// GoogleTest finds this through the argument's namespace and prints the scenario's name. Without
// it, a failure would show the raw bytes of the two pointers.
void PrintTo(const Cenario& c, std::ostream* os) { *os << c.nome; }

// Joins the fixture with the parameter. Because it derives from Servicos, a pointer to one of that
// class's members can be called on it.
struct Autoridade : Servicos, ::testing::WithParamInterface<Cenario> {};

} // namespace

void Servicos::Status() {
    stub->rota("/MDFeStatusServico_3.00", "",
               Soap("mdfeStatusServicoMDFResult",
                    "<retConsStatServMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao"
                        "</xMotivo><cUF>35</cUF><dhRecbto>2026-11-02T08:00:00-03:00</dhRecbto><tMed>1</tMed>"
                        "</retConsStatServMDFe>"));
    auto& s = *comp->WebServices().StatusServico;
    std::vector<std::string> log;
    // Setting tratado tells the component that the line has been dealt with. The lines are
    // gathered in order, because the checks below expect exactly two.
    comp->OnGerarLog = [&](const std::string& linha, bool& tratado) {
        log.push_back(linha);
        tratado = true;
    };
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat, 107);
    // The call's log: its start, then the answer as the status text lists it.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Inicio TMDFeStatusServico");
    // The state code 35 is shown as SP and the time in Brazilian form without its offset. Fields
    // missing from the answer still get their line, with nothing after the label.
    EXPECT_EQ(log[1], "Versão Layout: 3.00 \r\nAmbiente: 2\r\nVersão Aplicativo: RS \r\nStatus Código: 107\r\n"
                      "Status Descrição: Servico em Operacao\r\nUF: SP\r\nRecebimento: 02/11/2026 08:00:00\r\n"
                      "Tempo Médio: 1\r\nRetorno: \r\nObservação: \r\n");
    // The component must be back at idle once the call is over, not left in the state of the
    // service it ran.
    EXPECT_EQ(comp->Status(), TStatusFiscMDFe::stMDFeIdle);
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeStatusServico/mdfeStatusServicoMDF");
    EXPECT_NE(r[0].body.find("<mdfeCabecMsg"), std::string::npos);
    EXPECT_NE(r[0].body.find("<consStatServMDFe"), std::string::npos);
    // The stub reports the subject of the certificate the client presented. It must carry the
    // issuer's CNPJ, which shows that the configured certificate was used for the connection.
    EXPECT_NE(r[0].clientSubject.find("11222333000181"), std::string::npos);
}

void Servicos::EnvioSincrono() {
    struct Caso {
        std::string nome;
        int cStat;
        std::string motivo;
        bool autorizado;
    };
    // The outer status is 104 in all four cases, so only the status inside the protocol decides.
    // 100 and 150 count as authorised, while 110 and 204 must end in an error.
    const Caso casos[] = {
        {"autorizado", 100, "Autorizado o uso do MDF-e", true},
        {"autorizado fora do prazo", 150, "Autorizado o uso do MDF-e, autorizacao concedida fora de prazo", true},
        {"denegado", 110, "Uso Denegado", false},
        {"rejeitado", 204, "Rejeicao: Duplicidade de MDF-e", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture has already run this once before the scenario. Running it again gives each
        // case an empty list of manifests and a stub without recorded requests.
        SetUp();
        Manifesto& d = Assinado();
        // A copy taken before sending, because an authorised submission replaces the document's
        // text with the processed wrapper.
        const std::string assinado = d.XMLAssinado();
        stub->rota("/MDFeRecepcaoSinc_3.00", "",
                   Soap("mdfeRecepcaoResult",
                        "<retMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>104</cStat><xMotivo>"
                            "Arquivo processado</xMotivo>" +
                            Prot(TFiscMDFe::NumID(d), d.MDFe().signature.DigestValue, c.cStat, c.motivo) +
                            "</retMDFe>"));
        if (!c.autorizado) {
            // The last argument picks the way of sending: true goes to the synchronous service,
            // false to the batch with a receipt. A refusal is thrown as an exception that carries
            // the authority's reason.
            EXPECT_NE(Erro([&] { comp->Enviar(77, false, true); }).find(c.motivo), std::string::npos);
            EXPECT_EQ(d.XMLOriginal(), assinado);  // no processed wrapper
            EXPECT_EQ(stub->quantidade(), 1u);     // an answer: no consultation
            // The signed text saved when signing stays; no authorised file.
            EXPECT_EQ(readFile(Arquivo(d)), assinado);
            continue;
        }
        ASSERT_TRUE(comp->Enviar(77, false, true));
        EXPECT_EQ(d.MDFe().procMDFe.cStat, c.cStat);
        EXPECT_EQ(d.MDFe().procMDFe.nProt, "935260000000001");
        const std::string proc = d.XMLOriginal();
        // The wrapper must start right after the XML declaration, two characters past the start of
        // "?>", with nothing in between.
        EXPECT_EQ(proc.find("<mdfeProc"), proc.find("?>") + 2);
        // The signed manifest must sit in the wrapper character for character. Generating it again
        // could change the signed text and break the signature checked below.
        EXPECT_NE(proc.find(assinado.substr(assinado.find("<MDFe"))), std::string::npos);
        std::string msg;
        EXPECT_TRUE(Valido(proc, "procMDFe_v3.00.xsd", msg)) << msg;
        EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(proc, "infMDFe"));
        // The path is the same one that holds the signed text in the refused cases. After an
        // authorisation its content is the wrapped document.
        EXPECT_EQ(readFile(Arquivo(d)), proc);
        EXPECT_EQ(std::filesystem::path(Arquivo(d)).filename().string(), TFiscMDFe::NumID(d) + "-mdfe.xml");
        const auto r = stub->recebidas();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeRecepcaoSinc/mdfeRecepcao");
        std::string gz;
        // TextoEntre starts at the first quote and bracket, which may belong to an outer tag, so
        // the part up to the last > is cut off and the Base64 text remains. If no > is left, rfind
        // gives npos, adding one wraps it to 0, and the whole text is kept.
        ASSERT_TRUE(trandor::base64Decode(TextoEntre(r[0].body, "\">", "</mdfeDadosMsg>").substr(
                                              TextoEntre(r[0].body, "\">", "</mdfeDadosMsg>").rfind('>') + 1),
                                          gz));
        // What is sent, once decoded and unzipped, is the signed manifest from its MDFe tag on,
        // without the XML declaration.
        EXPECT_EQ(Gunzip(gz), assinado.substr(assinado.find("<MDFe")));
    }
}

void Servicos::EnvioSemRespostaConsultaAChave() {
    Manifesto& d = Assinado();
    comp->Configuracoes().WebServices().SetTimeOut(300);
    // The stub takes this request but holds back its answer, so the client runs into the timeout
    // set above.
    stub->segurar("/MDFeRecepcaoSinc_3.00");
    stub->rota("/MDFeConsultaProtocolo_3.00", "",
               Soap("mdfeConsultaMDFResult",
                    "<retConsSitMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do "
                        "MDF-e</xMotivo><cUF>35</cUF>" +
                        Prot(TFiscMDFe::NumID(d), d.MDFe().signature.DigestValue, 100, "Autorizado o uso do MDF-e") +
                        "</retConsSitMDFe>"));
    // Sending succeeds although the submission never got an answer: the consultation by key finds
    // the manifest authorised and its protocol is used.
    ASSERT_TRUE(comp->Enviar(77, false, true));
    // Released only after Enviar has returned. The result can't have come from the submission
    // itself.
    stub->soltar();
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 100);
    std::string msg;
    EXPECT_TRUE(Valido(d.XMLOriginal(), "procMDFe_v3.00.xsd", msg)) << msg;
    EXPECT_EQ(readFile(Arquivo(d)), d.XMLOriginal());
    const auto r = stub->recebidas();
    // At least two and not exactly two, because the test doesn't fix how many requests come before
    // the end. Only the last one is checked, and it must be the consultation.
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r.back().soapAction, kWsdl + "MDFeConsulta/mdfeConsultaMDF");
    EXPECT_NE(r.back().body.find("<chMDFe>" + TFiscMDFe::NumID(d) + "</chMDFe>"), std::string::npos);
    EXPECT_NE(r.back().body.find("<cUF>35</cUF>"), std::string::npos);
}

void Servicos::LoteComConsultaDoRecibo() {
    Manifesto& d = Assinado();
    // The scripted answers need two polls, so the limit has to be two or more for the batch to
    // finish.
    comp->Configuracoes().WebServices().SetTentativas(3);
    stub->rota("/MDFeRecepcao_3.00", "",
               Soap("mdfeRecepcaoLoteResult",
                    "<retEnviMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>103</cStat><xMotivo>Lote "
                        "recebido</xMotivo><infRec><nRec>351000000000001</nRec><dhRecbto>2026-11-02T08:20:00-03:00"
                        "</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>"));
    // The common opening of both polling answers, left without its closing tag. Each answer below
    // adds its own status and closes it.
    const std::string cab = "<retConsReciMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><nRec>351000000000001</nRec>";
    // The answers are given out in this order: first 105, still being processed, then 104 with the
    // protocol. The client has to ask again after the first.
    stub->sequencia("/MDFeRetRecepcao_3.00", "",
                    {Soap("mdfeRetRecepcaoResult", cab + "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo>"
                                                         "<cUF>35</cUF></retConsReciMDFe>"),
                     Soap("mdfeRetRecepcaoResult",
                          cab + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                              Prot(TFiscMDFe::NumID(d), d.MDFe().signature.DigestValue, 100,
                                   "Autorizado o uso do MDF-e") +
                              "</retConsReciMDFe>")});
    // With false as the last argument the batch service is used, and the call returns only after
    // the polling has settled the result.
    ASSERT_TRUE(comp->Enviar(77, false, false));
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 100);
    EXPECT_EQ(comp->WebServices().Retorno->Protocolo, "935260000000001");
    std::string msg;
    EXPECT_TRUE(Valido(d.XMLOriginal(), "procMDFe_v3.00.xsd", msg)) << msg;
    const auto r = stub->recebidas();
    // One submission and two polls. A third poll, or stopping at status 105, would change the
    // count.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeRecepcao/mdfeRecepcaoLote");
    EXPECT_NE(r[0].body.find("<enviMDFe"), std::string::npos);
    EXPECT_NE(r[0].body.find("<idLote>77</idLote>"), std::string::npos);
    EXPECT_EQ(r[1].soapAction, kWsdl + "MDFeRetRecepcao/mdfeRetRecepcao");
    EXPECT_NE(r[2].body.find("<nRec>351000000000001</nRec>"), std::string::npos);
}

// A processed batch whose manifest is denied: the polling fails with the
// list of the unconfirmed manifests, and the next polling's start takes the
// previous answer's protocol out of the manifest.
void Servicos::LoteNaoConfirmado() {
    Manifesto& d = Assinado();
    stub->rota("/MDFeRecepcao_3.00", "",
               Soap("mdfeRecepcaoLoteResult",
                    "<retEnviMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>103</cStat><xMotivo>Lote "
                        "recebido</xMotivo><infRec><nRec>351000000000002</nRec><dhRecbto>2026-11-02T08:20:00-03:00"
                        "</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>"));
    stub->rota("/MDFeRetRecepcao_3.00", "",
               Soap("mdfeRetRecepcaoResult",
                    "<retConsReciMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><nRec>351000000000002</nRec><cStat>104</cStat>"
                        "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                        Prot(TFiscMDFe::NumID(d), d.MDFe().signature.DigestValue, 110, "Uso Denegado") +
                        "</retConsReciMDFe>"));
    const std::string erro = Erro([&] { comp->Enviar(78, false, false); });
    // Each unconfirmed manifest gets a line with its number, an arrow, status and reason. The
    // heading and each line end in CR LF.
    EXPECT_EQ(erro, "Manifesto(s) não confirmado(s):\r\n" + std::to_string(d.MDFe().Ide.nMDF) + "->110-Uso Denegado\r\n");
    // The error doesn't undo the answer: the denied protocol stays in the manifest, where the
    // caller can read it until the next polling starts.
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 110);
    EXPECT_EQ(d.MDFe().procMDFe.nProt, "935260000000001");
    // Called directly to show what it resets. It reaches into the manifests still in the
    // component's list, so this one must not have been removed before.
    comp->WebServices().Retorno->Clear();
    // The client's own fields of the last answer stay; the manifest's go.
    EXPECT_EQ(comp->WebServices().Retorno->Recibo, "351000000000002");
    EXPECT_EQ(comp->WebServices().Retorno->Protocolo, "935260000000001");
    EXPECT_EQ(comp->WebServices().Retorno->ChaveMDFe, TFiscMDFe::NumID(d));
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 0);
    EXPECT_EQ(d.MDFe().procMDFe.nProt, "");
    EXPECT_EQ(d.MDFe().procMDFe.chMDFe, "");
    EXPECT_EQ(d.MDFe().procMDFe.xMotivo, "");
}

// The submission goes to the manifest's own state and version, whatever
// the component was configured with afterwards.
void Servicos::EnderecoDoEstadoEDaVersaoDoDocumento() {
    // Adds a second section to the table that SetUp wrote, so the São Paulo entries stay usable.
    // The new paths start with /RS/, and the path recorded by the stub then shows which section
    // was used.
    std::string ini = trandor::test::readFile(prog.path() / "ZEDuDODiZodivadu.ini") + "[MDFe_RS_H]\r\n";
    for (const char* k : {"MDFeRecepcaoSinc_3.00", "MDFeConsultaProtocolo_3.00"})
        ini += std::string(k) + "=" + stub->url("/RS/" + std::string(k)) + "\r\n";
    ini += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n";
    trandor::test::writeFile(prog.path() / "ZEDuDODiZodivadu.ini", ini);
    comp->Configuracoes().WebServices().Params.clear();
    comp->LerParamsIni(false);
    Manifesto& d = comp->Manifestos().Add();
    PreencherRodoviario(d.MDFe());
    // Changed before the XML is generated, because the state goes into the signed text. Setting it
    // later would leave model and signature apart.
    d.MDFe().Ide.cUF = 43;   // a manifest of Rio Grande do Sul
    d.GerarXML();
    comp->Assinar(d);
    // Configured afterwards for São Paulo and layout 1.00, which the services table lacks.
    comp->Configuracoes().Geral().SetVersaoDF(TVersaoMDFe::ve100);
    stub->rota("/RS/MDFeRecepcaoSinc_3.00", "",
               Soap("mdfeRecepcaoResult",
                    "<retMDFe versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><cUF>43</cUF><verAplic>RS-1</verAplic><cStat>104</cStat><xMotivo>x"
                        "</xMotivo>" +
                        Prot(TFiscMDFe::NumID(d), d.MDFe().signature.DigestValue, 100, "Autorizado o uso do MDF-e") +
                        "</retMDFe>"));
    ASSERT_TRUE(comp->Enviar(79, false, true)) << comp->WebServices().Enviar->Msg();
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].path, "/RS/MDFeRecepcaoSinc_3.00");
    // Both the header's version and the state checked next come from the manifest, not from the
    // 1.00 and SP of the configuration.
    EXPECT_NE(r[0].body.find("<versaoDados>3.00</versaoDados>"), std::string::npos);
    EXPECT_EQ(comp->WebServices().Enviar->cUF, 43);
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 100);
}

// The issuer's CNPJ is checked against the certificate before signing: a
// CNPJ of another root is refused and nothing is signed.
void Servicos::AssinaturaConfereOCNPJDoCertificado() {
    // An empty error text means that signing is expected to succeed.
    struct Caso {
        std::string cnpj;
        std::string erro;   // empty: signed
    };
    // The certificate is for 11222333000181. The first CNPJ is another branch, 0009, with the same
    // first eight digits and is accepted. The second has another root. The third shares the root
    // but ends in 00 instead of 81, so it is refused as an invalid number, with a message other
    // than the one for a foreign root.
    for (const Caso& c : {Caso{"11.222.333/0009-39", ""},
                          Caso{"12.345.678/0001-95", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
                          Caso{"11.222.333/0001-00", "Erro CNPJ Documento: CNPJ 11222333000100 inválido"}}) {
        SCOPED_TRACE(c.cnpj);
        // This loop doesn't run SetUp again, so the previous manifest has to be taken out by hand.
        comp->Manifestos().Clear();
        Manifesto& d = comp->Manifestos().Add();
        PreencherRodoviario(d.MDFe());
        d.MDFe().emit.CNPJCPF = c.cnpj;
        d.GerarXML();
        const std::string erro = Erro([&] { comp->Assinar(d); });
        if (c.erro.empty()) {
            EXPECT_EQ(erro, "(sem erro)");
            EXPECT_FALSE(d.XMLAssinado().empty());
        } else {
            EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
            // A refusal must leave no signed text behind, so that the document can't be taken for
            // a signed one.
            EXPECT_TRUE(d.XMLAssinado().empty());
        }
    }
}

void Servicos::Eventos() {
    // grupo is the element that the event's detail must contain. An empty pasta means that the
    // folder isn't checked for that type.
    struct Caso {
        std::string nome;
        TdfeTpEvento tipo;
        std::string grupo;
        std::string pasta;
    };
    const Caso casos[] = {
        {"cancelamento", TdfeTpEvento::teCancelamento, "evCancMDFe", "Cancelamento"},
        {"encerramento", TdfeTpEvento::teEncerramento, "evEncMDFe", "Encerramento"},
        {"inclusao de condutor", TdfeTpEvento::teInclusaoCondutor, "evIncCondutorMDFe", ""},
        {"pagamento da operacao", TdfeTpEvento::tePagamentoOperacao, "evPagtoOperMDFe", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        comp->Configuracoes().Arquivos().AdicionarLiteral = true;
        // The authorised document as the server keeps it, loaded back.
        Manifesto& origem = Assinado();
        stub->rota("/MDFeRecepcaoSinc_3.00", "",
                   Soap("mdfeRecepcaoResult",
                        "<retMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>RS-1</verAplic><cStat>104</cStat><xMotivo>x"
                            "</xMotivo>" +
                            Prot(TFiscMDFe::NumID(origem), origem.MDFe().signature.DigestValue, 100, "Autorizado") +
                            "</retMDFe>"));
        // A real submission through the stub supplies the authorised text that the event is about.
        // Nothing here is written by hand except the answer.
        ASSERT_TRUE(comp->Enviar(77, false, true));
        // Copied first, because clearing the list on the next line destroys the manifest that
        // origem refers to.
        const std::string autorizado = origem.XMLOriginal();
        comp->Manifestos().Clear();
        ASSERT_TRUE(comp->Manifestos().LoadFromString(autorizado));
        Manifesto& d = comp->Manifestos().Items(0);
        EXPECT_EQ(d.XMLOriginal(), autorizado);
        // Forgets the submission, so that the request count at the end covers the event alone.
        stub->limpar();
        // The marks in double braces are replaced by the stub with values from the request, so one
        // script serves all four event types.
        stub->rota("/RecepcaoEvento_3.00", "",
                   Soap("mdfeRecepcaoEventoResult",
                        "<retEventoMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><infEvento Id=\"ID935260000000009\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cOrgao>35"
                            "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>"
                            "{{chMDFe}}</chMDFe><tpEvento>{{tpEvento}}</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1"
                            "</nSeqEvento><dhRegEvento>2026-11-03T18:00:00-03:00</dhRegEvento><nProt>935260000000009"
                            "</nProt></infEvento></retEventoMDFe>"));
        auto& ev = comp->EventoMDFe();
        ev.Evento.Clear();
        auto& inf = ev.Evento.New().InfEvento;
        inf.Chave = TFiscMDFe::NumID(d);
        inf.DataEvento = Data(2026, 11, 3, 17, 45, 10);
        inf.TpEvento = c.tipo;
        // Fields for the different event types are filled together: justification, closing date
        // and place, driver, trips. The schema check and the search for the group show that the
        // writer takes only what the type needs.
        inf.DetEvento.xJust = "Viagem desfeita pelo contratante";
        inf.DetEvento.dtEnc = Data(2026, 11, 3);
        inf.DetEvento.cUF = 31;
        inf.DetEvento.cMun = 3106200;
        inf.DetEvento.xNome = "CARLOS CONDUTOR";
        inf.DetEvento.CPF = "52998224725";
        inf.DetEvento.infViagens.qtdViagens = 1;
        inf.DetEvento.infViagens.nroViagem = 1;
        // Only the payment event gets its protocol by hand. For cancellation and closing it is
        // left out, so that the component has to supply it.
        if (c.tipo == TdfeTpEvento::tePagamentoOperacao) {
            inf.DetEvento.nProt = "935260000000001";
            Pagamento(inf.DetEvento.infPag);
        }
        ASSERT_TRUE(comp->EnviarEvento(5));
        const auto& ret = ev.Evento.Items(0).RetInfEvento;
        EXPECT_EQ(ret.cStat, 135);
        EXPECT_EQ(ret.nProt, "935260000000009");
        // The kept text is the whole processed event, request and answer together. This allows the
        // schema and the signature to be checked on it.
        const std::string proc = ret.XML;
        std::string msg;
        EXPECT_TRUE(Valido(proc, "procEventoMDFe_v3.00.xsd", msg)) << msg << "\n" << proc;
        EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(proc, "infEvento"));
        EXPECT_NE(proc.find("<" + c.grupo + ">"), std::string::npos);
        ASSERT_FALSE(ret.NomeArquivo.empty());
        EXPECT_EQ(readFile(ret.NomeArquivo), proc);
        const auto arquivo = std::filesystem::path(ret.NomeArquivo);
        // The file is named after the digits of the event's Id, so the letters ID in front are
        // dropped.
        EXPECT_EQ(arquivo.filename().string(), OnlyNumber(ev.Evento.Items(0).InfEvento.Id) + "-procEventoMDFe.xml");
        if (!c.pasta.empty())
            EXPECT_EQ(arquivo.parent_path().filename().string(), c.pasta);
        // The protocol of a cancellation or closing came from the loaded document.
        const auto r = stub->recebidas();
        // Exactly one request: the protocol was already in the loaded document, so no consultation
        // was needed. Cancelamento below shows the other case.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeRecepcaoEvento/mdfeRecepcaoEvento");
        if (c.tipo == TdfeTpEvento::teCancelamento || c.tipo == TdfeTpEvento::teEncerramento)
            EXPECT_NE(r[0].body.find("<nProt>935260000000001</nProt>"), std::string::npos);
        // The loaded authorised document was never regenerated nor signed again.
        EXPECT_EQ(d.XMLOriginal(), autorizado);
    }
}

void Servicos::Cancelamento() {
    struct Caso {
        int cStat;
        std::string motivo;
    };
    // A registered event and a refused one. The refusal has to surface as an exception whose text
    // is exactly the authority's reason.
    for (const Caso& c : {Caso{135, "Evento registrado e vinculado a MDF-e"}, Caso{631, "Rejeicao: Duplicidade de evento"}}) {
        SCOPED_TRACE(c.cStat);
        SetUp();
        // Signed but never submitted, so the manifest has no protocol yet. The cancellation has to
        // ask for it first, which is why a consultation is scripted too.
        Manifesto& d = Assinado();
        const std::string chave = TFiscMDFe::NumID(d);
        stub->rota("/MDFeConsultaProtocolo_3.00", "",
                   Soap("mdfeConsultaMDFResult",
                        "<retConsSitMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>100</cStat><xMotivo>Autorizado"
                            "</xMotivo><cUF>35</cUF>" +
                            Prot(chave, d.MDFe().signature.DigestValue, 100, "Autorizado") + "</retConsSitMDFe>"));
        stub->rota("/RecepcaoEvento_3.00", "",
                   Soap("mdfeRecepcaoEventoResult",
                        "<retEventoMDFe versao=\"3.00\" xmlns=\"" + kNs +
                            "\"><infEvento><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cOrgao>35</cOrgao><cStat>" +
                            std::to_string(c.cStat) + "</cStat><xMotivo>" + c.motivo + "</xMotivo><chMDFe>" + chave +
                            "</chMDFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
                            "2026-11-03T18:00:00-03:00</dhRegEvento><nProt>935260000000010</nProt></infEvento>"
                            "</retEventoMDFe>"));
        if (c.cStat != 135) {
            EXPECT_EQ(Erro([&] { comp->Cancelamento("Viagem desfeita pelo contratante"); }), c.motivo);
            continue;
        }
        ASSERT_TRUE(comp->Cancelamento("Viagem desfeita pelo contratante"));
        const auto r = stub->recebidas();
        // First the consultation, then the event. The protocol expected in the second request can
        // only have come from the answer to the first.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NE(r[1].body.find("<nProt>935260000000001</nProt>"), std::string::npos);
        EXPECT_NE(r[1].body.find("<xJust>Viagem desfeita pelo contratante</xJust>"), std::string::npos);
        std::string msg;
        EXPECT_TRUE(Valido(comp->EventoMDFe().Evento.Items(0).RetInfEvento.XML, "procEventoMDFe_v3.00.xsd", msg))
            << msg;
    }
}

void Servicos::ConsultaDeNaoEncerrados() {
    stub->rota("/MDFeConsNaoEnc_3.00", "",
               Soap("mdfeConsNaoEncResult",
                    "<retConsMDFeNaoEnc versao=\"3.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>111</cStat><xMotivo>Consulta nao "
                        "encerrados localizou MDF-e nessa situacao</xMotivo><cUF>35</cUF><infMDFe><chMDFe>" +
                        Chave(58, 1) + "</chMDFe><nProt>935260000000001</nProt></infMDFe><infMDFe><chMDFe>" +
                        Chave(58, 2) + "</chMDFe><nProt>935260000000002</nProt></infMDFe></retConsMDFeNaoEnc>"));
    // Given with punctuation. The request further down must carry the 14 digits only.
    ASSERT_TRUE(comp->ConsultarMDFeNaoEnc("11.222.333/0001-81"));
    const auto& ret = *comp->WebServices().ConsMDFeNaoEnc->Retorno;
    EXPECT_EQ(ret.cStat, 111);
    ASSERT_EQ(ret.InfMDFe.Count(), 2);
    // Index 1 is the second manifest. Key and protocol are both checked on it, so values repeated
    // from the first would be noticed.
    EXPECT_EQ(ret.InfMDFe.Items(1).chMDFe, Chave(58, 2));
    EXPECT_EQ(ret.InfMDFe.Items(1).nProt, "935260000000002");
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeConsNaoEnc/mdfeConsNaoEnc");
    EXPECT_NE(r[0].body.find("<consMDFeNaoEnc"), std::string::npos);
    EXPECT_NE(r[0].body.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    std::string msg;
    // The text between the markers starts with the rest of the opening tag. Everything up to its
    // first > is dropped, and the query is then validated as a document of its own.
    EXPECT_TRUE(Valido(TextoEntre(r[0].body, "<mdfeDadosMsg", "</mdfeDadosMsg>").substr(
                           TextoEntre(r[0].body, "<mdfeDadosMsg", "</mdfeDadosMsg>").find('>') + 1),
                       "consMDFeNaoEnc_v3.00.xsd", msg))
        << msg;
}

void Servicos::Consulta() {
    // The status given here is the outer one, the manifest's situation. The protocol inside
    // carries its own, so the closed case below can answer 132 around a protocol with 100.
    auto resposta = [&](int cStat, const std::string& corpo) {
        return Soap("mdfeConsultaMDFResult", "<retConsSitMDFe versao=\"3.00\" xmlns=\"" + kNs +
                                                 "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>" +
                                                 std::to_string(cStat) + "</cStat><xMotivo>Situacao</xMotivo><cUF>35"
                                                 "</cUF>" + corpo + "</retConsSitMDFe>");
    };
    // Authorised out of time (150): the document gets its mdfeProc and is saved like a 100.
    Manifesto& d = Assinado();
    // Copied as a string, because the last part of the scenario still needs the key after SetUp
    // has destroyed this manifest.
    const std::string chave = TFiscMDFe::NumID(d);
    stub->rota("/MDFeConsultaProtocolo_3.00", "",
               resposta(150, Prot(chave, d.MDFe().signature.DigestValue, 150, "Autorizado fora de prazo")));
    std::string ultimoLog;
    comp->OnGerarLog = [&](const std::string& linha, bool& tratado) {
        // Only the latest line is kept, so the check below is on the answer's log and not on the
        // start line.
        ultimoLog = linha;
        tratado = true;
    };
    ASSERT_TRUE(comp->Consultar());
    EXPECT_EQ(d.MDFe().procMDFe.cStat, 150);
    // State and reason come from the outer answer, while time, protocol and digest are taken from
    // the manifest's own fields. The lines have a blank before the line break, which the
    // comparison includes.
    EXPECT_EQ(ultimoLog, "Versão Layout: 3.00 \r\nIdentificador: " + chave + " \r\nAmbiente: 2 \r\nVersão Aplicativo: "
                         "RS-1 \r\nStatus Código: 150 \r\nStatus Descrição: Situacao \r\nUF: SP \r\nChave Acesso: " +
                             chave + " \r\nRecebimento: " + d.MDFe().procMDFe.dhRecbto.Valor.formatBr() +
                             " \r\nProtocolo: " + d.MDFe().procMDFe.nProt + " \r\nDigest Value: " +
                             d.MDFe().signature.DigestValue + " \r\n");
    // Takes the handler off before the queries that follow. It refers to a local variable, and the
    // rest of the scenario doesn't look at the log.
    comp->OnGerarLog = nullptr;
    std::string msg;
    EXPECT_TRUE(Valido(d.XMLOriginal(), "procMDFe_v3.00.xsd", msg)) << msg;
    EXPECT_EQ(readFile(Arquivo(d)), d.XMLOriginal());
    // Asked again, the loaded authorised text is kept as it is.
    const std::string autorizado = d.XMLOriginal();
    ASSERT_TRUE(comp->Consultar());
    EXPECT_EQ(d.XMLOriginal(), autorizado);

    // Closed (132) with its closing event: the document and the event are
    // also kept together as "<key>-MDFeDFe.xml"; without an event, no such file.
    {
        // Replaces the component, so d from the first part must not be used from here on.
        SetUp();
        Manifesto& f = Assinado();
        const std::string ch = TFiscMDFe::NumID(f);
        // The Id ends in a two-digit sequence 01. There is no answer part in this event, and the
        // combined text must be built all the same.
        const std::string encerramento =
            "<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID110112" + ch +
            "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + ch +
            "</chMDFe><dhEvento>2026-11-04T10:00:00-03:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1"
            "</nSeqEvento></infEvento></eventoMDFe></procEventoMDFe>";
        stub->rota("/MDFeConsultaProtocolo_3.00", "",
                   resposta(132, Prot(ch, f.MDFe().signature.DigestValue, 100, "Autorizado") + encerramento));
        ASSERT_TRUE(comp->Consultar());
        const std::string combinado = comp->WebServices().Consulta->RetMDFeDFe;
        // rfind with position 0 tests for a prefix: it can only match at the very start of the
        // text.
        EXPECT_EQ(combinado.rfind("<MDFeDFe><procMDFe versao=\"3.00\"><MDFe ", 0), 0u) << combinado;
        EXPECT_NE(combinado.find("</protMDFe></procMDFe><procEventoMDFe versao=\"3.00\"><procEventoMDFe"),
                  std::string::npos);
        // The closing tag appears twice because the event, which already has a procEventoMDFe of
        // its own, is put inside another element of the same name.
        const std::string fecho = "</procEventoMDFe></procEventoMDFe></MDFeDFe>";
        // Guards the subtraction on the next line. With a shorter text the unsigned difference
        // would wrap to a huge value and substr would throw.
        ASSERT_GT(combinado.size(), fecho.size());
        EXPECT_EQ(combinado.substr(combinado.size() - fecho.size()), fecho);
        std::vector<std::filesystem::path> achados;
        // Searches the whole program folder and not just the expected place, so a second copy
        // elsewhere would be counted too.
        for (const auto& e : std::filesystem::recursive_directory_iterator(prog.path()))
            if (e.path().filename() == ch + "-MDFeDFe.xml")
                achados.push_back(e.path());
        ASSERT_EQ(achados.size(), 1u);
        // The file has an XML declaration in front that the text kept in memory doesn't have.
        EXPECT_EQ(readFile(achados[0]), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + combinado);
        EXPECT_EQ(achados[0].parent_path(), std::filesystem::path(Arquivo(f)).parent_path());

        stub->rota("/MDFeConsultaProtocolo_3.00", "", resposta(100, Prot(ch, f.MDFe().signature.DigestValue, 100,
                                                                           "Autorizado")));
        // The same service object answered with an event just before. The combined text has to be
        // emptied for each query, or the old one would still be there.
        ASSERT_TRUE(comp->Consultar());
        EXPECT_TRUE(comp->WebServices().Consulta->RetMDFeDFe.empty());
    }

    // Cancelled (101) with its event: the protocol is the cancellation's;
    // event files are named from digits of the right length only, inside
    // the event folder.
    struct Caso {
        std::string id;
        bool nomeDoId;
    };
    // The first Id has 52 digits: type 110111, the 44 of the key and 01. The second is made of
    // path steps and has no digits, so it can't name a file and another name must be used.
    for (const Caso& c : {Caso{"ID110111" + chave + "01", true}, Caso{"ID../../../../tmp/fora", false}}) {
        SCOPED_TRACE(c.id);
        SetUp();
        // SetUp keeps the folder, so the event file saved by the first case would be counted again
        // in the second.
        std::filesystem::remove_all(prog.path() / "XML" / "Eventos");
        const std::string evento =
            "<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"" + c.id +
            "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + chave +
            "</chMDFe><dhEvento>2026-11-03T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
            "</nSeqEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb>"
            "<verAplic>RS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
            "<chMDFe>" + chave + "</chMDFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
            "2026-11-03T10:00:01-03:00</dhRegEvento><nProt>935260000000077</nProt></infEvento></retEventoMDFe>"
            "</procEventoMDFe>";
        // The digest is left empty: the query is made by key alone and no manifest is loaded that
        // it could be compared with.
        stub->rota("/MDFeConsultaProtocolo_3.00", "",
                   resposta(101, Prot(chave, "", 100, "Autorizado") + evento));
        ASSERT_TRUE(comp->Consultar(chave, true));
        // The event's own protocol ends in 077 and the authorisation's in 001. For a cancelled
        // manifest the first one is reported.
        EXPECT_EQ(comp->WebServices().Consulta->Protocolo, "935260000000077");
        const auto pasta = prog.path() / "XML" / "Eventos";
        std::vector<std::filesystem::path> arquivos;
        for (const auto& e : std::filesystem::recursive_directory_iterator(prog.path()))
            if (e.is_regular_file() && e.path().string().find("-procEventoMDFe.xml") != std::string::npos)
                arquivos.push_back(e.path());
        ASSERT_EQ(arquivos.size(), 1u);
        EXPECT_EQ(arquivos[0].string().rfind(pasta.string(), 0), 0u) << arquivos[0];
        const std::string nome = arquivos[0].filename().string();
        // Compares two truth values. In the second case the name must therefore be different from
        // the one built with the first Id, and the next check requires digits there as well.
        EXPECT_EQ(nome == "110111" + chave + "01-procEventoMDFe.xml", c.nomeDoId) << nome;
        EXPECT_TRUE(StrIsNumber(nome.substr(0, nome.find('-'))));
    }
}

void Servicos::Distribuicao() {
    // The download root; the holder's name becomes a folder of letters and
    // digits, and nothing from the answer leaves the root.
    const auto raiz = prog.path() / "Downloads";
    auto& arq = comp->Configuracoes().Arquivos();
    // Set apart from the folders for issued documents, so the check at the end can tell whether
    // each received file landed under this root.
    arq.DownloadDFe.PathDownload = raiz.string();
    arq.DownloadDFe.SepararPorNome = true;
    const std::string chave = Chave(58, 4321);
    const std::string idEvento = "ID110112" + chave + "01";
    // Zips first and encodes second, the form in which the answer carries its documents. The
    // client has to undo both in reverse.
    auto zip = [](const std::string& xml) { return trandor::base64Encode(fisc::CompactarGzip(xml)); };
    // The issuer's name holds path steps and an escaped ampersand. It is used for a folder because
    // SepararPorNome is on, so neither may reach the path as it stands.
    const std::string proc =
        "<mdfeProc versao=\"3.00\" xmlns=\"" + kNs + "\"><MDFe><infMDFe versao=\"3.00\" Id=\"MDFe" + chave +
        "\"><ide><cUF>35</cUF><dhEmi>2026-11-02T08:15:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ>"
        "<IE>110042490114</IE><xNome>../../Transportes &amp; Cia</xNome></emit></infMDFe></MDFe><protMDFe versao=\"3.00\">"
        "<infProt><chMDFe>" + chave + "</chMDFe><dhRecbto>2026-11-02T08:20:00-03:00</dhRecbto><nProt>935260000000001"
        "</nProt><cStat>100</cStat></infProt></protMDFe></mdfeProc>";
    const std::string evento =
        "<procEventoMDFe versao=\"3.00\" xmlns=\"" + kNs + "\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"" + idEvento +
        "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + chave +
        "</chMDFe><dhEvento>2026-11-03T17:45:10-03:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento>"
        "</infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><cStat>135</cStat><nProt>935260000000009"
        "</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
    // Fourteen zeros and one digit make the 15 digits of the NSU. The helper therefore fits only
    // numbers from 1 to 9.
    auto doc = [&](int nsu, const std::string& schema, const std::string& xml) {
        return "<docZip NSU=\"00000000000000" + std::to_string(nsu) + "\" schema=\"" + schema + "\">" + zip(xml) +
               "</docZip>";
    };
    // The last NSU delivered and the highest available are both 2, so there is nothing left to
    // fetch after this answer.
    stub->rota("/MDFeDistDFeInt_1.00", "",
               Soap("mdfeDistDFeInteresseResult",
                    "<retDistDFeInt versao=\"1.00\" xmlns=\"" + kNs +
                        "\"><tpAmb>2</tpAmb><verAplic>RS-1</verAplic><cStat>138</cStat><xMotivo>Documento localizado"
                        "</xMotivo><dhResp>2026-11-04T10:00:00-03:00</dhResp><ultNSU>000000000000002</ultNSU><maxNSU>"
                        "000000000000002</maxNSU><loteDistDFeInt>" +
                        doc(1, "procMDFe_3.00.xsd", proc) + doc(2, "procEventoMDFe_3.00.xsd", evento) +
                        "</loteDistDFeInt></retDistDFeInt>"));
    ASSERT_TRUE(comp->DistribuicaoDFePorUltNSU("11.222.333/0001-81", "0"));
    auto& d = *comp->WebServices().DistribuicaoDFe;
    ASSERT_EQ(d.ListaArqs.size(), 2u);
    // A received manifest is named after its key, and the event after the digits of its Id. The
    // order is that of the answer.
    EXPECT_EQ(d.ListaArqs[0], chave + "-mdfe.xml");
    EXPECT_EQ(d.ListaArqs[1], OnlyNumber(idEvento) + "-procEventoMDFe.xml");
    std::vector<std::filesystem::path> arquivos;
    // Walks the whole program folder, so a file written outside the download root but still inside
    // it would be found. Paths containing -dist-dfe are left out, as they aren't the unpacked
    // documents being counted.
    for (const auto& e : std::filesystem::recursive_directory_iterator(prog.path()))
        if (e.is_regular_file() && e.path().string().find("-dist-dfe") == std::string::npos &&
            (e.path().string().find("-mdfe.xml") != std::string::npos ||
             e.path().string().find("-procEventoMDFe.xml") != std::string::npos))
            arquivos.push_back(e.path());
    ASSERT_EQ(arquivos.size(), 2u);
    for (const auto& a : arquivos)
        EXPECT_EQ(a.string().rfind(raiz.string(), 0), 0u) << a;
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, kWsdl + "MDFeDistribuicaoDFe/mdfeDistDFeInteresse");
    // The 0 passed in must be padded to 15 digits in the request.
    EXPECT_NE(r[0].body.find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), std::string::npos);
    std::string msg;
    const std::string pedido = TextoEntre(r[0].body, "<mdfeDadosMsg", "</mdfeDadosMsg>");
    // The query is cut out of its wrapper as in the not-closed scenario. Its schema is in a
    // package of its own, so Valido, which is tied to the manifest's package, can't be used.
    EXPECT_TRUE(ValidarXmlSchema(pedido.substr(pedido.find('>') + 1),
                                 (trandor::test::schemasDir() / "PL_MDFeDistDFe_100" / "distDFeInt_v1.00.xsd").string(),
                                 msg))
        << msg;
}

// The parentheses around this->* are needed because a call binds tighter than the member pointer
// operator.
TEST_P(Autoridade, Cenario) { (this->*GetParam().executar)(); }

// The last argument turns the scenario's name into the test's name, so names must be unique and
// hold only letters, digits and underscores. A scenario without a row here still compiles but
// isn't run.
INSTANTIATE_TEST_SUITE_P(Tabela, Autoridade,
                         ::testing::Values(
                             Cenario{"Status", &Servicos::Status},
                             Cenario{"EnvioSincrono", &Servicos::EnvioSincrono},
                             Cenario{"EnvioSemRespostaConsultaAChave", &Servicos::EnvioSemRespostaConsultaAChave},
                             Cenario{"LoteComConsultaDoRecibo", &Servicos::LoteComConsultaDoRecibo},
                             Cenario{"LoteNaoConfirmado", &Servicos::LoteNaoConfirmado},
                             Cenario{"EnderecoDoEstadoEDaVersaoDoDocumento",
                                     &Servicos::EnderecoDoEstadoEDaVersaoDoDocumento},
                             Cenario{"AssinaturaConfereOCNPJDoCertificado",
                                     &Servicos::AssinaturaConfereOCNPJDoCertificado},
                             Cenario{"Eventos", &Servicos::Eventos},
                             Cenario{"Cancelamento", &Servicos::Cancelamento},
                             Cenario{"ConsultaDeNaoEncerrados", &Servicos::ConsultaDeNaoEncerrados},
                             Cenario{"Consulta", &Servicos::Consulta},
                             Cenario{"Distribuicao", &Servicos::Distribuicao}),
                         [](const ::testing::TestParamInfo<Cenario>& i) { return std::string(i.param.nome); });
