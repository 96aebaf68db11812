// TfSMCondPag: the payment terms of each company (CONDPAG) with their
// instalment rows (CONDPAG_DET, nested as "CondPagDet"). CT-e duplicates,
// finance titles and fleet costs split amounts by them.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMCondPag : public TfSMCadastro {
public:
    TfSMCondPag();
    static const DeclaracaoCadastro& DeclaracaoCondPag();

    // There is no default set of payment terms: loads nothing, answers false.
    bool CarregaDadosDefault(int AEmp_Cod);
};

} // namespace trandor::server
