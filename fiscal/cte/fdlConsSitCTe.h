// TConsSitCTe: writes the request consSitCTe that asks the authority for the
// situation of one CT-e by its access key.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc::cte {

class TConsSitCTe {
public:
    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string chCTe;
    std::string Versao;

    // Writes the request into Gerador.ArquivoFormatoXML (cleared first; the
    // alerts are kept); true when the alert list is empty.
    bool GerarXML();
};

} // namespace fisc::cte
