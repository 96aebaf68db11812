// The codes of the MDF-e engine that the shared fiscal enumerations do not
// cover, with their conversions to and from the codes of the MDF-e XML, the
// services tables and the INI exchange (same rules as the shared ones: last
// position wins, letter case ignored, no trimming; an unknown text gives the
// list's first member with ok = false); the authority services with their
// request schemas; the version texts; and the MDF-e table of event codes,
// registered under "MDFe" with the shared event-type conversion when the
// program starts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/core/fdlConversao.h"

namespace fisc::mdfe {

enum class TTpEmitenteMDFe : uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum class TModalMDFe : uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum class TVersaoMDFe : uint8_t { ve100, ve300 };
enum class TLayOutMDFe : uint8_t {
    LayMDFeRecepcao, LayMDFeRetRecepcao, LayMDFeConsulta, LayMDFeStatusServico, LayMDFeEvento,
    LayMDFeConsNaoEnc, LayMDFeDistDFeInt, LayMDFeRecepcaoSinc
};
enum class TSchemaMDFe : uint8_t {
    schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe,
    schmdfeModalAereo, schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario,
    schevCancMDFe, schevEncMDFe, schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc,
    schevInclusaoDFeMDFe, schevPagtoOperMDFe, schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};
// What the MDF-e component is busy with; no text form.
enum class TStatusFiscMDFe : uint8_t {
    stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta, stMDFeRecibo,
    stMDFeEmail, stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};
enum class TTransportadorMDFe : uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum class TRspSegMDFe : uint8_t { rsEmitente, rsTomadorServico };
enum class TCarga : uint8_t {
    tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
    tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada,
    tcPerigosaConteinerizada, tcPerigosaCargaGeral
};
enum class TIndPag : uint8_t { ipVista, ipPrazo };
enum class TComp : uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcOutros };
enum class TtpValePed : uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao };
enum class TcategCombVeic : uint8_t {
    tcNenhum, tcVeicCom2Eixos, tcVeicCom3Eixos, tcVeicCom4Eixos, tcVeicCom5Eixos, tcVeicCom6Eixos,
    tcVeicCom7Eixos, tcVeicCom8Eixos, tcVeicCom9Eixos, tcVeicCom10Eixos, tcVeicComAcima10Eixos
};
enum class TtpAntecip : uint8_t { taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao };

std::string TpEmitenteMDFeToStr(TTpEmitenteMDFe t);          // tpEmit: "1" … "3"
TTpEmitenteMDFe StrToTpEmitenteMDFe(bool& ok, std::string_view s);
std::string ModalMDFeToStr(TModalMDFe t);                    // modal: "1" … "4"
TModalMDFe StrToModalMDFe(bool& ok, std::string_view s);
std::string VersaoMDFeToStr(TVersaoMDFe t);                  // "1.00", "3.00"
TVersaoMDFe StrToVersaoMDFe(bool& ok, std::string_view s);
double VersaoMDFeToDbl(TVersaoMDFe t);                       // 1.0, 3.0
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);             // exact match; else ve100 with ok = false
// The version attribute of the modal group: the document version's text for every modal.
std::string VersaoModalMDFeToStr(TVersaoMDFe t, TModalMDFe modal);

std::string LayOutMDFeToServico(TLayOutMDFe t);
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view s);
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe t);
// The member's name without "sch": the base name of the schema files.
std::string SchemaMDFeToStr(TSchemaMDFe t);

std::string TransportadorMDFeToStr(TTransportadorMDFe t);    // tpTransp: "0" … "3"
TTransportadorMDFe StrToTransportadorMDFe(bool& ok, std::string_view s);
std::string RspSegMDFeToStr(TRspSegMDFe t);                  // respSeg: "1", "2"
TRspSegMDFe StrToRspSegMDFe(bool& ok, std::string_view s);
// The printed words: "EMITENTE", "TOMADOR SERVICO".
std::string RspSegMDFeToDescStr(TRspSegMDFe t);
std::string TpCargaMDFeToStr(TCarga t);                      // tpCarga: "01" … "11"
TCarga StrToTpCargaMDFe(bool& ok, std::string_view s);
std::string IndPagMDFeToStr(TIndPag t);                      // indPag: "0", "1"
TIndPag StrToIndPagMDFe(bool& ok, std::string_view s);
std::string TpCompMDFeToStr(TComp t);                        // tpComp: "01", "02", "03", "99"
TComp StrToTpCompMDFe(bool& ok, std::string_view s);
// tiSim is "1", tiNao the empty text (an absent element).
std::string IndicadorMDFeToStr(TIndicador t);
TIndicador StrToIndicadorMDFe(bool& ok, std::string_view s);
// The "none" member of these three is the empty text (an absent element).
std::string TpValePedToStr(TtpValePed t);
TtpValePed StrToTpValePed(bool& ok, std::string_view s);
std::string CategCombVeicToStr(TcategCombVeic t);
TcategCombVeic StrToCategCombVeic(bool& ok, std::string_view s);
std::string TpAntecipToStr(TtpAntecip t);
TtpAntecip StrToTpAntecip(bool& ok, std::string_view s);

// The MDF-e event codes ("110111" cancellation, "110112" closing, …); an
// unknown code gives teNaoMapeado with ok = false.
TdfeTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s);
// Registers StrToTpEventoMDFe under "MDFe" (done once when the program starts;
// a second call changes nothing).
void RegistrarConversaoEventosMDFe();

} // namespace fisc::mdfe
