/*
 * Copies CT-e events between objects and derives the values that depend on an event's type and
 * key. The event classes forbid the copy constructor and operator=, so Assign is the way to
 * duplicate one; TInfEvento::Assign hands the details to TDetEvento::Assign, which rebuilds the
 * three lists item by item. The receiving authority and the descriptions are not stored but worked
 * out at each call from tpEvento and chCTe, so those two must be set before the results mean
 * anything. Descriptions come from one table searched by type.
 */
#include "fiscal/cte/fdlEventoCTe.h"

#include <charconv>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::cte {

// SetxCondUso stores this text whatever it is given. The literals join with nothing between them,
// so the space at the end of a piece is part of the sentence. The extern declaration in the header
// gives this const external linkage; without that include other files could not link to it.
const char* const kCondicaoUsoCCeCTe =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a "
    "prestacao de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da "
    "prestacao;II - a correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
    "destinatario;III - a data de emissao ou de saida.";

// The target list is cleared before the source is read, so de must not be this object's own list:
// it would be emptied before the copy. The same holds for the two list copies below.
void TDetEvento::AssignInfCorrecao(const TInfCorrecaoCollection& de)
{
    infCorrecao.Clear();
    for (const auto& i : de) infCorrecao.New() = i;
}

void TDetEvento::AssignInfGTV(const TInfGTVCollection& de)
{
    infGTV.Clear();
    for (const auto& g : de) {
        // Guides are copied field by field, with the species appended to the new guide's own list.
        // A field added to TInfGTVCollectionItem must be added here too or copies will lose it.
        auto& n = infGTV.New();
        n.nDoc = g.nDoc;
        n.id = g.id;
        n.serie = g.serie;
        n.subserie = g.subserie;
        n.dEmi = g.dEmi;
        n.nDV = g.nDV;
        n.qCarga = g.qCarga;
        for (const auto& e : g.infEspecie) n.infEspecie.New() = e;
        n.rem = g.rem;
        n.dest = g.dest;
        n.placa = g.placa;
        n.UF = g.UF;
        n.RNTRC = g.RNTRC;
    }
}

void TDetEvento::AssignInfEntrega(const TInfEntregaCollection& de)
{
    infEntrega.Clear();
    for (const auto& i : de) infEntrega.New() = i;
}

// Because the list copies clear their target first, de must be a different object. FxCondUso is
// copied directly: going through SetxCondUso would put the fixed text into a copy whose source is
// still empty.
void TDetEvento::Assign(const TDetEvento& de)
{
    descEvento = de.descEvento;
    nProt = de.nProt;
    xJust = de.xJust;
    xOBS = de.xOBS;
    vICMS = de.vICMS;
    vICMSST = de.vICMSST;
    vTPrest = de.vTPrest;
    vCarga = de.vCarga;
    toma = de.toma;
    UF = de.UF;
    CNPJCPF = de.CNPJCPF;
    IE = de.IE;
    modal = de.modal;
    UFIni = de.UFIni;
    UFFim = de.UFFim;
    tpCTe = de.tpCTe;
    dhEmi = de.dhEmi;
    xRegistro = de.xRegistro;
    nDoc = de.nDoc;
    AssignInfCorrecao(de.infCorrecao);
    AssignInfGTV(de.infGTV);
    dhEntrega = de.dhEntrega;
    xNome = de.xNome;
    latitude = de.latitude;
    longitude = de.longitude;
    hashEntrega = de.hashEntrega;
    dhHashEntrega = de.dhHashEntrega;
    AssignInfEntrega(de.infEntrega);
    nProtCE = de.nProtCE;
    dhTentativaEntrega = de.dhTentativaEntrega;
    nTentativa = de.nTentativa;
    tpMotivo = de.tpMotivo;
    xJustMotivo = de.xJustMotivo;
    hashTentativaEntrega = de.hashTentativaEntrega;
    dhHashTentativaEntrega = de.dhHashTentativaEntrega;
    nProtIE = de.nProtIE;
    chMDFe = de.chMDFe;
    FxCondUso = de.FxCondUso;
}

