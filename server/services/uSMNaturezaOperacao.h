// TfSMNaturezaOperacao: the operation natures (CFOP codes, table NATOP),
// shared by every company; CT-e pick them.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMNaturezaOperacao : public TfSMCadastroGeral {
public:
    TfSMNaturezaOperacao();
    static const DeclaracaoCadastro& DeclaracaoNaturezaOperacao();
};

} // namespace trandor::server
