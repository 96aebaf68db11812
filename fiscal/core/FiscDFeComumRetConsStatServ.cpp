#include "fiscal/core/FiscDFeComumRetConsStatServ.h"
#include "fiscal/core/FiscXmlDocument.h"

namespace fisc {

bool TRetConsStatServ::LerXml() {
    try {
        TFiscXmlDocument doc;
        doc.LoadFromXml(XmlRetorno);
        TFiscXmlNode* raiz = doc.Root();
        versao = ConteudoDoAtributo(raiz->Attributes()["versao"]);
        const auto& f = raiz->Childrens();
        bool ok = false;
        tpAmb = TipoAmbienteDeTexto(ok, ComoTexto(ConteudoDoNo(f.FindAnyNs("tpAmb"), 0)));
        verAplic = ComoTexto(ConteudoDoNo(f.FindAnyNs("verAplic"), 0));
        cStat = ComoInteiro(ConteudoDoNo(f.FindAnyNs("cStat"), 1));
        xMotivo = ComoTexto(ConteudoDoNo(f.FindAnyNs("xMotivo"), 0));
        cUF = ComoInteiro(ConteudoDoNo(f.FindAnyNs("cUF"), 1));
        dhRecbto = ComoDataHora(ConteudoDoNo(f.FindAnyNs("dhRecbto"), 4));
        tMed = ComoInteiro(ConteudoDoNo(f.FindAnyNs("tMed"), 1));
        dhRetorno = ComoDataHora(ConteudoDoNo(f.FindAnyNs("dhRetorno"), 4));
        xObs = ComoTexto(ConteudoDoNo(f.FindAnyNs("xObs"), 0));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc
