// TfSMSitTributaria: the tax situations (ICMS situation codes, table ST),
// shared by every company; CT-e pick them.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMSitTributaria : public TfSMCadastroGeral {
public:
    TfSMSitTributaria();
    static const DeclaracaoCadastro& DeclaracaoSitTributaria();
};

} // namespace trandor::server
