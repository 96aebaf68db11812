/*
 * Shows a dataset in a table with a filter field over each column and a record count below. Rows
 * pass from the dataset model through a filtering and sorting proxy to the table, so view rows and
 * model rows are numbered differently and each crossing needs mapToSource or mapFromSource. The
 * dataset's cursor and the table's current row follow each other, with seguindo_ breaking the
 * loop. Filter changes end in aposFiltrar, which keeps the cursor off hidden rows. Layout is saved
 * and restored by column name.
 */
#include "client/framework/uGridDBView.h"

#include "client/shell/uIcones.h"
#include "common/IniFile.h"

#include <QHBoxLayout>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace trandor::client {

// Compatibility decomposition splits an accented letter into its base and a combining mark; the
// marks are dropped and case is folded, so "AÇÃO" and "ação" both become "acao". Filter and cell
// text both pass through here, which is what makes them comparable.
QString TextoDeBusca(const QString& texto)
{
    const QString decomposto = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(decomposto.size());
    for (QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing) r.append(c);
    return r.toCaseFolded();
}

// Keeps two lists of equal length: filtros_ has the text as typed, to show and save, and busca_
// the form that is compared. They grow on demand: a first filter on column 3 makes both 4 long.
void ProxyFiltroLinha::setFiltro(int coluna, const QString& texto)
{
    if (coluna < 0) return;
    if (coluna >= static_cast<int>(filtros_.size())) {
        filtros_.resize(coluna + 1);
        busca_.resize(coluna + 1);
    }
    // An unchanged text returns here and spares a pass over the rows.
    if (filtros_[coluna] == texto) return;
    filtros_[coluna] = texto;
    // Trimmed, so a filter of blanks is kept as typed but hides nothing.
    busca_[coluna] = TextoDeBusca(texto.trimmed());
    invalidateFilter();
}

bool ProxyFiltroLinha::filtrando() const
{
    // Looks at the compared form, so blanks alone do not count as filtering.
    return std::any_of(busca_.begin(), busca_.end(), [](const QString& f) { return !f.isEmpty(); });
}

QString ProxyFiltroLinha::filtro(int coluna) const
{
    return coluna >= 0 && coluna < static_cast<int>(filtros_.size()) ? filtros_[coluna] : QString();
}

void ProxyFiltroLinha::limpaFiltros()
{
    filtros_.clear();
    busca_.clear();
    invalidateFilter();
}

bool ProxyFiltroLinha::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    // Filters on several columns must all match, each anywhere in the displayed text: "sao" in one
    // column and "sp" in another keep a row that contains both. Columns past the end of busca_
    // have no filter.
    for (int c = 0; c < static_cast<int>(busca_.size()); ++c) {
        const QString& f = busca_[c];
        if (f.isEmpty()) continue;
        const QString texto = sourceModel()->index(linha, c, pai).data(Qt::DisplayRole).toString();
        if (!TextoDeBusca(texto).contains(f)) return false;
    }
    return true;
}

