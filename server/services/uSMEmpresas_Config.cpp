/*
 * Declares the per-company settings to the TfSMCadastro engine: one SELECT narrowed to a company,
 * the table its writes go to and the columns held as secret. The constructor and the static
 * registration use the same declaration, and each read ends in AposAbrir, which dumps the query.
 */
#include "server/services/uSMEmpresas_Config.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMEmpresas_Config::DeclaracaoEmpresas_Config()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMEmpresas_Config";
        d.area = "Empresas_Config";
        d.tabela = "EMPRESAS_CONFIG";
        d.chave = "EMPRESAS_CONFIG_ID";
        d.alias = "C";
        d.colunaEmpresa = "EMPRESAS_ID";
        // The reading form: the export folder trimmed, with forward slashes.
        d.sqlLista =
            "SELECT C.EMPRESAS_CONFIG_ID, C.EMPRESAS_ID, C.VERSAO_REGISTRO, C.SMTP_HOST, C.SMTP_PORT, C.SMTP_USER, C.SMTP_PASS,"
            " C.MSG_EMAIL, C.REQUER_SSL, C.ENVIAR_PDF, C.PEDE_CONFIRMACAO, C.AGUARDA_ENVIO, C.REQUER_TLS,"
            " C.USAR_HTML, C.AMBIENTE, C.FORMA_EMISSAO, C.CONFIG_TIT_REC_ID, C.CONFIG_TIT_PAG_ID,"
            " C.CERT_NUMSERIE, C.CERT_DATAVENC, C.CERT_CERTIFICADORA, C.CERT_RAZAOSOCIAL, C.CERT_CNPJ,"
            " C.CERT_TIPO, CAST(REPLACE(TRIM(C.LOCAL_EXPORTAXML), '\\', '/') AS VARCHAR(500)) AS LOCAL_EXPORTAXML,"
            " C.EXPORTAR_PDF, C.AMBIENTE_ID, C.SSL_LIB, C.DIAS_VALIDADE_ORCAMENTO, C.LAYOUT_SEGURADORA,"
            " C.ATM_USUARIO, C.ATM_CODIGO, C.ATM_SENHA, C.DIAS_BACKUP,"
            " AMB.CAPTION AS AMBIENTE_TXT, SSL.CAPTION AS SSL_LIB_TXT"
            " FROM EMPRESAS_CONFIG C"
            " LEFT JOIN ITEMSCOMBO AMB ON AMB.ITEMSCOMBO_ID = C.AMBIENTE_ID"
            " LEFT JOIN ITEMSCOMBO SSL ON SSL.ITEMSCOMBO_ID = C.SSL_LIB"
            " WHERE C.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordem = "C.EMPRESAS_ID";
        // The SELECT reshapes the row: a stored LOCAL_EXPORTAXML of " C:\Notas\XML " is read as
        // "C:/Notas/XML", and the _TXT captions belong to ITEMSCOMBO. Locating rows in the table
        // itself keeps writes apart from those computed columns.
        d.localizacao = Localizacao::Tabela;
        // These names must match the columns of the SELECT; renaming one there means renaming it
        // here.
        d.secretas = {"SMTP_PASS", "ATM_SENHA"};
        return d;
    }();
    return d;
}

TfSMEmpresas_Config::TfSMEmpresas_Config() : TfSMCadastro(DeclaracaoEmpresas_Config()) {}

void TfSMEmpresas_Config::AposAbrir(const platform::firebird::Query& q)
{
    GravaLogSQL(q, "FDQueryEmpresas_Config", "FDQueryEmpresas_Config");
}

namespace {
const bool registrado =
    (RegistraCadastro<TfSMEmpresas_Config>(TfSMEmpresas_Config::DeclaracaoEmpresas_Config()), true);
} // namespace

} // namespace trandor::server
