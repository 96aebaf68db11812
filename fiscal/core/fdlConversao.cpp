#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

namespace fisc {

bool TextoIgualSemCaixa(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x < 0x80) x = static_cast<unsigned char>(std::tolower(x));
        if (y < 0x80) y = static_cast<unsigned char>(std::tolower(y));
        if (x != y) return false;
    }
    return true;
}

// General enumerations -------------------------------------------------------

namespace {
using A = TdfeTipoAmbiente;
constexpr TParConversao<A> kTpAmb[] = {{"1", A::taProducao}, {"2", A::taHomologacao}};

using EM = TdfeTipoEmissao;
constexpr TParConversao<EM> kTpEmis[] = {
    {"1", EM::teNormal}, {"2", EM::teContingencia}, {"3", EM::teSCAN},
    {"4", EM::teDPEC},   {"5", EM::teFSDA},         {"6", EM::teSVCAN},
    {"7", EM::teSVCRS},  {"8", EM::teSVCSP},        {"9", EM::teOffLine}};

using PE = TdfeProcessoEmissao;
constexpr TParConversao<PE> kProcEmi[] = {
    {"0", PE::peAplicativoContribuinte}, {"1", PE::peAvulsaFisco},
    {"2", PE::peAvulsaContribuinte},     {"3", PE::peContribuinteAplicativoFisco}};

using TI = TdfeTipoImpressao;
constexpr TParConversao<TI> kTpImp[] = {
    {"0", TI::tiSemGeracao}, {"1", TI::tiRetrato}, {"2", TI::tiPaisagem},
    {"3", TI::tiSimplificado}, {"4", TI::tiNFCe},  {"5", TI::tiMsgEletronica}};

using IE = TpcnindIEDest;
constexpr TParConversao<IE> kIndIEDest[] = {
    {"1", IE::inContribuinte}, {"2", IE::inIsento}, {"9", IE::inNaoContribuinte}};

using IN = TIndicador;
constexpr TParConversao<IN> kIndicador[] = {{"1", IN::tiSim}, {"0", IN::tiNao}};

using NF = TdfeTipoNFe;
constexpr TParConversao<NF> kTpNF[] = {{"0", NF::tnEntrada}, {"1", NF::tnSaida}};

using SD = TSituacaoDFe;
constexpr TParConversao<SD> kSituacaoDFe[] = {
    {"1", SD::snAutorizado}, {"2", SD::snDenegado}, {"3", SD::snCancelado}, {"4", SD::snEncerrado}};
} // namespace

std::string TpAmbToStr(TdfeTipoAmbiente t) { return EnumeradoToStr(t, kTpAmb); }
TdfeTipoAmbiente StrToTpAmb(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpAmb); }
std::string TpEmisToStr(TdfeTipoEmissao t) { return EnumeradoToStr(t, kTpEmis); }
TdfeTipoEmissao StrToTpEmis(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpEmis); }
std::string procEmiToStr(TdfeProcessoEmissao t) { return EnumeradoToStr(t, kProcEmi); }
TdfeProcessoEmissao StrToprocEmi(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kProcEmi); }
std::string TpImpToStr(TdfeTipoImpressao t) { return EnumeradoToStr(t, kTpImp); }
TdfeTipoImpressao StrToTpImp(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpImp); }
std::string indIEDestToStr(TpcnindIEDest t) { return EnumeradoToStr(t, kIndIEDest); }
TpcnindIEDest StrToindIEDest(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndIEDest); }
std::string TIndicadorToStr(TIndicador t) { return EnumeradoToStr(t, kIndicador); }
TIndicador StrToTIndicador(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndicador); }
std::string TpNFToStr(TdfeTipoNFe t) { return EnumeradoToStr(t, kTpNF); }
TdfeTipoNFe StrToTpNF(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpNF); }
TSituacaoDFe StrToSituacaoDFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kSituacaoDFe); }

// Transport enumerations -----------------------------------------------------

namespace {
using TR = TcteTipoRodado;
constexpr TParConversao<TR> kTpRod[] = {
    {"00", TR::trNaoAplicavel}, {"01", TR::trTruck},      {"02", TR::trToco},
    {"03", TR::trCavaloMecanico}, {"04", TR::trVAN},      {"05", TR::trUtilitario},
    {"06", TR::trOutros}};

using TC = TcteTipoCarroceria;
constexpr TParConversao<TC> kTpCar[] = {
    {"00", TC::tcNaoAplicavel}, {"01", TC::tcAberta},         {"02", TC::tcFechada},
    {"03", TC::tcGraneleira},   {"04", TC::tcPortaContainer}, {"05", TC::tcSider}};

using PR = TcteProp;
constexpr TParConversao<PR> kTpProp[] = {
    {"0", PR::tpTACAgregado}, {"1", PR::tpTACIndependente}, {"2", PR::tpOutros}};

using MD = TcteModal;
constexpr TParConversao<MD> kTpModal[] = {
    {"01", MD::mdRodoviario},  {"02", MD::mdAereo},       {"03", MD::mdAquaviario},
    {"04", MD::mdFerroviario}, {"05", MD::mdDutoviario},  {"06", MD::mdMultimodal}};

using NV = TTipoNavegacao;
constexpr TParConversao<NV> kTpNav[] = {{"0", NV::tnInterior}, {"1", NV::tnCabotagem}};

using UT = TdfeUnidTransp;
constexpr TParConversao<UT> kTpUnidTransp[] = {
    {"1", UT::utRodoTracao}, {"2", UT::utRodoReboque}, {"3", UT::utNavio}, {"4", UT::utBalsa},
    {"5", UT::utAeronave},   {"6", UT::utVagao},       {"7", UT::utOutros}};

using UC = TdfeUnidCarga;
constexpr TParConversao<UC> kTpUnidCarga[] = {
    {"1", UC::ucContainer}, {"2", UC::ucULD}, {"3", UC::ucPallet}, {"4", UC::ucOutros}};

using UM = TUnidMed;
constexpr TParConversao<UM> kUnidMed[] = {
    {"00", UM::uM3},      {"01", UM::uKG},     {"02", UM::uTON},
    {"03", UM::uUNIDADE}, {"04", UM::uLITROS}, {"05", UM::uMMBTU}};

using MN = TcteModeloNF;
constexpr TParConversao<MN> kModeloNF[] = {{"01", MN::moNF011AAvulsa}, {"04", MN::moNFProdutor}};
} // namespace

