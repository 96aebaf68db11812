#include "fiscal/mdfe/fdlConversaoMDFe.h"

namespace fisc::mdfe {

namespace {

constexpr TParConversao<TTpEmitenteMDFe> kTpEmitente[] = {
    {"1", TTpEmitenteMDFe::teTransportadora},
    {"2", TTpEmitenteMDFe::teTranspCargaPropria},
    {"3", TTpEmitenteMDFe::teTranspCTeGlobalizado},
};
constexpr TParConversao<TModalMDFe> kModal[] = {
    {"1", TModalMDFe::moRodoviario},
    {"2", TModalMDFe::moAereo},
    {"3", TModalMDFe::moAquaviario},
    {"4", TModalMDFe::moFerroviario},
};
constexpr TParConversao<TVersaoMDFe> kVersao[] = {
    {"1.00", TVersaoMDFe::ve100},
    {"3.00", TVersaoMDFe::ve300},
};
using LA = TLayOutMDFe;
constexpr TParConversao<LA> kServicos[] = {
    {"MDFeRecepcao", LA::LayMDFeRecepcao},
    {"MDFeRetRecepcao", LA::LayMDFeRetRecepcao},
    {"MDFeConsultaProtocolo", LA::LayMDFeConsulta},
    {"MDFeStatusServico", LA::LayMDFeStatusServico},
    {"RecepcaoEvento", LA::LayMDFeEvento},
    {"MDFeConsNaoEnc", LA::LayMDFeConsNaoEnc},
    {"MDFeDistDFeInt", LA::LayMDFeDistDFeInt},
    {"MDFeRecepcaoSinc", LA::LayMDFeRecepcaoSinc},
};
using SC = TSchemaMDFe;
constexpr TParConversao<SC> kNomesSchema[] = {
    {"Erro", SC::schErro},
    {"MDFe", SC::schMDFe},
    {"EventoMDFe", SC::schEventoMDFe},
    {"consReciMDFe", SC::schconsReciMDFe},
    {"consSitMDFe", SC::schconsSitMDFe},
    {"consStatServMDFe", SC::schconsStatServMDFe},
    {"mdfeModalAereo", SC::schmdfeModalAereo},
    {"mdfeModalAquaviario", SC::schmdfeModalAquaviario},
    {"mdfeModalFerroviario", SC::schmdfeModalFerroviario},
    {"mdfeModalRodoviario", SC::schmdfeModalRodoviario},
    {"evCancMDFe", SC::schevCancMDFe},
    {"evEncMDFe", SC::schevEncMDFe},
    {"evIncCondutorMDFe", SC::schevIncCondutorMDFe},
    {"distDFeInt", SC::schdistDFeInt},
    {"consMDFeNaoEnc", SC::schconsMDFeNaoEnc},
    {"evInclusaoDFeMDFe", SC::schevInclusaoDFeMDFe},
    {"evPagtoOperMDFe", SC::schevPagtoOperMDFe},
    {"evConfirmaServMDFe", SC::schevConfirmaServMDFe},
    {"evAlteracaoPagtoServMDFe", SC::schevAlteracaoPagtoServMDFe},
};
constexpr TParConversao<TTransportadorMDFe> kTransportador[] = {
    {"0", TTransportadorMDFe::ttNenhum},
    {"1", TTransportadorMDFe::ttETC},
    {"2", TTransportadorMDFe::ttTAC},
    {"3", TTransportadorMDFe::ttCTC},
};
constexpr TParConversao<TRspSegMDFe> kRspSeg[] = {
    {"1", TRspSegMDFe::rsEmitente},
    {"2", TRspSegMDFe::rsTomadorServico},
};
constexpr TParConversao<TRspSegMDFe> kRspSegDesc[] = {
    {"EMITENTE", TRspSegMDFe::rsEmitente},
    {"TOMADOR SERVICO", TRspSegMDFe::rsTomadorServico},
};
using C = TCarga;
constexpr TParConversao<C> kCarga[] = {
    {"01", C::tcGranelSolido},
    {"02", C::tcGranelLiquido},
    {"03", C::tcFrigorificada},
    {"04", C::tcConteinerizada},
    {"05", C::tcCargaGeral},
    {"06", C::tcNeogranel},
    {"07", C::tcPerigosaGranelSolido},
    {"08", C::tcPerigosaGranelLiquido},
    {"09", C::tcPerigosaCargaFrigorificada},
    {"10", C::tcPerigosaConteinerizada},
    {"11", C::tcPerigosaCargaGeral},
};
constexpr TParConversao<TIndPag> kIndPag[] = {
    {"0", TIndPag::ipVista},
    {"1", TIndPag::ipPrazo},
};
constexpr TParConversao<TComp> kComp[] = {
    {"01", TComp::tcValePedagio},
    {"02", TComp::tcImpostos},
    {"03", TComp::tcDespesas},
    {"99", TComp::tcOutros},
};
constexpr TParConversao<TIndicador> kIndicador[] = {
    {"1", TIndicador::tiSim},
    {"", TIndicador::tiNao},
};
constexpr TParConversao<TtpValePed> kValePed[] = {
    {"", TtpValePed::tvpNenhum},
    {"01", TtpValePed::tvpTAG},
    {"02", TtpValePed::tvpCupom},
    {"03", TtpValePed::tvpCartao},
};
using CV = TcategCombVeic;
constexpr TParConversao<CV> kCategComb[] = {
    {"", CV::tcNenhum},
    {"02", CV::tcVeicCom2Eixos},
    {"04", CV::tcVeicCom3Eixos},
    {"06", CV::tcVeicCom4Eixos},
    {"07", CV::tcVeicCom5Eixos},
    {"08", CV::tcVeicCom6Eixos},
    {"10", CV::tcVeicCom7Eixos},
    {"11", CV::tcVeicCom8Eixos},
    {"12", CV::tcVeicCom9Eixos},
    {"13", CV::tcVeicCom10Eixos},
    {"14", CV::tcVeicComAcima10Eixos},
};
constexpr TParConversao<TtpAntecip> kAntecip[] = {
    {"", TtpAntecip::taNenhum},
    {"0", TtpAntecip::taNaoPermiteAntecipar},
    {"1", TtpAntecip::taPermiteAntecipar},
    {"2", TtpAntecip::taPermiteAnteciparComConfirmacao},
};
using E = TdfeTpEvento;
constexpr TParConversao<E> kEventosMDFe[] = {
    {"-99999", E::teNaoMapeado},           {"110111", E::teCancelamento},
    {"110112", E::teEncerramento},         {"110114", E::teInclusaoCondutor},
    {"110115", E::teInclusaoDFe},          {"110116", E::tePagamentoOperacao},
    {"310112", E::teEncerramentoFisco},    {"510620", E::teRegistroPassagemBRId},
    {"110117", E::teConfirmaServMDFe},     {"110118", E::teAlteracaoPagtoServMDFe},
};

// Registers the MDF-e event converter while the program starts.
const bool kRegistrado = (RegistrarConversaoEventosMDFe(), true);

} // namespace

std::string TpEmitenteMDFeToStr(TTpEmitenteMDFe t) { return EnumeradoToStr(t, kTpEmitente); }
TTpEmitenteMDFe StrToTpEmitenteMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpEmitente); }
std::string ModalMDFeToStr(TModalMDFe t) { return EnumeradoToStr(t, kModal); }
TModalMDFe StrToModalMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kModal); }
std::string VersaoMDFeToStr(TVersaoMDFe t) { return EnumeradoToStr(t, kVersao); }
TVersaoMDFe StrToVersaoMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kVersao); }

