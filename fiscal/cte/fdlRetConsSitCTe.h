// TRetConsSitCTe: reads the answer of the situation consultation of one
// CT-e (retConsSitCTe; the answers of the synchronous submission are read
// the same way once their root is renamed): the document's status, its
// authorisation protocol, the cancellation data of status 101 and the
// processed events the authority lists. LerXml never raises.
#pragma once
#include <memory>
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/fdlLeitor.h"
#include "fiscal/cte/fdlProcCTe.h"
#include "fiscal/cte/fdlRetEnvEventoCTe.h"

namespace fisc::cte {

struct TRetCancCTe {
    std::string versao;  // never read
    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chCTe;
    trandor::DateTime dhRecbto;
    std::string nProt;
};

struct TRetEventoCTeCollectionItem {
    TRetEventoCTe RetEventoCTe;
};
using TRetEventoCTeCollection = TFiscObjectList<TRetEventoCTeCollectionItem>;

class TRetConsSitCTe {
public:
    TLeitor Leitor;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chCTe;
    TProcCTe protCTe;
    TRetCancCTe retCancCTe;
    // Absent until a reading reaches the events; made anew by each reading.
    std::unique_ptr<TRetEventoCTeCollection> procEventoCTe;
    std::string XMLprotCTe;

    // True when the answer was found and read completely.
    bool LerXml();
};

} // namespace fisc::cte
