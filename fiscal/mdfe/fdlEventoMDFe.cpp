/*
 * Supplies the event model's derived values and the copying of payment lists. One table links each
 * event type to two texts: the short description that goes into the request and the title for
 * printing. Both are found through the same lookup, which yields null for a type not listed, and
 * each caller turns that into its own fallback. The issuing body is likewise worked out on demand,
 * from the access key, when none was set.
 */
#include "fiscal/mdfe/fdlEventoMDFe.h"

#include <algorithm>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::mdfe {

namespace {

// Here desc is the unaccented text written as descEvento and titulo the printed form, which may
// carry accents; the two are not interchangeable.
struct TDescricaoEvento {
    TdfeTpEvento tipo;
    const char* desc;
    const char* titulo;
};

using E = TdfeTpEvento;
// The search returns the first match, so a type should appear once. Different types may share a
// text, as teEPEC and teEPECNFe do, which means a description cannot be mapped back to a single
// type.
constexpr TDescricaoEvento kDescricoes[] = {
    {E::teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e"},
    {E::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {E::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {E::teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {E::tePagamentoOperacao, "Pagamento Operacao MDF-e", "Pagamento Operacao MDF-e"},
    {E::teConfirmaServMDFe, "Confirmacao Servico Transporte", "Confirmacao Servico Transporte"},
    {E::teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe", "Alteracao Pagamento Servico MDFe"},
    {E::teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {E::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {E::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {E::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {E::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {E::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {E::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {E::teEPEC, "EPEC", "EPEC"},
    {E::teEPECNFe, "EPEC", "EPEC"},
    {E::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {E::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {E::teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {E::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {E::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID"},
    {E::teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {E::teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {E::teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
    {E::teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA"},
    {E::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
     "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {E::teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
    {E::teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado"},
    {E::teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado"},
};

const TDescricaoEvento* Descricao(TdfeTpEvento tipo)
{
    for (const auto& d : kDescricoes)
        if (d.tipo == tipo) return &d;
    return nullptr;
}

} // namespace

// An explicit value wins; otherwise the first two characters of the key are used, so a key
// starting with "35" gives 35. The digit test protects stoi, which throws on text that is not a
// number, and yields 0 instead. Setting 0 therefore restores the derivation from the key.
int TInfEvento::cOrgao() const
{
    if (FcOrgao != 0) return FcOrgao;
    const std::string uf = Chave.substr(0, std::min<std::size_t>(2, Chave.size()));
    return StrIsNumber(uf) ? std::stoi(uf) : 0;
}

std::string TInfEvento::DescEvento() const
{
    const auto* d = Descricao(TpEvento);
    return d ? d->desc : "";
}

std::string TInfEvento::TipoEvento() const
{
    return TpEventoToStr(TpEvento);
}

std::string TInfEvento::DescricaoTipoEvento(TdfeTpEvento tipo)
{
    const auto* d = Descricao(tipo);
    return d ? d->titulo : "Não Definido";
}

// Copies member by member, so a field added to the payment item, its components or its instalments
// must be added here too, or it is silently lost when an event is read from XML.
void CopiarInfPag(const TinfPagCollection& de, TinfPagCollection& para)
{
    // Emptying the target first means de and para must be different lists; passing the same one
    // would erase the source before it is read.
    para.Clear();
    for (const auto& p : de) {
        auto& n = para.New();
        n.xNome = p.xNome;
        n.CNPJCPF = p.CNPJCPF;
        n.idEstrangeiro = p.idEstrangeiro;
        for (const auto& c : p.Comp) {
            auto& nc = n.Comp.New();
            nc.tpComp = c.tpComp;
            nc.vComp = c.vComp;
            nc.xComp = c.xComp;
        }
        n.vContrato = p.vContrato;
        n.indAltoDesemp = p.indAltoDesemp;
        n.indPag = p.indPag;
        n.vAdiant = p.vAdiant;
        n.indAntecipaAdiant = p.indAntecipaAdiant;
        for (const auto& pr : p.infPrazo) {
            auto& np = n.infPrazo.New();
            np.nParcela = pr.nParcela;
            np.dVenc = pr.dVenc;
            np.vParcela = pr.vParcela;
        }
        n.tpAntecip = p.tpAntecip;
        n.infBanc = p.infBanc;
    }
}

} // namespace fisc::mdfe
