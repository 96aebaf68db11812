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
// The decimal places of a decimal kind (tcDe1 ... tcDe10); 0 for any other kind.
int CasasDecimais(TdfeTipoCampo t);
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


// ---------------------------------------------------------------------------
// Tax enumerations
// ---------------------------------------------------------------------------

enum class TdfeCSTIcms : uint8_t {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60, cst02, cst15, cst53,
    cst61, cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74
};
// Written with the plain code of the situation a special group extends
// (cstICMSOutraUF and cstPart90 as "90"); read from "91", "10part", "90part",
// "41rep", "60rep". An unknown code reads as cstVazio.
std::string CSTICMSToStr(TdfeCSTIcms t);
TdfeCSTIcms StrToCSTICMS(bool& ok, std::string_view s);
std::string CSTICMSToStrTagPos(TdfeCSTIcms t);
std::string CSTICMSToDescStr(TdfeCSTIcms t);

enum class TdfeCSOSNIcms : uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
    csosn500, csosn900
};
std::string CSOSNIcmsToStr(TdfeCSOSNIcms t);
TdfeCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
std::string CSOSNIcmsToGrupo(TdfeCSOSNIcms t);
std::string CSOSNIcmsToStrTagPos(TdfeCSOSNIcms t);

enum class TdfeIndicadorProcesso : uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
std::string IndProcToStr(TdfeIndicadorProcesso t);
TdfeIndicadorProcesso StrToIndProc(bool& ok, std::string_view s);
std::string IndProcToDescrStr(TdfeIndicadorProcesso t);

enum class TdfeOrigemMercadoria : uint8_t {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo, oeVazio
};
std::string OrigToStr(TdfeOrigemMercadoria t);
TdfeOrigemMercadoria StrToOrig(bool& ok, std::string_view s);

enum class TdfeDeterminacaoBaseIcms : uint8_t {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
std::string ModBCToStr(TdfeDeterminacaoBaseIcms t);
TdfeDeterminacaoBaseIcms StrToModBC(bool& ok, std::string_view s);

// The empty field reads as the "not given" marker NaoInformado<…>() (255).
enum class TdfeDeterminacaoBaseIcmsST : uint8_t {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
    dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao
};
std::string ModBCSTToStr(TdfeDeterminacaoBaseIcmsST t);
TdfeDeterminacaoBaseIcmsST StrToModBCST(bool& ok, std::string_view s);

enum class TdfeMotivoDesoneracaoICMS : uint8_t {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
    mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros,
    mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};
std::string MotDesICMSToStr(TdfeMotivoDesoneracaoICMS t);
TdfeMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, std::string_view s);

enum class TdfeCstIpi : uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
std::string CSTIPIToStr(TdfeCstIpi t);
TdfeCstIpi StrToCSTIPI(bool& ok, std::string_view s);
enum class TdfeCstPis : uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
std::string CSTPISToStr(TdfeCstPis t);
TdfeCstPis StrToCSTPIS(bool& ok, std::string_view s);

enum class TdfeCstCofins : uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
std::string CSTCOFINSToStr(TdfeCstCofins t);
TdfeCstCofins StrToCSTCOFINS(bool& ok, std::string_view s);

// crtRegimeNormal is written "3"; "3" and the empty text read as crtRegimeNormal.
enum class TdfeCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
std::string CRTNFeToStr(TdfeCRT t);
TdfeCRT StrToCRTNFe(bool& ok, std::string_view s);

enum class TdfeIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
std::string IndTotToStr(TdfeIndicadorTotal t);
TdfeIndicadorTotal StrToIndTot(bool& ok, std::string_view s);

enum class TdfeECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
std::string ECFModRefToStr(TdfeECFModRef t);
TdfeECFModRef StrToECFModRef(bool& ok, std::string_view s);

enum class TdfeISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
std::string ISSQNcSitTribToStr(TdfeISSQNcSitTrib t);
TdfeISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);

enum class TIndSomaPISST : uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
std::string IndSomaPISSTToStr(TIndSomaPISST t);
TIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view s);

enum class TIndSomaCOFINSST : uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST t);
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------
// Commercial enumerations of the NF-e
// ---------------------------------------------------------------------------

enum class TdfeIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
std::string IndPagToStr(TdfeIndicadorPagamento t);
TdfeIndicadorPagamento StrToIndPag(bool& ok, std::string_view s);

enum class TdfeDestinoOperacao : uint8_t { doInterna, doInterestadual, doExterior };
std::string DestinoOperacaoToStr(TdfeDestinoOperacao t);
TdfeDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s);

enum class TdfeConsumidorFinal : uint8_t { cfNao, cfConsumidorFinal };
std::string ConsumidorFinalToStr(TdfeConsumidorFinal t);
TdfeConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s);

enum class TdfePresencaComprador : uint8_t {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
    pcPresencialForaEstabelecimento, pcOutros
};
std::string PresencaCompradorToStr(TdfePresencaComprador t);
TdfePresencaComprador StrToPresencaComprador(bool& ok, std::string_view s);

enum class TdfeFormaPagamento : uint8_t {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpDepositoBancario, fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade,
    fpSemPagamento, fpRegimeEspecial, fpOutro
};
std::string TPagToStr(TdfeFormaPagamento t);
TdfeFormaPagamento StrToTPag(bool& ok, std::string_view s);

// The empty field reads as the "not given" marker NaoInformado<…>() (255).
enum class TdfeBandeiraCartao : uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura, bcCabal,
    bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard, bcHiper, bcJcB,
    bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros
};
std::string BandeiraCartaoToStr(TdfeBandeiraCartao t);
TdfeBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s);

enum class TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
std::string TpIntegraToStr(TtpIntegra t);
TtpIntegra StrToTpIntegra(bool& ok, std::string_view s);

enum class TdfeRegTribISSQN : uint8_t {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
    RTISSMEI, RTISSMEEPP, RTISSNenhum
};
std::string RegTribISSQNToStr(TdfeRegTribISSQN t);
TdfeRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s);

enum class TpcnindISS : uint8_t {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
std::string IndISSToStr(TpcnindISS t);
TpcnindISS StrToIndISS(bool& ok, std::string_view s);

enum class TpcnindIncentivo : uint8_t { iiSim, iiNao };
std::string IndIncentivoToStr(TpcnindIncentivo t);
TpcnindIncentivo StrToIndIncentivo(bool& ok, std::string_view s);

enum class TdfeTipoViaTransp : uint8_t {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
std::string TipoViaTranspToStr(TdfeTipoViaTransp t);
TdfeTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s);

enum class TdfeTipoIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
std::string TipoIntermedioToStr(TdfeTipoIntermedio t);
TdfeTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s);

enum class TdfeTipoAutor : uint8_t {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros
};
std::string TipoAutorToStr(TdfeTipoAutor t);
TdfeTipoAutor StrToTipoAutor(bool& ok, std::string_view s);

enum class TdfeIndOperacao : uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
std::string IndOperacaoToStr(TdfeIndOperacao t);
TdfeIndOperacao StrToIndOperacao(bool& ok, std::string_view s);

} // namespace fisc
