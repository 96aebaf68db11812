// The endorsement component against a stub insurer on 127.0.0.1 (HTTPS with
// the company's client certificate, test CA made at test time) speaking both
// layouts: success and refusal of each, the request shapes, and the copies
// saved to disk without the insurer password.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/Base64.h"
#include "fiscal/ane/FiscANe.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/fiscal/TestPki.h"

using namespace fisc;
using namespace fisc::ane;
using trandor::test::StubAutoridade;
using trandor::test::TempDir;

namespace {

// Joined directly to the operation name to form the SOAP action, so the trailing slash is
// required.
const std::string kNsELT = "http://tempuri.org/";

// An authorised CT-e as the carrier keeps it: a declaration, accents, the QR-code group.
const std::string kCTe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
    "<CTe><infCte Id=\"CTe35261211222333000181570010000000151000000155\"><ide><xMunIni>SÃO PAULO</xMunIni></ide>"
    "</infCte><infCTeSupl><qrCodCTe>https://exemplo/qrcode?chCTe=35261211222333000181570010000000151000000155</qrCodCTe>"
    "</infCTeSupl></CTe><protCTe versao=\"4.00\"><infProt><nProt>135260000000001</nProt></infProt></protCTe></cteProc>";

// Wraps an answer in a SOAP 1.1 envelope. Its prefix differs from the one in the component's
// requests and from the one in the tsELT answers below, so reading an answer must not depend on a
// particular prefix.
std::string Soap11(const std::string& corpo) {
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" + corpo +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Member order matters. The PKI writes its files below the temporary folder, and the client
// certificate and the stub are made from the PKI. Destruction runs in reverse, so the folder
// outlives everything that uses it.
struct Seguradora : ::testing::Test {
    TempDir prog{"ane-comp"};
    trandor::test::TestPki pki{prog.path() / "pki"};
    trandor::test::TestCertificate cert = pki.makeClient();
    StubAutoridade stub{pki};
    TFiscANe comp;

    void SetUp() override {
        // Must come before LerParamsIni, which finds the services file written below through the
        // program folder.
        DefinirPastaPrograma(prog.path());
        auto& c = comp.Configuracoes();
        // The test environment selects the services sections whose names end in _H.
        c.WebServices().SetAmbiente(TdfeTipoAmbiente::taHomologacao);
        c.WebServices().SetArquivoCA(pki.caPem().string());
        // Both save switches are on so that the SOAP messages as well as the documents reach the
        // disk, where ArquivosSalvos can inspect them.
        c.WebServices().Salvar = true;
        c.Geral().Salvar = true;
        c.Arquivos().SetPathSalvar((prog.path() / "Docs").string());
        c.Arquivos().PathANe = (prog.path() / "ANe").string();
        c.Certificados().SetArquivoPFX(cert.pfx.string());
        c.Certificados().SetSenha(cert.password);
        c.Geral().Usuario = "transp";
        c.Geral().Senha = "Segr3do!";
        // Leading zeros are deliberate: the request is expected to carry 777.
        c.Geral().CodATM = "000777";
        c.Geral().CNPJEmitente = "11.222.333/0001-81";
        // Sections are named by service, insurer and environment, keys by service and version. The
        // file is written for each test because the addresses come from the running stub.
        trandor::test::writeFile(prog.path() / "FiscANeServicos.ini",
                                 "[ANe_ATM_H]\r\nANeAverbacao_2.00=" + stub.url("/20/index.soap") +
                                     "\r\n[ANe_ELT_H]\r\nANeAverbacao_2.00=" +
                                     stub.url("/ELTAverbaService/ELTAverbaService.svc") + "\r\n");
        // Drops any services text already held, so that what is used afterwards comes from the
        // file just written.
        c.WebServices().Params.clear();
        comp.LerParamsIni(false);
    }

    // Adds one document with just its XML and file name; user, password and carrier code are taken
    // from the configuration later. The reference points into the component's list, so it must not
    // be used after Clear.
    Documento& UmCTe() {
        Documento& d = comp.Documentos().Add();
        d.ANe().xmlDFe = kCTe;
        d.ANe().NomeArq = "cte-000000015.xml";
        return d;
    }

    // Every file the component saved, concatenated.
    std::string ArquivosSalvos() {
        // The search covers the whole program folder, which contains both Docs and ANe. The
        // extension test keeps the services file and other non-XML files out of the text.
        std::string tudo;
        for (auto& e : std::filesystem::recursive_directory_iterator(prog.path()))
            if (e.is_regular_file() && e.path().extension() == ".xml") tudo += trandor::test::readFile(e.path());
        return tudo;
    }
};

} // namespace

TEST_F(Seguradora, AtmEndorsementWithProtocolAndNumber) {
    // The stub answers for this path and SOAP action, so a request sent with another action would
    // not get the endorsement.
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe",
              Soap11("<ns1:averbaCTeResponse xmlns:ns1=\"urn:ATMWebSvr\"><Response><Numero>15</Numero><Serie>1</Serie>"
                     "<Averbado><dhAverbacao>2026-12-17T10:30:00</dhAverbacao><Protocolo>0001234567890</Protocolo>"
                     "<DadosSeguro><NumeroAverbacao>06543210000001</NumeroAverbacao><CNPJSeguradora>33164021000100</CNPJSeguradora>"
                     "<NomeSeguradora>SEGURADORA EXEMPLO</NomeSeguradora><NumApolice>54</NumApolice><TpMov>N</TpMov>"
                     "<TpDDR>1</TpDDR><ValorAverbado>1234.56</ValorAverbado><RamoAverbado>RCTR-C</RamoAverbado>"
                     "</DadosSeguro></Averbado></Response></ns1:averbaCTeResponse>"),
              200, "text/xml; charset=utf-8");
    UmCTe();
    EXPECT_TRUE(comp.Enviar());
    auto& a = comp.WebServices().ANeAverbar;
    // Protocol and endorsement numbers are text: as integers they would lose their leading zeros.
    EXPECT_EQ(a.Protocolo, "0001234567890");
    EXPECT_EQ(a.NumeroAverbacao, "06543210000001");
    // The status has to return to idle once the call ends, not stay at the sending state.
    EXPECT_EQ(comp.Status(), TStatusFiscANe::stANeIdle);

