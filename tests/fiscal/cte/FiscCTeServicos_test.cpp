// The CT-e component against the stub authority (mutual TLS, test CA made at
// test time, scripted answers, recorded requests): status, the 4.00
// synchronous submission, the 3.00 batch with receipt polling, the failed
// submission followed by a consultation, consultation with a cancellation
// merged, events, voiding; and a stored authorised document of another
// issuer's program loaded, wrapped and saved with its signature intact.
#include "tests/fiscal/cte/ComponenteTeste.h"
#include "tests/support/fiscal/ErroDFe.h"
#include "tests/support/fiscal/Gzip.h"

#include "common/Base64.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace cte_teste;
using trandor::test::ErroDFe;
using trandor::test::Gunzip;
using trandor::test::StubAutoridade;
using trandor::test::readFile;
using trandor::test::writeFile;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/cte";
const std::string kWsdl = kNs + "/wsdl/";

// Wraps an answer in a SOAP 1.2 envelope. The result element has the same made-up namespace ending
// in X for every service, so the component has to find it without relying on the service's real
// namespace.
std::string Soap(const std::string& resultado, const std::string& corpo) {
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
           " xmlns=\"" + kWsdl + "X\">" + corpo + "</" + resultado + "></soap:Body></soap:Envelope>";
}

// Builds the protocol of one document. The key and digVal must be those of the document under test
// for an authorisation to be accepted; a test passes another digest to provoke the mismatch. The
// protocol number also forms the Id.
std::string Prot(const std::string& versao, const std::string& chave, const std::string& digVal, int cStat,
                 const std::string& motivo, const std::string& nProt = "135240000000001") {
    return "<protCTe versao=\"" + versao + "\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-1</verAplic><chCTe>" +
           chave + "</chCTe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>" +
           digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
           "</xMotivo></infProt></protCTe>";
}

// Two statuses are involved: cStat here is that of the lot, such as 104 for processed, while the
// document's own result, such as 100 or 301, sits inside prot.
std::string RetCTe(const std::string& prot, int cStat, const std::string& motivo) {
    return "<retCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP-CTe-1</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo>" + prot + "</retCTe>";
}

// The text in resto goes in after cUF and may hold a protocol, a protocol followed by events, or
// nothing when the key is unknown to the authority.
std::string RetConsSit(const std::string& versao, int cStat, const std::string& motivo, const std::string& resto) {
    return "<retConsSitCTe versao=\"" + versao + "\" xmlns=\"" + kNs +
           "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-1</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
           motivo + "</xMotivo><cUF>35</cUF>" + resto + "</retConsSitCTe>";
}

bool ValidoPeloSchema(const std::string& xml, const std::string& pacote, const std::string& arquivo, std::string& msg) {
    return fisc::ValidarXmlSchema(xml, (trandor::test::schemasDir() / pacote / arquivo).string(), msg);
}

// Signs with the xmlsec1 program from a template, as other issuers' programs
// do (the "ds:" prefix), with the company's key and certificate.
std::string AssinarComXmlsec1(const std::string& modelo, const std::string& elemento) {
    auto& a = Assinador();
    // Both files have fixed names in the signer's shared folder, so each call overwrites the files
    // of the one before and two calls must not overlap.
    const auto entrada = a.tmp.path() / "modelo.xml";
    const auto saida = a.tmp.path() / "assinado-xmlsec1.xml";
    writeFile(entrada, modelo);
    const auto& c = CertificadoEmpresa();
    // Key and certificate are passed together so that the empty X509Certificate of the template is
    // filled in too. The id-attr option tells xmlsec1 that Id on the given element is an
    // identifier; without it the reference "#ID..." could not be resolved, as there is no DTD to
    // say so.
    const std::string cmd = "xmlsec1 --sign --privkey-pem '" + c.keyPem.string() + "," + c.certPem.string() +
                            "' --id-attr:Id " + elemento + " --output '" + saida.string() + "' '" +
                            entrada.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("xmlsec1 --sign falhou");
    std::string r = readFile(saida);
    // The result is placed inside other documents, where an XML declaration would be illegal, so
    // it is cut off here. The line breaks around the root go as well; they lie outside the signed
    // element and do not affect the signature.
    if (r.rfind("<?xml", 0) == 0)
        r = r.substr(r.find("?>") + 2);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r'))
        r.pop_back();
    if (!r.empty() && r.front() == '\n')
        r.erase(0, 1);
    return r;
}

