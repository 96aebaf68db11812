#include "server/services/uSMRevisao.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoRevisao()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMRevisao";
        c.area = "Revisao";
        c.tabela = "VEIC_REVISAO";
        c.chave = "VEIC_REVISAO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T, V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR, IT.CAPTION AS GARANTIA_SN_TXT, CP.NOME AS CONDPAG_NOME"
                     " FROM VEIC_REVISAO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = X.GARANTIA_SN LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = X.CONDPAG_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_REVISAO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_REVISAO_ID")};
        f.tipo = TControleFrota::TControleFrota_Revisao;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = true;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMRevisao>(DeclaracaoRevisao()), true);

} // namespace

TfSMRevisao::TfSMRevisao() : TfSMCustoFrota(DeclaracaoRevisao()) {}

} // namespace trandor::server
