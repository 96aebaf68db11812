// TfSMEncerramento: the year-end closings ("Encerramento de Exercicio") of a
// company (ENC_CONTABIL). Saving a closing writes its entries in
// MOV_CONTABIL (ENC_CONTABIL_ID = the closing): one per analytic account of
// the closed group with a balance up to DATA_FIN, moved to the closing
// account, and one result entry to the profit account (or from the loss
// account). A PUT replaces the entries by a fresh computation, so a closing
// saved twice has the same entries; deleting a closing deletes its entries.
#pragma once
#include "server/services/uSMFinanceiro.h"

namespace trandor::server {

class TfSMEncerramento : public TfServerMethods {
public:
    JsonText Encerramento(int AEmp_Cod);
    JsonText Encerramento_Detalhes(int AEmp_Cod, int AEncerramento_Id);
    void AcceptEncerramento(int AEncerramento_Id);
    void UpdateEncerramento();
    void CancelEncerramento(int AEmp_Cod, int AEncerramento_Id);

private:
    platform::dataset::Dataset abre(int64_t empresa, int64_t id);
    void geraLancamentos(int64_t empresa, int64_t encerramento);
};

} // namespace trandor::server
