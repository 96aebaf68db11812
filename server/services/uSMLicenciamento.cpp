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
        c.sqlLista = "SELECT X.*, V.ID_INTERNO, V.PLACA, V.DESCRICAO, V.RENAVAM, V.TARA, V.CAPAC_KG, V.CAPAC_M3, V.CAPAC_KG_MARGEM, V.CAPAC_M3_MARGEM, V.ALIENACAO_ID, V.COMBUSTIVEIS_ID, V.MOTORISTAS_ID, V.NUM_EIXOS_ID, V.ESTADOS_ID_LICEN, V.ESTADOS_ID_PROP, V.ITEMSCOMBO_TIPO_CARR, V.ITEMSCOMBO_TIPO_VEIC, V.ITEMSCOMBO_TIPO_RODA, V.ITEMSCOMBO_TIPO_PROP, V.ITEMSCOMBO_TIPO_PROP_VEIC, V.RNTRC, V.TIPO_PESSOA, V.CNPJ, V.CPF, V.NOME, V.NOMEFAN, V.INSC_ESTADUAL, V.MARCA, V.MODELO, V.COR, V.ANO_FABRIC, V.ANO_MODELO, V.CHASSI, V.CATEGORIA, V.CAPACIDADE, V.POTENCIA, V.CILINDRADA, V.TAF_VEICULO, V.NREG_ESTADUAL, F.NOME AS ORGAO_NOME"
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
