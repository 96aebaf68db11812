// The stored XML of CT-e handed to the fiscal component: printing the DACTE
// and the cancellation event, and the export of the XML (and PDF) files of
// several CT-e into a folder, under names made only of numbers and keys.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace fisc::cte {
class Conhecimento;
}

namespace trandor::client {

class TfDmCTe;

// A document read from a layout that has no payment form (3.00, 4.00)
// takes the one the stored CT-e `cteId` was entered with; it keeps its
// own when that cannot be read.
void PoeFormaPagamento(TfDmCTe& dm, fisc::cte::Conhecimento& doc, int cteId);

// Prints the authorised CT-e of the text (with the cancelled mark when
// `cancelado`). Layouts 3.00 and 4.00 carry no payment form: the DACTE of
// the stored CT-e `cteId` shows the one it was entered with.
void ImprimeDacteXML(TfDmCTe& dm, const std::string& xmlCTe, bool cancelado = false, int cteId = 0);
// Prints the event of the text over its CT-e.
void ImprimeEventoXML(TfDmCTe& dm, const std::string& xmlCTe, const std::string& xmlEvento);

// Writes the stored authorised XML of each CT-e to `pastaXml` as
// "<número>_<chave>.xml" and its cancellation event, when it has one, to
// "Cancelamentos" as "<número>_<nome guardado>" (".xml" added only when the
// stored name lacks it); with `pdf` also the
// DACTE and the event as PDF under `pastaPdf`. The component must have been
// configured for the company. Answers the number of CT-e written.
int ExportaCTeXML(TfDmCTe& dm, const std::vector<int>& ids, const std::filesystem::path& pastaXml,
                  const std::filesystem::path& pastaPdf, bool pdf);

} // namespace trandor::client