// An unsigned template: DigestValue, SignatureValue and X509Certificate are empty for xmlsec1 to
// fill in. Pass the uri without the "#", which is added here; it must equal the Id of the element
// to be signed.
std::string ModeloAssinaturaDs(const std::string& uri) {
    return "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
           "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><ds:Reference URI=\"#" +
           uri +
           "\"><ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<ds:Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></ds:Transforms>"
           "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><ds:DigestValue/></ds:Reference>"
           "</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data>"
           "</ds:KeyInfo></ds:Signature>";
}

// A cancellation event of the key as another issuer's program signs it.
std::string EventoCancelamentoDs(const std::string& chave) {
    // The Id joins the event type 110111, the 44 digits of the key and the sequence 001, which
    // makes 53 digits after the prefix. The same text goes into the signature's reference, so the
    // two cannot drift apart.
    const std::string id = "ID110111" + chave + "001";
    return AssinarComXmlsec1(
        "<eventoCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><infEvento Id=\"" + id +
            "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + chave +
            "</chCTe><dhEvento>2024-03-16T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
            "<detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
            "<xJust>Erro na emissao do documento</xJust></evCancCTe></detEvento></infEvento>" +
            ModeloAssinaturaDs(id) + "</eventoCTe>",
        "infEvento");
}

// Both members are null until Preparar is called, so a test calls it before anything else. Calling
// it again replaces the component and the stub: request counts start from zero, and document
// references taken earlier are no longer valid.
struct Servicos : ::testing::Test {
    void Preparar(TVersaoCTe versao = TVersaoCTe::ve400) {
        t = std::make_unique<ComponenteTeste>(versao);
        stub = std::make_unique<StubAutoridade>(Assinador().pki);
        t->ApontarPara(*stub);
    }
    TFiscCTe& Comp() { return *t->comp; }
    // The signed document, its key and digest (signing is deterministic, so
    // the submission signs it the same way again).
    Conhecimento& Assinado() {
        // NovoCTe adds the document to the component's own collection, which is why a later Enviar
        // or Cancelamento works on it without being handed it.
        Conhecimento& d = t->NovoCTe();
        d.Assinar();
        return d;
    }
    std::unique_ptr<ComponenteTeste> t;
    std::unique_ptr<StubAutoridade> stub;
};

} // namespace

TEST_F(Servicos, StatusDoServico) {
    Preparar();
    // The field msg is the full text expected from the service: the reason, CR LF, then the
    // observation. For 107 there is no observation and the text ends at the line break.
    struct Caso { int cStat; bool ok; std::string msg; };
    for (const Caso& c : {Caso{107, true, "Serviço em Operação\r\n"}, Caso{108, false, "Serviço Paralisado Momentaneamente\r\nvolta já"}}) {
        // The xMotivo sent is the part of msg before the CR, so for 108 the answer carries the
        // reason and "volta já" in separate elements and the component has to join them.
        stub->rota("/CTeStatusServico_4.00", "",
                   Soap("cteStatusServicoCTResult",
                        "<retConsStatServCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>" +
                            std::to_string(c.cStat) + "</cStat><xMotivo>" + c.msg.substr(0, c.msg.find('\r')) +
                            "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T10:20:30-03:00</dhRecbto><tMed>3</tMed>" +
                            (c.ok ? "" : "<xObs>volta já</xObs>") + "</retConsStatServCTe>"));
        auto& s = *Comp().WebServices().StatusServico;
        EXPECT_EQ(s.Executar(), c.ok);
        EXPECT_EQ(s.cStat, c.cStat);
        EXPECT_EQ(s.Msg(), c.msg);
    }
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].soapAction, kWsdl + "CTeStatusServicoV4/cteStatusServicoCT");
    EXPECT_EQ(r[0].body.find("<soap12:Header>"), std::string::npos);  // no header under 4.00
    EXPECT_NE(r[0].body.find("<consStatServCTe"), std::string::npos);
    // The subject comes from the certificate the client presented in the TLS handshake, which
    // shows that the configured PFX was really used for the connection.
    EXPECT_NE(r[0].clientSubject.find("12345678000195"), std::string::npos);
}

