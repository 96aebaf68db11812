// TRetInutCTe: reads the authority's answer to the voiding of a range of
// CT-e numbers (retInutCTe), or the answer part of a stored voiding file.
// The range and protocol are read only when the range was voided (102).
// LerXml never raises.
#pragma once
#include <string>

#include "common/DateTime.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc::cte {

class TRetInutCTe {
public:
    TLeitor Leitor;
    std::string versao;
    std::string Id;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string xJust;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nCTIni = 0;
    int nCTFin = 0;
    trandor::DateTime dhRecbto;
    std::string nProt;

    bool LerXml();
};

} // namespace fisc::cte
