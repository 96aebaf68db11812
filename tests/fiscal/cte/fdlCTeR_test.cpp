// The CT-e reader: every document of the writer's table read back gives the
// same document again (bare, signed and processed), hand-written documents
// fill the model as the layout says, and malformed ones raise.
#include "fiscal/cte/fdlCTeR.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/fdlCTeW.h"
#include "tests/fiscal/cte/CTeDocumentos.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace cte_teste;

// Writes the model as XML. The writer also stores the computed key in infCTe.Id, so the argument
// cannot be const and the Id is only known after this call.
std::string Gerar(TCTe& cte)
{
    TCTeW w(cte);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// Reads xml into cte. The fatal assertion needs a function returning void and on failure leaves
// only this helper, so the calling test goes on; an exception from the reader passes through to
// the test.
void Ler(TCTe& cte, const std::string& xml)
{
    TCTeR r(cte);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
}

// Fills in an authorised protocol for the document. Call it after Gerar: chCTe is taken from the
// Id, with the letters "CTe" dropped and the 44 digits kept.
void ProtocoloAutorizado(TCTe& cte)
{
    auto& p = cte.procCTe;
    p.tpAmb = TdfeTipoAmbiente::taHomologacao;
    p.verAplic = "SP-CTe-2024";
    p.chCTe = OnlyNumber(cte.infCTe.Id);
    p.dhRecbto = Data(2024, 3, 15, 10, 31, 5);
    p.nProt = "135240000012345";
    p.digVal = "q8JzHkE8fS3pZ3mQ9x8Yb0N8l1E=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso do CT-e";
}

class LeituraIdaEVolta : public ::testing::TestWithParam<TCasoDocumento> {};

// Writing, reading and writing again must give the same text, which covers every field the writer
// puts out. The direct comparisons name the field when a basic one is lost.
TEST_P(LeituraIdaEVolta, DocumentoLidoGeraOMesmoXml)
{
    TCTe original;
    GetParam().preencher(original);
    // This call also fills original.infCTe.Id, compared further down.
    const std::string xml = Gerar(original);
    ASSERT_FALSE(xml.empty());

    TCTe lido;
    Ler(lido, xml);
    EXPECT_EQ(Gerar(lido), xml);
    EXPECT_EQ(lido.infCTe.Id, original.infCTe.Id);
    EXPECT_EQ(lido.ide.modelo, original.ide.modelo);
    EXPECT_EQ(lido.vPrest.vTPrest, original.vPrest.vTPrest);
}

TEST_P(LeituraIdaEVolta, ProcessadoComProtocoloEAssinatura)
{
    TCTe original;
    GetParam().preencher(original);
    Gerar(original);  // computes the key
    ProtocoloAutorizado(original);
    // The reference points at the signed element, so it is "#" followed by the Id, which the first
    // Gerar has already computed.
    original.signature.URI = "#" + original.infCTe.Id;
    original.signature.DigestValue = "Zm9vYmFyZGlnZXN0dmFsdWUxMjM0NTY3OA==";
    original.signature.SignatureValue = "c2lnbmF0dXJldmFsdWU=";
    original.signature.X509Certificate = "Y2VydGlmaWNhdGU=";
    // A second writing, now with protocol and signature in the model.
    const std::string xml = Gerar(original);
    // Without this check a writer that left the protocol out would still pass the text comparison,
    // as both sides would lack it.
    ASSERT_NE(xml.find("<protCTe"), std::string::npos);

    TCTe lido;
    Ler(lido, xml);
    EXPECT_EQ(Gerar(lido), xml);
    EXPECT_EQ(lido.procCTe.cStat, 100);
    EXPECT_EQ(lido.procCTe.nProt, "135240000012345");
    EXPECT_EQ(lido.procCTe.chCTe, OnlyNumber(original.infCTe.Id));
    EXPECT_EQ(lido.signature.DigestValue, "Zm9vYmFyZGlnZXN0dmFsdWUxMjM0NTY3OA==");
    EXPECT_EQ(lido.signature.URI, "#" + original.infCTe.Id);
}

INSTANTIATE_TEST_SUITE_P(Documentos, LeituraIdaEVolta, ::testing::ValuesIn(CasosDocumentos()),
                         [](const auto& info) { return info.param.nome; });

// A processed road CT-e 4.00 written by hand, as the authority returns it.
const char* kCteProc100 =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">)"
    R"(<CTe xmlns="http://www.portalfiscal.inf.br/cte">)"
    R"(<infCte Id="CTe35240312345678000195570010000012341102030405" versao="4.00">)"
    R"(<ide><cUF>35</cUF><cCT>10203040</cCT><CFOP>6353</CFOP><natOp>PRESTACAO DE SERVICO</natOp>)"
    R"(<mod>57</mod><serie>1</serie><nCT>1234</nCT><dhEmi>2024-03-15T10:30:00-03:00</dhEmi>)"
    R"(<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>2</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi>)"
    R"(<verProc>TRANDOR 1.0</verProc><indGlobalizado>1</indGlobalizado><cMunEnv>3550308</cMunEnv>)"
    R"(<xMunEnv>SAO PAULO</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>0</tpServ>)"
    R"(<cMunIni>3550308</cMunIni><xMunIni>SAO PAULO</xMunIni><UFIni>SP</UFIni><cMunFim>3304557</cMunFim>)"
    R"(<xMunFim>RIO DE JANEIRO</xMunFim><UFFim>RJ</UFFim><retira>1</retira><indIEToma>9</indIEToma>)"
    R"(<toma3><toma>3</toma></toma3></ide>)"
    R"(<compl><xObs>Entrega &amp; coleta</xObs>)"
    R"(<ObsCont xCampo="Pedido"><xTexto>4500</xTexto></ObsCont><ObsCont xCampo="Lote"><xTexto>77</xTexto></ObsCont>)"
    R"(<ObsFisco xCampo="Regime"><xTexto>Especial</xTexto></ObsFisco></compl>)"
    R"(<emit><CNPJ>12345678000195</CNPJ><IE>111222333444</IE><xNome>TRANSPORTADORA</xNome>)"
    R"(<enderEmit><xLgr>RUA</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>)"
    R"(<CEP>01001000</CEP><UF>SP</UF></enderEmit><CRT>3</CRT></emit>)"
    R"(<rem><CNPJ>11222333000181</CNPJ><IE>123456789012</IE><xNome>REMETENTE</xNome>)"
    R"(<enderReme><xLgr>AV</xLgr><nro>2</nro><xBairro>B</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>)"
    R"(<UF>SP</UF><cPais>1058</cPais><xPais>BRASIL</xPais></enderReme></rem>)"
    R"(<dest><CPF>52998224725</CPF><xNome>DESTINATARIO</xNome>)"
    R"(<enderDest><xLgr>RUA</xLgr><nro>3</nro><xBairro>C</xBairro><cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun>)"
    R"(<UF>RJ</UF></enderDest></dest>)"
    R"(<vPrest><vTPrest>1500.00</vTPrest><vRec>1500.00</vRec><Comp><xNome>FRETE</xNome><vComp>1500.00</vComp></Comp></vPrest>)"
    R"(<imp><ICMS><ICMS45><CST>41</CST></ICMS45></ICMS></imp>)"
    R"(<infCTeNorm><infCarga><vCarga>25000.00</vCarga><proPred>ELETRONICOS</proPred>)"
    R"(<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1200.5000</qCarga></infQ></infCarga>)"
    R"(<infDoc><infNFe><chave>35240311222333000181550010000001011100001014</chave></infNFe></infDoc>)"
    R"(<infModal versaoModal="4.00"><rodo><RNTRC>12345678</RNTRC></rodo></infModal></infCTeNorm>)"
    R"(</infCte><infCTeSupl><qrCodCTe><![CDATA[https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=1&tpAmb=2]]></qrCodCTe></infCTeSupl>)"
    R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><Reference URI="#CTe35240312345678000195570010000012341102030405">)"
    R"(<DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo><SignatureValue>c2lnbg==</SignatureValue>)"
    R"(<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature></CTe>)"
    R"(<protCTe versao="4.00"><infProt Id="CTe135240000012345"><tpAmb>2</tpAmb><verAplic>SP-CTe-2024</verAplic>)"
    R"(<chCTe>35240312345678000195570010000012341102030405</chCTe><dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto>)"
    R"(<nProt>135240000012345</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat>)"
    R"(<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>)";

