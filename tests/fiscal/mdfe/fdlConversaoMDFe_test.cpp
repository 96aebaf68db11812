/*
 * Checks the conversions between the codes of the MDF-e texts and the enumerations, in both
 * directions. The reading functions return a member even for an unknown code and report the
 * failure only through ok, so the tests look at the two together. Services, layouts, schemas and
 * versions are mapped in the same way. Event codes go through a lookup shared with other
 * documents, which has to be registered before it is used.
 */
#include "fiscal/mdfe/fdlConversaoMDFe.h"

#include <gtest/gtest.h>

using namespace fisc;
using namespace fisc::mdfe;

TEST(fdlConversaoMDFe, EmptyCodeIsTheNoneMember)
{
    bool ok = false;
    EXPECT_EQ(StrToTpValePed(ok, ""), TtpValePed::tvpNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCategCombVeic(ok, ""), TcategCombVeic::tcNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpAntecip(ok, ""), TtpAntecip::taNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TpValePedToStr(TtpValePed::tvpNenhum), "");
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcNenhum), "");
    EXPECT_EQ(TpAntecipToStr(TtpAntecip::taNenhum), "");
    EXPECT_EQ(TpAntecipToStr(TtpAntecip::taPermiteAnteciparComConfirmacao), "2");
}

TEST(fdlConversaoMDFe, IndicatorAndCarrier)
{
    bool ok = false;
    EXPECT_EQ(StrToIndicadorMDFe(ok, "1"), TIndicador::tiSim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndicadorMDFe(ok, ""), TIndicador::tiNao);
    EXPECT_TRUE(ok);
    // An unknown code falls back to tiSim, although an empty one means tiNao, so a caller that
    // ignores ok would read 0 as yes.
    EXPECT_EQ(StrToIndicadorMDFe(ok, "0"), TIndicador::tiSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTransportadorMDFe(ok, "0"), TTransportadorMDFe::ttNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TransportadorMDFeToStr(TTransportadorMDFe::ttNenhum), "0");
    // The leading space is not trimmed: the code has to match exactly.
    EXPECT_EQ(StrToTransportadorMDFe(ok, " 1"), TTransportadorMDFe::ttNenhum);
    EXPECT_FALSE(ok);
}

TEST(fdlConversaoMDFe, CodesWithGaps)
{
    // ok starts as true because the first call that receives it has to turn it to false.
    bool ok = true;
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcVeicCom2Eixos), "02");
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcVeicCom3Eixos), "04");
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcVeicCom4Eixos), "06");
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcVeicComAcima10Eixos), "14");
    // The axle codes advance in steps of two (2 axles is 02, 3 is 04, 4 is 06), so a number inside
    // the range is not enough to be valid.
    for (const char* fora : {"01", "03", "05", "09"}) {
        EXPECT_EQ(StrToCategCombVeic(ok, fora), TcategCombVeic::tcNenhum) << fora;
        EXPECT_FALSE(ok) << fora;
    }
    EXPECT_EQ(TpCompMDFeToStr(TComp::tcDespesas), "03");
    EXPECT_EQ(TpCompMDFeToStr(TComp::tcOutros), "99");
    // 04 lies in the gap between 03 and 99; the fallback is tcValePedagio with ok at false.
    EXPECT_EQ(StrToTpCompMDFe(ok, "04"), TComp::tcValePedagio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TpCargaMDFeToStr(TCarga::tcPerigosaCargaGeral), "11");
    EXPECT_EQ(StrToTpCargaMDFe(ok, "05"), TCarga::tcCargaGeral);
    EXPECT_TRUE(ok);
}

TEST(fdlConversaoMDFe, ServicesSchemasAndVersions)
{
    bool ok = false;
    // The service name is matched without regard to case.
    EXPECT_EQ(ServicoToLayOutMDFe(ok, "mdferecepcao"), TLayOutMDFe::LayMDFeRecepcao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LayOutMDFeToServico(TLayOutMDFe::LayMDFeConsulta), "MDFeConsultaProtocolo");
    EXPECT_EQ(LayOutMDFeToServico(TLayOutMDFe::LayMDFeEvento), "RecepcaoEvento");
    // Synchronous reception is validated against the schema of the manifest itself.
    EXPECT_EQ(LayOutMDFeToSchema(TLayOutMDFe::LayMDFeRecepcaoSinc), TSchemaMDFe::schMDFe);
    EXPECT_EQ(LayOutMDFeToSchema(TLayOutMDFe::LayMDFeConsNaoEnc), TSchemaMDFe::schconsMDFeNaoEnc);
    EXPECT_EQ(SchemaMDFeToStr(TSchemaMDFe::schErro), "Erro");
    EXPECT_EQ(SchemaMDFeToStr(TSchemaMDFe::schevAlteracaoPagtoServMDFe), "evAlteracaoPagtoServMDFe");
    EXPECT_EQ(DblToVersaoMDFe(ok, 3.0), TVersaoMDFe::ve300);
    EXPECT_TRUE(ok);
    // A version with no counterpart falls back to ve100, not to the newest one, and ok tells the
    // two cases apart.
    EXPECT_EQ(DblToVersaoMDFe(ok, 2.0), TVersaoMDFe::ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoMDFeToDbl(TVersaoMDFe::ve300), 3.0);
    EXPECT_EQ(VersaoModalMDFeToStr(TVersaoMDFe::ve300, TModalMDFe::moAquaviario), "3.00");
    EXPECT_EQ(VersaoModalMDFeToStr(TVersaoMDFe::ve100, TModalMDFe::moRodoviario), "1.00");
    EXPECT_EQ(RspSegMDFeToDescStr(TRspSegMDFe::rsTomadorServico), "TOMADOR SERVICO");
    EXPECT_EQ(TpEmitenteMDFeToStr(TTpEmitenteMDFe::teTranspCTeGlobalizado), "3");
    EXPECT_EQ(ModalMDFeToStr(TModalMDFe::moFerroviario), "4");
}

TEST(fdlConversaoMDFe, EventCodesThroughTheSharedLookup)
{
    RegistrarConversaoEventosMDFe();
    // The second registration must do no harm, since several users of the lookup may each
    // register.
    RegistrarConversaoEventosMDFe();
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110112", "MDFe"), TdfeTpEvento::teEncerramento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, "110116", "mdfe"), TdfeTpEvento::tePagamentoOperacao);
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110118"), TdfeTpEvento::teAlteracaoPagtoServMDFe);
    // 110110 is not an MDF-e event, so it maps to teNaoMapeado instead of borrowing a valid type.
    EXPECT_EQ(StrToTpEventoMDFe(ok, "110110"), TdfeTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
}
