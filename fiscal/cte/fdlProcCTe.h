// TProcCTe: the authority's authorisation protocol of one CT-e, CT-e OS or
// GTV-e ("protCTe"), and the writer of the processed document that the
// layout prescribes: the signed document and its protocol side by side in
// "cteProc", "cteOSProc" or "GTVeProc". The two parts come ready made
// (XML_CTe, XML_prot) or are assembled from the signed document's file and
// a receipt or situation answer, or from the protocol fields.
#pragma once
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc::cte {

inline constexpr const char* kNameSpaceCTe = "http://www.portalfiscal.inf.br/cte";

// The opening of a request's root group: its tag in the CT-e namespace, with
// the layout version.
inline std::string RaizPedidoCTe(std::string_view tag, const std::string& versao)
{
    return std::string(tag) + " xmlns=\"" + kNameSpaceCTe + "\" versao=\"" + versao + "\"";
}

// A text of the authority's protocol (xMotivo, xMsg, verAplic, …) as element
// or attribute text: the five XML special characters escaped, nothing else
// changed (accents stay as the authority sent them).
std::string TextoProtocoloXml(std::string_view texto);

class TProcCTe {
public:
    TGerador Gerador;
    std::string PathCTe;
    std::string PathRetConsReciCTe;
    std::string PathRetConsSitCTe;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    std::string chCTe;
    TDataHoraFuso dhRecbto;   // with the offset it was read with
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string Id;
    std::string Versao;
    int cMsg = 0;
    std::string xMsg;
    std::string XML_CTe;
    std::string XML_prot;

    // Writes the processed document into Gerador.ArquivoFormatoXML; true when
    // no alert was recorded. Nothing is written when an alert was.
    bool GerarXML();
};

// The protCTe group of p's protocol fields (the authority's texts escaped)
// under the layout version; dhRecbto as the caller formats it, the Id
// attribute only when comId.
std::string TextoProtCTe(const TProcCTe& p, const std::string& versao, const std::string& dhRecbto, bool comId);

} // namespace fisc::cte