    const auto r = stub.recebidas();
    // One endorsement is one HTTP request; a repeat or a follow-up query would show up here.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].soapAction, "urn:ATMWebSvr#averbaCTe");
    // Checks element order and three conversions at once: 000777 becomes 777, the XML declaration
    // is gone, and the document sits unescaped inside a CDATA section.
    EXPECT_NE(r[0].body.find("<soapenv:Header/><soapenv:Body><urn:averbaCTeRequest><usuario>transp</usuario>"
                             "<senha>Segr3do!</senha><codatm>777</codatm><xmlCTe><![CDATA[<cteProc"),
              std::string::npos)
        << r[0].body;
    // The QR-code group is cut from the copy sent in this layout.
    EXPECT_EQ(r[0].body.find("infCTeSupl"), std::string::npos);
    EXPECT_EQ(r[0].body.find("<![CDATA[<?xml"), std::string::npos);
    EXPECT_NE(r[0].body.find("SÃO PAULO"), std::string::npos);  // UTF-8 as stored

    // Request, SOAP and document copies on disk: the password is never there.
    const std::string salvos = ArquivosSalvos();
    // Finding the emptied element proves that request copies were really saved; without it the
    // next check would also pass on an empty folder.
    EXPECT_NE(salvos.find("<senha></senha>"), std::string::npos);
    EXPECT_EQ(salvos.find("Segr3do!"), std::string::npos);
}

TEST_F(Seguradora, AtmRefusalWithTwoErrorsIsAFailureWithBothLines) {
    // The refusal arrives with HTTP status 200, so failure has to be recognised from the Erros
    // group and not from the transport.
    stub.rota("/20/index.soap", "urn:ATMWebSvr#averbaCTe",
              Soap11("<ns1:averbaCTeResponse xmlns:ns1=\"urn:ATMWebSvr\"><Response><Numero>15</Numero><Erros>"
                     "<Erro><Codigo>102</Codigo><Descricao>Usuario ou senha invalidos</Descricao></Erro>"
                     "<Erro><Codigo>910</Codigo><Descricao>CT-e ja averbado</Descricao></Erro>"
                     "</Erros></Response></ns1:averbaCTeResponse>"),
              200, "text/xml; charset=utf-8");
    UmCTe();
    try {
        comp.Enviar();
        // FAIL records the failure and returns from the test without throwing under default
        // settings, so the catch block below cannot hide it.
        FAIL() << "a refusal must not count as an endorsement";
    } catch (const std::exception& e) {
        // The message lists the errors in answer order, each as code, dash and description,
        // separated by CRLF.
        EXPECT_NE(std::string(e.what()).find("102 - Usuario ou senha invalidos\r\n910 - CT-e ja averbado"),
                  std::string::npos)
            << e.what();
    }
    // The parsed answer stays readable after the exception. ErroCodigo keeps the first error, 102,
    // while the full list holds both.
    auto& a = comp.WebServices().ANeAverbar;
    EXPECT_EQ(a.ANeRetorno().Erros.Erro.Count(), 2);
    EXPECT_EQ(a.ErroCodigo, "102");
    EXPECT_TRUE(a.NumeroAverbacao.empty());
}

