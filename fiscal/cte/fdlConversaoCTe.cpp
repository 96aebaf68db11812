/*
 * Translates the CT-e enumerations to and from the texts that stand for them, such as codes,
 * service names and schema names. The constant tables in the unnamed namespace hold the pairs, and
 * the short functions below pass one table each to the shared lookups, so a type converted both
 * ways uses the same rows in each direction. Versions as numbers and the choice of schema for a
 * layout are switches instead. The only work done outside a caller's request is the registration
 * of the event converter, which runs while the program starts.
 */
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

namespace {

using E0 = TcteFormaPagamento;
// Writing and reading both depend on this one table, so a new enumerator needs a row here before
// either direction can handle it. The same holds for the tables that follow.
constexpr TParConversao<E0> kTcteFormaPagamento[] = {
    {"0", E0::fpPago},
    {"1", E0::fpAPagar},
    {"2", E0::fpOutros},
};
using E1 = TcteTipoCTe;
// Code 4 is a document type and is separate from the model number: a GTV-e has type "4" here but
// model "64" in kModelo.
constexpr TParConversao<E1> kTcteTipoCTe[] = {
    {"0", E1::tcNormal},
    {"1", E1::tcComplemento},
    {"2", E1::tcAnulacao},
    {"3", E1::tcSubstituto},
    {"4", E1::tcGTVe},
};
using E2 = TcteTipoServico;
// The codes jump from 4 to 6, so the text cannot be computed from the position of a row: "6" is
// the sixth row, not the seventh.
constexpr TParConversao<E2> kTcteTipoServico[] = {
    {"0", E2::tsNormal},
    {"1", E2::tsSubcontratacao},
    {"2", E2::tsRedespacho},
    {"3", E2::tsIntermediario},
    {"4", E2::tsMultimodal},
    {"6", E2::tsTranspPessoas},
    {"7", E2::tsTranspValores},
    {"8", E2::tsExcessoBagagem},
    {"9", E2::tsGTV},
};
using E3 = TcteRetira;
// The order is the reverse of the usual flag: "0" means yes and "1" means no. kTcteLotacao has it
// the other way round, so neither table can replace the other, nor can a plain bool cast.
constexpr TParConversao<E3> kTcteRetira[] = {
    {"0", E3::rtSim},
    {"1", E3::rtNao},
};
using E4 = TcteTomador;
// Codes 0 to 3 name the same parties as in kTcteRspSeg, but "4" differs: here it is tmOutros,
// there the issuer of the CT-e. A code must not be carried from one type to the other as text.
constexpr TParConversao<E4> kTcteTomador[] = {
    {"0", E4::tmRemetente},
    {"1", E4::tmExpedidor},
    {"2", E4::tmRecebedor},
    {"3", E4::tmDestinatario},
    {"4", E4::tmOutros},
};
using E5 = TcteLotacao;
constexpr TParConversao<E5> kTcteLotacao[] = {
    {"0", E5::ltNao},
    {"1", E5::ltSim},
};
using E6 = TcteDirecao;
// Letters are the Portuguese initials, so "L" is east and "O" is west; the latter is the capital
// letter, not a zero.
constexpr TParConversao<E6> kTcteDirecao[] = {
    {"N", E6::drNorte},
    {"L", E6::drLeste},
    {"S", E6::drSul},
    {"O", E6::drOeste},
};
using E7 = TcteTipoTrafego;
// Not to be confused with kTcteTrafegoMutuo: "1" here says that the traffic is mutual, while "1"
// there picks the origin.
constexpr TParConversao<E7> kTcteTipoTrafego[] = {
    {"0", E7::ttProprio},
    {"1", E7::ttMutuo},
    {"2", E7::ttRodoferroviario},
    {"3", E7::ttRodoviario},
};
using E8 = TcteTipoDataPeriodo;
// "0" (no date) and "N" (not informed) are separate values and must stay apart. Because of "N" the
// code has to be handled as text, never parsed as an integer.
constexpr TParConversao<E8> kTcteTipoDataPeriodo[] = {
    {"0", E8::tdSemData},
    {"1", E8::tdNaData},
    {"2", E8::tdAteData},
    {"3", E8::tdApartirData},
    {"4", E8::tdNoPeriodo},
    {"N", E8::tdNaoInformado},
};
using E9 = TcteTipoHorarioIntervalo;
// Runs parallel to kTcteTipoDataPeriodo code for code, with times in place of dates, including the
// separate "0" and "N".
constexpr TParConversao<E9> kTcteTipoHorarioIntervalo[] = {
    {"0", E9::thSemHorario},
    {"1", E9::thNoHorario},
    {"2", E9::thAteHorario},
    {"3", E9::thApartirHorario},
    {"4", E9::thNoIntervalo},
    {"N", E9::thNaoInformado},
};
using E10 = TcteTipoDocumento;
// These codes have two characters and the leading zero is part of the text: tdDeclaracao is "00",
// not "0".
constexpr TParConversao<E10> kTcteTipoDocumento[] = {
    {"00", E10::tdDeclaracao},
    {"10", E10::tdDutoviario},
    {"59", E10::tdCFeSAT},
    {"65", E10::tdNFCe},
    {"99", E10::tdOutros},
};
using E11 = TcteTipoDocumentoAnterior;
// Codes run without a gap from "00" to "13", then jump to "99". They overlap with
// kTcteTipoDocumento in text but not in meaning: "10" is daCCPI here and tdDutoviario there.
constexpr TParConversao<E11> kTcteTipoDocumentoAnterior[] = {
    {"00", E11::daCTRC},
    {"01", E11::daCTAC},
    {"02", E11::daACT},
    {"03", E11::daNF7},
    {"04", E11::daNF27},
    {"05", E11::daCAN},
    {"06", E11::daCTMC},
    {"07", E11::daATRE},
    {"08", E11::daDTA},
    {"09", E11::daCAI},
    {"10", E11::daCCPI},
    {"11", E11::daCA},
    {"12", E11::daTIF},
    {"13", E11::daBL},
    {"99", E11::daOutros},
};
using E12 = TcteTipoPropriedade;
constexpr TParConversao<E12> kTcteTipoPropriedade[] = {
    {"P", E12::tpProprio},
    {"T", E12::tpTerceiro},
};
using E13 = TcteTrafegoMutuo;
// Numbering starts at 1, unlike most two-value tables here, so "0" has no row.
constexpr TParConversao<E13> kTcteTrafegoMutuo[] = {
    {"1", E13::tmOrigem},
    {"2", E13::tmDestino},
};
using E14 = TpcnindNegociavel;
constexpr TParConversao<E14> kTpcnindNegociavel[] = {
    {"0", E14::inNaoNegociavel},
    {"1", E14::inNegociavel},
};
using E15 = TcteTipoVeiculo;
constexpr TParConversao<E15> kTcteTipoVeiculo[] = {
    {"0", E15::tvTracao},
    {"1", E15::tvReboque},
};
using E16 = TcteRspSeg;
// Six codes against the five of kTcteTomador; the last two, the issuer and the service taker,
// exist only for the insurance side.
constexpr TParConversao<E16> kTcteRspSeg[] = {
    {"0", E16::rsRemetente},
    {"1", E16::rsExpedidor},
    {"2", E16::rsRecebedor},
    {"3", E16::rsDestinatario},
    {"4", E16::rsEmitenteCTe},
    {"5", E16::rsTomadorServico},
};
using E17 = TEspecie;
constexpr TParConversao<E17> kTEspecie[] = {
    {"1", E17::teNumerario},
    {"2", E17::teCheque},
    {"3", E17::teMoeda},
    {"4", E17::teOutros},
};
using E18 = TpUniMed;
constexpr TParConversao<E18> kTpUniMed[] = {
    {"1", E18::umKG},
    {"2", E18::umKGG},
    {"3", E18::umLitros},
    {"4", E18::umTI},
    {"5", E18::umUnidades},
};
using E19 = TtpFretamento;
// The enumerator of code "2" has the prefix tp where its neighbours have tf; it still belongs to
// the same type.
constexpr TParConversao<E19> kTtpFretamento[] = {
    {"", E19::tfNenhum},
    {"1", E19::tfEventual},
    {"2", E19::tpContinuo},
};
using E20 = TtpComp;
// The prefix tc is also used by TcteTipoCTe, so the type qualifier is what separates tcOutros here
// from the values there.
constexpr TParConversao<E20> kTtpComp[] = {
    {"1", E20::tcCustodia},
    {"2", E20::tcEmbarque},
    {"3", E20::tcTempodeespera},
    {"4", E20::tcMalote},
    {"5", E20::tcAdValorem},
    {"6", E20::tcOutros},
};
using E21 = TtpNumerario;
constexpr TParConversao<E21> kTtpNumerario[] = {
    {"1", E21::tnNacional},
    {"2", E21::tnEstrangeiro},
};
using E22 = TCRT;
constexpr TParConversao<E22> kTCRT[] = {
    {"", E22::crtNenhum},
    {"1", E22::crtSimplesNacional},
    {"2", E22::crtSimplesExcessoReceita},
    {"3", E22::crtRegimeNormal},
    {"4", E22::crtSimplesNacionalMEI},
};
using E23 = TtpMotivo;
// The prefix tm is shared with TcteTomador and TcteTrafegoMutuo; tmOutro here is a reason,
// tmOutros there is a party.
constexpr TParConversao<E23> kTtpMotivo[] = {
    {"1", E23::tmNaoEncontrado},
    {"2", E23::tmRecusa},
    {"3", E23::tmInexistente},
    {"4", E23::tmOutro},
};
using IM = TpInfManu;
// Two-digit form of the handling codes, with the full set of values. kInfManuV2 writes the same
// enumeration differently, so the table used for reading must match the one used for writing.
constexpr TParConversao<IM> kInfManu[] = {
    {"01", IM::imCEEAV},
    {"02", IM::imAPCDEA},
    {"03", IM::imSAC},
    {"04", IM::imAPDENR},
    {"05", IM::imAPQI},
    {"06", IM::imGSR},
    {"07", IM::imNR},
    {"08", IM::imAPCC},
    {"09", IM::imAAGA},
    {"10", IM::imPI965},
    {"11", IM::imPI966},
    {"12", IM::imPI967},
    {"13", IM::imPI968},
    {"14", IM::imPI969},
    {"15", IM::imPI970},
    {"99", IM::imOUTRO},
};
// One-digit form of the same enumeration, except for "99", which is equal in both. imSAC is "3"
// here and "03" in kInfManu. The values imPI965 to imPI970 have no row, so this form cannot
// express them, and "10", which is imPI965 in the other table, is not a code here.
constexpr TParConversao<IM> kInfManuV2[] = {
    {"1", IM::imCEEAV},
    {"2", IM::imAPCDEA},
    {"3", IM::imSAC},
    {"4", IM::imAPDENR},
    {"5", IM::imAPQI},
    {"6", IM::imGSR},
    {"7", IM::imNR},
    {"8", IM::imAPCC},
    {"9", IM::imAAGA},
    {"99", IM::imOUTRO},
};
using MO = TModeloCTe;
// Model numbers as text, used in both directions.
constexpr TParConversao<MO> kModelo[] = {{"57", MO::moCTe}, {"64", MO::moGTVe}, {"67", MO::moCTeOS}};
// Names for the same three models, used for writing only: moCTeOS gives "CTeOS" here and "67"
// through kModelo.
constexpr TParConversao<MO> kNomeModelo[] = {{"CTe", MO::moCTe}, {"CTeOS", MO::moCTeOS}, {"GTVe", MO::moGTVe}};
using VE = TVersaoCTe;
// The two decimals are part of the text: ve300 is "3.00". VersaoCTeToDbl keeps the numeric values
// separately, so a new version must be added in both places and in the list of DblToVersaoCTe.
constexpr TParConversao<VE> kVersao[] = {{"2.00", VE::ve200}, {"3.00", VE::ve300}, {"4.00", VE::ve400}};
using LA = TLayOutCTe;
// Several service names differ from their enumerators, for example "CTeConsultaProtocolo" for
// LayCTeConsulta and "RecepcaoEvento" for LayCTeEvento, so the text cannot be derived from the
// identifier. A service added here also needs a case in LayOutToSchema.
constexpr TParConversao<LA> kServicos[] = {
    {"CTeRecepcao", LA::LayCTeRecepcao},
    {"CTeRetRecepcao", LA::LayCTeRetRecepcao},
    {"CTeCancelamento", LA::LayCTeCancelamento},
    {"CTeInutilizacao", LA::LayCTeInutilizacao},
    {"CTeConsultaProtocolo", LA::LayCTeConsulta},
    {"CTeStatusServico", LA::LayCTeStatusServico},
    {"CTeConsultaCadastro", LA::LayCTeCadastro},
    {"RecepcaoEvento", LA::LayCTeEvento},
    {"RecepcaoEventoAN", LA::LayCTeEventoAN},
    {"CTeDistribuicaoDFe", LA::LayCTeDistDFeInt},
    {"CTeRecepcaoOS", LA::LayCTeRecepcaoOS},
    {"CTeRecepcaoSinc", LA::LayCTeRecepcaoSinc},
    {"CTeRecepcaoGTVe", LA::LayCTeRecepcaoGTVe},
};
using SC = TSchemaCTe;
// Used only from schema to name. The modal and event schemas are listed although LayOutToSchema
// does not return them; each name is the enumerator without its sch prefix.
constexpr TParConversao<SC> kNomesSchema[] = {
    {"Erro", SC::schErro},
    {"CTe", SC::schCTe},
    {"CTeOS", SC::schCTeOS},
    {"GTVe", SC::schGTVe},
    {"cancCTe", SC::schcancCTe},
    {"InutCTe", SC::schInutCTe},
    {"EventoCTe", SC::schEventoCTe},
    {"consReciCTe", SC::schconsReciCTe},
    {"consSitCTe", SC::schconsSitCTe},
    {"consStatServCTe", SC::schconsStatServCTe},
    {"consCad", SC::schconsCad},
    {"cteModalAereo", SC::schcteModalAereo},
    {"cteModalAquaviario", SC::schcteModalAquaviario},
    {"cteModalDutoviario", SC::schcteModalDutoviario},
    {"cteModalFerroviario", SC::schcteModalFerroviario},
    {"cteModalRodoviario", SC::schcteModalRodoviario},
    {"cteMultiModal", SC::schcteMultiModal},
    {"evEPECCTe", SC::schevEPECCTe},
    {"evCancCTe", SC::schevCancCTe},
    {"evRegMultimodal", SC::schevRegMultimodal},
    {"evCCeCTe", SC::schevCCeCTe},
    {"distDFeInt", SC::schdistDFeInt},
    {"cteModalRodoviarioOS", SC::schcteModalRodoviarioOS},
    {"evPrestDesacordo", SC::schevPrestDesacordo},
    {"evGTV", SC::schevGTV},
    {"evCECTe", SC::schevCECTe},
    {"evCancCECTe", SC::schevCancCECTe},
    {"evCancPrestDesacordo", SC::schevCancPrestDesacordo},
    {"evIECTe", SC::schevIECTe},
    {"evCancIECTe", SC::schevCancIECTe},
};

using E = TdfeTpEvento;
// Being constexpr, the table is ready before the dynamic initialisation below registers its
// converter. The rows are not in numeric order (110190 comes after 610111), so they suit only a
// search that does not rely on sorting.
constexpr TParConversao<E> kEventosCTe[] = {
    {"-99999", E::teNaoMapeado},          {"110110", E::teCCe},
    {"110111", E::teCancelamento},        {"110113", E::teEPEC},
    {"110160", E::teMultiModal},          {"110170", E::teGTV},
    {"110180", E::teComprEntrega},        {"110181", E::teCancComprEntrega},
    {"610110", E::tePrestDesacordo},      {"310610", E::teMDFeAutorizado2},
    {"310611", E::teMDFeCancelado2},      {"610111", E::teCancPrestDesacordo},
    {"110190", E::teInsucessoEntregaCTe}, {"110191", E::teCancInsucessoEntregaCTe}};

// Registers the CT-e event converter while the program starts.
const bool kRegistrado = (RegistrarConversaoEventosCTe(), true);

} // namespace

