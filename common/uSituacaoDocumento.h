// What a fiscal document (CT-e, CT-e OS, MDF-e) may still become, by the
// status letter of its number row (C_STATUS of CONHECIMENTO_NUM,
// CONHECIMENTO_NUM_OS, MANIFESTO_NUM). The server's document engine refuses
// every change to a document that may no longer change, with the reason
// below, and the client's editors open such a document read-only showing
// the same reason: both read it here.
//
// A document may change while it has no number row, or its row is available
// ("D") or not emitted ("N"). Any other letter means the authority holds it
// (authorised "A", simulated "S", cancelled "C", denied "G", closed "E",
// voided "I", contingency "P"), or its number is reserved for a send in
// progress ("U"), or blocked ("B").
#pragma once
#include <string>
#include <string_view>

namespace trandor {

// Whether a document whose number row has this letter (blanks trimmed; ""
// for none) may still be changed.
bool DocumentoAlteravel(std::string_view letra);

// Why a document of that kind ("CT-e", "CT-e OS", "MDF-e") with this letter
// may not be changed; empty when it may.
std::string MotivoDocumentoInalteravel(std::string_view sigla, std::string_view letra);

} // namespace trandor
