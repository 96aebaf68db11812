// The CT-e writer against real parts: every representative document is
// written, signed with a certificate of a CA made here, checked by the
// xmlsec1 program and by the signature check of the fiscal core, and
// validated against the authority's schemas (layout 4.00 against PL_CTe_400,
// 3.00 against PL_CTe_300a, the modal part against its own modal schema,
// the processed wrapper against the proc schema).
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/cte/fdlCTeW.h"
#include "fiscal/cte/fdlProcCTe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace fisc;
using namespace fisc::cte;
using namespace cte_teste;
using trandor::test::TempDir;

namespace {

// Compares the version with 4.0 exactly, which holds because 4.0 has an exact double value and the
// callers pass it as a literal. Every other value selects the 3.00 package, so a new layout
// version needs its own branch here before it can be tested.
std::string Pacote(double versao)
{
    return (trandor::test::schemasDir() / (versao == 4.0 ? "PL_CTe_400" : "PL_CTe_300a")).string();
}

// Gives one line per alert, each ending in a line feed. An empty list gives an empty string, and
// the edge case table relies on that to check that a run raised no alert.
std::string Juntar(const std::vector<std::string>& linhas)
{
    std::string r;
    for (const auto& l : linhas) r += l + "\n";
    return r;
}

// Cuts from the first ini up to and including the first fim after it, so both delimiters are part
// of the result: Entre("<r><a>1</a></r>", "<a>", "</a>") gives "<a>1</a>". If either is absent the
// result is empty, and a find on it then returns npos, which makes the "is present" checks of the
// callers fail as they should.
std::string Entre(const std::string& texto, const std::string& ini, const std::string& fim)
{
    auto p = texto.find(ini);
    if (p == std::string::npos) return {};
    auto q = texto.find(fim, p);
    if (q == std::string::npos) return {};
    return texto.substr(p, q + fim.size() - p);
}

// The modal element inside infModal, with the CT-e namespace of its own, as
// the authority validates it against the modal schema.
std::string ExtrairModal(const std::string& xml)
{
    // The prefix of the attribute is part of the search, so only an infModal with its version is
    // found. An absent infModal gives an empty string, which the caller takes as "this document
    // has no modal group".
    auto p = xml.find("<infModal versaoModal=\"");
    if (p == std::string::npos) return {};
    p = xml.find('>', p) + 1;
    auto q = xml.find("</infModal>", p);
    std::string modal = xml.substr(p, q - p);
    // The first blank or '>' ends the element name, so the namespace lands right after it, before
    // any attribute: "<rodo><RNTRC>" is cut at index 5 and becomes "<rodo xmlns=\"...\"><RNTRC>".
    // Once lifted out of its parents the element no longer inherits their default namespace, and
    // without this the schema would not recognise it.
    auto fimNome = modal.find_first_of(" >");
    modal.insert(fimNome, std::string(" xmlns=\"") + kNameSpaceCTe + "\"");
    return modal;
}

// Builds the authorization answer by plain concatenation with no escaping, so the arguments must
// already be valid XML text. The key and the digest come from the document under test, which keeps
// the protocol in step with the document it is wrapped with.
std::string Protocolo(const std::string& chave, const std::string& versao, const std::string& digVal)
{
    return "<protCTe versao=\"" + versao + "\"><infProt Id=\"CTe135240000000001\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-CTe-2024</verAplic><chCTe>" + chave + "</chCTe>"
           "<dhRecbto>2024-03-15T10:30:05-03:00</dhRecbto><nProt>135240000000001</nProt>"
           "<digVal>" + digVal + "</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// Drops the result of GerarXml and returns whatever was written, since many tests look at the XML
// of documents that also raise alerts. Tests that care about success call GerarXml themselves.
std::string Escrever(TCTe& cte, TCTeW& w)
{
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// Empty on purpose: it only ties the parameter type to a suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P share.
class DocumentoCTe : public ::testing::TestWithParam<TCasoDocumento> {};

} // namespace

// Each stage feeds on the one before it: the written XML is signed, the signed text is validated,
// its modal part is cut out, and the same signed text is wrapped with a protocol. ASSERT is used
// where a failure would leave the later stages nothing meaningful to check, EXPECT elsewhere so
// one run shows as many failures as possible.
TEST_P(DocumentoCTe, EscreveAssinaConfereEValidaNosSchemasOficiais)
{
    const auto& caso = GetParam();
    FusoDoEstado fuso;
    TCTe cte;
    caso.preencher(cte);
    TCTeW w(cte);
    // Both values are needed for the writer to add idCSRT and hashCSRT to the technical contact
    // group, so setting them lets the schema check cover those two fields in the cases whose model
    // fills that group.
    w.IdCSRT = 1;
    w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    ASSERT_TRUE(w.GerarXml()) << Juntar(w.Gerador.ListaDeAlertas);
    // The QR code text holds the access key, which is known only after a first run, so these cases
    // are written twice. Cases with "Minimo" in their name stay without the supplementary group,
    // which makes the case name part of the test logic: renaming a case can change what it covers.
    const bool comQr = caso.nome.find("Minimo") == std::string::npos;
    if (comQr) {
        // The key is stable between runs: the numeric code is in the model.
        cte.infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + w.ChaveCTe() + "&tpAmb=2";
        ASSERT_TRUE(w.GerarXml()) << Juntar(w.Gerador.ListaDeAlertas);
    }
    const std::string xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"), std::string::npos);
    // White space between elements is text to XML canonicalization and therefore enters the
    // digest, so the writer must give one unbroken line. The two searches after this one also
    // catch values written with a leading or trailing blank.
    EXPECT_EQ(xml.find('\n'), std::string::npos);
    EXPECT_EQ(xml.find("> "), std::string::npos);
    EXPECT_EQ(xml.find(" <"), std::string::npos);

    const std::string assinado = Assinador().Assinar(xml, caso.raiz, "infCte");
    // infCte keeps its content through the signing (the signer writes quotes
    // of element text unescaped, the same characters).
    EXPECT_TRUE(Entre(assinado, "<infCte ", "</infCte>") ==
                SubstituirTodos(Entre(xml, "<infCte ", "</infCte>"), ">Observacao com &lt;sinais&gt; &amp; &quot;aspas&quot;<",
                                ">Observacao com &lt;sinais&gt; &amp; \"aspas\"<"));
    EXPECT_TRUE(Assinador().Xmlsec1(assinado, "infCte"));
    // Shared by the signature and schema checks below, each of which reports its reason through
    // it. Read it in the same statement as the call, because the next check may replace it.
    std::string msg;
    EXPECT_TRUE(VerificarAssinaturaXml(assinado, msg, "infCte")) << msg;

    const std::string pacote = Pacote(caso.versao);
    EXPECT_TRUE(ValidarXmlSchema(assinado, pacote + "/" + caso.schema, msg)) << msg;

    const std::string modal = ExtrairModal(assinado);
    // An empty schemaModal states that the case must not write an infModal at all, so the absence
    // is asserted instead of the check being skipped.
    if (caso.schemaModal.empty()) {
        EXPECT_TRUE(modal.empty());
    } else {
        // Separates "the modal group is missing" from "the modal group is invalid": validating an
        // empty string would fail too, but with a misleading message.
        ASSERT_FALSE(modal.empty());
        EXPECT_TRUE(ValidarXmlSchema(modal, pacote + "/" + caso.schemaModal, msg)) << msg << "\n" << modal;
    }

    TProcCTe proc;
    // The same version text goes to the wrapper and to the protocol, so the two cannot disagree
    // when the proc schema is applied.
    proc.Versao = caso.versao == 4.0 ? "4.00" : "3.00";
    proc.XML_CTe = assinado;
    // Entre keeps its delimiters, so the 13 characters of "<DigestValue>" are skipped and 28 are
    // taken. That is the base64 length of a 20 byte digest: 20 bytes make 7 groups of 4
    // characters. A longer digest algorithm would need another length here.
    proc.XML_prot = Protocolo(w.ChaveCTe(), proc.Versao, Entre(assinado, "<DigestValue>", "</DigestValue>")
                                                             .substr(13, 28));
    ASSERT_TRUE(proc.GerarXML()) << Juntar(proc.Gerador.ListaDeAlertas);
    EXPECT_TRUE(ValidarXmlSchema(proc.Gerador.ArquivoFormatoXML, pacote + "/" + caso.schemaProc, msg))
        << msg;
    // Proves that wrapping leaves the signed content intact. The wrapper declares the same default
    // namespace as the document, so infCte has the same canonical form inside it as it had alone.
    EXPECT_TRUE(VerificarAssinaturaXml(proc.Gerador.ArquivoFormatoXML, msg, "infCte")) << msg;

    // One changed byte inside infCte: both checks refuse the document.
    std::string alterado = assinado;
    // "<nCT>" is 5 characters long, so p + 5 is the first digit and 1234 becomes 9234. The
    // document stays well formed and the number stays plausible, so a refusal can only come from
    // the digest. The assertion comes first because p is used as an index.
    const auto p = alterado.find("<nCT>1234<");
    ASSERT_NE(p, std::string::npos);
    alterado[p + 5] = '9';
    EXPECT_FALSE(Assinador().Xmlsec1(alterado, "infCte"));
    EXPECT_FALSE(VerificarAssinaturaXml(alterado, msg, "infCte"));
}

// The case name becomes the suffix of the test name, so it must be unique in the table and use
// only letters, digits and underscores, which is what GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Tabela, DocumentoCTe, ::testing::ValuesIn(CasosDocumentos()),
                         [](const auto& info) { return info.param.nome; });

// --- document frame and identification ------------------------------------------

TEST(CTeW, RaizEInfCteNaFormaDoLayoutPorModelo)
{
    // The model chooses the root element, and only the CTeOS and GTVe roots repeat the version;
    // the CTe root carries it on infCte alone. A version of 0 stands for a model where none was
    // set and is written as 2.00.
    struct Caso {
        int modelo;
        double versao;
        std::string inicio;
    } casos[] = {
        {57, 4.0, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe"},
        {67, 4.0, "<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte versao=\"4.00\" Id=\"CTe"},
        {64, 3.0, "<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infCte versao=\"3.00\" Id=\"CTe"},
        {57, 0, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"2.00\" Id=\"CTe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        TCTe cte;
        PreencherBase(cte, c.versao, c.modelo);
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test that does not scan the whole document.
        EXPECT_EQ(xml.rfind(c.inicio, 0), 0u) << xml.substr(0, 160);
        EXPECT_EQ(cte.infCTe.Id, "CTe" + w.ChaveCTe());
        // The key opens with the state (2 digits), year and month (4) and the issuer's CNPJ (14),
        // so the document model sits at offset 20 and takes 2 digits.
        EXPECT_EQ(w.ChaveCTe().substr(20, 2), std::to_string(c.modelo));
    }
}

TEST(CTeW, CodigoNumericoSorteadoFicaNoModeloENaChave)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    // Zero asks the writer to draw a numeric code. The drawn code is stored back in the model, as
    // the key and cCT must agree and a later run has to produce the same document.
    cte.ide.cCT = 0;
    TCTeW w(cte);
    const std::string xml = Escrever(cte, w);
    const std::string chave = w.ChaveCTe();
    // An assertion, because the substr calls below read up to offset 43 and would throw on a
    // shorter key.
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_TRUE(ValidarChave(chave));
    EXPECT_NE(cte.ide.cCT, 0);
    // Counting on from the document model at 20, the key holds series (3), number (9) and emission
    // type (1), which puts the 8 digit code at offset 35 and the check digit at 43. The model
    // keeps the code as a number, so it is padded: 1234 would appear as 00001234.
    EXPECT_EQ(PoemZeros(cte.ide.cCT, 8), chave.substr(35, 8));
    EXPECT_NE(xml.find("<cCT>" + chave.substr(35, 8) + "</cCT>"), std::string::npos);
    EXPECT_NE(xml.find("<cDV>" + chave.substr(43, 1) + "</cDV>"), std::string::npos);
    // A second run keeps the drawn code.
    TCTeW w2(cte);
    EXPECT_EQ(Escrever(cte, w2), xml);
}

TEST(CTeW, ValoresForaDaFaixaGeramAlertasENaoExcecoes)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    // Negative state and number and a series of five digits all go into the access key, which has
    // fixed width fields, so these values exercise the key building as well as the checks of the
    // single fields.
    cte.ide.cUF = -1;
    cte.ide.nCT = -5;
    cte.ide.serie = 12345;
    cte.emit.CNPJ = "123";
    TCTeW w(cte);
    // Starts as true so that the check below proves GerarXml really returned false; had it thrown,
    // ok would still be true.
    bool ok = true;
    EXPECT_NO_THROW(ok = w.GerarXml());
    EXPECT_FALSE(ok);
    const std::string alertas = Juntar(w.Gerador.ListaDeAlertas);
    EXPECT_NE(alertas.find("ID:#005/cUF(Código IBGE da UF) - Conteúdo inválido."), std::string::npos) << alertas;
    EXPECT_NE(alertas.find("ID:#011/serie(Série do Documento Fiscal) - Tamanho maior que o máximo permitido [12345]."),
              std::string::npos) << alertas;
    // The closing tags show that the writer went on to the end after the bad fields instead of
    // stopping at the first one, so the user gets the alerts of the whole document in one run.
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("</infCte></CTe>"), std::string::npos);
}

