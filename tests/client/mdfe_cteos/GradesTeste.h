// Reading a list's cells and a combo's items as the user sees them, for the
// tests of what the MDF-e and CT-e OS lists and choices show.
#pragma once
#include <QComboBox>
#include <QStringList>
#include <QTableView>

#include <vector>

#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uGridDBView.h"

namespace trandor::client::teste {

inline QTableView* Tabela(TfFrListPadrao* lista) { return lista->fFrDbGrid->GridDBView->tabela(); }
inline QTableView* Tabela(TfForListPadrao* lista) { return lista->fFrDbGrid->GridDBView->tabela(); }

// The texts of every row of a list, cell by cell.
template <class L>
std::vector<QStringList> Linhas(L* lista)
{
    std::vector<QStringList> r;
    QTableView* t = Tabela(lista);
    for (int l = 0; l < t->model()->rowCount(); ++l) {
        QStringList linha;
        for (int c = 0; c < t->model()->columnCount(); ++c) linha << t->model()->index(l, c).data().toString();
        r.push_back(linha);
    }
    return r;
}

// The text of the column titled `titulo` (the n-th of that title) in a row of the list.
template <class L>
QString Celula(L* lista, const QString& titulo, int linha = 0, int enesima = 1)
{
    QTableView* t = Tabela(lista);
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (t->model()->headerData(c, Qt::Horizontal).toString() == titulo && --enesima == 0)
            return t->model()->index(linha, c).data().toString();
    return "<sem a coluna " + titulo + ">";
}

// The texts a combo offers.
inline QStringList Itens(TfFrComboDataset* combo)
{
    QStringList r;
    for (int i = 0; i < combo->cbDataSet->count(); ++i) r << combo->cbDataSet->itemText(i);
    return r;
}

} // namespace trandor::client::teste
