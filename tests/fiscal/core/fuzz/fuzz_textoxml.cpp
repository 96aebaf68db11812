// Fuzz target of the XML text decoder (and of the element-text filter it
// reverses): any input decodes without failing, and text without
// ampersands written as element text decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/Cp1252.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlAuxiliar.h"

using namespace fisc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string texto(reinterpret_cast<const char*>(data), size);
    std::string decodificado = DecodificarTextoXml(texto);
    if (decodificado != Trim(decodificado)) std::abort();

    std::string limpo = LimparTextoXml(true, texto, true, ";", true);
    if (limpo.find('<') != std::string::npos || limpo.find('>') != std::string::npos ||
        limpo.find('"') != std::string::npos)
        std::abort();

    if (trandor::isValidUtf8(texto) && texto.find('&') == std::string::npos) {
        std::string escrito = LimparTextoXml(false, texto, false, "", false);
        if (DecodificarTextoXml(escrito) != Trim(NormalizarAnsi(texto))) std::abort();
    }
    return 0;
}
