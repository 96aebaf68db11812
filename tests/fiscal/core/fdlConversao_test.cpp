/*
 * Checks the tables that turn enumerators into document texts and back, along with the state
 * table, the event converter registry and the schema name parser. Most StrTo converters report
 * success through a bool passed by reference and still return a usable value on a miss, often the
 * first of their list, so the value alone does not prove a match. The opposite direction has no
 * flag: a value without an entry gives empty text. The registry keeps its entries between calls,
 * so a converter must be registered before it is looked up.
 */
#include "fiscal/core/fdlConversao.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fisc;

TEST(fdlConversao, GenericConversionLastMatchWinsAndUnknownGivesFirst)
{
    enum class X { a, b, c };
    // X::a and the text "3" each appear twice on purpose. Because the last match wins in both
    // directions, a list with repeats does not round-trip: X::a is written as "3", and "3" is read
    // back as X::c.
    const TParConversao<X> lista[] = {{"1", X::b}, {"2", X::a}, {"3", X::a}, {"3", X::c}};
    EXPECT_EQ(EnumeradoToStr(X::a, lista), "3");   // last position holding a
    EXPECT_EQ(EnumeradoToStr(X::b, lista), "1");
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, "3", lista), X::c);  // last matching text
    EXPECT_TRUE(ok);
    // The fallback follows the order of the list, not of the enum: X::b is returned because it is
    // in the first pair, although X::a is declared first. Reordering a list therefore changes what
    // unknown texts become.
    EXPECT_EQ(StrToEnumerado(ok, "9", lista), X::b);  // first of the list
    EXPECT_FALSE(ok);
    // Parallel-lists form behaves the same.
    EXPECT_EQ(EnumeradoToStr(X::a, {"1", "2", "3"}, {X::b, X::a, X::a}), "3");
    EXPECT_EQ(StrToEnumerado(ok, "x", {"1", "2"}, {X::c, X::a}), X::c);
    EXPECT_FALSE(ok);
    // X::c is in neither pair, so there is no text for it and the result is empty.
    EXPECT_EQ(EnumeradoToStr(X::c, {"1", "2"}, {X::b, X::a}), "");
}

TEST(fdlConversao, TpAmbAndIndicador)
{
    struct Caso { const char* texto; TdfeTipoAmbiente esperado; bool ok; };
    // Texts must match exactly: " 2" is not trimmed and falls back to taProducao, just as "3" and
    // the empty text do.
    for (Caso c : {Caso{"2", TdfeTipoAmbiente::taHomologacao, true},
                   Caso{"1", TdfeTipoAmbiente::taProducao, true},
                   Caso{"3", TdfeTipoAmbiente::taProducao, false},
                   Caso{"", TdfeTipoAmbiente::taProducao, false},
                   Caso{" 2", TdfeTipoAmbiente::taProducao, false}}) {
        // Starts as the opposite of the expected flag, so a converter that forgets to write ok
        // fails the test.
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpAmb(ok, c.texto), c.esperado) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
    bool ok = false;
    EXPECT_EQ(StrToTIndicador(ok, "1"), TIndicador::tiSim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTIndicador(ok, "0"), TIndicador::tiNao);
    EXPECT_TRUE(ok);
    // An empty text falls back to tiSim, the affirmative value, so a caller that ignores ok would
    // read a missing indicator as yes.
    EXPECT_EQ(StrToTIndicador(ok, ""), TIndicador::tiSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTIndicador(ok, "S"), TIndicador::tiSim);
    EXPECT_FALSE(ok);
}

