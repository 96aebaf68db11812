#include "ClassesTeste.h"

namespace trandor::test {
namespace {
const trandor::server::RegistraMetodos<TfSMTesteFilha> metodos("TfSMTesteFilha", [](auto& m) {
    m("Propria", &TfSMTesteFilha::Propria);
});
// Registered after its methods on purpose: the order of files does not matter.
const trandor::server::RegistraClasse<TfSMTesteFilha> classe("TfSMTesteFilha", "TfSMTeste");
} // namespace
} // namespace trandor::test
