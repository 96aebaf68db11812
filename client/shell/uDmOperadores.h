// TfDmOperadores: the operators (users) of the system, as far as the login
// needs them: the list, one operator, and the logged-in operator's globals.
#pragma once
#include "client/shell/uDmPadrao.h"

namespace trandor::client {

class TfDmOperadores : public TfDmPadrao {
public:
    TfDmOperadores();
    std::string NomeClasse() const override { return "TfDmOperadores"; }

    std::shared_ptr<Dataset> FDMemTableOperadores;

    // Every operator (aid 0) or one into `DataSet`, or into FDMemTableOperadores when null.
    bool Consultar_Operadores(Dataset* DataSet, int aid);
    // OperadorId, OperadorNome, OperadorLogin from the operator's row.
    bool AbasteceVarGlobal(int Id);
    // OPERADORES_ID of the operator with that login (compared without regard
    // to case and blanks around); 0 when none; -1 when the list could not be read.
    int BuscaPorLogin(const std::string& login);
    // True when the database holds no operator yet (false also when the list could not be read).
    bool SemOperadores();
};

extern TfDmOperadores* fDmOperadores;

} // namespace trandor::client
