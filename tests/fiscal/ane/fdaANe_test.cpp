// Insurer endorsement: the request bodies of both layouts, the stored request
// read back, the insurers' answers as they write them, and the settings.
#include <gtest/gtest.h>

#include "common/IniFile.h"
#include "fiscal/ane/FiscANeConfiguracoes.h"
#include "fiscal/ane/fdaANeR.h"
#include "fiscal/ane/fdaANeW.h"
#include "fiscal/ane/fdaRetEnvANe.h"

using namespace fisc;
using namespace fisc::ane;

namespace {
// Fills the four fields the ATM layout needs. File name and CNPJ stay at their defaults, and the
// tsELT test sets them itself.
TANe Pedido(std::string usuario, std::string senha, std::string codatm, std::string xml) {
    TANe a;
    a.usuario = std::move(usuario);
    a.senha = std::move(senha);
    a.codatm = std::move(codatm);
    a.xmlDFe = std::move(xml);
    return a;
}
// Starts with a declaration on purpose, so the tests can see it removed when the document is
// embedded.
const char* const kCTe =
    R"(<?xml version="1.0" encoding="UTF-8"?><cteProc versao="4.00"><CTe><infCte Id="CTe35"/></CTe></cteProc>)";
}

TEST(ANeW, AtmBodyOfACTe) {
    TANe ane = Pedido("transp", "s3nha", "000123", kCTe);
    // The writer works on the request through this pointer, so the request must outlive it.
    TANeW w(&ane);
    // The document type chooses the name of the element that holds the document: xmlCTe here,
    // xmlMDFe for tdMDFe.
    w.TipoDoc = TTipoDoc::tdCTe;
    EXPECT_TRUE(w.GerarXml());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    // The carrier code is written as a number: 000123 becomes 123.
    EXPECT_NE(xml.find("<usuario>transp</usuario><senha>s3nha</senha><codatm>123</codatm>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<xmlCTe><![CDATA[<cteProc versao="4.00">)"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);  // the declaration is not embedded
    EXPECT_NE(xml.find("</cteProc>]]></xmlCTe>"), std::string::npos);
}

TEST(ANeW, AtmCarrierCodeThatIsNotANumberIsZero) {
    // Conversion is all or nothing: 12A gives 0, not the leading 12.
    TANe ane = Pedido("u", "s", "12A", kCTe);
    TANeW w(&ane);
    w.TipoDoc = TTipoDoc::tdMDFe;
    w.GerarXml();
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<codatm>0</codatm>"), std::string::npos);
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<xmlMDFe><![CDATA["), std::string::npos);
}

TEST(ANeW, EltHeaderFieldsCarryNoCredentials) {
    // The length is easy to recognise in the output, and the repeated letter would be easy to find
    // if the content leaked into the header fields. In this layout the content is not parsed as
    // XML.
    TANe ane = Pedido("u", "segredo", "", std::string(12345, 'x'));
    ane.NomeArq = "cte-000000015.xml";
    ane.CNPJ = "11.222.333/0001-81";
    TANeW w(&ane);
    w.Seguradora = TSeguradora::tsELT;
    EXPECT_TRUE(w.GerarXml());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<tem:Length>12345</tem:Length>"), std::string::npos) << xml;
    // Dots, slash and dash are removed from the CNPJ.
    EXPECT_NE(xml.find("<tem:CNPJ>11222333000181</tem:CNPJ>"), std::string::npos);
    EXPECT_EQ(xml.find("segredo"), std::string::npos);
    EXPECT_EQ(xml.find("xxxx"), std::string::npos);  // the document travels in the body, not here
}

TEST(ANeW, MailBackWithEmptyFieldsHasSevenAlerts) {
    TANe ane = Pedido("u", "s", "1", "");
    TANeW w(&ane);
    w.TipoDoc = TTipoDoc::tdAddBackMail;
    // A false result means that alerts were raised, not that writing stopped. Empty fields are
    // gathered in ListaDeAlertas while the rest of the body is still produced, so the caller can
    // report them together.
    EXPECT_FALSE(w.GerarXml());
    EXPECT_EQ(w.Gerador.ListaDeAlertas.size(), 7u);
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<chaveresp"), std::string::npos);  // the body is complete anyway
}

TEST(ANeR, StoredRequestWithTheManifestInItsOwnElement) {
    TANe ane;
    TANeR r(&ane);
    // The empty xmlCTe comes first on purpose. The reader must go on to xmlMDFe instead of
    // settling for the first document element it meets, and must return the content without its
    // CDATA wrapper.
    r.Leitor.Arquivo = "<ANe><usuario>transp</usuario><senha></senha><codatm>123</codatm><xmlCTe></xmlCTe>"
                       "<xmlMDFe><![CDATA[<mdfeProc versao=\"3.00\"><MDFe/></mdfeProc>]]></xmlMDFe></ANe>";
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(ane.usuario, "transp");
    EXPECT_EQ(ane.codatm, "123");
    EXPECT_EQ(ane.xmlDFe, "<mdfeProc versao=\"3.00\"><MDFe/></mdfeProc>");
}

TEST(RetEnvANe, AtmRefusalWithTwoErrors) {
    TRetEnvANe r;
    r.Leitor.Arquivo =
        R"(<ns1:averbaCTeResponse xmlns:ns1="urn:ATMWebSvr"><Response><Numero>1</Numero><Serie>1</Serie>)"
        R"(<Filial>0001</Filial><CNPJCli>11222333000181</CNPJCli><TpDoc>1</TpDoc><InfAdic/><Erros>)"
        R"(<Erro><Codigo>102</Codigo><Descricao>Usuario invalido</Descricao><ValorEsperado/><ValorInformado>transp</ValorInformado></Erro>)"
        R"(<Erro><Codigo>910</Codigo><Descricao>Documento ja averbado</Descricao><ValorEsperado/><ValorInformado/></Erro>)"
        R"(</Erros></Response></ns1:averbaCTeResponse>)";
    // True means that the answer was recognised, not that the insurer accepted: a refusal also
    // reads as true, and the caller has to look at Erros.
    EXPECT_TRUE(r.LerXml());
    ASSERT_EQ(r.Erros.Erro.Count(), 2);
    EXPECT_EQ(r.Erros.Erro.Items(0)->Codigo, "102");
    EXPECT_EQ(r.Erros.Erro.Items(1)->Descricao, "Documento ja averbado");
    // A refusal has no Averbado group, so the insurance list has to be empty.
    EXPECT_EQ(r.Averbado.DadosSeguro.Count(), 0);
    EXPECT_EQ(r.CNPJCli, "11222333000181");
    EXPECT_EQ(r.TpDoc, 1);
}

TEST(RetEnvANe, AtmEndorsementWithInsuranceData) {
    TRetEnvANe r;
    r.Leitor.Arquivo =
        R"(<ns1:averbaCTeResponse xmlns:ns1="urn:ATMWebSvr"><Response><Numero>15</Numero><Serie>1</Serie>)"
        R"(<Averbado><dhAverbacao>2026-12-17T10:30:00</dhAverbacao><Protocolo>00012345678901234567890123456789</Protocolo>)"
        R"(<DadosSeguro><NumeroAverbacao>0654321000000123</NumeroAverbacao><CNPJSeguradora>33164021000100</CNPJSeguradora>)"
        R"(<NomeSeguradora>SEGURADORA EXEMPLO</NomeSeguradora><NumApolice>5400012345</NumApolice><TpMov>N</TpMov><TpDDR>1</TpDDR>)"
        R"(<ValorAverbado>1234.56</ValorAverbado><RamoAverbado>RCTR-C</RamoAverbado></DadosSeguro></Averbado>)"
        R"(<Infos><Info><Codigo>1</Codigo><Descricao>Averbado com sucesso</Descricao></Info></Infos>)"
        R"(</Response></ns1:averbaCTeResponse>)";
    EXPECT_TRUE(r.LerXml());
    // The protocol has 32 digits, too many for a 64-bit integer, and starts with zeros, so it must
    // be kept as text.
    EXPECT_EQ(r.Averbado.Protocolo, "00012345678901234567890123456789");
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro arguments at the commas.
    EXPECT_EQ(r.Averbado.dhAverbacao, (trandor::DateTime{{2026, 12, 17}, {10, 30, 0}}));
    ASSERT_EQ(r.Averbado.DadosSeguro.Count(), 1);
    EXPECT_EQ(r.Averbado.DadosSeguro.Items(0)->NumeroAverbacao, "0654321000000123");
    // The amount is compared with a Currency parsed from the same dotted text, which keeps
    // floating-point literals out of the check.
    EXPECT_EQ(r.Averbado.DadosSeguro.Items(0)->ValorAverbado, *trandor::Currency::parseDot("1234.56"));
    ASSERT_EQ(r.Infos.Info.Count(), 1);
    EXPECT_EQ(r.Erros.Erro.Count(), 0);
}

TEST(RetEnvANe, AtmResponseWithNothingInsideAndAnUnknownAnswer) {
    TRetEnvANe r;
    // A known response element with none of the optional groups is still a valid answer, and the
    // three lists simply stay empty.
    r.Leitor.Arquivo = R"(<ns1:averbaNFeResponse xmlns:ns1="urn:ATMWebSvr"><Response><Numero>1</Numero></Response></ns1:averbaNFeResponse>)";
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.Erros.Erro.Count() + r.Infos.Info.Count() + r.Averbado.DadosSeguro.Count(), 0);

    TRetEnvANe outra;
    // Text with no known response element gives false, which lets the caller tell it from an empty
    // but valid answer.
    outra.Leitor.Arquivo = "<faultstring>Internal error</faultstring>";
    EXPECT_FALSE(outra.LerXml());
}

TEST(RetEnvANe, AtmManifestDeclaration) {
    TRetEnvANe r;
    r.Leitor.Arquivo =
        R"(<ns1:declaraMDFeResponse xmlns:ns1="urn:ATMWebSvr"><Response><Numero>7</Numero><Serie>1</Serie><Filial>1</Filial>)"
        R"(<Declarado><dhChancela>2026-12-17T11:00:00</dhChancela><Protocolo>P123</Protocolo></Declarado>)"
        R"(</Response></ns1:declaraMDFeResponse>)";
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.Declarado.Protocolo, "P123");
    EXPECT_EQ(r.Numero, "7");
    // A manifest declaration fills Declarado, and its protocol must not spill into Averbado.
    EXPECT_TRUE(r.Averbado.Protocolo.empty());
}

TEST(RetEnvANe, EltProcessingResult) {
    TRetEnvANe r;
    // Must be set before LerXml, because it selects which answer layout is read.
    r.Seguradora = TSeguradora::tsELT;
    r.Leitor.Arquivo =
        R"(<RespostaProcessamento xmlns="http://tempuri.org/"><CNPJ>11222333000181</CNPJ><CTE>35261211222333000181570010000000011000000015</CTE>)"
        R"(<Codigo>0</Codigo><DataHora>2026-12-17T10:31:00</DataHora><Doc>1</Doc><Protocolo>ELT-998877</Protocolo>)"
        R"(<Resultado>Processado</Resultado><fname>cte.xml</fname><status>OK</status></RespostaProcessamento>)";
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.Protocolo, "ELT-998877");
    // TemCodigo separates a code of 0 that was received from a code that was absent. Looking at
    // Codigo alone could mistake a missing code for success.
    EXPECT_TRUE(r.TemCodigo);
    EXPECT_EQ(r.Codigo, 0);
    EXPECT_EQ(r.status, "OK");

    TRetEnvANe semCodigo;
    semCodigo.Seguradora = TSeguradora::tsELT;
    semCodigo.Leitor.Arquivo = "<RespostaProcessamento><Resultado>Falha</Resultado></RespostaProcessamento>";
    // A result without a code is still a recognised answer, so reading succeeds and just the flag
    // reports the gap.
    EXPECT_TRUE(semCodigo.LerXml());
    EXPECT_FALSE(semCodigo.TemCodigo);
}

