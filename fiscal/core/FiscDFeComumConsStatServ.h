// The service-status request, the same for every document family: the
// family's tag suffix ("CTe"), its layout version and namespace.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"

namespace fisc {

class TConsStatServ {
public:
    // aNameSpace is the whole attribute text, e.g. xmlns="http://www.portalfiscal.inf.br/cte".
    TConsStatServ(const std::string& aVersao, const std::string& aNameSpace, const std::string& atagGrupoMsg,
                  bool aGerarcUF);
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taHomologacao;
    int cUF = 0;
    std::string GerarXML() const;
    // YYYYMMDDhhnnss (local time) + "-ped-sta.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string versao_, nameSpace_, tagGrupoMsg_;
    bool gerarcUF_;
};

} // namespace fisc
