// TProcMDFe: the authority's authorisation of one MDF-e (the content of its
// "protMDFe") and the writer of the processed document, "mdfeProc", that
// joins the signed MDF-e and its protocol. The two parts come ready made
// (XML_MDFe, XML_Prot), or are built from the signed document's file and a
// receipt or consultation answer, or from the protocol fields.
#pragma once
#include <string>
#include <string_view>

#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc::mdfe {

inline constexpr const char* kNameSpaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

// The opening of a request's root group: its tag in the MDF-e namespace, with
// the layout version.
inline std::string RaizPedidoMDFe(std::string_view tag, const std::string& versao)
{
    return std::string(tag) + " xmlns=\"" + kNameSpaceMDFe + "\" versao=\"" + versao + "\"";
}

class TProcMDFe {
public:
    TGerador Gerador;
    std::string PathMDFe;
    std::string PathRetConsReciMDFe;
    std::string PathRetConsSitMDFe;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    std::string chMDFe;
    std::string Id;  // the protocol's own Id (infProt), when it has one
    TDataHoraFuso dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string Versao;
    int cMsg = 0;
    std::string xMsg;
    std::string XML_MDFe;
    std::string XML_Prot;

    // Writes the processed document into Gerador.ArquivoFormatoXML; true when
    // no alert is left. With XML_MDFe and XML_Prot both given they are used
    // as they are; with both empty they are built from the files and the
    // fields. Only one of them given, a document without an MDFe element or
    // a protocol without a protMDFe element is an alert: nothing is written
    // and the result is false.
    bool GerarXML();
};

// The protMDFe group of p's protocol fields (every text escaped) under the
// version; dhRecbto with the offset it carries, without one when it has none.
std::string TextoProtMDFe(const TProcMDFe& p, const std::string& versao);

} // namespace fisc::mdfe
