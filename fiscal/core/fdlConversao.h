// Enumerations shared by every electronic fiscal document of the system
// (CT-e, CT-e OS, MDF-e, the NF-e read for imports, insurer endorsement) and
// their conversions to and from the text codes of the published layouts.
//
// Every enumeration has one conversion list (code, member) in a fixed list
// order. Member to code: the code of the LAST position holding the member,
// the empty text when none does. Code to member: the member of the LAST
// position whose code equals the text (letter case ignored, no trimming),
// ok = true; when nothing matches, ok = false and the member at the FIRST
// position of the list. Nothing here raises except StrToSchemaDFe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace fisc {

// ---------------------------------------------------------------------------
// Generic conversions
// ---------------------------------------------------------------------------

template <class E>
struct TParConversao {
    std::string_view Texto;
    E Membro;
};

// ASCII letters compared without regard to case; other bytes compared as they are.
bool TextoIgualSemCaixa(std::string_view a, std::string_view b);

template <class E>
std::string EnumeradoToStr(E valor, std::span<const TParConversao<E>> lista)
{
    std::string_view r;
    for (const auto& p : lista)
        if (p.Membro == valor) r = p.Texto;
    return std::string(r);
}

template <class E>
E StrToEnumerado(bool& ok, std::string_view s, std::span<const TParConversao<E>> lista)
{
    ok = false;
    E r{};
    for (const auto& p : lista)
        if (TextoIgualSemCaixa(p.Texto, s)) { r = p.Membro; ok = true; }
    if (!ok && !lista.empty()) r = lista.front().Membro;
    return r;
}

template <class E, std::size_t N>
std::string EnumeradoToStr(E valor, const TParConversao<E> (&lista)[N])
{
    return EnumeradoToStr<E>(valor, std::span<const TParConversao<E>>(lista, N));
}

template <class E, std::size_t N>
E StrToEnumerado(bool& ok, std::string_view s, const TParConversao<E> (&lista)[N])
{
    return StrToEnumerado<E>(ok, s, std::span<const TParConversao<E>>(lista, N));
}

// The two-parallel-lists form: texts and members of equal length, in list order.
template <class E>
std::string EnumeradoToStr(E valor, std::initializer_list<std::string_view> textos,
                           std::initializer_list<E> membros)
{
    std::string_view r;
    auto t = textos.begin();
    for (auto m = membros.begin(); m != membros.end() && t != textos.end(); ++m, ++t)
        if (*m == valor) r = *t;
    return std::string(r);
}

template <class E>
E StrToEnumerado(bool& ok, std::string_view s, std::initializer_list<std::string_view> textos,
                 std::initializer_list<E> membros)
{
    ok = false;
    E r = membros.size() ? *membros.begin() : E{};
    auto t = textos.begin();
    for (auto m = membros.begin(); m != membros.end() && t != textos.end(); ++m, ++t)
        if (TextoIgualSemCaixa(*t, s)) { r = *m; ok = true; }
    return r;
}

// The "not given" marker: a few lists pair the empty text with the value 255,
// which is no member of the enumeration; it stands for an absent field.
template <class E>
constexpr E NaoInformado() { return static_cast<E>(255); }

// ---------------------------------------------------------------------------
// General enumerations
// ---------------------------------------------------------------------------

enum class TdfeTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum class TdfeTipoEmissao : uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum class TdfeProcessoEmissao : uint8_t {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum class TdfeTipoImpressao : uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum class TpcnindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
enum class TIndicador : uint8_t { tiSim, tiNao };
enum class TdfeTipoNFe : uint8_t { tnEntrada, tnSaida };
enum class TSituacaoDFe : uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };

