#include "server/services/uSMSeguro.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoSeguro()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMSeguro";
        c.area = "Seguro";
        c.tabela = "VEIC_SEGUROS";
        c.chave = "VEIC_SEGUROS_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T, V.PLACA AS VEIC_PLACA, V.RENAVAM AS VEIC_RENAVAM, V.DESCRICAO AS VEIC_DESC, CS.NOME AS CORR_SEG_NOME, F.NOME AS SEGURADORA_NOME, CP.NOME AS COND_PAG_NOME"
                     " FROM VEIC_SEGUROS X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN CORRETORA_SEG CS ON CS.CORRETORA_SEG_ID = X.CORRETORA_SEG_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = X.CONDPAG_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_SEGUROS_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_SEGUROS_ID")};
        f.tipo = TControleFrota::TControleFrota_Seguro;
        f.comMotorista = false;
        f.cancelaParcelamento = true;
        f.lembrete = true;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMSeguro>(DeclaracaoSeguro()), true);

} // namespace

TfSMSeguro::TfSMSeguro() : TfSMCustoFrota(DeclaracaoSeguro()) {}

} // namespace trandor::server
