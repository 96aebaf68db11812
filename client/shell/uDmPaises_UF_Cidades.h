// TfDmPaises_UF_Cidades: the countries, federal units and municipalities
// the screens look up, loaded from the server after the login.
#pragma once
#include "client/shell/uDmPadrao.h"

namespace trandor::client {

class TfDmPaises_UF_Cidades : public TfDmPadrao {
public:
    TfDmPaises_UF_Cidades();
    std::string NomeClasse() const override { return "TfDmPaises_UF_Cidades"; }

    std::shared_ptr<Dataset> FDMemTablePaises;
    std::shared_ptr<Dataset> FDMemTableUF;
    std::shared_ptr<Dataset> FDMemTableCidades;

    // Reloads the three tables; a failed load leaves its table closed.
    void AtualizaDados();
};

extern TfDmPaises_UF_Cidades* fDmPaises_UF_Cidades;

} // namespace trandor::client
