// TfSMPlano_Contas: the chart of accounts of each company (PLANO_CONTAS),
// ordered by its digits-only code. Proposes the code of a new account next
// to a selected one and the next short account number, and loads the
// default groups and chart into a company on demand.
#pragma once
#include "server/services/uSMCadastro.h"

#include <string>

namespace trandor::server {

class TfSMPlano_Contas : public TfSMCadastro {
public:
    TfSMPlano_Contas();
    static const DeclaracaoCadastro& DeclaracaoPlano_Contas();

    // The highest REDUZIDO of the company's accounts plus 1 (1 when there is none).
    int RetornaProximoNumeroReduzido(int AEmp_Cod);
    // The code proposed for a new account next to the account APlano_Contas_Id:
    // the next sibling of an analytic account, the next child level of a
    // synthetic one.
    std::string RetornaProximaConta(int AEmp_Cod, int APlano_Contas_Id);
    // Opens the company's chart on the account; false when it is not one of the company's.
    bool Localiza(int AEmp_Cod, int APlano_Contas_Id);
    // The default groups and accounts of the company (see TfSMPlano_Grupos).
    bool CarregaDadosDefault(int AEmp_Cod);

protected:
    // A synthetic account that has sub-accounts is not deleted: the chart
    // would keep accounts without their parent.
    void AntesExcluir(int64_t id) override;
};

} // namespace trandor::server
