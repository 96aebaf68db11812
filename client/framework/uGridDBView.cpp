#include "client/framework/uGridDBView.h"

#include "common/IniFile.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace trandor::client {

void ProxyFiltroLinha::setFiltro(int coluna, const QString& texto)
{
    if (coluna < 0) return;
    if (coluna >= static_cast<int>(filtros_.size())) filtros_.resize(coluna + 1);
    if (filtros_[coluna] == texto) return;
    filtros_[coluna] = texto;
    invalidateFilter();
}

QString ProxyFiltroLinha::filtro(int coluna) const
{
    return coluna >= 0 && coluna < static_cast<int>(filtros_.size()) ? filtros_[coluna] : QString();
}

void ProxyFiltroLinha::limpaFiltros()
{
    filtros_.clear();
    invalidateFilter();
}

bool ProxyFiltroLinha::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    for (int c = 0; c < static_cast<int>(filtros_.size()); ++c) {
        const QString f = filtros_[c].trimmed();
        if (f.isEmpty()) continue;
        QString texto = sourceModel()->index(linha, c, pai).data(Qt::DisplayRole).toString();
        if (!texto.contains(f, Qt::CaseInsensitive)) return false;
    }
    return true;
}

TGridDBView::TGridDBView(QWidget* parent)
    : QWidget(parent), modelo_(new DatasetTableModel(this)), proxy_(new ProxyFiltroLinha(this)),
      tabela_(new QTableView(this)), barraFiltro_(new QWidget(this))
{
    proxy_->setSourceModel(modelo_);
    proxy_->setSortRole(Qt::UserRole);
    tabela_->setModel(proxy_);
    tabela_->setObjectName("GridDBView");
    tabela_->verticalHeader()->hide();   // no row indicator
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->horizontalHeader()->setSectionsMovable(true);
    tabela_->horizontalHeader()->setSectionsClickable(true);
    tabela_->horizontalHeader()->setHighlightSections(false);
    tabela_->setAlternatingRowColors(false);
    barraFiltro_->setObjectName("FiltroLinha");
    barraFiltro_->setFixedHeight(QLineEdit().sizeHint().height());

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(barraFiltro_);
    lay->addWidget(tabela_);

    auto* h = tabela_->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { reposicionaFiltros(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { reposicionaFiltros(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { reposicionaFiltros(); });
    connect(tabela_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { reposicionaFiltros(); });
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (ordenacaoExterna_) {
            emit headerClicado(logical);
            return;
        }
        auto* hh = tabela_->horizontalHeader();
        Qt::SortOrder o = Qt::AscendingOrder;
        if (hh->isSortIndicatorShown() && hh->sortIndicatorSection() == logical)
            o = hh->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        hh->setSortIndicatorShown(true);
        hh->setSortIndicator(logical, o);
        proxy_->sort(logical, o);
    });
    connect(tabela_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit duploClique(proxy_->mapToSource(i).row());
    });
    connect(modelo_, &DatasetTableModel::cursorMudou, this, &TGridDBView::seguirCursor);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { reconstroiFiltros(); });
    connect(tabela_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (seguindo_ || !atual.isValid()) return;
                modelo_->posiciona(proxy_->mapToSource(atual).row());
            });
}

TGridDBView::~TGridDBView()
{
    tabela_->horizontalHeader()->disconnect(this);
    tabela_->horizontalScrollBar()->disconnect(this);
    if (tabela_->selectionModel()) tabela_->selectionModel()->disconnect(this);
    modelo_->disconnect(this);
    filtros_.clear();
}

void TGridDBView::setDataset(platform::dataset::Dataset* ds)
{
    modelo_->setDataset(ds);
    seguirCursor(modelo_->linhaCorrente());
}

void TGridDBView::setColunas(std::vector<DatasetTableModel::Coluna> colunas, std::vector<QString> nomes)
{
    nomes_ = std::move(nomes);
    modelo_->setColunas(std::move(colunas));
    proxy_->limpaFiltros();
    auto* h = tabela_->horizontalHeader();
    for (int i = 0; i < modelo_->columnCount(); ++i) {
        h->moveSection(h->visualIndex(i), i);
        h->setSectionHidden(i, false);
    }
    reconstroiFiltros();
}

int TGridDBView::colunaPorNome(const QString& nome) const
{
    for (size_t i = 0; i < nomes_.size(); ++i)
        if (nomes_[i].compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString TGridDBView::nomeDaColuna(int coluna) const
{
    if (coluna >= 0 && coluna < static_cast<int>(nomes_.size())) return nomes_[coluna];
    return QString::fromStdString(modelo_->campoDaColuna(coluna));
}

void TGridDBView::ajustaLarguras()
{
    tabela_->resizeColumnsToContents();
    reposicionaFiltros();
}

void TGridDBView::setFiltroLinhaVisivel(bool on)
{
    barraFiltro_->setVisible(on);
}

bool TGridDBView::filtroLinhaVisivel() const
{
    return !barraFiltro_->isHidden();
}

void TGridDBView::setFiltro(int coluna, const QString& texto)
{
    if (coluna >= 0 && coluna < static_cast<int>(filtros_.size())) filtros_[coluna]->setText(texto);
    else proxy_->setFiltro(coluna, texto);
}

QString TGridDBView::filtro(int coluna) const
{
    return proxy_->filtro(coluna);
}

QLineEdit* TGridDBView::editorFiltro(int coluna) const
{
    return coluna >= 0 && coluna < static_cast<int>(filtros_.size()) ? filtros_[coluna] : nullptr;
}

void TGridDBView::reconstroiFiltros()
{
    int n = modelo_->columnCount();
    if (static_cast<int>(filtros_.size()) == n) {
        reposicionaFiltros();
        return;
    }
    std::vector<QString> textos;
    for (auto* e : filtros_) {
        textos.push_back(e->text());
        delete e;
    }
    filtros_.clear();
    for (int c = 0; c < n; ++c) {
        auto* e = new QLineEdit(barraFiltro_);
        e->setObjectName(QStringLiteral("Filtro_%1").arg(c));
        e->setClearButtonEnabled(false);
        e->setFrame(true);
        if (c < static_cast<int>(textos.size())) e->setText(textos[c]);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) { proxy_->setFiltro(c, t); });
        e->show();
        filtros_.push_back(e);
    }
    reposicionaFiltros();
}

