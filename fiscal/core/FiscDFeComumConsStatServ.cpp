#include "fiscal/core/FiscDFeComumConsStatServ.h"
#include "fiscal/core/FiscDFeUtil.h"

namespace fisc {

TConsStatServ::TConsStatServ(const std::string& aVersao, const std::string& aNameSpace,
                             const std::string& atagGrupoMsg, bool aGerarcUF)
    : versao_(aVersao), nameSpace_(aNameSpace), tagGrupoMsg_(atagGrupoMsg), gerarcUF_(aGerarcUF) {}

std::string TConsStatServ::GerarXML() const {
    std::string x = "<consStatServ" + tagGrupoMsg_ + " " + nameSpace_ + " versao=\"" + versao_ + "\">";
    x += "<tpAmb>" + TpAmbToStr(tpAmb) + "</tpAmb>";
    if (gerarcUF_)
        x += "<cUF>" + std::to_string(cUF) + "</cUF>";
    x += "<xServ>STATUS</xServ>";
    x += "</consStatServ" + tagGrupoMsg_ + ">";
    return x;
}

std::string TConsStatServ::ObterNomeArquivo() const {
    return PrefixoArquivoAgora() + "-ped-sta.xml";
}

} // namespace fisc
