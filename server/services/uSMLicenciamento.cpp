/*
 * Describes vehicle licensing to the fleet-cost family: one declaration, built on first use,
 * serves both the registration at program start and the constructor.
 */
#include "server/services/uSMLicenciamento.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoLicenciamento()
{
    static const DeclaracaoCustoFrota d = [] {
        auto f = CustoFrota("Licenciamento", "VEIC_LICENCIAMENTO", TControleFrota::TControleFrota_Licenciamento,
                            "" + ColunasDoVeiculo("V") + ", F.NOME AS ORGAO_NOME",
                            kJuncaoVeiculo + kJuncaoFornecedor);
        // The joins above bring in the vehicle and the supplier, not a driver.
        f.comMotorista = false;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMLicenciamento>(DeclaracaoLicenciamento()), true);

} // namespace

TfSMLicenciamento::TfSMLicenciamento() : TfSMCustoFrota(DeclaracaoLicenciamento()) {}

} // namespace trandor::server