TEST_F(Servicos, EnvioSincronoDaVersao400) {
    struct Caso {
        std::string nome;
        int cStat;
        bool digestCerto;
        std::string erro;  // empty: authorised
    };
    // The second case has status 100 from the authority and still has to fail, because the
    // returned digest is not the document's. In the third case the same text serves as the reason
    // sent and as the error expected.
    const Caso casos[] = {
        {"autorizado", 100, true, ""},
        {"digest diferente", 100, false, "não confere."},
        {"denegado", 301, true, "Uso Denegado: Irregularidade fiscal do emitente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new component and stub for each case, so the count of one request and the single
        // document hold for that case alone.
        Preparar();
        Conhecimento& d = Assinado();
        // Copied before the submission, because a successful one replaces XMLOriginal with the
        // processed wrapper.
        const std::string assinado = d.XMLAssinado();
        const std::string digest = c.digestCerto ? d.CTe().signature.DigestValue : "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        const std::string motivo = c.cStat == 100 ? "Autorizado o uso do CT-e" : c.erro;
        stub->rota("/CTeRecepcaoSinc_4.00", "",
                   Soap("cteRecepcaoResult", RetCTe(Prot("4.00", d.NumID(), digest, c.cStat, motivo), 104, "Lote processado")));
        if (!c.erro.empty()) {
            // The last argument chooses the synchronous service; the 3.00 test passes false there
            // and goes through the batch and its receipt. The first is the batch number, which
            // also names the files saved for the call.
            const std::string e = ErroDFe([&] { Comp().Enviar(1234, false, true); });
            EXPECT_NE(e.find(c.erro), std::string::npos) << e;
            EXPECT_FALSE(d.Confirmado());
            EXPECT_EQ(d.XMLOriginal(), assinado);  // no processed wrapper
            EXPECT_EQ(stub->quantidade(), 1u);     // a denial is an answer: no consultation
            if (c.cStat == 301)
                EXPECT_TRUE(d.Processado());
            continue;
        }
        ASSERT_TRUE(Comp().Enviar(1234, false, true));
        EXPECT_TRUE(d.Confirmado());
        EXPECT_EQ(Comp().WebServices().Enviar->Protocolo, "135240000000001");
        const std::string proc = d.XMLOriginal();
        EXPECT_EQ(proc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc", 0), 0u);
        // The signed text inside the wrapper is the one sent, byte for byte.
        EXPECT_NE(proc.find(assinado.substr(assinado.find("<CTe"))), std::string::npos);
        std::string msg;
        EXPECT_TRUE(ValidoPeloSchema(proc, "PL_CTe_400", "procCTe_v4.00.xsd", msg)) << msg;
        // The saved file is verified by xmlsec1, independently of the component's own signing
        // code, so an error shared by its signing and reading cannot hide.
        EXPECT_TRUE(Assinador().Xmlsec1(readFile(d.CalcularNomeArquivoCompleto()), "infCte"));
        EXPECT_EQ(readFile(d.CalcularNomeArquivoCompleto()), proc);
        // The envelope: no header, the action of the synchronous service, the
        // signed document gzip-compressed in Base64.
        const auto r = stub->recebidas();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].soapAction, kWsdl + "CTeRecepcaoSincV4/cteRecepcao");
        EXPECT_EQ(r[0].body.find("Header"), std::string::npos);
        // The payload is taken out of the message, decoded from Base64 and unpacked. It must equal
        // the signed text from <CTe onwards, so the XML declaration is not sent.
        const std::string corpo = TextoEntre(r[0].body, "<cteDadosMsg xmlns=\"" + kWsdl + "CTeRecepcaoSincV4\">", "</cteDadosMsg>");
        std::string gz;
        ASSERT_TRUE(trandor::base64Decode(corpo, gz));
        EXPECT_EQ(Gunzip(gz), assinado.substr(assinado.find("<CTe")));
        // Files of the call: the request and the answer under the batch number.
        EXPECT_TRUE(std::filesystem::exists(t->prog.path() / "Docs" / "1234-env-lot.xml"));
        EXPECT_TRUE(std::filesystem::exists(t->prog.path() / "Docs" / "1234-pro-lot.xml"));
    }
}