// From here on each function binds one type to its table; the StrTo forms hand the caller's ok to
// the shared lookup.
std::string FormaPagamentoToStr(TcteFormaPagamento t) { return EnumeradoToStr(t, kTcteFormaPagamento); }
TcteFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteFormaPagamento); }
std::string TipoCTeToStr(TcteTipoCTe t) { return EnumeradoToStr(t, kTcteTipoCTe); }
TcteTipoCTe StrToTipoCTe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoCTe); }
std::string TipoServicoToStr(TcteTipoServico t) { return EnumeradoToStr(t, kTcteTipoServico); }
TcteTipoServico StrToTipoServico(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoServico); }
std::string RetiraToStr(TcteRetira t) { return EnumeradoToStr(t, kTcteRetira); }
TcteRetira StrToRetira(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteRetira); }
std::string TomadorToStr(TcteTomador t) { return EnumeradoToStr(t, kTcteTomador); }
TcteTomador StrToTomador(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTomador); }
std::string LotacaoToStr(TcteLotacao t) { return EnumeradoToStr(t, kTcteLotacao); }
TcteLotacao StrToLotacao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteLotacao); }
std::string DirecaoToStr(TcteDirecao t) { return EnumeradoToStr(t, kTcteDirecao); }
TcteDirecao StrToDirecao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteDirecao); }
std::string TipoTrafegoToStr(TcteTipoTrafego t) { return EnumeradoToStr(t, kTcteTipoTrafego); }
TcteTipoTrafego StrToTipoTrafego(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoTrafego); }
std::string TipoDataPeriodoToStr(TcteTipoDataPeriodo t) { return EnumeradoToStr(t, kTcteTipoDataPeriodo); }
TcteTipoDataPeriodo StrToTipoDataPeriodo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoDataPeriodo); }
std::string TipoHorarioIntervaloToStr(TcteTipoHorarioIntervalo t) { return EnumeradoToStr(t, kTcteTipoHorarioIntervalo); }
TcteTipoHorarioIntervalo StrToTipoHorarioIntervalo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoHorarioIntervalo); }
std::string TipoDocumentoToStr(TcteTipoDocumento t) { return EnumeradoToStr(t, kTcteTipoDocumento); }
TcteTipoDocumento StrToTipoDocumento(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoDocumento); }
std::string TipoDocumentoAnteriorToStr(TcteTipoDocumentoAnterior t) { return EnumeradoToStr(t, kTcteTipoDocumentoAnterior); }
TcteTipoDocumentoAnterior StrToTipoDocumentoAnterior(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoDocumentoAnterior); }
std::string TipoPropriedadeToStr(TcteTipoPropriedade t) { return EnumeradoToStr(t, kTcteTipoPropriedade); }
TcteTipoPropriedade StrToTipoPropriedade(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoPropriedade); }
std::string TrafegoMutuoToStr(TcteTrafegoMutuo t) { return EnumeradoToStr(t, kTcteTrafegoMutuo); }
TcteTrafegoMutuo StrToTrafegoMutuo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTrafegoMutuo); }
std::string indNegociavelToStr(TpcnindNegociavel t) { return EnumeradoToStr(t, kTpcnindNegociavel); }
TpcnindNegociavel StrToindNegociavel(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpcnindNegociavel); }
std::string TipoVeiculoToStr(TcteTipoVeiculo t) { return EnumeradoToStr(t, kTcteTipoVeiculo); }
TcteTipoVeiculo StrToTipoVeiculo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteTipoVeiculo); }
std::string RspSegToStr(TcteRspSeg t) { return EnumeradoToStr(t, kTcteRspSeg); }
TcteRspSeg StrToRspSeg(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTcteRspSeg); }
std::string EspecieToStr(TEspecie t) { return EnumeradoToStr(t, kTEspecie); }
TEspecie StrToEspecie(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTEspecie); }
std::string UniMedToStr(TpUniMed t) { return EnumeradoToStr(t, kTpUniMed); }
TpUniMed StrToUniMed(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpUniMed); }
std::string tpFretamentoToStr(TtpFretamento t) { return EnumeradoToStr(t, kTtpFretamento); }
TtpFretamento StrTotpFretamento(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTtpFretamento); }
std::string tpCompToStr(TtpComp t) { return EnumeradoToStr(t, kTtpComp); }
TtpComp StrTotpComp(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTtpComp); }
std::string tpNumerarioToStr(TtpNumerario t) { return EnumeradoToStr(t, kTtpNumerario); }
TtpNumerario StrTotpNumerario(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTtpNumerario); }
std::string CRTToStr(TCRT t) { return EnumeradoToStr(t, kTCRT); }
TCRT StrToCRT(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTCRT); }
std::string tpMotivoToStr(TtpMotivo t) { return EnumeradoToStr(t, kTtpMotivo); }
TtpMotivo StrTotpMotivo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTtpMotivo); }

