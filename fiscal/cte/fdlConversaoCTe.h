// The codes of the CT-e, CT-e OS and GTV-e engine that the shared fiscal
// enumerations do not cover, with their conversions to and from the codes of
// the CT-e XML (same rules as the shared ones: last position wins when
// writing and reading, letter case ignored, unknown text gives the list's
// first member with ok = false); the authority services with their keys in
// the services tables and their request schemas; model and version texts;
// and the CT-e table of event codes, registered under "CTe" with the shared
// event-type conversion when the program starts.
#pragma once
#include <string>
#include <string_view>

#include "fiscal/core/fdlConversao.h"

namespace fisc::cte {

enum class TLayOutCTe : uint8_t {
    LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta,
    LayCTeStatusServico, LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt,
    LayCTeRecepcaoOS, LayCTeRecepcaoSinc, LayCTeRecepcaoGTVe
};
enum class TSchemaCTe : uint8_t {
    schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schconsReciCTe,
    schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo, schcteModalAquaviario,
    schcteModalDutoviario, schcteModalFerroviario, schcteModalRodoviario, schcteMultiModal,
    schevEPECCTe, schevCancCTe, schevRegMultimodal, schevCCeCTe, schdistDFeInt,
    schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
    schevCancPrestDesacordo, schevIECTe, schevCancIECTe
};
// The operation the CT-e component is busy with.
enum class TStatusFiscCTe : uint8_t {
    stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta,
    stCTeCancelamento, stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe,
    stCTeEvento, stCTeDistDFeInt, stCTeEnvioWebService
};

enum class TModeloCTe : uint8_t { moCTe, moCTeOS, moGTVe };
enum class TVersaoCTe : uint8_t { ve200, ve300, ve400 };

std::string ModeloCTeToStr(TModeloCTe t);        // "57", "67", "64"
TModeloCTe StrToModeloCTe(bool& ok, std::string_view s);
std::string ModeloCTeToNome(TModeloCTe t);       // "CTe", "CTeOS", "GTVe"
std::string VersaoCTeToStr(TVersaoCTe t);        // "2.00", "3.00", "4.00"
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s);
double VersaoCTeToDbl(TVersaoCTe t);              // 2.0, 3.0, 4.0; 0 for anything else
TVersaoCTe DblToVersaoCTe(bool& ok, double d);    // exact match; else ve200 with ok = false
// Version text of the modal group: the document version's text for every modal.
std::string VersaoModalToStr(TVersaoCTe t, TcteModal modal);

std::string LayOutToServico(TLayOutCTe t);
TLayOutCTe ServicoToLayOut(bool& ok, std::string_view s);
TSchemaCTe LayOutToSchema(TLayOutCTe t);
// The member's name without "sch": the base name of the schema files.
std::string SchemaCTeToStr(TSchemaCTe t);

// forPag
enum class TcteFormaPagamento : uint8_t { fpPago, fpAPagar, fpOutros };
std::string FormaPagamentoToStr(TcteFormaPagamento t);
TcteFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s);

// tpCTe
enum class TcteTipoCTe : uint8_t { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe };
std::string TipoCTeToStr(TcteTipoCTe t);
TcteTipoCTe StrToTipoCTe(bool& ok, std::string_view s);

// tpServ
enum class TcteTipoServico : uint8_t {
    tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas,
    tsTranspValores, tsExcessoBagagem, tsGTV
};
std::string TipoServicoToStr(TcteTipoServico t);
TcteTipoServico StrToTipoServico(bool& ok, std::string_view s);

// retira
enum class TcteRetira : uint8_t { rtSim, rtNao };
std::string RetiraToStr(TcteRetira t);
TcteRetira StrToRetira(bool& ok, std::string_view s);

// toma
enum class TcteTomador : uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
std::string TomadorToStr(TcteTomador t);
TcteTomador StrToTomador(bool& ok, std::string_view s);

// lota
enum class TcteLotacao : uint8_t { ltNao, ltSim };
std::string LotacaoToStr(TcteLotacao t);
TcteLotacao StrToLotacao(bool& ok, std::string_view s);

// direc
enum class TcteDirecao : uint8_t { drNorte, drLeste, drSul, drOeste };
std::string DirecaoToStr(TcteDirecao t);
TcteDirecao StrToDirecao(bool& ok, std::string_view s);

// tpTraf
enum class TcteTipoTrafego : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
std::string TipoTrafegoToStr(TcteTipoTrafego t);
TcteTipoTrafego StrToTipoTrafego(bool& ok, std::string_view s);

// tpPer
enum class TcteTipoDataPeriodo : uint8_t {
    tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado
};
std::string TipoDataPeriodoToStr(TcteTipoDataPeriodo t);
TcteTipoDataPeriodo StrToTipoDataPeriodo(bool& ok, std::string_view s);

