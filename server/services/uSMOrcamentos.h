// TfSMOrcamentos: the company's freight quotes (ORCAMENTOS). Besides the
// register families it expires overdue pending quotes on every list, moves a
// set of quotes to a new status in one statement and gives the report rows
// of a set of quotes with the parties' addresses.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMOrcamentos : public TfSMCadastro {
public:
    TfSMOrcamentos();
    static const DeclaracaoCadastro& DeclaracaoOrcamentos();

    // GET Orcamentos/{AEmp_Cod}: expires first, then lists.
    JsonText Orcamentos(int AEmp_Cod);
    // GET MudaStatus/{AEmp_Cod}/{AOrcStatus}/{ADataAprovacao}?lJAOrcamentos=[{"ORCAMENTOS_ID":…},…]
    bool MudaStatus(int AEmp_Cod, int AOrcStatus, int ADataAprovacao);
    // GET Rel_Orcamentos/{AEmp_Cod}?lJAOrcamentos=[…]; "[]": every quote of the company.
    JsonText Rel_Orcamentos(int AEmp_Cod);

private:
    void ExpiraOrcamentos(int AEmp_Cod);
};

} // namespace trandor::server
