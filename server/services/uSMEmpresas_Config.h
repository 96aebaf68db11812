// TfSMEmpresas_Config: the per-company settings the client needs to issue
// fiscal documents, send e-mail and endorse cargo insurance (one
// EMPRESAS_CONFIG row per company). SMTP_PASS and ATM_SENHA are answered as
// stored (the client logs in with them) and never reach a log. A save
// takes only values of each column's kind.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMEmpresas_Config : public TfSMCadastro {
public:
    TfSMEmpresas_Config();
    static const DeclaracaoCadastro& DeclaracaoEmpresas_Config();

protected:
    // Every read leaves the query's SQL dump in the Temporários folder.
    void AposAbrir(const platform::firebird::Query& q) override;
    // A value of the wrong kind (an object as a password, a text as the
    // environment) is refused, never stored as 0 or NULL.
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;
};

} // namespace trandor::server
