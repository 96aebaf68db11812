// The documents of an MDF-e set: a signed MDF-e from another issuer's
// program keeps its text through reading and saving and still verifies;
// loading splits several documents and leaves none half-read.
#include "fiscal/mdfe/fdlManifestosMDFe.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/fdlMDFeW.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {

// A road MDF-e as another program signs it: an offset of -02:00 and an
// optional element with the value zero, which this system's writer leaves out.
std::string AssinadoPorOutroPrograma()
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    PreencherRodoviario(m);
    TMDFeW w(m);
    w.GerarXml();
    std::string xml = SubstituirTodos(w.Gerador.ArquivoFormatoXML, "-03:00</dh", "-02:00</dh");
    xml = SubstituirTodos(xml, "<qCTe>3</qCTe>", "<qCTe>3</qCTe><qNFe>0</qNFe>");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cte_teste::Assinador().Assinar(xml, "MDFe", "infMDFe");
}

} // namespace

TEST(ManifestosMDFe, AssinadoDeOutroProgramaLidoEGravadoAindaConfere)
{
    const std::string assinado = AssinadoPorOutroPrograma();
    std::string msg;
    ASSERT_TRUE(VerificarAssinaturaXml(assinado, msg, "infMDFe")) << msg;
    ASSERT_TRUE(ValidarXmlSchema(assinado, (trandor::test::schemasDir() / "PL_MDFe_300b" / "mdfe_v3.00.xsd").string(), msg))
        << msg;

    TManifestos docs;
    ASSERT_TRUE(docs.LoadFromString(assinado));
    Manifesto& d = docs.Items(0);
    EXPECT_EQ(d.MDFe().Ide.dhEmi.Fuso, "-02:00");
    EXPECT_EQ(d.XMLAssinado(), d.XMLOriginal());

    trandor::test::TempDir tmp("mdfe-docs");
    const auto arq = tmp.path() / "xml" / "salvo-mdfe.xml";
    ASSERT_TRUE(d.GravarXML(arq.string()));
    const std::string salvo = *LerArquivoInteiro(arq);
    EXPECT_EQ(salvo, assinado);
    EXPECT_TRUE(VerificarAssinaturaXml(salvo, msg, "infMDFe")) << msg;
    EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(salvo, "infMDFe"));

    // The model writes its date-times back with the offset they were read with.
    TMDFeW w(d.MDFe());
    w.GerarXml();
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<dhEmi>2026-11-02T08:15:00-02:00</dhEmi>"), std::string::npos);
}

TEST(ManifestosMDFe, CarregaVariosEDescartaOQueNaoLe)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe a, b;
    PreencherAereo(a);
    PreencherFerroviario(b);
    TMDFeW wa(a), wb(b);
    wa.GerarXml();
    wb.GerarXml();
    TManifestos docs;
    ASSERT_TRUE(docs.LoadFromString(wa.Gerador.ArquivoFormatoXML + "\r\n" + wb.Gerador.ArquivoFormatoXML));
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs.Items(1).MDFe().ferrov.xPref, "TREM01");

    // An MDF-e whose reading fails: the error is reported and no half-read document stays.
    const std::string semId = SubstituirTodos(wa.Gerador.ArquivoFormatoXML, "Id=\"MDFe" + wa.ChaveMDFe(), "Id=\"MDFe");
    EXPECT_THROW(docs.LoadFromString(semId), std::runtime_error);
    EXPECT_EQ(docs.Count(), 2);
    const std::string cMDFRuim = SubstituirTodos(wb.Gerador.ArquivoFormatoXML, "<cMDF>12345678</cMDF>", "<cMDF>x</cMDF>");
    EXPECT_THROW(docs.LoadFromString(cMDFRuim), std::invalid_argument);
    EXPECT_EQ(docs.Count(), 2);
    // Not an MDF-e: nothing added.
    EXPECT_TRUE(docs.LoadFromString("<eventoMDFe/>"));
    EXPECT_EQ(docs.Count(), 2);

    EXPECT_EQ(TManifestos().GerarIni(), "");
    TManifestos ini;
    ASSERT_TRUE(ini.LoadFromIni(docs.GerarIni()));
    EXPECT_EQ(ini.Items(0).MDFe().aereo.nVoo, "AB1234");
    EXPECT_NE(ini.Items(0).XMLOriginal().find("<nVoo>AB1234</nVoo>"), std::string::npos);
    EXPECT_THROW(ini.LoadFromIni("[ide]\r\ndhEmi=99/99/2026\r\n"), std::invalid_argument);
    EXPECT_EQ(ini.Count(), 1);
}

TEST(ManifestosMDFe, AssinadoGuardadoComoRecebido)
{
    // With or without the declaration, a line break after it and at the
    // end, two documents in one text: each kept and saved byte for byte.
    const std::string assinado = AssinadoPorOutroPrograma();
    const std::string decl = assinado.substr(0, assinado.find("?>") + 2);
    const std::string corpo = assinado.substr(decl.size());
    trandor::test::TempDir tmp("mdfe-como-recebido");
    const std::string casos[] = {decl + "\n" + corpo + "\r\n", corpo, corpo + "\n"};
    int n = 0;
    for (const auto& x : casos) {
        TManifestos docs;
        ASSERT_TRUE(docs.LoadFromString(x)) << n;
        ASSERT_EQ(docs.Count(), 1);
        EXPECT_EQ(docs.Items(0).XMLOriginal(), x) << n;
        const auto arq = tmp.path() / ("caso" + std::to_string(n++) + "-mdfe.xml");
        ASSERT_TRUE(docs.Items(0).GravarXML(arq.string()));
        EXPECT_EQ(*LerArquivoInteiro(arq), x);
    }
    TManifestos docs;
    ASSERT_TRUE(docs.LoadFromString(assinado + "\r\n" + corpo + "\n"));
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs.Items(0).XMLOriginal(), assinado);
    EXPECT_EQ(docs.Items(1).XMLOriginal(), corpo + "\n");
}