TEST(CTeW, DataHoraComFusoDaUFEEmissaoEmContingencia)
{
    // Layouts 3.00 and 4.00 write the offset of the issuer's state, -03:00 for 35 and -04:00 for
    // 51, while the 2.00 layout writes local time with no offset at all.
    struct Caso {
        double versao;
        int cUF;
        std::string dhEmi;
    } casos[] = {
        {4.0, 35, "<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"},
        {3.0, 51, "<dhEmi>2024-03-15T10:30:00-04:00</dhEmi>"},
        {0, 35, "<dhEmi>2024-03-15T10:30:00</dhEmi>"},
    };
    // The time zone setting belongs to the process, so it is saved here and put back at the end
    // for the tests that follow. Keep the checks in between as EXPECT: a failing ASSERT returns at
    // once and would leave the changed setting in place.
    auto anterior = TimeZoneConfProcesso();
    TTimeZoneConf pcn;
    pcn.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    DefinirTimeZoneConfProcesso(pcn);
    for (const auto& c : casos) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, c.versao);
        cte.ide.cUF = c.cUF;
        TCTeW w(cte);
        std::string xml = Escrever(cte, w);
        EXPECT_NE(xml.find(c.dhEmi), std::string::npos) << xml.substr(0, 400);
        EXPECT_EQ(xml.find("<dhCont>"), std::string::npos);
        // The model changes after the writer was made and the same writer runs again, so this also
        // shows that the model is read at each run and not when the writer is constructed. A
        // normal emission has no dhCont; the contingency type brings it in together with the
        // reason.
        cte.ide.tpEmis = TdfeTipoEmissao::teFSDA;
        cte.ide.dhCont = cte.ide.dhEmi;
        cte.ide.xJust = "Falha na comunicacao com a SEFAZ";
        xml = Escrever(cte, w);
        // Stops before the offset, because the three rows differ there and dhEmi has already
        // checked it.
        EXPECT_NE(xml.find("<dhCont>2024-03-15T10:30:00"), std::string::npos);
        EXPECT_NE(xml.find("<xJust>Falha na comunicacao com a SEFAZ</xJust>"), std::string::npos);
    }
    DefinirTimeZoneConfProcesso(anterior);
}

