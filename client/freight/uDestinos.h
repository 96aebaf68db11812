// Destinations: the places the route calculation visits (a description, a
// postal address and the client, supplier or logistics unit it belongs to).
// The register's screens are a declaration on the register engine
// (TfDmDestinos, TfForListDestinos, TfForEditDestinos); the functions below
// are the data module's services to the route calculation and the quotes.
#pragma once
#include "client/freight/uCalculaRotas.h"
#include "client/registers/uDeclCadastro.h"

#include <string>

namespace trandor::client {

class TfDmCadastro;

const TDeclCadastro& DeclDestinos();
// The destinations' data module (made on first use).
TfDmCadastro& DmDestinos();

// The text sent to the distance service for the current row of the list:
// street, number, district, city, state and postal code joined by one blank,
// as stored (an empty field still leaves its blank). Empty when the list is
// not open.
std::string EnderecoCompleto(TfDmCadastro& dm);
// True when the list holds a destination of the client (it becomes the
// current row); otherwise the server creates the client's destinations from
// its principal addresses, the list is loaded again and the server's answer
// is given. False on any failure.
bool ChecaDestinos(TfDmCadastro& dm, int AClientes_Id);
// The place lookup of the route calculation: an id is a destination's id,
// else a client's (its first destination); none when neither is listed.
TCalculaRotas::TLocalizaLugar LocalizaLugarDestinos(TfDmCadastro& dm);

// Registers the screens of the freight area with the program.
void RegistraFrete();

} // namespace trandor::client
