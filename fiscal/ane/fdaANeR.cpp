/*
 * Rebuilds a TANe from request text that must already be in Leitor.Arquivo when LerXml runs.
 * Scalar fields go through the reader, while the document is cut straight from the raw text and
 * then freed of its CDATA markers.
 */
#include "fiscal/ane/fdaANeR.h"

namespace fisc::ane {

namespace {

std::string SemCData(std::string s) {
    // The search restarts at the beginning after each erase, so a marker that an erase itself
    // brings together is removed too.
    for (const char* marca : {"<![CDATA[", "]]>"})
        for (size_t p; (p = s.find(marca)) != std::string::npos;) s.erase(p, std::char_traits<char>::length(marca));
    return s;
}

// A document element taken whole (it holds XML, which a field read would cut at its first tag).
std::string ConteudoBruto(const std::string& texto, const std::string& tag) {
    // Only the bare tag matches; an opening tag with attributes gives an empty string, as does a
    // missing closing tag.
    const std::string abre = "<" + tag + ">", fecha = "</" + tag + ">";
    size_t i = texto.find(abre);
    if (i == std::string::npos) return {};
    i += abre.size();
    size_t f = texto.find(fecha, i);
    return f == std::string::npos ? std::string() : texto.substr(i, f - i);
}

} // namespace

bool TANeR::LerXml() {
    Leitor.Grupo = Leitor.Arquivo;
    auto campo = [&](const char* tag) { return Leitor.rCampo(TdfeTipoCampo::tcStr, tag).AsString(); };
    ANe->usuario = campo("usuario");
    ANe->senha = campo("senha");
    ANe->codatm = campo("codatm");
    // The first non-empty element of the three wins; a mail registration has none, so xmlDFe stays
    // empty.
    ANe->xmlDFe = SemCData(ConteudoBruto(Leitor.Arquivo, "xmlCTe"));
    if (ANe->xmlDFe.empty()) ANe->xmlDFe = SemCData(ConteudoBruto(Leitor.Arquivo, "xmlNFe"));
    if (ANe->xmlDFe.empty()) ANe->xmlDFe = SemCData(ConteudoBruto(Leitor.Arquivo, "xmlMDFe"));
    ANe->aplicacao = campo("aplicacao");
    ANe->assunto = campo("assunto");
    ANe->remetentes = campo("remetentes");
    ANe->destinatarios = campo("destinatarios");
    ANe->corpo = campo("corpo");
    ANe->chave = campo("chave");
    ANe->chaveresp = campo("chaveresp");
    return true;
}

} // namespace fisc::ane