TEST(CTeW, CamposDoLayoutPorVersao)
{
    // Each flag says whether the row must contain the field, and it is compared with the result of
    // the search, so a field that turns up in the wrong version fails just like one that is
    // missing.
    struct Caso {
        double versao;
        bool forPag, toma03, indIEToma, qtdRat3;
    } casos[] = {
        {0, true, true, false, false},
        {3.0, false, false, true, false},
        {4.0, false, false, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        TCTe cte;
        PreencherRodoviarioNormal(cte, c.versao);
        // A cargo unit is added to a note the model already has, as the prorated quantity is the
        // value whose decimals depend on the version: 1.5 is written 1.500 in layout 4.00 and 1.50
        // before it.
        auto& uc = cte.infCTeNorm.infDoc.infNFe.Items(0).infUnidCarga.New();
        uc.idUnidCarga = "X1";
        uc.qtdRat = 1.5;
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        EXPECT_EQ(xml.find("<forPag>0</forPag>") != std::string::npos, c.forPag);
        EXPECT_EQ(xml.find("<toma03><toma>0</toma></toma03>") != std::string::npos, c.toma03);
        // The expectation is the negation of the one above, so exactly one of the two spellings of
        // the taker group may appear in a document.
        EXPECT_EQ(xml.find("<toma3><toma>0</toma></toma3>") != std::string::npos, !c.toma03);
        EXPECT_EQ(xml.find("<indIEToma>1</indIEToma>") != std::string::npos, c.indIEToma);
        EXPECT_NE(xml.find(c.qtdRat3 ? "<qtdRat>1.500</qtdRat>" : "<qtdRat>1.50</qtdRat>"), std::string::npos);
    }
}

// --- parties, values and taxes -------------------------------------------------

TEST(CTeW, NomeDasPartesEmHomologacao)
{
    // In the test environment the names of the parties are replaced by a fixed text. Its spelling
    // starts with "CTE" for state 35 in layout 4.00 and with "CT-E" in the other two rows, so both
    // version and state have to be considered.
    struct Caso {
        double versao;
        int cUF;
        std::string nome;
    } casos[] = {
        {4.0, 35, "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
        {4.0, 51, "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
        {3.0, 35, "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
    };
    for (const auto& c : casos) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, c.versao);
        cte.ide.cUF = c.cUF;
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        EXPECT_NE(Entre(xml, "<rem>", "</rem>").find("<xNome>" + c.nome + "</xNome>"), std::string::npos);
        EXPECT_NE(Entre(xml, "<dest>", "</dest>").find("<xNome>" + c.nome + "</xNome>"), std::string::npos);
        // The issuer is not part of the replacement and keeps its own name even in the test
        // environment.
        EXPECT_NE(xml.find("<xNome>TRANSPORTADORA TRANDOR LTDA</xNome>"), std::string::npos);
    }
    // The counterpart in production: the same model writes the sender's real name, so the
    // replacement hangs on tpAmb alone.
    TCTe producao;
    PreencherRodoviarioNormal(producao, 4.0);
    producao.ide.tpAmb = TdfeTipoAmbiente::taProducao;
    TCTeW w(producao);
    EXPECT_NE(Escrever(producao, w).find("<xNome>REMETENTE INDUSTRIA LTDA</xNome>"), std::string::npos);
}

TEST(CTeW, ParteNoExteriorSemCNPJEComCidadeExterior)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    // A country other than 1058, Brazil, turns the party into a foreign one: the CNPJ is written
    // as fourteen zeros, the city as 9999999 EXTERIOR and the state as EX, whatever the model
    // holds for them.
    cte.dest.enderDest.cPais = 2496;
    cte.dest.enderDest.xPais = "ESTADOS UNIDOS";
    // A country of 0 counts as not informed. The writer takes it as Brazil and stores 1058 back in
    // the model, whereas the foreign city above changes in the output only.
    cte.rem.enderReme.cPais = 0;
    TCTeW w(cte);
    const std::string xml = Escrever(cte, w);
    const std::string dest = Entre(xml, "<dest>", "</dest>");
    EXPECT_NE(dest.find("<CNPJ>00000000000000</CNPJ>"), std::string::npos);
    EXPECT_NE(dest.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun>"), std::string::npos);
    EXPECT_NE(dest.find("<UF>EX</UF><cPais>2496</cPais>"), std::string::npos);
    EXPECT_EQ(cte.rem.enderReme.cPais, 1058);
    EXPECT_EQ(cte.dest.enderDest.cMun, 3304557);  // the model keeps its own city
}

TEST(CTeW, GruposDeICMSPelaSituacaoTributaria)
{
    // SituTrib selects the group. Code 10 has no group in this layout, and the ICMS element is
    // then written empty rather than dropped.
    struct Caso {
        TdfeCSTIcms situ;
        std::string grupo;
    } casos[] = {
        {TdfeCSTIcms::cst41, "<ICMS><ICMS45><CST>41</CST></ICMS45></ICMS>"},
        {TdfeCSTIcms::cst10, "<ICMS></ICMS>"},
        {TdfeCSTIcms::cstICMSSN, "<ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS>"},
    };
    for (const auto& c : casos) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, 4.0);
        cte.imp.ICMS.SituTrib = c.situ;
        // The ICMS45 group has a CST field of its own, separate from the SituTrib that selects the
        // group, so both are set for the first row. The other rows ignore it, just as the first
        // ignores indSN.
        cte.imp.ICMS.ICMS45.CST = TdfeCSTIcms::cst41;
        cte.imp.ICMS.ICMSSN.indSN = 1;
        TCTeW w(cte);
        EXPECT_NE(Escrever(cte, w).find(c.grupo), std::string::npos) << c.grupo;
    }
}

TEST(CTeW, PartilhaComUFDeDestinoParaNaoContribuinteInterestadual)
{
    // Only the taker's indicator differs between the two runs, so the group's appearance can be
    // put down to it. The amounts left unset are still written as 0.00 because the group has to be
    // complete once it is there.
    for (auto ind : {TpcnindIEDest::inNaoContribuinte, TpcnindIEDest::inContribuinte}) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, 4.0);
        cte.ide.indIEToma = ind;
        cte.imp.ICMSUFFim.pICMSInter = Valor("12.00");
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        const bool esperado = ind == TpcnindIEDest::inNaoContribuinte;
        EXPECT_EQ(xml.find("<ICMSUFFim><vBCUFFim>0.00</vBCUFFim><pFCPUFFim>0.00</pFCPUFFim>"
                           "<pICMSUFFim>0.00</pICMSUFFim><pICMSInter>12.00</pICMSInter>") != std::string::npos,
                  esperado);
    }
}

TEST(CTeW, INSSObrigatorioNoCTeOSDePassageirosComTomadorPessoaJuridica)
{
    // Fourteen digits are a company and eleven a person. The service tax group is due only for the
    // company, even when its value is zero.
    for (std::string doc : {"11222333000181", "52998224725"}) {
        TCTe cte;
        PreencherCTeOS(cte, 4.0);
        // Clears the one amount the filled model has in this group; otherwise the group would be
        // written for that amount and the two takers would look different for the wrong reason.
        cte.imp.infTribFed.vPIS = {};
        cte.toma.CNPJCPF = doc;
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        EXPECT_EQ(xml.find("<infTribFed><vINSS>0.00</vINSS></infTribFed>") != std::string::npos, doc.size() == 14);
    }
}

// --- texts of the user ----------------------------------------------------------------

TEST(CTeW, TextosDoUsuarioSaoEscapadosInclusiveONomeDoCampo)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    PreencherOpcionais(cte);
    auto& o = cte.compl_.ObsCont.New();
    // The field name ends up inside an attribute, so its quotes must be escaped along with the
    // angle brackets. An unescaped one would close the attribute and let the rest of the name
    // become markup.
    o.xCampo = "x\"/><Signature a=\"";
    o.xTexto = "</xTexto><injetado/>";
    TCTeW w(cte);
    const std::string xml = Escrever(cte, w);
    EXPECT_NE(xml.find("<ObsCont xCampo=\"Pedido &quot;A&amp;B&quot; &lt;1&gt;\"><xTexto>4500012345</xTexto>"),
              std::string::npos);
    EXPECT_NE(xml.find("<ObsCont xCampo=\"x&quot;/&gt;&lt;Signature a=&quot;\">"
                       "<xTexto>&lt;/xTexto&gt;&lt;injetado/&gt;</xTexto></ObsCont>"),
              std::string::npos);
    EXPECT_NE(xml.find("<xObs>Observacao com &lt;sinais&gt; &amp; &quot;aspas&quot;</xObs>"), std::string::npos);
    EXPECT_EQ(xml.find("<injetado"), std::string::npos);
    std::string msg;
    // Signs first because the schema requires a Signature element, so an unsigned document would
    // be refused whatever its texts look like.
    EXPECT_TRUE(ValidarXmlSchema(Assinador().Assinar(xml, "CTe", "infCte"), Pacote(4.0) + "/cte_v4.00.xsd", msg))
        << msg;
}

// --- repeated groups and checks ------------------------------------------------------

