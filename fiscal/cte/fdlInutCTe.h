// TinutCTe: the request inutCTe that voids a range of unused CT-e numbers,
// written for the voiding service (which signs infInut afterwards), and the
// reading of a stored voiding file (the request, the answer, or the
// processed voiding that holds both) into the fields and RetInutCTe.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"
#include "fiscal/core/fdlLeitor.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/cte/fdlRetInutCTe.h"

namespace fisc::cte {

class TinutCTe {
public:
    TinutCTe() = default;
    TinutCTe(const TinutCTe&) = delete;
    TinutCTe& operator=(const TinutCTe&) = delete;

    TLeitor Leitor;
    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nCTIni = 0;
    int nCTFin = 0;
    std::string xJust;
    std::string ID;
    TRetInutCTe RetInutCTe;
    std::string Versao;
    TSignature signature;

    // Builds ID and writes the request; true when no alert was recorded.
    // Neither the text nor the alerts are cleared first.
    bool GerarXML();
    bool LerXML(const std::string& CaminhoArquivo);
    // Never raises: a text that cannot be read gives false.
    bool LerXMLFromString(const std::string& AXML);
};

} // namespace fisc::cte
