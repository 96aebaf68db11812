#include "server/services/uSMConsumoComb.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoConsumoComb()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMConsumoComb";
        c.area = "ConsumoComb";
        c.tabela = "VEIC_CONSUMO";
        c.chave = "VEIC_CONSUMO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, CB.DESCRICAO AS COMBUSTIVEL"
                     " FROM VEIC_CONSUMO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN COMBUSTIVEIS CB ON CB.COMBUSTIVEIS_ID = X.COMBUSTIVEIS_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_CONSUMO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_CONSUMO_ID")};
        f.tipo = TControleFrota::TControleFrota_ConsumoCombust;
        f.comMotorista = true;
        f.cancelaParcelamento = false;
        f.lembrete = false;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMConsumoComb>(DeclaracaoConsumoComb()), true);

} // namespace

TfSMConsumoComb::TfSMConsumoComb() : TfSMCustoFrota(DeclaracaoConsumoComb()) {}

} // namespace trandor::server
