#include "server/services/uSMMultas.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoMultas()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMMultas";
        c.area = "Multas";
        c.tabela = "VEIC_MULTAS";
        c.chave = "VEIC_MULTAS_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T, F.NOME AS ORGAO, F.NOME AS ORGAO_AUTUADOR, M.NOME AS MOTORISTA, MU.NOME_MUNICIPIO AS MUNICIPIO, MU.ESTADOS_ID AS UF_ID, E.UF, V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA"
                     " FROM VEIC_MULTAS X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = X.MUNICIPIOS_ID LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_MULTAS_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_MULTAS_ID")};
        f.tipo = TControleFrota::TControleFrota_Multa;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = true;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMMultas>(DeclaracaoMultas()), true);

} // namespace

TfSMMultas::TfSMMultas() : TfSMCustoFrota(DeclaracaoMultas()) {}

} // namespace trandor::server
