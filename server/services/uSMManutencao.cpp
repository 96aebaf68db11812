#include "server/services/uSMManutencao.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoManutencao()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMManutencao";
        c.area = "Manutencao";
        c.tabela = "VEIC_MANUTENCAO";
        c.chave = "VEIC_MANUTENCAO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT, CP.NOME AS CONDPAG_NOME"
                     " FROM VEIC_MANUTENCAO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = X.CONDPAG_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_MANUTENCAO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_MANUTENCAO_ID")};
        f.tipo = TControleFrota::TControleFrota_Manutencao;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = false;
        f.pedagio = false;
        f.copiaCorpo = "ManutencaoDB_Json";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMManutencao>(DeclaracaoManutencao()), true);

} // namespace

TfSMManutencao::TfSMManutencao() : TfSMCustoFrota(DeclaracaoManutencao()) {}

} // namespace trandor::server
