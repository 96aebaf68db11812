/*
 * Walks the protocol groups of an answer file in order until one yields a protocol number, leaving
 * alerts on the generator along the way.
 */
#include "fiscal/core/FiscProcDFe.h"

#include <filesystem>

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlLeitor.h"

namespace fisc {

std::string ProtocoloDoRecibo(TGerador& g, const std::string& caminho, const std::string& doc,
                              const std::string& chave, std::string& nProt)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(caminho, ec)) {
        g.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
        return {};
    }
    TLeitor leitor;
    leitor.CarregarArquivo(caminho);
    for (int i = 1;; ++i) {
        std::string grupo = leitor.rExtrai(1, "prot" + doc, "", i);
        if (grupo.empty()) break;
        // nProt is written only when the key matches; a match with a blank number records an alert
        // and the search goes on.
        if (leitor.rCampo(TdfeTipoCampo::tcStr, "ch" + doc).AsString() == chave)
            nProt = leitor.rCampo(TdfeTipoCampo::tcStr, "nProt").AsString();
        if (!Trim(nProt).empty()) {
            // Empties the generator's whole list, including alerts recorded before this call.
            g.ListaDeAlertas.clear();
            return grupo;
        }
        g.wAlerta("XR01", "PROTOCOLO/" + doc, "Numero do protocolo", "Nenhum valor informado");
    }
    return {};
}

} // namespace fisc
