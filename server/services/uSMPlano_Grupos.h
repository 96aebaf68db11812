// TfSMPlano_Grupos: the account groups of each company (PLANO_GRUPOS), each
// with the structure mask of its accounts; loads the default groups and
// chart of accounts into a company on demand.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMPlano_Grupos : public TfSMCadastro {
public:
    TfSMPlano_Grupos();
    static const DeclaracaoCadastro& DeclaracaoPlano_Grupos();

    // The default groups and accounts of the company; false when they could
    // not be written (a second load is refused by the groups' internal codes).
    bool CarregaDadosDefault(int AEmp_Cod);
};

} // namespace trandor::server
