/*
 * Shows the list of CT-e OS documents and runs the actions on them, from emission and cancelling
 * to printing, e-mail and export. The filter controls feed one query on the data module, whose
 * in-memory table backs the grid. An action takes the key of the row selected on screen, hands the
 * work to the data module and, when it may have changed a document, queries again. Which menu
 * items are enabled is worked out afresh on idle from the status letter of that row. The editor
 * and the folder dialogs are reached through static hooks, which are tested before each call.
 * On_Create has to run before Show, because it fills the table and ties it to the grid for which
 * Show builds the columns.
 */
#include "client/mdfe_cteos/uForListCTeOS.h"
#include "client/cte/uGravacoesPendentes.h"

#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uNumeracaoCTe.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/mdfe_cteos/uDBGridCTeOS.h"
#include "client/mdfe_cteos/uDmCTeOS.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace trandor::client {

using namespace cte_campos;
namespace fs = std::filesystem;
namespace pd = platform::dataset;

// The CT-e OS first-number wizard: the CT-e's with its own title and text.
class TfForEditCTeOSConfigNum : public TfForEditCTeConfigNum {
public:
    TfForEditCTeOSConfigNum()
        : TfForEditCTeConfigNum("Configuração Numeração CT-e OS",
                                "Esta é a primeira emissão de Conhecimento de Transporte Eletrônico OS desta empresa "
                                "no sistema.\nInforme o último número de CT-e OS emitido validamente pela empresa,\n"
                                "ou comece a numeração do início.")
    {
    }
};

TfForEditCTeOSConfigNum* fForEditCTeOSConfigNum = nullptr;

// Opens the editor with the key (0 for a new document) and the read-only flag. While it is empty,
// AbreEdicao opens nothing and just queries again.
std::function<void(int, bool)> TfForListCTeOS::AbreEdicaoCTeOS;
// The export's folder dialog and file browser are the CT-e list's.
std::function<std::string(const std::string&)> TfForListCTeOS::EscolhePasta = [](const std::string& inicio) {
    // The CT-e list's hook is looked up at each call, not copied at start-up, so replacing it
    // later takes effect here too. Without a hook the result is an empty path.
    return TfForListCTe::EscolhePasta ? TfForListCTe::EscolhePasta(inicio) : std::string();
};
std::function<void(const std::string&)> TfForListCTeOS::AbrePasta = [](const std::string& pasta) {
    if (TfForListCTe::AbrePasta)
        TfForListCTe::AbrePasta(pasta);
};

namespace {

// The document kind given to the shared status rules, so that menu, editor and deletion all decide
// by the same policy.
constexpr auto kCTeOS = TTipoDocStatus::CTeOS;


} // namespace