TGridDBView::TGridDBView(QWidget* parent)
    : QWidget(parent), modelo_(new DatasetTableModel(this)), proxy_(new ProxyFiltroLinha(this)),
      tabela_(new QTableView(this)), barraFiltro_(new QWidget(this)), rodape_(new QWidget(this)),
      contagem_(new QLabel(rodape_)), limpaFiltro_(new QToolButton(rodape_))
{
    proxy_->setSourceModel(modelo_);
    // Sorting compares what the model returns for UserRole, not the text on display.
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
    tabela_->setAlternatingRowColors(true);
    // Room beside each caption for the sort arrow.
    tabela_->horizontalHeader()->setMinimumSectionSize(48);
    tabela_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    barraFiltro_->setObjectName("FiltroLinha");
    // A temporary field supplies the style's height, as no filter field exists yet.
    barraFiltro_->setFixedHeight(QLineEdit().sizeHint().height());

    // Under the rows: the record count, and while a filter is on, the way to clear it.
    rodape_->setObjectName("RodapeGrade");
    contagem_->setObjectName("lbContagem");
    limpaFiltro_->setObjectName("btLimpaFiltro");
    limpaFiltro_->setText("Limpar filtro");
    limpaFiltro_->setToolTip("Mostra de novo todos os registros");
    limpaFiltro_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    limpaFiltro_->setIcon(IconeDoSistema("edit-clear"));
    limpaFiltro_->hide();
    auto* lr = new QHBoxLayout(rodape_);
    lr->setContentsMargins(4, 2, 4, 2);
    lr->addWidget(contagem_);
    lr->addStretch(1);
    lr->addWidget(limpaFiltro_);
    connect(limpaFiltro_, &QToolButton::clicked, this, [this] { limpaFiltros(); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(barraFiltro_);
    lay->addWidget(tabela_);
    lay->addWidget(rodape_);
    // Filtering inserts and removes proxy rows, a reload resets it and a sort changes its layout;
    // all four are passed on as contagemMudou.
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, [this] { emit contagemMudou(); });
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, [this] { emit contagemMudou(); });
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { emit contagemMudou(); });
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] { emit contagemMudou(); });
    // The footer listens to the grid's own signal, so the emit in aposFiltrar refreshes it too,
    // even when no row came or went.
    connect(this, &TGridDBView::contagemMudou, this, [this] {
        contagem_->setText(textoContagem());
        limpaFiltro_->setVisible(filtroAtivo());
        // Widths fitted while the grid was empty are fitted once more here; ajustaLarguras then
        // clears the flag, so later changes leave the user's widths alone.
        if (larguraPendente_ && proxy_->rowCount() > 0) ajustaLarguras();
    });
    contagem_->setText(textoContagem());

    auto* h = tabela_->horizontalHeader();
    // The filter fields sit in no layout, so whatever moves a column on screen (resizing,
    // reordering, header geometry, scrolling) has to place them again.
    connect(h, &QHeaderView::sectionResized, this, [this] { reposicionaFiltros(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { reposicionaFiltros(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { reposicionaFiltros(); });
    connect(tabela_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { reposicionaFiltros(); });
    // The first click on a column sorts it ascending and a further click turns the order round:
    // column 2 twice gives ascending, then descending, and column 4 after it starts ascending.
    // With ordenacaoExterna_ the click is reported and nothing is sorted here.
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
        // Listeners get the model's row, not the row seen in the sorted and filtered view.
        if (i.isValid()) emit duploClique(proxy_->mapToSource(i).row());
    });
    connect(modelo_, &DatasetTableModel::cursorMudou, this, &TGridDBView::seguirCursor);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { reconstroiFiltros(); });
    // setModel gives the table a new selection model, so these connections must come after it;
    // another setModel would leave them on the old one.
    connect(tabela_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selecaoMudou(); });
    connect(tabela_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // While seguirCursor moves the selection the dataset is already on that row, and
                // sending it there again would start a loop.
                if (seguindo_ || !atual.isValid()) return;
                modelo_->posiciona(proxy_->mapToSource(atual).row());
            });
}

TGridDBView::~TGridDBView()
{
    blockSignals(true);   // the screen around is being freed too: nothing is told from here on
    // The child widgets and models are freed by the base destructor, after this class's members
    // are gone. Signals they send while being torn down would run lambdas that use those members,
    // so these senders are cut off first.
    proxy_->disconnect(this);
    tabela_->horizontalHeader()->disconnect(this);
    tabela_->horizontalScrollBar()->disconnect(this);
    if (tabela_->selectionModel()) tabela_->selectionModel()->disconnect(this);
    modelo_->disconnect(this);
    filtros_.clear();
}

