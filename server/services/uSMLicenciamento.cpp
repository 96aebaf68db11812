#include "server/services/uSMLicenciamento.h"

namespace trandor::server {

namespace {

const DeclaracaoCustoFrota& DeclaracaoLicenciamento()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMLicenciamento";
        c.area = "Licenciamento";
        c.tabela = "VEIC_LICENCIAMENTO";
        c.chave = "VEIC_LICENCIAMENTO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, " + ColunasDoVeiculo("V") + ", F.NOME AS ORGAO_NOME"
                     " FROM VEIC_LICENCIAMENTO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.VEIC_LICENCIAMENTO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoParcelamentos("VEIC_LICENCIAMENTO_ID")};
        f.tipo = TControleFrota::TControleFrota_Licenciamento;
        f.comMotorista = false;
        f.cancelaParcelamento = true;
        f.lembrete = false;
        f.pedagio = false;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMLicenciamento>(DeclaracaoLicenciamento()), true);

} // namespace

TfSMLicenciamento::TfSMLicenciamento() : TfSMCustoFrota(DeclaracaoLicenciamento()) {}

} // namespace trandor::server
