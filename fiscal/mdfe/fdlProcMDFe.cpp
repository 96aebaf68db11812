#include "fiscal/mdfe/fdlProcMDFe.h"

#include "fiscal/core/FiscProcDFe.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::mdfe {

namespace {

std::string ChaveDoXml(const std::string& xml) { return Trim(TextoEntre(xml, "Id=\"MDFe", "\"")); }

// The protocol of a consultation answer: the fields of its infProt (infCanc
// for a cancelled document) copied as they are.
std::string ProtocoloDaConsulta(const std::string& resposta, const std::string& versao)
{
    const std::string cStatTxt = Trim(TextoEntre(resposta, "<cStat>", "</cStat>"));
    const std::string interno = cStatTxt == "101" ? TextoEntre(resposta, "<infCanc", "</infCanc>")
                                                  : TextoEntre(resposta, "<infProt", "</infProt>");
    auto copia = [](const std::string& fonte, const std::string& tag) {
        return "<" + tag + ">" + TextoEntre(fonte, "<" + tag + ">", "</" + tag + ">") + "</" + tag + ">";
    };
    std::string r = "<protMDFe versao=\"" + EscaparTextoXml(versao) + "\"><infProt>";
    for (const char* tag : {"tpAmb", "verAplic", "chMDFe", "dhRecbto", "nProt", "digVal", "cStat", "xMotivo"}) {
        const std::string t = tag;
        r += copia(t == "dhRecbto" || t == "nProt" ? interno : resposta, t);
    }
    r += "</infProt>";
    if (!TextoEntre(resposta, "<cMsg>", "</cMsg>").empty())
        r += "<infFisco>" + copia(resposta, "cMsg") + copia(resposta, "xMsg") + "</infFisco>";
    return r + "</protMDFe>";
}

} // namespace

std::string TextoProtMDFe(const TProcMDFe& p, const std::string& versao)
{
    const auto x = [](std::string_view t) { return EscaparTextoXml(t); };
    std::string r = "<protMDFe versao=\"" + x(versao) + "\"><infProt" +
                    (Trim(p.Id).empty() ? std::string() : " Id=\"" + x(p.Id) + "\"") + ">";
    r += "<tpAmb>" + TpAmbToStr(p.tpAmb) + "</tpAmb>";
    r += "<verAplic>" + x(p.verAplic) + "</verAplic>";
    r += "<chMDFe>" + x(p.chMDFe) + "</chMDFe>";
    r += "<dhRecbto>" + p.dhRecbto.Valor.formatIso() + x(p.dhRecbto.Fuso) + "</dhRecbto>";
    r += "<nProt>" + x(p.nProt) + "</nProt>";
    r += "<digVal>" + x(p.digVal) + "</digVal>";
    r += "<cStat>" + std::to_string(p.cStat) + "</cStat>";
    r += "<xMotivo>" + x(p.xMotivo) + "</xMotivo>";
    r += "</infProt>";
    if (p.cMsg > 0 || !p.xMsg.empty())
        r += "<infFisco><cMsg>" + std::to_string(p.cMsg) + "</cMsg><xMsg>" + x(p.xMsg) + "</xMsg></infFisco>";
    return r + "</protMDFe>";
}

bool TProcMDFe::GerarXML()
{
    Gerador.ListaDeAlertas.clear();

    if (XML_MDFe.empty() && XML_Prot.empty()) {
        nProt.clear();
        std::string documento;
        if (!LerArquivoExistente(PathMDFe, documento)) Gerador.wAlerta("XR04", "MDFe", "MDFe", "Arquivo não encontrado");
        chMDFe = ChaveDoXml(documento);
        if (chMDFe.empty())
            Gerador.wAlerta("XR01", "ID/MDFe", "Numero da chave do MDFe", "Nenhum valor informado");

        std::string protocolo;
        const bool comRecibo = !PathRetConsReciMDFe.empty();
        const bool comSituacao = !PathRetConsSitMDFe.empty();
        if (!comRecibo && !comSituacao) {
            if (!chMDFe.empty())
                protocolo = TextoProtMDFe(*this, Versao);
            else
                Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
        } else if (comRecibo && comSituacao) {
            Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Informe só um dos arquivos de resposta");
        } else if (comRecibo) {
            protocolo = ProtocoloDoRecibo(Gerador, PathRetConsReciMDFe, "MDFe", chMDFe, nProt);
        } else {
            std::string resposta;
            if (!LerArquivoExistente(PathRetConsSitMDFe, resposta))
                Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
            else
                protocolo = ProtocoloDaConsulta(resposta, Versao);
        }
        XML_MDFe = documento;
        XML_Prot = protocolo;
    }

    if (XML_MDFe.empty() != XML_Prot.empty())
        Gerador.wAlerta("XR07", "mdfeProc", "MDFe e protocolo", "O documento e o protocolo devem ser informados juntos");
    const std::string abre = "<MDFe xmlns";
    const std::string fecha = "</MDFe>";
    const std::size_t ini = XML_MDFe.find(abre);
    const std::size_t fim = ini == std::string::npos ? ini : XML_MDFe.find(fecha, ini);
    if (!XML_MDFe.empty() && fim == std::string::npos)
        Gerador.wAlerta("XR08", "MDFe", "MDFe", "O documento não é um MDF-e");
    if (!XML_Prot.empty() && XML_Prot.find("<protMDFe") == std::string::npos)
        Gerador.wAlerta("XR08", "protMDFe", "Protocolo do MDFe", "O protocolo não é de um MDF-e");

    if (!Gerador.ListaDeAlertas.empty() || XML_MDFe.empty()) return false;

    Gerador.ArquivoFormatoXML.clear();
    Gerador.wTexto("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Gerador.wGrupo("mdfeProc versao=\"" + EscaparTextoXml(Versao) + "\" xmlns=\"" + kNameSpaceMDFe + "\"");
    Gerador.wTexto(XML_MDFe.substr(ini, fim + fecha.size() - ini));
    Gerador.wTexto(XML_Prot);
    Gerador.wGrupo("/mdfeProc");
    return true;
}

} // namespace fisc::mdfe
