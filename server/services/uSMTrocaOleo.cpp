/*
 * Declares the oil-change cost over VEIC_OLEO once, and gives that one declaration both to the
 * registration run during static initialization and to the constructor of every service object.
 */
#include "server/services/uSMTrocaOleo.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoTrocaOleo()
{
    static const DeclaracaoCustoFrota d = [] {
        auto f = CustoFrota("TrocaOleo", "VEIC_OLEO", TControleFrota::TControleFrota_TrocaOleo,
                            ColunasLembrete() + ", V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor);
        // Has to be set here, before the declaration becomes the const static that everyone
        // shares.
        f.lembrete = true;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMTrocaOleo>(DeclaracaoTrocaOleo()), true);

} // namespace

TfSMTrocaOleo::TfSMTrocaOleo() : TfSMCustoFrota(DeclaracaoTrocaOleo()) {}

} // namespace trandor::server
