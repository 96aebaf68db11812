// TfSMOperadores: the users of the system (operators) and the login check.
// Operators belong to no company; the list and the writes select them by
// operator id. SENHA is kept as a salted hash (uSenhaOperador) and never
// leaves the server: no answer carries it, and a write without a password
// keeps the stored one.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMOperadores : public TfSMCadastro {
public:
    TfSMOperadores();
    static const DeclaracaoCadastro& DeclaracaoOperadores();

    // POST TfSMOperadores/Operadores_Login with {"LOGIN":…,"SENHA":…}: true
    // when the password matches the operator's with that login. A database
    // with no operator yet takes the first login as its first operator
    // (NIVEL 1, Master) and answers true. An empty body answers 204.
    bool UpdateOperadores_Login();

protected:
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;
};

} // namespace trandor::server
