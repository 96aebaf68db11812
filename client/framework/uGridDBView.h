// The data-bound table view of the grids (what the original's grid table view
// was): a table over a dataset through the one table model, a filter row
// above the headers, local sorting, row selection that follows and moves the
// dataset's cursor, and the layout (column order, widths, visibility, sort,
// filter) kept in an INI file.
#pragma once
#include "client/framework/DatasetTableModel.h"

#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>
#include <vector>

class QLineEdit;

namespace trandor {
class IniFile;
}

namespace trandor::client {

// Rows whose cells contain the filter texts of their columns (no case).
class ProxyFiltroLinha : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setFiltro(int coluna, const QString& texto);
    QString filtro(int coluna) const;
    void limpaFiltros();

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

private:
    std::vector<QString> filtros_;
};

class TGridDBView : public QWidget {
    Q_OBJECT
public:
    explicit TGridDBView(QWidget* parent = nullptr);
    ~TGridDBView() override;

    DatasetTableModel* modelo() const { return modelo_; }
    ProxyFiltroLinha* proxy() const { return proxy_; }
    QTableView* tabela() const { return tabela_; }

    void setDataset(platform::dataset::Dataset* ds);
    platform::dataset::Dataset* dataset() const { return modelo_->dataset(); }

    // Columns: one model column each, with a unique name.
    void setColunas(std::vector<DatasetTableModel::Coluna> colunas, std::vector<QString> nomes);
    int colunaPorNome(const QString& nome) const;   // -1 when none
    QString nomeDaColuna(int coluna) const;
    int numeroDeColunas() const { return modelo_->columnCount(); }
    void ajustaLarguras();                           // best fit

    void setFiltroLinhaVisivel(bool on);
    bool filtroLinhaVisivel() const;
    void setFiltro(int coluna, const QString& texto);
    QString filtro(int coluna) const;
    QLineEdit* editorFiltro(int coluna) const;

    // When on, a header click is the owner's business (headerClicado) and the
    // view does not sort its own rows.
    void setOrdenacaoExterna(bool on) { ordenacaoExterna_ = on; }
    bool ordenacaoExterna() const { return ordenacaoExterna_; }

    // Several rows selectable (Ctrl/Shift), or clicks that toggle rows like check boxes.
    void setSelecaoMultipla(bool multipla, bool marcando = false);
    // Rows of the model (not of the filtered view) that are selected, in selection order.
    std::vector<int> linhasSelecionadas() const;
    void selecionaLinha(int linhaModelo, bool acumular = false);
    int linhasVisiveis() const { return proxy_->rowCount(); }

    void salvaLayout(IniFile& ini) const;
    void restauraLayout(const IniFile& ini);

signals:
    void headerClicado(int coluna);
    void duploClique(int linhaModelo);

private:
    void reposicionaFiltros();
    void reconstroiFiltros();
    void seguirCursor(int linha);

    DatasetTableModel* modelo_;
    ProxyFiltroLinha* proxy_;
    QTableView* tabela_;
    QWidget* barraFiltro_;
    std::vector<QLineEdit*> filtros_;
    std::vector<QString> nomes_;
    bool ordenacaoExterna_ = false;
    bool seguindo_ = false;
};

} // namespace trandor::client
