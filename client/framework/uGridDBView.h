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

class QLabel;
class QLineEdit;
class QToolButton;

namespace trandor {
class IniFile;
}

namespace trandor::client {

// A text reduced for the filter row's comparisons: no accents, no case
// ("LOGÍSTICA" and "logistica" are the same).
QString TextoDeBusca(const QString& texto);

// Rows whose cells contain the filter texts of their columns (no case, no accents).
class ProxyFiltroLinha : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setFiltro(int coluna, const QString& texto);
    QString filtro(int coluna) const;
    void limpaFiltros();
    bool filtrando() const;

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

private:
    std::vector<QString> filtros_;   // as typed
    std::vector<QString> busca_;     // reduced by TextoDeBusca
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
    // Every column as wide as its widest value (and its caption with the sort arrow).
    void ajustaLarguras();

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
    // The row of the model the user sees selected: the current row when it is
    // selected, else the first selected row shown; -1 when no row shown is selected.
    int linhaSelecionadaVisivel() const;
    // Puts the dataset's cursor on that row; false (cursor untouched) when there is none.
    bool posicionaNaSelecao();
    // Any text in the filter row.
    bool filtroAtivo() const { return proxy_->filtrando(); }
    // Empties every filter of the filter row.
    void limpaFiltros();
    // "N registros", or "N de M registros" while a filter hides rows.
    QString textoContagem() const;

    void salvaLayout(IniFile& ini) const;
    void restauraLayout(const IniFile& ini);

signals:
    void headerClicado(int coluna);
    void duploClique(int linhaModelo);
    // The rows shown or the filter changed.
    void contagemMudou();
    // The rows selected changed.
    void selecaoMudou();

private:
    void reposicionaFiltros();
    void reconstroiFiltros();
    void seguirCursor(int linha);
    void aposFiltrar();
    void folgaParaSeta(int coluna);
    int larguraDoConteudo(int coluna) const;
    void ajustaColuna(int coluna);
    void marcaFiltros();

    DatasetTableModel* modelo_;
    ProxyFiltroLinha* proxy_;
    QTableView* tabela_;
    QWidget* barraFiltro_;
    QWidget* rodape_;
    QLabel* contagem_;
    QToolButton* limpaFiltro_;
    std::vector<QLineEdit*> filtros_;
    std::vector<QString> nomes_;
    bool ordenacaoExterna_ = false;
    bool seguindo_ = false;
    bool larguraPendente_ = false;   // the columns follow their content (no width set by the clerk)
};

} // namespace trandor::client
