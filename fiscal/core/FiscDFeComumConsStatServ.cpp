#include "fiscal/core/FiscDFeComumConsStatServ.h"

#include <ctime>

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
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[20];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &lt);
    return std::string(buf) + "-ped-sta.xml";
}

} // namespace fisc
