/*
 * Describes the pickup manifest to the shared TfSMRomaneio class: the orders it takes, its report
 * and its search. The order query is TfSMOrdColeta's own, read under the alias OC. Putting an
 * order on a manifest fills ORDCOLETA_SAIDA_ID, which removes the order from this search and lets
 * its lines appear in the delivery manifest's search.
 */
#include "server/services/uSMOrdColeta_Saida.h"

#include "server/services/uSMOrdColeta.h"
#include "server/services/uSMOrdColeta_Comum.h"

namespace trandor::server {

const DeclaracaoRomaneio& TfSMOrdColeta_Saida::DeclaracaoOrdColeta_Saida()
{
    // Built once on the first call and then shared by reference, so the object must not be changed
    // after this lambda returns.
    static const DeclaracaoRomaneio d = [] {
        DeclaracaoRomaneio d = DeclaracaoDoTipo("Saida");
        d.trabalho.nome = "OrdColeta";
        d.trabalho.tabela = "ORDCOLETA";
        d.trabalho.chave = "ORDCOLETA_ID";
        d.trabalho.alias = "OC";
        d.trabalho.sql = TfSMOrdColeta::SqlOrdens();
        // An order carries its company itself, so no subquery is needed as it is for the delivery
        // manifest's lines.
        d.trabalhoDaEmpresa = "EMPRESAS_ID = :EMPRESA";
        d.donoTrabalho = "EMPRESAS_ID";

        d.arquivoJson = "OrdColeta_SaidaDB_Json";

        // One row comes out for each invoice line of each order, with the manifest and order
        // columns repeated. The LEFT JOINs keep a manifest without orders and an order without
        // lines, with NULL in the columns that have no source.
        d.sqlRelatorio =
            frete::ColunasRelatorioRomaneio(d.cadastro.chave, "DATA_RETORNO", "HORA_RETORNO") +
            ", OC.ORDCOLETA_ID, OC.NUMERO AS NUMERO_ORDEM, OC.DATA_EMISSAO, OC.HORA_EMISSAO, OC.DATA_PREVISAO,"
            " OC.DATA_COLETA, OC.REMETENTE_ID, " + frete::CodigoNome("RE") + " AS REMETENTE_TXT,"
            " ER.CEP AS CEP_ORIGEM, " +
            frete::EnderecoParte("ER", "MR", "UR", "PR") + " AS ENDERECO_ORIGEM," + frete::ColunasLinhaRelatorio(false) +
            frete::JuncoesRelatorioRomaneio(d.cadastro.tabela) +
            " LEFT JOIN ORDCOLETA OC ON OC.ORDCOLETA_SAIDA_ID = S.ORDCOLETA_SAIDA_ID"
            " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = OC.REMETENTE_ID"
            " LEFT JOIN ENDERECO ER ON ER.CLIENTES_ID = OC.REMETENTE_ID"
            " LEFT JOIN MUNICIPIOS MR ON MR.MUNICIPIOS_ID = ER.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS UR ON UR.ESTADOS_ID = MR.ESTADOS_ID"
            " LEFT JOIN PAISES PR ON PR.PAISES_ID = ER.PAISES_ID"
            " LEFT JOIN ORDCOLETA_DET D ON D.ORDCOLETA_ID = OC.ORDCOLETA_ID" +
            frete::JuncoesLinhaRelatorio() + " WHERE S.EMPRESAS_ID = :EMPRESAS_ID";
        // Ordering by the order first keeps the lines of one order together in the report.
        d.ordemRelatorio = "OC.ORDCOLETA_ID, D.ORDCOLETA_DET_ID";

        auto& b = d.busca;
        // The totals are subselects, not a join with ORDCOLETA_DET, so an order stays one row: two
        // lines with PESO 10 and 15 give a single row with PESO_CARREGADO 25. An order without
        // lines gets NULL totals, because SUM over no rows is NULL. The final test keeps orders
        // whose manifest key is 0 or NULL, since both mean that no manifest has taken them.
        b.sql = "SELECT OC.ORDCOLETA_ID, OC.EMPRESAS_ID, OC.NUMERO, OC.DATA_EMISSAO, OC.HORA_EMISSAO,"
                " OC.DATA_PREVISAO, OC.DATA_COLETA, OC.REMETENTE_ID, RE.NOME AS REMETENTE_TXT,"
                " OC.VEICULOSASSOC_ID, VE.DESCRICAO AS VEICULOSASSOC_TXT, OC.MOTORISTAS_ID, MO.NOME AS MOTORISTAS_TXT,"
                " OC.ITEMSCOMBO_TIPO_CARR, TC.CAPTION AS ITEMSCOMBO_TIPO_CARR_TXT, OC.ORDCOLETA_SAIDA_ID,"
                " OC.TEMPO_PERMANENCIA_ID, TP.CAPTION AS TEMPO_PERMANENCIA_TXT,"
                " EN.CEP AS CEP_REMETENTE, EN.BAIRRO AS BAIRRO_REMETENTE, EN.LOGRADOURO AS LOGRADOURO_REMETENTE,"
                " EN.MUNICIPIOS_ID AS MUNICIPIOS_REMETENTE_ID, MU.NOME_MUNICIPIO AS MUNICIPIOS_REMETENTE_TXT,"
                " UF.ESTADOS_ID AS UF_REMETENTE_ID, UF.NOME_UF AS UF_REMETENTE_TXT,"
                " (SELECT SUM(SD.VOLUMES) FROM ORDCOLETA_DET SD WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS VOLUMES_TOTAL,"
                " (SELECT CAST(SUM(SD.PESO) AS DOUBLE PRECISION) FROM ORDCOLETA_DET SD"
                " WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS PESO_CARREGADO,"
                " (SELECT CAST(SUM(SD.MT_CUBICOS) AS DOUBLE PRECISION) FROM ORDCOLETA_DET SD"
                " WHERE SD.ORDCOLETA_ID = OC.ORDCOLETA_ID) AS MT_CUBICOS_CARREGADO"
                " FROM ORDCOLETA OC"
                " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = OC.REMETENTE_ID"
                " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = OC.VEICULOSASSOC_ID"
                " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = OC.MOTORISTAS_ID"
                " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = OC.ITEMSCOMBO_TIPO_CARR"
                " LEFT JOIN ITEMSCOMBO TP ON TP.ITEMSCOMBO_ID = OC.TEMPO_PERMANENCIA_ID"
                " LEFT JOIN ENDERECO EN ON EN.CLIENTES_ID = OC.REMETENTE_ID"
                " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = EN.MUNICIPIOS_ID"
                " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID"
                " WHERE OC.EMPRESAS_ID = :EMPRESAS_ID" +
                std::string(frete::CondicaoEndereco()) + " AND (OC.ORDCOLETA_SAIDA_ID = 0 OR OC.ORDCOLETA_SAIDA_ID IS NULL)";
        // Names of result columns of the search, to be kept equal to its aliases.
        b.chaves[0] = "NUMERO";
        b.chaves[1] = "REMETENTE_ID";
        b.chaves[2] = "UF_REMETENTE_ID";
        b.chaves[3] = "MUNICIPIOS_REMETENTE_ID";
        b.colunaNumero = "OC.NUMERO";
        b.colunaParte = "OC.REMETENTE_ID";
        // The state is taken from the municipality row, so an address without a municipality has
        // NULL here.
        b.colunaUF = "MU.ESTADOS_ID";
        b.colunaMunicipio = "EN.MUNICIPIOS_ID";
        b.colunaLogradouro = "EN.LOGRADOURO";
        b.colunaCep = "EN.CEP";
        b.colunaBairro = "EN.BAIRRO";
        b.colunaTipoCarr = "OC.ITEMSCOMBO_TIPO_CARR";
        // PESO_CARREGADO and MT_CUBICOS_CARREGADO are aliases of subselects. SQL does not let the
        // WHERE of the same SELECT use such an alias, so limits on them cannot be written like
        // those on a table column.
        b.capacidadeDerivada = true;
        b.colunaPeso = "PESO_CARREGADO";
        b.colunaVolume = "MT_CUBICOS_CARREGADO";
        return d;
    }();
    return d;
}

TfSMOrdColeta_Saida::TfSMOrdColeta_Saida() : TfSMRomaneio(DeclaracaoOrdColeta_Saida()) {}

namespace {
// Runs during static initialisation; the declaration is built by this call if nothing has asked
// for it before.
const bool registrado = (RegistraRomaneio<TfSMOrdColeta_Saida>(TfSMOrdColeta_Saida::DeclaracaoOrdColeta_Saida()), true);
} // namespace

} // namespace trandor::server
