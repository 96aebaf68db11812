/*
 * Describes tyre changes over VEIC_PNEUS in one shared declaration, used by the registration run
 * during static initialization and by the constructor.
 */
#include "server/services/uSMTrocaPneus.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoTrocaPneus()
{
    static const DeclaracaoCustoFrota d = [] {
        // TIPO_PNEU is the ITEMSCOMBO caption for X.TIPO_NOVO_RECAP; its LEFT JOIN leaves it null
        // when no item matches, instead of dropping the row.
        auto f = CustoFrota("TrocaPneus", "VEIC_PNEUS", TControleFrota::TControleFrota_TrocaPneus,
                            "V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS TIPO_PNEU, CP.NOME AS CONDPAG_NOME",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.TIPO_NOVO_RECAP" + kJuncaoCondPag);
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMTrocaPneus>(DeclaracaoTrocaPneus()), true);

} // namespace

TfSMTrocaPneus::TfSMTrocaPneus() : TfSMCustoFrota(DeclaracaoTrocaPneus()) {}

} // namespace trandor::server
