/*
 * Drives the CT-e list: filters, the actions on the selected rows, and the picker other screens
 * use. Bt_FiltrarClick asks the data module dm_ for a first page and a background load of the
 * rest, which aplicaListaCompleta later swaps in. Row actions first move the dataset to the
 * highlighted row, then call dm_ or a helper, and mostly end in reconsulta so that the grid shows
 * the new state. ApplicationEventsIdle enables the items by the row's status letter. Dm_'s memory
 * table is shared by all of this, so the order of query, binding and selection matters.
 */
#include "client/cte/uForListCTe.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uAverbacao.h"
#include "client/cte/uCarregaListaCTe.h"
#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uExportaCTe.h"
#include "client/cte/uForEditCTe.h"
#include "client/cte/uForListCTe_Carta_Correcao.h"
#include "client/cte/uForListCTe_Comp_Entrega.h"
#include "client/cte/uGravacoesPendentes.h"
#include "client/cte/uImportaCTeXML.h"
#include "client/cte/uForListAverbacao.h"
#include "client/cte/uImportaNFeEntrada.h"
#include "client/cte/uInutilizacaoCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uNumeracaoCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/DateTime.h"
#include "common/uFuncoes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace trandor::client {

using namespace cte_campos;
namespace fs = std::filesystem;
namespace pd = platform::dataset;

TfForListCTe* fForListCTe = nullptr;

// Replaceable hook that starts empty. AbreInclusaoRapida tests it and shows a notice when nothing
// has been assigned.
std::function<void(TfForListCTe&, int)> TfForListCTe::InclusaoRapida;
std::function<void(TfDmCTe&)> TfForListCTe::ImportaNFe = ImportaNFeDaPasta;
// Asks for a folder and answers an empty string when the user cancels, which the export takes as
// no folder chosen.
std::function<std::string(const std::string&)> TfForListCTe::EscolhePasta = [](const std::string& inicio) {
    QFileDialog dlg(nullptr, "Selecione a pasta de exportação", QString::fromStdString(inicio));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (Dialogos().ExibeModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::string();
    return dlg.selectedFiles().front().toStdString();
};
std::function<void(const std::string&)> TfForListCTe::AbrePasta = [](const std::string& pasta) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pasta)));
};

namespace {

constexpr auto kCTe = TTipoDocStatus::CTe;


// A loaded answer with at least one row that is not the empty one.
bool ComLinha(pd::Dataset& ds)
{
    // The tests go from cheap to exact. One row of nulls answers false, one row with a single
    // filled field answers true, and two rows answer true even if the first is all null.
    if (!ds.active() || ds.isEmpty()) return false;
    // Also leaves the dataset on its first record, where callers then read their fields.
    ds.first();
    for (const auto& v : ds.rawRow(0))
        if (!std::holds_alternative<std::monostate>(v)) return true;
    return ds.recordCount() > 1;
}

} // namespace

