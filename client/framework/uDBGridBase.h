// TDBGridBase: one column of a list grid as the screens declare it (field,
// caption, kind of data, alignment). The column set (TDBGridModelo) turns its
// columns into the grid view's columns.
#pragma once
#include "common/uQuorvelTipos.h"
#include "platform/dataset/Dataset.h"

#include <QString>
#include <string>
#include <vector>

namespace trandor::client {

class TGridDBView;

class TDBGridBase {
public:
    TDBGridBase(platform::dataset::Dataset* DataSet, TGridDBView* DBView);
    // The same, appended to the column array `aBase` unless already there.
    TDBGridBase(platform::dataset::Dataset* DataSet, TGridDBView* DBView, std::vector<TDBGridBase*>& aBase);
    virtual ~TDBGridBase() = default;

    platform::dataset::Dataset* DataSet = nullptr;
    TGridDBView* DBView = nullptr;
    std::string FieldName;
    QString Caption;
    TTipoDado TipoDado = tdNenhum;
    TAlinhamento Alinhamento = ta_Esquerda;
    int ColumnNumber = 1;
    int ColumnWidth = 0;

    // Name of the grid column made for it (the field name, or F_1, F_2, …
    // when another column took it) and its position in the view; -1 before
    // the set builds the grid.
    QString ColumnName;
    int Column = -1;

    virtual void SetTipoDado(TTipoDado v) { TipoDado = v; }
};

// One alignment for several columns.
void SetAlinhamentoColunas(const std::vector<TDBGridBase*>& colunas, TAlinhamento a);

} // namespace trandor::client
