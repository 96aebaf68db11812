// TEventoMDFe: the request of one MDF-e event ("eventoMDFe": cancellation,
// closing, driver inclusion, DF-e inclusion, payment of the transport
// operation, its confirmation and its change), written from the first item
// of Evento; reading of stored events back into Evento (processed events
// "procEventoMDFe" or bare requests) and the import of events from an INI
// text or file.
#pragma once
#include <cstdint>
#include <string>

#include "fiscal/core/fdlGerador.h"
#include "fiscal/mdfe/fdlEventoMDFe.h"

namespace fisc::mdfe {

class TEventoMDFe {
public:
    TGerador Gerador;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;  // "3.00"

    // Writes eventoMDFe for the first item of Evento into
    // Gerador.ArquivoFormatoXML; true when no alert was recorded. Raises
    // EventoException when Evento is empty, or when a payment change has no
    // payment item.
    bool GerarXML();
    bool LerXML(const std::string& CaminhoArquivo);
    // Appends one item read from a processed event or a bare request; the
    // reader's result (false: neither part found).
    bool LerXMLFromString(const std::string& AXML);
    std::string ObterNomeArquivo(TdfeTpEvento tpEvento) const;
    // Events from an INI text (LerFromIniTexto) or the INI file named
    // (LerFromIniArquivo); Evento is emptied first.
    bool LerFromIniTexto(const std::string& texto);
    bool LerFromIniArquivo(const std::string& caminho);

private:
    void GerarDetEvento(const TInfEvento& ev);
};

} // namespace fisc::mdfe
