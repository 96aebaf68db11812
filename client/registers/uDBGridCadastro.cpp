#include "client/registers/uDBGridCadastro.h"

#include "client/framework/DatasetTableModel.h"
#include "client/framework/uControlBase.h"
#include "client/framework/uGridDBView.h"

#include <QAbstractProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace trandor::client {

TDBGridCadastro::TDBGridCadastro(platform::dataset::Dataset* ds, TGridDBView* view, const TDeclGrade* decl)
    : TDBGridModelo(ds, view), Decl(*decl)
{
}

TDBGridBase* TDBGridCadastro::C(const std::string& campo) const
{
    for (auto* c : aDBGridBase)
        if (c->FieldName == campo) return c;
    return nullptr;
}

void TDBGridCadastro::ConfiguraGrid()
{
    TDBGridModelo::ConfiguraGrid();
    ListMaster = Decl.ListMaster;
}

void TDBGridCadastro::CriaObjetos()
{
    TDBGridModelo::CriaObjetos();
    Id->FieldName = Decl.Chave;
    for (const auto& c : Decl.Colunas) Coluna(c.campo, c.caption, c.tipo, c.alinhamento);
}

std::optional<std::pair<QColor, QColor>> TDBGridCadastro::ColunaGetContentStyle(int linha)
{
    if (Decl.CampoInativo.empty() || !FDBView) return std::nullopt;
    auto* m = FDBView->modelo();
    for (int col = 0; col < m->columnCount(); ++col) {
        if (QString::fromStdString(m->campoDaColuna(col)).compare(QString::fromStdString(Decl.CampoInativo),
                                                                  Qt::CaseInsensitive) != 0)
            continue;
        const auto v = m->valor(linha, col);
        if (ValorNulo(v)) return std::nullopt;
        const std::string s = ValorParaTexto(v);
        if (s == "Não" || s == "Nao") return std::make_pair(QColor(255, 210, 210), QColor(Qt::red));
        return std::nullopt;
    }
    return std::nullopt;
}

TNegritoDelegate::TNegritoDelegate(TGridDBView* view, std::string campo)
    : QStyledItemDelegate(view), view_(view), campo_(std::move(campo))
{
}

bool TNegritoDelegate::Negrito(const QModelIndex& i) const
{
    auto* m = view_->modelo();
    int linha = i.row();
    if (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model())) linha = p->mapToSource(i).row();
    for (int col = 0; col < m->columnCount(); ++col)
        if (QString::fromStdString(m->campoDaColuna(col)).compare(QString::fromStdString(campo_), Qt::CaseInsensitive) ==
            0) {
            const std::string s = ValorParaTexto(m->valor(linha, col));
            return s == "Não" || s == "Nao";
        }
    return false;
}

void TNegritoDelegate::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const
{
    QStyledItemDelegate::initStyleOption(o, i);
    if (Negrito(i)) o->font.setBold(true);
}


std::unique_ptr<TDBGridCadastro> CriaGradeCadastro(const TDeclGrade& decl, platform::dataset::Dataset* ds,
                                                   TGridDBView* view, bool checkSelecao, bool multiSelecao)
{
    auto g = TDBGridModelo::Criar<TDBGridCadastro>(ds, view, &decl);
    g->bHabilitaCheckSelecao = checkSelecao;
    g->bHabilitaMultiSelecao = multiSelecao;
    g->MontaColunas();
    g->SetGridStyles();
    if (!decl.CampoSintetico.empty() && view) view->tabela()->setItemDelegate(new TNegritoDelegate(view, decl.CampoSintetico));
    return g;
}

} // namespace trandor::client