TEST(CTeR, ProcessadoFeitoAMaoPreencheProtocoloEModelo)
{
    TCTe cte;
    TCTeR r(cte);
    r.Leitor.Arquivo = kCteProc100;
    ASSERT_TRUE(r.LerXml());
    // The layout is taken from the versao attribute of the document read, not set by the test.
    EXPECT_EQ(r.VersaoDF, TVersaoCTe::ve400);
    EXPECT_EQ(cte.procCTe.cStat, 100);
    EXPECT_EQ(cte.procCTe.nProt, "135240000012345");
    // The hour is kept as written and the offset beside it as text; neither is converted to the
    // other.
    EXPECT_EQ(cte.procCTe.dhRecbto.Valor, Data(2024, 3, 15, 10, 31, 5));
    EXPECT_EQ(cte.procCTe.dhRecbto.Fuso, "-03:00");
    EXPECT_EQ(cte.procCTe.xMotivo, "Autorizado o uso do CT-e");
    EXPECT_EQ(cte.infCTe.Id, "CTe35240312345678000195570010000012341102030405");
    EXPECT_DOUBLE_EQ(cte.infCTe.versao, 4.0);
    EXPECT_EQ(cte.ide.cCT, 10203040);
    EXPECT_EQ(cte.ide.modelo, 57);
    EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiSim);
    EXPECT_EQ(cte.ide.indIEToma, TpcnindIEDest::inNaoContribuinte);
    // The code 3 inside toma3 names the recipient as payer.
    EXPECT_EQ(cte.ide.toma03.Toma, TcteTomador::tmDestinatario);
    EXPECT_EQ(cte.ide.dhEmi.Valor, Data(2024, 3, 15, 10, 30, 0));
    EXPECT_EQ(cte.ide.dhEmi.Fuso, "-03:00");
    // Character entities are decoded in text fields: "&amp;" in the document is "&" in the model.
    EXPECT_EQ(cte.compl_.xObs, "Entrega & coleta");
    ASSERT_EQ(cte.compl_.ObsCont.Count(), 2);
    EXPECT_EQ(cte.compl_.ObsCont[1].xCampo, "Lote");
    EXPECT_EQ(cte.compl_.ObsCont[1].xTexto, "77");
    ASSERT_EQ(cte.compl_.ObsFisco.Count(), 1);
    // The document has no Entrega group, so both kinds must say "not informed" and not the first
    // value of a real option.
    EXPECT_EQ(cte.compl_.Entrega.TipoData, TcteTipoDataPeriodo::tdNaoInformado);
    EXPECT_EQ(cte.compl_.Entrega.TipoHora, TcteTipoHorarioIntervalo::thNaoInformado);
    EXPECT_EQ(cte.emit.CRT, TCRT::crtRegimeNormal);
    // CEP is a number in the model, so 01001000 loses its leading zero.
    EXPECT_EQ(cte.emit.enderEmit.CEP, 1001000);
    // CPF and CNPJ share one field; this party has a CPF.
    EXPECT_EQ(cte.dest.CNPJCPF, "52998224725");
    // The CST is held twice, once as the situation of the whole ICMS group and once inside ICMS45;
    // the two have to agree.
    EXPECT_EQ(cte.imp.ICMS.SituTrib, TdfeCSTIcms::cst41);
    EXPECT_EQ(cte.imp.ICMS.ICMS45.CST, TdfeCSTIcms::cst41);
    ASSERT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ[0].cUnid, TUnidMed::uKG);
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ[0].qCarga, Valor("1200.5"));
    ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "12345678");
    // The CDATA wrapper is removed and its content taken literally, including the bare "&".
    EXPECT_EQ(cte.infCTeSupl.qrCodCTe, "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=1&tpAmb=2");
    EXPECT_EQ(cte.signature.URI, "#CTe35240312345678000195570010000012341102030405");
    EXPECT_EQ(cte.signature.SignatureValue, "c2lnbg==");
    EXPECT_EQ(cte.signature.X509Certificate, "Y2VydA==");
}

