// TRetEventoCTe: reads the texts that travel around a CT-e event: the
// authority's answer (retEventoCTe, or the generic retEnvEvento/retEvento),
// a bare request (eventoCTe or evento) and the processed event
// procEventoCTe, which holds both. The request fills InfEvento and the
// signature; every answer's infEvento becomes one item of retEvento.
// LerXml never raises: a text that cannot be read gives false.
#pragma once
#include <cstdint>
#include <string>

#include "fiscal/core/fdlLeitor.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/cte/fdlEventoCTe.h"

namespace fisc::cte {

class TRetEventoCTe {
public:
    TRetEventoCTe() = default;
    TRetEventoCTe(const TRetEventoCTe&) = delete;
    TRetEventoCTe& operator=(const TRetEventoCTe&) = delete;

    TLeitor Leitor;
    int64_t idLote = 0;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    TInfEvento InfEvento;
    TRetInfEventoCollection retEvento;
    std::string XML;
    TSignature signature;

    // True when an event part or an answer part was read.
    bool LerXml();
};

} // namespace fisc::cte