TEST_F(Servicos, EnvioSemRespostaConsultaAChaveEAceitaAAutorizacao) {
    Preparar();
    Conhecimento& d = Assinado();
    // A 500 leaves open whether the authority received the document. The component therefore asks
    // for the key before deciding, and the consultation's 100 turns the failed send into a
    // success.
    stub->rota("/CTeRecepcaoSinc_4.00", "", "<erro/>", 500);
    stub->rota("/CTeConsultaProtocolo_4.00", "",
               Soap("cteConsultaCTResult",
                    RetConsSit("4.00", 100, "Autorizado o uso do CT-e",
                               Prot("4.00", d.NumID(), d.CTe().signature.DigestValue, 100, "Autorizado o uso do CT-e"))));
    ASSERT_TRUE(Comp().Enviar(1234, false, true));
    EXPECT_TRUE(d.Confirmado());
    // The wrapper starts at position 38, straight after the 38 characters of the XML declaration.
    EXPECT_EQ(d.XMLOriginal().find("<cteProc"), 38u);
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].soapAction, kWsdl + "CTeConsultaV4/cteConsultaCT");
    EXPECT_NE(r[1].body.find("<chCTe>" + d.NumID() + "</chCTe>"), std::string::npos);
    // A send that times out is settled the same way.
    Preparar();
    Conhecimento& f = Assinado();
    Comp().Configuracoes().WebServices().SetTimeOut(300);
    // The route is held without an answer, so the short timeout set above expires. It is released
    // again before the next Preparar destroys this stub.
    stub->segurar("/CTeRecepcaoSinc_4.00");
    stub->rota("/CTeConsultaProtocolo_4.00", "",
               Soap("cteConsultaCTResult",
                    RetConsSit("4.00", 100, "Autorizado o uso do CT-e",
                               Prot("4.00", f.NumID(), f.CTe().signature.DigestValue, 100, "Autorizado o uso do CT-e"))));
    ASSERT_TRUE(Comp().Enviar(1234, false, true));
    EXPECT_TRUE(f.Confirmado());
    stub->soltar();
    // Without an authorisation the failure itself is reported.
    Preparar();
    Conhecimento& e = Assinado();
    stub->rota("/CTeRecepcaoSinc_4.00", "", "<erro/>", 500);
    stub->rota("/CTeConsultaProtocolo_4.00", "",
               Soap("cteConsultaCTResult", RetConsSit("4.00", 217, "Rejeição: CT-e não consta na base de dados da SEFAZ", "")));
    // The consultation found nothing to confirm, and the message reported is that of the failed
    // send, with its 500, not the 217 of the consultation.
    EXPECT_NE(ErroDFe([&] { Comp().Enviar(1234, false, true); }).find("500"), std::string::npos);
    EXPECT_FALSE(e.Confirmado());
}