// Takes its text by value, so it can edit it and accepts kCteProc100 directly. Only the first
// occurrence changes; a search text that is absent is a test failure, so an altered sample cannot
// leave a case silently unedited.
std::string Trocar(std::string s, const std::string& de, const std::string& para)
{
    auto p = s.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) s.replace(p, de.size(), para);
    return s;
}

TEST(CTeR, VersaoDesconhecidaLidaComoLayout200)
{
    // The versao attribute occurs on the outer element and on the protocol too; adding "<ide>" to
    // the search picks the one of infCte, which decides the layout.
    std::string xml = Trocar(kCteProc100, R"(versao="4.00">)" "<ide>", R"(versao="3.10">)" "<ide>");
    xml = Trocar(xml, "<toma3>", "<forPag>1</forPag><toma3>");
    // Both key names are given at once: layout 2.00 has to take K200 from chave and leave K300 and
    // the list alone.
    xml = Trocar(xml, "</infCTeNorm>", "</infCTeNorm><infCteComp><chave>K200</chave><chCTe>K300</chCTe></infCteComp>");
    TCTe cte;
    // Set beforehand because the sample holds 1 for this field; still finding tiNao afterwards
    // proves that it was not read.
    cte.ide.indGlobalizado = TIndicador::tiNao;
    TCTeR r(cte);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.VersaoDF, TVersaoCTe::ve200);
    // The payment form is read in this layout: code 1 gives fpAPagar. In 4.00 the field stays at
    // fpPago, as the next test checks.
    EXPECT_EQ(cte.ide.forPag, TcteFormaPagamento::fpAPagar);
    EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiNao);       // not read
    EXPECT_EQ(cte.ide.indIEToma, TpcnindIEDest::inContribuinte);  // not read
    EXPECT_EQ(cte.infCteComp.chave, "K200");
    EXPECT_EQ(cte.infCteComp10.Count(), 0);
}