void TGridDBView::reposicionaFiltros()
{
    auto* h = tabela_->horizontalHeader();
    int base = tabela_->viewport()->mapTo(this, QPoint(0, 0)).x();
    for (int c = 0; c < static_cast<int>(filtros_.size()); ++c) {
        auto* e = filtros_[c];
        if (h->isSectionHidden(c)) {
            e->hide();
            continue;
        }
        e->setGeometry(base + h->sectionViewportPosition(c), 0, h->sectionSize(c), barraFiltro_->height());
        e->show();
    }
}

void TGridDBView::setSelecaoMultipla(bool multipla, bool marcando)
{
    if (!multipla) tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    else tabela_->setSelectionMode(marcando ? QAbstractItemView::MultiSelection : QAbstractItemView::ExtendedSelection);
}

std::vector<int> TGridDBView::linhasSelecionadas() const
{
    std::vector<int> r;
    auto* sm = tabela_->selectionModel();
    if (!sm) return r;
    for (const auto& faixa : sm->selection()) {
        for (int l = faixa.top(); l <= faixa.bottom(); ++l) {
            int fonte = proxy_->mapToSource(proxy_->index(l, 0)).row();
            if (fonte >= 0 && std::find(r.begin(), r.end(), fonte) == r.end()) r.push_back(fonte);
        }
    }
    return r;
}

void TGridDBView::selecionaLinha(int linhaModelo, bool acumular)
{
    QModelIndex i = proxy_->mapFromSource(modelo_->index(linhaModelo, 0));
    if (!i.isValid()) return;
    auto flags = QItemSelectionModel::Rows | (acumular ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    tabela_->selectionModel()->setCurrentIndex(i, flags);
}

void TGridDBView::seguirCursor(int linha)
{
    if (linha < 0) return;
    QModelIndex i = proxy_->mapFromSource(modelo_->index(linha, 0));
    if (!i.isValid()) return;
    seguindo_ = true;
    tabela_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    seguindo_ = false;
}

void TGridDBView::salvaLayout(IniFile& ini) const
{
    auto* h = tabela_->horizontalHeader();
    int n = modelo_->columnCount();
    ini.WriteInteger("Layout", "Colunas", n);
    QString ord;
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < n)
        ord = nomeDaColuna(h->sortIndicatorSection());
    ini.WriteString("Layout", "Ordenacao", ord.toStdString());
    ini.WriteBool("Layout", "Crescente", h->sortIndicatorOrder() == Qt::AscendingOrder);
    ini.WriteBool("Layout", "FiltroLinha", filtroLinhaVisivel());
    for (int c = 0; c < n; ++c) {
        std::string sec = "Coluna_" + nomeDaColuna(c).toStdString();
        ini.WriteInteger(sec, "Posicao", h->visualIndex(c));
        ini.WriteInteger(sec, "Largura", h->sectionSize(c));
        ini.WriteBool(sec, "Visivel", !h->isSectionHidden(c));
        ini.WriteString(sec, "Filtro", proxy_->filtro(c).toStdString());
    }
}

void TGridDBView::restauraLayout(const IniFile& ini)
{
    auto* h = tabela_->horizontalHeader();
    int n = modelo_->columnCount();
    std::vector<std::pair<int, int>> posicoes;   // (saved position, column)
    for (int c = 0; c < n; ++c) {
        std::string sec = "Coluna_" + nomeDaColuna(c).toStdString();
        if (!ini.SectionExists(sec)) {
            posicoes.emplace_back(n + c, c);
            tabela_->resizeColumnToContents(c);
            continue;
        }
        posicoes.emplace_back(ini.ReadInteger(sec, "Posicao", c), c);
        int w = ini.ReadInteger(sec, "Largura", 0);
        if (w > 0) h->resizeSection(c, w);
        h->setSectionHidden(c, !ini.ReadBool(sec, "Visivel", true));
        setFiltro(c, QString::fromStdString(ini.ReadString(sec, "Filtro")));
    }
    std::stable_sort(posicoes.begin(), posicoes.end());
    for (int v = 0; v < static_cast<int>(posicoes.size()); ++v) h->moveSection(h->visualIndex(posicoes[v].second), v);
    setFiltroLinhaVisivel(ini.ReadBool("Layout", "FiltroLinha", true));
    QString ord = QString::fromStdString(ini.ReadString("Layout", "Ordenacao"));
    int c = ord.isEmpty() ? -1 : colunaPorNome(ord);
    if (c >= 0 && !ordenacaoExterna_) {
        Qt::SortOrder o = ini.ReadBool("Layout", "Crescente", true) ? Qt::AscendingOrder : Qt::DescendingOrder;
        h->setSortIndicatorShown(true);
        h->setSortIndicator(c, o);
        proxy_->sort(c, o);
    }
    reposicionaFiltros();
}

} // namespace trandor::client
