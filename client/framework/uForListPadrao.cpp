/*
 * Builds a register's list screen on the options form and, when a caller wants a record back,
 * serves as its picker. The constructor creates the grid and the items and binds the commands;
 * those that need a record go through naSelecao, which runs them only when posicionaNaSelecao()
 * answers true. A pick leaves the screen as Acao and IdSelecionado, both set before Fechar(),
 * because the caller reads them once the modal call returns. A timer and the grid's signals
 * refresh which record items are enabled. TfForListSelecao keeps the same flow but hides the items
 * that are not for picking.
 */
#include "client/framework/uForListPadrao.h"

#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace trandor::client {

namespace pd = platform::dataset;

TfForListPadrao::TfForListPadrao(QWidget* parent) : TfForPnOpcoes(parent)
{
    resize(800, 500);
    lcgFiltro = new QGroupBox("Filtro", this);
    lcgFiltro->setObjectName("lcgFiltro");
    lcgFiltroLayout = new QVBoxLayout(lcgFiltro);
    fFrDbGrid = new TfFrDbGrid(this);
    LayoutControlGroup_Root->addWidget(lcgFiltro);
    LayoutControlGroup_Root->addWidget(fFrDbGrid, 1);

    auto item = [this](const char* nome, const char* caption) { return NavBar->NovoItem(nome, caption); };
    nbiSelec = item("nbiSelec", "Selecionar");
    nbiInc = item("nbiInc", "Incluir");
    nbiIncDup = item("nbiIncDup", "Duplicar");
    nbiEdit = item("nbiEdit", "Editar");
    nbiDel = item("nbiDel", "Deletar");
    // nbiSair comes from the base constructor, which puts it in no group; it is linked here, after
    // the list's own five items.
    for (auto* i : {nbiSelec, nbiInc, nbiIncDup, nbiEdit, nbiDel, nbiSair}) nbgOpcoes->Link(i);
    nbgExp = NavBar->AddGroup("nbgExp", "Exportações");
    nbiExpTxt = item("nbiExpTxt", "Texto (.txt)");
    nbiExpXls = item("nbiExpXls", "Excel (.xls)");
    nbiExpXlsx = item("nbiExpXlsx", "Excel 2010 (.xlsx)");
    nbiExpXml = item("nbiExpXml", "Arquivo de Marcação (.xml)");
    nbiExpHtml = item("nbiExpHtml", "Página de Internet (.html)");
    for (auto* i : {nbiExpTxt, nbiExpXls, nbiExpXlsx, nbiExpXml, nbiExpHtml}) nbgExp->Link(i);
    nbiRelList = item("nbiRelList", "Listagem de dados");

    IdSelecionado = 0;
    HabilitaCheckSelecao = false;
    HabilitaMultiSelecao = false;
    auto* v = fFrDbGrid->GridDBView;
    v->setSelecaoMultipla(true);
    v->setFiltroLinhaVisivel(true);

    // The commands on records act on the row the user sees selected (never on
    // a row the filter hides); the wait notice of a command that opened no
    // screen goes away with it.
    auto naSelecao = [this](std::function<void()> f) {
        // The operation is moved into the returned lambda, so it outlives this constructor; a
        // capture by reference would dangle at the first click.
        return [this, f = std::move(f)] {
            if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
            TerminaComAviso fim;
            f();
        };
    };
    Liga(nbiSelec, [this] { Selecionar(); });
    Liga(nbiInc, [this] {
        TerminaComAviso fim;
        Incluir();
    });
    Liga(nbiIncDup, naSelecao([this] { Duplicar(); }));
    Liga(nbiEdit, naSelecao([this] { Editar(); }));
    Liga(nbiDel, naSelecao([this] { Deletar(); }));
    Liga(nbiSair, [this] { Sair(); });
    Liga(nbiExpTxt, [this] { ExportaTxt(); });
    Liga(nbiExpXls, [this] { ExportaXls(); });
    Liga(nbiExpXlsx, [this] { ExportaXlsx(); });
    Liga(nbiExpXml, [this] { ExportaXml(); });
    Liga(nbiExpHtml, [this] { ExportaHtml(); });
    // A double-click does not pass through Liga, so ExecutaProtegido is called here to keep an
    // exception inside the slot.
    connect(v, &TGridDBView::duploClique, this,
            [this, f = naSelecao([this] { fFrDbGridGridDBViewCellDblClick(); })](int) { ExecutaProtegido(f); });
    ocioso_.setInterval(150);
    // The call is virtual and made when the timer fires, so a descendant's override runs on each
    // tick.
    connect(&ocioso_, &QTimer::timeout, this, [this] { ApplicationEventsIdle(); });
    ocioso_.start();
    // Rows arriving or leaving and a new selection update the items at once,
    // not only on the next tick of the idle timer.
    connect(v, &TGridDBView::contagemMudou, this, [this] { ApplicationEventsIdle(); });
    connect(v, &TGridDBView::selecaoMudou, this, [this] { ApplicationEventsIdle(); });
}

// Filter, "Selecionar" and "Duplicar" start hidden; a screen that offers one has to show it after
// this has run.
void TfForListPadrao::On_Create()
{
    TfForPnOpcoes::On_Create();
    lcgFiltro->hide();
    nbiSelec->hide();
    nbiIncDup->hide();
}