TEST(CTeW, OcorrenciasAlemDoMaximoSaoEscritasComUmAlerta)
{
    // Each row goes one past its limit. Lists that start empty get 11 or 991 items, while infNFe
    // gets 989 because the filled model already holds two notes: 989 + 2 = 991 against a limit of
    // 990.
    struct Caso {
        std::string nome;
        std::function<void(TCTe&)> encher;
        std::string fimDoAlerta;
        int grupos;
        std::string tag;
    } casos[] = {
        {"ObsCont", [](TCTe& c) { for (int i = 0; i < 11; ++i) { auto& o = c.compl_.ObsCont.New(); o.xCampo = "C"; o.xTexto = "T"; } },
         "Máximo 10.", 11, "<ObsCont "},
        {"pass", [](TCTe& c) { for (int i = 0; i < 991; ++i) c.compl_.fluxo.pass.New().xPass = "P"; }, "Máximo 990.",
         991, "<pass>"},
        {"infNFe", [](TCTe& c) { for (int i = 0; i < 989; ++i) c.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(1000 + i); },
         "Máximo 990.", 991, "<infNFe>"},
        {"occ", [](TCTe& c) { for (int i = 0; i < 11; ++i) { auto& o = c.infCTeNorm.rodo.occ.New(); o.nOcc = i + 1; o.dEmi = Data(2024, 1, 1);
                                  o.emiOcc.CNPJ = "11222333000181"; o.emiOcc.IE = "123"; o.emiOcc.UF = "SP"; } },
         "Máximo 10.", 11, "<occ>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe cte;
        PreencherRodoviarioNormal(cte, 4.0);
        c.encher(cte);
        TCTeW w(cte);
        EXPECT_FALSE(w.GerarXml());
        // Exactly one alert for the group, not one per surplus item. The size is asserted because
        // the next line reads element 0. It also demands that the added items raise nothing of
        // their own, which is why the notes get well formed keys and the occurrences a complete
        // issuer.
        ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1u) << Juntar(w.Gerador.ListaDeAlertas);
        const std::string& alerta = w.Gerador.ListaDeAlertas[0];
        EXPECT_NE(alerta.find("Número de ocorrências maior que o máximo permitido - " + c.fimDoAlerta),
                  std::string::npos) << alerta;
        int n = 0;
        const std::string& xml = w.Gerador.ArquivoFormatoXML;
        // Restarting at p + 1 moves past the match just found, so each opening tag counts once.
        // All items must be written, the surplus ones included.
        for (auto p = xml.find(c.tag); p != std::string::npos; p = xml.find(c.tag, p + 1)) ++n;
        EXPECT_EQ(n, c.grupos);
    }
}

TEST(CTeW, ChaveInvalidaECRTAusenteGeramAlertasSemParar)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    // Index 43 is the check digit of the 44 digit key. A '1' becomes '2' and anything else becomes
    // '1', so the digit is sure to change whichever note the model holds, and the key is then
    // surely invalid.
    cte.infCTeNorm.infDoc.infNFe.Items(1).chave[43] = cte.infCTeNorm.infDoc.infNFe.Items(1).chave[43] == '1' ? '2' : '1';
    cte.emit.CRT = TCRT::crtNenhum;
    TCTeW w(cte);
    EXPECT_FALSE(w.GerarXml());
    const std::string alertas = Juntar(w.Gerador.ListaDeAlertas);
    EXPECT_NE(alertas.find("ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."),
              std::string::npos) << alertas;
    EXPECT_NE(alertas.find("/CRT(Código do Regime Tributário) - Nenhum valor informado."), std::string::npos)
        << alertas;
    // The tax regime is mandatory, so a missing one leaves an empty tag in its place besides the
    // alert, and the document still runs on to its closing tags.
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<CRT/></emit>"), std::string::npos);
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("</infCte></CTe>"), std::string::npos);
}

// Entries are compared as trimmed text, not as digits. Of the three added, the first equals the
// recipient once its blanks are gone and the last is empty, so both leave the model. The
// punctuated one differs as text, stays, and is written with digits only. Callers must expect the
// writer to shorten this list.
TEST(CTeW, AutorizadosRepetindoUmaParteSaemDoModelo)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    cte.autXML.New().CNPJCPF = " 33000167000101 ";    // the recipient, blanks around
    cte.autXML.New().CNPJCPF = "33.000.167/0001-01";  // same digits, other text: stays
    cte.autXML.New().CNPJCPF = "";                    // blank, as the CT-e OS taker
    TCTeW w(cte);
    const std::string xml = Escrever(cte, w);
    ASSERT_EQ(cte.autXML.Count(), 1);
    EXPECT_EQ(cte.autXML.Items(0).CNPJCPF, "33.000.167/0001-01");
    EXPECT_NE(xml.find("<autXML><CNPJ>33000167000101</CNPJ></autXML>"), std::string::npos);
}

TEST(CTeW, ResponsavelTecnicoComHashDoCSRTSobreAChave)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    PreencherOpcionais(cte);
    TCTeW w(cte);
    std::string xml = Escrever(cte, w);
    EXPECT_EQ(xml.find("<idCSRT>"), std::string::npos);
    w.IdCSRT = 1;
    w.CSRT = "CSRT-DE-TESTE";
    xml = Escrever(cte, w);
    // The expected hash comes from the same helper the core offers, so this checks that the right
    // text and key go into it and that the fields stand in the right order, not the hash itself.
    // The identifier is padded to three digits: 1 becomes 001.
    EXPECT_NE(xml.find("<fone>1130001000</fone><idCSRT>001</idCSRT><hashCSRT>" +
                       CalcularHashCSRT("CSRT-DE-TESTE", w.ChaveCTe()) + "</hashCSRT></infRespTec>"),
              std::string::npos);
    // Layout 2.00 has no technical contact group, so a filled one is left out of the document.
    TCTe v2;
    PreencherRodoviarioNormal(v2, 0);
    v2.infRespTec.CNPJ = "12345678000195";
    TCTeW w2(v2);
    EXPECT_EQ(Escrever(v2, w2).find("<infRespTec>"), std::string::npos);
}