std::string TpRodToStr(TcteTipoRodado t) { return EnumeradoToStr(t, kTpRod); }
TcteTipoRodado StrToTpRod(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpRod); }
std::string TpCarToStr(TcteTipoCarroceria t) { return EnumeradoToStr(t, kTpCar); }
TcteTipoCarroceria StrToTpCar(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpCar); }
std::string TpPropToStr(TcteProp t) { return EnumeradoToStr(t, kTpProp); }
TcteProp StrToTpProp(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpProp); }
std::string TpModalToStr(TcteModal t) { return EnumeradoToStr(t, kTpModal); }
TcteModal StrToTpModal(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpModal); }
std::string TpNavegacaoToStr(TTipoNavegacao t) { return EnumeradoToStr(t, kTpNav); }
TTipoNavegacao StrToTpNavegacao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpNav); }
std::string TpUnidTranspToStr(TdfeUnidTransp t) { return EnumeradoToStr(t, kTpUnidTransp); }
TdfeUnidTransp StrToTpUnidTransp(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpUnidTransp); }
std::string TpUnidCargaToStr(TdfeUnidCarga t) { return EnumeradoToStr(t, kTpUnidCarga); }
TdfeUnidCarga StrToTpUnidCarga(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpUnidCarga); }
std::string UnidMedToStr(TUnidMed t) { return EnumeradoToStr(t, kUnidMed); }
TUnidMed StrToUnidMed(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kUnidMed); }
std::string ModeloNFToStr(TcteModeloNF t) { return EnumeradoToStr(t, kModeloNF); }
TcteModeloNF StrToModeloNF(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kModeloNF); }

// States ---------------------------------------------------------------------

namespace {
constexpr TEstadoIBGE kEstados[] = {
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};
} // namespace

std::span<const TEstadoIBGE> TabelaEstados() { return kEstados; }

std::string CUFtoUF(int codigo)
{
    for (const auto& e : kEstados)
        if (e.Codigo == codigo) return std::string(e.Sigla);
    return {};
}

int UFtoCUF(std::string_view sigla)
{
    for (const auto& e : kEstados)
        if (e.Sigla == sigla) return e.Codigo;
    return 0;
}

// Event types ----------------------------------------------------------------

