#include "server/services/uSMPedagio.h"

namespace trandor::server {

namespace {

// The toll-plaza passages of a toll. A key the toll does not have is skipped.
DeclaracaoFilho FilhoPedagioDet()
{
    DeclaracaoFilho f;
    f.nome = "PedagioDet";
    f.tabela = "PEDAGIO_DET";
    f.chave = "PEDAGIO_DET_ID";
    f.ligacao = "PEDAGIO_ID";
    f.alias = "PD";
    f.sql = "SELECT PD.*, C.NOME AS CLIENTES_TXT, IT.CAPTION AS NUM_EIXOS_TXT, MU.ESTADOS_ID, MU.COD_MUNICIPIO,"
            " MU.NOME_MUNICIPIO AS MUNICIPIO_NOME, E.UF AS UF_SIGLA, PA.NOME_PAIS AS PAISES_NOME"
            " FROM PEDAGIO_DET PD LEFT JOIN CLIENTES C ON C.CLIENTES_ID = PD.CLIENTES_ID"
            " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = PD.NUM_EIXOS_ID"
            " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = PD.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID LEFT JOIN PAISES PA ON PA.PAISES_ID = PD.PAISES_ID";
    return f;
}

const DeclaracaoCustoFrota& DeclaracaoPedagio()
{
    static const DeclaracaoCustoFrota d = [] {
        DeclaracaoCustoFrota f;
        auto& c = f.cadastro;
        c.classe = "TfSMPedagio";
        c.area = "Pedagio";
        c.tabela = "PEDAGIO";
        c.chave = "PEDAGIO_ID";
        c.alias = "X";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = "SELECT X.*, M.NOME AS MOTORISTAS_TXT, V.DESCRICAO AS VEICULOSASSOC_TXT"
                     " FROM PEDAGIO X LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID"
                     " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
        c.ordem = "X.PEDAGIO_ID";
        c.temDetalhes = true;
        c.filhos = {FilhoPedagioDet(), FilhoParcelamentos("PEDAGIO_ID")};
        f.tipo = TControleFrota::TControleFrota_Pedagio;
        f.comMotorista = true;
        f.cancelaParcelamento = true;
        f.lembrete = false;
        f.pedagio = true;
        f.copiaCorpo = "";
        return f;
    }();
    return d;
}

const bool registrado = (RegistraCustoFrota<TfSMPedagio>(DeclaracaoPedagio()), true);

} // namespace

TfSMPedagio::TfSMPedagio() : TfSMCustoFrota(DeclaracaoPedagio()) {}

} // namespace trandor::server
