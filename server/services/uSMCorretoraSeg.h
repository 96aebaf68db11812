// TfSMCorretoraSeg: the insurance brokers (CORRETORA_SEG), shared by every
// company, listed with their municipality and state.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMCorretoraSeg : public TfSMCadastroGeral {
public:
    TfSMCorretoraSeg();
    static const DeclaracaoCadastro& DeclaracaoCorretoraSeg();
};

} // namespace trandor::server
