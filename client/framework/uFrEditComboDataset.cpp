/*
 * Runs the lookup as a small state machine around one local table. Typed text goes through
 * EdComboPropertiesChange to PesquisaDropDown and FiltraDados, which narrow the table, and
 * mostraGrid lays the rows left over the form. A pick ends in SelecionaLinha, which hands the
 * current row's key to SetKeyValue; that filters the table down to this row and shows its text.
 * Searching and showing a value thus share the same filter and cursor, so code that reads a field
 * must first have put the cursor on its row. The flags bReturn, bSelecionou_, programatico_ and
 * iAlt tell user actions from the frame's own changes.
 */
#include "client/framework/uFrEditComboDataset.h"

#include "client/framework/uControlBase.h"
#include "client/framework/uForQuorvel.h"
#include "client/framework/uGridDBView.h"
#include "client/shell/uTrataErros.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <set>
#include <vector>

#include "common/uFuncoes.h"

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// Keys and typed text pass through here before they are tested, so a text of blanks counts as
// empty and " 16 " as "16".
std::string apara(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

} // namespace

TfFrEditComboDataset::TfFrEditComboDataset(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    Panel1 = new QWidget(this);
    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    EdCombo = new QLineEdit(Panel1);
    EdCombo->setObjectName("EdCombo");
    BtProcura = new QToolButton(Panel1);
    BtProcura->setObjectName("BtProcura");
    BtProcura->setText("…");
    BtProcura->setToolTip("Abrir tela de pesquisa");
    // Without a focus policy a click on the button leaves the focus in the edit, so EdComboExit
    // does not run and the typed text is not replaced.
    BtProcura->setFocusPolicy(Qt::NoFocus);
    BtEdicao = new QToolButton(Panel1);
    BtEdicao->setObjectName("BtEdicao");
    BtEdicao->setText("x");
    BtEdicao->setToolTip("Incluir um novo registro");
    BtEdicao->setFocusPolicy(Qt::NoFocus);
    h->addWidget(EdCombo, 1);
    h->addWidget(BtProcura);
    h->addWidget(BtEdicao);
    LayoutControlGroup_Root->addWidget(Panel1);
    setFocusProxy(EdCombo);
    setToolTip("Pressione * ou tecla para baixo\npara Abrir Lista Completa");

    DataSet = std::make_shared<pd::Dataset>("DataSet_EditCombo_" + objectName().toStdString());
    Grid = new QTableView(this);
    Grid->setObjectName("GridEditCombo");
    modeloGrid_ = new DatasetTableModel(Grid);
    modeloGrid_->setDataset(DataSet.get());
    Grid->setModel(modeloGrid_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->setFrameShape(QFrame::Box);
    Grid->hide();
    Grid->installEventFilter(this);
    EdCombo->installEventFilter(this);
    // The selection model exists once setModel has run, so this connection must follow it. It
    // keeps the table's cursor on the highlighted row, which is the row SelecionaLinha reads.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { if (i.isValid()) modeloGrid_->posiciona(i.row()); });
    auto escolhe = [this](const QModelIndex&) { ExecutaProtegido([this] { SelecionaLinha(); }); };
    connect(Grid, &QTableView::clicked, this, escolhe);
    connect(Grid, &QTableView::doubleClicked, this, escolhe);
    // textChanged also fires for text set by code. EdComboPropertiesChange ignores that case
    // through programatico_, while textoMudou is emitted for both.
    connect(EdCombo, &QLineEdit::textChanged, this, [this](const QString& t) {
        ExecutaProtegido([&] { EdComboPropertiesChange(t); });
        emit textoMudou(t);
    });
    connect(BtEdicao, &QToolButton::clicked, this, [this] { LimparCampo(true); });
}

// The subscription captures this, so it is cancelled before the frame goes; the source dataset
// must still exist at that moment. The grid and its model are child objects, destroyed after the
// members, so the model lets go of DataSet here first.
TfFrEditComboDataset::~TfFrEditComboDataset()
{
    if (fonte_ && assinaturaFonte_ >= 0) fonte_->unsubscribe(assinaturaFonte_);
    modeloGrid_->setDataset(nullptr);
}

// A null source is ignored and the present one stays. Only one subscription is held at a time: the
// old one is cancelled before the new one replaces its number.
void TfFrEditComboDataset::SetDataSource(pd::Dataset* ds)
{
    if (!ds) return;
    if (fonte_ && assinaturaFonte_ >= 0) fonte_->unsubscribe(assinaturaFonte_);
    fonte_ = ds;
    assinaturaFonte_ = ds->subscribe([this](pd::Dataset::Change) {
        if (!fonte_ || campoFonte_.empty() || !fonte_->active()) return;
        auto* f = fonte_->findField(campoFonte_);
        if (!f) return;
        std::string v = f->asString();
        // An unchanged value ends here. SetKeyValue stores KeyValue before it writes to the source
        // field, so a notice caused by that write finds both equal and does not start another
        // round.
        if (v == KeyValue) return;
        // Marks the value as coming from the source, so that SetKeyValue does not write it back
        // into the same field; SetKeyValue sets the mark to 0 again at its end.
        iAlt = 1;
        SetKeyValue(v);
    });
}

// Shows a text without it counting as typing: setText emits textChanged before it returns, and the
// flag keeps that call from starting a search or changing KeyValue.
void TfFrEditComboDataset::defineTexto(const QString& t)
{
    programatico_ = true;
    EdCombo->setText(t);
    programatico_ = false;
}

// Matches the texts in memory, then turns the rows found into a filter on their keys, since the
// filter expression itself would not ignore accents and case. The filter stays on after the
// return, with the cursor on the first row left. With "*" the filter is removed and the result is
// true even for an empty table.
bool TfFrEditComboDataset::FiltraDados(const std::string& texto, const std::string& campo)
{
    if (!DataSet) return false;
    try {
        DataSet->setFiltered(false);
        DataSet->setFilter("");
        if (texto == "*") {
            if (DataSet->active()) DataSet->first();
            return true;
        }
        // As the list filters do: accents and case do not count ("SAO PAULO" finds "São Paulo").
        const QString busca = TextoDeBusca(QString::fromStdString(texto));
        auto confere = [&](const QString& valor) {
            const QString v = TextoDeBusca(valor);
            switch (TipoPesq) {
            case tpParcialinicio: return v.startsWith(busca);
            case tpParcialMeio: return v.contains(busca);
            case tpParcialFim: return v.endsWith(busca);
            case tpExata: return v == busca;
            }
            return false;
        };
        const int iCampo = DataSet->active() ? DataSet->fieldIndex(campo) : -1;
        const pd::Field* chave = DataSet->active() ? DataSet->findField(KeyField) : nullptr;
        if (iCampo < 0 || !chave) {
            // Without the column or the key there is nothing to match: the filter names what is missing.
            std::string p = TipoPesq == tpParcialinicio ? texto + "%"
                            : TipoPesq == tpParcialFim  ? "%" + texto
                            : TipoPesq == tpExata       ? texto
                                                        : "%" + texto + "%";
            DataSet->setFilter(campo + " Like " + QuotedStr(p));
            DataSet->setFiltered(true);
            return DataSet->active() && !DataSet->isEmpty();
        }
        const int iChave = DataSet->fieldIndex(KeyField);
        const bool chaveNumerica = chave->kind() == pd::FieldKind::Integer || chave->kind() == pd::FieldKind::LargeInt ||
                                   chave->kind() == pd::FieldKind::AutoInc;
        std::vector<std::string> chaves;
        std::set<std::string> vistas;
        // The raw rows are walked, not the filtered view, so each search covers the whole table
        // whatever filter came before.
        const int total = DataSet->rawRowCount();
        for (int i = 0; i < total; ++i) {
            const auto& linha = DataSet->rawRow(i);
            if (!confere(QString::fromStdString(ValorParaTexto(linha[iCampo])))) continue;
            std::string k = ValorParaTexto(linha[iChave]);
            // A row without a key could not be named in the filter below, so it is left out.
            if (k.empty()) continue;
            if (vistas.insert(k).second) chaves.push_back(std::move(k));
        }
        // When every row matched with a key of its own, no filter is needed. Otherwise, if 2 of 5
        // rows match with the numeric keys 3 and 7 and KeyField is "Id", the filter becomes "Id =
        // 3 or Id = 7"; text keys are quoted.
        if (static_cast<int>(vistas.size()) < total) {
            // The rows found, by their keys.
            std::string cond;
            for (const auto& k : chaves) {
                if (!cond.empty()) cond += " or ";
                cond += KeyField + " = " + (chaveNumerica ? k : QuotedStr(k));
            }
            // A column compared as different from itself holds for no row. An empty filter would
            // show all of them instead.
            if (cond.empty()) cond = KeyField + " <> " + KeyField;   // none
            DataSet->setFilter(cond);
            DataSet->setFiltered(true);
        }
        if (DataSet->active() && !DataSet->isEmpty()) DataSet->first();
        return DataSet->active() && !DataSet->isEmpty();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro: ") + e.what());
    }
}

// Leaves the table filtered to the row and the cursor on it, so a caller that gets true can read
// its fields at once. On false the table may be unfiltered (no key column, or a text that is no
// number for a numeric key) or filtered to nothing.
bool TfFrEditComboDataset::FiltraChave(const std::string& chave)
{
    if (!DataSet) return false;
    try {
        DataSet->setFiltered(false);
        DataSet->setFilter("");
        auto* f = DataSet->active() ? DataSet->findField(KeyField) : nullptr;
        if (!f) return false;
        // A key is the row's own: "16" never finds 116 or 616.
        const std::string k = apara(chave);
        std::string cond;
        switch (f->kind()) {
        case pd::FieldKind::Integer: case pd::FieldKind::LargeInt: case pd::FieldKind::AutoInc: {
            bool ok = false;
            // The key is rebuilt from the number, so "016" looks for 16, while "12a" fails the
            // conversion and finds no row.
            const qlonglong n = QString::fromStdString(k).toLongLong(&ok);
            if (!ok) return false;
            cond = KeyField + " = " + std::to_string(n);
            break;
        }
        default:
            cond = KeyField + " = " + QuotedStr(k);
        }
        DataSet->setFilter(cond);
        DataSet->setFiltered(true);
        if (!DataSet->isEmpty()) DataSet->first();
        return !DataSet->isEmpty();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro: ") + e.what());
    }
}

// Blank and "0" both mean that nothing is chosen. Any other value is kept in KeyValue even when
// the table has no such row; the text is then empty and the source field is not written.
// ComponentLink receives the value as it was passed, untrimmed.
void TfFrEditComboDataset::SetKeyValue(const std::string& Value)
{
    std::string v = apara(Value);
    if (v.empty() || v == "0") {
        KeyValue.clear();
        defineTexto({});
        if (ComponentLink) ComponentLink->setText(QString::fromStdString(Value));
        iAlt = 0;
        return;
    }
    KeyValue = Value;
    if (DataSet && DataSet->active() && DataSet->fieldCount() > 0 && FiltraChave(Value)) {
        defineTexto(QString::fromStdString(DataSet->fieldByName(ListField).asString()));
        // The source is written only while it is being edited or inserted, and only when the
        // change did not come from it (iAlt is 0).
        if (fonte_ && iAlt == 0 && (fonte_->state() == pd::State::Edit || fonte_->state() == pd::State::Insert))
            if (auto* f = fonte_->findField(campoFonte_)) f->setString(Value);
    } else {
        defineTexto({});
    }
    if (ComponentLink) ComponentLink->setText(QString::fromStdString(Value));
    iAlt = 0;
}

void TfFrEditComboDataset::LimparCampo(bool SetFocus)
{
    SetKeyValue("");
    // SetKeyValue is virtual, so the text is emptied here whatever an override does with it.
    defineTexto({});
    if (SetFocus) EdCombo->setFocus();
}

// Disabling also discards the value: key, text and ComponentLink are emptied, and enabling again
// does not bring them back. Buttons a screen has hidden keep their enabled state.
void TfFrEditComboDataset::SetHabilitado(bool b)
{
    habilitado_ = b;
    EdCombo->setEnabled(b);
    if (!BtProcura->isHidden()) BtProcura->setEnabled(b);
    if (!BtEdicao->isHidden()) BtEdicao->setEnabled(b);
    if (!b) LimparCampo(false);
}

bool TfFrEditComboDataset::GridVisivel() const { return Grid->isVisible(); }

// Takes the grid back from the form that mostraGrid lent it to, so that the frame owns it again
// and destroys it with itself.
void TfFrEditComboDataset::escondeGrid()
{
    Grid->hide();
    if (Grid->parent() != this) Grid->setParent(this);
    Grid->hide();
}

// The grid becomes a child of the window so that the frame's own borders do not cut it off, and is
// placed right under the frame in window coordinates. setParent hides a widget, so show and raise
// come after it.
void TfFrEditComboDataset::mostraGrid()
{
    QWidget* form = window();
    QPoint pos = mapTo(form, QPoint(0, 0));
    int topo = pos.y() + height();
    int restante = form->height() - topo;
    // With 200 pixels left under the frame the grid is 145 high; with 100 left it is 70, keeping
    // 30 free at the bottom.
    int altura = restante > 160 ? 145 : restante - 30;
    QStringList cols;
    for (const auto& c : QString::fromStdString(ColunaExibir).split(';', Qt::SkipEmptyParts)) cols << c.trimmed();
    if (cols.isEmpty()) cols << QString::fromStdString(ListField);
    std::vector<DatasetTableModel::Coluna> defs;
    for (const auto& c : cols) defs.push_back({c.toStdString(), c});
    modeloGrid_->setColunas(defs);
    FCamposView = static_cast<int>(cols.size());
    int largura = width() * FCamposView;
    // The width is one frame width per column, cut at the form's right edge: a frame 200 wide at x
    // 250 with two columns asks for 400, but gets 250 in a form 500 wide.
    if (pos.x() + largura > form->width()) largura = form->width() - pos.x();
    if (Grid->parent() != form) Grid->setParent(form);
    Grid->setGeometry(pos.x(), topo, largura, altura);
    Grid->horizontalHeader()->setVisible(TitleGrid);
    int porColuna = FCamposView > 0 ? largura / FCamposView : largura;
    for (int i = 0; i < FCamposView; ++i) Grid->setColumnWidth(i, porColuna);
    // A grid cut narrower than the frame keeps columns adding up to the frame's width, the last
    // one taking the difference. With a frame of 200, a grid of 150 and two columns, they get 75
    // and 125.
    if (largura < width() && FCamposView > 0) Grid->setColumnWidth(FCamposView - 1, porColuna + width() - largura);
    Grid->show();
    Grid->raise();
    if (modeloGrid_->rowCount() > 0)
        Grid->selectionModel()->setCurrentIndex(modeloGrid_->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Opened by a key, the list takes the focus for the arrows and Enter; opened while typing, it
    // leaves the focus in the edit so that typing goes on.
    if (bReturn) Grid->setFocus();
}

void TfFrEditComboDataset::PesquisaDropDown(const std::string& texto)
{
    if (!DataSet || !DataSet->active() || DataSet->fieldCount() == 0) {
        MensagemInformacao("Não há registros a exibir.");
        defineTexto({});
        return;
    }
    iAlt = 0;
    std::string t = apara(texto);
    if (t.empty()) return;
    if (!FiltraDados(t, ListField)) return;
    // A single match is shown as a list like any other, so the clerk sees the
    // row Enter takes; asked for with Ctrl+Enter it is taken at once.
    if (DataSet->recordCount() == 1 && bReturn) {
        SelecionaLinha();
        return;
    }
    // A new search is open from here on: Enter in the edit may take a sole remaining row again.
    bSelecionou_ = false;
    mostraGrid();
}

void TfFrEditComboDataset::AbreListaCompleta()
{
    if (!DataSet || !DataSet->active() || DataSet->fieldCount() == 0) {
        MensagemInformacao("Não há registros a exibir.");
        return;
    }
    iAlt = 0;
    // What was typed stays as typed; the list highlights the row it names (the
    // first that matches it, else the row chosen), so Enter takes that row.
    const QString digitado = EdCombo->text().trimmed();
    // Holds the entry of viewRows, not a position in the grid, because removing the filter below
    // changes the positions. It is looked up again in the complete view afterwards.
    int alvo = -1;
    if (!digitado.isEmpty() && FiltraDados(digitado.toStdString(), ListField))
        alvo = DataSet->viewRows().front();
    else if (!apara(KeyValue).empty() && FiltraChave(KeyValue))
        alvo = DataSet->viewRows().front();
    FiltraDados("*", ListField);
    bSelecionou_ = false;
    mostraGrid();
    if (alvo < 0) return;
    const auto& linhas = DataSet->viewRows();
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i)
        if (linhas[static_cast<std::size_t>(i)] == alvo) {
            // Must follow mostraGrid, which puts the highlight on the first row.
            Grid->selectionModel()->setCurrentIndex(modeloGrid_->index(i, 0), QItemSelectionModel::ClearAndSelect |
                                                                                  QItemSelectionModel::Rows);
            Grid->scrollTo(modeloGrid_->index(i, 0));
            break;
        }
}

// The key is read before SetKeyValue changes the filter and the cursor. OnSelecionado and the
// signal come last, so their handlers find the new KeyValue, the grid closed and the focus already
// back in the edit.
void TfFrEditComboDataset::SelecionaLinha()
{
    if (!DataSet || !DataSet->active() || DataSet->isEmpty()) SetKeyValue("");
    else SetKeyValue(DataSet->fieldByName(KeyField).asString());
    bSelecionou_ = true;
    escondeGrid();
    if (habilitado_) EdCombo->setFocus();
    if (OnSelecionado) OnSelecionado();
    emit selecionado();
}

// Moves on only if the edit still has the focus, so a focus set by a selection handler is
// respected. Outside a TfForQuorvel window it walks the focus chain, which is circular, until it
// is back at the edit.
void TfFrEditComboDataset::proximoControle()
{
    if (auto* f = qobject_cast<TfForQuorvel*>(window())) {
        if (QApplication::focusWidget() == EdCombo) f->SelectNextPadrao(EdCombo, true, true);
        return;
    }
    if (QApplication::focusWidget() != EdCombo) return;
    for (QWidget* n = EdCombo->nextInFocusChain(); n && n != EdCombo; n = n->nextInFocusChain())
        if (n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus) && n != Grid) {
            n->setFocus();
            return;
        }
}

