#include "server/services/uSMTrocaPneus.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoTrocaPneus()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMTrocaPneus";
        c.area = "TrocaPneus";
        c.tabela = "VEIC_PNEUS";
        c.chave = "VEIC_PNEUS_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS TIPO_PNEU, CP.NOME AS CONDPAG_NOME"
                     " FROM VEIC_PNEUS X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.TIPO_NOVO_RECAP LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = X.CONDPAG_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_PNEUS_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_PNEUS_ID")};
        f.tipo = TControleFrota::TControleFrota_TrocaPneus;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = false;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMTrocaPneus>(DeclaracaoTrocaPneus()), true);

} // namespace

TfSMTrocaPneus::TfSMTrocaPneus() : TfSMCustoFrota(DeclaracaoTrocaPneus()) {}

} // namespace trandor::server