TEST(CTeR, ComplementosDe400VaoParaALista)
{
    // From 4.00 on the complement group may repeat, so each occurrence becomes one item, in
    // document order.
    std::string xml = Trocar(kCteProc100, "</infCTeNorm>",
                             "</infCTeNorm><infCteComp><chCTe>K1</chCTe></infCteComp><infCteComp><chCTe>K2</chCTe></infCteComp>");
    TCTe cte;
    Ler(cte, xml);
    ASSERT_EQ(cte.infCteComp10.Count(), 2);
    EXPECT_EQ(cte.infCteComp10[1].chCTe, "K2");
    EXPECT_EQ(cte.ide.forPag, TcteFormaPagamento::fpPago);
}

TEST(CTeR, IdOuVersaoAusentesLevantamErro)
{
    // The text to change, its replacement and the exact message expected. An Id with the prefix
    // but no digits, and a versao that is no number, count the same as an absent attribute.
    struct Caso {
        std::string de, para, mensagem;
    };
    const Caso casos[] = {
        {R"(Id="CTe35240312345678000195570010000012341102030405")", R"(Id="CTe")", "Não encontrei o atributo: Id"},
        {R"(Id="CTe35240312345678000195570010000012341102030405")", "", "Não encontrei o atributo: Id"},
        {R"(versao="4.00">)" "<ide>", ">" "<ide>", "Não encontrei o atributo: versao"},
        {R"(versao="4.00">)" "<ide>", R"(versao="x">)" "<ide>", "Não encontrei o atributo: versao"},
    };
    for (const auto& c : casos) {
        TCTe cte;
        TCTeR r(cte);
        r.Leitor.Arquivo = Trocar(kCteProc100, c.de, c.para);
        try {
            r.LerXml();
            // Reached only when LerXml returns normally; the failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "no error for " << c.para;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        // The attributes are checked before any group is read, so the model is still untouched
        // when the error is raised.
        EXPECT_TRUE(cte.ide.natOp.empty());
    }
}

TEST(CTeR, TomadorEPartes)
{
    std::string xml = Trocar(kCteProc100, "<toma3><toma>3</toma></toma3>",
                             "<toma4><toma>4</toma><CPF>19100000000</CPF><xNome>TOMADOR</xNome>"
                             "<enderToma><xLgr>R</xLgr><cMun>3304557</cMun><UF>RJ</UF><cPais>1058</cPais></enderToma></toma4>");
    // Replaces the sender's own name by a collection place that has a name and a CNPJ of its own.
    xml = Trocar(xml, "<xNome>REMETENTE</xNome>", "<locColeta><CNPJ>11444777000161</CNPJ><xNome>PONTO DE COLETA</xNome></locColeta>");
    TCTe cte;
    Ler(cte, xml);
    EXPECT_EQ(cte.ide.toma4.toma, TcteTomador::tmOutros);
    // With toma4 the code is stored in both payer groups, so the choice can be read from toma03
    // alone.
    EXPECT_EQ(cte.ide.toma03.Toma, TcteTomador::tmOutros);
    EXPECT_EQ(cte.ide.toma4.CNPJCPF, "19100000000");
    EXPECT_EQ(cte.ide.toma4.enderToma.cPais, 1058);
    // The only xNome left inside rem belongs to locColeta; it must not be taken for the sender's.
    EXPECT_TRUE(cte.rem.xNome.empty());
    EXPECT_EQ(cte.rem.locColeta.xNome, "PONTO DE COLETA");
    EXPECT_EQ(cte.rem.locColeta.CNPJCPF, "11444777000161");
}

TEST(CTeR, PrevisaoDeEntregaSegueOSubgrupo)
{
    // The kind of delivery follows the name of the subgroup, not the code inside it: comData gives
    // tdNaData even with tpPer 2. With no Entrega at all, both kinds are "not informed".
    struct Caso {
        std::string entrega;
        TcteTipoDataPeriodo tipoData;
        TcteTipoHorarioIntervalo tipoHora;
    };
    const Caso casos[] = {
        {"<Entrega><comData><tpPer>2</tpPer><dProg>2024-03-20</dProg></comData>"
         "<comHora><tpHor>1</tpHor><hProg>14:30:00</hProg></comHora></Entrega>",
         TcteTipoDataPeriodo::tdNaData, TcteTipoHorarioIntervalo::thNoHorario},
        {"<Entrega><semData><tpPer>0</tpPer></semData><noInter><tpHor>4</tpHor><hIni>08:00:00</hIni>"
         "<hFim>12:00:00</hFim></noInter></Entrega>",
         TcteTipoDataPeriodo::tdSemData, TcteTipoHorarioIntervalo::thNoIntervalo},
        {"", TcteTipoDataPeriodo::tdNaoInformado, TcteTipoHorarioIntervalo::thNaoInformado},
    };
    for (const auto& c : casos) {
        TCTe cte;
        // The group goes in right after the opening compl, leaving the remarks of the sample in
        // place.
        Ler(cte, Trocar(kCteProc100, "<compl>", "<compl>" + c.entrega));
        EXPECT_EQ(cte.compl_.Entrega.TipoData, c.tipoData);
        EXPECT_EQ(cte.compl_.Entrega.TipoHora, c.tipoHora);
    }
    TCTe cte;
    Ler(cte, Trocar(kCteProc100, "<compl>", "<compl>" + casos[0].entrega));
    // The code itself is kept in the subgroup: 2 is tdAteData, although TipoData says tdNaData.
    EXPECT_EQ(cte.compl_.Entrega.comData.tpPer, TcteTipoDataPeriodo::tdAteData);
    EXPECT_EQ(cte.compl_.Entrega.comData.dProg, Data(2024, 3, 20));
    // A time without a date is held on 30/12/1899, day zero of the date type, so 14:30:00 has to
    // be compared with that day.
    EXPECT_EQ(cte.compl_.Entrega.comHora.hProg, Data(1899, 12, 30, 14, 30, 0));

    TCTe ruim;
    TCTeR r(ruim);
    // 25:00 is no hour of the day. It must raise, not be wrapped or read as zero.
    r.Leitor.Arquivo = Trocar(kCteProc100, "<compl>", "<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00</hProg></comHora></Entrega>");
    EXPECT_THROW(r.LerXml(), std::invalid_argument);
    EXPECT_EQ(ruim.ide.nCT, 1234);  // what came before stays
}

TEST(CTeR, SituacaoDoICMSPeloCST)
{
    // An ICMS fragment and the situation expected after it is read. The situation follows both the
    // group and its CST: CST 90 inside ICMSOutraUF or ICMSSN gives the value of that group, not
    // cst90.
    struct Caso {
        std::string icms;
        TdfeCSTIcms situ;
    };
    const Caso casos[] = {
        {"<ICMS00><CST>20</CST><vBC>10.00</vBC></ICMS00>", TdfeCSTIcms::cst90},  // skipped: stays
        {"<ICMS00><CST>00</CST><vBC>10.00</vBC><pICMS>12.00</pICMS><vICMS>1.20</vICMS></ICMS00>", TdfeCSTIcms::cst00},
        {"<ICMS45><CST>51</CST></ICMS45>", TdfeCSTIcms::cst51},
        {"<ICMSOutraUF><CST>90</CST><vBCOutraUF>5.00</vBCOutraUF></ICMSOutraUF>", TdfeCSTIcms::cstICMSOutraUF},
        {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>", TdfeCSTIcms::cstICMSSN},
    };
    for (const auto& c : casos) {
        TCTe cte;
        // A starting value that none of the groups read here produces, so the first case can show
        // that the situation was not touched.
        cte.imp.ICMS.SituTrib = TdfeCSTIcms::cst90;
        Ler(cte, Trocar(kCteProc100, "<ICMS45><CST>41</CST></ICMS45>", c.icms));
        EXPECT_EQ(cte.imp.ICMS.SituTrib, c.situ) << c.icms;
    }
    TCTe cte;
    Ler(cte, Trocar(kCteProc100, "<ICMS45><CST>41</CST></ICMS45>", casos[0].icms));
    // Group ICMS00 with CST 20 does not match and is passed over whole: even its vBC of 10.00
    // stays out of the model.
    EXPECT_EQ(cte.imp.ICMS.ICMS00.vBC, Currency{});
}

TEST(CTeR, UnidadesDeTransporteECarga)
{
    // Puts the units directly after the NF-e key, inside the same infNFe.
    auto comUnidades = [](const std::string& unidades) {
        return Trocar(kCteProc100, "<chave>35240311222333000181550010000001011100001014</chave>",
                      "<chave>35240311222333000181550010000001011100001014</chave>" + unidades);
    };
    // The expected counts: transport units, the apportioned quantity of the first one, and cargo
    // units hanging directly on the NF-e.
    struct Caso {
        std::string unidades;
        int transp;
        double qtdTransp;
        int cargasDiretas;
    };
    // In the first two cases the cargo unit comes before the transport unit's own qtdRat, so 10
    // shows that the inner 2.5 is not mistaken for it. 1.23456 is rounded to four places, 1.2346.
    // A direct cargo unit is not read when a transport unit is present, and "abc" gives 0 without
    // an error. The order matters: cases 0 and 3 are used again below.
    const Caso casos[] = {
        {"<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
         "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga><qtdRat>2.5</qtdRat></infUnidCarga>"
         "<qtdRat>10</qtdRat></infUnidTransp>", 1, 10, 0},
        {"<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
         "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga></infUnidCarga>"
         "<qtdRat>10</qtdRat></infUnidTransp>", 1, 10, 0},
        {"<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>A</idUnidTransp><qtdRat>1.23456</qtdRat>"
         "</infUnidTransp><infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>D</idUnidCarga></infUnidCarga>",
         1, 1.2346, 0},
        {"<infUnidCarga><tpUnidCarga>2</tpUnidCarga><idUnidCarga>D</idUnidCarga><lacUnidCarga><nLacre>L1</nLacre>"
         "</lacUnidCarga><lacUnidCarga><nLacre>L2</nLacre></lacUnidCarga></infUnidCarga>", 0, 0, 1},
        {"<infUnidTransp><qtdRat>abc</qtdRat></infUnidTransp>", 1, 0, 0},
    };
    for (const auto& c : casos) {
        TCTe cte;
        Ler(cte, comUnidades(c.unidades));
        const auto& nfe = cte.infCTeNorm.infDoc.infNFe[0];
        ASSERT_EQ(nfe.infUnidTransp.Count(), c.transp) << c.unidades;
        EXPECT_EQ(nfe.infUnidCarga.Count(), c.cargasDiretas) << c.unidades;
        // Without a transport unit there is no item to look at, as in the fourth case.
        if (c.transp) {
            EXPECT_DOUBLE_EQ(nfe.infUnidTransp[0].qtdRat, c.qtdTransp) << c.unidades;
        }
    }
    TCTe cte;
    Ler(cte, comUnidades(casos[0].unidades));
    // The inner quantity belongs to the cargo unit nested in the transport unit.
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infDoc.infNFe[0].infUnidTransp[0].infUnidCarga[0].qtdRat, 2.5);
    TCTe lacres;
    Ler(lacres, comUnidades(casos[3].unidades));
    EXPECT_EQ(lacres.infCTeNorm.infDoc.infNFe[0].infUnidCarga[0].lacUnidCarga.Count(), 2);
}

TEST(CTeR, CodigosDeManuseioPorVersao)
{
    // Builds the sample with another layout on infCte and an air group in place of the road one,
    // holding a single handling code.
    auto aereo = [](const std::string& versao, const std::string& codigo) {
        std::string xml = Trocar(kCteProc100, R"(versao="4.00">)" "<ide>", "versao=\"" + versao + "\"><ide>");
        return Trocar(xml, "<rodo><RNTRC>12345678</RNTRC></rodo>",
                      "<aereo><natCarga><xDime>1X1X1</xDime><cInfManu>" + codigo + "</cInfManu></natCarga></aereo>");
    };
    struct Caso {
        std::string versao, codigo;
        TpInfManu esperado;
    };
    // The code table depends on the layout: two digits in 4.00, one in 2.00. "05" and "5" mean the
    // same each in its own layout, while "5" in 4.00 is not in the table and comes out as imCEEAV.
    const Caso casos[] = {{"4.00", "05", TpInfManu::imAPQI}, {"2.00", "5", TpInfManu::imAPQI},
                          {"4.00", "5", TpInfManu::imCEEAV}};
    for (const auto& c : casos) {
        TCTe cte;
        Ler(cte, aereo(c.versao, c.codigo));
        ASSERT_EQ(cte.infCTeNorm.aereo.natCarga.cinfManu.Count(), 1);
        EXPECT_EQ(cte.infCTeNorm.aereo.natCarga.cinfManu[0].nInfManu, c.esperado) << c.versao << " " << c.codigo;
    }
}

TEST(CTeR, IndicadorDeAlteracaoDoTomadorSoQuandoPresente)
{
    const std::string sub = "<infCteSub><chCte>K</chCte>";
    // The indicator starts as tiSim in both rounds. Without the element it stays so; with 0 it
    // becomes tiNao, so absence is not read as "no".
    for (auto [ind, esperado] : {std::pair{std::string(""), TIndicador::tiSim},
                                 std::pair{std::string("<indAlteraToma>0</indAlteraToma>"), TIndicador::tiNao}}) {
        TCTe cte;
        cte.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
        Ler(cte, Trocar(kCteProc100, "<infModal", sub + ind + "</infCteSub><infModal"));
        EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, esperado);
        EXPECT_EQ(cte.infCTeNorm.infCteSub.chCte, "K");
    }
}