namespace {

// Reads the state code from the first two characters of the access key: "3524..." gives 35. The
// size test comes first because the range ends at data() + 2. The end pointer is checked as well,
// since from_chars accepts "3A" as 3 without an error.
int UFDaChave(const std::string& chave)
{
    int v = 0;
    if (chave.size() < 2) return 0;
    auto [p, ec] = std::from_chars(chave.data(), chave.data() + 2, v);
    return (ec == std::errc() && p == chave.data() + 2) ? v : 0;
}

// The two texts serve different callers: DescEvento returns desc and DescricaoTipoEvento returns
// titulo.
struct TDescricao {
    TdfeTpEvento tipo;
    const char* desc;
    const char* titulo;
};

using E = TdfeTpEvento;
const TDescricao kDescricoes[] = {
    {E::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {E::teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {E::teEPEC, "EPEC", "EPEC"},
    {E::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {E::teGTV, "Informacoes da GTV", "Informações da GTV"},
    {E::teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
    {E::teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e",
     "Cancelamento do Comprovante de Entrega do CT-e"},
    {E::teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", "Insucesso na Entrega do CT-e"},
    {E::teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e",
     "Cancelamento do Insucesso de Entrega do CT-e"},
    {E::tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {E::teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo",
     "Cancelamento Prestacao do Servico em Desacordo"},
    {E::teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado"},
    {E::teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado"},
    {E::teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {E::teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
    {E::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {E::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {E::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {E::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {E::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {E::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {E::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {E::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {E::teEPECNFe, "EPEC", "EPEC"},
    {E::teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {E::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {E::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID"},
    {E::teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {E::teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA"},
    {E::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
     "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {E::teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
    {E::teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {E::teCancCteComplementar, "Cancelado CTe Complementar", "Cancelado CTe Complementar"},
    {E::teCTeSubstituicao, "CTe de Substituicao", "CTe de Substituicao"},
    {E::teCTeAnulacao, "CTe de Anulacao", "CTe de Anulacao"},
    {E::teLiberacaoEPEC, "Liberacao de EPEC", "Liberacao de EPEC"},
    {E::teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", "Liberacao Prazo Cancelamento"},
    {E::teAutorizadoRedespacho, "Autorizado Redespacho", "Autorizado Redespacho"},
    {E::teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", "Autorizado Redespacho Intermediario"},
    {E::teAutorizadoSubcontratacao, "Autorizado Subcontratacao", "Autorizado Subcontratacao"},
    {E::teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal",
     "Autorizado Servico Vinculado Multimodal"},
};

// Linear search for the first entry of the type. The null result for a type outside the table must
// be handled by the caller; both callers supply a fallback text.
const TDescricao* Descricao(TdfeTpEvento t)
{
    for (const auto& d : kDescricoes)
        if (d.tipo == t) return &d;
    return nullptr;
}

} // namespace

// An EPEC is routed by the key's state: key 35 gives 43, key 31 gives 35. A key too short or not
// numeric reads as 0 and also gives 35, while a code in neither list, such as 99, gives 0.
int TInfEvento::cOrgao() const
{
    const int uf = UFDaChave(chCTe);
    if (tpEvento == TdfeTpEvento::teEPEC) {
        switch (uf) {
        case 0: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 21: case 22: case 23:
        case 24: case 25: case 27: case 28: case 29: case 31: case 32: case 33: case 41: case 42: case 43:
        case 52: case 53:
            return 35;
        case 26: case 35: case 50: case 51:
            return 43;
        default:
            return 0;
        }
    }
    // A value set by the caller wins even when it differs from the key's state; 0 counts as not
    // set.
    return FcOrgao != 0 ? FcOrgao : uf;
}

std::string TInfEvento::DescEvento() const
{
    const TDescricao* d = Descricao(tpEvento);
    return d ? d->desc : "";
}

// An exception from TpEventoToStr becomes an empty string, so callers can ask for the code of any
// type without a try of their own.
std::string TInfEvento::TipoEvento() const
{
    try {
        return TpEventoToStr(tpEvento);
    } catch (const std::exception&) {
        return "";
    }
}

std::string TInfEvento::DescricaoTipoEvento(TdfeTpEvento tipo)
{
    const TDescricao* d = Descricao(tipo);
    return d ? d->titulo : "Não Definido";
}

// Copies the raw FcOrgao and not the result of cOrgao(). If it is 0, the copy keeps following its
// own key; storing the derived value would fix the authority even after chCTe changed. As the
// details are copied through lists that are cleared first, de must be another object.
void TInfEvento::Assign(const TInfEvento& de)
{
    Id = de.Id;
    tpAmb = de.tpAmb;
    CNPJ = de.CNPJ;
    FcOrgao = de.FcOrgao;
    chCTe = de.chCTe;
    dhEvento = de.dhEvento;
    tpEvento = de.tpEvento;
    nSeqEvento = de.nSeqEvento;
    versaoEvento = de.versaoEvento;
    detEvento.Assign(de.detEvento);
}

} // namespace fisc::cte