// Without a module the list takes the global fDmCTe as it stands at this moment. It must exist
// already, because the constructor connects to its loader further down.
TfForListCTe::TfForListCTe(TfDmCTe* dm, QWidget* parent) : TfForListPadrao(parent), dm_(dm ? dm : fDmCTe)
{
    setObjectName("fForListCTe");
    resize(1100, 640);

    // Filters.
    auto* filtros = new QGridLayout;
    Rg_Status = new TRadioGroup(lcgFiltro);
    Rg_Status->setObjectName("Rg_Status");
    Rg_Status->setTitle("Status");
    Rg_Status->SetItems({"Todos", "Autorizados", "Cancelados"});
    Rg_Status->SetItemIndex(0);
    auto* datas = new QGroupBox("Datas", lcgFiltro);
    auto* datasLay = new QVBoxLayout(datas);
    FrDataIniFin = new TfFrDataIniFin(datas);
    FrDataIniFin->setObjectName("FrDataIniFin");
    datasLay->addWidget(FrDataIniFin);
    auto* clientes = new QGroupBox("Clientes", lcgFiltro);
    auto* cliLay = new QGridLayout(clientes);
    // The member pointer is taken by reference, so each call both creates the frame and fills the
    // field named in it.
    auto parte = [&](TfFrCbSelecao*& fr, const char* nome, const char* caption, int l, int c) {
        fr = new TfFrCbSelecao(clientes);
        fr->setObjectName(nome);
        fr->CbSelecao->setText(caption);
        cliLay->addWidget(fr, l, c);
    };
    parte(FrCb_Destinatario, "FrCb_Destinatario", "Destinatário", 0, 0);
    parte(FrCb_Expedidor, "FrCb_Expedidor", "Expedidor", 0, 1);
    parte(FrCb_Remetente, "FrCb_Remetente", "Remetente", 0, 2);
    parte(FrCb_Recebedor, "FrCb_Recebedor", "Recebedor", 1, 0);
    parte(FrCb_Tomador, "FrCb_Tomador", "Tomador", 1, 1);
    Bt_Filtrar = new QPushButton("Filtrar", lcgFiltro);
    Bt_Filtrar->setObjectName("Bt_Filtrar");
    filtros->addWidget(Rg_Status, 0, 0);
    filtros->addWidget(datas, 0, 1);
    filtros->addWidget(clientes, 0, 2, 2, 1);
    filtros->addWidget(Bt_Filtrar, 1, 1, Qt::AlignRight);
    auto* conteudo = new QWidget(lcgFiltro);
    // On_Create finds the content by this object name in order to collapse it, so the two texts
    // must stay equal.
    conteudo->setObjectName("lcgFiltroConteudo");
    conteudo->setLayout(filtros);
    lcgFiltroLayout->addWidget(conteudo);
    // The filter group collapses to its title.
    connect(lcgFiltro, &QGroupBox::toggled, conteudo, &QWidget::setVisible);
    connect(Bt_Filtrar, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions that leave a slot, so a failed query is reported here.
        try {
            Bt_FiltrarClick();
        } catch (...) {
            TrataErro(kMsgErroInesperado, std::current_exception());
        }
    });

    // Items.
    auto item = [this](const char* nome, const char* caption) { return NavBar->NovoItem(nome, caption); };
    nbiIncRapid = item("nbiIncRapid", "Inclusão Rápida");
    nbiImpNFe = item("nbiImpNFe", "Ler XML da NF-e");
    // The two items are placed next to ones the base form has already created, not at the end of
    // the group.
    nbgOpcoes->LinkApos(nbiInc, nbiIncRapid);
    nbgOpcoes->LinkApos(nbiIncDup, nbiImpNFe);
    nbgCte = NavBar->AddGroup("nbgCte", "CT-e");
    nbiEmitir = item("nbiEmitir", "Emitir");
    nbiImpDacte = item("nbiImpDacte", "DACTE");
    nbiCancelar = item("nbiCancelar", "Cancelar");
    nbiImpEveCanc = item("nbiImpEveCanc", "Imprimir Cancelamento");
    nbiEmail = item("nbiEmail", "Email");
    nbiImpArqXML = item("nbiImpArqXML", "Importar XML do CT-e");
    nbiExpArqXML = item("nbiExpArqXML", "Exportar XML do CT-e");
    nbiIncCTeComplementar = item("nbiIncCTeComplementar", "Gerar CT-e Complementar");
    nbiIncCTeAnulacao = item("nbiIncCTeAnulacao", "Gerar CT-e Anulação");
    nbiIncCTeSubstituicao = item("nbiIncCTeSubstituicao", "Gerar CT-e Substituição");
    nbiConsultar = item("nbiConsultar", "Consultar");
    nbiPendentes = item("nbiPendentes", "Gravações Pendentes");
    for (auto* i : {nbiEmitir, nbiConsultar, nbiImpDacte, nbiCancelar, nbiImpEveCanc, nbiEmail, nbiImpArqXML,
                    nbiExpArqXML, nbiIncCTeComplementar, nbiIncCTeAnulacao, nbiIncCTeSubstituicao, nbiPendentes})
        nbgCte->Link(i);
    nbgANe = NavBar->AddGroup("nbgANe", "Averbação");
    nbiAverbacao = item("nbiAverbacao", "Gerar Averbação");
    nbgANe->Link(nbiAverbacao);

    // The actions on the focused row run on the row the user sees selected.
    auto naLinha = [this](std::function<void()> f) {
        // Returns a handler that first moves the dataset to the highlighted row and does nothing
        // when there is none. Without that step an action reading fields of the current record,
        // such as GravaAverbacao, could work on another CT-e.
        return [this, f = std::move(f)] {
            if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
            f();
        };
    };
    Liga(nbiEmitir, naLinha([this] { EmitirCTe(); }));
    Liga(nbiConsultar, naLinha([this] {
        // The query of the list follows whether or not the consultation succeeded, as
        // ExecutaProtegido stands between the two.
        ExecutaProtegido([this] { dm_->ConsultaSefaz(IdAtual()); });
        reconsulta();
    }));
    // Not tied to a row, so it is linked without naLinha and also works on an empty list.
    Liga(nbiPendentes, [this] {
        ExecutaProtegido([] { OfereceGravacoesPendentes(true); });
        reconsulta();
    });
    Liga(nbiCancelar, naLinha([this] { CancelarCTe(); }));
    Liga(nbiImpDacte, naLinha([this] { nbiImpDacteClick(); }));
    Liga(nbiImpEveCanc, naLinha([this] { nbiImpEveCancClick(); }));
    Liga(nbiEmail, naLinha([this] { nbiEmailClick(); }));
    // Import needs no row, and the export takes the whole selection, so these three skip naLinha.
    Liga(nbiImpArqXML, [this] { nbiImpArqXMLClick(); });
    Liga(nbiImpNFe, [this] { nbiImpNFeClick(); });
    Liga(nbiExpArqXML, [this] { nbiExpArqXMLClick(); });
    Liga(nbiAverbacao, naLinha([this] { GravaAverbacao(); }));
    // Passing this as the context makes Qt drop the connection when the form is destroyed,
    // although the loader belongs to the module.
    connect(&dm_->CarregaLista(), &TCarregaListaCTe::listaPronta, this, [this] { aplicaListaCompleta(); });
    connect(&dm_->CarregaLista(), &TCarregaListaCTe::falhou, this, [](const QString& msg) {
        TrataErro("Não foi possível localizar os dados do conhecimento. \rEntre em contato com a Quorvel Sistemas.",
                  std::runtime_error(msg.toStdString()));
    });
    // Called last, when the widgets and items that On_Create touches exist.
    Criado();
}