double VersaoMDFeToDbl(TVersaoMDFe t)
{
    switch (t) {
    case TVersaoMDFe::ve100: return 1.0;
    case TVersaoMDFe::ve300: return 3.0;
    }
    return 0;
}

TVersaoMDFe DblToVersaoMDFe(bool& ok, double d)
{
    ok = true;
    if (d == 1.0) return TVersaoMDFe::ve100;
    if (d == 3.0) return TVersaoMDFe::ve300;
    ok = false;
    return TVersaoMDFe::ve100;
}

std::string VersaoModalMDFeToStr(TVersaoMDFe t, TModalMDFe modal)
{
    if (static_cast<int>(modal) > static_cast<int>(TModalMDFe::moFerroviario)) return {};
    return VersaoMDFeToStr(t);
}

std::string LayOutMDFeToServico(TLayOutMDFe t) { return EnumeradoToStr(t, kServicos); }
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kServicos); }

TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe t)
{
    switch (t) {
    case LA::LayMDFeRecepcao:
    case LA::LayMDFeRecepcaoSinc: return SC::schMDFe;
    case LA::LayMDFeRetRecepcao: return SC::schconsReciMDFe;
    case LA::LayMDFeConsulta: return SC::schconsSitMDFe;
    case LA::LayMDFeStatusServico: return SC::schconsStatServMDFe;
    case LA::LayMDFeEvento: return SC::schEventoMDFe;
    case LA::LayMDFeConsNaoEnc: return SC::schconsMDFeNaoEnc;
    case LA::LayMDFeDistDFeInt: return SC::schdistDFeInt;
    }
    return SC::schErro;
}

std::string SchemaMDFeToStr(TSchemaMDFe t) { return EnumeradoToStr(t, kNomesSchema); }

std::string TransportadorMDFeToStr(TTransportadorMDFe t) { return EnumeradoToStr(t, kTransportador); }
TTransportadorMDFe StrToTransportadorMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTransportador); }
std::string RspSegMDFeToStr(TRspSegMDFe t) { return EnumeradoToStr(t, kRspSeg); }
TRspSegMDFe StrToRspSegMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kRspSeg); }
std::string RspSegMDFeToDescStr(TRspSegMDFe t) { return EnumeradoToStr(t, kRspSegDesc); }
std::string TpCargaMDFeToStr(TCarga t) { return EnumeradoToStr(t, kCarga); }
TCarga StrToTpCargaMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCarga); }
std::string IndPagMDFeToStr(TIndPag t) { return EnumeradoToStr(t, kIndPag); }
TIndPag StrToIndPagMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndPag); }
std::string TpCompMDFeToStr(TComp t) { return EnumeradoToStr(t, kComp); }
TComp StrToTpCompMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kComp); }
std::string IndicadorMDFeToStr(TIndicador t) { return EnumeradoToStr(t, kIndicador); }
TIndicador StrToIndicadorMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndicador); }
std::string TpValePedToStr(TtpValePed t) { return EnumeradoToStr(t, kValePed); }
TtpValePed StrToTpValePed(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kValePed); }
std::string CategCombVeicToStr(TcategCombVeic t) { return EnumeradoToStr(t, kCategComb); }
TcategCombVeic StrToCategCombVeic(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCategComb); }
std::string TpAntecipToStr(TtpAntecip t) { return EnumeradoToStr(t, kAntecip); }
TtpAntecip StrToTpAntecip(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kAntecip); }

TdfeTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kEventosMDFe); }

void RegistrarConversaoEventosMDFe() { RegisterStrToTpEventoDFe(StrToTpEventoMDFe, "MDFe"); }

} // namespace fisc::mdfe
