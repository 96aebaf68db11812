/*
 * Builds the request body as a flat run of elements in Gerador, without writing a root around
 * them. GerarXml picks the layout from Seguradora, and in the ATM layout TipoDoc decides what
 * follows the login fields. Both properties must therefore be set, and the TANe filled, before the
 * call.
 */
#include "fiscal/ane/fdaANeW.h"

#include "common/uFuncoes.h"

namespace fisc::ane {

// Leading blanks are skipped only to find the declaration: a text without one, or whose
// declaration is not closed, comes back unchanged, blanks included. A line break after the closing
// mark is kept.
std::string RetiraDeclaracaoXml(const std::string& xml) {
    size_t i = 0;
    while (i < xml.size() && (xml[i] == ' ' || xml[i] == '\r' || xml[i] == '\n' || xml[i] == '\t')) ++i;
    if (xml.compare(i, 5, "<?xml") != 0) return xml;
    size_t fim = xml.find("?>", i);
    if (fim == std::string::npos) return xml;
    return xml.substr(fim + 2);
}

bool TANeW::GerarXml() {
    switch (Seguradora) {
    case TSeguradora::tsATM: return GerarXml_ATM();
    case TSeguradora::tsELT: return GerarXml_ELT();
    }
    // Reached only when Seguradora holds a value outside the enumeration.
    return false;
}

bool TANeW::GerarXml_ATM() {
    Gerador.LimparArquivo();
    Gerador.wCampo(TdfeTipoCampo::tcStr, "#1", "usuario", 1, 20, 1, ANe->usuario, "login: nome do usuário");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "#2", "senha", 1, 20, 1, ANe->senha, "login: senha do usuário");
    // The carrier code as a whole number: leading zeros go, a text that is not a number is 0.
    const std::string digitos = trandor::SoNumeros(ANe->codatm);
    int64_t codigo = 0;
    // The digits must equal the trimmed text, so "00123" gives 123 and "12-3" gives 0. The limit
    // of 18 digits keeps stoll from throwing, since a 19-digit number can exceed 64 bits.
    if (!digitos.empty() && digitos == trandor::AparaTexto(ANe->codatm) && digitos.size() <= 18) codigo = std::stoll(digitos);
    Gerador.wCampo(TdfeTipoCampo::tcInt, "#3", "codatm", 1, 20, 1, codigo, "login: codigo AT&M");

    auto documento = [&](const char* tag) {
        Gerador.wTexto(std::string("<") + tag + "><![CDATA[" + RetiraDeclaracaoXml(ANe->xmlDFe) + "]]></" + tag + ">");
    };
    switch (TipoDoc) {
    case TTipoDoc::tdNFe: documento("xmlNFe"); break;
    case TTipoDoc::tdCTe: documento("xmlCTe"); break;
    case TTipoDoc::tdMDFe: documento("xmlMDFe"); break;
    // The mail registration carries no document, so xmlDFe is not used here.
    case TTipoDoc::tdAddBackMail:
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "aplicacao", 1, 20, 1, ANe->aplicacao, "Nome da Aplicação");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "assunto", 1, 20, 1, ANe->assunto, "Assunto do e-mail");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "remetentes", 1, 20, 1, ANe->remetentes, "Remetentes do e-mail");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "destinatarios", 1, 20, 1, ANe->destinatarios,
                       "Destinatários do e-mail");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "corpo", 1, 20, 1, ANe->corpo, "Corpo do e-mail");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "chave", 1, 20, 1, ANe->chave, "Chave");
        Gerador.wCampo(TdfeTipoCampo::tcStr, "#4", "chaveresp", 1, 20, 1, ANe->chaveresp, "Chave Resposta");
        break;
    }
    return Gerador.ListaDeAlertas.empty();
}

bool TANeW::GerarXml_ELT() {
    Gerador.LimparArquivo();
    // size() counts bytes, not characters: an accented letter in UTF-8 adds two. The count covers
    // xmlDFe as held, including a declaration if it has one.
    Gerador.wCampo(TdfeTipoCampo::tcStr, "#1", "tem:Length", 1, 10, 1, std::to_string(ANe->xmlDFe.size()),
                   "Tamanho do documento a ser averbado");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "#2", "tem:FileName", 1, 44, 1, ANe->NomeArq, "Nome do arquivo");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "#3", "tem:CNPJ", 14, 14, 1, trandor::SoNumeros(ANe->CNPJ), "CNPJ(MF)");
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fisc::ane
