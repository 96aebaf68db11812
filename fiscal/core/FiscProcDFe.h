// What the processed-document writers of the CT-e and the MDF-e share: the
// protocol of one document found in a receipt-consultation answer file.
#pragma once
#include <string>

#include "fiscal/core/fdlGerador.h"

namespace fisc {

// The protocol group ("prot" + doc: protCTe, protMDFe) of the answer file
// whose key (element "ch" + doc) is chave and whose nProt is filled; nProt
// receives it. Records on g "Arquivo não encontrado" (XR06, PROTOCOLO) for a
// missing file, and one "Nenhum valor informado" (XR01, PROTOCOLO/doc) per
// protocol tried without success; the alerts are cleared when one is found.
// Empty when none is.
std::string ProtocoloDoRecibo(TGerador& g, const std::string& caminho, const std::string& doc,
                              const std::string& chave, std::string& nProt);

} // namespace fisc
