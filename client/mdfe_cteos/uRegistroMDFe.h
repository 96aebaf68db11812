// Makes the MDF-e screens known to the program: the data module, the list
// (which opens the edit screen) and the MDF-e picker of the cargo-insurance
// endorsement editor.
#pragma once
#include "client/cte/uForEditAverbacao.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace trandor::client {

void RegistraTelasMDFe();

// The MDF-e list as a single-row picker; nullopt when nothing was chosen.
std::optional<TDocumentoEscolhido> EscolheMDFeNaLista();
// The stored authorised XML record of a manifest (NUMERO, CHAVE_ACESSO,
// PROTOCOLO, ARQ_XML, …); null when there is none.
nlohmann::json RegistroXMLAutorizadoMDFe(int manifestoId);

} // namespace trandor::client