TEST(fdlConversao, EmissionTypeAndTransportCodes)
{
    bool ok = false;
    EXPECT_EQ(StrToTpEmis(ok, "7"), TdfeTipoEmissao::teSVCRS);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TpEmisToStr(TdfeTipoEmissao::teOffLine), "9");
    EXPECT_EQ(TpModalToStr(TcteModal::mdMultimodal), "06");
    EXPECT_EQ(StrToTpRod(ok, "03"), TcteTipoRodado::trCavaloMecanico);
    // The leading zero is part of the code: "03" matches, "3" does not.
    EXPECT_EQ(StrToTpRod(ok, "3"), TcteTipoRodado::trNaoAplicavel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(UnidMedToStr(TUnidMed::uMMBTU), "05");
    EXPECT_EQ(StrToindIEDest(ok, "9"), TpcnindIEDest::inNaoContribuinte);
    EXPECT_EQ(ModeloNFToStr(TcteModeloNF::moNFProdutor), "04");
    // 200 is no listed emission type; the conversion gives empty text instead of failing.
    EXPECT_EQ(TpEmisToStr(static_cast<TdfeTipoEmissao>(200)), "");
}

TEST(fdlConversao, StateTable)
{
    EXPECT_EQ(CUFtoUF(35), "SP");
    EXPECT_EQ(CUFtoUF(17), "TO");
    EXPECT_EQ(CUFtoUF(12), "AC");
    // Codes 90 and 91 have no state letters here, although ChaveAcessoValida accepts a key that
    // starts with 90.
    EXPECT_EQ(CUFtoUF(90), "");
    EXPECT_EQ(CUFtoUF(91), "");
    EXPECT_EQ(CUFtoUF(0), "");
    EXPECT_EQ(UFtoCUF("RS"), 43);
    // The letters must be upper case. The 0 returned for a miss is itself no state, as CUFtoUF(0)
    // shows.
    EXPECT_EQ(UFtoCUF("rs"), 0);
    EXPECT_EQ(TabelaEstados().size(), 27u);
}

TEST(fdlConversao, EventCodesAndShortNames)
{
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCTeAutorizado), "000000");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teNaoMapeado), "-99999");
    // Two events share "110116", so the code alone cannot tell them apart. StrToTpEventoDFe also
    // takes a document name, which selects the converter that reads the code.
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::tePagamentoOperacao), "110116");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teAlteracaoPoltrona), "110116");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCancInsucessoEntregaCTe), "110191");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCancelamento), "110111");
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::teCancSubst), "CancelamentoPorSubstituicao");
    // An event can have a code and still no description; callers must cope with the empty text.
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::tePagamentoOperacao), "");
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::teautorizadoServMultimodal), "AutorizadoServMultimodal");
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::teCCe), "CCe");
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::teComprEntrega), "");
}

namespace {
TdfeTpEvento conversorA(bool& ok, std::string_view) { ok = true; return TdfeTpEvento::teCCe; }
TdfeTpEvento conversorB(bool& ok, std::string_view) { ok = true; return TdfeTpEvento::teGTV; }
} // namespace

TEST(fdlConversao, EventConverterRegistryKeepsFirstRegistration)
{
    RegisterStrToTpEventoDFe(conversorA, "TesteDoc");
    // Names are compared without regard to case, so this is a repeat of "TesteDoc" and is ignored;
    // conversorA stays in charge.
    RegisterStrToTpEventoDFe(conversorB, "testedoc");
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "testeDOC"), TdfeTpEvento::teCCe);
    EXPECT_TRUE(ok);
    // Set to true beforehand to show that an unregistered name never writes ok. Callers have to
    // test for teNaoMapeado, since ok may hold a stale success.
    ok = true;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "SemRegistro"), TdfeTpEvento::teNaoMapeado);
    EXPECT_TRUE(ok);  // untouched
}

TEST(fdlConversao, SchemaNames)
{
    // The part from the underscore on is dropped and "sch" is put in front when absent:
    // "procCTe_4.00" becomes "schprocCTe". Letter case does not matter, as "PROCgtve_4.00" shows.
    EXPECT_EQ(StrToSchemaDFe("procCTe_4.00"), TSchemaDFe::schprocCTe);
    EXPECT_EQ(StrToSchemaDFe("schresNFe"), TSchemaDFe::schresNFe);
    EXPECT_EQ(StrToSchemaDFe("resEvento_1.01"), TSchemaDFe::schresEvento);
    EXPECT_EQ(StrToSchemaDFe("PROCgtve_4.00"), TSchemaDFe::schprocGTVe);
    try {
        // There is no ok flag here, so an unknown name throws. The message quotes the name after
        // the prefix was added and the version removed.
        StrToSchemaDFe("procXYZ_1.00");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\"schprocXYZ\" não é um valor TSchemaDFe válido.");
    }
}