// The vehicle and its owner both have an element tpProp with different codes: a letter for the
// vehicle, a number for the owner. The vehicle's must not be taken from the nested prop, nor the
// other way round.
TEST(CTeR, VeiculoEProprietarioUsamTabelasDiferentes)
{
    TCTe cte;
    Ler(cte, Trocar(kCteProc100, "</RNTRC></rodo>",
                    "</RNTRC><veic><placa>ABC1234</placa><tara>5000</tara><tpProp>T</tpProp><tpVeic>0</tpVeic>"
                    "<prop><CPF>19100000000</CPF><RNTRC>87654321</RNTRC><tpProp>1</tpProp></prop></veic></rodo>"));
    ASSERT_EQ(cte.infCTeNorm.rodo.veic.Count(), 1);
    const auto& v = cte.infCTeNorm.rodo.veic[0];
    EXPECT_EQ(v.tpProp, TcteTipoPropriedade::tpTerceiro);
    EXPECT_EQ(v.Prop.tpProp, TcteProp::tpTACIndependente);
    EXPECT_EQ(v.Prop.CNPJCPF, "19100000000");
    EXPECT_EQ(v.tara, 5000);
}

TEST(CTeR, DocumentoSemProtocoloNaoMexeNoProtocolo)
{
    const std::string doc = kCteProc100;
    // The cut falls before the protocol, so the closing tag of cteProc is gone too; the reader
    // finds its groups by tag and still accepts the text.
    std::string bare = doc.substr(0, doc.find("<protCTe"));
    TCTe cte;
    // A value from before the reading, there to show that an absent protocol leaves the group as
    // it was and does not clear it.
    cte.procCTe.nProt = "ANTERIOR";
    Ler(cte, bare);
    EXPECT_EQ(cte.procCTe.nProt, "ANTERIOR");
    EXPECT_EQ(cte.procCTe.cStat, 0);
}

TEST(CTeR, NumerosQueNaoConvertemLevantamErro)
{
    // Each pair spoils one field: an empty number, letters in a number, a cargo unit that is no
    // number, a number that is no known unit, and a date with month 13. An empty cCT is an error
    // as well, not zero.
    const std::pair<std::string, std::string> casos[] = {
        {"<cCT>10203040</cCT>", "<cCT></cCT>"},
        {"<CFOP>6353</CFOP>", "<CFOP>X</CFOP>"},
        {"<cUnid>01</cUnid>", "<cUnid>aa</cUnid>"},
        {"<cUnid>01</cUnid>", "<cUnid>77</cUnid>"},
        {"<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>", "<dhEmi>2024-13-45T10:30:00</dhEmi>"},
    };
    for (const auto& [de, para] : casos) {
        TCTe cte;
        TCTeR r(cte);
        r.Leitor.Arquivo = Trocar(kCteProc100, de, para);
        // Only the fact of an exception is fixed here, not its type.
        EXPECT_ANY_THROW(r.LerXml()) << para;
    }
}

}  // namespace

namespace {

TEST(CTeR, FerroviarioPorVersao)
{
    // Two railways stand inside trafMut and one outside it, followed by a wagon, so the counts
    // show which places each layout reads.
    const std::string ferrov300 =
        "<ferrov><tpTraf>1</tpTraf><fluxo>F1</fluxo><trafMut><respFat>2</respFat><ferrEmi>1</ferrEmi><vFrete>10.00</vFrete>"
        "<ferroEnv><CNPJ>60701190000104</CNPJ><xNome>A</xNome><enderFerro><xLgr>R</xLgr><cMun>3304557</cMun></enderFerro></ferroEnv>"
        "<ferroEnv><CNPJ>11222333000181</CNPJ><xNome>B</xNome></ferroEnv></trafMut>"
        "<ferroEnv><xNome>FORA</xNome></ferroEnv><detVag><nVag>1</nVag></detVag></ferrov>";
    struct Caso {
        std::string versao;
        int ferroEnv, detVag;
        std::string vFrete;
    };
    // Layouts 3.00 and 4.00 take only the two railways inside trafMut and no wagon. Layout 2.00
    // takes the outer one as well, making three, and the wagon.
    const Caso casos[] = {{"4.00", 2, 0, "10.00"}, {"3.00", 2, 0, "10.00"}, {"2.00", 3, 1, "10.00"}};
    for (const auto& c : casos) {
        std::string xml = Trocar(kCteProc100, R"(versao="4.00">)" "<ide>", "versao=\"" + c.versao + "\"><ide>");
        xml = Trocar(xml, "<rodo><RNTRC>12345678</RNTRC></rodo>", ferrov300);
        TCTe cte;
        Ler(cte, xml);
        const auto& f = cte.infCTeNorm.ferrov;
        EXPECT_EQ(f.ferroEnv.Count(), c.ferroEnv) << c.versao;
        EXPECT_EQ(f.detVag.Count(), c.detVag) << c.versao;
        EXPECT_EQ(f.vFrete, Valor(c.vFrete.c_str())) << c.versao;
        EXPECT_EQ(f.trafMut.respFat, TcteTrafegoMutuo::tmDestino) << c.versao;
        // The first item comes from inside trafMut in all three layouts, and it is the one with an
        // address.
        EXPECT_EQ(f.ferroEnv[0].enderFerro.cMun, 3304557) << c.versao;
    }
}

TEST(CTeR, ListasDeDocumentosSoQuandoHaInfDoc)
{
    const std::string docs =
        "<infDoc><infNF><mod>04</mod><serie>1</serie><nDoc>10</nDoc><dEmi>2024-03-01</dEmi><vProd>5.00</vProd><vNF>5.00</vNF>"
        "<nCFOP>5102</nCFOP><nPeso>1.500</nPeso></infNF><infNF><nDoc>11</nDoc></infNF>"
        "<infNFe><chave>A</chave></infNFe><infNFe><chave>B</chave></infNFe><infNFe><chave>C</chave></infNFe></infDoc>";
    // The sample without its infDoc group, used both as the base for the new lists and on its own.
    const std::string semDoc = Trocar(kCteProc100, "<infDoc><infNFe><chave>35240311222333000181550010000001011100001014</chave></infNFe></infDoc>", "");
    TCTe cte;
    // An item left from before the reading: when infDoc is present the lists are emptied first, so
    // it has to disappear.
    cte.infCTeNorm.infDoc.infOutros.New();
    Ler(cte, Trocar(semDoc, "<infModal", docs + "<infModal"));
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF.Count(), 2);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 3);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infOutros.Count(), 0);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF[0].modelo, TcteModeloNF::moNFProdutor);
    // 1.500 is one and a half, since the dot in the XML is a decimal sign and never groups
    // thousands.
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF[0].nPeso, Valor("1.5"));
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF[0].nCFOP, 5102);

    TCTe outro;
    outro.infCTeNorm.infDoc.infOutros.New();
    Ler(outro, semDoc);
    EXPECT_EQ(outro.infCTeNorm.infDoc.infOutros.Count(), 1);  // no infDoc: left as it was
}

