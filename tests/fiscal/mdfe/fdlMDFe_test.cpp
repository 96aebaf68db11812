/*
 * Pins what a manifest model holds before anyone fills it: the defaults of a new document and of a
 * new payment, the text of the version attribute, and list items whose nested groups are usable at
 * once.
 */
#include "fiscal/mdfe/fdlMDFe.h"

#include <gtest/gtest.h>

using namespace fisc;
using namespace fisc::mdfe;

TEST(fdlMDFe, DefaultsOfANewDocument)
{
    TMDFe m;
    EXPECT_EQ(m.Ide.indCanalVerde, TIndicador::tiNao);
    EXPECT_EQ(m.Ide.indCarregaPosterior, TIndicador::tiNao);
    EXPECT_EQ(m.Ide.tpEmit, TTpEmitenteMDFe::teTransportadora);
    // Differs from the INI reader, which leaves ttETC when the text has no tpTransp.
    EXPECT_EQ(m.Ide.tpTransp, TTransportadorMDFe::ttNenhum);
    EXPECT_EQ(m.Ide.modal, TModalMDFe::moRodoviario);
    EXPECT_EQ(m.tot.cUnid, TUnidMed::uM3);
    EXPECT_EQ(m.prodPred.tpCarga, TCarga::tcGranelSolido);
    auto& pag = m.rodo.infANTT.infPag.New();
    EXPECT_EQ(pag.indAntecipaAdiant, TIndicador::tiNao);
    EXPECT_EQ(pag.indAltoDesemp, TIndicador::tiNao);   // nothing declared that nobody chose
    EXPECT_EQ(pag.tpAntecip, TtpAntecip::taNenhum);
}

TEST(fdlMDFe, VersionAttributeText)
{
    TinfMDFe inf;
    // Zero and negative versions fall back to 1.00; others get two decimals, so 3.1 gives 3.10.
    const std::pair<double, const char*> casos[] = {
        {0, "versao=\"1.00\""}, {-1, "versao=\"1.00\""}, {3, "versao=\"3.00\""}, {3.1, "versao=\"3.10\""}};
    for (const auto& [versao, texto] : casos) {
        inf.versao = versao;
        EXPECT_EQ(inf.VersaoStr(), texto) << versao;
    }
}

TEST(fdlMDFe, NewItemsComeWithTheirGroups)
{
    TMDFe m;
    auto& reboque = m.rodo.veicReboque.New();
    // Written through the reference New returned, so Items(0) shows it only if that is the stored
    // item, not a copy.
    reboque.prop.xNome = "DONO";
    EXPECT_EQ(m.rodo.veicReboque.Items(0).prop.xNome, "DONO");
    auto& mun = m.infDoc.infMunDescarga.Add();
    auto& cte = mun.infCTe.New();
    EXPECT_EQ(cte.infUnidTransp.Count(), 0);
    EXPECT_EQ(cte.peri.Count(), 0);
    EXPECT_EQ(cte.infEntregaParcial.qtdTotal, trandor::Currency{});
    EXPECT_EQ(mun.infCTe.Count(), 1);
    EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 1);
}