TEST(fdlConversaoTributos, ICMSSituationLists)
{
    bool ok = false;
    // Writing and reading differ for this value: it is written as "90" but read from "91", because
    // "90" is read as cst90. The cstPart and cstRep values likewise share their written code with
    // the plain ones.
    EXPECT_EQ(CSTICMSToStr(TdfeCSTIcms::cstICMSOutraUF), "90");
    EXPECT_EQ(StrToCSTICMS(ok, "91"), TdfeCSTIcms::cstICMSOutraUF);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "90"), TdfeCSTIcms::cst90);
    EXPECT_EQ(StrToCSTICMS(ok, "10PART"), TdfeCSTIcms::cstPart10);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "sn"), TdfeCSTIcms::cstICMSSN);
    EXPECT_TRUE(ok);
    // "99" and the empty text both give cstVazio; only ok separates an unknown code from one that
    // was left out.
    EXPECT_EQ(StrToCSTICMS(ok, "99"), TdfeCSTIcms::cstVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, ""), TdfeCSTIcms::cstVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CSTICMSToStr(TdfeCSTIcms::cstPart90), "90");
    EXPECT_EQ(CSTICMSToStr(TdfeCSTIcms::cstRep60), "60");
    EXPECT_EQ(CSTICMSToStr(TdfeCSTIcms::cst72), "");
    EXPECT_EQ(CSTICMSToDescStr(TdfeCSTIcms::cst72), "");
    EXPECT_EQ(CSTICMSToDescStr(TdfeCSTIcms::cstVazio), "VAZIO");
    EXPECT_EQ(CSTICMSToDescStr(TdfeCSTIcms::cst80),
              "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST");
    // Positions are texts, not numbers: the leading zero and suffixes such as "10b" have to be
    // kept.
    EXPECT_EQ(CSTICMSToStrTagPos(TdfeCSTIcms::cst50), "06");
    EXPECT_EQ(CSTICMSToStrTagPos(TdfeCSTIcms::cstRep41), "10b");
    EXPECT_EQ(CSTICMSToStrTagPos(TdfeCSTIcms::cst45), "");
}

TEST(fdlConversaoTributos, SimplifiedRegimeAndProcess)
{
    // The group can differ from the code itself: csosn400 is placed under "102".
    EXPECT_EQ(CSOSNIcmsToGrupo(TdfeCSOSNIcms::csosn400), "102");
    EXPECT_EQ(CSOSNIcmsToStrTagPos(TdfeCSOSNIcms::csosn203), "10f");
    EXPECT_EQ(CSOSNIcmsToGrupo(TdfeCSOSNIcms::csosnVazio), "");
    EXPECT_EQ(CSOSNIcmsToStr(TdfeCSOSNIcms::csosn900), "900");
    EXPECT_EQ(IndProcToDescrStr(TdfeIndicadorProcesso::ipJusticaEstadual), "JUSTIÇA ESTADUAL");
    EXPECT_EQ(IndProcToStr(TdfeIndicadorProcesso::ipOutros), "9");
}