namespace {
constexpr std::array<std::string_view, kQuantidadeTpEvento> kCodigosEvento = {
    "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112",
    "110113", "110114", "110160", "310620", "510620", "110140", "610600", "610501",
    "610550", "610601", "610611", "990900", "111500", "111501", "111502", "111503",
    "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610",
    "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514",
    "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160",
    "240170", "440130", "440140", "440150", "440160", "110112", "110116", "110180",
    "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112",
    "110130", "110131", "110150", "610130", "610131", "110117", "110118", "610111",
    "110190", "110191"};

using E = TdfeTpEvento;
constexpr TParConversao<E> kDescEvento[] = {
    {"NaoMapeado", E::teNaoMapeado},
    {"CCe", E::teCCe},
    {"Cancelamento", E::teCancelamento},
    {"ManifDestConfirmacao", E::teManifDestConfirmacao},
    {"ManifDestCiencia", E::teManifDestCiencia},
    {"ManifDestDesconhecimento", E::teManifDestDesconhecimento},
    {"ManifDestOperNaoRealizada", E::teManifDestOperNaoRealizada},
    {"Encerramento", E::teEncerramento},
    {"EPEC", E::teEPEC},
    {"InclusaoCondutor", E::teInclusaoCondutor},
    {"MultiModal", E::teMultiModal},
    {"RegistroPassagem", E::teRegistroPassagem},
    {"RegistroPassagemBRId", E::teRegistroPassagemBRId},
    {"EPECNFe", E::teEPECNFe},
    {"RegistroCTe", E::teRegistroCTe},
    {"RegistroPassagemNFeCancelado", E::teRegistroPassagemNFeCancelado},
    {"RegistroPassagemNFeRFID", E::teRegistroPassagemNFeRFID},
    {"CTeCancelado", E::teCTeCancelado},
    {"MDFeCancelado", E::teMDFeCancelado},
    {"VistoriaSuframa", E::teVistoriaSuframa},
    {"PedProrrog1", E::tePedProrrog1},
    {"PedProrrog2", E::tePedProrrog2},
    {"CanPedProrrog1", E::teCanPedProrrog1},
    {"CanPedProrrog2", E::teCanPedProrrog2},
    {"EventoFiscoPP1", E::teEventoFiscoPP1},
    {"EventoFiscoPP2", E::teEventoFiscoPP2},
    {"EventoFiscoCPP1", E::teEventoFiscoCPP1},
    {"EventoFiscoCPP2", E::teEventoFiscoCPP2},
    {"RegistroPassagemNFe", E::teRegistroPassagemNFe},
    {"ConfInternalizacao", E::teConfInternalizacao},
    {"CTeAutorizado", E::teCTeAutorizado},
    {"MDFeAutorizado", E::teMDFeAutorizado},
    {"PrestDesacordo", E::tePrestDesacordo},
    {"GTV", E::teGTV},
    {"MDFeAutorizado2", E::teMDFeAutorizado2},
    {"NaoEmbarque", E::teNaoEmbarque},
    {"MDFeCancelado2", E::teMDFeCancelado2},
    {"MDFeAutorizadoComCTe", E::teMDFeAutorizadoComCTe},
    {"RegPasNfeProMDFe", E::teRegPasNfeProMDFe},
    {"RegPasNfeProMDFeCte", E::teRegPasNfeProMDFeCte},
    {"RegPasAutMDFeComCte", E::teRegPasAutMDFeComCte},
    {"CancelamentoMDFeAutComCTe", E::teCancelamentoMDFeAutComCTe},
    {"AverbacaoExportacao", E::teAverbacaoExportacao},
    {"AutCteComplementar", E::teAutCteComplementar},
    {"CancCteComplementar", E::teCancCteComplementar},
    {"CTeSubstituicao", E::teCTeSubstituicao},
    {"CTeAnulacao", E::teCTeAnulacao},
    {"LiberacaoEPEC", E::teLiberacaoEPEC},
    {"LiberacaoPrazoCanc", E::teLiberacaoPrazoCanc},
    {"AutorizadoRedespacho", E::teAutorizadoRedespacho},
    {"AutorizadoRedespIntermed", E::teautorizadoRedespIntermed},
    {"AutorizadoSubcontratacao", E::teAutorizadoSubcontratacao},
    {"AutorizadoServMultimodal", E::teautorizadoServMultimodal},
    {"CancelamentoPorSubstituicao", E::teCancSubst},
    {"AlteracaoPoltrona", E::teAlteracaoPoltrona},
    {"ExcessoBagagem", E::teExcessoBagagem},
    {"EncerramentoFisco", E::teEncerramentoFisco},
    {"ComprEntregaNFe", E::teComprEntregaNFe},
    {"CancComprEntregaNFe", E::teCancComprEntregaNFe},
    {"AtorInteressadoNFe", E::teAtorInteressadoNFe},
    {"ComprEntregaCTe", E::teComprEntregaCTe},
    {"CancComprEntregaCTe", E::teCancComprEntregaCTe},
    {"CancPrestDesacordo", E::teCancPrestDesacordo},
    {"InsucessoEntregaCTe", E::teInsucessoEntregaCTe},
    {"CancInsucessoEntregaCTe", E::teCancInsucessoEntregaCTe},
};
static_assert(std::size(kDescEvento) == 65);

struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod;
    std::string NomeDFe;
};

struct Registro {
    std::shared_mutex mutex;
    std::vector<TStrToTpEventoDFe> itens;
};

Registro& registro()
{
    static Registro r;
    return r;
}
} // namespace

std::string TpEventoToStr(TdfeTpEvento t)
{
    auto i = static_cast<std::size_t>(t);
    return i < kCodigosEvento.size() ? std::string(kCodigosEvento[i]) : std::string();
}

std::string TpEventoToDescStr(TdfeTpEvento t) { return EnumeradoToStr(t, kDescEvento); }

void RegisterStrToTpEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe)
{
    std::string nome = UpperAscii(nomeDFe);
    auto& r = registro();
    std::unique_lock lock(r.mutex);
    for (const auto& item : r.itens)
        if (item.NomeDFe == nome) return;
    r.itens.push_back({conversor, std::move(nome)});
}

TdfeTpEvento StrToTpEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe)
{
    std::string nome = UpperAscii(nomeDFe);
    TdfeTpEvento resultado = TdfeTpEvento::teNaoMapeado;
    auto& r = registro();
    std::shared_lock lock(r.mutex);
    for (const auto& item : r.itens)
        if (item.NomeDFe == nome && item.StrToTpEventoMethod)
            resultado = item.StrToTpEventoMethod(ok, s);
    return resultado;
}

// Schemas --------------------------------------------------------------------

namespace {
using SC = TSchemaDFe;
constexpr TParConversao<SC> kSchemas[] = {
    {"schresNFe", SC::schresNFe},           {"schresEvento", SC::schresEvento},
    {"schprocNFe", SC::schprocNFe},         {"schprocEventoNFe", SC::schprocEventoNFe},
    {"schresCTe", SC::schresCTe},           {"schprocCTe", SC::schprocCTe},
    {"schprocCTeOS", SC::schprocCTeOS},     {"schprocEventoCTe", SC::schprocEventoCTe},
    {"schresMDFe", SC::schresMDFe},         {"schprocMDFe", SC::schprocMDFe},
    {"schprocEventoMDFe", SC::schprocEventoMDFe}, {"schresBPe", SC::schresBPe},
    {"schprocBPe", SC::schprocBPe},         {"schprocEventoBPe", SC::schprocEventoBPe},
    {"schprocGTVe", SC::schprocGTVe}};
} // namespace

TSchemaDFe StrToSchemaDFe(std::string_view s)
{
    std::string_view parte = s.substr(0, s.find('_'));
    std::string nome(parte);
    if (nome.substr(0, 3) != "sch") nome = "sch" + nome;
    bool ok = false;
    TSchemaDFe r = StrToEnumerado(ok, nome, kSchemas);
    if (!ok) throw std::runtime_error("\"" + nome + "\" não é um valor TSchemaDFe válido.");
    return r;
}