TEST(ConfiguracoesANe, SettingsRoundTripWithThePasswordNeverInClear) {
    // The settings work without an owning component, so a null owner is accepted here.
    TConfiguracoesANe conf(nullptr);
    // The pass phrase must be set before GravarIni, which uses it to encipher the password.
    conf.ChaveCryptINI = "chave-da-instalacao";
    conf.Geral().Usuario = "transp";
    conf.Geral().Senha = "s3nha-do-seguro";
    conf.Geral().CodATM = "00123";
    conf.Geral().Seguradora = TSeguradora::tsELT;
    conf.Geral().TipoDoc = TTipoDoc::tdMDFe;
    conf.Arquivos().PathANe = "/tmp/ane";
    trandor::IniFile ini;
    conf.GravarIni(ini);
    EXPECT_EQ(ini.ReadString("ANe", "Usuario"), "transp");
    // The two checks belong together: the password was written, and a fragment of it cannot be
    // found in the stored value.
    EXPECT_NE(ini.ReadString("ANe", "Senha"), "");
    EXPECT_EQ(ini.ReadString("ANe", "Senha").find("s3nha"), std::string::npos);

    TConfiguracoesANe lida(nullptr);
    // The reader needs the same pass phrase as the writer, set before LerIni.
    lida.ChaveCryptINI = "chave-da-instalacao";
    lida.LerIni(ini);
    EXPECT_EQ(lida.Geral().Senha, "s3nha-do-seguro");
    EXPECT_EQ(lida.Geral().Seguradora, TSeguradora::tsELT);
    EXPECT_EQ(lida.Geral().TipoDoc, TTipoDoc::tdMDFe);
    EXPECT_EQ(lida.Arquivos().PathANe, "/tmp/ane");

    TConfiguracoesANe semChave(nullptr);  // no pass phrase: the password is not written at all
    semChave.Geral().Senha = "s3nha";
    trandor::IniFile ini2;
    semChave.GravarIni(ini2);
    // ReadString gives an empty string for a missing key as well, so this holds whether the key is
    // left out or written empty.
    EXPECT_EQ(ini2.ReadString("ANe", "Senha"), "");
}

TEST(ConversaoANe, ServiceNamesAndVersion) {
    // The service name has to match the first part of the key in the services file, such as
    // ANeAverbacao in ANeAverbacao_2.00.
    EXPECT_EQ(LayOutANeToServico(TLayOutANe::LayANeAverbacao), "ANeAverbacao");
    EXPECT_EQ(LayOutANeToServico(TLayOutANe::LayANeRetAverbacao), "ANeRetAverbacao");
    EXPECT_DOUBLE_EQ(VersaoANeToNumero(TVersaoANe::ve200), 2.0);
}