TEST(CTeW, GruposDeNormalPorTipoDeCTeEServico)
{
    // Fragments that must and must not occur in the XML of each row. They include neighbouring
    // tags where position matters: "<infDoc></infDoc>" asks for an empty group, which
    // subcontracting without documents writes, while the intermediary service must have no infDoc
    // at all.
    struct Caso {
        std::string nome;
        std::function<void(TCTe&)> preparar;
        std::vector<std::string> presentes, ausentes;
    } casos[] = {
        {"complemento", [](TCTe& c) { PreencherComplemento(c, 4.0); },
         {"<infCteComp><chCTe>"}, {"<infCTeNorm>", "<infCteAnu>"}},
        {"anulacao 4.00", [](TCTe& c) { PreencherAnulacao(c, 4.0); }, {}, {"<infCTeNorm>", "<infCteAnu>"}},
        {"anulacao 3.00", [](TCTe& c) { PreencherAnulacao(c, 3.0); }, {"<infCteAnu><chCte>"}, {"<infCTeNorm>"}},
        {"substituto 4.00", [](TCTe& c) { PreencherSubstituto(c, 4.0); },
         {"<indAlteraToma>1</indAlteraToma></infCteSub>"}, {"<tomaICMS>"}},
        {"substituto 3.00", [](TCTe& c) { PreencherSubstituto(c, 3.0); }, {"<tomaICMS><refNFe>"}, {}},
        {"subcontratacao sem documentos", [](TCTe& c) { PreencherRodoviarioNormal(c, 4.0); c.ide.tpServ = TcteTipoServico::tsSubcontratacao; c.infCTeNorm.infDoc.infNFe.Clear(); },
         {"<infDoc></infDoc>"}, {}},
        {"intermediario", [](TCTe& c) { PreencherRodoviarioNormal(c, 4.0); c.ide.tpServ = TcteTipoServico::tsIntermediario; },
         {"<infModal versaoModal=\"4.00\">"}, {"<infDoc>"}},
        {"cte os de valores", [](TCTe& c) { PreencherCTeOS(c, 4.0); c.ide.tpServ = TcteTipoServico::tsTranspValores; c.infCTeNorm.refCTeCanc = ChaveCTe(8, 67); },
         {"<refCTeCanc>" + ChaveCTe(8, 67) + "</refCTeCanc>"}, {"<infModal"}},
        {"cte os aereo", [](TCTe& c) { PreencherCTeOS(c, 4.0); c.ide.modal = TcteModal::mdAereo; }, {}, {"<infModal"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe cte;
        c.preparar(cte);
        TCTeW w(cte);
        const std::string xml = Escrever(cte, w);
        for (const auto& s : c.presentes) EXPECT_NE(xml.find(s), std::string::npos) << s;
        for (const auto& s : c.ausentes) EXPECT_EQ(xml.find(s), std::string::npos) << s;
    }
}

TEST(CTeW, ProtocoloNoModeloEscreveODocumentoProcessado)
{
    TCTe cte;
    PreencherRodoviarioNormal(cte, 4.0);
    TCTeW w(cte);
    std::string xml = Escrever(cte, w);
    EXPECT_EQ(xml.find("cteProc"), std::string::npos);
    // Filling procCTe turns the output from the plain document into the processed wrapper. The key
    // below comes from the run just made, so the protocol refers to this very document.
    cte.procCTe.nProt = "135240000000001";
    cte.procCTe.tpAmb = TdfeTipoAmbiente::taHomologacao;
    cte.procCTe.verAplic = "SP-CTe";
    cte.procCTe.chCTe = w.ChaveCTe();
    cte.procCTe.dhRecbto = Data(2024, 3, 15, 10, 30, 5);
    cte.procCTe.digVal = "abc=";
    cte.procCTe.cStat = 100;
    cte.procCTe.xMotivo = "Autorizado o uso do CT-e";
    xml = Escrever(cte, w);
    EXPECT_EQ(xml.rfind("<cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe xmlns=", 0), 0u);
    EXPECT_NE(xml.find("</CTe><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-CTe</verAplic><chCTe>" +
                       w.ChaveCTe() + "</chCTe><dhRecbto>2024-03-15T10:30:05"),
              std::string::npos);
    EXPECT_NE(xml.find("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>"),
              std::string::npos);
    // A cMsg of 0 means the authority sent no message, and the group is left out. With 7 it
    // appears even though the text is empty, so the number decides and not the text.
    EXPECT_EQ(xml.find("<infFisco>"), std::string::npos);
    cte.procCTe.cMsg = 7;
    EXPECT_NE(Escrever(cte, w).find("</infProt><infFisco><cMsg>7</cMsg><xMsg></xMsg></infFisco></protCTe>"),
              std::string::npos);

    // Texts of the authority are escaped, accents kept.
    cte.procCTe.xMotivo = "Rejeição: <tag> & \"aspas\"";
    cte.procCTe.xMsg = "</xMsg><x/>";
    // Id is written as an attribute of infProt, so its quotes have to be escaped too. While it was
    // empty, the attribute was not written at all, as the earlier check for a bare infProt shows.
    cte.procCTe.Id = "ID1\"/><x";
    xml = Escrever(cte, w);
    EXPECT_NE(xml.find("<xMotivo>Rejeição: &lt;tag&gt; &amp; &quot;aspas&quot;</xMotivo>"), std::string::npos);
    EXPECT_NE(xml.find("<xMsg>&lt;/xMsg&gt;&lt;x/&gt;</xMsg>"), std::string::npos);
    EXPECT_NE(xml.find("<infProt Id=\"ID1&quot;/&gt;&lt;x\">"), std::string::npos);
    EXPECT_EQ(xml.find("<x/>"), std::string::npos);
}

TEST(CTeW, AssinaturaDoModeloConformeAOpcao)
{
    // Here "assinado" means that the model has signature values and "escrita" that the Signature
    // block must be written. taSempre ignores the state of the model, and taSomenteParaNaoAssinada
    // is the exact opposite of taSomenteSeAssinada.
    struct Caso {
        TdfeTagAssinatura opcao;
        bool assinado, escrita;
    } casos[] = {
        {TdfeTagAssinatura::taSomenteSeAssinada, false, false},
        {TdfeTagAssinatura::taSomenteSeAssinada, true, true},
        {TdfeTagAssinatura::taSempre, false, true},
        {TdfeTagAssinatura::taNunca, true, false},
        {TdfeTagAssinatura::taSomenteParaNaoAssinada, false, true},
        {TdfeTagAssinatura::taSomenteParaNaoAssinada, true, false},
    };
    for (const auto& c : casos) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, 4.0);
        if (c.assinado) {
            cte.signature.DigestValue = "ZGlnZXN0";
            cte.signature.SignatureValue = "c2lnbmF0dXJl";
            cte.signature.X509Certificate = "Y2VydA==";
        }
        TCTeW w(cte);
        w.Opcoes.GerarTagAssinatura = c.opcao;
        const std::string xml = Escrever(cte, w);
        EXPECT_EQ(xml.find("</infCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">") != std::string::npos,
                  c.escrita);
        if (c.escrita) {
            // The reference must name the Id the writer gave infCte in this same run, or a
            // signature would point to nothing. It is read after writing because the writer is
            // what fills it in.
            EXPECT_NE(xml.find("<Reference URI=\"#" + cte.infCTe.Id + "\">"), std::string::npos);
        }
    }
}

// --- model and processed wrapper ------------------------------------------------------

TEST(CTeModelo, GruposEListasExistemComSeusPadroes)
{
    // A fresh model is checked for its defaults, because the writer acts on fields nobody set. A
    // version of 0 gives the text 2.00, and the text keeps two decimals rather than rounding to a
    // known layout: 4.5 gives 4.50.
    TCTe cte;
    EXPECT_EQ(cte.infCTeNorm.rodo.veic.Count(), 0);
    EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiNao);
    EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, TIndicador::tiNao);
    EXPECT_EQ(cte.ide.tpAmb, TdfeTipoAmbiente::taProducao);
    EXPECT_EQ(cte.ide.tpCTe, TcteTipoCTe::tcNormal);
    EXPECT_EQ(cte.imp.ICMS.SituTrib, TdfeCSTIcms::cst00);
    EXPECT_EQ(cte.infCTeNorm.rodoOS.infFretamento.tpFretamento, TtpFretamento::tfNenhum);
    EXPECT_EQ(cte.infCTe.VersaoStr(), "versao=\"2.00\"");
    cte.infCTe.versao = 3;
    EXPECT_EQ(cte.infCTe.VersaoStr(), "versao=\"3.00\"");
    cte.infCTe.versao = 4.5;
    EXPECT_EQ(cte.infCTe.VersaoStr(), "versao=\"4.50\"");
    EXPECT_EQ(cte.infCTeNorm.rodo.veic.New().Prop.tpProp, TcteProp::tpTACAgregado);
    // Adding to one list must leave its neighbour empty, which would fail if the two shared their
    // storage.
    cte.compl_.ObsCont.New();
    EXPECT_EQ(cte.compl_.ObsFisco.Count(), 0);
    auto& nfe = cte.infCTeNorm.infDoc.infNFe.New();
    auto& ut = nfe.infUnidTransp.New();
    ut.lacUnidTransp.New().nLacre = "L";
    // New() hands out references that callers hold while they go on filling the model. The hundred
    // additions below would make a list that stores its items in one growing block move them, and
    // this address would then no longer match.
    TinfUnidTranspCollectionItem* endereco = &ut;
    for (int i = 0; i < 100; ++i) cte.infCTeNorm.infDoc.infNFe.New();
    EXPECT_EQ(&cte.infCTeNorm.infDoc.infNFe.Items(0).infUnidTransp.Items(0), endereco);
    // The model itself sets no limit, despite the 10 in the name. The maximum is a matter for the
    // writer, which reports it as an alert.
    for (int i = 0; i < 11; ++i) cte.infCteComp10.New();
    EXPECT_EQ(cte.infCteComp10.Count(), 11);
}

TEST(ProcCTe, EmbrulhaODocumentoDeCadaModeloComOProtocolo)
{
    // Ties each model to the root of its document and the root of its wrapper. The wrapper's name
    // does not follow from the model number alone in any regular way, so each pair is spelled out.
    struct Caso {
        int modelo;
        std::string doc, raiz;
    } casos[] = {{57, "CTe", "cteProc"}, {67, "CTeOS", "cteOSProc"}, {64, "GTVe", "GTVeProc"}};
    for (const auto& c : casos) {
        const std::string chave = ChaveCTe(3, c.modelo);
        const std::string doc = "<" + c.doc + " xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                                "<infCte Id=\"CTe" + chave + "\"/></" + c.doc + ">";
        TProcCTe p;
        p.Versao = "4.00";
        // The document comes with its own XML declaration, which is only allowed at the start of a
        // file. The expected result has a single one in front of the wrapper and none before the
        // inner document.
        p.XML_CTe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc;
        p.XML_prot = "<protCTe versao=\"4.00\"/>";
        EXPECT_TRUE(p.GerarXML());
        EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + c.raiz +
                                                   " versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" +
                                                   doc + "<protCTe versao=\"4.00\"/></" + c.raiz + ">");
        EXPECT_EQ(p.chCTe, chave);
    }
    // With nothing but the document set there is nothing to wrap. GerarXML then reports success
    // and leaves the earlier output as it was, so a true result does not by itself mean that new
    // XML was made.
    TProcCTe so;
    so.Gerador.ArquivoFormatoXML = "anterior";
    so.XML_CTe = "<CTe xmlns=\"x\"/>";
    EXPECT_TRUE(so.GerarXML());
    EXPECT_EQ(so.Gerador.ArquivoFormatoXML, "anterior");
}

