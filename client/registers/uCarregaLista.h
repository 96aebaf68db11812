// TCarregaLista: loads a register's list for its list screen so that the
// screen opens at once. The last rows of the list (a first page, a screenful
// and more, read with "Limite") are read on the caller's thread and shown;
// the whole list is read meanwhile on the one thread every list's whole
// reading shares (one load after the other), straight from the
// answer's text into a table of its own, and, once it has arrived, the
// screen puts it in place of the first page in one step (Aplica) when no
// action of its own is under way: the list table takes the rows the worker
// read, nothing is copied, and the row the user was on stays current. A new
// load or Abandona drops a load under way: its answer never reaches the table.
#pragma once
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/Dataset.h"

namespace trandor::client {

class TCarregaLista : public QObject {
    Q_OBJECT
public:
    // `chave`: the key column of the rows (the row the user is on is found by it).
    TCarregaLista(std::shared_ptr<platform::dataset::Dataset> tabela, std::string chave, QObject* parent = nullptr);
    ~TCarregaLista() override;   // drops the load and waits for a worker still reading

    // The rows of the first page.
    int PrimeiraPagina = 150;
    // Reads the first page of the list `url` (its whole-list address) into
    // the table, the cursor on its last row; when the list may hold more,
    // starts reading the whole list behind it. Throws when the first page
    // cannot be read (the table is then left as it was).
    void Inicia(const std::string& url);
    // Drops a load under way: its answer is never put in the table.
    void Abandona();
    // Whether the whole list is still being read or waits to be put in place.
    bool Carregando() const { return atual_ != nullptr || pronta_ != nullptr; }
    bool Pronta() const { return pronta_ != nullptr; }
    // Puts the whole list read in place of the table's rows, the cursor on
    // the row it was on (else the last); false when there is nothing to put.
    // The views of the table are to be bound to it again afterwards (its
    // rows and fields are new).
    bool Aplica();
    // Waits for the whole list still being read (the caller needs every row);
    // true when it has arrived and waits for Aplica.
    bool Conclui();

protected:
    // The first page's answer read into the (closed) table; the register
    // lists answer it oldest first, as the whole list.
    virtual void LePrimeiraPagina(platform::dataset::Dataset& t, const std::string& corpo);
    // The row the first page opens on: the last one.
    virtual void PosicionaPrimeiraPagina(platform::dataset::Dataset& t);

Q_SIGNALS:
    // The whole list was read and waits for Aplica.
    void listaPronta();
    // The whole list could not be read; the first page stays.
    void falhou(QString mensagem);

private:
    struct Leitura;
    std::shared_ptr<platform::dataset::Dataset> tabela_;
    std::string chave_;
    std::shared_ptr<Leitura> atual_;
    std::shared_ptr<platform::dataset::Dataset> pronta_;
    std::vector<std::shared_ptr<Leitura>> leituras_;   // loads of this object not yet done
};

} // namespace trandor::client
