// The 30 datasets the DACTE, CT-e OS, event and voiding templates read, and
// their filling from a CT-e or CT-e OS model, from the CT-e component's
// events and from a voiding result. Pure code over platform datasets (no
// report, no widgets): every text is formatted in Brazilian Portuguese by
// FiscFormatoImpressao, whatever the machine's settings.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/cte/fdlCTe.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/cte/fdlRetInutCTe.h"
#include "platform/dataset/Dataset.h"

namespace fisc::cte {

// What the filling reads of the printer's settings and of the CT-e component.
struct TOpcoesDACTE {
    std::string Protocolo;
    bool Cancelada = false;
    // A cancelled CT-e: the cancellation's protocol and time as printed
    // (ProtocoloDoEvento); empty when it is not known.
    std::string ProtocoloCancelamento;
    bool ExibeResumoCanhoto = false;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    bool ImprimeDescPorc = false;
    std::string Logo, Sistema, Usuario, Site, Email;
    std::string URLConsulta;         // the authority's public consultation address of the CT-e
    std::string ChaveContingencia;   // the contingency key the CT-e component builds for the CT-e
};

// The protocol and registration time of the registered event in a
// procEventoCTe text, as the DACTE prints a protocol ("nProt dd/mm/aaaa
// hh:mm:ss"); empty when the text holds no registered event.
std::string ProtocoloDoEvento(const std::string& xmlEvento);

// The credit line printed when the printer's Sistema text is empty.
extern const char* const kCreditoSistema;

class TDadosDACTE {
public:
    using Dataset = platform::dataset::Dataset;
    TDadosDACTE();
    TDadosDACTE(const TDadosDACTE&) = delete;
    TDadosDACTE& operator=(const TDadosDACTE&) = delete;

    Dataset cdsIdentificacao, cdsEmitente, cdsDestinatario, cdsDadosNotasFiscais, cdsParametros, cdsVolumes,
        cdsInformacoesAdicionais, cdsTomador, cdsExpedidor, cdsRecebedor, cdsRemetente, cdsCalculoImposto,
        cdsComponentesPrestacao, cdsSeguro, cdsModalRodoviario, cdsModalAquaviario, cdsModalAereo,
        cdsMultiModal, cdsRodoVeiculos, cdsRodoValePedagio, cdsRodoMotorista, cdsDocAnterior,
        cdsAnuladoComple, cdsEventos, cdsProdutosPerigosos, cdsVeiculosNovos, cdsInutilizacao, cdsInfServico,
        cdsInfTribFed, cdsPercurso;

    // The datasets under the names the templates use, in publishing order.
    const std::vector<std::pair<std::string, Dataset*>>& Publicados() const { return publicados_; }

    // Empties every dataset but Inutilizacao.
    void LimpaDados();
    // LimpaDados, then every DACTE dataset from one CT-e or CT-e OS.
    void CarregaDados(const TCTe& cte, const TOpcoesDACTE& op);
    // The event rows. Returns the type of the last supported event (teNaoMapeado
    // when there was none) and sets `homologacao` from the last row's environment.
    TdfeTpEvento CarregaDadosEventos(const TInfEventoCollection& eventos, bool& homologacao);
    // Redefines Inutilizacao and writes the one row of the voiding result.
    void CarregaDadosInutilizacao(const TRetInutCTe& ret);

private:
    std::vector<std::pair<std::string, Dataset*>> publicados_;
};

// The child band of the event template that shows the details of an event
// type ("ChildCorrecao" ...); empty for a type without one.
std::string BandaDoEvento(TdfeTpEvento tipo);
// Whether the event prints have rows for this type.
bool EventoImpresso(TdfeTpEvento tipo);

} // namespace fisc::cte
