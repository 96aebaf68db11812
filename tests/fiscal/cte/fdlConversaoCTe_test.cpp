/*
 * Pins the text codes and names that the CT-e enumerations are written with and read from. A
 * reader from text takes a flag by reference, returns an enumerator even when nothing matched and
 * reports the match in that flag, so the tests check the fallback value and the flag together.
 * Writers have no flag and show an unknown value through an empty text, a zero or an error entry.
 * The last test goes through the event table registered for the document name and compares it with
 * the shared event codes.
 */
#include "fiscal/cte/fdlConversaoCTe.h"

#include <gtest/gtest.h>

using namespace fisc;
using namespace fisc::cte;

TEST(fdlConversaoCTe, DocumentFieldCodes)
{
    bool ok = true;
    // "5" is not an accepted code, so the result falls back to tsNormal. The flag starts as true
    // here to prove that the reader clears it.
    EXPECT_EQ(StrToTipoServico(ok, "5"), TcteTipoServico::tsNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoServicoToStr(TcteTipoServico::tsTranspPessoas), "6");
    EXPECT_EQ(TipoServicoToStr(TcteTipoServico::tsGTV), "9");
    // Lower case is accepted: "n" counts as a real match for drNorte.
    EXPECT_EQ(StrToDirecao(ok, "n"), TcteDirecao::drNorte);
    EXPECT_TRUE(ok);
    // A trailing blank is not trimmed. The value is drNorte again, but this time as the fallback,
    // so only the flag tells this call from the one before.
    EXPECT_EQ(StrToDirecao(ok, "N "), TcteDirecao::drNorte);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToDirecao(ok, "O"), TcteDirecao::drOeste);
    EXPECT_EQ(TipoDocumentoAnteriorToStr(TcteTipoDocumentoAnterior::daBL), "13");
    EXPECT_EQ(StrToTipoDocumentoAnterior(ok, "99"), TcteTipoDocumentoAnterior::daOutros);
    EXPECT_EQ(StrToTipoDataPeriodo(ok, "n"), TcteTipoDataPeriodo::tdNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TipoHorarioIntervaloToStr(TcteTipoHorarioIntervalo::thNoIntervalo), "4");
    EXPECT_EQ(StrToTipoPropriedade(ok, "t"), TcteTipoPropriedade::tpTerceiro);
    EXPECT_EQ(TomadorToStr(TcteTomador::tmOutros), "4");
    EXPECT_EQ(StrToTipoCTe(ok, "4"), TcteTipoCTe::tcGTVe);
    EXPECT_EQ(RspSegToStr(TcteRspSeg::rsTomadorServico), "5");
    EXPECT_EQ(tpMotivoToStr(TtpMotivo::tmOutro), "4");
    EXPECT_EQ(StrTotpComp(ok, "3"), TtpComp::tcTempodeespera);
    EXPECT_EQ(EspecieToStr(TEspecie::teMoeda), "3");
    EXPECT_EQ(UniMedToStr(TpUniMed::umUnidades), "5");
    EXPECT_EQ(TipoDocumentoToStr(TcteTipoDocumento::tdNFCe), "65");
}

TEST(fdlConversaoCTe, EmptyFirstCodes)
{
    bool ok = false;
    // The crtNenhum and tfNenhum entries are written as empty text, and reading empty text back is
    // a success, not a failure.
    EXPECT_EQ(tpFretamentoToStr(TtpFretamento::tfNenhum), "");
    EXPECT_EQ(CRTToStr(TCRT::crtNenhum), "");
    EXPECT_EQ(CRTToStr(TCRT::crtSimplesNacionalMEI), "4");
    EXPECT_EQ(StrToCRT(ok, ""), TCRT::crtNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrTotpFretamento(ok, ""), TtpFretamento::tfNenhum);
    EXPECT_TRUE(ok);
    // Same enumerator as for the empty text, but "3" is unknown, so the flag is the only sign that
    // a value was given and lost.
    EXPECT_EQ(StrTotpFretamento(ok, "3"), TtpFretamento::tfNenhum);
    EXPECT_FALSE(ok);
}

TEST(fdlConversaoCTe, ModelAndVersion)
{
    bool ok = false;
    EXPECT_EQ(StrToModeloCTe(ok, "64"), TModeloCTe::moGTVe);
    EXPECT_TRUE(ok);
    // 58 is the model of the MDF-e, not of a CT-e. It falls back to moCTe with the flag cleared.
    EXPECT_EQ(StrToModeloCTe(ok, "58"), TModeloCTe::moCTe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ModeloCTeToStr(TModeloCTe::moCTeOS), "67");
    EXPECT_EQ(ModeloCTeToNome(TModeloCTe::moCTeOS), "CTeOS");
    EXPECT_EQ(ModeloCTeToNome(TModeloCTe::moGTVe), "GTVe");
    // Versions are not rounded to the nearest one: 3.1 does not become ve300 but falls back to
    // ve200 with the flag cleared, while 3.0 matches.
    EXPECT_EQ(DblToVersaoCTe(ok, 3.1), TVersaoCTe::ve200);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DblToVersaoCTe(ok, 3.0), TVersaoCTe::ve300);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(VersaoCTeToDbl(TVersaoCTe::ve400), 4.0);
    // The cast makes a value with no matching version, which gives 0.0 instead of a plausible
    // number.
    EXPECT_DOUBLE_EQ(VersaoCTeToDbl(static_cast<TVersaoCTe>(9)), 0.0);
    EXPECT_EQ(StrToVersaoCTe(ok, "4.00"), TVersaoCTe::ve400);
    // Under ve300 these six modals share the text "3.00"; with an unknown version the same call
    // gives an empty text.
    for (TcteModal m : {TcteModal::mdRodoviario, TcteModal::mdAereo, TcteModal::mdAquaviario,
                        TcteModal::mdFerroviario, TcteModal::mdDutoviario, TcteModal::mdMultimodal})
        EXPECT_EQ(VersaoModalToStr(TVersaoCTe::ve300, m), "3.00");
    EXPECT_EQ(VersaoModalToStr(static_cast<TVersaoCTe>(9), TcteModal::mdAereo), "");
}

