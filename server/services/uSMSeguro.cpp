/*
 * Fits vehicle insurance, table VEIC_SEGUROS, into the fleet-cost base: one declaration, with
 * comMotorista off and lembrete on, adds vehicle, broker, insurer and payment-term columns to the
 * rows and feeds both the static registration and the constructor of each instance.
 */
#include "server/services/uSMSeguro.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoSeguro()
{
    static const DeclaracaoCustoFrota d = [] {
        auto f = CustoFrota("Seguro", "VEIC_SEGUROS", TControleFrota::TControleFrota_Seguro,
                            ColunasLembrete() + ", V.PLACA AS VEIC_PLACA, V.RENAVAM AS VEIC_RENAVAM, V.DESCRICAO AS VEIC_DESC, CS.NOME AS CORR_SEG_NOME, F.NOME AS SEGURADORA_NOME, CP.NOME AS COND_PAG_NOME",
                            kJuncaoVeiculo + " LEFT JOIN CORRETORA_SEG CS ON CS.CORRETORA_SEG_ID = X.CORRETORA_SEG_ID" + kJuncaoFornecedor + kJuncaoCondPag);
        f.comMotorista = false;
        f.lembrete = true;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMSeguro>(DeclaracaoSeguro()), true);

} // namespace

TfSMSeguro::TfSMSeguro() : TfSMCustoFrota(DeclaracaoSeguro()) {}

} // namespace trandor::server
