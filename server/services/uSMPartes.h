// TfSMPartes: what the three party registers share (clients, suppliers and
// logistics units): the one table CLIENTES told apart by TIPOCADASTRO_ID,
// with addresses and contacts. Every read is restricted to the class's kind
// and every write stamps it, whatever the body says.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMPartes : public TfSMCadastro {
public:
    // `tipo`: the kind's caption in "TipoCadastro_Cliente" ("Cliente", "Fornecedor", "Logistica").
    TfSMPartes(DeclaracaoCadastro declaracao, std::string tipo);

    int64_t TipoCadastroId();

protected:
    void DefineParametros(platform::firebird::Query& q, int64_t empresa) override;
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;

private:
    std::string tipo_;
};

// The declaration of a party register: class name, area ("Clientes"), and
// whether it offers AbreDataSet.
DeclaracaoCadastro DeclaracaoPartes(const std::string& classe, const std::string& area, bool abreDataSet);

} // namespace trandor::server
