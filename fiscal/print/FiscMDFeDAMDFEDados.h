// The 20 datasets the DAMDFE and MDF-e event templates read, and their
// filling from an MDF-e model and from the MDF-e events. Pure code over
// platform datasets, in the fixed Brazilian formats of FiscFormatoImpressao.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/DateTime.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/mdfe/fdlEventoMDFe.h"
#include "fiscal/mdfe/fdlMDFe.h"
#include "platform/dataset/Dataset.h"

namespace fisc::mdfe {

// What the filling reads of the printer's settings and of the MDF-e component.
struct TOpcoesDAMDFE {
    std::string Protocolo;
    std::string Logo, Sistema, Usuario, Site;
    std::string URLConsulta;
};

class TDadosDAMDFE {
public:
    using Dataset = platform::dataset::Dataset;
    TDadosDAMDFE();
    TDadosDAMDFE(const TDadosDAMDFE&) = delete;
    TDadosDAMDFE& operator=(const TDadosDAMDFE&) = delete;

    Dataset cdsIdentificacao, cdsEmitente, cdsModalAereo, cdsModalAqua, cdsDocumentos, cdsMunCarrega, cdsModalRodo,
        cdsParametros, cdsPercurso, cdsModalFerrov, cdsModalFerrovVagoes, cdsEventos, cdsTermCarrega,
        cdsTermDescarrega, cdsEmbarcaComboio, cdsInfUnidCargaVazia, cdsUnidTranspVazia, cdsSeg, cdsContratantes,
        cdsPeri;

    // The datasets under the names the templates use, in publishing order.
    const std::vector<std::pair<std::string, Dataset*>>& Publicados() const { return publicados_; }

    // Empties every dataset but Eventos.
    void LimpaDados();
    void CarregaDados(const TMDFe& mdfe, const TOpcoesDAMDFE& op);
    // Empties Eventos and writes one row per event; `homologacao` is set when
    // an event of the homologation environment was written.
    void CarregaDadosEventos(const TInfEventoCollection& eventos, bool& homologacao);

private:
    std::vector<std::pair<std::string, Dataset*>> publicados_;
};

} // namespace fisc::mdfe