void TfFrEditComboDataset::EdComboPropertiesChange(const QString& texto)
{
    if (programatico_) return;
    std::string t = texto.toStdString();
    if (!texto.trimmed().isEmpty()) {
        if (BuscaDigitando && bFocusEdit && !bReturn) PesquisaDropDown(t);
        // When key and display text are the same column, the typed text is itself the key and
        // needs no pick. Otherwise KeyValue keeps the last chosen key while the user types.
        if (KeyField == ListField) KeyValue = t;
    } else {
        escondeGrid();
        KeyValue = t;
    }
}

// While the edit has the focus it can show another column of the table's current row, named by
// EnterField; EdComboExit puts the ListField text back.
void TfFrEditComboDataset::EdComboEnter()
{
    bFocusEdit = true;
    if (!EnterField.empty() && DataSet && DataSet->active() && !DataSet->isEmpty())
        if (auto* f = DataSet->findField(EnterField)) defineTexto(QString::fromStdString(f->asString()));
}

// Moving into the grid does not count as leaving. On a real exit with a key held, text typed
// without a pick is replaced by the name of the chosen row; an emptied edit stays empty.
void TfFrEditComboDataset::EdComboExit()
{
    bFocusEdit = false;
    if (!Grid->hasFocus()) escondeGrid();
    if (!apara(KeyValue).empty() && !EdCombo->text().trimmed().isEmpty() && !Grid->hasFocus()) {
        if (FiltraChave(KeyValue)) {
            QString nome = QString::fromStdString(DataSet->fieldByName(ListField).asString());
            if (nome != EdCombo->text()) defineTexto(nome);
        }
    }
}