// A null `dm` falls back to the global data module. The widgets, menu items and their handlers are
// all set up before Criado() is called, which therefore has to stay last.
TfForListCTeOS::TfForListCTeOS(TfDmCTeOS* dm, QWidget* parent) : TfForListPadrao(parent), dm_(dm ? dm : fDmCTeOS)
{
    setObjectName("fForListCTeOS");
    resize(1100, 640);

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
    auto* cadastros = new QGroupBox("Cadastros", lcgFiltro);
    auto* cadLay = new QGridLayout(cadastros);
    // Takes the member pointer by reference, so the call both creates the selector and stores it
    // in the field; `c` is its column in the group's single row.
    auto parte = [&](TfFrCbSelecao*& fr, const char* nome, const char* caption, int c) {
        fr = new TfFrCbSelecao(cadastros);
        fr->setObjectName(nome);
        fr->CbSelecao->setText(caption);
        cadLay->addWidget(fr, 0, c);
    };
    parte(FrCb_VeiculosAssoc, "FrCb_VeiculosAssoc", "Veículos", 0);
    parte(FrCb_Motoristas, "FrCb_Motoristas", "Motoristas", 1);
    parte(FrCb_Tomador, "FrCb_Tomador", "Tomador", 2);
    Bt_Filtrar = new QPushButton("Filtrar", lcgFiltro);
    Bt_Filtrar->setObjectName("Bt_Filtrar");
    filtros->addWidget(Rg_Status, 0, 0);
    filtros->addWidget(datas, 0, 1);
    filtros->addWidget(cadastros, 0, 2);
    filtros->addWidget(Bt_Filtrar, 1, 2, Qt::AlignRight);
    auto* conteudo = new QWidget(lcgFiltro);
    conteudo->setObjectName("lcgFiltroConteudo");
    conteudo->setLayout(filtros);
    lcgFiltroLayout->addWidget(conteudo);
    connect(lcgFiltro, &QGroupBox::toggled, conteudo, &QWidget::setVisible);
    // Goes through reconsulta() and not straight to the query, so a failing query is reported
    // instead of escaping from the slot.
    connect(Bt_Filtrar, &QPushButton::clicked, this, [this] { reconsulta(); });

    auto item = [this](const char* nome, const char* caption) { return NavBar->NovoItem(nome, caption); };
    nbgCTeOS = NavBar->AddGroup("nbgCTeOS", "CT-e OS");
    nbiEmitir = item("nbiEmitir", "Emitir");
    nbiImpDacte = item("nbiImpDacte", "DACTE OS");
    nbiCancelar = item("nbiCancelar", "Cancelar");
    nbiImpEveCanc = item("nbiImpEveCanc", "Imprimir Cancelamento");
    nbiEmail = item("nbiEmail", "Email");
    nbiExpArqXML = item("nbiExpArqXML", "Exportar XML do CT-e OS");
    nbiConsultar = item("nbiConsultar", "Consultar");
    nbiPendentes = item("nbiPendentes", "Gravações Pendentes");
    // This list sets the order in the menu, which differs from the order of creation: Consultar
    // comes right after Emitir.
    for (auto* i : {nbiEmitir, nbiConsultar, nbiImpDacte, nbiCancelar, nbiImpEveCanc, nbiEmail, nbiExpArqXML,
                    nbiPendentes})
        nbgCTeOS->Link(i);
    // The actions on the focused row run on the row the user sees selected.
    auto naLinha = [this](std::function<void()> f) {
        // Wraps an action so that it runs only once the grid has positioned itself on the selected
        // row; if that fails the click does nothing. `f` is moved into the returned closure
        // because the closure outlives this call. Pending writes and the XML export are linked
        // without it, since neither works on the single focused row.
        return [this, f = std::move(f)] {
            if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
            f();
        };
    };
    Liga(nbiEmitir, naLinha([this] { EmitirCTeOS(); }));
    Liga(nbiConsultar, naLinha([this] {
        ExecutaProtegido([this] { dm_->ConsultaSefaz(IdAtual()); });
        reconsulta();
    }));
    Liga(nbiPendentes, [this] {
        ExecutaProtegido([] { OfereceGravacoesPendentes(true); });
        reconsulta();
    });
    Liga(nbiCancelar, naLinha([this] { CancelarCTeOS(); }));
    Liga(nbiImpDacte, naLinha([this] { nbiImpDacteClick(); }));
    Liga(nbiImpEveCanc, naLinha([this] { nbiImpEveCancClick(); }));
    Liga(nbiEmail, naLinha([this] {
        // The subject carries the access key of the row located by its id; if the row isn't found,
        // only the fixed prefix remains.
        auto& t = *dm_->FDMemTableDados;
        TransmiteEmail("CT-e OS " + (t.locate({"CONHECIMENTO_OS_ID"}, {int64_t{IdAtual()}}) ? Txt(t, "CHAVE_ACESSO")
                                                                                          : std::string()));
    }));
    Liga(nbiExpArqXML, [this] { nbiExpArqXMLClick(); });
    Criado();
}

TfForListCTeOS::~TfForListCTeOS() = default;

