/*
 * Joins a signed document and its protocol under one root. GerarXML works in two stages: it fills
 * XML_CTe and XML_prot when both are empty, then writes them into Gerador. The alert list links
 * the stages, since an alert raised while assembling stops the writing and makes the result false.
 * The key found in the signed text also picks the root and document tags.
 */
#include "fiscal/cte/fdlProcCTe.h"

#include <filesystem>

#include "fiscal/core/FiscProcDFe.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::cte {

namespace {

std::string ChaveDoXml(const std::string& xml) { return Trim(TextoEntre(xml, "Id=\"CTe", "\"")); }

} // namespace

std::string TextoProtocoloXml(std::string_view texto) { return EscaparTextoXml(texto); }

// Writes the elements in the same sequence as the tag list in GerarXML's situation branch, so a
// change to one belongs in the other. dhRecbto goes in unescaped, as the caller formatted it.
std::string TextoProtCTe(const TProcCTe& p, const std::string& versao, const std::string& dhRecbto, bool comId)
{
    // The protocol fields come from the authority's answer: escaped as text.
    const auto x = TextoProtocoloXml;
    std::string r = "<protCTe versao=\"" + x(versao) + "\">";
    r += comId ? "<infProt Id=\"" + x(p.Id) + "\">" : "<infProt>";
    r += "<tpAmb>" + TpAmbToStr(p.tpAmb) + "</tpAmb>";
    r += "<verAplic>" + x(p.verAplic) + "</verAplic>";
    r += "<chCTe>" + x(p.chCTe) + "</chCTe>";
    r += "<dhRecbto>" + dhRecbto + "</dhRecbto>";
    r += "<nProt>" + x(p.nProt) + "</nProt>";
    r += "<digVal>" + x(p.digVal) + "</digVal>";
    r += "<cStat>" + std::to_string(p.cStat) + "</cStat>";
    r += "<xMotivo>" + x(p.xMotivo) + "</xMotivo>";
    r += "</infProt>";
    if (p.cMsg > 0 || !p.xMsg.empty())
        r += "<infFisco><cMsg>" + std::to_string(p.cMsg) + "</cMsg><xMsg>" + x(p.xMsg) + "</xMsg></infFisco>";
    r += "</protCTe>";
    return r;
}

bool TProcCTe::GerarXML()
{
    // The result and the writing stage both depend on this list being empty, so alerts of an
    // earlier call must go first.
    Gerador.ListaDeAlertas.clear();

    // Ready-made parts skip the assembly. Assembled parts are stored in the same two fields, so a
    // second call reuses them until they are cleared.
    if (XML_CTe.empty() && XML_prot.empty()) {
        nProt.clear();
        std::string documento;
        if (!LerArquivoExistente(PathCTe, documento))
            Gerador.wAlerta("XR04", "CTe", "CTe", "Arquivo não encontrado");
        chCTe = ChaveDoXml(documento);
        if (chCTe.empty())
            Gerador.wAlerta("XR01", "ID/CTe", "Numero da chave do CTe", "Nenhum valor informado");

        std::string protocolo;
        const bool semRecibo = PathRetConsReciCTe.empty();
        const bool semSituacao = PathRetConsSitCTe.empty();
        bool dasPropriedades = false;
        // With neither path set the protocol comes from the fields of this object. When both are
        // set the receipt answer wins.
        if (semRecibo && semSituacao) {
            if (!chCTe.empty() || !nProt.empty())
                dasPropriedades = true;
            else
                Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
        } else if (!semRecibo) {
            protocolo = ProtocoloDoRecibo(Gerador, PathRetConsReciCTe, "CTe", chCTe, nProt);
        } else {
            std::string resposta;
            if (!LerArquivoExistente(PathRetConsSitCTe, resposta)) {
                Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
            } else {
                const std::string cStatTxt = Trim(TextoEntre(resposta, "<cStat>", "</cStat>"));
                std::string fonte;
                // For status 101 the data are taken from the cancellation group, and from infProt
                // when that group is absent.
                if (cStatTxt == "101") fonte = TextoEntre(resposta, "<infCanc", "</infCanc>");
                if (fonte.empty()) fonte = TextoEntre(resposta, "<infProt", "</infProt>");
                // The search text "<infProt" stops before the attributes, so fonte still begins
                // with them and the Id can be found here.
                const std::string id = TextoEntre(fonte, "Id=\"", "\">");
                protocolo = "<protCTe versao=\"" + Versao + "\">";
                protocolo += id.empty() ? "<infProt>" : "<infProt Id=\"" + id + "\">";
                // These values are copied as they stand in the answer's XML, where they are
                // already escaped. Escaping again would turn "&amp;" into "&amp;amp;".
                for (const char* tag : {"tpAmb", "verAplic", "chCTe", "dhRecbto", "nProt", "digVal", "cStat",
                                        "xMotivo"}) {
                    const std::string t = tag;
                    protocolo += "<" + t + ">" + TextoEntre(fonte, "<" + t + ">", "</" + t + ">") + "</" + t + ">";
                }
                protocolo += "</infProt>";
                const std::string cMsgTxt = TextoEntre(fonte, "<cMsg>", "</cMsg>");
                if (!cMsgTxt.empty())
                    protocolo += "<infFisco><cMsg>" + cMsgTxt + "</cMsg><xMsg>" +
                                 TextoEntre(fonte, "<xMsg>", "</xMsg>") + "</xMsg></infFisco>";
                protocolo += "</protCTe>";
            }
        }

        if (dasPropriedades) protocolo = TextoProtCTe(*this, Versao, dhRecbto.Valor.formatIso() + dhRecbto.Fuso, !Id.empty());
        XML_CTe = documento;
        XML_prot = protocolo;
    }

    if (Gerador.ListaDeAlertas.empty() && !XML_CTe.empty() && !XML_prot.empty()) {
        chCTe = ChaveDoXml(XML_CTe);
        // The model is the 21st and 22nd digit of the key, after 2 for the state, 4 for year and
        // month and 14 for the CNPJ. Index 20 with length 2 gives "67" for a CT-e OS; a short key
        // leaves 57.
        int modelo = 57;
        if (chCTe.size() >= 22) {
            const std::string m = chCTe.substr(20, 2);
            if (StrIsNumber(m)) modelo = std::stoi(m);
        }
        std::string raiz = "cteProc", doc = "CTe";
        if (modelo == 64) {
            raiz = "GTVeProc";
            doc = "GTVe";
        } else if (modelo == 67) {
            raiz = "cteOSProc";
            doc = "CTeOS";
        }
        Gerador.ArquivoFormatoXML.clear();
        Gerador.wTexto("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        Gerador.wTexto("<" + raiz + " versao=\"" + Versao + "\" xmlns=\"" + kNameSpaceCTe + "\">");
        // Searching for the tag with " xmlns" keeps "<CTe" from matching "<CTeOS". Cutting from
        // here also drops the signed text's own XML declaration, which may not appear inside
        // another document.
        const std::string abre = "<" + doc + " xmlns";
        const std::string fecha = "</" + doc + ">";
        std::size_t ini = XML_CTe.find(abre);
        if (ini != std::string::npos) {
            std::size_t fim = XML_CTe.find(fecha, ini);
            Gerador.wTexto(fim == std::string::npos ? XML_CTe.substr(ini)
                                                    : XML_CTe.substr(ini, fim + fecha.size() - ini));
        }
        Gerador.wTexto(XML_prot);
        Gerador.wTexto("</" + raiz + ">");
    }
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fisc::cte
