// TfSMEmpresas: the register of the companies that use the system (the
// carriers themselves), with their addresses and contacts. Companies are
// not rows of a company: the list and the writes take no company filter.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMEmpresas : public TfSMCadastro {
public:
    TfSMEmpresas();
    static const DeclaracaoCadastro& DeclaracaoEmpresas();

    // In-process (the document importers): opens the company AEmp_Cod as
    // the list shows it; true when it was found. Its row is then the first
    // of DataSetPrincipal().
    bool Localiza(int AEmp_Cod);
};

} // namespace trandor::server
