// TfDmDepartamento: the departments, shared by every company. Two tables: the
// list (FDMemTableDados) and the one department being included or edited
// (FDMemTableDepartamento), loaded from TfSMDepartamento.
#pragma once
#include "client/shell/uDmPadrao.h"

namespace trandor::client {

class TfDmDepartamento : public TfDmPadrao {
public:
    TfDmDepartamento();
    // The start-up may own and free the module: the global then forgets it.
    ~TfDmDepartamento() override;
    std::string NomeClasse() const override { return "TfDmDepartamento"; }

    std::shared_ptr<Dataset> FDMemTableDepartamento;

    // Loads the list into FDMemTableDados (on its last row); with a target
    // and rows, copies the list into it.
    void ConsultarDepartamento(Dataset* DataSet);
    void ConsultarDepartamento_Detalhes(int ADepartamento_Id);
    void Incluir() override;
    void Modificar(int AID) override;
    bool Gravar() override;
    bool Excluir(int AID) override;
    void Cancelar() override;
    bool Localiza(int AID) override;
    void LimparDados();
    int Retorna_MaxCodInterno();
    // The system-supplied departments (server side); false when it failed.
    bool CarregaDadosDefault();
};

extern TfDmDepartamento* fDmDepartamento;
TfDmDepartamento& DmDepartamento();

} // namespace trandor::client
