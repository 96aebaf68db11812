/*
 * Describes the revision kind of fleet cost once, and both the registration at program start and
 * the service's constructor read that same description.
 */
#include "server/services/uSMRevisao.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoRevisao()
{
    // Built on the first call, which may be the registration below, running while static objects
    // are still being initialized.
    static const DeclaracaoCustoFrota d = [] {
        auto f = CustoFrota("Revisao", "VEIC_REVISAO", TControleFrota::TControleFrota_Revisao,
                            ColunasLembrete() + ", V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT, CP.NOME AS CONDPAG_NOME",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor + " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN" + kJuncaoCondPag);
        f.lembrete = true;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMRevisao>(DeclaracaoRevisao()), true);

} // namespace

TfSMRevisao::TfSMRevisao() : TfSMCustoFrota(DeclaracaoRevisao()) {}

} // namespace trandor::server
