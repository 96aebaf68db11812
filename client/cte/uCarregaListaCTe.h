// TCarregaListaCTe: loads the CT-e list of the list screen so that the screen
// opens at once. The company's newest CT-e (a first page, a screenful and
// more) are read on the caller's thread and shown; the whole list is read on
// a worker thread meanwhile and, once it has arrived, the screen puts it in
// place of the first page in one step (Aplica) when no action of its own is
// under way: the list table takes the rows the worker read, nothing is
// copied, and the row the user was on stays current. Sorting and filtering
// are the grid's, over that one table. A new load, a complete load of the
// data module or Abandona drops a load under way: its answer never reaches
// the table.
#pragma once
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/Dataset.h"

class QThread;

namespace trandor::client {

class TCarregaListaCTe : public QObject {
    Q_OBJECT
public:
    explicit TCarregaListaCTe(std::shared_ptr<platform::dataset::Dataset> tabela, QObject* parent = nullptr);
    ~TCarregaListaCTe() override;   // drops the load and waits for a worker still reading

    // The CT-e of the first page (the newest ones).
    int PrimeiraPagina = 150;

    // Reads the first page of the list query `url` (its path and its five
    // filters, without paging) into the table, the cursor on the newest CT-e;
    // when the company has more CT-e, starts reading the whole list behind
    // it. Throws when the first page cannot be read.
    void Inicia(const std::string& url);
    // Drops a load under way: its answer is never put in the table.
    void Abandona();
    // Whether the whole list is still being read or waits to be put in place.
    bool Carregando() const { return atual_ != nullptr || pronta_ != nullptr; }
    bool Pronta() const { return pronta_ != nullptr; }
    // Puts the whole list read in place of the table's rows, the cursor on
    // the CT-e it was on; false when there is nothing to put. The views of
    // the table are to be bound to it again afterwards (its rows and fields
    // are new).
    bool Aplica();

Q_SIGNALS:
    // The whole list was read and waits for Aplica.
    void listaPronta();
    // The whole list could not be read; the first page stays.
    void falhou(QString mensagem);

private:
    struct Leitura;
    std::shared_ptr<platform::dataset::Dataset> tabela_;
    std::shared_ptr<Leitura> atual_;
    std::shared_ptr<platform::dataset::Dataset> pronta_;
    std::vector<QThread*> leitores_;
};

} // namespace trandor::client
