/*
 * Describes the delivery manifest to the shared TfSMRomaneio class as data: which rows it takes,
 * its report query and its search query. The declaration is built once, on first use, and serves
 * both the registration at program start and every constructed object. The line query comes from
 * TfSMOrdColeta, so a change of its columns or of its alias D reaches this class too.
 */
#include "server/services/uSMOrdColeta_Entrega.h"

#include "server/services/uSMOrdColeta.h"

namespace trandor::server {

const DeclaracaoRomaneio& TfSMOrdColeta_Entrega::DeclaracaoOrdColeta_Entrega()
{
    // A function-local static is built at the first call, so the registration below can use it
    // during static initialisation.
    static const DeclaracaoRomaneio d = [] {
        DeclaracaoRomaneio d = DeclaracaoDoTipo("Entrega");
        d.trabalho.nome = "OrdColeta_Det";
        d.trabalho.tabela = "ORDCOLETA_DET";
        d.trabalho.chave = "ORDCOLETA_DET_ID";
        d.trabalho.alias = "D";
        d.trabalho.sql = TfSMOrdColeta::SqlLinhas();
        // A line is of the company through its order.
        d.trabalhoDaEmpresa = "ORDCOLETA_ID IN (SELECT OE.ORDCOLETA_ID FROM ORDCOLETA OE WHERE OE.EMPRESAS_ID = :EMPRESA)";
        // The owner of a line is its order, as ORDCOLETA_DET is tied to the company only through
        // ORDCOLETA.
        d.donoTrabalho = "ORDCOLETA_ID";

        // The text is glued from fragments, so the commas and leading blanks between them matter.
        // The LEFT JOIN keeps a manifest without lines in the report, with the line columns NULL.
        d.sqlRelatorio = frete::ColunasRelatorioRomaneio(d.cadastro.chave, "DATA_ENTREGA", "HORA_ENTREGA") +
                         "," + frete::ColunasLinhaRelatorio(true) + frete::JuncoesRelatorioRomaneio(d.cadastro.tabela) +
                         " LEFT JOIN ORDCOLETA_DET D ON D.ORDCOLETA_ENTREGA_ID = S.ORDCOLETA_ENTREGA_ID" +
                         frete::JuncoesLinhaRelatorio() + " WHERE S.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordemRelatorio = "D.ORDCOLETA_DET_ID";

        auto& b = d.busca;
        // Offers lines that are on no delivery manifest (0 or NULL) and whose order is already on
        // a pickup manifest; a NULL ORDCOLETA_SAIDA_ID fails the > 0 test. CondicaoEndereco is
        // inserted in the middle of the WHERE, so its text has to continue the condition before
        // it.
        b.sql = "SELECT D.ORDCOLETA_DET_ID, D.ORDCOLETA_ID, D.DATA, D.NUMERO_NF, D.CHAVE_ACESSO, D.VALOR_NF,"
                " D.DESTINATARIO_ID, DE.NOME AS DESTINATARIO_TXT, EN.CEP AS CEP_DESTINATARIO,"
                " EN.BAIRRO AS BAIRRO_DESTINATARIO, EN.LOGRADOURO AS LOGRADOURO_DESTINATARIO,"
                " EN.MUNICIPIOS_ID AS MUNICIPIOS_DESTINATARIO_ID, MU.NOME_MUNICIPIO AS MUNICIPIOS_DESTINATARIO_TXT,"
                " UF.ESTADOS_ID AS UF_DESTINATARIO_ID, UF.NOME_UF AS UF_DESTINATARIO_TXT,"
                " EN.PAISES_ID AS PAISES_DESTINO_ID, PA.NOME_PAIS AS PAISES_DESTINO_TXT,"
                " D.PESO, D.VOLUMES, D.COMPRIMENTO, D.LARGURA, D.ALTURA, D.PESO_CUBADO, D.MT_CUBICOS,"
                " OC.ITEMSCOMBO_TIPO_CARR, TC.CAPTION AS ITEMSCOMBO_TIPO_CARR_TXT, D.ORDCOLETA_ENTREGA_ID,"
                " D.TEMPO_PERMANENCIA_ID, TP.CAPTION AS TEMPO_PERMANENCIA_TXT, D.MANIFESTO_ID, D.CONHECIMENTO_ID"
                " FROM ORDCOLETA_DET D"
                " JOIN ORDCOLETA OC ON OC.ORDCOLETA_ID = D.ORDCOLETA_ID"
                " LEFT JOIN CLIENTES DE ON DE.CLIENTES_ID = D.DESTINATARIO_ID"
                " LEFT JOIN ITEMSCOMBO TC ON TC.ITEMSCOMBO_ID = OC.ITEMSCOMBO_TIPO_CARR"
                " LEFT JOIN ITEMSCOMBO TP ON TP.ITEMSCOMBO_ID = D.TEMPO_PERMANENCIA_ID"
                " LEFT JOIN ENDERECO EN ON EN.CLIENTES_ID = D.DESTINATARIO_ID"
                " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = EN.MUNICIPIOS_ID"
                " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID"
                " LEFT JOIN PAISES PA ON PA.PAISES_ID = EN.PAISES_ID"
                " WHERE OC.EMPRESAS_ID = :EMPRESAS_ID" +
                std::string(frete::CondicaoEndereco()) +
                " AND (D.ORDCOLETA_ENTREGA_ID = 0 OR D.ORDCOLETA_ENTREGA_ID IS NULL) AND OC.ORDCOLETA_SAIDA_ID > 0";
        // These four are result column names of the search above; renaming an alias there means
        // renaming it here.
        b.chaves[0] = "NUMERO_NF";
        b.chaves[1] = "DESTINATARIO_ID";
        b.chaves[2] = "UF_DESTINATARIO_ID";
        b.chaves[3] = "MUNICIPIOS_DESTINATARIO_ID";
        // The column settings from here on are qualified by the aliases of the search's FROM (D,
        // MU, EN, OC), unlike the result names in `chaves`.
        b.colunaNumero = "D.NUMERO_NF";
        b.numeroTexto = true;
        b.colunaParte = "D.DESTINATARIO_ID";
        b.colunaUF = "MU.ESTADOS_ID";
        b.colunaMunicipio = "EN.MUNICIPIOS_ID";
        b.colunaLogradouro = "EN.LOGRADOURO";
        b.colunaCep = "EN.CEP";
        b.colunaBairro = "EN.BAIRRO";
        b.colunaTipoCarr = "OC.ITEMSCOMBO_TIPO_CARR";
        // Weight and volume are plain columns of D here, while the pickup manifest names sums
        // computed in its SELECT.
        b.capacidadeDerivada = false;
        b.colunaPeso = "D.PESO";
        b.colunaVolume = "D.MT_CUBICOS";
        return d;
    }();
    return d;
}

TfSMOrdColeta_Entrega::TfSMOrdColeta_Entrega() : TfSMRomaneio(DeclaracaoOrdColeta_Entrega()) {}

namespace {
// The comma expression runs the registration and then yields true, which gives the constant a
// value to be initialised with.
const bool registrado =
    (RegistraRomaneio<TfSMOrdColeta_Entrega>(TfSMOrdColeta_Entrega::DeclaracaoOrdColeta_Entrega()), true);
} // namespace

} // namespace trandor::server
