/*
 * Declares traffic fines as one kind of fleet cost and registers the class at program start. The
 * declaration is built once, on first use, and serves both the registration and the constructor.
 */
#include "server/services/uSMMultas.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoMultas()
{
    static const DeclaracaoCustoFrota d = [] {
        // The state E is reached through the municipality, so a fine without one stays listed with
        // UF null.
        auto f = CustoFrota("Multas", "VEIC_MULTAS", TControleFrota::TControleFrota_Multa,
                            ColunasLembrete() + ", F.NOME AS ORGAO, F.NOME AS ORGAO_AUTUADOR, M.NOME AS MOTORISTA, MU.NOME_MUNICIPIO AS MUNICIPIO, MU.ESTADOS_ID AS UF_ID, E.UF, V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA",
                            kJuncaoVeiculo + kJuncaoMotorista + kJuncaoFornecedor + " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = X.MUNICIPIOS_ID LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID");
        f.lembrete = true;
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMMultas>(DeclaracaoMultas()), true);

} // namespace

TfSMMultas::TfSMMultas() : TfSMCustoFrota(DeclaracaoMultas()) {}

} // namespace trandor::server