// True means the key is used up. bReturn starts as false at each key press, so it tells whether
// this very key asked for the list.
bool TfFrEditComboDataset::EdComboKeyDown(QKeyEvent* e)
{
    bReturn = false;
    auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    std::string t = EdCombo->text().toStdString();
    if (enter && mods == Qt::ControlModifier) {
        bReturn = true;
        if (apara(t).empty()) {
            proximoControle();
            return true;
        }
        PesquisaDropDown(t);
        // A visible list waits for the user's choice. Otherwise the key goes on as a plain Enter:
        // a single match has been taken already, and no match just moves to the next control.
        if (GridVisivel()) return true;
    }
    if (enter) {
        // A chosen value also leaves one row in the table, through FiltraChave; bSelecionou_ tells
        // that case from a search with a single match, so the row is not picked twice.
        if (!apara(t).empty() && DataSet && DataSet->active() && DataSet->recordCount() == 1 && !bSelecionou_)
            SelecionaLinha();
        proximoControle();
        return true;
    }
    if (e->key() == Qt::Key_Down) {
        if (!GridVisivel()) {
            // The complete list, the typed text untouched.
            bReturn = true;
            AbreListaCompleta();
        } else {
            Grid->setFocus();
        }
        return true;
    }
    return false;
}

// Exceptions are reported here because they must not pass through Qt's event loop. Focus events of
// the edit go on to the base afterwards, so the edit still handles them itself.
bool TfFrEditComboDataset::eventFilter(QObject* obj, QEvent* ev)
{
    try {
        if (obj == EdCombo) {
            if (ev->type() == QEvent::FocusIn) EdComboEnter();
            else if (ev->type() == QEvent::FocusOut) EdComboExit();
            else if (ev->type() == QEvent::KeyPress) return EdComboKeyDown(static_cast<QKeyEvent*>(ev));
        } else if (obj == Grid) {
            if (ev->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(ev);
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    bReturn = true;
                    SelecionaLinha();
                    return true;
                }
                if (k->key() == Qt::Key_Escape) {
                    // The focus goes to the edit before the grid is hidden; hiding a focused
                    // widget would let Qt choose the next one.
                    if (habilitado_) EdCombo->setFocus();
                    escondeGrid();
                    return true;
                }
            } else if (ev->type() == QEvent::FocusOut) {
                if (QApplication::focusWidget() != EdCombo || !bFocusEdit) escondeGrid();
            }
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return true;
    }
    return TfFrLayoutCtrl::eventFilter(obj, ev);
}

} // namespace trandor::client
