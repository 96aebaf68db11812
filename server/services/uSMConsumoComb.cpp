/*
 * Declares the fuel consumption kind for the fleet-cost family and registers it at program start;
 * the constructor hands the same declaration to TfSMCustoFrota.
 */
#include "server/services/uSMConsumoComb.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoConsumoComb()
{
    static const DeclaracaoCustoFrota d = [] {
        // The column list reads from the aliases V, M, F and CB, so each of them needs its join in
        // the last argument.
        auto f = CustoFrota("ConsumoComb", "VEIC_CONSUMO", TControleFrota::TControleFrota_ConsumoCombust,
                            "V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, CB.DESCRICAO AS COMBUSTIVEL",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor + " LEFT JOIN COMBUSTIVEIS CB ON CB.COMBUSTIVEIS_ID = X.COMBUSTIVEIS_ID");
        f.cancelaParcelamento = false;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMConsumoComb>(DeclaracaoConsumoComb()), true);

} // namespace

TfSMConsumoComb::TfSMConsumoComb() : TfSMCustoFrota(DeclaracaoConsumoComb()) {}

} // namespace trandor::server
