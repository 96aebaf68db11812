// TfSMDestinos: the company's destinations (DESTINOS): named addresses,
// usually a client's, used as departure and arrival points of trips and by
// the route planning. ChecaDestinos gives a party the destination of its
// principal address when it has none yet.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMDestinos : public TfSMCadastro {
public:
    TfSMDestinos();
    static const DeclaracaoCadastro& DeclaracaoDestinos();
    bool ChecaDestinos(int AEmp_Cod, int AClientes_Id, std::string TipoCadastro);
};

} // namespace trandor::server