TEST(fdlConversaoTributos, ListsThatStartElsewhereAndNotGivenMarker)
{
    bool ok = false;
    EXPECT_EQ(CRTNFeToStr(TdfeCRT::crtRegimeNormal), "3");
    // Empty counts as success here and gives the same value as the failing "7" below. That value
    // is the first of the list, whose codes do not begin at "1".
    EXPECT_EQ(StrToCRTNFe(ok, ""), TdfeCRT::crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRTNFe(ok, "3"), TdfeCRT::crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRTNFe(ok, "7"), TdfeCRT::crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndTot(ok, "x"), TdfeIndicadorTotal::itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToRegTribISSQN(ok, "x"), TdfeRegTribISSQN::RTISSNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(RegTribISSQNToStr(TdfeRegTribISSQN::RTISSMEEPP), "6");

    // For these lists empty text is a success that yields a marker, 255, outside the real entries.
    // Converting the marker back gives empty text, so a field that was not given survives a round
    // trip.
    EXPECT_EQ(StrToBandeiraCartao(ok, ""), NaoInformado<TdfeBandeiraCartao>());
    EXPECT_TRUE(ok);
    EXPECT_EQ(static_cast<int>(StrToBandeiraCartao(ok, "")), 255);
    EXPECT_EQ(BandeiraCartaoToStr(TdfeBandeiraCartao::bcOutros), "99");
    EXPECT_EQ(BandeiraCartaoToStr(TdfeBandeiraCartao::bcTicket), "27");
    EXPECT_EQ(BandeiraCartaoToStr(NaoInformado<TdfeBandeiraCartao>()), "");
    // An unknown text gives a real entry with ok false, while an empty one gives the marker with
    // ok true.
    EXPECT_EQ(StrToModBCST(ok, "7"), TdfeDeterminacaoBaseIcmsST::dbisPrecoTabelado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToModBCST(ok, ""), NaoInformado<TdfeDeterminacaoBaseIcmsST>());
    EXPECT_TRUE(ok);
    EXPECT_EQ(MotDesICMSToStr(TdfeMotivoDesoneracaoICMS::mdiOlimpiadaRio2016), "16");
    EXPECT_EQ(StrToMotDesICMS(ok, "90"), TdfeMotivoDesoneracaoICMS::mdiSolicitadoFisco);
    // This enum has its own empty member, so no marker is used.
    EXPECT_EQ(StrToOrig(ok, ""), TdfeOrigemMercadoria::oeVazio);
    EXPECT_TRUE(ok);
}

TEST(fdlConversaoTributos, OtherTaxAndCommercialCodes)
{
    bool ok = false;
    EXPECT_EQ(CSTIPIToStr(TdfeCstIpi::ipi99), "99");
    // The fallback ipi00 looks like any valid code, so ok must be checked before using it.
    EXPECT_EQ(StrToCSTIPI(ok, "xx"), TdfeCstIpi::ipi00);
    EXPECT_EQ(CSTPISToStr(TdfeCstPis::pis75), "75");
    EXPECT_EQ(StrToCSTPIS(ok, "98"), TdfeCstPis::pis98);
    EXPECT_EQ(CSTCOFINSToStr(TdfeCstCofins::cof49), "49");
    EXPECT_EQ(TPagToStr(TdfeFormaPagamento::fpPagamentoInstantaneo), "17");
    EXPECT_EQ(StrToTPag(ok, "90"), TdfeFormaPagamento::fpSemPagamento);
    EXPECT_EQ(StrToIndPag(ok, ""), TdfeIndicadorPagamento::ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TipoViaTranspToStr(TdfeTipoViaTransp::tvPorReboque), "13");
    EXPECT_EQ(StrToTipoAutor(ok, "5"), TdfeTipoAutor::taFisco);
    EXPECT_EQ(ECFModRefToStr(TdfeECFModRef::ECFModRef2D), "2D");
    // Lower case is accepted on reading, while writing gives upper case as in "2D".
    EXPECT_EQ(StrToECFModRef(ok, "2c"), TdfeECFModRef::ECFModRef2C);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToISSQNcSitTrib(ok, "i"), TdfeISSQNcSitTrib::ISSQNcSitTribISENTA);
    EXPECT_EQ(IndSomaCOFINSSTToStr(TIndSomaCOFINSST::iscCOFINSSTCompoe), "1");
    EXPECT_EQ(PresencaCompradorToStr(TdfePresencaComprador::pcOutros), "9");
    EXPECT_EQ(StrToTpIntegra(ok, "2"), TtpIntegra::tiPagNaoIntegrado);
    EXPECT_EQ(IndISSToStr(TpcnindISS::iiExigSuspProcessoAdm), "7");
    EXPECT_EQ(IndOperacaoToStr(TdfeIndOperacao::ioRevogaCSC), "3");
}
