// Collection orders (ORDCOLETA) with their invoice lines (ORDCOLETA_DET):
// the list and edit screens on the register engine, the cubage of a line
// and the load summary of the order against the chosen vehicle.
#pragma once
#include "client/freight/uResumoCarga.h"
#include "client/registers/uDeclCadastro.h"
#include "platform/dataset/Dataset.h"

#include <functional>

namespace trandor::client {

class TfForEditCadastro;
class TfFrListDetalhe;

const TDeclCadastro& DeclOrdColeta();
// The column set of collection orders (a pickup manifest's orders; the
// register's list is the same as a master list).
const TDeclGrade& GradeOrdColeta();
// The column set of invoice lines (an order's, a delivery manifest's).
const TDeclGrade& GradeOrdColeta_Det();

// "Deletar" of a detail list inside its owner's screen: asks, then takes the
// selected rows off one by one (on the server at once while an existing
// owner is edited); `impede` stops at a row that must stay, having said why;
// `depois` runs in every case.
void ExcluiDetalhesSelecionados(TfFrListDetalhe& lista, TfForEditCadastro& dono, const std::string& detalhe,
                                const std::string& chave, const std::string& metodo,
                                const std::function<bool(platform::dataset::Dataset&)>& impede,
                                const std::function<void()>& depois);
void RegistraOrdColeta();

// The line screen's "Mt³" and "Peso Cubado" from its three dimensions.
void CalculaCubagem(TfForEditCadastro& f);
// The order screen's totals of its lines against the vehicle's capacities
// (labels LbCapacKG, LbCapacM3, LbTotalKG, LbTotalM3 and LbStatus).
void CalculaResumo(TfForEditCadastro& f);

} // namespace trandor::client