void TGridDBView::setDataset(platform::dataset::Dataset* ds)
{
    modelo_->setDataset(ds);
    // The dataset may already be on a row, so it is selected now rather than at the next cursor
    // move; a negative row is ignored.
    seguirCursor(modelo_->linhaCorrente());
}

void TGridDBView::setColunas(std::vector<DatasetTableModel::Coluna> colunas, std::vector<QString> nomes)
{
    nomes_ = std::move(nomes);
    modelo_->setColunas(std::move(colunas));
    proxy_->limpaFiltros();
    auto* h = tabela_->horizontalHeader();
    for (int i = 0; i < modelo_->columnCount(); ++i) {
        // Puts the columns back in model order, undoing earlier drags. Working from the left,
        // columns already placed are not disturbed: an order of 2,0,1 becomes 0,2,1 and then
        // 0,1,2. Columns hidden before are shown again.
        h->moveSection(h->visualIndex(i), i);
        h->setSectionHidden(i, false);
    }
    reconstroiFiltros();
    seguirCursor(modelo_->linhaCorrente());   // the new columns start on the dataset's row, selected
}

int TGridDBView::colunaPorNome(const QString& nome) const
{
    for (size_t i = 0; i < nomes_.size(); ++i)
        if (nomes_[i].compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// A column without a given name falls back on its field name, so it still has a key for the saved
// layout.
QString TGridDBView::nomeDaColuna(int coluna) const
{
    if (coluna >= 0 && coluna < static_cast<int>(nomes_.size())) return nomes_[coluna];
    return QString::fromStdString(modelo_->campoDaColuna(coluna));
}

void TGridDBView::ajustaLarguras()
{
    for (int c = 0; c < modelo_->columnCount(); ++c) ajustaColuna(c);
    // Fitted to no rows: fitted again when the first rows arrive.
    larguraPendente_ = proxy_->rowCount() == 0;
    reposicionaFiltros();
}

// The width of the column's widest value among the rows (the first thousand),
// whether or not they are in view: a grid fitted before it was laid out (its
// viewport a few pixels high) would otherwise fit only its first row.
int TGridDBView::larguraDoConteudo(int coluna) const
{
    // Counts rows of the proxy, so a filter in force also limits what is measured, and the cap
    // bounds the time spent on a large dataset.
    const int linhas = std::min(proxy_->rowCount(), 1000);
    QStyleOptionViewItem opcao;
    opcao.initFrom(tabela_);
    opcao.widget = tabela_;
    opcao.font = tabela_->font();
    opcao.fontMetrics = tabela_->fontMetrics();
    opcao.decorationSize = tabela_->iconSize();
    opcao.features = QStyleOptionViewItem::HasDisplay;
    int largura = 0;
    for (int l = 0; l < linhas; ++l) {
        const QModelIndex i = proxy_->index(l, coluna);
        // The delegate that paints the cell measures it, so its formatting and padding are
        // included.
        QAbstractItemDelegate* d = tabela_->itemDelegateForIndex(i);
        if (d) largura = std::max(largura, d->sizeHint(opcao, i).width());
    }
    // One pixel more for the grid line, which takes its room from the cell.
    return largura + (tabela_->showGrid() ? 1 : 0);
}

void TGridDBView::ajustaColuna(int coluna)
{
    auto* h = tabela_->horizontalHeader();
    // The wider of content and header wins: 40 against 70 gives 70, which folgaParaSeta may still
    // raise.
    const int largura = std::max(larguraDoConteudo(coluna), h->sectionSizeHint(coluna));
    h->resizeSection(coluna, largura);
    folgaParaSeta(coluna);
}

// A column fitted to its contents still shows its whole caption with the sort
// arrow beside it.
void TGridDBView::folgaParaSeta(int coluna)
{
    auto* h = tabela_->horizontalHeader();
    const QString titulo = modelo_->headerData(coluna, Qt::Horizontal).toString();
    const int seta = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
    const int margem = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // With a caption of 50 pixels, an arrow of 12 and a margin of 4, the least width is 50 + 12 +
    // 16 + 8 = 86. A section of 70 grows to 86 and one of 120 is left alone.
    const int minimo = h->fontMetrics().horizontalAdvance(titulo) + seta + 4 * margem + 8;
    if (h->sectionSize(coluna) < minimo) h->resizeSection(coluna, minimo);
}

void TGridDBView::setFiltroLinhaVisivel(bool on)
{
    barraFiltro_->setVisible(on);
}

bool TGridDBView::filtroLinhaVisivel() const
{
    // isHidden tells the bar's own setting; isVisible would be false whenever the window is not on
    // screen, and a layout saved then would record the bar as off.
    return !barraFiltro_->isHidden();
}

void TGridDBView::setFiltro(int coluna, const QString& texto)
{
    if (coluna >= 0 && coluna < static_cast<int>(filtros_.size())) {
        // Writing to the field lets its textChanged do the filtering, so field and proxy stay
        // equal. Without a field for the column, the proxy is set directly.
        filtros_[coluna]->setText(texto);
    } else {
        proxy_->setFiltro(coluna, texto);
        aposFiltrar();
    }
}

void TGridDBView::limpaFiltros()
{
    for (auto* e : filtros_) {
        // Blocked so that each cleared field does not filter the rows again; the proxy is cleared
        // once after the loop.
        QSignalBlocker b(e);
        e->clear();
    }
    proxy_->limpaFiltros();
    aposFiltrar();
}

QString TGridDBView::textoContagem() const
{
    const int vistos = proxy_->rowCount();
    const int total = modelo_->rowCount();
    // The total decides between singular and plural: "1 registro", "0 registros", "3 de 120
    // registros", "0 de 1 registro".
    const QString nome = total == 1 ? QStringLiteral("registro") : QStringLiteral("registros");
    if (vistos == total) return QStringLiteral("%1 %2").arg(total).arg(nome);
    return QStringLiteral("%1 de %2 %3").arg(vistos).arg(total).arg(nome);
}

// After the filter changed: a hidden row never stays the dataset's current
// row; the selection moves to the first row shown (none when nothing is shown).
void TGridDBView::aposFiltrar()
{
    marcaFiltros();
    emit contagemMudou();
    auto* sm = tabela_->selectionModel();
    const int corrente = modelo_->linhaCorrente();
    // Mapping a row that the filter hides gives an invalid index, and that is how a hidden current
    // row is noticed.
    QModelIndex visivel = corrente >= 0 ? proxy_->mapFromSource(modelo_->index(corrente, 0)) : QModelIndex();
    if (visivel.isValid()) {
        // A row that was hidden and is shown again comes back unselected, so it is selected once
        // more.
        if (!sm->isRowSelected(visivel.row(), {})) seguirCursor(corrente);
        return;
    }
    sm->clearSelection();
    // Making the first shown row current also moves the dataset there, through currentRowChanged.
    // With nothing shown, the current index is emptied as well.
    if (proxy_->rowCount() > 0) selecionaLinha(proxy_->mapToSource(proxy_->index(0, 0)).row());
    else sm->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

// A column whose filter holds text is painted apart, so a filter restored
// from the saved layout is seen at once.
void TGridDBView::marcaFiltros()
{
    for (auto* e : filtros_) {
        const bool ativo = !e->text().trimmed().isEmpty();
        // The property remembers the last state, so a style sheet is set when the state turns and
        // not on each key typed. A new field has no property, which reads as false.
        if (e->property("filtroAtivo").toBool() == ativo) continue;
        e->setProperty("filtroAtivo", ativo);
        e->setStyleSheet(ativo ? QStringLiteral("QLineEdit { background: #fff3b0; font-weight: bold; }") : QString());
    }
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
    // With the same number of columns the fields are kept, so a reload while the user types does
    // not take the field or its focus away.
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
        e->setFrame(true);
        e->setClearButtonEnabled(true);
        e->setPlaceholderText(QStringLiteral("Filtrar"));
        if (c < static_cast<int>(textos.size())) e->setText(textos[c]);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            proxy_->setFiltro(c, t);
            aposFiltrar();
        });
        // A child added to a parent already on screen stays hidden until it is shown.
        e->show();
        filtros_.push_back(e);
    }
    marcaFiltros();
    reposicionaFiltros();
}

