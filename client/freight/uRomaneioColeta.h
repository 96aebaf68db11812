// The pickup manifest ("Romaneio de Coleta", ORDCOLETA_SAIDA): open
// collection orders put on one vehicle trip. The list and edit screens are a
// declaration on the register engine; the edit screen checks the load of its
// orders against the vehicle's capacity less the breakage margins and plans
// the trip legs (CONT_VIAGENS) through the route calculation.
#pragma once
#include "client/registers/uDeclCadastro.h"

namespace trandor::client {

class TfForEditCadastro;

const TDeclCadastro& DeclOrdColeta_Saida();
// The delivery manifest ("Romaneio de Entrega", ORDCOLETA_ENTREGA): the same
// screens over invoice lines of collected orders and their recipients.
const TDeclCadastro& DeclOrdColeta_Entrega();
// Registers both manifests.
void RegistraOrdColeta_Saida();

// The load summary of the manifest's orders and the legs summary; false
// when the load does not fit (the save is then disabled).
bool CalculaResumoRomaneio(TfForEditCadastro& f);
// "Gerar Rotas": the legs of the shortest tour from the departure through the
// senders to the arrival.
void GerarRotas(TfForEditCadastro& f);

} // namespace trandor::client

// The printed manifests.
#include "client/freight/uRelRomaneio.h"
