/*
 * Ties a column to its dataset and view, can list it in a caller's array that holds plain pointers
 * without owning them, and aligns columns in bulk.
 */
#include "client/framework/uDBGridBase.h"

#include <algorithm>

namespace trandor::client {

TDBGridBase::TDBGridBase(platform::dataset::Dataset* ds, TGridDBView* view) : DataSet(ds), DBView(view) {}

TDBGridBase::TDBGridBase(platform::dataset::Dataset* ds, TGridDBView* view, std::vector<TDBGridBase*>& aBase)
    : TDBGridBase(ds, view)
{
    if (std::find(aBase.begin(), aBase.end(), this) == aBase.end()) aBase.push_back(this);
}

void SetAlinhamentoColunas(const std::vector<TDBGridBase*>& colunas, TAlinhamento a)
{
    // Null entries are skipped.
    for (auto* c : colunas)
        if (c) c->Alinhamento = a;
}

} // namespace trandor::client
