// TRetEventoMDFe: reads the authority's answer to an MDF-e event
// ("retEventoMDFe", or a batch answer "retEnvEvento") and the processed
// event ("procEventoMDFe": the request and its answer). Leitor.Arquivo
// holds the text; a fresh reader is used per answer.
#pragma once
#include <cstdint>
#include <string>

#include "fiscal/core/fdlLeitor.h"
#include "fiscal/mdfe/fdlEventoMDFe.h"

namespace fisc::mdfe {

class TRetEventoMDFe {
public:
    TLeitor Leitor;
    int64_t idLote = 0;
    std::string versao;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string verAplic;
    int cStat = 0;
    int cOrgao = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;
    std::string XML;
    TSignature signature;

    // True when the request part or the answer part was found; false when
    // neither was, or when reading failed (what was read before stays).
    bool LerXml();
};

} // namespace fisc::mdfe
