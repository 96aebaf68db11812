// The service-status answer of any document family, read from the message
// the service took out of the SOAP answer.
#pragma once
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/FiscXmlBase.h"

namespace fisc {

class TRetConsStatServ {
public:
    explicit TRetConsStatServ(const std::string& atagGrupoMsg) : tagGrupoMsg_(atagGrupoMsg) {}
    std::string versao;
    TFiscTipoAmbiente tpAmb = TFiscTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    trandor::DateTime dhRecbto;
    int tMed = 0;
    trandor::DateTime dhRetorno;
    std::string xObs;
    std::string XmlRetorno;
    // True unless loading or reading failed (the fields read so far stay).
    bool LerXml();

private:
    std::string tagGrupoMsg_;
};

} // namespace fisc
