// TfDmEmpresas: the companies that use the system, as far as the start-up
// and the login need them (the list, one company with its addresses and
// contacts, the selection of the working company). The company register's
// screens add their operations here.
#pragma once
#include "client/shell/uDmPadrao.h"

namespace trandor::client {

class TfDmEmpresas : public TfDmPadrao {
public:
    TfDmEmpresas();
    std::string NomeClasse() const override { return "TfDmEmpresas"; }

    std::shared_ptr<Dataset> FDMemTableEmpresas;
    std::shared_ptr<Dataset> FDMemTableEnderecos;
    std::shared_ptr<Dataset> FDMemTableContatos;

    // The company list into FDMemTableDados (0: every company).
    bool ConsultarEmpresas(int Id);
    // One company with its addresses and contacts into FDMemTableEmpresas.
    bool ConsultarEmpresas_Detalhes(int Id);
    bool LoadEmpSel();
    bool Localiza(int Id) override;
    // Selects the company: EmpresaId, EmpresaIdInterno, EmpresaNome, EmpresaHabilitaContab.
    bool AbasteceVarGlobal(int Id);
    // EMPRESAS_ID of the company whose CNPJ or CPF (digits only) is the one
    // given; 0 when none has it, -1 when the companies could not be read
    // (the user was told). `cadastradas`: how many companies there are.
    int BuscaPorCNPJ(const std::string& cnpjCpf, int* cadastradas = nullptr);
};

extern TfDmEmpresas* fDmEmpresas;

} // namespace trandor::client
