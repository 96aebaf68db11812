// TCarregaListaCTe: loads the CT-e list of the list screen so that the screen
// opens at once, as the register lists load (TCarregaLista): the company's
// newest CT-e (a first page, a screenful and more) are read on the caller's
// thread and shown, the list staying on the CT-e the user was on; the whole
// list is read on a worker thread meanwhile and put in place of the first
// page in one step (Aplica). Sorting and filtering are the grid's, over that
// one table. A new load, a complete load of the data module or Abandona
// drops a load under way: its answer never reaches the table.
#pragma once
#include "client/registers/uCarregaLista.h"

namespace trandor::client {

class TCarregaListaCTe : public TCarregaLista {
public:
    explicit TCarregaListaCTe(std::shared_ptr<platform::dataset::Dataset> tabela, QObject* parent = nullptr)
        : TCarregaLista(std::move(tabela), "CONHECIMENTO_ID", parent)
    {
    }

protected:
    // The page comes newest first; the table holds the CT-e in key order, as
    // the whole list does.
    void LePrimeiraPagina(platform::dataset::Dataset& t, const std::string& corpo) override;
    // The list stays on its record.
    void PosicionaPrimeiraPagina(platform::dataset::Dataset& t) override;
};

} // namespace trandor::client