TEST_F(Servicos, LoteDaVersao300ComConsultaDoRecibo) {
    Preparar(TVersaoCTe::ve300);
    // The receipt has to be polled twice, since the first answer is 105, still processing, and the
    // second 104. Three attempts leave room for both.
    Comp().Configuracoes().WebServices().SetTentativas(3);
    Conhecimento& d = Assinado();
    const std::string recibo = "351000000000001";
    stub->rota("/CTeRecepcao_3.00", "",
               Soap("cteRecepcaoLoteResult",
                    "<retEnviCte versao=\"3.00\" xmlns=\"" + kNs + "\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP</verAplic>"
                    "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>" + recibo +
                    "</nRec><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><tMed>1</tMed></infRec></retEnviCte>"));
    auto reciboResp = [&](int cStat, const std::string& motivo, const std::string& prot) {
        return Soap("cteRetRecepcaoResult", "<retConsReciCTe versao=\"3.00\" xmlns=\"" + kNs +
                                                "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>" + recibo + "</nRec><cStat>" +
                                                std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                                                "</xMotivo><cUF>35</cUF>" + prot + "</retConsReciCTe>");
    };
    // The stub gives these answers in order, one per request, so the first poll sees 105 and the
    // second sees 104 with the protocol.
    stub->sequencia("/CTeRetRecepcao_3.00", "",
                    {reciboResp(105, "Lote em processamento", ""),
                     reciboResp(104, "Lote processado",
                                Prot("3.00", d.NumID(), d.CTe().signature.DigestValue, 100, "Autorizado o uso do CT-e"))});
    ASSERT_TRUE(Comp().Enviar(15, false, false));
    EXPECT_TRUE(d.Confirmado());
    // In the batch flow the protocol ends up on Retorno, the service that polls the receipt; in
    // the synchronous flow it is on Enviar.
    EXPECT_EQ(Comp().WebServices().Retorno->Protocolo, "135240000000001");
    std::string msg;
    EXPECT_TRUE(ValidoPeloSchema(d.XMLOriginal(), "PL_CTe_300a", "procCTe_v3.00.xsd", msg)) << msg;
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 3u);  // the batch, then 105 and 104
    EXPECT_EQ(r[0].soapAction, kWsdl + "CteRecepcao/cteRecepcaoLote");
    // Unlike the synchronous 4.00 submission, the 3.00 batch has a cteCabecMsg header with the
    // state and the layout version, and the document goes as plain XML inside enviCTe, not
    // compressed.
    EXPECT_NE(r[0].body.find("<cteCabecMsg xmlns=\"" + kWsdl + "CteRecepcao\"><cUF>35</cUF><versaoDados>3.00</versaoDados>"),
              std::string::npos);
    EXPECT_NE(r[0].body.find("<enviCTe xmlns=\"" + kNs + "\" versao=\"3.00\"><idLote>15</idLote><CTe"), std::string::npos);
    EXPECT_EQ(r[1].soapAction, kWsdl + "CteRetRecepcao/cteRetRecepcao");
    EXPECT_NE(r[2].body.find("<nRec>" + recibo + "</nRec>"), std::string::npos);
    // After the send and the polling the component must be back at idle.
    EXPECT_EQ(Comp().Status(), TStatusFiscCTe::stCTeIdle);
}