std::string TpInfManuToStr(TpInfManu t) { return EnumeradoToStr(t, kInfManu); }
TpInfManu StrToTpInfManu(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kInfManu); }
// Shares its type with TpInfManuToStr, so the compiler cannot catch a mix-up of the two forms.
std::string TpInfManuToStrV2(TpInfManu t) { return EnumeradoToStr(t, kInfManuV2); }
TpInfManu StrToTpInfManuV2(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kInfManuV2); }

std::string ModeloCTeToStr(TModeloCTe t) { return EnumeradoToStr(t, kModelo); }
TModeloCTe StrToModeloCTe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kModelo); }
std::string ModeloCTeToNome(TModeloCTe t) { return EnumeradoToStr(t, kNomeModelo); }
std::string VersaoCTeToStr(TVersaoCTe t) { return EnumeradoToStr(t, kVersao); }
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kVersao); }

// The switch has no default, which lets a compiler warn when a version is added without a number.
// The zero after it is reached only by a value outside the enumeration.
double VersaoCTeToDbl(TVersaoCTe t)
{
    switch (t) {
    case TVersaoCTe::ve200: return 2.0;
    case TVersaoCTe::ve300: return 3.0;
    case TVersaoCTe::ve400: return 4.0;
    }
    return 0;
}

// Finds the version by trying each known one against d. The comparison is exact, which works for
// the literals because 2, 3 and 4 have exact double values: 3.0 gives ve300 with ok true, while
// 3.1 matches nothing and gives ve200 with ok false. Callers must therefore look at ok before
// using the result.
TVersaoCTe DblToVersaoCTe(bool& ok, double d)
{
    // Cleared first, so a true left over in the caller's variable cannot pass for a match.
    ok = false;
    TVersaoCTe r = TVersaoCTe::ve200;
    for (TVersaoCTe v : {TVersaoCTe::ve200, TVersaoCTe::ve300, TVersaoCTe::ve400})
        if (VersaoCTeToDbl(v) == d) { r = v; ok = true; }
    return r;
}