void TGridDBView::reposicionaFiltros()
{
    auto* h = tabela_->horizontalHeader();
    // The bar starts at the left edge of this widget, so the viewport's offset here is also its
    // offset inside the bar. With an offset of 1 and a column starting at 120, scrolled by 50, the
    // field goes to 1 + 70 = 71.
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
    // marcando has no effect without multipla. MultiSelection toggles a row at each plain click;
    // ExtendedSelection needs Ctrl or Shift to keep more than one.
    if (!multipla) tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    else tabela_->setSelectionMode(marcando ? QAbstractItemView::MultiSelection : QAbstractItemView::ExtendedSelection);
    if (multipla && marcando) tabela_->selectionModel()->clearSelection();   // marks start empty
}

std::vector<int> TGridDBView::linhasSelecionadas() const
{
    std::vector<int> r;
    auto* sm = tabela_->selectionModel();
    if (!sm) return r;
    for (const auto& faixa : sm->selection()) {
        for (int l = faixa.top(); l <= faixa.bottom(); ++l) {
            // Returns model rows, in the order of the selection's ranges and not sorted. Ranges
            // may cover different columns of the same row, hence the check for repeats.
            int fonte = proxy_->mapToSource(proxy_->index(l, 0)).row();
            if (fonte >= 0 && std::find(r.begin(), r.end(), fonte) == r.end()) r.push_back(fonte);
        }
    }
    return r;
}

