// Makes the CT-e OS and the payment of the transport operation part of the
// program: their data modules in the start-up, and the main window's
// actions "Conhecimento de Transporte Eletronico OS" and "Evento de
// Pagamento" opening their lists.
#pragma once

namespace trandor::client {

void RegistraTelasCTeOS();

} // namespace trandor::client