// Tax and commercial enumerations ------------------------------------------------

namespace {
using XC = TdfeCSTIcms;
constexpr TParConversao<XC> kCSTICMSParaTexto[] = {
    {"", XC::cstVazio},
    {"00", XC::cst00},
    {"10", XC::cst10},
    {"20", XC::cst20},
    {"30", XC::cst30},
    {"40", XC::cst40},
    {"41", XC::cst41},
    {"45", XC::cst45},
    {"50", XC::cst50},
    {"51", XC::cst51},
    {"60", XC::cst60},
    {"70", XC::cst70},
    {"80", XC::cst80},
    {"81", XC::cst81},
    {"90", XC::cst90},
    {"90", XC::cstICMSOutraUF},
    {"SN", XC::cstICMSSN},
    {"10", XC::cstPart10},
    {"90", XC::cstPart90},
    {"41", XC::cstRep41},
    {"60", XC::cstRep60},
    {"02", XC::cst02},
    {"15", XC::cst15},
    {"53", XC::cst53},
    {"61", XC::cst61},
};
constexpr TParConversao<XC> kCSTICMSDeTexto[] = {
    {"", XC::cstVazio},
    {"00", XC::cst00},
    {"10", XC::cst10},
    {"20", XC::cst20},
    {"30", XC::cst30},
    {"40", XC::cst40},
    {"41", XC::cst41},
    {"45", XC::cst45},
    {"50", XC::cst50},
    {"51", XC::cst51},
    {"60", XC::cst60},
    {"70", XC::cst70},
    {"80", XC::cst80},
    {"81", XC::cst81},
    {"90", XC::cst90},
    {"91", XC::cstICMSOutraUF},
    {"SN", XC::cstICMSSN},
    {"10part", XC::cstPart10},
    {"90part", XC::cstPart90},
    {"41rep", XC::cstRep41},
    {"60rep", XC::cstRep60},
    {"02", XC::cst02},
    {"15", XC::cst15},
    {"53", XC::cst53},
    {"61", XC::cst61},
};
constexpr TParConversao<XC> kCSTICMSDescricao[] = {
    {"VAZIO", XC::cstVazio},
    {"00 - TRIBUTAÇÃO NORMAL DO ICMS", XC::cst00},
    {"10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", XC::cst10},
    {"20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS", XC::cst20},
    {"30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", XC::cst30},
    {"40 - ICMS ISENÇÃO", XC::cst40},
    {"41 - ICMS NÃO TRIBUTADO", XC::cst41},
    {"45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO", XC::cst45},
    {"50 - ICMS SUSPENSÃO", XC::cst50},
    {"51 - ICMS DIFERIDO", XC::cst51},
    {"60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA", XC::cst60},
    {"70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", XC::cst70},
    {"80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST", XC::cst80},
    {"81 - ICMS DEVIDO À OUTRA UF", XC::cst81},
    {"90 - ICMS OUTROS", XC::cst90},
    {"90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE", XC::cstICMSOutraUF},
    {"90 - SIMPLES NACIONAL", XC::cstICMSSN},
    {"10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA", XC::cstPart10},
    {"90 - OUTROS - PARTILHA", XC::cstPart90},
    {"41 - NÃO TRIBUTADO - REPASSE", XC::cstRep41},
    {"60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE", XC::cstRep60},
    {"02 - Tributação monofásica própria sobre combustíveis", XC::cst02},
    {"15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis", XC::cst15},
    {"53 - Tributação monofásica sobre combustíveis com recolhimento diferido", XC::cst53},
    {"61 - Tributação monofásica sobre combustíveis cobrada anteriormente", XC::cst61},
};

constexpr TParConversao<XC> kCSTICMSTagPos[] = {
    {"02", XC::cst00}, {"03", XC::cst10}, {"04", XC::cst20}, {"05", XC::cst30}, {"06", XC::cst40},
    {"06", XC::cst41}, {"06", XC::cst50}, {"07", XC::cst51}, {"08", XC::cst60}, {"09", XC::cst70},
    {"10", XC::cst80}, {"11", XC::cst81}, {"12", XC::cst90}, {"10a", XC::cstPart10},
    {"10a", XC::cstPart90}, {"10b", XC::cstRep41}, {"10b", XC::cstRep60}, {"13", XC::cst02},
    {"14", XC::cst15}, {"15", XC::cst53}, {"16", XC::cst61}};

using XCS = TdfeCSOSNIcms;
constexpr TParConversao<XCS> kCSOSN[] = {
    {"", XCS::csosnVazio},
    {"101", XCS::csosn101},
    {"102", XCS::csosn102},
    {"103", XCS::csosn103},
    {"201", XCS::csosn201},
    {"202", XCS::csosn202},
    {"203", XCS::csosn203},
    {"300", XCS::csosn300},
    {"400", XCS::csosn400},
    {"500", XCS::csosn500},
    {"900", XCS::csosn900},
};
using XIP = TdfeIndicadorProcesso;
constexpr TParConversao<XIP> kIndProc[] = {
    {"0", XIP::ipSEFAZ},
    {"1", XIP::ipJusticaFederal},
    {"2", XIP::ipJusticaEstadual},
    {"3", XIP::ipSecexRFB},
    {"9", XIP::ipOutros},
};
using XOR = TdfeOrigemMercadoria;
constexpr TParConversao<XOR> kOrig[] = {
    {"0", XOR::oeNacional},
    {"1", XOR::oeEstrangeiraImportacaoDireta},
    {"2", XOR::oeEstrangeiraAdquiridaBrasil},
    {"3", XOR::oeNacionalConteudoImportacaoSuperior40},
    {"4", XOR::oeNacionalProcessosBasicos},
    {"5", XOR::oeNacionalConteudoImportacaoInferiorIgual40},
    {"6", XOR::oeEstrangeiraImportacaoDiretaSemSimilar},
    {"7", XOR::oeEstrangeiraAdquiridaBrasilSemSimilar},
    {"8", XOR::oeNacionalConteudoImportacaoSuperior70},
    {"9", XOR::oeReservadoParaUsoFuturo},
    {"", XOR::oeVazio},
};
using XMB = TdfeDeterminacaoBaseIcms;
constexpr TParConversao<XMB> kModBC[] = {
    {"0", XMB::dbiMargemValorAgregado},
    {"1", XMB::dbiPauta},
    {"2", XMB::dbiPrecoTabelado},
    {"3", XMB::dbiValorOperacao},
    {"", XMB::dbiNenhum},
};
using XMS = TdfeDeterminacaoBaseIcmsST;
constexpr TParConversao<XMS> kModBCST[] = {
    {"0", XMS::dbisPrecoTabelado},
    {"1", XMS::dbisListaNegativa},
    {"2", XMS::dbisListaPositiva},
    {"3", XMS::dbisListaNeutra},
    {"4", XMS::dbisMargemValorAgregado},
    {"5", XMS::dbisPauta},
    {"6", XMS::dbisValordaOperacao},
    {"", NaoInformado<XMS>()},
};
using XMD = TdfeMotivoDesoneracaoICMS;
constexpr TParConversao<XMD> kMotDes[] = {
    {"1", XMD::mdiTaxi},
    {"2", XMD::mdiDeficienteFisico},
    {"3", XMD::mdiProdutorAgropecuario},
    {"4", XMD::mdiFrotistaLocadora},
    {"5", XMD::mdiDiplomaticoConsular},
    {"6", XMD::mdiAmazoniaLivreComercio},
    {"7", XMD::mdiSuframa},
    {"8", XMD::mdiVendaOrgaosPublicos},
    {"9", XMD::mdiOutros},
    {"10", XMD::mdiDeficienteCondutor},
    {"11", XMD::mdiDeficienteNaoCondutor},
    {"12", XMD::mdiOrgaoFomento},
    {"16", XMD::mdiOlimpiadaRio2016},
    {"90", XMD::mdiSolicitadoFisco},
    {"", NaoInformado<XMD>()},
};
using XIPI = TdfeCstIpi;
constexpr TParConversao<XIPI> kCSTIPI[] = {
    {"00", XIPI::ipi00},
    {"49", XIPI::ipi49},
    {"50", XIPI::ipi50},
    {"99", XIPI::ipi99},
    {"01", XIPI::ipi01},
    {"02", XIPI::ipi02},
    {"03", XIPI::ipi03},
    {"04", XIPI::ipi04},
    {"05", XIPI::ipi05},
    {"51", XIPI::ipi51},
    {"52", XIPI::ipi52},
    {"53", XIPI::ipi53},
    {"54", XIPI::ipi54},
    {"55", XIPI::ipi55},
};
using XPIS = TdfeCstPis;
constexpr TParConversao<XPIS> kCSTPIS[] = {
    {"01", XPIS::pis01},
    {"02", XPIS::pis02},
    {"03", XPIS::pis03},
    {"04", XPIS::pis04},
    {"05", XPIS::pis05},
    {"06", XPIS::pis06},
    {"07", XPIS::pis07},
    {"08", XPIS::pis08},
    {"09", XPIS::pis09},
    {"49", XPIS::pis49},
    {"50", XPIS::pis50},
    {"51", XPIS::pis51},
    {"52", XPIS::pis52},
    {"53", XPIS::pis53},
    {"54", XPIS::pis54},
    {"55", XPIS::pis55},
    {"56", XPIS::pis56},
    {"60", XPIS::pis60},
    {"61", XPIS::pis61},
    {"62", XPIS::pis62},
    {"63", XPIS::pis63},
    {"64", XPIS::pis64},
    {"65", XPIS::pis65},
    {"66", XPIS::pis66},
    {"67", XPIS::pis67},
    {"70", XPIS::pis70},
    {"71", XPIS::pis71},
    {"72", XPIS::pis72},
    {"73", XPIS::pis73},
    {"74", XPIS::pis74},
    {"75", XPIS::pis75},
    {"98", XPIS::pis98},
    {"99", XPIS::pis99},
};
using XCOF = TdfeCstCofins;
constexpr TParConversao<XCOF> kCSTCOFINS[] = {
    {"01", XCOF::cof01},
    {"02", XCOF::cof02},
    {"03", XCOF::cof03},
    {"04", XCOF::cof04},
    {"05", XCOF::cof05},
    {"06", XCOF::cof06},
    {"07", XCOF::cof07},
    {"08", XCOF::cof08},
    {"09", XCOF::cof09},
    {"49", XCOF::cof49},
    {"50", XCOF::cof50},
    {"51", XCOF::cof51},
    {"52", XCOF::cof52},
    {"53", XCOF::cof53},
    {"54", XCOF::cof54},
    {"55", XCOF::cof55},
    {"56", XCOF::cof56},
    {"60", XCOF::cof60},
    {"61", XCOF::cof61},
    {"62", XCOF::cof62},
    {"63", XCOF::cof63},
    {"64", XCOF::cof64},
    {"65", XCOF::cof65},
    {"66", XCOF::cof66},
    {"67", XCOF::cof67},
    {"70", XCOF::cof70},
    {"71", XCOF::cof71},
    {"72", XCOF::cof72},
    {"73", XCOF::cof73},
    {"74", XCOF::cof74},
    {"75", XCOF::cof75},
    {"98", XCOF::cof98},
    {"99", XCOF::cof99},
};
using XCRT = TdfeCRT;
constexpr TParConversao<XCRT> kCRT[] = {
    {"", XCRT::crtRegimeNormal},
    {"1", XCRT::crtSimplesNacional},
    {"2", XCRT::crtSimplesExcessoReceita},
    {"3", XCRT::crtRegimeNormal},
};
using XIT = TdfeIndicadorTotal;
constexpr TParConversao<XIT> kIndTot[] = {
    {"0", XIT::itNaoSomaTotalNFe},
    {"1", XIT::itSomaTotalNFe},
};
using XECF = TdfeECFModRef;
constexpr TParConversao<XECF> kECFModRef[] = {
    {"", XECF::ECFModRefVazio},
    {"2B", XECF::ECFModRef2B},
    {"2C", XECF::ECFModRef2C},
    {"2D", XECF::ECFModRef2D},
};
using XISS = TdfeISSQNcSitTrib;
constexpr TParConversao<XISS> kISSQNcSitTrib[] = {
    {"", XISS::ISSQNcSitTribVazio},
    {"N", XISS::ISSQNcSitTribNORMAL},
    {"R", XISS::ISSQNcSitTribRETIDA},
    {"S", XISS::ISSQNcSitTribSUBSTITUTA},
    {"I", XISS::ISSQNcSitTribISENTA},
};
using XSPIS = TIndSomaPISST;
constexpr TParConversao<XSPIS> kIndSomaPISST[] = {
    {"", XSPIS::ispNenhum},
    {"0", XSPIS::ispPISSTNaoCompoe},
    {"1", XSPIS::ispPISSTCompoe},
};
using XSCOF = TIndSomaCOFINSST;
constexpr TParConversao<XSCOF> kIndSomaCOFINSST[] = {
    {"", XSCOF::iscNenhum},
    {"0", XSCOF::iscCOFINSSTNaoCompoe},
    {"1", XSCOF::iscCOFINSSTCompoe},
};
using XIPG = TdfeIndicadorPagamento;
constexpr TParConversao<XIPG> kIndPag[] = {
    {"0", XIPG::ipVista},
    {"1", XIPG::ipPrazo},
    {"2", XIPG::ipOutras},
    {"", XIPG::ipNenhum},
};
using XDO = TdfeDestinoOperacao;
constexpr TParConversao<XDO> kDestino[] = {
    {"1", XDO::doInterna},
    {"2", XDO::doInterestadual},
    {"3", XDO::doExterior},
};
using XCF = TdfeConsumidorFinal;
constexpr TParConversao<XCF> kConsFinal[] = {
    {"0", XCF::cfNao},
    {"1", XCF::cfConsumidorFinal},
};
using XPC = TdfePresencaComprador;
constexpr TParConversao<XPC> kPresenca[] = {
    {"0", XPC::pcNao},
    {"1", XPC::pcPresencial},
    {"2", XPC::pcInternet},
    {"3", XPC::pcTeleatendimento},
    {"4", XPC::pcEntregaDomicilio},
    {"5", XPC::pcPresencialForaEstabelecimento},
    {"9", XPC::pcOutros},
};
using XFP = TdfeFormaPagamento;
constexpr TParConversao<XFP> kTPag[] = {
    {"01", XFP::fpDinheiro},
    {"02", XFP::fpCheque},
    {"03", XFP::fpCartaoCredito},
    {"04", XFP::fpCartaoDebito},
    {"05", XFP::fpCreditoLoja},
    {"10", XFP::fpValeAlimentacao},
    {"11", XFP::fpValeRefeicao},
    {"12", XFP::fpValePresente},
    {"13", XFP::fpValeCombustivel},
    {"14", XFP::fpDuplicataMercantil},
    {"15", XFP::fpBoletoBancario},
    {"16", XFP::fpDepositoBancario},
    {"17", XFP::fpPagamentoInstantaneo},
    {"18", XFP::fpTransfBancario},
    {"19", XFP::fpProgramaFidelidade},
    {"90", XFP::fpSemPagamento},
    {"98", XFP::fpRegimeEspecial},
    {"99", XFP::fpOutro},
};
using XBC = TdfeBandeiraCartao;
constexpr TParConversao<XBC> kBandeira[] = {
    {"01", XBC::bcVisa},
    {"02", XBC::bcMasterCard},
    {"03", XBC::bcAmericanExpress},
    {"04", XBC::bcSorocred},
    {"05", XBC::bcDinersClub},
    {"06", XBC::bcElo},
    {"07", XBC::bcHipercard},
    {"08", XBC::bcAura},
    {"09", XBC::bcCabal},
    {"10", XBC::bcAlelo},
    {"11", XBC::bcBanesCard},
    {"12", XBC::bcCalCard},
    {"13", XBC::bcCredz},
    {"14", XBC::bcDiscover},
    {"15", XBC::bcGoodCard},
    {"16", XBC::bcGreenCard},
    {"17", XBC::bcHiper},
    {"18", XBC::bcJcB},
    {"19", XBC::bcMais},
    {"20", XBC::bcMaxVan},
    {"21", XBC::bcPolicard},
    {"22", XBC::bcRedeCompras},
    {"23", XBC::bcSodexo},
    {"24", XBC::bcValeCard},
    {"25", XBC::bcVerocheque},
    {"26", XBC::bcVR},
    {"27", XBC::bcTicket},
    {"99", XBC::bcOutros},
    {"", NaoInformado<XBC>()},
};
using XTIG = TtpIntegra;
constexpr TParConversao<XTIG> kTpIntegra[] = {
    {"", XTIG::tiNaoInformado},
    {"1", XTIG::tiPagIntegrado},
    {"2", XTIG::tiPagNaoIntegrado},
};
using XRT = TdfeRegTribISSQN;
constexpr TParConversao<XRT> kRegTrib[] = {
    {"0", XRT::RTISSNenhum},
    {"1", XRT::RTISSMicroempresaMunicipal},
    {"2", XRT::RTISSEstimativa},
    {"3", XRT::RTISSSociedadeProfissionais},
    {"4", XRT::RTISSCooperativa},
    {"5", XRT::RTISSMEI},
    {"6", XRT::RTISSMEEPP},
};
using XIIS = TpcnindISS;
constexpr TParConversao<XIIS> kIndISS[] = {
    {"1", XIIS::iiExigivel},
    {"2", XIIS::iiNaoIncidencia},
    {"3", XIIS::iiIsencao},
    {"4", XIIS::iiExportacao},
    {"5", XIIS::iiImunidade},
    {"6", XIIS::iiExigSuspDecisaoJudicial},
    {"7", XIIS::iiExigSuspProcessoAdm},
};
using XINC = TpcnindIncentivo;
constexpr TParConversao<XINC> kIndIncentivo[] = {
    {"1", XINC::iiSim},
    {"2", XINC::iiNao},
};
using XTV = TdfeTipoViaTransp;
constexpr TParConversao<XTV> kViaTransp[] = {
    {"1", XTV::tvMaritima},
    {"2", XTV::tvFluvial},
    {"3", XTV::tvLacustre},
    {"4", XTV::tvAerea},
    {"5", XTV::tvPostal},
    {"6", XTV::tvFerroviaria},
    {"7", XTV::tvRodoviaria},
    {"8", XTV::tvConduto},
    {"9", XTV::tvMeiosProprios},
    {"10", XTV::tvEntradaSaidaFicta},
    {"11", XTV::tvCourier},
    {"12", XTV::tvEmMaos},
    {"13", XTV::tvPorReboque},
};
using XTIM = TdfeTipoIntermedio;
constexpr TParConversao<XTIM> kIntermedio[] = {
    {"1", XTIM::tiContaPropria},
    {"2", XTIM::tiContaOrdem},
    {"3", XTIM::tiEncomenda},
};
using XTA = TdfeTipoAutor;
constexpr TParConversao<XTA> kTipoAutor[] = {
    {"1", XTA::taEmpresaEmitente},
    {"2", XTA::taEmpresaDestinataria},
    {"3", XTA::taEmpresa},
    {"5", XTA::taFisco},
    {"6", XTA::taRFB},
    {"9", XTA::taOutros},
};
using XIO = TdfeIndOperacao;
constexpr TParConversao<XIO> kIndOperacao[] = {
    {"1", XIO::ioConsultaCSC},
    {"2", XIO::ioNovoCSC},
    {"3", XIO::ioRevogaCSC},
};
} // namespace