TEST(ProcCTe, MontaOProtocoloDasPropriedadesEDoArquivoDeSituacao)
{
    TempDir d("fisc-proccte");
    const std::string chave = ChaveCTe(4);
    const std::string doc = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe" + chave + "\"/></CTe>";
    trandor::test::writeFile(d / "cte.xml", doc);

    TProcCTe p;
    p.Versao = "4.00";
    // The document is read from a file here, whereas the test above passes it as text. The
    // protocol is put together from the properties of the object, and the path to this same file
    // is used again by the objects below.
    p.PathCTe = (d / "cte.xml").string();
    p.tpAmb = TdfeTipoAmbiente::taHomologacao;
    p.cStat = 100;
    EXPECT_TRUE(p.GerarXML());
    EXPECT_NE(p.Gerador.ArquivoFormatoXML.find(doc + "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"),
              std::string::npos);
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML.find("<infFisco>"), std::string::npos);
    TProcCTe escapado;
    escapado.Versao = "4.00";
    escapado.PathCTe = (d / "cte.xml").string();
    escapado.xMotivo = "A & B <c>";
    EXPECT_TRUE(escapado.GerarXML());
    EXPECT_NE(escapado.XML_prot.find("<xMotivo>A &amp; B &lt;c&gt;</xMotivo>"), std::string::npos);

    // The answer has two cStat values, 101 for the query and 100 inside infProt. The expected
    // protocol carries 100, so the value must be read from within infProt and not from the first
    // match in the file.
    trandor::test::writeFile(d / "sit.xml",
                             "<retConsSitCTe><cStat>101</cStat><protCTe><infProt Id=\"CTe1\"><tpAmb>2</tpAmb>"
                             "<chCTe>" + chave + "</chCTe><nProt>135</nProt><cStat>100</cStat></infProt></protCTe>"
                             "</retConsSitCTe>");
    TProcCTe s;
    s.Versao = "4.00";
    s.PathCTe = (d / "cte.xml").string();
    s.PathRetConsSitCTe = (d / "sit.xml").string();
    EXPECT_TRUE(s.GerarXML());
    // The protocol is rebuilt field by field and not copied: the version missing from the file's
    // protCTe is supplied, and the fields the file lacks appear as empty tags.
    EXPECT_EQ(s.XML_prot, "<protCTe versao=\"4.00\"><infProt Id=\"CTe1\"><tpAmb>2</tpAmb><verAplic></verAplic>"
                          "<chCTe>" + chave + "</chCTe><dhRecbto></dhRecbto><nProt>135</nProt><digVal></digVal>"
                          "<cStat>100</cStat><xMotivo></xMotivo></infProt></protCTe>");

    // A batch answer can hold the protocols of several documents. The foreign one is placed first,
    // so taking the first protocol found would give nProt 1 instead of the number that belongs to
    // this document's key.
    const std::string outro = ChaveCTe(5);
    trandor::test::writeFile(d / "reci.xml",
                             "<retConsReciCTe><protCTe versao=\"4.00\"><infProt><chCTe>" + outro + "</chCTe><nProt>1</nProt>"
                             "</infProt></protCTe><protCTe versao=\"4.00\"><infProt><chCTe>" + chave + "</chCTe>"
                             "<nProt>135240000000009</nProt></infProt></protCTe></retConsReciCTe>");
    TProcCTe r;
    r.Versao = "4.00";
    r.PathCTe = (d / "cte.xml").string();
    r.PathRetConsReciCTe = (d / "reci.xml").string();
    EXPECT_TRUE(r.GerarXML()) << Juntar(r.Gerador.ListaDeAlertas);
    EXPECT_EQ(r.nProt, "135240000000009");
    // Unlike the protocol from the status file, this one is taken over as it stands, with no empty
    // tags added for the absent fields.
    EXPECT_EQ(r.XML_prot, "<protCTe versao=\"4.00\"><infProt><chCTe>" + chave +
                              "</chCTe><nProt>135240000000009</nProt></infProt></protCTe>");
    EXPECT_NE(r.Gerador.ArquivoFormatoXML.find(doc + r.XML_prot + "</cteProc>"), std::string::npos);

    TProcCTe faltando;
    faltando.PathCTe = (d / "nao-existe.xml").string();
    EXPECT_FALSE(faltando.GerarXML());
    EXPECT_NE(Juntar(faltando.Gerador.ListaDeAlertas).find("ID:XR04/CTe(CTe) - Arquivo não encontrado."),
              std::string::npos) << Juntar(faltando.Gerador.ListaDeAlertas);
}

// --- edge cases of the groups, one row each ---------------------------------------

namespace {

// One row of the table below. The preparation receives the writer as well as the model, because
// some rows also switch on options such as ValidarInscricoes. The fragments are compared
// literally, so they depend on the order in which the writer emits its tags.
struct CasoDeBorda {
    std::string nome;
    std::function<void(TCTe&, TCTeW&)> preparar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
    std::vector<std::string> alertas;  // each must be in some alert line; empty: no alert at all
};

// Keeps the XML and the alerts of one and the same run, where Escrever would hand back the XML
// only.
void Encher(TCTeW& w, TCTe& cte, std::string& xml, std::string& alertas)
{
    w.GerarXml();
    xml = w.Gerador.ArquivoFormatoXML;
    alertas = Juntar(w.Gerador.ListaDeAlertas);
    (void)cte;
}

} // namespace

