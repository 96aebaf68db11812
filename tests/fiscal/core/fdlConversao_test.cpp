#include "fiscal/core/fdlConversao.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fisc;

TEST(fdlConversao, GenericConversionLastMatchWinsAndUnknownGivesFirst)
{
    enum class X { a, b, c };
    const TParConversao<X> lista[] = {{"1", X::b}, {"2", X::a}, {"3", X::a}, {"3", X::c}};
    EXPECT_EQ(EnumeradoToStr(X::a, lista), "3");   // last position holding a
    EXPECT_EQ(EnumeradoToStr(X::b, lista), "1");
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, "3", lista), X::c);  // last matching text
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado(ok, "9", lista), X::b);  // first of the list
    EXPECT_FALSE(ok);
    // Parallel-lists form behaves the same.
    EXPECT_EQ(EnumeradoToStr(X::a, {"1", "2", "3"}, {X::b, X::a, X::a}), "3");
    EXPECT_EQ(StrToEnumerado(ok, "x", {"1", "2"}, {X::c, X::a}), X::c);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EnumeradoToStr(X::c, {"1", "2"}, {X::b, X::a}), "");
}

TEST(fdlConversao, TpAmbAndIndicador)
{
    struct Caso { const char* texto; TdfeTipoAmbiente esperado; bool ok; };
    for (Caso c : {Caso{"2", TdfeTipoAmbiente::taHomologacao, true},
                   Caso{"1", TdfeTipoAmbiente::taProducao, true},
                   Caso{"3", TdfeTipoAmbiente::taProducao, false},
                   Caso{"", TdfeTipoAmbiente::taProducao, false},
                   Caso{" 2", TdfeTipoAmbiente::taProducao, false}}) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpAmb(ok, c.texto), c.esperado) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
    bool ok = false;
    EXPECT_EQ(StrToTIndicador(ok, "1"), TIndicador::tiSim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTIndicador(ok, "0"), TIndicador::tiNao);
    EXPECT_TRUE(ok);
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
    EXPECT_EQ(StrToTpRod(ok, "3"), TcteTipoRodado::trNaoAplicavel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(UnidMedToStr(TUnidMed::uMMBTU), "05");
    EXPECT_EQ(StrToindIEDest(ok, "9"), TpcnindIEDest::inNaoContribuinte);
    EXPECT_EQ(ModeloNFToStr(TcteModeloNF::moNFProdutor), "04");
    EXPECT_EQ(TpEmisToStr(static_cast<TdfeTipoEmissao>(200)), "");
}

TEST(fdlConversao, StateTable)
{
    EXPECT_EQ(CUFtoUF(35), "SP");
    EXPECT_EQ(CUFtoUF(17), "TO");
    EXPECT_EQ(CUFtoUF(12), "AC");
    EXPECT_EQ(CUFtoUF(90), "");
    EXPECT_EQ(CUFtoUF(91), "");
    EXPECT_EQ(CUFtoUF(0), "");
    EXPECT_EQ(UFtoCUF("RS"), 43);
    EXPECT_EQ(UFtoCUF("rs"), 0);
    EXPECT_EQ(TabelaEstados().size(), 27u);
}

TEST(fdlConversao, EventCodesAndShortNames)
{
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCTeAutorizado), "000000");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teNaoMapeado), "-99999");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::tePagamentoOperacao), "110116");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teAlteracaoPoltrona), "110116");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCancInsucessoEntregaCTe), "110191");
    EXPECT_EQ(TpEventoToStr(TdfeTpEvento::teCancelamento), "110111");
    EXPECT_EQ(TpEventoToDescStr(TdfeTpEvento::teCancSubst), "CancelamentoPorSubstituicao");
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
    RegisterStrToTpEventoDFe(conversorB, "testedoc");
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "testeDOC"), TdfeTpEvento::teCCe);
    EXPECT_TRUE(ok);
    ok = true;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "SemRegistro"), TdfeTpEvento::teNaoMapeado);
    EXPECT_TRUE(ok);  // untouched
}

TEST(fdlConversao, SchemaNames)
{
    EXPECT_EQ(StrToSchemaDFe("procCTe_4.00"), TSchemaDFe::schprocCTe);
    EXPECT_EQ(StrToSchemaDFe("schresNFe"), TSchemaDFe::schresNFe);
    EXPECT_EQ(StrToSchemaDFe("resEvento_1.01"), TSchemaDFe::schresEvento);
    EXPECT_EQ(StrToSchemaDFe("PROCgtve_4.00"), TSchemaDFe::schprocGTVe);
    try {
        StrToSchemaDFe("procXYZ_1.00");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\"schprocXYZ\" não é um valor TSchemaDFe válido.");
    }
}
