// TretEnvCTe: reads the authority's answer to the asynchronous submission
// of a batch of CT-e (retEnviCte): status and the receipt under which the
// batch's result is fetched later. LerXml never raises.
#pragma once
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc::cte {

struct TInfREC {
    std::string nRec;
    trandor::DateTime dhRecbto;
    int tMed = 0;
};

class TretEnvCTe {
public:
    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfREC infRec;

    // True when the answer was found and read; false otherwise.
    bool LerXml();
};

} // namespace fisc::cte
