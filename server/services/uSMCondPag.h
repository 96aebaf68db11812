// TfSMCondPag: the payment terms of each company (CONDPAG) with their
// instalment rows (CONDPAG_DET, nested as "CondPagDet"). CT-e duplicates,
// finance titles and fleet costs split amounts by them.
//
// A save that carries the instalment array stores exactly those
// instalments: the term's instalments the array no longer names are deleted
// in the same transaction (regenerated or deleted on the screen), so a
// regenerated term never keeps its old instalments beside the new ones. A
// save without the array leaves the instalments as they are. A term's
// instalments must add up to 100% (a term without instalments is allowed);
// otherwise the save is refused.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMCondPag : public TfSMCadastro {
public:
    TfSMCondPag();
    static const DeclaracaoCadastro& DeclaracaoCondPag();

    // There is no default set of payment terms: loads nothing, answers false.
    bool CarregaDadosDefault(int AEmp_Cod);

protected:
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;
    void AposGravar(int64_t id, ModoGravacao modo) override;
};

} // namespace trandor::server