TEST_F(Seguradora, EltUploadCarriesTheDocumentBytesAndNoCredentials) {
    // Switching the insurer changes the layout, the address and the SOAP action. It can be done
    // after SetUp because the loaded services text has a section for both insurers.
    comp.Configuracoes().Geral().Seguradora = TSeguradora::tsELT;
    stub.rota("/ELTAverbaService/ELTAverbaService.svc", kNsELT + "IELTAverbaService/FileUpload",
              "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
              "<RespostaProcessamento xmlns=\"http://tempuri.org/\"><CNPJ>11222333000181</CNPJ>"
              "<CTE>35261211222333000181570010000000151000000155</CTE><Codigo>0</Codigo>"
              "<DataHora>2026-12-17T10:31:00</DataHora><Protocolo>ELT-998877</Protocolo><Resultado>Processado</Resultado>"
              "<fname>cte-000000015.xml</fname><status>OK</status></RespostaProcessamento></s:Body></s:Envelope>",
              200, "text/xml; charset=utf-8");
    UmCTe();
    EXPECT_TRUE(comp.Enviar());
    EXPECT_EQ(comp.WebServices().ANeAverbar.Protocolo, "ELT-998877");
    // In this layout 0 is the code of a processed document, so a filled ErroCodigo does not by
    // itself mean failure.
    EXPECT_EQ(comp.WebServices().ANeAverbar.ErroCodigo, "0");

    const auto r = stub.recebidas();
    ASSERT_EQ(r.size(), 1u);
    const std::string& b = r[0].body;
    // Length is the size in bytes of the document before Base64, as std::string::size counts it:
    // an accented letter in UTF-8 counts as two. The CNPJ is reduced to its digits.
    EXPECT_NE(b.find("<soapenv:Header><tem:Length>" + std::to_string(kCTe.size()) + "</tem:Length>"
                     "<tem:FileName>cte-000000015.xml</tem:FileName><tem:CNPJ>11222333000181</tem:CNPJ></soapenv:Header>"),
              std::string::npos)
        << b;
    // The user and password are configured in SetUp, yet this layout must not send them.
    EXPECT_EQ(b.find("<usuario>"), std::string::npos);
    EXPECT_EQ(b.find("Segr3do!"), std::string::npos);
    // 20 is the length of the opening tag, so the slice starts at the first Base64 character.
    const auto i = b.find("<tem:FileByteStream>") + 20;
    const auto f = b.find("</tem:FileByteStream>");
    std::string documento;
    ASSERT_TRUE(trandor::base64Decode(b.substr(i, f - i), documento));
    // Unlike the other layout, this one keeps the XML declaration and the QR-code group.
    EXPECT_EQ(documento, kCTe);  // the stored UTF-8 bytes, unchanged
}

TEST_F(Seguradora, EltAnswerWithoutProtocolIsAFailure) {
    comp.Configuracoes().Geral().Seguradora = TSeguradora::tsELT;
    stub.rota("/ELTAverbaService/ELTAverbaService.svc", kNsELT + "IELTAverbaService/FileUpload",
              "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
              "<RespostaProcessamento><Codigo>35</Codigo><Resultado>Arquivo invalido</Resultado>"
              "<status>Falha</status></RespostaProcessamento></s:Body></s:Envelope>",
              200, "text/xml; charset=utf-8");
    UmCTe();
    // The answer is well formed and HTTP succeeded, but without a Protocolo it is not an
    // endorsement. Code and description must be stored before the throw, since the caller reads
    // them afterwards.
    EXPECT_THROW(comp.Enviar(), std::exception);
    EXPECT_EQ(comp.WebServices().ANeAverbar.ErroCodigo, "35");
    EXPECT_EQ(comp.WebServices().ANeAverbar.ErroDescricao, "Arquivo invalido");
}

// The component takes exactly one document for each send: two and none are both refused.
TEST_F(Seguradora, OneDocumentAtATime) {
    UmCTe();
    UmCTe();
    try {
        comp.Enviar();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. "
                                             "Quantidade atual: 2"),
                  std::string::npos)
            << e.what();
    }
    comp.Documentos().Clear();
    EXPECT_THROW(comp.Enviar(), std::exception);  // "ERRO: Nenhum CT-e adicionado"
    // Both refusals happen before any connection is made, so the stub has received nothing.
    EXPECT_EQ(stub.quantidade(), 0u);
}

TEST_F(Seguradora, StoredRequestsLoadBackOneByOne) {
    comp.Configuracoes().Arquivos().Salvar = false;
    // Assinar builds the stored request without contacting the insurer, filling in the configured
    // user on the way.
    UmCTe().Assinar();
    // Held as a separate string because Clear destroys the item it came from.
    const std::string um = comp.Documentos().Items(0).XMLOriginal();
    EXPECT_EQ(um.find("infCTeSupl"), std::string::npos);
    // The stored form has an empty password element, so a request loaded from it does not bring
    // the password back.
    EXPECT_NE(um.find("<senha></senha>"), std::string::npos);
    comp.Documentos().Clear();
    // Two requests separated by a line break and spaces become two documents: the loader finds the
    // end of each one and skips the blank text between them.
    EXPECT_TRUE(comp.Documentos().LoadFromString(um + "\r\n  " + um));
    ASSERT_EQ(comp.Documentos().Count(), 2);
    // The second item is checked because it is the one lost or damaged if splitting goes wrong.
    EXPECT_EQ(comp.Documentos().Items(1).ANe().usuario, "transp");
    EXPECT_NE(comp.Documentos().Items(1).ANe().xmlDFe.find("<cteProc"), std::string::npos);
}