TEST(fdlConversaoCTe, AirCargoHandlingInBothLayouts)
{
    bool ok = false;
    EXPECT_EQ(TpInfManuToStr(TpInfManu::imPI970), "15");
    EXPECT_EQ(TpInfManuToStr(TpInfManu::imCEEAV), "01");
    // imPI970 has a code in the current table ("15") but none in the V2 one, so it is written as
    // empty text there.
    EXPECT_EQ(TpInfManuToStrV2(TpInfManu::imPI970), "");
    EXPECT_EQ(TpInfManuToStrV2(TpInfManu::imAAGA), "9");
    EXPECT_EQ(StrToTpInfManuV2(ok, "99"), TpInfManu::imOUTRO);
    EXPECT_TRUE(ok);
    // The leading zero is part of the code: "01" stands for imCEEAV, while "1" matches nothing and
    // only returns imCEEAV as the fallback.
    EXPECT_EQ(StrToTpInfManu(ok, "1"), TpInfManu::imCEEAV);
    EXPECT_FALSE(ok);
}

TEST(fdlConversaoCTe, ServicesAndSchemas)
{
    bool ok = false;
    // Several layouts may lead to one schema, and a value outside the table gives schErro.
    EXPECT_EQ(LayOutToSchema(TLayOutCTe::LayCTeEventoAN), TSchemaCTe::schEventoCTe);
    EXPECT_EQ(LayOutToSchema(TLayOutCTe::LayCTeRecepcaoSinc), TSchemaCTe::schCTe);
    EXPECT_EQ(LayOutToSchema(TLayOutCTe::LayCTeRecepcaoGTVe), TSchemaCTe::schGTVe);
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOutCTe>(99)), TSchemaCTe::schErro);
    EXPECT_EQ(LayOutToServico(TLayOutCTe::LayCTeConsulta), "CTeConsultaProtocolo");
    EXPECT_EQ(LayOutToServico(TLayOutCTe::LayCTeEventoAN), "RecepcaoEventoAN");
    // Service names are matched without regard to case.
    EXPECT_EQ(ServicoToLayOut(ok, "ctestatusservico"), TLayOutCTe::LayCTeStatusServico);
    EXPECT_TRUE(ok);
    // A service of another document is not found. The fallback is the reception layout, so a
    // caller that ignores the flag would take it for a CT-e reception.
    EXPECT_EQ(ServicoToLayOut(ok, "NFeAutorizacao"), TLayOutCTe::LayCTeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schCTe), "CTe");
    // The text is the enumerator's name without its sch prefix, the rest keeping its case:
    // schconsReciCTe gives "consReciCTe".
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schconsReciCTe), "consReciCTe");
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schcteModalRodoviario), "cteModalRodoviario");
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schevCancCTe), "evCancCTe");
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schErro), "Erro");
    EXPECT_EQ(SchemaCTeToStr(TSchemaCTe::schevCancIECTe), "evCancIECTe");
}

TEST(fdlConversaoCTe, EventCodesThroughTheSharedRegistry)
{
    bool ok = false;
    EXPECT_EQ(StrToTpEventoCTe(ok, "310610"), TdfeTpEvento::teMDFeAutorizado2);
    EXPECT_TRUE(ok);
    // An unlisted code and "-99999" both give teNaoMapeado, but the second is that enumerator's
    // own entry in the table and so leaves the flag true.
    EXPECT_EQ(StrToTpEventoCTe(ok, "110112"), TdfeTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoCTe(ok, "-99999"), TdfeTpEvento::teNaoMapeado);
    EXPECT_TRUE(ok);
    // Registered when the program starts; registering again keeps the first.
    RegistrarConversaoEventosCTe();
    // The document name is looked up without regard to case: "cte" here and "CTe" below reach the
    // same table.
    EXPECT_EQ(StrToTpEventoDFe(ok, "110180", "cte"), TdfeTpEvento::teComprEntrega);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "CTe"), TdfeTpEvento::teCancelamento);
    EXPECT_EQ(StrToTpEventoDFe(ok, "999999", "CTE"), TdfeTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
    // The registered code table and the shared event codes agree.
    for (TdfeTpEvento e : {TdfeTpEvento::teCCe, TdfeTpEvento::teEPEC, TdfeTpEvento::teGTV,
                           TdfeTpEvento::teInsucessoEntregaCTe, TdfeTpEvento::teCancPrestDesacordo}) {
        // A round trip: the code is written from the shared list and read through the CT-e table,
        // so a code changed in only one of them fails here.
        EXPECT_EQ(StrToTpEventoCTe(ok, TpEventoToStr(e)), e);
        EXPECT_TRUE(ok);
    }
}
