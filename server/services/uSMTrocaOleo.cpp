#include "server/services/uSMTrocaOleo.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoTrocaOleo()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMTrocaOleo";
        c.area = "TrocaOleo";
        c.tabela = "VEIC_OLEO";
        c.chave = "VEIC_OLEO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T, V.DESCRICAO AS VEICULO, V.PLACA AS VEIC_PLACA, M.NOME AS MOTORISTA, F.NOME AS FORNECEDOR"
                     " FROM VEIC_OLEO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_OLEO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_OLEO_ID")};
        f.tipo = TControleFrota::TControleFrota_TrocaOleo;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = true;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMTrocaOleo>(DeclaracaoTrocaOleo()), true);

} // namespace

TfSMTrocaOleo::TfSMTrocaOleo() : TfSMCustoFrota(DeclaracaoTrocaOleo()) {}

} // namespace trandor::server
