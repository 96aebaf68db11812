// TDBGridCadastro: the grid column set of a declared list (or detail list):
// the key column first, then the declared columns in order; rows whose
// inactive-flag column reads "Não" or "Nao" are painted red.
#pragma once
#include "client/framework/uDBGridModelo.h"
#include "client/registers/uDeclCadastro.h"

#include <QStyledItemDelegate>

namespace trandor::client {

class TDBGridCadastro : public TDBGridModelo {
public:
    TDBGridCadastro(platform::dataset::Dataset* ds, TGridDBView* view, const TDeclGrade* decl);
    const TDeclGrade& Decl;
    // A declared column by its field; null when there is none.
    TDBGridBase* C(const std::string& campo) const;
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linha) override;

protected:
    void SetCustomName() override { CustomName = Decl.CustomName; }
    void ConfiguraGrid() override;
    void CriaObjetos() override;
};

// Draws in bold the rows whose column reads "Não" or "Nao" (synthetic accounts).
class TNegritoDelegate : public QStyledItemDelegate {
public:
    TNegritoDelegate(TGridDBView* view, std::string campo);
    bool Negrito(const QModelIndex& i) const;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override;

private:
    TGridDBView* view_;
    std::string campo_;
};

// Builds the set on a view and table with the list's selection switches.
std::unique_ptr<TDBGridCadastro> CriaGradeCadastro(const TDeclGrade& decl, platform::dataset::Dataset* ds,
                                                   TGridDBView* view, bool checkSelecao, bool multiSelecao);

} // namespace trandor::client
