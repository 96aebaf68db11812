// TfDMEmpresas_Config: the settings row of a company (e-mail account, fiscal
// emission settings, certificate, export folder, insurer login, quote
// validity, backup reminder), loaded for the settings screens of the shell
// and asked two questions before documents are issued or mailed: is an
// emission environment chosen, and is the e-mail account complete.
#pragma once
#include "client/registers/uDmCadastro.h"

namespace trandor::client {

class TfDMEmpresas_Config : public TfDmCadastro {
public:
    TfDMEmpresas_Config();
    ~TfDMEmpresas_Config() override;
    std::string NomeClasse() const override { return "TfDMEmpresas_Config"; }

    std::shared_ptr<Dataset>& FDMemTableEmpresas_Config = FDMemTable;

    // 0: the working company.
    bool ConsultarEmpresas_Config(int AEmp_Cod) { return Consultar(AEmp_Cod); }
    // The working company's row holds an emission environment (AMBIENTE_ID > 0).
    bool ChecaAmbiente();
    // The working company's row holds a mail host, password and account and a port above 0.
    bool TemConfiguracaoEmail();
};

extern TfDMEmpresas_Config* fDMEmpresas_Config;
TfDMEmpresas_Config& DMEmpresas_Config();

// Makes the module known to the start-up and installs its environment check.
void RegistraEmpresas_Config();

} // namespace trandor::client
