// The requests of the MDF-e consultation services: TConsSitMDFe
// ("consSitMDFe", the situation of one MDF-e by its access key) and
// TConsMDFeNaoEnc ("consMDFeNaoEnc", the issuer's MDF-e not yet closed).
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlGerador.h"

namespace fisc::mdfe {

class TConsSitMDFe {
public:
    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string chMDFe;
    std::string Versao;

    // Writes the request into Gerador.ArquivoFormatoXML; true without alerts.
    bool GerarXML();
};

class TConsMDFeNaoEnc {
public:
    TGerador Gerador;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    std::string CNPJCPF;
    std::string Versao;

    bool GerarXML();
};

} // namespace fisc::mdfe
