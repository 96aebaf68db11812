// TfSMDepartamento: the departments (DEPARTAMENTO), shared by every company;
// contacts name their department. Loads the default departments on demand.
#pragma once
#include "server/services/uSMCadastroGeral.h"

namespace trandor::server {

class TfSMDepartamento : public TfSMCadastroGeral {
public:
    TfSMDepartamento();
    static const DeclaracaoCadastro& DeclaracaoDepartamento();

    // The 15 default departments; false when they could not be written
    // (a second load is refused by the unique internal code).
    bool CarregaDadosDefault();

protected:
    // A department body names DEPARTAMENTO_ID also on insert.
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;
};

} // namespace trandor::server