void TfForListCTeOS::On_Create()
{
    TfForListPadrao::On_Create();
    lcgFiltro->show();
    lcgFiltro->setCheckable(true);
    lcgFiltro->setChecked(false);   // collapsed
    // Hidden explicitly as well, because QGroupBox emits `toggled` only when the checked state
    // really changes.
    if (auto* c = lcgFiltro->findChild<QWidget*>("lcgFiltroConteudo")) c->setVisible(false);
    FrDataIniFin->NomeCampo = "DATA_EMISSAO";
    // The default period must be in place before the first reconsulta() below, which reads its
    // dates from this control.
    FrDataIniFin->Ins_Ult30Dias();
    const std::tuple<TfFrCbSelecao*, TListagem, const char*> partes[] = {
        {FrCb_VeiculosAssoc, TListagem_VeicAssoc, "VEICULOSASSOC_ID"},
        {FrCb_Motoristas, TListagem_Motorista, "MOTORISTAS_ID"},
        {FrCb_Tomador, TListagem_Cliente, "TOMADOR_ID"}};
    for (const auto& [fr, lista, campo] : partes) {
        fr->Listagem = lista;
        fr->NomeCampo = campo;
    }
    reconsulta();
    DataSourceToGridView(dm_->FDMemTableDados.get());
    nbiIncDup->show();
    nbiIncDup->SetCaption("Clonar");
}

void TfForListCTeOS::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + "Conhecimento de Transporte Eletrônico - OS");
    CriaDbGridCTeOS();
}

void TfForListCTeOS::CriaDbGridCTeOS()
{
    // Show may run again while the column set exists, so it is built once. The two selection flags
    // are set before MontaColunas() builds the columns.
    if (DbGridCTeOS_) return;
    DbGridCTeOS_ = TDBGridModelo::Criar<TDBGridCTeOS>(dm_->FDMemTableDados.get(), fFrDbGrid->GridDBView);
    DbGridCTeOS_->bHabilitaCheckSelecao = HabilitaCheckSelecao;
    DbGridCTeOS_->bHabilitaMultiSelecao = HabilitaMultiSelecao;
    DbGridCTeOS_->MontaColunas();
}

// Dropping the column set also lifts the guard in CriaDbGridCTeOS(), so a later Show() builds it
// again.
void TfForListCTeOS::On_Close()
{
    DbGridCTeOS_.reset();   // stores the column layout
    TfForListPadrao::On_Close();
}

void TfForListCTeOS::On_Destroy()
{
    // The data module is emptied, not deleted; it may be the global one.
    dm_->LimparDados();
    TfForListPadrao::On_Destroy();
}

bool TfForListCTeOS::TemLinhas() const { return TemLinhaVisivel(); }

// The letter and key of the row the user sees selected.
std::string TfForListCTeOS::LetraAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    return ds ? Trim(TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "C_STATUS")) : std::string();
}

// Reads the key from the visible selection and not from the dataset's cursor, which may stand on
// another row. Without a dataset it returns 0.
int TfForListCTeOS::IdAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    return ds ? ParaInt(TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "CONHECIMENTO_OS_ID")) : 0;
}

void TfForListCTeOS::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    const bool linhas = TemLinhas();
    const std::string letra = LetraAtual();
    const std::pair<TNavBarItem*, TAcaoStatus> regras[] = {
        {nbiDel, TAcaoStatus::Deletar},         {nbiEmitir, TAcaoStatus::Emitir},
        {nbiImpDacte, TAcaoStatus::Imprimir},   {nbiCancelar, TAcaoStatus::Cancelar},
        {nbiImpEveCanc, TAcaoStatus::ImprimirEvento}, {nbiEmail, TAcaoStatus::Email},
        {nbiExpArqXML, TAcaoStatus::Exportar},  {nbiConsultar, TAcaoStatus::Consultar},
    };
    // Pending writes are not in the table, so no status rule here switches them off. The caption
    // of the edit item follows the same policy.
    for (const auto& [item, acao] : regras) item->setEnabled(HabilitaAcao(kCTeOS, linhas, letra, acao));
    nbiEdit->SetCaption(CaptionEdicao(kCTeOS, linhas, letra));
}

void TfForListCTeOS::Bt_FiltrarClick()
{
    dm_->ConsultarCTeOS(0, std::max(0, Rg_Status->ItemIndex()), FrDataIniFin->DataInicial(),
                        FrDataIniFin->DataFinal(), FrCb_VeiculosAssoc->GetJSON_Selecionados().dump(),
                        FrCb_Motoristas->GetJSON_Selecionados().dump(), FrCb_Tomador->GetJSON_Selecionados().dump());
}