std::string CSTICMSToStr(TdfeCSTIcms t) { return EnumeradoToStr(t, kCSTICMSParaTexto); }
TdfeCSTIcms StrToCSTICMS(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCSTICMSDeTexto); }
std::string CSTICMSToStrTagPos(TdfeCSTIcms t) { return EnumeradoToStr(t, kCSTICMSTagPos); }
std::string CSTICMSToDescStr(TdfeCSTIcms t) { return EnumeradoToStr(t, kCSTICMSDescricao); }

std::string CSOSNIcmsToGrupo(TdfeCSOSNIcms t)
{
    using XS = TdfeCSOSNIcms;
    switch (t) {
    case XS::csosn101: return "101";
    case XS::csosn102: case XS::csosn103: case XS::csosn300: case XS::csosn400: return "102";
    case XS::csosn201: return "201";
    case XS::csosn202: case XS::csosn203: return "202";
    case XS::csosn500: return "500";
    case XS::csosn900: return "900";
    default: return {};
    }
}

std::string CSOSNIcmsToStrTagPos(TdfeCSOSNIcms t)
{
    using XS = TdfeCSOSNIcms;
    switch (t) {
    case XS::csosn101: return "10c";
    case XS::csosn102: case XS::csosn103: case XS::csosn300: case XS::csosn400: return "10d";
    case XS::csosn201: return "10e";
    case XS::csosn202: case XS::csosn203: return "10f";
    case XS::csosn500: return "10g";
    case XS::csosn900: return "10h";
    default: return {};
    }
}

