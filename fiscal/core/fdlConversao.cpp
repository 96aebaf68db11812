#include "fiscal/core/fdlConversao.h"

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

std::string maiusculas(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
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
    std::string nome = maiusculas(nomeDFe);
    auto& r = registro();
    std::unique_lock lock(r.mutex);
    for (const auto& item : r.itens)
        if (item.NomeDFe == nome) return;
    r.itens.push_back({conversor, std::move(nome)});
}

TdfeTpEvento StrToTpEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe)
{
    std::string nome = maiusculas(nomeDFe);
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

} // namespace fisc