TEST(CTeW, CasosDeBordaDosGrupos)
{
    // Start of the occurrence alerts; each row adds the maximum as the writer prints it, which may
    // be padded as in "02.". The counts include what the fill functions put in: infPercurso
    // already has one state, so 25 more make 26 against a maximum of 25.
    const std::string ocorr = "Número de ocorrências maior que o máximo permitido - Máximo ";
    std::vector<CasoDeBorda> casos = {
        {"compl so com data de entrega",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.compl_.Entrega.TipoData = TcteTipoDataPeriodo::tdNaData;
                               // Choosing a date type alone does not make a delivery group:
                               // comData has no period type of its own yet, so nothing is written
                               // and the whole compl element disappears. The next row sets both
                               // and gets the group.
                               c.compl_.Entrega.TipoHora = TcteTipoHorarioIntervalo::thNaoInformado; },
         {}, {"<compl>"}, {}},
        {"entrega com data e hora",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.compl_.Entrega.TipoData = TcteTipoDataPeriodo::tdNaData;
                               c.compl_.Entrega.comData.tpPer = TcteTipoDataPeriodo::tdNaData; c.compl_.Entrega.comData.dProg = Data(2024, 3, 20);
                               c.compl_.Entrega.TipoHora = TcteTipoHorarioIntervalo::thSemHorario; },
         {"<compl><Entrega><comData><tpPer>1</tpPer><dProg>2024-03-20</dProg></comData><semHora><tpHor>0</tpHor></semHora></Entrega></compl>"},
         {}, {}},
        {"cte os sem percurso inicial e final",
         [](TCTe& c, TCTeW&) { PreencherCTeOS(c, 4.0); c.ide.cMunIni = 0; c.ide.xMunIni.clear(); c.ide.UFIni.clear();
                               c.ide.cMunFim = 0; c.ide.xMunFim.clear(); c.ide.UFFim.clear(); },
         {"<tpServ>6</tpServ><indIEToma>1</indIEToma><infPercurso><UFPer>MG</UFPer></infPercurso></ide>"},
         {"<cMunIni>", "<UFFim>", "<retira>"}, {}},
        {"gtve com tomador terceiro e sem origem",
         [](TCTe& c, TCTeW&) { PreencherGTVe(c, 4.0); c.ide.toma4.toma = TcteTomador::tmOutros; c.ide.toma4.CNPJCPF = "60701190000104";
                               c.ide.toma4.xNome = "BANCO"; EnderecoSP(c.ide.toma4.enderToma); c.origem.xLgr.clear();
                               // An empty street drops the whole origin address, and without
                               // species and vehicles the detGTV group shrinks to its quantity.
                               // The third party taker chosen above goes to tomaTerceiro in place
                               // of toma.
                               c.detGTV.infEspecie.Clear(); c.detGTV.infVeiculo.Clear(); },
         {"<tomaTerceiro><toma>4</toma><CNPJ>60701190000104</CNPJ>", "<detGTV><qCarga>10.5000</qCarga></detGTV>"},
         {"<toma><toma>", "<origem>"}, {}},
        {"componente sem valor e nome longo",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.vPrest.Comp.Items(0).vComp = {};
                               // A component without a value is left out together with its name.
                               // The second name has 16 characters, too many for the field, and is
                               // written whole with an alert and not cut short.
                               c.vPrest.Comp.Items(1).xNome = "COMPONENTE LONGO"; },
         {"<Comp><xNome>COMPONENTE LONGO</xNome><vComp>300.00</vComp></Comp></vPrest>"}, {"FRETE PESO"},
         {"ID:#212/xNome(Nome do Componente) - Tamanho maior que o máximo permitido [COMPONENTE LONGO]."}},
        {"remetente so com nome",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.rem.CNPJCPF.clear(); },
         {"<rem><CNPJ>00000000000000</CNPJ>"}, {}, {"CNPJ"}},
        {"ie com pontos e ie vazia",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.rem.IE = "123.456.789.012"; c.dest.IE.clear(); },
         {"<IE>123456789012</IE>"}, {"<IE></IE>", "<dest><CNPJ>33000167000101</CNPJ><IE>"}, {}},
        {"inscricoes validadas",
         [](TCTe& c, TCTeW& w) { PreencherRodoviarioNormal(c, 4.0); w.Opcoes.ValidarInscricoes = true; c.rem.IE = "123"; c.emit.IE = "110042490114"; },
         {}, {}, {"ID:#115/IE(Inscrição Estadual) - Conteúdo inválido."}},
        {"tres documentos anteriores de um emissor",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); auto& e = c.infCTeNorm.docAnt.emiDocAnt.New();
                               e.CNPJCPF = "11444777000161"; e.IE = "123456"; e.UF = "SP"; e.xNome = "ANTERIOR";
                               // All three belong to a single issuer, whose limit is two, so the
                               // count is made per issuer.
                               for (int i = 0; i < 3; ++i) e.idDocAnt.New().idDocAntEle.New().chCTe = ChaveCTe(60 + i); },
         {}, {}, {"ID:#351/idDocAnt(Documentos de transporte anterior) - " + ocorr + "02."}},
        {"documento referenciado por bpe",
         [](TCTe& c, TCTeW&) { PreencherCTeOS(c, 4.0); auto& r = c.infCTeNorm.infDocRef.Items(0); r.chBPe = ChaveCTe(70, 63); },
         {"<infDocRef><chBPe>" + ChaveCTe(70, 63) + "</chBPe></infDocRef>"}, {"<nDoc>12345</nDoc>"}, {}},
        {"cobranca vazia e globalizado sem observacao",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.ide.indGlobalizado = TIndicador::tiSim; c.infCTeNorm.infGlobalizado.xObs = "  "; },
         {"<indGlobalizado>1</indGlobalizado>"}, {"<cobr>", "<infGlobalizado>"}, {}},
        {"rodoviario 4.00 so com rntrc e ordens de coleta",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.infCTeNorm.rodo.lota = TcteLotacao::ltSim;
                               // Lotation, vehicle, driver, seal and CIOT are all filled, yet
                               // layout 4.00 writes just the RNTRC for road transport. They are
                               // dropped without an alert, as this row expects an empty alert
                               // list.
                               c.infCTeNorm.rodo.veic.New().placa = "ABC1234"; c.infCTeNorm.rodo.moto.New().xNome = "JOAO";
                               c.infCTeNorm.rodo.lacRodo.New().nLacre = "1"; c.infCTeNorm.rodo.CIOT = "123456789012"; },
         {"<infModal versaoModal=\"4.00\"><rodo><RNTRC>12345678</RNTRC></rodo></infModal>"}, {"<veic>", "<moto>", "<CIOT>"}, {}},
        {"rntrc isento e isento com branco",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 4.0); c.infCTeNorm.rodo.RNTRC = " ISENTO"; },
         {"<rodo><RNTRC/></rodo>"}, {}, {"/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor informado."}},
        {"rodoviario 2.00 sem lotacao",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 0); c.infCTeNorm.rodo.RNTRC = "ISENTO"; c.infCTeNorm.rodo.dPrev = Data(2024, 3, 18);
                               // Without full load the 2.00 layout leaves out vehicles and drivers
                               // even when the model has them, but the seal is still written. The
                               // next row turns lotation on and gets both groups.
                               auto& v = c.infCTeNorm.rodo.veic.New(); v.placa = "ABC1234"; c.infCTeNorm.rodo.moto.New().xNome = "JOAO";
                               c.infCTeNorm.rodo.lacRodo.New().nLacre = "L9"; },
         {"<rodo><RNTRC>ISENTO</RNTRC><dPrev>2024-03-18</dPrev><lota>0</lota><lacRodo><nLacre>L9</nLacre></lacRodo></rodo>"},
         {"<veic>", "<moto>"}, {}},
        {"rodoviario 2.00 com lotacao",
         [](TCTe& c, TCTeW&) { PreencherRodoviarioNormal(c, 0); c.infCTeNorm.rodo.lota = TcteLotacao::ltSim; c.infCTeNorm.rodo.dPrev = Data(2024, 3, 18);
                               auto& v = c.infCTeNorm.rodo.veic.New(); v.RENAVAM = "123456789"; v.placa = "ABC1234"; v.tara = 5000;
                               v.capKG = 20000; v.capM3 = 80; v.tpProp = TcteTipoPropriedade::tpTerceiro; v.tpRod = TcteTipoRodado::trTruck;
                               v.tpCar = TcteTipoCarroceria::tcFechada; v.UF = "SP"; v.Prop.CNPJCPF = "52998224725"; v.Prop.RNTRC = "87654321";
                               v.Prop.xNome = "DONO"; v.Prop.UF = "SP"; v.Prop.tpProp = TcteProp::tpTACIndependente;
                               auto& m = c.infCTeNorm.rodo.moto.New(); m.xNome = "JOAO"; m.CPF = "52998224725"; },
         {"<veic><RENAVAM>123456789</RENAVAM><placa>ABC1234</placa><tara>5000</tara><capKG>20000</capKG><capM3>80</capM3>"
          "<tpProp>T</tpProp><tpVeic>0</tpVeic><tpRod>01</tpRod><tpCar>02</tpCar><UF>SP</UF><prop><CPF>52998224725</CPF>"
          "<RNTRC>87654321</RNTRC><xNome>DONO</xNome><UF>SP</UF><tpProp>1</tpProp></prop></veic>",
          "<moto><xNome>JOAO</xNome><CPF>52998224725</CPF></moto></rodo>"},
         {}, {}},
        {"cte os sem taf nem registro estadual e fretamento continuo",
         [](TCTe& c, TCTeW&) { PreencherCTeOS(c, 4.0); c.infCTeNorm.rodoOS.TAF.clear();
                               c.infCTeNorm.rodoOS.infFretamento.tpFretamento = TtpFretamento::tpContinuo;
                               // The owner group vanishes when neither its document nor its name
                               // is filled. With the TAF cleared and no state registration either,
                               // the alert falls on the registration.
                               c.infCTeNorm.rodoOS.veic.prop.CNPJCPF.clear(); c.infCTeNorm.rodoOS.veic.prop.xNome.clear(); },
         {"<infFretamento><tpFretamento>2</tpFretamento></infFretamento>"},
         {"<dhViagem>", "<prop>", "NroRegEstadual"}, {"/NroRegEstadual(Número do Registro Estadual) - Nenhum valor informado."}},
        {"aereo 3.00 e 2.00",
         [](TCTe& c, TCTeW&) { PreencherAereo(c, 3.0); },
         {"</dPrevAereo><natCarga><xDime>1234X1234X1234</xDime><cInfManu>01</cInfManu><cInfManu>10</cInfManu></natCarga><tarifa>",
          "</tarifa><peri><nONU>1234</nONU>"},
         {"<cIMP>"}, {}},
        {"aereo 2.00",
         [](TCTe& c, TCTeW&) { PreencherAereo(c, 0); c.infCTeNorm.aereo.natCarga.cIMP = "ABC"; },
         {"</tarifa><natCarga><xDime>1234X1234X1234</xDime><cInfManu>1</cInfManu><cIMP>ABC</cIMP></natCarga></aereo></infModal><peri><nONU>1234</nONU><xNomeAE"},
         {}, {"xNomeAE"}},
        {"conteiner com quatro lacres e sem documentos",
         [](TCTe& c, TCTeW&) { PreencherAquaviario(c, 4.0); auto& k = c.infCTeNorm.aquav.detCont.New(); k.nCont = "K2";
                               // Four seals against a maximum of three: the surplus one is written
                               // too and reported once. This container has no documents, so its
                               // infDoc must not appear.
                               for (int i = 0; i < 4; ++i) k.Lacre.New().nLacre = "L" + std::to_string(i); },
         {"<detCont><nCont>K2</nCont><lacre><nLacre>L0</nLacre></lacre>", "<lacre><nLacre>L3</nLacre></lacre></detCont><tpNav>1</tpNav></aquav>"},
         {"<nCont>K2</nCont><lacre><nLacre>L0</nLacre></lacre><lacre><nLacre>L1</nLacre></lacre><lacre><nLacre>L2</nLacre></lacre><lacre><nLacre>L3</nLacre></lacre><infDoc>"},
         {"ID:#18/lacre(Número dos Lacres) - " + ocorr + "3."}},
        {"ferroviario de trafego proprio",
         [](TCTe& c, TCTeW&) { PreencherFerroviario(c, 4.0); c.infCTeNorm.ferrov.tpTraf = TcteTipoTrafego::ttProprio; },
         {"<ferrov><tpTraf>0</tpTraf><fluxo>FLUXO01</fluxo></ferrov>"}, {"<trafMut>", "<ferroEnv>"}, {}},
        {"multimodal sem seguradora",
         [](TCTe& c, TCTeW&) { PreencherMultimodal(c, 4.0); c.infCTeNorm.multimodal.xSeg.clear(); },
         {"<multimodal><COTM>COTM123</COTM><indNegociavel>1</indNegociavel></multimodal>"}, {"<seg>"}, {}},
        {"onze ctes complementados",
         [](TCTe& c, TCTeW&) { PreencherComplemento(c, 4.0); for (int i = 0; i < 9; ++i) c.infCteComp10.New().chCTe = ChaveCTe(40 + i); },
         {}, {}, {"ID:#382/infCteComp() - " + ocorr + "10."}},
        {"complemento 3.00 e 2.00",
         [](TCTe& c, TCTeW&) { PreencherComplemento(c, 3.0); },
         {"<infCteComp><chCTe>" + ChaveCTe(1) + "</chCTe></infCteComp>"}, {}, {}},
        {"complemento 2.00",
         [](TCTe& c, TCTeW&) { PreencherComplemento(c, 0); },
         {"<infCteComp><chave>" + ChaveCTe(1) + "</chave></infCteComp>"}, {}, {}},
        {"cte os com vinte e seis estados",
         [](TCTe& c, TCTeW&) { PreencherCTeOS(c, 4.0); for (int i = 0; i < 25; ++i) c.ide.infPercurso.New().UFPer = "MG"; },
         {}, {}, {"ID:#023/infPercurso() - " + ocorr + "25."}},
        {"mil gtv-e numa cte os",
         [](TCTe& c, TCTeW&) { PreencherCTeOS(c, 4.0); for (int i = 0; i < 1000; ++i) c.infCTeNorm.infGTVe.New().chCTe = ChaveCTe(i, 64); },
         {}, {}, {"infGTVe(Informações do GTVe) - " + ocorr + "999."}},
        {"municipios completados da tabela do IBGE",
         [](TCTe& c, TCTeW& w) { PreencherRodoviarioNormal(c, 4.0); w.Opcoes.NormatizarMunicipios = true;
                                 // Works in both directions: the sender's code is looked up from
                                 // name and state, and the recipient's name and state from the
                                 // code 3304557. The alert about the code stays in the list even
                                 // though the XML carries the completed one.
                                 c.rem.enderReme.cMun = 0; c.dest.enderDest.xMun.clear(); c.dest.enderDest.UF.clear(); },
         {"<enderReme><xLgr>AVENIDA PAULISTA</xLgr><nro>1000</nro><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun>",
          "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><CEP>20040030</CEP><UF>RJ</UF>"},
         {}, {"ID:#124/cMun(Código IBGE do município) - Conteúdo inválido."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe cte;
        // The writer is made before the model is filled. That works because it reads the model
        // when GerarXml runs, and it is needed so that preparar can set the writer's options.
        TCTeW w(cte);
        c.preparar(cte, w);
        std::string xml, alertas;
        Encher(w, cte, xml, alertas);
        for (const auto& s : c.presentes) EXPECT_NE(xml.find(s), std::string::npos) << s;
        for (const auto& s : c.ausentes) EXPECT_EQ(xml.find(s), std::string::npos) << s;
        // A row without expected alerts demands an empty list. A row that names some accepts
        // others beside them, so an additional alert there goes unnoticed.
        if (c.alertas.empty()) {
            EXPECT_EQ(alertas, "");
        }
        for (const auto& s : c.alertas) EXPECT_NE(alertas.find(s), std::string::npos) << s << "\n" << alertas;
    }
}

