// The CT-e component of TfDmCTe set up for the selected company (layout
// by the login's choice) and the assembly of the CT-e model.
#include <chrono>
#include <filesystem>

#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using TEndereco = fisc::cte::TEndereco;
using cte_campos::Txt;

bool TfDmCTe::ConfigFISC_CTe(const std::string& PathPdf) { return configura(PathPdf, UsarVersaoCTeAnterior); }

bool TfDmCTe::LoadCertificado_CTe() { return carregaCertificado(); }

Conhecimento* TfDmCTe::MontarCTe()
{
    return montaDocumento("Aguarde - Carregando dados para geração do CT-e",
                          [this](Conhecimento& doc) { return GerarDadosCTe(doc); });
}

} // namespace trandor::client
