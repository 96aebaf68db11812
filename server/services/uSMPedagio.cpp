/*
 * Declares tolls as a kind of fleet cost: the common declaration from CustoFrota is extended with
 * the toll's passages and handed to TfSMCustoFrota, which does the work.
 */
#include "server/services/uSMPedagio.h"

namespace trandor::server {

namespace {

// The toll-plaza passages of a toll (TITULO_PAGO "S" while the passage's
// payable has a settlement). A key the toll does not have is skipped.
DeclaracaoFilho FilhoPedagioDet()
{
    DeclaracaoFilho f;
    f.nome = "PedagioDet";
    f.tabela = "PEDAGIO_DET";
    f.chave = "PEDAGIO_DET_ID";
    f.ligacao = "PEDAGIO_ID";
    f.alias = "PD";
    // Among several payables of a passage one with a settlement is enough for 'S'; a passage
    // without payables gives 'N'.
    f.sql = "SELECT PD.*, C.NOME AS CLIENTES_TXT, IT.CAPTION AS NUM_EIXOS_TXT, MU.ESTADOS_ID, MU.COD_MUNICIPIO,"
            " MU.NOME_MUNICIPIO AS MUNICIPIO_NOME, E.UF AS UF_SIGLA, PA.NOME_PAIS AS PAISES_NOME,"
            " IIF(EXISTS (SELECT 1 FROM TITULO T WHERE T.PEDAGIO_DET_ID = PD.PEDAGIO_DET_ID"
            " AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1), 'S', 'N') AS TITULO_PAGO"
            " FROM PEDAGIO_DET PD LEFT JOIN CLIENTES C ON C.CLIENTES_ID = PD.CLIENTES_ID"
            " LEFT JOIN ITEMSCOMBO IT ON IT.ITEMSCOMBO_ID = PD.NUM_EIXOS_ID"
            " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = PD.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS E ON E.ESTADOS_ID = MU.ESTADOS_ID LEFT JOIN PAISES PA ON PA.PAISES_ID = PD.PAISES_ID";
    return f;
}

const DeclaracaoCustoFrota& DeclaracaoPedagio()
{
    static const DeclaracaoCustoFrota d = [] {
        // The captions M and V selected here need both joins passed in the last argument.
        auto f = CustoFrota("Pedagio", "PEDAGIO", TControleFrota::TControleFrota_Pedagio,
                            "M.NOME AS MOTORISTAS_TXT, V.DESCRICAO AS VEICULOSASSOC_TXT",
                            kJuncaoVeiculo + kJuncaoMotorista);
        f.pedagio = true;
        // Inserted at the front, so the passages come before the children that CustoFrota has
        // already declared.
        f.cadastro.filhos.insert(f.cadastro.filhos.begin(), FilhoPedagioDet());
        return f;
    }();
    return d;
}

// Registers the class at program start with the same declaration object the constructor uses.
const bool registrado = (RegistraCustoFrota<TfSMPedagio>(DeclaracaoPedagio()), true);

} // namespace

TfSMPedagio::TfSMPedagio() : TfSMCustoFrota(DeclaracaoPedagio()) {}

} // namespace trandor::server
