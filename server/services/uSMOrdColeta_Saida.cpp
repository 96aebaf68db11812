#include "server/services/uSMOrdColeta_Saida.h"

#include "server/services/uSMOrdColeta.h"
#include "server/services/uSMOrdColeta_Comum.h"

namespace trandor::server {

namespace frete {

std::string SqlListaRomaneio(const std::string& tabela)
{
    return "SELECT S.*, VE.DESCRICAO AS VEICULOSASSOC_TXT, VE.ITEMSCOMBO_TIPO_CARR,"
           " TV.CAPTION AS ITEMSCOMBO_TIPO_CARR_TXT,"
           " C1.DESCRICAO AS CARRETA_PRIMARIA_TXT, C1.ITEMSCOMBO_TIPO_CARR AS TIPO_CARRETA_PRIMARIA_ID,"
           " T1.CAPTION AS TIPO_CARRETA_PRIMARIA_TXT,"
           " C2.DESCRICAO AS CARRETA_SECUNDARIA_TXT, C2.ITEMSCOMBO_TIPO_CARR AS TIPO_CARRETA_SECUNDARIA_ID,"
           " T2.CAPTION AS TIPO_CARRETA_SECUNDARIA_TXT,"
           " MO.NOME AS MOTORISTAS_TXT, DP.DESCRICAO AS DESTINOS_PARTIDA_TXT, DC.DESCRICAO AS DESTINOS_CHEGADA_TXT"
           " FROM " + tabela + " S"
           " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = S.VEICULOSASSOC_ID"
           " LEFT JOIN ITEMSCOMBO TV ON TV.ITEMSCOMBO_ID = VE.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN VEICULOSASSOC C1 ON C1.VEICULOSASSOC_ID = S.CARRETA_PRIMARIA_ID"
           " LEFT JOIN ITEMSCOMBO T1 ON T1.ITEMSCOMBO_ID = C1.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN VEICULOSASSOC C2 ON C2.VEICULOSASSOC_ID = S.CARRETA_SECUNDARIA_ID"
           " LEFT JOIN ITEMSCOMBO T2 ON T2.ITEMSCOMBO_ID = C2.ITEMSCOMBO_TIPO_CARR"
           " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = S.MOTORISTAS_ID"
           " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = S.DESTINOS_PARTIDA_ID"
           " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = S.DESTINOS_CHEGADA_ID"
           " WHERE S.EMPRESAS_ID = :EMPRESAS_ID";
}

// "<internal code> - <name>" of a joined party or driver: a missing code
// leaves its place empty; no joined row (no NOME) gives NULL.
std::string CodigoNome(const std::string& a)
{
    return "COALESCE(CAST(" + a + ".ID_INTERNO AS VARCHAR(20)), '') || ' - ' || " + a + ".NOME";
}

std::string ColunasRelatorioRomaneio(const std::string& chave, const std::string& data, const std::string& hora)
{
    return "SELECT S." + chave + ", S.NUMERO AS NUMERO_ROMANEIO, S.DATA_SAIDA, S.HORA_SAIDA, S.VEICULOSASSOC_ID,"
           " VE.PLACA || ' - ' || VE.DESCRICAO AS VEICULOSASSOC_TXT,"
           " S.CARRETA_PRIMARIA_ID, C1.PLACA || ' - ' || C1.DESCRICAO AS CARRETA_PRIMARIA_TXT,"
           " S.CARRETA_SECUNDARIA_ID, C2.PLACA || ' - ' || C2.DESCRICAO AS CARRETA_SECUNDARIA_TXT,"
           " S.MOTORISTAS_ID, " + CodigoNome("MO") + " AS MOTORISTAS_TXT,"
           " S.DESTINOS_PARTIDA_ID, DP.DESCRICAO AS DESTINOS_PARTIDA_TXT,"
           " S.DESTINOS_CHEGADA_ID, DC.DESCRICAO AS DESTINOS_CHEGADA_TXT, S." + data + ", S." + hora + ","
           " S.VOLUMES_TOTAL, S.MT_CUBICOS_CAPACIDADE, S.MT_CUBICOS_CARREGADO, S.MT_CUBICOS_MARGEM_QUEBRA,"
           " S.PESO_CAPACIDADE, S.PESO_CARREGADO, S.PESO_MARGEM_QUEBRA";
}

std::string JuncoesRelatorioRomaneio(const std::string& tabela)
{
    return " FROM " + tabela + " S"
           " LEFT JOIN VEICULOSASSOC VE ON VE.VEICULOSASSOC_ID = S.VEICULOSASSOC_ID"
           " LEFT JOIN VEICULOSASSOC C1 ON C1.VEICULOSASSOC_ID = S.CARRETA_PRIMARIA_ID"
           " LEFT JOIN VEICULOSASSOC C2 ON C2.VEICULOSASSOC_ID = S.CARRETA_SECUNDARIA_ID"
           " LEFT JOIN MOTORISTAS MO ON MO.MOTORISTAS_ID = S.MOTORISTAS_ID"
           " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = S.DESTINOS_PARTIDA_ID"
           " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = S.DESTINOS_CHEGADA_ID";
}

} // namespace frete

namespace {

// Columns of a line in the reports: the recipient's address with the line's
// own destination municipality and country.
std::string colunasLinhaRelatorio(bool comOrdem)
{
    return std::string(" D.ORDCOLETA_DET_ID,") + (comOrdem ? " D.ORDCOLETA_ID," : "") +
           " D.DATA, D.NUMERO_NF, D.CHAVE_ACESSO, D.VALOR_NF, D.DESTINATARIO_ID,"
           " " + frete::CodigoNome("DE") + " AS DESTINATARIO_TXT, ED.CEP AS CEP_DESTINO, " +
           frete::EnderecoParte("ED", "MD", "UD", "PD") +
           " AS ENDERECO_DESTINO, D.PESO, D.VOLUMES, D.COMPRIMENTO, D.LARGURA, D.ALTURA, D.PESO_CUBADO, D.MT_CUBICOS";
}

const char* kJuncoesLinhaRelatorio =
    " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = D.DESTINATARIO_ID"
    " LEFT JOIN ENDERECO ED ON ED.CLIENTES_ID = D.DESTINATARIO_ID"
    " LEFT JOIN MUNICIPIOS MD ON MD.MUNICIPIOS_ID = D.MUNICIPIOS_DESTINO_ID"
    " LEFT JOIN ESTADOS UD ON UD.ESTADOS_ID = MD.ESTADOS_ID"
    " LEFT JOIN PAISES PD ON PD.PAISES_ID = D.PAISES_DESTINO_ID";

} // namespace

namespace frete {
std::string ColunasLinhaRelatorio(bool comOrdem) { return colunasLinhaRelatorio(comOrdem); }
const char* JuncoesLinhaRelatorio() { return kJuncoesLinhaRelatorio; }
const char* CondicaoEndereco()
{
    return " AND (EN.TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR EN.TIPO_ENDERECO_ID IS NULL)"
           " AND (EN.STATUS = 'S' OR EN.STATUS IS NULL)";
}
} // namespace frete

const DeclaracaoRomaneio& TfSMOrdColeta_Saida::DeclaracaoOrdColeta_Saida()
{
    static const DeclaracaoRomaneio d = [] {
        DeclaracaoRomaneio d;
        auto& c = d.cadastro;
        c.classe = "TfSMOrdColeta_Saida";
        c.area = "OrdColeta_Saida";
        c.tabela = "ORDCOLETA_SAIDA";
        c.chave = "ORDCOLETA_SAIDA_ID";
        c.alias = "S";
        c.colunaEmpresa = "EMPRESAS_ID";
        c.sqlLista = frete::SqlListaRomaneio("ORDCOLETA_SAIDA");
        c.ordem = "S.ORDCOLETA_SAIDA_ID";
        c.localizacao = Localizacao::Tabela;
        d.sqlUm = "SELECT S.* FROM ORDCOLETA_SAIDA S"
                  " WHERE S.EMPRESAS_ID = :EMPRESAS_ID AND S.ORDCOLETA_SAIDA_ID = :CHAVE_REGISTRO";

        d.trabalho.nome = "OrdColeta";
        d.trabalho.tabela = "ORDCOLETA";
        d.trabalho.chave = "ORDCOLETA_ID";
        d.trabalho.ligacao = "ORDCOLETA_SAIDA_ID";
        d.trabalho.alias = "OC";
        d.trabalho.sql = TfSMOrdColeta::SqlOrdens();
        d.trabalhoDaEmpresa = "EMPRESAS_ID = :EMPRESA";
        d.donoTrabalho = "EMPRESAS_ID";

        d.viagens.nome = "ContViagens";
        d.viagens.tabela = "CONT_VIAGENS";
        d.viagens.chave = "CONT_VIAGENS_ID";
        d.viagens.ligacao = "ORDCOLETA_SAIDA_ID";
        d.viagens.alias = "VIA";
        d.viagens.sql = TfSMRomaneio::SqlViagens();
        d.outraLigacaoViagem = "ORDCOLETA_ENTREGA_ID";
        d.arquivoJson = "OrdColeta_SaidaDB_Json";

        d.sqlRelatorio =
            frete::ColunasRelatorioRomaneio("ORDCOLETA_SAIDA_ID", "DATA_RETORNO", "HORA_RETORNO") +
            ", OC.ORDCOLETA_ID, OC.NUMERO AS NUMERO_ORDEM, OC.DATA_EMISSAO, OC.HORA_EMISSAO, OC.DATA_PREVISAO,"
            " OC.DATA_COLETA, OC.REMETENTE_ID, " + frete::CodigoNome("RE") + " AS REMETENTE_TXT,"
            " ER.CEP AS CEP_ORIGEM, " +
            frete::EnderecoParte("ER", "MR", "UR", "PR") + " AS ENDERECO_ORIGEM," + frete::ColunasLinhaRelatorio(false) +
            frete::JuncoesRelatorioRomaneio("ORDCOLETA_SAIDA") +
            " LEFT JOIN ORDCOLETA OC ON OC.ORDCOLETA_SAIDA_ID = S.ORDCOLETA_SAIDA_ID"
            " LEFT JOIN CLIENTES RE ON RE.CLIENTES_ID = OC.REMETENTE_ID"
            " LEFT JOIN ENDERECO ER ON ER.CLIENTES_ID = OC.REMETENTE_ID"
            " LEFT JOIN MUNICIPIOS MR ON MR.MUNICIPIOS_ID = ER.MUNICIPIOS_ID"
            " LEFT JOIN ESTADOS UR ON UR.ESTADOS_ID = MR.ESTADOS_ID"
            " LEFT JOIN PAISES PR ON PR.PAISES_ID = ER.PAISES_ID"
            " LEFT JOIN ORDCOLETA_DET D ON D.ORDCOLETA_ID = OC.ORDCOLETA_ID" +
            frete::JuncoesLinhaRelatorio() + " WHERE S.EMPRESAS_ID = :EMPRESAS_ID";
        d.colunaRelatorio = "S.ORDCOLETA_SAIDA_ID";
        d.ordemRelatorio = "S.ORDCOLETA_SAIDA_ID, OC.ORDCOLETA_ID, D.ORDCOLETA_DET_ID";

        auto& b = d.busca;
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
        b.chaves[0] = "NUMERO";
        b.chaves[1] = "REMETENTE_ID";
        b.chaves[2] = "UF_REMETENTE_ID";
        b.chaves[3] = "MUNICIPIOS_REMETENTE_ID";
        b.colunaNumero = "OC.NUMERO";
        b.colunaParte = "OC.REMETENTE_ID";
        b.colunaUF = "MU.ESTADOS_ID";
        b.colunaMunicipio = "EN.MUNICIPIOS_ID";
        b.colunaLogradouro = "EN.LOGRADOURO";
        b.colunaCep = "EN.CEP";
        b.colunaBairro = "EN.BAIRRO";
        b.colunaTipoCarr = "OC.ITEMSCOMBO_TIPO_CARR";
        b.capacidadeDerivada = true;
        b.colunaPeso = "PESO_CARREGADO";
        b.colunaVolume = "MT_CUBICOS_CARREGADO";
        d.nomeQueryBusca = "FDQueryOrdColeta_Saida";
        return d;
    }();
    return d;
}

TfSMOrdColeta_Saida::TfSMOrdColeta_Saida() : TfSMRomaneio(DeclaracaoOrdColeta_Saida()) {}

namespace {
const bool registrado =
    (RegistraRomaneio<TfSMOrdColeta_Saida>(TfSMOrdColeta_Saida::DeclaracaoOrdColeta_Saida(), "Saida"), true);
} // namespace

} // namespace trandor::server
