// Receipt query and answer, and the signature element written by the generator.
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/fdlConsReciDFe.h"
#include "fiscal/core/fdlRetConsReciDFe.h"
#include "fiscal/core/fdlSignature.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace fisc;

TEST(FiscConsReci, PedidoValidaNoSchemaEAlertaReciboCurto) {
    // The last argument completes the root element name, giving consReciCTe. The namespace is
    // passed as a ready-made attribute.
    TConsReciDFe c("3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe");
    c.nRec = "351000012345678";
    // The message is built just on failure, and the empty test keeps it from indexing an alert
    // list with nothing in it.
    ASSERT_TRUE(c.GerarXML()) << (c.Gerador.ListaDeAlertas.empty() ? "" : c.Gerador.ListaDeAlertas[0]);
    // tpAmb is not set by the test, so the 2 is the default of a new request. The comparison is
    // exact: no declaration, no white space.
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                                           "<tpAmb>2</tpAmb><nRec>351000012345678</nRec></consReciCTe>");
    std::string msg;
    // The schema check is independent of the expected text above, which could itself be wrong.
    EXPECT_TRUE(ValidarXmlSchema(c.Gerador.ArquivoFormatoXML,
                                 (trandor::test::schemasDir() / "PL_CTe_300a/consReciCTe_v3.00.xsd").string(), msg))
        << msg;
    EXPECT_EQ(c.ObterNomeArquivo(), "351000012345678-ped-rec.xml");
    c.nRec = "123";
    // Three digits are too short for a receipt number. GerarXML reports this through its result
    // and an alert naming the field, without throwing.
    EXPECT_FALSE(c.GerarXML());
    EXPECT_NE(c.Gerador.ListaDeAlertas.back().find("nRec"), std::string::npos);
    // Each request starts clean.
    c.nRec = "351000012345678";
    // True again just because the alert about the short number was discarded; if alerts piled up,
    // one bad request would make the later ones fail.
    EXPECT_TRUE(c.GerarXML());
}

namespace {
// Use n from 1 to 9. The key is 31 fixed digits, three from 100 + n and ten more, 44 in all. The
// seconds are the digit 3 followed by n, so 10 would give an invalid time.
std::string Protocolo(int n, int cStat) {
    return "<protCTe versao=\"3.00\"><infProt Id=\"CTe" + std::to_string(n) + "\"><tpAmb>2</tpAmb><verAplic>RS</verAplic>"
           "<chCTe>4324031234567800019557001000000" + std::to_string(100 + n) + "1000000001</chCTe>"
           "<dhRecbto>2024-03-15T10:20:3" + std::to_string(n) + "-03:00</dhRecbto><nProt>14324000000000" +
           std::to_string(n) + "</nProt><digVal>abc=</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}
// Builds a whole answer with the given batch status. The second protocol gets status 204 and the
// others 100, so a mix-up in order is visible.
std::string Retorno(int cStat, int protocolos) {
    std::string r = "<retConsReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                    "<verAplic>RS20</verAplic><nRec>431000012345678</nRec><cStat>" + std::to_string(cStat) +
                    "</cStat><xMotivo>Lote processado</xMotivo><cUF>43</cUF>";
    for (int i = 1; i <= protocolos; ++i)
        r += Protocolo(i, i == 2 ? 204 : 100);
    return r + "</retConsReciCTe>";
}
} // namespace

TEST(FiscConsReci, RespostaComTresProtocolosNaOrdem) {
    TRetConsReciDFe r("CTe");
    // With batch status 104 the protocols are read; the next test shows that 105 leaves them out.
    r.Leitor.Arquivo = Retorno(104, 3);
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.versao, "3.00");
    EXPECT_EQ(r.tpAmb, TdfeTipoAmbiente::taHomologacao);
    EXPECT_EQ(r.nRec, "431000012345678");
    EXPECT_EQ(r.cUF, 43);
    ASSERT_EQ(r.ProtDFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* p = r.ProtDFe.Items(i);
        EXPECT_EQ(p->Id, "CTe" + std::to_string(i + 1));
        // The raw fragment must match the input character for character, including its own opening
        // tag.
        EXPECT_EQ(p->XMLprotDFe, Protocolo(i + 1, i == 1 ? 204 : 100));
        EXPECT_EQ(p->nProt, "14324000000000" + std::to_string(i + 1));
        EXPECT_EQ(p->chDFe.size(), 44u);
        // The seconds were built as 31, 32 and 33, so they also confirm the order of the items.
        EXPECT_EQ(p->dhRecbto.time.second, 31 + i);
    }
    // A protocol with a different status stays in the list beside the authorised ones, so callers
    // must check cStat item by item.
    EXPECT_EQ(r.ProtDFe.Items(1)->cStat, 204);
}

TEST(FiscConsReci, LoteEmProcessamentoNaoLeProtocolosESemGrupoEhFalso) {
    TRetConsReciDFe r("CTe");
    // Two protocols are present in the text but must be ignored, because status 105 marks a batch
    // still being processed.
    r.Leitor.Arquivo = Retorno(105, 2);
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 105);
    EXPECT_EQ(r.ProtDFe.Count(), 0);
    TRetConsReciDFe vazio("CTe");
    vazio.Leitor.Arquivo = "<outra/>";
    EXPECT_FALSE(vazio.LerXML());
}

TEST(FiscSignature, ElementoDeAssinaturaNaOrdemDoPadrao) {
    // The generator just lays out the element: digest, signature and certificate appear in the
    // output as given, with nothing computed from them.
    TSignature s;
    s.URI = "#CTe123";
    s.DigestValue = "ZGln";
    s.SignatureValue = "c2ln";
    s.X509Certificate = "Y2VydA==";
    ASSERT_TRUE(s.GerarXML());
    // Element order is fixed by the XMLDSig schema. The enveloped-signature transform comes before
    // canonicalization, so the signature element is left out before the digest input is formed.
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
              "<Reference URI=\"#CTe123\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>ZGln</DigestValue>"
              "</Reference></SignedInfo><SignatureValue>c2ln</SignatureValue><KeyInfo><X509Data>"
              "<X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>");
    // The element is valid by the XMLDSig schema the packages carry.
    std::string msg;
    EXPECT_TRUE(ValidarXmlSchema(s.Gerador.ArquivoFormatoXML,
                                 (trandor::test::schemasDir() / "PL_CTe_400/xmldsig-core-schema_v1.01.xsd").string(),
                                 msg))
        << msg;
    TSignature copia;
    copia.Assign(s);
    EXPECT_EQ(copia.URI, "#CTe123");
    // Clear empties the copy after its fields were checked, so the same object shows both
    // operations.
    copia.Clear();
    EXPECT_EQ(copia.X509Certificate, "");
}