TfForListCTe::~TfForListCTe() = default;

void TfForListCTe::On_Create()
{
    TfForListPadrao::On_Create();
    lcgFiltro->show();
    lcgFiltro->setCheckable(true);
    lcgFiltro->setChecked(false);   // collapsed
    // setChecked emits toggled only on a change. Hiding the content here as well covers a group
    // that was already unchecked.
    if (auto* c = lcgFiltro->findChild<QWidget*>("lcgFiltroConteudo")) c->setVisible(false);
    FrDataIniFin->NomeCampo = "DATA_EMISSAO";
    // The dates and the client fields are set up before Bt_FiltrarClick below, which reads them
    // for the first query.
    FrDataIniFin->Ins_Ult30Dias();
    const std::pair<TfFrCbSelecao*, const char*> partes[] = {
        {FrCb_Destinatario, "CLI_DESTINATARIO_ID"}, {FrCb_Expedidor, "CLI_EXPEDIDOR_ID"},
        {FrCb_Remetente, "CLI_REMETENTE_ID"}, {FrCb_Recebedor, "CLI_RECEBEDOR_ID"}, {FrCb_Tomador, "CLI_TOMADOR_ID"}};
    for (const auto& [fr, campo] : partes) {
        fr->Listagem = TListagem_Cliente;
        fr->NomeCampo = campo;
    }
    Bt_FiltrarClick();
    // Bound after the query, so that the grid is given a table that has been filled.
    DataSourceToGridView(dm_->FDMemTableDados.get());
    nbiIncDup->show();
    // The base form's duplicate item is reused for cloning; its action ends up in Duplicar.
    nbiIncDup->SetCaption("Clonar");
    // ApplicationEventsIdle changes only whether the item is enabled, so it stays hidden.
    nbiIncCTeAnulacao->hide();
    Liga(nbiIncRapid, [this] {
        // The object lives until the lambda ends, so its destructor runs on an exception too.
        TerminaComAviso fim;
        IncluirRapido();
    });
    // The same guard as in the constructor, here for member functions: no highlighted row, no
    // call.
    auto naLinha = [this](void (TfForListCTe::*op)()) {
        return [this, op] {
            if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
            (this->*op)();
        };
    };
    Liga(nbiIncCTeComplementar, naLinha(&TfForListCTe::GerarCTeComplementar));
    Liga(nbiIncCTeAnulacao, naLinha(&TfForListCTe::GerarCTeAnulacao));
    Liga(nbiIncCTeSubstituicao, naLinha(&TfForListCTe::GerarCTeSubstituicao));
}

void TfForListCTe::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + "Conhecimento de Transporte Eletrônico");
    CriaDbGridCTe();
}