// The modal decides only whether there is a text, not which one: ve300 with any listed modal gives
// "3.00", the version of the document itself. A modal outside the list gives an empty string.
std::string VersaoModalToStr(TVersaoCTe t, TcteModal modal)
{
    switch (modal) {
    case TcteModal::mdRodoviario:
    case TcteModal::mdAereo:
    case TcteModal::mdAquaviario:
    case TcteModal::mdFerroviario:
    case TcteModal::mdDutoviario:
    case TcteModal::mdMultimodal:
        return VersaoCTeToStr(t);
    }
    return {};
}

std::string LayOutToServico(TLayOutCTe t) { return EnumeradoToStr(t, kServicos); }
TLayOutCTe ServicoToLayOut(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kServicos); }

// Chooses the schema for the document a service exchanges. Taken as a chain, "CTeRecepcaoSinc"
// becomes LayCTeRecepcaoSinc through ServicoToLayOut, then schCTe here, then "CTe" through
// SchemaCTeToStr.
TSchemaCTe LayOutToSchema(TLayOutCTe t)
{
    switch (t) {
    case LA::LayCTeRecepcao:
    // Both ways of sending a CT-e share one schema, so the layout cannot be recovered from the
    // result; the two event layouts below behave alike.
    case LA::LayCTeRecepcaoSinc: return SC::schCTe;
    case LA::LayCTeRetRecepcao: return SC::schconsReciCTe;
    case LA::LayCTeCancelamento: return SC::schcancCTe;
    case LA::LayCTeInutilizacao: return SC::schInutCTe;
    case LA::LayCTeConsulta: return SC::schconsSitCTe;
    case LA::LayCTeStatusServico: return SC::schconsStatServCTe;
    case LA::LayCTeCadastro: return SC::schconsCad;
    case LA::LayCTeEvento:
    case LA::LayCTeEventoAN: return SC::schEventoCTe;
    case LA::LayCTeDistDFeInt: return SC::schdistDFeInt;
    case LA::LayCTeRecepcaoOS: return SC::schCTeOS;
    case LA::LayCTeRecepcaoGTVe: return SC::schGTVe;
    }
    // An unlisted layout does not raise anything: it yields schErro, which SchemaCTeToStr turns
    // into the name "Erro", so callers should test for it.
    return SC::schErro;
}

std::string SchemaCTeToStr(TSchemaCTe t) { return EnumeradoToStr(t, kNomesSchema); }

// Its signature is the one the registration below passes on as a function, so it cannot change
// alone.
TdfeTpEvento StrToTpEventoCTe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kEventosCTe); }

// Runs once on its own through the initialiser of kRegistrado, which happens only if this
// translation unit is linked into the program.
void RegistrarConversaoEventosCTe() { RegisterStrToTpEventoDFe(StrToTpEventoCTe, "CTe"); }

} // namespace fisc::cte