std::string TpAmbToStr(TdfeTipoAmbiente t);
TdfeTipoAmbiente StrToTpAmb(bool& ok, std::string_view s);
std::string TpEmisToStr(TdfeTipoEmissao t);
TdfeTipoEmissao StrToTpEmis(bool& ok, std::string_view s);
std::string procEmiToStr(TdfeProcessoEmissao t);
TdfeProcessoEmissao StrToprocEmi(bool& ok, std::string_view s);
std::string TpImpToStr(TdfeTipoImpressao t);
TdfeTipoImpressao StrToTpImp(bool& ok, std::string_view s);
std::string indIEDestToStr(TpcnindIEDest t);
TpcnindIEDest StrToindIEDest(bool& ok, std::string_view s);
std::string TIndicadorToStr(TIndicador t);
TIndicador StrToTIndicador(bool& ok, std::string_view s);
std::string TpNFToStr(TdfeTipoNFe t);
TdfeTipoNFe StrToTpNF(bool& ok, std::string_view s);
TSituacaoDFe StrToSituacaoDFe(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------
// Transport enumerations
// ---------------------------------------------------------------------------

enum class TcteTipoRodado : uint8_t {
    trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};
enum class TcteTipoCarroceria : uint8_t {
    tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};
enum class TcteProp : uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
enum class TcteModal : uint8_t {
    mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};
enum class TTipoNavegacao : uint8_t { tnInterior, tnCabotagem };
enum class TdfeUnidTransp : uint8_t {
    utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};
enum class TdfeUnidCarga : uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
enum class TUnidMed : uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum class TcteModeloNF : uint8_t { moNF011AAvulsa, moNFProdutor };

std::string TpRodToStr(TcteTipoRodado t);
TcteTipoRodado StrToTpRod(bool& ok, std::string_view s);
std::string TpCarToStr(TcteTipoCarroceria t);
TcteTipoCarroceria StrToTpCar(bool& ok, std::string_view s);
std::string TpPropToStr(TcteProp t);
TcteProp StrToTpProp(bool& ok, std::string_view s);
std::string TpModalToStr(TcteModal t);
TcteModal StrToTpModal(bool& ok, std::string_view s);
std::string TpNavegacaoToStr(TTipoNavegacao t);
TTipoNavegacao StrToTpNavegacao(bool& ok, std::string_view s);
std::string TpUnidTranspToStr(TdfeUnidTransp t);
TdfeUnidTransp StrToTpUnidTransp(bool& ok, std::string_view s);
std::string TpUnidCargaToStr(TdfeUnidCarga t);
TdfeUnidCarga StrToTpUnidCarga(bool& ok, std::string_view s);
std::string UnidMedToStr(TUnidMed t);
TUnidMed StrToUnidMed(bool& ok, std::string_view s);
std::string ModeloNFToStr(TcteModeloNF t);
TcteModeloNF StrToModeloNF(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------

struct TEstadoIBGE {
    int Codigo;
    std::string_view Sigla;
};

// The 27 states in the order the layouts' tables use (12 AC, 27 AL, … 17 TO).
std::span<const TEstadoIBGE> TabelaEstados();

// Abbreviation of the state with that IBGE code; empty when there is none.
std::string CUFtoUF(int codigo);
// IBGE code of the abbreviation (exact, upper case); 0 when there is none.
int UFtoCUF(std::string_view sigla);

// ---------------------------------------------------------------------------
// Event types
// ---------------------------------------------------------------------------

enum class TdfeTpEvento : uint8_t {
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
    teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
    teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
    teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
    teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
    tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
    teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
    teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed,
    teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona,
    teComprEntrega, teCancComprEntrega, teInclusaoDFe, teAutorizadoSubstituicao,
    teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao, teExcessoBagagem,
    teEncerramentoFisco, teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe,
    teComprEntregaCTe, teCancComprEntregaCTe, teConfirmaServMDFe, teAlteracaoPagtoServMDFe,
    teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe
};
inline constexpr int kQuantidadeTpEvento = 74;

// Six-digit event code ("-99999" for teNaoMapeado). Several members share a
// code (the same number means different events in different families), so
// there is no shared code-to-event conversion: see the registry below.
std::string TpEventoToStr(TdfeTpEvento t);
// Short name of the event type (the per-event folder name); empty for the
// nine members the list does not hold.
std::string TpEventoToDescStr(TdfeTpEvento t);

// Registry of per-document event-code converters ("CTe", "MDFe", "NFe").
// Names are kept in upper case; the first registration of a name stays.
// Written while the modules start, read afterwards; guarded, so safe from any thread.
using TStrToTpEvento = TdfeTpEvento (*)(bool& ok, std::string_view s);

void RegisterStrToTpEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe);
// Through the converter registered under nomeDFe; teNaoMapeado (ok untouched)
// when no converter has that name.
TdfeTpEvento StrToTpEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe);

// ---------------------------------------------------------------------------
// Schemas of the distribution service
// ---------------------------------------------------------------------------

enum class TSchemaDFe : uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
    schprocEventoBPe, schprocGTVe
};

// "procCTe_4.00" → schprocCTe; raises std::runtime_error
// "\"schXXX\" não é um valor TSchemaDFe válido." for an unknown name.
TSchemaDFe StrToSchemaDFe(std::string_view s);

// ---------------------------------------------------------------------------
// Types without conversions
// ---------------------------------------------------------------------------

// Field kinds of the fiscal XML: write formats in the writer (fdlGerador),
// read rules in the reader (fdlLeitor).
enum class TdfeTipoCampo : uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8,
    tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr,
    tcInt64, tcDe1, tcDatBol
};
enum class TdfeFormatoGravacao : uint8_t { fgXML, fgTXT };
enum class TdfeTagAssinatura : uint8_t {
    taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada
};
enum class TDetFormato : uint8_t { tdetInteger, tdetMascara };
enum class TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum class TdfeTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };
enum class TForcarGeracaoTag : uint8_t {
    fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};
enum class TpcnindISSRet : uint8_t { iirSim, iirNao };

} // namespace fisc