// Reports any exception itself, so callers can use it as a last step, even from a catch block,
// without a guard of their own.
void TfForListCTeOS::reconsulta()
{
    try {
        Bt_FiltrarClick();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
}

// The qualified name is required: unqualified, the lookup would stop at this member, which takes
// no arguments.
bool TfForListCTeOS::VerificaNumeracao() { return trandor::client::VerificaNumeracao(*dm_, fForEditCTeOSConfigNum); }

// The editor opens only after the numbering check succeeds. An exception is reported and the list
// queried again; a plain false gives just the message.
void TfForListCTeOS::Incluir()
{
    TfForListPadrao::Incluir();
    bool ok = false;
    try {
        ok = VerificaNumeracao();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        reconsulta();
        return;
    }
    if (ok)
        AbreEdicao(0);
    else
        MensagemErro("O sistema não conseguiu gerar uma numeração para o CT-e.");
}

// An id below 1 means a new document and is always editable. For a stored one the flag comes from
// the selected row's status, not from `id`, so callers must pass the selected row's key; with no
// visible row, id 57 would open read-only. The wait notice is cleared and the list queried again
// even after a failure.
void TfForListCTeOS::AbreEdicao(int id)
{
    try {
        // A stored CT-e OS opens for editing only while it was never emitted.
        const bool somenteLeitura = id >= 1 && (!TemLinhas() || PoliticaStatus(kCTeOS, LetraAtual()).somenteLeitura);
        if (AbreEdicaoCTeOS)
            AbreEdicaoCTeOS(id < 1 ? 0 : id, somenteLeitura);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    ExibeAvisoEspera("");
    reconsulta();
}

void TfForListCTeOS::Editar()
{
    TfForListPadrao::Editar();
    AbreEdicao(IdAtual());
}

void TfForListCTeOS::Deletar()
{
    try {
        // The question is asked only when something is selected, and its default answer is No. The
        // list is queried again even if the user declines.
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes) {
            ExcluiDocumentos(kCTeOS, *dm_->FDMemTableDados, "CONHECIMENTO_OS_ID", fFrDbGrid->IdSelec(),
                             [this](int id) { return dm_->Excluir(id); });
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

void TfForListCTeOS::Duplicar()
{
    ExibeAvisoEspera("Duplicando registro selecionado");
    try {
        dm_->ClonarCTeOS(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Runs before the notice is cleared, so the notice also covers the reload.
    reconsulta();
    ExibeAvisoEspera("");
}

void TfForListCTeOS::EmitirCTeOS()
{
    try {
        dm_->EmitirCTeOS(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Runs after a failure too, so the list shows the state the document ended up in.
    reconsulta();
}

void TfForListCTeOS::CancelarCTeOS()
{
    try {
        dm_->CancelarCTeOS(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    reconsulta();
}

void TfForListCTeOS::nbiImpDacteClick() { dm_->ImprimeDacteOSGravado(IdAtual()); }

void TfForListCTeOS::nbiImpEveCancClick() { dm_->ImprimeCancelamentoGravado(IdAtual()); }

void TfForListCTeOS::TransmiteEmail(const std::string& assunto)
{
    try {
        dm_->TransmiteEmail(IdAtual(), assunto);
    } catch (...) {
        TrataErro("Erro ao Transmitir Email. ", std::current_exception());
    }
}

// Exports the grid's selected keys, not just the focused row. The data module supplies the
// starting folder and the hook returns the chosen one, or an empty path when there is no hook. The
// offer to open the folder comes only after a successful export, and the folder is read from the
// data module at that point.
void TfForListCTeOS::nbiExpArqXMLClick()
{
    std::vector<int> ids;
    for (int id : fFrDbGrid->IdSelec()) ids.push_back(id);
    const bool feito = dm_->ExportaXML(ids, [](const fs::path& inicio) {
        return fs::path(EscolhePasta ? EscolhePasta(inicio.string()) : std::string());
    });
    if (feito && MensagemConfirmacao("Exportação concluída. Deseja abrir a pasta?", mbSim | mbNao, 0, mrNo) == mrYes &&
        AbrePasta)
        AbrePasta(dm_->PastaExportacaoXML().string());
}

} // namespace trandor::client