TEST(CTeW, DocumentosEscritosEmVariasThreadsAoMesmoTempo)
{
    const auto casos = CasosDocumentos();
    // Both vectors get their full size before any thread starts. Each thread then assigns to
    // elements of its own and nothing is reallocated, so no lock is needed.
    std::vector<std::string> sozinho(casos.size()), juntos(casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        TCTe cte;
        casos[i].preencher(cte);
        TCTeW w(cte);
        sozinho[i] = Escrever(cte, w);
    }
    std::vector<std::thread> threads;
    // Thread t takes the cases t, t + 4, t + 8 and so on, so no index is shared: thread 1 handles
    // 1, 5, 9. The lambda copies t because the loop changes it while the threads run.
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < casos.size(); i += 4) {
                TCTe cte;
                casos[i].preencher(cte);
                TCTeW w(cte);
                juntos[i] = Escrever(cte, w);
            }
        });
    // The results may be read only after the join, and a std::thread destroyed while still
    // joinable ends the program.
    for (auto& th : threads) th.join();
    // The sequential run is the reference. State shared between writers, such as a common buffer
    // or time zone cache written without care, would show up here as a different document.
    for (std::size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(juntos[i], sozinho[i]) << casos[i].nome;
}

// The CT-e schemas take a CNPJ of digits only: an alphanumeric CNPJ of the
// issuer or of a party is written as it is (never stripped to a CPF) and the
// document is refused by an alert that says why.
TEST(CTeW, CNPJAlfanumericoEscritoSemAlteracaoERecusado)
{
    // A plain function pointer is enough, since none of the lambdas below captures anything.
    struct Caso {
        const char* nome;
        void (*colocar)(TCTe&);
        const char* grupo;
    };
    const Caso casos[] = {
        {"emitente", [](TCTe& c) { c.emit.CNPJ = "12.ABC.345/01DE-35"; }, "emit"},
        {"remetente", [](TCTe& c) { c.rem.CNPJCPF = "12.ABC.345/01DE-35"; }, "rem"},
        {"remetente em minúsculas", [](TCTe& c) { c.rem.CNPJCPF = "12abc34501de35"; }, "rem"},
    };
    for (const auto& c : casos) {
        TCTe cte;
        PreencherRodoviarioNormal(cte, 4.0);
        c.colocar(cte);
        TCTeW w(cte);
        EXPECT_FALSE(w.GerarXml()) << c.nome;
        const std::string xml = w.Gerador.ArquivoFormatoXML;
        // The digits of 12.ABC.345/01DE-35 are 123450135, nine in all, and padding them to the
        // eleven of a CPF gives the text searched for here.
        EXPECT_EQ(xml.find("00123450135"), std::string::npos) << c.nome;  // its digits taken for a CPF
        const std::string alertas = Juntar(w.Gerador.ListaDeAlertas);
        EXPECT_NE(alertas.find(kCNPJAlfanumericoRecusado), std::string::npos) << c.nome << "\n" << alertas;
        // The comparison is made inside the party's own group, as other CNPJ elements exist in the
        // document. Separators are removed and lower case letters raised, so the punctuated and
        // the lower case input both end as the same fourteen characters.
        EXPECT_NE(Entre(xml, "<" + std::string(c.grupo) + ">", "</" + std::string(c.grupo) + ">")
                      .find("<CNPJ>12ABC34501DE35</CNPJ>"),
                  std::string::npos)
            << c.nome;
    }
}