TEST_F(Servicos, ConsultaComCancelamentoJuntado) {
    Preparar();
    Conhecimento& d = Assinado();
    const std::string chave = d.NumID();
    const std::string evento = EventoCancelamentoDs(chave);
    // The answer declares "ds" once at its root, as a serialiser may.
    std::string eventoSemDecl = evento;
    // Leaves the ds: prefix in use with no declaration inside the event, so the fragment is well
    // formed only within an answer that declares ds further up.
    eventoSemDecl = fisc::SubstituirTodos(eventoSemDecl, " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"", "");
    const std::string retEvento =
        "<retEventoCTe versao=\"4.00\"><infEvento Id=\"ID135240000000002\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
        "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2024-03-16T09:00:05-03:00</dhRegEvento><nProt>135240000000002</nProt></infEvento></retEventoCTe>";
    std::string resp = RetConsSit("4.00", 101, "Cancelamento de CT-e homologado",
                                  Prot("4.00", chave, d.CTe().signature.DigestValue, 100, "Autorizado o uso do CT-e") +
                                      "<procEventoCTe versao=\"4.00\">" + eventoSemDecl + retEvento + "</procEventoCTe>");
    // The text begins with retConsSitCTe, so the first ">" closes that start tag and the
    // declaration lands on the root of the answer.
    resp.insert(resp.find(">"), " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
    stub->rota("/CTeConsultaProtocolo_4.00", "", Soap("cteConsultaCTResult", resp));

    auto& c = *Comp().WebServices().Consulta;
    // The key is accepted with its CTe prefix; what remains must be a full key, as the refusal of
    // one lacking its first digit shows at the end of the test.
    c.SetCTeChave("CTe" + chave);
    c.ExtrairEventos = true;
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 101);
    EXPECT_EQ(c.Protocolo, "135240000000002");  // the cancellation's
    // The document now holds two protocols in different places: nProt in the model becomes the
    // cancellation's, ending in 2, while cStat stays 100 and the XML keeps the authorisation's,
    // ending in 1.
    EXPECT_EQ(d.CTe().procCTe.nProt, "135240000000002");
    EXPECT_EQ(d.CTe().procCTe.cStat, 100);
    EXPECT_NE(d.XMLOriginal().find("<nProt>135240000000001</nProt>"), std::string::npos);  // authorisation protocol
    EXPECT_NE(c.RetCTeDFe.find("<CTeDFe><procCTe versao=\"4.00\">"), std::string::npos);
    // The event saved on its own keeps its signature, namespaces declared.
    const auto arq = Comp().Configuracoes().Arquivos().GetPathEvento(TdfeTpEvento::teCancelamento, "12345678000195") +
                     "/110111" + chave + "001-procEventoCTe.xml";
    ASSERT_TRUE(std::filesystem::exists(arq)) << arq;
    const std::string salvo = readFile(arq);
    // The declaration has to return to the Signature element itself. Under inclusive
    // canonicalisation a ds declaration on infEvento or above it would enter the digested text,
    // and the signature would no longer verify.
    EXPECT_NE(salvo.find("<ds:Signature xmlns:ds="), std::string::npos);
    EXPECT_TRUE(Assinador().Xmlsec1(salvo, "infEvento"));
    EXPECT_EQ(ErroDFe([&] { c.SetCTeChave(chave.substr(1)); }), "Chave \"" + chave.substr(1) + "\" inválida.");
}

TEST_F(Servicos, CancelamentoGeraProcEventoValidoEAssinado) {
    Preparar();
    Conhecimento& d = Assinado();
    const std::string chave = d.NumID();
    // The document was signed but never sent, so it has no protocol yet. Cancelamento consults the
    // key first to get one, which explains the two requests counted below.
    stub->rota("/CTeConsultaProtocolo_4.00", "",
               Soap("cteConsultaCTResult",
                    RetConsSit("4.00", 100, "Autorizado o uso do CT-e",
                               Prot("4.00", chave, d.CTe().signature.DigestValue, 100, "Autorizado o uso do CT-e"))));
    stub->rota("/RecepcaoEvento_4.00", "",
               Soap("cteRecepcaoEventoResult",
                    "<retEventoCTe versao=\"4.00\" xmlns=\"" + kNs + "\"><infEvento Id=\"ID135240000000002\"><tpAmb>2</tpAmb>"
                    "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
                    "<chCTe>" + chave + "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
                    "<dhRegEvento>2024-03-16T09:00:05-03:00</dhRegEvento><nProt>135240000000002</nProt></infEvento></retEventoCTe>"));
    ASSERT_TRUE(Comp().Cancelamento("Erro na emissao do documento", 7));
    auto& ev = Comp().EventoCTe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(ev.cStat, 135);
    EXPECT_EQ(ev.nProt, "135240000000002");
    std::string msg;
    EXPECT_TRUE(ValidoPeloSchema(ev.XML, "PL_CTe_400", "procEventoCTe_v4.00.xsd", msg)) << msg << "\n" << ev.XML;
    EXPECT_TRUE(Assinador().Xmlsec1(readFile(ev.NomeArquivo), "infEvento"));
    // The name is the 53 digits of the event's Id, made of type, key and sequence (6 + 44 + 3),
    // followed by the 18 characters of "-procEventoCTe.xml".
    EXPECT_EQ(std::filesystem::path(ev.NomeArquivo).filename().string().size(), 53u + 18u);
    const auto r = stub->recebidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].soapAction, kWsdl + "CTeRecepcaoEventoV4/cteRecepcaoEvento");
    // The event envelope keeps its header under 4.00.
    EXPECT_NE(r[1].body.find("<soap12:Header><cteCabecMsg xmlns=\"" + kWsdl +
                             "CTeRecepcaoEventoV4\"><cUF>35</cUF><versaoDados>4.00</versaoDados></cteCabecMsg>"),
              std::string::npos);
    // A cancellation that fails before any answer keeps its own message.
    stub->rota("/RecepcaoEvento_4.00", "", "<erro/>", 500);
    EXPECT_NE(ErroDFe([&] {
                  try {
                      Comp().Cancelamento("Erro na emissao do documento", 8);
                  } catch (const std::runtime_error& e) {
                      // Whatever runtime_error the cancellation raises is passed on as an
                      // EFiscDFeException with the same text, so the check depends on the message
                      // and not on the exact type.
                      throw fisc::EFiscDFeException(e.what());
                  }
              }).find("500"),
              std::string::npos);
}