TEST(CTeR, DeclaracaoDeEntidadesNaoEExpandida)
{
    // The reader searches tags in the text: a DOCTYPE is never processed and
    // an entity it declares stays as written, so no outside content comes in.
    std::string xml = Trocar(kCteProc100, R"(<?xml version="1.0" encoding="UTF-8"?>)",
                             R"(<?xml version="1.0"?><!DOCTYPE cteProc [<!ENTITY x SYSTEM "file:///etc/passwd">]>)");
    // The declared entity is used in a field the model keeps, so an expansion would show in the
    // sender's name.
    xml = Trocar(xml, "<xNome>REMETENTE</xNome>", "<xNome>&x;</xNome>");
    TCTe cte;
    Ler(cte, xml);
    EXPECT_EQ(cte.rem.xNome, "&x;");
}

}  // namespace

namespace {

TEST(CTeR, ValorForaDaFaixaDeMoedaLevantaErroDeConversao)
{
    TCTe cte;
    TCTeR r(cte);
    // 1e300 is well formed as a number but far beyond what a currency value can hold. It must
    // raise the same type as a text that does not convert, not overflow.
    r.Leitor.Arquivo = Trocar(kCteProc100, "<vTPrest>1500.00</vTPrest>", "<vTPrest>1e300</vTPrest>");
    EXPECT_THROW(r.LerXml(), std::invalid_argument);
}

}  // namespace

TEST(CTeR, HoraDoProtocoloGuardaOFusoComQueFoiEscrita)
{
    // A protocol of another offset than the state's: read and written back
    // as the authority wrote it (the DACTE prints the hour it shows).
    std::string texto = kCteProc100;
    // Both times have 14 characters, so the rest of the document stays as it was.
    texto.replace(texto.find("10:31:05-03:00"), 14, "17:47:28-02:00");
    TCTe cte;
    TCTeR r(cte);
    r.Leitor.Arquivo = texto;
    ASSERT_TRUE(r.LerXml());
    // The hour is the one written, 17:47:28. Moved to the state's offset of -03:00 it would be
    // 16:47:28, and the text written back would differ.
    EXPECT_EQ(cte.procCTe.dhRecbto.Valor, Data(2024, 3, 15, 17, 47, 28));
    EXPECT_EQ(cte.procCTe.dhRecbto.Fuso, "-02:00");
    TCTeW w(cte);
    w.GerarXml();
    // The writer has to use the offset stored with this value and not the one of the issuing
    // state.
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<dhRecbto>2024-03-15T17:47:28-02:00</dhRecbto>"), std::string::npos)
        << w.Gerador.ArquivoFormatoXML;
}