int TGridDBView::linhaSelecionadaVisivel() const
{
    auto* sm = tabela_->selectionModel();
    if (!sm) return -1;
    const QModelIndex atual = sm->currentIndex();
    // The current row is preferred, but it may be unselected, as after a Ctrl+click that takes it
    // out. Then the topmost selected row in view order is used: with rows 5 and 2 selected, row 2.
    // The result is a model row, or -1 for none.
    if (atual.isValid() && sm->isRowSelected(atual.row(), {})) return proxy_->mapToSource(atual).row();
    const auto linhas = sm->selectedRows();
    int melhor = -1;
    for (const auto& i : linhas)
        if (melhor < 0 || i.row() < melhor) melhor = i.row();
    return melhor < 0 ? -1 : proxy_->mapToSource(proxy_->index(melhor, 0)).row();
}

bool TGridDBView::posicionaNaSelecao()
{
    const int linha = linhaSelecionadaVisivel();
    if (linha < 0) return false;
    if (modelo_->linhaCorrente() != linha) modelo_->posiciona(linha);
    // The cursor is read again after the move, so a dataset that did not reach the row gives false
    // and the caller does not act on another record.
    return modelo_->linhaCorrente() == linha;
}

void TGridDBView::selecionaLinha(int linhaModelo, bool acumular)
{
    QModelIndex i = proxy_->mapFromSource(modelo_->index(linhaModelo, 0));
    // A row hidden by the filter has no place in the view, so the call leaves selection and cursor
    // as they are.
    if (!i.isValid()) return;
    auto flags = QItemSelectionModel::Rows | (acumular ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    tabela_->selectionModel()->setCurrentIndex(i, flags);
}

void TGridDBView::seguirCursor(int linha)
{
    if (linha < 0) return;
    QModelIndex i = proxy_->mapFromSource(modelo_->index(linha, 0));
    if (!i.isValid()) {
        if (tabela_->selectionMode() == QAbstractItemView::MultiSelection) return;   // the marks stay as clicked
        // the dataset moved to a row the filter hides: the first row shown is the one selected
        tabela_->selectionModel()->clearSelection();
        // Done without seguindo_, so the dataset is moved to the shown row too. If that move calls
        // back here, it finds a visible row and stops.
        if (proxy_->rowCount() > 0) selecionaLinha(proxy_->mapToSource(proxy_->index(0, 0)).row());
        return;
    }
    // Held while the current index is set, so that currentRowChanged does not send the dataset to
    // the row it is already on.
    seguindo_ = true;
    // Where clicks mark rows, the cursor row is only the current one: marked
    // rows are the ones the user clicked (a row shown marked that a click
    // would unmark is never the starting point).
    if (tabela_->selectionMode() == QAbstractItemView::MultiSelection)
        tabela_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else
        tabela_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    seguindo_ = false;
}

void TGridDBView::salvaLayout(IniFile& ini) const
{
    auto* h = tabela_->horizontalHeader();
    int n = modelo_->columnCount();
    // Columns are stored under their names, so a saved layout still fits after columns are added
    // or reordered in the program.
    ini.WriteInteger("Layout", "Colunas", n);
    QString ord;
    // Without a sort arrow on an existing column, the name is saved empty, which restauraLayout
    // reads as no sorting.
    if (h->isSortIndicatorShown() && h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < n)
        ord = nomeDaColuna(h->sortIndicatorSection());
    ini.WriteString("Layout", "Ordenacao", ord.toStdString());
    ini.WriteBool("Layout", "Crescente", h->sortIndicatorOrder() == Qt::AscendingOrder);
    ini.WriteBool("Layout", "FiltroLinha", filtroLinhaVisivel());
    for (int c = 0; c < n; ++c) {
        std::string sec = "Coluna_" + nomeDaColuna(c).toStdString();
        ini.WriteInteger(sec, "Posicao", h->visualIndex(c));
        // A hidden column has size 0, and restauraLayout applies a width only when it is above 0.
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
            // A column absent from the saved layout goes after the saved ones: with 5 columns, a
            // new column 4 gets position 9. It has no saved width, so it is fitted to its
            // contents.
            posicoes.emplace_back(n + c, c);
            ajustaColuna(c);
            continue;
        }
        posicoes.emplace_back(ini.ReadInteger(sec, "Posicao", c), c);
        int w = ini.ReadInteger(sec, "Largura", 0);
        if (w > 0) h->resizeSection(c, w);
        h->setSectionHidden(c, !ini.ReadBool(sec, "Visivel", true));
        setFiltro(c, QString::fromStdString(ini.ReadString(sec, "Filtro")));
    }
    // Pairs sort by position and then by column, so columns with equal positions keep their model
    // order. Saved positions 2,0,1 give the columns 1,2,0, and placing them from the left leaves
    // those already moved where they are.
    std::stable_sort(posicoes.begin(), posicoes.end());
    for (int v = 0; v < static_cast<int>(posicoes.size()); ++v) h->moveSection(h->visualIndex(posicoes[v].second), v);
    setFiltroLinhaVisivel(ini.ReadBool("Layout", "FiltroLinha", true));
    QString ord = QString::fromStdString(ini.ReadString("Layout", "Ordenacao"));
    // A saved column that no longer exists gives -1 and the rows are left unsorted.
    int c = ord.isEmpty() ? -1 : colunaPorNome(ord);
    // When the order is kept outside the grid, neither the arrow nor the proxy's sort is touched.
    if (c >= 0 && !ordenacaoExterna_) {
        Qt::SortOrder o = ini.ReadBool("Layout", "Crescente", true) ? Qt::AscendingOrder : Qt::DescendingOrder;
        h->setSortIndicatorShown(true);
        h->setSortIndicator(c, o);
        proxy_->sort(c, o);
    }
    reposicionaFiltros();
}

} // namespace trandor::client