std::string IndProcToDescrStr(TdfeIndicadorProcesso t)
{
    using XP = TdfeIndicadorProcesso;
    switch (t) {
    case XP::ipSEFAZ: return "SEFAZ";
    case XP::ipJusticaFederal: return "JUSTIÇA FEDERAL";
    case XP::ipJusticaEstadual: return "JUSTIÇA ESTADUAL";
    case XP::ipSecexRFB: return "SECEX / RFB";
    case XP::ipOutros: return "OUTROS";
    }
    return {};
}

std::string CSOSNIcmsToStr(TdfeCSOSNIcms t) { return EnumeradoToStr(t, kCSOSN); }
TdfeCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCSOSN); }
std::string IndProcToStr(TdfeIndicadorProcesso t) { return EnumeradoToStr(t, kIndProc); }
TdfeIndicadorProcesso StrToIndProc(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndProc); }
std::string OrigToStr(TdfeOrigemMercadoria t) { return EnumeradoToStr(t, kOrig); }
TdfeOrigemMercadoria StrToOrig(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kOrig); }
std::string ModBCToStr(TdfeDeterminacaoBaseIcms t) { return EnumeradoToStr(t, kModBC); }
TdfeDeterminacaoBaseIcms StrToModBC(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kModBC); }
std::string ModBCSTToStr(TdfeDeterminacaoBaseIcmsST t) { return EnumeradoToStr(t, kModBCST); }
TdfeDeterminacaoBaseIcmsST StrToModBCST(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kModBCST); }
std::string MotDesICMSToStr(TdfeMotivoDesoneracaoICMS t) { return EnumeradoToStr(t, kMotDes); }
TdfeMotivoDesoneracaoICMS StrToMotDesICMS(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kMotDes); }
std::string CSTIPIToStr(TdfeCstIpi t) { return EnumeradoToStr(t, kCSTIPI); }
TdfeCstIpi StrToCSTIPI(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCSTIPI); }
std::string CSTPISToStr(TdfeCstPis t) { return EnumeradoToStr(t, kCSTPIS); }
TdfeCstPis StrToCSTPIS(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCSTPIS); }
std::string CSTCOFINSToStr(TdfeCstCofins t) { return EnumeradoToStr(t, kCSTCOFINS); }
TdfeCstCofins StrToCSTCOFINS(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCSTCOFINS); }
std::string CRTNFeToStr(TdfeCRT t) { return EnumeradoToStr(t, kCRT); }
TdfeCRT StrToCRTNFe(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kCRT); }
std::string IndTotToStr(TdfeIndicadorTotal t) { return EnumeradoToStr(t, kIndTot); }
TdfeIndicadorTotal StrToIndTot(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndTot); }
std::string ECFModRefToStr(TdfeECFModRef t) { return EnumeradoToStr(t, kECFModRef); }
TdfeECFModRef StrToECFModRef(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kECFModRef); }
std::string ISSQNcSitTribToStr(TdfeISSQNcSitTrib t) { return EnumeradoToStr(t, kISSQNcSitTrib); }
TdfeISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kISSQNcSitTrib); }
std::string IndSomaPISSTToStr(TIndSomaPISST t) { return EnumeradoToStr(t, kIndSomaPISST); }
TIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndSomaPISST); }
std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST t) { return EnumeradoToStr(t, kIndSomaCOFINSST); }
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndSomaCOFINSST); }
std::string IndPagToStr(TdfeIndicadorPagamento t) { return EnumeradoToStr(t, kIndPag); }
TdfeIndicadorPagamento StrToIndPag(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndPag); }
std::string DestinoOperacaoToStr(TdfeDestinoOperacao t) { return EnumeradoToStr(t, kDestino); }
TdfeDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kDestino); }
std::string ConsumidorFinalToStr(TdfeConsumidorFinal t) { return EnumeradoToStr(t, kConsFinal); }
TdfeConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kConsFinal); }
std::string PresencaCompradorToStr(TdfePresencaComprador t) { return EnumeradoToStr(t, kPresenca); }
TdfePresencaComprador StrToPresencaComprador(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kPresenca); }
std::string TPagToStr(TdfeFormaPagamento t) { return EnumeradoToStr(t, kTPag); }
TdfeFormaPagamento StrToTPag(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTPag); }
std::string BandeiraCartaoToStr(TdfeBandeiraCartao t) { return EnumeradoToStr(t, kBandeira); }
TdfeBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kBandeira); }
std::string TpIntegraToStr(TtpIntegra t) { return EnumeradoToStr(t, kTpIntegra); }
TtpIntegra StrToTpIntegra(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTpIntegra); }
std::string RegTribISSQNToStr(TdfeRegTribISSQN t) { return EnumeradoToStr(t, kRegTrib); }
TdfeRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kRegTrib); }
std::string IndISSToStr(TpcnindISS t) { return EnumeradoToStr(t, kIndISS); }
TpcnindISS StrToIndISS(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndISS); }
std::string IndIncentivoToStr(TpcnindIncentivo t) { return EnumeradoToStr(t, kIndIncentivo); }
TpcnindIncentivo StrToIndIncentivo(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndIncentivo); }
std::string TipoViaTranspToStr(TdfeTipoViaTransp t) { return EnumeradoToStr(t, kViaTransp); }
TdfeTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kViaTransp); }
std::string TipoIntermedioToStr(TdfeTipoIntermedio t) { return EnumeradoToStr(t, kIntermedio); }
TdfeTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIntermedio); }
std::string TipoAutorToStr(TdfeTipoAutor t) { return EnumeradoToStr(t, kTipoAutor); }
TdfeTipoAutor StrToTipoAutor(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kTipoAutor); }
std::string IndOperacaoToStr(TdfeIndOperacao t) { return EnumeradoToStr(t, kIndOperacao); }
TdfeIndOperacao StrToIndOperacao(bool& ok, std::string_view s) { return StrToEnumerado(ok, s, kIndOperacao); }

int CasasDecimais(TdfeTipoCampo t)
{
    switch (t) {
    case TdfeTipoCampo::tcDe1: return 1;
    case TdfeTipoCampo::tcDe2: return 2;
    case TdfeTipoCampo::tcDe3: return 3;
    case TdfeTipoCampo::tcDe4: return 4;
    case TdfeTipoCampo::tcDe5: return 5;
    case TdfeTipoCampo::tcDe6: return 6;
    case TdfeTipoCampo::tcDe7: return 7;
    case TdfeTipoCampo::tcDe8: return 8;
    case TdfeTipoCampo::tcDe10: return 10;
    default: return 0;
    }
}

} // namespace fisc
