// The record a list screen is on, kept across every reload of its rows.
// The list bases (TfForListPadrao, TfFrListPadrao) keep, for the dataset
// their grid shows, the key (the grid's first column) of the row the clerk
// is on: the row last moved to, by a click or by the program. A data module
// that reloads a list's rows puts the cursor back with PosicionaAposCarga:
// on that record whenever the new rows still hold it (a delete answered
// "Não" or refused by the server, a save, a new filter that keeps it), so
// the next "Editar" or "Deletar" acts on the record the clerk chose; only
// when the record is gone (deleted, filtered out) or no list shows the rows
// does the load go to its own row, the last one.
#pragma once
#include "platform/dataset/Dataset.h"

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace trandor::client {

class TRegistroAtual : public QObject {
public:
    // Keeps the record of `ds` whose key is in the field `campoChave` names
    // (read when needed: the grid's columns may come later); `dono` owns it.
    TRegistroAtual(platform::dataset::Dataset* ds, std::function<std::string()> campoChave, QObject* dono);
    ~TRegistroAtual() override;
    TRegistroAtual(const TRegistroAtual&) = delete;
    TRegistroAtual& operator=(const TRegistroAtual&) = delete;

    platform::dataset::Dataset* Dataset() const { return ds_; }
    // The key of the record kept; none before the rows were first positioned.
    const std::optional<platform::dataset::Value>& Chave() const { return chave_; }
    // Back on the record kept; false (cursor untouched) when the rows do not hold it.
    bool Volta();
    // Listens to the dataset again (its rows were moved in from another
    // dataset, which brings that one's listeners; the grid first).
    void Religa();

    // The keeper of the dataset a list shows, or nullptr.
    static TRegistroAtual* Do(const platform::dataset::Dataset* ds);

private:
    void anota();
    std::string campo() const;

    platform::dataset::Dataset* ds_;
    std::function<std::string()> campoChave_;
    std::optional<platform::dataset::Value> chave_;
    int assinatura_ = -1;
};

class TGridDBView;

// The keeper of the dataset a list's grid shows (`atual`, the list's keeper
// so far: kept when it is the same dataset's, listening again; replaced
// otherwise), owned by `dono`; the key is the grid's first column.
TRegistroAtual* GuardaRegistroDaGrade(TGridDBView* grade, platform::dataset::Dataset* ds, QObject* dono,
                                      TRegistroAtual* atual);

// After a data module (re)loaded a list's rows: on the record the list
// screen was on when the rows still hold it, otherwise on the last row (or,
// `naUltima` false, where the load left the cursor: the first row).
void PosicionaAposCarga(platform::dataset::Dataset& t, bool naUltima = true);

} // namespace trandor::client
