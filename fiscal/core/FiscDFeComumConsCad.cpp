#include "fiscal/core/FiscDFeComumConsCad.h"

namespace fisc {

std::string TConsCad::GerarXML() const {
    std::string x = "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + Versao + "\">";
    x += "<infCons><xServ>CONS-CAD</xServ><UF>" + UF + "</UF>";
    if (!IE.empty())
        x += "<IE>" + IE + "</IE>";
    else if (!CNPJ.empty())
        x += "<CNPJ>" + CNPJ + "</CNPJ>";
    else
        x += "<CPF>" + CPF + "</CPF>";
    x += "</infCons></ConsCad>";
    return x;
}

} // namespace fisc