void TfForListCTe::CriaDbGridCTe()
{
    // On_Close empties the pointer, so the columns are built once per opening and a repeated Show
    // keeps them.
    if (DbGridCTe_) return;
    DbGridCTe_ = TDBGridModelo::Criar<TDBGridCTe>(dm_->FDMemTableDados.get(), fFrDbGrid->GridDBView);
    // The flags have to be on the grid before MontaColunas, and EscolheCTe sets them on the form
    // before showing it for that reason.
    DbGridCTe_->bHabilitaCheckSelecao = HabilitaCheckSelecao;
    DbGridCTe_->bHabilitaMultiSelecao = HabilitaMultiSelecao;
    DbGridCTe_->MontaColunas();
}

void TfForListCTe::On_Close()
{
    DbGridCTe_.reset();   // stores the column layout
    TfForListPadrao::On_Close();
}

void TfForListCTe::On_Destroy()
{
    // The background load is given up before the table is cleared, so that its result is not
    // applied to a list that is closing.
    dm_->CarregaLista().Abandona();
    dm_->LimparDados();
    TfForListPadrao::On_Destroy();
}

bool TfForListCTe::TemLinhas() const { return TemLinhaVisivel(); }

std::string TfForListCTe::LetraAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds) return {};
    // Reads the row highlighted in the grid, not the dataset's current record. Trimming lets a
    // padded letter match the status rules.
    return Trim(TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "C_STATUS"));
}

int TfForListCTe::IdAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds) return 0;
    // Gives 0 without a dataset. AbreEdicao reads an id below 1 as a new CT-e.
    return ParaInt(TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "CONHECIMENTO_ID"));
}

void TfForListCTe::ApplicationEventsIdle()
{
    // The base sets its own items first; the table below then has the last word on those it names,
    // such as nbiDel.
    TfForListPadrao::ApplicationEventsIdle();
    // A closed list (an empty answer) counts as a list without rows.
    const bool linhas = TemLinhas();
    const std::string letra = LetraAtual();
    // Pairs each item with the action whose rule decides it. A new item that depends on the status
    // belongs here, otherwise it keeps whatever state it had.
    const std::pair<TNavBarItem*, TAcaoStatus> regras[] = {
        {nbiDel, TAcaoStatus::Deletar},
        {nbiEmitir, TAcaoStatus::Emitir},
        {nbiConsultar, TAcaoStatus::Consultar},
        {nbiImpDacte, TAcaoStatus::Imprimir},
        {nbiCancelar, TAcaoStatus::Cancelar},
        {nbiImpEveCanc, TAcaoStatus::ImprimirEvento},
        {nbiEmail, TAcaoStatus::Email},
        {nbiExpArqXML, TAcaoStatus::Exportar},
        {nbiAverbacao, TAcaoStatus::Averbacao},
        {nbiIncCTeComplementar, TAcaoStatus::GerarDerivado},
        {nbiIncCTeAnulacao, TAcaoStatus::GerarDerivado},
        {nbiIncCTeSubstituicao, TAcaoStatus::GerarDerivado},
    };
    for (const auto& [item, acao] : regras) item->setEnabled(HabilitaAcao(kCTe, linhas, letra, acao));
    // The caption follows the same policy as the items, so it agrees with the way AbreEdicao will
    // open the record.
    nbiEdit->SetCaption(CaptionEdicao(kCTe, linhas, letra));
}

void TfForListCTe::Bt_FiltrarClick()
{
    // The newest CT-e show at once; the whole list takes their place when it
    // has been read (aplicaListaCompleta).
    dm_->ConsultarCTeAosPoucos(0, std::max(0, Rg_Status->ItemIndex()), FrDataIniFin->DataInicial(),
                               FrDataIniFin->DataFinal(), FrCb_Remetente->GetJSON_Selecionados().dump(),
                               FrCb_Destinatario->GetJSON_Selecionados().dump(),
                               FrCb_Expedidor->GetJSON_Selecionados().dump(),
                               FrCb_Recebedor->GetJSON_Selecionados().dump(),
                               FrCb_Tomador->GetJSON_Selecionados().dump());
    // A company without CT-e is answered with one empty row: the list shows none.
    if (dm_->FDMemTableDados->active()) DescartaLinhaVazia(*dm_->FDMemTableDados);
}

// Tells that no load is running, not how the last one ended.
bool TfForListCTe::ListaCompleta() const { return !dm_->CarregaLista().Carregando(); }

