// TfDmItemsCombo: the generic items of the ITEMSCOMBO table (categories of
// captioned items with a code), downloaded once per run and then answered
// locally: the items of a category for the combo frames, the id of an item by
// its caption, positioning on an item by id, and the stay time of a
// collection-order permanence item.
#pragma once
#include "client/shell/uDmPadrao.h"
#include "common/Arredondamento.h"

#include <nlohmann/json.hpp>

namespace trandor::client {

class TfDmItemsCombo : public TfDmPadrao {
public:
    TfDmItemsCombo();
    // The start-up may own and free the module: the global then forgets it.
    ~TfDmItemsCombo() override;
    std::string NomeClasse() const override { return "TfDmItemsCombo"; }

    std::shared_ptr<Dataset> FDMemTableItemsCombo;
    TArredondamento Arredondamento;

    // Copies the items of the category (structure and rows) into DataSet.
    void Consultar_ItemCombo(Dataset* DataSet, const std::string& NomeCampo);
    // Id of the item of `Grupo` whose caption is `Rotulo` (accents removed and
    // trimmed on both sides, case counting); 0 when none.
    int LoadRotulo(const std::string& Rotulo, const std::string& Grupo);
    bool Localiza(int aid) override;
    double RetornaTempoPermanencia(int aid);

    // Loads the table when it is not open; false when the server failed.
    bool Carrega();
};

// The module the screens use (created at start by the program, or on first use).
TfDmItemsCombo& DmItemsCombo();
extern TfDmItemsCombo* fDmItemsCombo;

} // namespace trandor::client

namespace trandor::client {

// An empty answer of the server is one row of NULLs: after a load, the
// table's only row goes when its first column is NULL or 0, so the table
// keeps the columns and has no row (also a detail table whose row hangs
// under no master row shown).
void DescartaLinhaVazia(Dataset& tabela);

// An empty detail table goes on the wire as one row of NULL values, which the
// server would store as a row: in the body of a save (`objeto`, the current
// row of `ds` with its details nested) such a row (key 0 where the table
// holds no row with key 0; rows made on the client have negative keys) leaves
// each detail list, at every level.
void TiraLinhasDoFio(nlohmann::ordered_json& objeto, Dataset& ds);

// Makes a column decimal (Bcd, four places) when the load inferred another
// kind from the values it saw; the rows keep their values.
// Money columns (Money: two places, "0,00" on the wire) are made the same way.
void ForcaDecimal(Dataset& t, const std::string& campo,
                  platform::dataset::FieldKind tipo = platform::dataset::FieldKind::Bcd);

// The first of -1, -2, -3 … that the table does not hold yet in any of its
// rows: the temporary key of a row made on the client.
int ProximoIdNegativo(Dataset& t, const std::string& chave);

// Copies the rows of `origem` that pass `filtro` (with its structure) into
// `destino`; `origem` is left unfiltered, also when the copy throws.
void CopiaFiltrado(Dataset& origem, const std::string& filtro, Dataset& destino);

} // namespace trandor::client
