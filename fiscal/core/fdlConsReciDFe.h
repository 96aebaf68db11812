// The receipt query of an asynchronous submission, the same for every
// document family (tag suffix, layout version and namespace given).
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc {

class TConsReciDFe {
public:
    // aNameSpace is the whole attribute text, e.g. xmlns="http://www.portalfiscal.inf.br/cte".
    TConsReciDFe(const std::string& aVersao, const std::string& aNameSpace, const std::string& atagGrupoMsg);
    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taHomologacao;
    std::string nRec;
    // True when the generator recorded no alert; the text is Gerador.ArquivoFormatoXML.
    bool GerarXML();
    // The receipt number's digits + "-ped-rec.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string versao_, nameSpace_, tagGrupoMsg_;
};

} // namespace fisc
