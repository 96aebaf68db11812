// TfSMSeguradora: the cargo insurers (SEGURADORA), shared by every company.
// AbreDataSet leaves every insurer open on the instance for the MDF-e
// importer, which looks insurers up by CNPJ and adds the ones it lacks.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMSeguradora : public TfSMCadastroGeral {
public:
    TfSMSeguradora();
    static const DeclaracaoCadastro& DeclaracaoSeguradora();
};

} // namespace trandor::server