TEST_F(Servicos, EventosQueNaoSaem) {
    Preparar();
    Conhecimento& d = Assinado();
    // Set by hand to stand for an authorised document, so that the events can be built without a
    // prior submission.
    d.CTe().procCTe.nProt = "135240000000001";
    // Adds an event to the component's list and returns it for completion. The events stay in the
    // list from one EnviarEvento to the next.
    auto novo = [&](TdfeTpEvento tipo) -> TInfEvento& {
        auto& inf = Comp().EventoCTe().Evento.New().InfEvento;
        inf.chCTe = d.NumID();
        inf.dhEvento = Data(2024, 3, 16, 9, 0, 0);
        inf.tpEvento = tipo;
        return inf;
    };
    // A correction letter whose detail breaks its schema never leaves.
    auto& cce = novo(TdfeTpEvento::teCCe);
    auto& item = cce.detEvento.infCorrecao.New();
    item.grupoAlterado = "ide";
    item.campoAlterado = "";  // required, at least one character
    item.valorAlterado = "x";
    const std::string e = ErroDFe([&] { Comp().EnviarEvento(1); });
    EXPECT_EQ(e.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << e;
    // One event per call.
    novo(TdfeTpEvento::teCancelamento);
    // The invalid correction letter is still in the list, which makes two. The error is about the
    // number of events and not about the schema, so the count is checked before the contents.
    EXPECT_EQ(ErroDFe([&] { Comp().EnviarEvento(1); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2");
    EXPECT_EQ(stub->quantidade(), 0u);
}

TEST_F(Servicos, Inutilizacao) {
    Preparar();
    EXPECT_EQ(ErroDFe([&] { Comp().Inutilizar("12345678000195", "Numeracao pulada por falha", 24, 1, 10, 12); }),
              "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
    EXPECT_EQ(stub->quantidade(), 0u);
    // The component is still at 4.00, yet the complaint is about the justification, so its length
    // is checked before the version. The text has 12 characters and two trailing spaces, below 15
    // whether or not they are counted.
    EXPECT_EQ(ErroDFe([&] { Comp().Inutilizar("12345678000195", "curta demais  ", 24, 1, 10, 12); }),
              "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres");

    Preparar(TVersaoCTe::ve300);
    stub->rota("/CTeInutilizacao_3.00", "",
               Soap("cteInutilizacaoCTResult",
                    "<retInutCTe versao=\"3.00\" xmlns=\"" + kNs + "\"><infInut Id=\"ID135240000000003\"><tpAmb>2</tpAmb>"
                    "<verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Inutilização de número homologado</xMotivo><cUF>35</cUF>"
                    "<ano>24</ano><CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>12</nCTFin>"
                    "<dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>135240000000003</nProt></infInut></retInutCTe>"));
    // The CNPJ is given with punctuation and must go through as its 14 digits. The numbers after
    // the justification are the year, the series and the first and last number of the range.
    ASSERT_TRUE(Comp().Inutilizar("12.345.678/0001-95", "Numeracao pulada por falha", 24, 1, 10, 12));
    auto& i = *Comp().WebServices().Inutilizacao;
    EXPECT_EQ(i.Protocolo, "135240000000003");
    EXPECT_EQ(i.XML_procInutCTe.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procInutCTe versao=\"3.00\"", 0), 0u);
    std::string msg;
    EXPECT_TRUE(ValidoPeloSchema(i.XML_procInutCTe, "PL_CTe_300a", "procInutCTe_v3.00.xsd", msg)) << msg;
    EXPECT_TRUE(Assinador().Xmlsec1(readFile(i.NomeArquivo), "infInut"));
    EXPECT_EQ(stub->recebidas()[0].soapAction, kWsdl + "CteInutilizacao/cteInutilizacaoCT");
}

TEST(DocumentoDeOutroEmissor, CarregadoEmpacotadoEGravadoContinuaAssinado) {
    ComponenteTeste t;
    Conhecimento& d = t.NovoCTe();
    auto& ender = d.CTe().dest.enderDest;  // a recipient abroad
    ender.cPais = 1600;
    ender.xPais = "CHINA";
    // NovoCTe had already generated the XML, so it is generated again for the foreign address to
    // appear in it.
    d.GerarXML();
    const std::string chave = d.NumID();
    // What other issuers' programs write and ours would not: optional zero
    // values, "Exterior", the offset of another zone.
    std::string xml = d.XMLOriginal();
    // All edits to the text come before the signing below; a change made afterwards would no
    // longer match the signed digest.
    xml = xml.substr(xml.find("?>") + 2);
    xml = fisc::SubstituirTodos(xml, "-03:00</dhEmi>", "-02:00</dhEmi>");
    xml.insert(xml.find("</ICMS>") + 7, "<vTotTrib>0.00</vTotTrib>");
    // A replacement that finds nothing changes nothing and raises no error, so the text is checked
    // first to be sure the next line has an effect.
    ASSERT_NE(xml.find("<xMun>EXTERIOR</xMun>"), std::string::npos);
    xml = fisc::SubstituirTodos(xml, "<xMun>EXTERIOR</xMun>", "<xMun>Exterior</xMun>");
    const std::string id = TextoEntre(xml, "Id=\"", "\"");
    xml.insert(xml.find("</CTe>"), ModeloAssinaturaDs(id));
    const std::string assinado = AssinarComXmlsec1(xml, "infCte");
    ASSERT_TRUE(Assinador().Xmlsec1(assinado, "infCte"));
    // The digest in this protocol is a dummy, not the document's; loading the stored file and
    // reading the protocol must work all the same.
    const std::string proc = "<cteProc versao=\"4.00\" xmlns=\"" + kNs + "\">" + assinado +
                             Prot("4.00", chave, "x", 100, "Autorizado o uso do CT-e") + "</cteProc>";

    auto& col = t.comp->Conhecimentos();
    // Clear discards the document that d and ender refer to, so neither may be used from here on.
    // The key was copied earlier for that reason.
    col.Clear();
    ASSERT_TRUE(col.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc));
    Conhecimento& c = *col.Items(0);
    EXPECT_EQ(c.CTe().procCTe.Id, "ID135240000000001");
    EXPECT_EQ(c.CTe().procCTe.cStat, 100);
    ASSERT_TRUE(col.GravarXML());
    const std::string salvo = readFile(c.NomeArq);
    // The signed text must be in the saved file byte for byte, with the zero vTotTrib, "Exterior"
    // and the -02:00 offset. A save that rebuilt the XML from the model could lose any of them and
    // break the signature.
    EXPECT_NE(salvo.find(assinado), std::string::npos);
    EXPECT_TRUE(Assinador().Xmlsec1(salvo, "infCte"));
    // Signed documents wrap without being written anew.
    TConhecimentos outra(*t.comp);
    ASSERT_TRUE(outra.LoadFromString(assinado));
    // Here the document is loaded without a wrapper and the protocol applied afterwards. The
    // wrapper has to be built around the loaded text, which must remain unchanged inside it.
    outra.Items(0)->AplicarProtocolo(Prot("4.00", chave, "x", 100, "Autorizado o uso do CT-e"));
    EXPECT_NE(outra.Items(0)->XMLOriginal().find(assinado), std::string::npos);
    EXPECT_TRUE(Assinador().Xmlsec1(outra.Items(0)->XMLOriginal(), "infCte"));
}