void TfForListPadrao::Show()
{
    TfForPnOpcoes::Show();
    setWindowTitle("Listagem de ");
}

void TfForListPadrao::Selecionar()
{
    if (!PossuiRegistroSelecionado()) {
        MensagemAviso("Nenhum registro selecionado.");
        return;
    }
    Acao = acaoSelec;
    IdSelecionado = RetornaIdSelecionado();
    Fechar();
}

// These three only put up the wait notice. An override that calls them still has to do the work;
// the TerminaComAviso of the click wrapper ends the notice when the command returns.
void TfForListPadrao::Incluir() { ExibeAvisoEspera("Aguarde - Preparando para inclusão"); }
void TfForListPadrao::IncluirRapido() { ExibeAvisoEspera("Aguarde - Preparando para inclusão"); }
void TfForListPadrao::Editar() { ExibeAvisoEspera("Aguarde - Carregando dados para edição"); }

void TfForListPadrao::Sair()
{
    // Clearing the key keeps an earlier pick from being read as the result when the same screen is
    // used again.
    Acao = AcaoSair;
    IdSelecionado = 0;
    Fechar();
}

void TfForListPadrao::DataSourceToGridView(pd::Dataset* DsSource)
{
    fFrDbGrid->GridDBView->setDataset(DsSource);
    // The previous keeper is handed back in and replaced by the returned one, so registro_ has to
    // be updated at every change of dataset.
    registro_ = GuardaRegistroDaGrade(fFrDbGrid->GridDBView, DsSource, this, registro_);
}

bool TfForListPadrao::PossuiRegistroSelecionado() const { return !fFrDbGrid->GridDBView->linhasSelecionadas().empty(); }

// With several rows selected the first key counts; with none the answer is -1, unlike the 0 that
// Sair() leaves.
int TfForListPadrao::RetornaIdSelecionado() const
{
    auto ids = fFrDbGrid->IdSelec();
    return ids.empty() ? -1 : ids.front();
}

// One object per selected row, keyed by the upper-cased field of column 0, with the key as text:
// field "id" with rows 7 and 9 gives [{"ID":"7"},{"ID":"9"}]. After an error the user is told and
// the objects gathered so far are returned.
nlohmann::json TfForListPadrao::GetJSON_Selecionados() const
{
    auto r = nlohmann::json::array();
    try {
        auto* v = fFrDbGrid->GridDBView;
        std::string campo = v->modelo()->campoDaColuna(0);
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        for (auto& c : campo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (int id : fFrDbGrid->IdSelec()) r.push_back({{campo, std::to_string(id)}});
    } catch (const std::exception& e) {
        MensagemErro(std::string("Erro ao criar JSON Selecionados\n") + e.what());
    }
    return r;
}

nlohmann::json TfForListPadrao::JSON_Registros(const std::string& _NomeCampo) const
{
    return fFrDbGrid->JSON_Registros(_NomeCampo);
}

bool TfForListPadrao::TemLinhaVisivel() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    // A filter can hide the selected row while the dataset still has records; the last test then
    // makes this false.
    return ds && ds->active() && !ds->isEmpty() && fFrDbGrid->GridDBView->linhaSelecionadaVisivel() >= 0;
}

void TfForListPadrao::ApplicationEventsIdle()
{
    // Until the grid has a dataset, the items keep the state they were given.
    if (!fFrDbGrid->GridDBView->dataset()) return;
    const bool tem = TemLinhaVisivel();
    nbiEdit->setEnabled(tem);
    nbiDel->setEnabled(tem);
    nbiIncDup->setEnabled(tem);
}

void TfForListPadrao::fFrDbGridGridDBViewCellDblClick()
{
    if (HabilitaCheckSelecao) Selecionar();
    else Editar();
}

TfForListSelecao::TfForListSelecao(QWidget* parent) : TfForListPadrao(parent)
{
    setObjectName("fForListSelecao");
    // Called from this constructor, the virtual On_Create() resolves to this class's version, and
    // Criado() runs it only once.
    Criado();
}

void TfForListSelecao::On_Create()
{
    TfForListPadrao::On_Create();
    for (auto* i : {nbiInc, nbiEdit, nbiDel, nbiRelList, nbiExpTxt, nbiExpXls, nbiExpXlsx, nbiExpXml, nbiExpHtml,
                    nbiIncDup})
        i->hide();
    nbgExp->hide();
    // This happens during construction, so a subject set by the caller afterwards is kept.
    CaptionTela.clear();
}

// Without AoIncluir only the notice is shown; a key of 0 or less leaves the list open. A key such
// as 42 goes into both IdIncluido and IdSelecionado and closes the list as a pick, IdIncluido
// telling the caller that the record is new.
void TfForListSelecao::Incluir()
{
    TfForListPadrao::Incluir();
    if (!AoIncluir) return;
    const int id = AoIncluir();
    if (id <= 0) return;
    IdIncluido = id;
    IdSelecionado = id;
    Acao = acaoSelec;
    Fechar();
}

void TfForListSelecao::Show()
{
    TfForListPadrao::Show();
    // The base Show() resets the title each time, so the subject is not appended twice: "Clientes"
    // gives "Listagem de Clientes".
    setWindowTitle(windowTitle() + CaptionTela);
}

} // namespace trandor::client
