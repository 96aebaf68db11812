/*
 * Lays out a work area with an options bar on its right, then fills it with a grid and the options
 * that act on its rows. Clicks go through ExecutaProtegido, and editing or deleting first moves
 * the dataset to the selected row. ApplicationEventsIdle recomputes which options are enabled,
 * from PermitidoEditar, the dataset and the visible selection. It runs on a timer and on the
 * grid's signals.
 */
#include "client/framework/uFrListPadrao.h"

#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trandor::client {

TfFrPnOpcoes::TfFrPnOpcoes(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* h = new QHBoxLayout();
    areaPrincipal = new QVBoxLayout();
    h->addLayout(areaPrincipal, 1);
    NavBar = new TNavBar(this);
    dxLayoutGroup1 = NavBar;
    h->addWidget(NavBar);
    LayoutControlGroup_Root->addLayout(h);
    nbgOpcoes = NavBar->AddGroup("nbgOpcoes", "Opções");
    nbiSair = NavBar->NovoItem("nbiSair", "Sair");
}

TfFrListPadrao::TfFrListPadrao(QWidget* parent) : TfFrPnOpcoes(parent)
{
    fFrDbGrid = new TfFrDbGrid(this);
    // Wide enough for a few columns read whole: the screen that holds the list opens that wide.
    fFrDbGrid->setMinimumWidth(360);
    areaPrincipal->addWidget(fFrDbGrid);
    nbiInc = NavBar->NovoItem("nbiInc", "Incluir");
    nbiEdit = NavBar->NovoItem("nbiEdit", "Editar");
    nbiDel = NavBar->NovoItem("nbiDel", "Deletar");
    for (auto* i : {nbiInc, nbiEdit, nbiDel}) nbgOpcoes->Link(i);
    auto* v = fFrDbGrid->GridDBView;
    v->setSelecaoMultipla(true);
    v->setFiltroLinhaVisivel(true);
    // f is captured by value because the parameter is gone by the time a click arrives.
    auto liga = [this](TNavBarItem* i, std::function<void()> f) {
        connect(i, &QToolButton::clicked, this, [f] { ExecutaProtegido(f); });
    };
    liga(nbiInc, [this] {
        // Declared before the call, so it is destroyed after Incluir returns or throws.
        TerminaComAviso fim;
        Incluir();
    });
    // Edit and delete act on the row the user sees selected, never on a hidden one.
    liga(nbiEdit, [this] {
        if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
        TerminaComAviso fim;
        Editar();
    });
    liga(nbiDel, [this] {
        if (fFrDbGrid->GridDBView->posicionaNaSelecao()) Deletar();
    });
    PermitidoEditar = true;
    // PermitidoEditar is a plain field that signals nothing, so a change to it reaches the options
    // at the next tick, within about 150 ms. The two grid signals below refresh them without that
    // wait.
    ocioso_.setInterval(150);
    connect(&ocioso_, &QTimer::timeout, this, [this] { ApplicationEventsIdle(); });
    ocioso_.start();
    connect(v, &TGridDBView::contagemMudou, this, [this] { ApplicationEventsIdle(); });
    connect(v, &TGridDBView::selecaoMudou, this, [this] { ApplicationEventsIdle(); });
}

TNavBarItem* TfFrListPadrao::NovaAcaoDeAlteracao(const QString& nome, const QString& caption)
{
    auto* i = NavBar->NovoItem(nome, caption);
    nbgOpcoes->Link(i);
    // Set here as well, because ApplicationEventsIdle leaves the options untouched while there is
    // no dataset.
    i->setEnabled(PermitidoEditar);
    alteracoes_.push_back(i);
    return i;
}

void TfFrListPadrao::Incluir() { ExibeAvisoEspera("Aguarde - Preparando para inclusão"); }
void TfFrListPadrao::Editar() { ExibeAvisoEspera("Aguarde - Carregando dados para edição"); }

void TfFrListPadrao::ApplicationEventsIdle()
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds) return;
    // A dataset with rows is not enough: if the filter hides them all, linhaSelecionadaVisivel
    // gives -1 and both row options go off.
    bool tem = ds->active() && !ds->isEmpty() && fFrDbGrid->GridDBView->linhaSelecionadaVisivel() >= 0;
    nbiInc->setEnabled(PermitidoEditar);
    for (auto* i : alteracoes_)
        i->setEnabled(PermitidoEditar);
    nbiEdit->setEnabled(tem);
    // Without permission the option stays usable under the other caption, and both captions run
    // the same Editar().
    nbiEdit->SetCaption(PermitidoEditar ? "Editar" : "Visualizar");
    nbiDel->setEnabled(tem && PermitidoEditar);
}

void TfFrListPadrao::DataSourceToGridView(platform::dataset::Dataset* DsSource)
{
    fFrDbGrid->GridDBView->setDataset(DsSource);
    // The earlier registro_ is handed in and replaced by the result, so a second dataset does not
    // start from nothing.
    registro_ = GuardaRegistroDaGrade(fFrDbGrid->GridDBView, DsSource, this, registro_);
}

bool TfFrListPadrao::PossuiRegistroSelecionado() const { return !fFrDbGrid->GridDBView->linhasSelecionadas().empty(); }

TResultArray TfFrListPadrao::ItensSelecionados() const
{
    try {
        return fFrDbGrid->IdSelec();
    } catch (...) {
        return {};
    }
}

// Gives one object per selected id, keyed by the field of column 0, with the id as text: ids 7 and
// 12 under a field ID give [{"ID":"7"},{"ID":"12"}]. An error is shown to the user and the array
// is returned as filled so far.
nlohmann::json TfFrListPadrao::JSON_Selecionados() const
{
    auto r = nlohmann::json::array();
    try {
        auto* m = fFrDbGrid->GridDBView->modelo();
        std::string campo = m->campoDaColuna(0);
        if (auto* ds = m->dataset(); ds && ds->fieldIndex(campo) >= 0) campo = ds->fieldDefs()[ds->fieldIndex(campo)].name;
        for (int id : fFrDbGrid->IdSelec()) r.push_back({{campo, std::to_string(id)}});
    } catch (const std::exception& e) {
        MensagemErro(std::string("Erro ao criar JSON Selecionados\n") + e.what());
    }
    return r;
}

nlohmann::json TfFrListPadrao::JSON_Registros(const std::string& _NomeCampo) const
{
    return fFrDbGrid->JSON_Registros(_NomeCampo);
}

} // namespace trandor::client