// tpHor
enum class TcteTipoHorarioIntervalo : uint8_t {
    thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
std::string TipoHorarioIntervaloToStr(TcteTipoHorarioIntervalo t);
TcteTipoHorarioIntervalo StrToTipoHorarioIntervalo(bool& ok, std::string_view s);

// tpDoc of other documents
enum class TcteTipoDocumento : uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
std::string TipoDocumentoToStr(TcteTipoDocumento t);
TcteTipoDocumento StrToTipoDocumento(bool& ok, std::string_view s);

// tpDoc of a previous paper document
enum class TcteTipoDocumentoAnterior : uint8_t {
    daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF,
    daBL, daOutros
};
std::string TipoDocumentoAnteriorToStr(TcteTipoDocumentoAnterior t);
TcteTipoDocumentoAnterior StrToTipoDocumentoAnterior(bool& ok, std::string_view s);

// tpProp of a vehicle
enum class TcteTipoPropriedade : uint8_t { tpProprio, tpTerceiro };
std::string TipoPropriedadeToStr(TcteTipoPropriedade t);
TcteTipoPropriedade StrToTipoPropriedade(bool& ok, std::string_view s);

// respFat, ferrEmi
enum class TcteTrafegoMutuo : uint8_t { tmOrigem, tmDestino };
std::string TrafegoMutuoToStr(TcteTrafegoMutuo t);
TcteTrafegoMutuo StrToTrafegoMutuo(bool& ok, std::string_view s);

// indNegociavel
enum class TpcnindNegociavel : uint8_t { inNaoNegociavel, inNegociavel };
std::string indNegociavelToStr(TpcnindNegociavel t);
TpcnindNegociavel StrToindNegociavel(bool& ok, std::string_view s);

// tpVeic
enum class TcteTipoVeiculo : uint8_t { tvTracao, tvReboque };
std::string TipoVeiculoToStr(TcteTipoVeiculo t);
TcteTipoVeiculo StrToTipoVeiculo(bool& ok, std::string_view s);

// respSeg
enum class TcteRspSeg : uint8_t {
    rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
std::string RspSegToStr(TcteRspSeg t);
TcteRspSeg StrToRspSeg(bool& ok, std::string_view s);

// tpEspecie
enum class TEspecie : uint8_t { teNumerario, teCheque, teMoeda, teOutros };
std::string EspecieToStr(TEspecie t);
TEspecie StrToEspecie(bool& ok, std::string_view s);

// uniAP
enum class TpUniMed : uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
std::string UniMedToStr(TpUniMed t);
TpUniMed StrToUniMed(bool& ok, std::string_view s);

// tpFretamento
enum class TtpFretamento : uint8_t { tfNenhum, tfEventual, tpContinuo };
std::string tpFretamentoToStr(TtpFretamento t);
TtpFretamento StrTotpFretamento(bool& ok, std::string_view s);

// tpComp
enum class TtpComp : uint8_t {
    tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros
};
std::string tpCompToStr(TtpComp t);
TtpComp StrTotpComp(bool& ok, std::string_view s);

// tpNumerario
enum class TtpNumerario : uint8_t { tnNacional, tnEstrangeiro };
std::string tpNumerarioToStr(TtpNumerario t);
TtpNumerario StrTotpNumerario(bool& ok, std::string_view s);

// CRT of the issuer
enum class TCRT : uint8_t {
    crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal,
    crtSimplesNacionalMEI
};
std::string CRTToStr(TCRT t);
TCRT StrToCRT(bool& ok, std::string_view s);

// tpMotivo
enum class TtpMotivo : uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
std::string tpMotivoToStr(TtpMotivo t);
TtpMotivo StrTotpMotivo(bool& ok, std::string_view s);

// cInfManu: two digits; in layout 2.00 one digit and no code for imPI965 … imPI970.
enum class TpInfManu : uint8_t {
    imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA, imPI965, imPI966,
    imPI967, imPI968, imPI969, imPI970, imOUTRO
};
std::string TpInfManuToStr(TpInfManu t);
TpInfManu StrToTpInfManu(bool& ok, std::string_view s);
std::string TpInfManuToStrV2(TpInfManu t);
TpInfManu StrToTpInfManuV2(bool& ok, std::string_view s);

// The six-digit code of a CT-e event to the shared event type; an unknown
// code gives teNaoMapeado with ok = false.
TdfeTpEvento StrToTpEventoCTe(bool& ok, std::string_view s);
// Registers StrToTpEventoCTe under "CTe" (done once when the program starts;
// calling it again changes nothing).
void RegistrarConversaoEventosCTe();

} // namespace fisc::cte
