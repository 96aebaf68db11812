// Collection orders (ORDCOLETA) with their invoice lines (ORDCOLETA_DET):
// the list and edit screens on the register engine, the cubage of a line
// and the load summary of the order against the chosen vehicle.
#pragma once
#include "client/freight/uResumoCarga.h"
#include "client/registers/uDeclCadastro.h"

namespace trandor::client {

class TfForEditCadastro;

const TDeclCadastro& DeclOrdColeta();
// The column set of invoice lines (an order's, a delivery manifest's).
const TDeclGrade& GradeOrdColeta_Det();
void RegistraOrdColeta();

// The line screen's "Mt³" and "Peso Cubado" from its three dimensions.
void CalculaCubagem(TfForEditCadastro& f);
// The order screen's totals of its lines against the vehicle's capacities
// (labels LbCapacKG, LbCapacM3, LbTotalKG, LbTotalM3 and LbStatus).
void CalculaResumo(TfForEditCadastro& f);

} // namespace trandor::client