void TfForListCTe::aplicaListaCompleta()
{
    auto& carga = dm_->CarregaLista();
    // This can be reached late, by the timer below or by a signal, when there is no longer a
    // finished load to apply.
    if (!carga.Pronta()) return;
    // Not while one of the list's operations runs or another screen's
    // question is open: it works on the rows and the selection it was given.
    const QWidget* modal = QApplication::activeModalWidget();
    // The list may itself be the active modal window, and that must not block the swap; another
    // modal window does.
    if (AcaoEmCurso() || (modal && modal != window())) {
        // Tries again in 200 ms and repeats until the way is free. With this as the context the
        // timer does nothing once the form is destroyed.
        QTimer::singleShot(200, this, [this] { aplicaListaCompleta(); });
        return;
    }
    auto* grade = fFrDbGrid->GridDBView;
    // Taken before Aplica, because the new rows replace the ones the selection refers to.
    const std::vector<int> selecionados = fFrDbGrid->IdSelec();
    carga.Aplica();
    // The table's content has been exchanged, so the grid is bound to it again before rows are
    // selected.
    DataSourceToGridView(dm_->FDMemTableDados.get());
    // The CT-e the user had chosen stay chosen.
    if (selecionados.size() > 1) {
        auto& t = *dm_->FDMemTableDados;
        // A missing column gives a negative index, and the loop condition then ends at once.
        const int f = t.fieldIndex("CONHECIMENTO_ID");
        const auto& vistas = t.viewRows();
        bool primeiro = true;
        for (int linha = 0; f >= 0 && linha < static_cast<int>(vistas.size()); ++linha) {
            // Kept in a local variable because get_if below returns a pointer into it.
            const platform::dataset::Value celula = t.rawValue(vistas[static_cast<std::size_t>(linha)], f);
            const auto* id = std::get_if<int64_t>(&celula);
            // A null key, or one of another type, gives no pointer and the row is passed over.
            // Keys that the new list lacks simply drop out of the selection.
            if (id && std::find(selecionados.begin(), selecionados.end(), static_cast<int>(*id)) != selecionados.end()) {
                // The second argument is false for the first match and true for the later ones:
                // the first starts a new selection and the others add to it. With keys 7 and 9
                // chosen, the line of whichever comes first in the grid is selected alone, then
                // the other joins it.
                grade->selecionaLinha(linha, !primeiro);
                primeiro = false;
            }
        }
    }
    // The grid was scrolled over the first page: the row the user is on stays in sight.
    QTableView* tabela = grade->tabela();
    // Without a valid current index there is no row to bring into sight.
    if (tabela->currentIndex().isValid()) tabela->scrollTo(tabela->currentIndex());
}

void TfForListCTe::SomenteAutorizados()
{
    // Index 1 is "Autorizados" in the list given to SetItems. The group is then locked so that the
    // user cannot widen the choice.
    Rg_Status->SetItemIndex(1);
    Rg_Status->setEnabled(false);
    Bt_FiltrarClick();
}

