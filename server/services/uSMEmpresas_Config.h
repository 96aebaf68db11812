// TfSMEmpresas_Config: the per-company settings the client needs to issue
// fiscal documents, send e-mail and endorse cargo insurance (one
// EMPRESAS_CONFIG row per company). SMTP_PASS and ATM_SENHA are answered as
// stored (the client logs in with them) and never reach a log. A save
// takes only values of each column's kind (the engine's checks).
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
};

} // namespace trandor::server
