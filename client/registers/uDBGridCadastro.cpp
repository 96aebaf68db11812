#include "client/registers/uDBGridCadastro.h"

#include "client/framework/DatasetTableModel.h"
#include "client/framework/uControlBase.h"
#include "client/framework/uGridDBView.h"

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

std::unique_ptr<TDBGridCadastro> CriaGradeCadastro(const TDeclGrade& decl, platform::dataset::Dataset* ds,
                                                   TGridDBView* view, bool checkSelecao, bool multiSelecao)
{
    auto g = TDBGridModelo::Criar<TDBGridCadastro>(ds, view, &decl);
    g->bHabilitaCheckSelecao = checkSelecao;
    g->bHabilitaMultiSelecao = multiSelecao;
    g->MontaColunas();
    g->SetGridStyles();
    return g;
}

} // namespace trandor::client