// Catches the query's own errors, so it can follow any action, also one that has just failed.
void TfForListCTe::reconsulta()
{
    try {
        Bt_FiltrarClick();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

bool TfForListCTe::VerificaNumeracao() { return VerificaNumeracaoCTe(*dm_); }

void TfForListCTe::Incluir()
{
    TfForListPadrao::Incluir();
    bool ok = false;
    try {
        // A number must be available before the edit screen opens. False and an exception are told
        // apart: the first gives a plain message below, the second goes through TrataErro.
        ok = VerificaNumeracao();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        // This way out does not reach AbreEdicao, which would otherwise refresh the list.
        reconsulta();
        return;
    }
    if (ok)
        AbreEdicao(0);
    else
        MensagemErro("O sistema não conseguiu gerar uma numeração para o CT-e.");
}

void TfForListCTe::IncluirRapido()
{
    TfForListPadrao::IncluirRapido();
    bool ok = false;
    try {
        // The same numbering check as in Incluir, ahead of the quick form.
        ok = VerificaNumeracao();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        reconsulta();
        return;
    }
    if (ok)
        AbreInclusaoRapida(0);
    else
        MensagemErro("O sistema não conseguiu gerar uma numeração para o CT-e.");
}

// An id below 1 opens a new CT-e, which is never read-only. A stored one is read-only when its
// status says so, and also when the list shows no rows, since its letter cannot then be read: id
// 25 on an empty list opens for viewing.
void TfForListCTe::AbreEdicao(int id)
{
    try {
        // A stored CT-e opens for editing only while it was never emitted.
        const bool somenteLeitura = id >= 1 && (!TemLinhas() || PoliticaStatus(kCTe, LetraAtual()).somenteLeitura);
        // The edit screen lives for the whole run: it is not made a child of this list.
        AbreEdicaoCTe(nullptr, id < 1 ? 0 : id, somenteLeitura);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Clears a wait notice that may still be up, after a failure too, before the list is read
    // again.
    ExibeAvisoEspera("");
    reconsulta();
}

void TfForListCTe::AbreInclusaoRapida(int id)
{
    try {
        // The hook gets the list and the id and does the whole entry. With no hook the user gets a
        // notice, and the refresh below runs in either case.
        if (InclusaoRapida)
            InclusaoRapida(*this, id);
        else
            MensagemAviso("A inclusão rápida de CT-e não está disponível nesta versão do sistema.");
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    ExibeAvisoEspera("");
    reconsulta();
}

void TfForListCTe::Editar()
{
    TfForListPadrao::Editar();
    AbreEdicao(IdAtual());
}

void TfForListCTe::Deletar()
{
    try {
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes) {
            // Passes the whole selection, not just the focused row, with the document type for the
            // status rules and a callback that deletes one id through dm_.
            ExcluiDocumentos(kCTe, *dm_->FDMemTableDados, "CONHECIMENTO_ID", fFrDbGrid->IdSelec(),
                             [this](int id) { return dm_->Excluir(id); });
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

// Common path of the four cloning actions, which differ in the notice and in the module method
// passed as a pointer. The source is the highlighted CT-e.
void TfForListCTe::clona(const char* aviso, void (TfDmCTe::*operacao)(int))
{
    ExibeAvisoEspera(aviso);
    try {
        (dm_->*operacao)(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Refreshed before the notice is cleared, so the user sees it until the clone is in the list.
    reconsulta();
    ExibeAvisoEspera("");
}

void TfForListCTe::Duplicar() { clona("Duplicando registro selecionado", &TfDmCTe::ClonarCTe); }
void TfForListCTe::GerarCTeComplementar()
{
    clona("Gerando CT-e Complementar a partir do registro selecionado", &TfDmCTe::ClonarCTe_Complementar);
}
void TfForListCTe::GerarCTeAnulacao()
{
    clona("Gerando CT-e de Anulação a partir do registro selecionado", &TfDmCTe::ClonarCTe_Anulacao);
}
void TfForListCTe::GerarCTeSubstituicao()
{
    clona("Gerando CT-e de Substituição a partir do registro selecionado", &TfDmCTe::ClonarCTe_Substituicao);
}

void TfForListCTe::EmitirCTe()
{
    try {
        dm_->EmitirCTe(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Done after an error as well: the status may have changed before the failure, and the enabled
    // items depend on it.
    reconsulta();
}

void TfForListCTe::CancelarCTe()
{
    try {
        dm_->CancelarCTe(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // As after an emission, the row's letter may have changed even when the call threw.
    reconsulta();
}

namespace {
const char* kMsgConfig = "Não foi possível configurar os dados de configuração para emissao do CTe. \rEntre em contato "
                         "com a Quorvel Sistemas.";
}

void TfForListCTe::nbiImpDacteClick()
{
    // The fiscal component has to be configured before anything is loaded or printed.
    if (!dm_->ConfigFISC_CTe()) {
        MensagemErro(kMsgConfig);
        return;
    }
    const int id = IdAtual();
    // Fills FDMemTableDACTe, which the lines below read. NUMERO below 1 there is taken as no
    // stored XML.
    dm_->ImprimeDacte(id);
    if (Int(*dm_->FDMemTableDACTe, "NUMERO") < 1) {
        MensagemAviso("Arquivo XML de Conhecimento não encontrado.");
        return;
    }
    ImprimeDacteXML(*dm_, Txt(*dm_->FDMemTableDACTe, "ARQ_XML"), RegistroCancelado(*dm_->FDMemTableDACTe), id);
}

void TfForListCTe::nbiImpEveCancClick()
{
    if (!dm_->ConfigFISC_CTe()) {
        MensagemErro(kMsgConfig);
        return;
    }
    // The id is read once, so both loads below are for the same CT-e.
    const int id = IdAtual();
    dm_->ImprimeDacte(id);
    if (Int(*dm_->FDMemTableDACTe, "NUMERO") <= 0) {
        MensagemAviso("Arquivo XML do Conhecimento não encontrado.");
        return;
    }
    // Copied out now, because ImprimeEventoCancelamento loads its answer into the same table and
    // replaces this XML.
    const std::string xmlCTe = Trim(Txt(*dm_->FDMemTableDACTe, "ARQ_XML"));
    dm_->ImprimeEventoCancelamento(id);
    // The same test again, now for the event: the table was refilled in between.
    if (Int(*dm_->FDMemTableDACTe, "NUMERO") <= 0) {
        MensagemAviso("Arquivo XML do Evento não encontrado.");
        return;
    }
    const std::string xmlEv = Trim(Txt(*dm_->FDMemTableDACTe, "ARQ_XML"));
    ImprimeEventoXML(*dm_, xmlCTe, xmlEv);
}

void TfForListCTe::nbiEmailClick()
{
    try {
        // The mail settings are checked before the transmission, so that wrong ones give a clear
        // message.
        if (dm_->Fontes().ConfigEmail())
            dm_->TransmiteEmail(IdAtual());
        else
            MensagemErro("Configurações do Servidor de Emails estão incorretas.\rAjuste as informações e tente "
                         "novamente");
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

void TfForListCTe::nbiImpArqXMLClick()
{
    try {
        ImportarCTe(*dm_);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

void TfForListCTe::nbiImpNFeClick()
{
    try {
        // The hook has a default but can be replaced or emptied; an empty one leads to the notice,
        // not to a call.
        if (ImportaNFe)
            ImportaNFe(*dm_);
        else
            MensagemAviso("A leitura de XML de NF-e não está disponível nesta versão do sistema.");
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

void TfForListCTe::nbiExpArqXMLClick()
{
    ExibeAvisoEspera("Buscando os registros para exportação XML CT-e");
    std::vector<int> ids;
    try {
        // The selection is copied up front, so the export works on a fixed set of ids.
        for (int id : fFrDbGrid->IdSelec()) ids.push_back(id);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        MensagemErro(std::string("Exportação de CT-e XML\r\n") + e.what());
        return;
    }
    if (ids.empty()) {
        // The wait notice is taken down before a message on this and the other early ways out.
        ExibeAvisoEspera("");
        MensagemErro("Exportação de XML\r\nNenhum CT-e foi selecionado");
        return;
    }
    // Turns true only once the component is configured for the export. Otherwise the closing
    // question about opening the folder is skipped.
    bool iniciou = false;
    fs::path pastaXml;
    try {
        fs::path base = DirExportacoes;
        bool escolhida = false, pdf = false;
        pd::Dataset cfg;
        // The conditions run in order and stop at the first failure, so the configuration is
        // requested only with a company loaded. An answer of one empty row counts as no
        // configuration.
        if (fDmEmpresas && fDmEmpresas->LoadEmpSel() &&
            dm_->Executar_Requisicao("TfSMEmpresas_Config", "Empresas_Config", &cfg, std::to_string(EmpresaId),
                                     nullptr, roGet, false) &&
            ComLinha(cfg)) {
            const std::string local = Trim(Txt(cfg, "LOCAL_EXPORTAXML"));
            base = local;
            // Any text other than exactly "S", an empty one included, means no PDF files.
            pdf = Txt(cfg, "EXPORTAR_PDF") == "S";
            std::error_code ec;
            // The overload with ec answers false for an unreachable path where the other would
            // throw. A configured folder that no longer exists therefore leads to the folder
            // dialog.
            escolhida = !local.empty() && fs::is_directory(local, ec);
        }
        if (!escolhida) {
            // Cleared first, so that the notice does not stay up over the folder dialog.
            ExibeAvisoEspera("");
            // With no hook assigned the answer is empty, the same as a cancelled dialog.
            const std::string p = EscolhePasta ? EscolhePasta(DirExportacoes.string()) : std::string();
            escolhida = !p.empty();
            base = escolhida ? fs::path(p) : DirExportacoes;
        }
        // A base of "/saida" gives "/saida/Conhecimentos/XML", with the PDF folder beside it.
        pastaXml = base / "Conhecimentos" / "XML";
        const fs::path pastaPdf = base / "Conhecimentos" / "PDF";
        // Folders that already exist are no error. A failure to create one throws and ends in the
        // handler below.
        fs::create_directories(pastaXml);
        fs::create_directories(pastaPdf);
        if (!escolhida) {
            ExibeAvisoEspera("");
            MensagemErro("Exportação de XML\r\nNenhuma pasta foi selecionada");
            return;
        }
        // The component is pointed at the XML folder before the export starts.
        if (dm_->ConfigFISC_CTe(pastaXml.string())) {
            iniciou = true;
            ExportaCTeXML(*dm_, ids, pastaXml, pastaPdf, pdf);
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        MensagemErro(std::string("Leitura de XML\r\n") + e.what());
    }
    ExibeAvisoEspera("");
    if (iniciou && MensagemConfirmacao("Exportação concluída. Deseja abrir a pasta?", mbSim | mbNao) == mrYes &&
        AbrePasta)
        AbrePasta(pastaXml.string());
}

void TfForListCTe::GravaAverbacao()
{
    try {
        // Read at the current record, which naLinha has placed on the highlighted row before this
        // method runs.
        auto& t = *dm_->FDMemTableDados;
        std::string apolice;
        const int seguradora = static_cast<int>(Int(t, "SEGURADORA_ID"));
        // Without an insurer no request is made, and the record is written with an empty policy
        // number.
        if (seguradora >= 1) {
            pd::Dataset seg;
            if (dm_->Executar_Requisicao("TfSMSeguradora", "Seguradora", &seg, std::to_string(EmpresaId), nullptr,
                                         roGet, false) &&
                ComLinha(seg) && seg.locate({"SEGURADORA_ID"}, {int64_t{seguradora}}))
                apolice = Txt(seg, "APOLICE");
        }
        int tipo = 0;
        // Without the items module the type stays 0.
        if (fDmItemsCombo) tipo = fDmItemsCombo->LoadRotulo("CTe", "Tipo_Averbacao");
        auto& dmAverb = DmAverbacao();
        dmAverb.Incluir();
        // If the module did not enter insert state there is no new row to fill, so nothing below
        // may write to it.
        if (!dmAverb.DB_Incluindo()) return;
        auto& a = *dmAverb.FDMemTableAverbacao;
        a.fieldByName("DATA_AVERBACAO").setValue(trandor::Date::today());
        a.fieldByName("TIPO_AVERBACAO").setValue(int64_t{tipo});
        a.fieldByName("NUMERO_DOC").setValue(Int(t, "NUMERO"));
        a.fieldByName("CHAVE").setValue(Txt(t, "CHAVE_ACESSO"));
        a.fieldByName("CONHECIMENTO_NUM_ID").setValue(Int(t, "CONHECIMENTO_NUM_ID"));
        a.fieldByName("SEGURADORA_ID").setValue(int64_t{seguradora});
        a.fieldByName("APOLICE").setValue(apolice);
        // The row must be posted to the memory table before Gravar stores it.
        a.post();
        if (dmAverb.Gravar())
            MensagemInformacao("Registro de averbação gravado com sucesso");
        else
            MensagemErro("Não foi possível gravar registro de averbação");
    } catch (...) {
        // The cause is not shown: an exception gives the same message as a store that answers
        // false.
        MensagemErro("Não foi possível gravar registro de averbação");
    }
}

// Shows the list as a picker and hands its data module to aoEscolher when the user confirms a
// choice. Closing it any other way calls nothing.
void EscolheCTe(const std::function<void(TfDmCTe&)>& aoEscolher)
{
    try {
        CriaForm(fForListCTe);
        // Set before the form is shown, because the grid copies both flags when Show builds it.
        fForListCTe->HabilitaCheckSelecao = true;
        fForListCTe->HabilitaMultiSelecao = false;
        fForListCTe->SomenteAutorizados();   // events are of authorised CT-e
        fForListCTe->nbiSelec->show();
        ExibeFormModal(fForListCTe);
        // The callback runs before the form is released, since On_Destroy clears the module's
        // rows. It has to take what it needs during the call.
        if (fForListCTe->Acao == acaoSelec) aoEscolher(fForListCTe->Dm());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Outside the try, so the form is released after an error too.
    LiberaForm(fForListCTe);
}

// Registers the list and the related fiscal screens. The lambdas run later, when the user opens a
// screen or the start-up gets to them.
void RegistraListasCTe()
{
    RegistraTela("ActListCTe", [] { AbreFormModal(fForListCTe, true); });
    // After the login: the stores the server did not take in an earlier run.
    RegistraCriacaoInicial([] { OfereceGravacoesPendentes(); });
    RegistraGerenciamentoCTe();
    RegistraListaAverbacao();
    RegistraCartaCorrecao();
    RegistraCompEntrega();
}

} // namespace trandor::client
