/*
 * Declares maintenance as one kind of fleet cost, with its table, its joins and the extra columns
 * they supply, and registers the service with that declaration.
 */
#include "server/services/uSMManutencao.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoManutencao()
{
    // Built once, on first use, so the registration below gets it complete even during static
    // initialisation. Each alias in the column list needs its join in the text that follows.
    static const DeclaracaoCustoFrota d = [] {
        auto f = CustoFrota("Manutencao", "VEIC_MANUTENCAO", TControleFrota::TControleFrota_Manutencao,
                            "V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT, CP.NOME AS CONDPAG_NOME",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN" + kJuncaoCondPag);
        f.copiaCorpo = "ManutencaoDB_Json";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMManutencao>(DeclaracaoManutencao()), true);

} // namespace

TfSMManutencao::TfSMManutencao() : TfSMCustoFrota(DeclaracaoManutencao()) {}

} // namespace trandor::server
