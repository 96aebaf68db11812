/*
 * Drives the CT-e editor: it hosts the page frame fFrCte, ties its detail lists to the tables of
 * TfDmCTe and takes a document from opening to saving. AbreEdicaoCTe reuses one global instance,
 * so state left by an earlier opening is reset in Incluir, Modificar and On_Close. Show builds the
 * grids and starts a timer that keeps applying the rules spanning several pages; On_Close undoes
 * both. ControlCTe binds the controls to the main table and lives from Incluir or Modificar until
 * the close. Gravar goes through it, then through the save helper, whose result AbreEdicaoCTe
 * returns.
 */
#include "client/cte/uForEditCTe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/cte/uAssistenteCTe.h"
#include "client/cte/uAvisoSituacao.h"
#include "client/cte/uControlCTe.h"
#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForEditCTe_Detalhes.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uImportaCSVDialogo.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uFrRegional.h"
#include "client/registers/uEmpresaTrabalho.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

// The shared editor. The constructor does not set it: AbreEdicaoCTe and the start-up registration
// do, and the destructor clears it.
TfForEditCTe* fForEditCTe = nullptr;

namespace {
// Gives back a recipe, not a grid: the grid of type G is built when criaGrades calls the function.
// The captured pointers are not owned, so frame and table must still exist by then.
template <class G>
std::function<std::unique_ptr<TDBGridCTeDecl>()> Grade(TfFrListPadrao* fr, platform::dataset::Dataset* ds)
{
    return [fr, ds]() -> std::unique_ptr<TDBGridCTeDecl> {
        auto g = TDBGridModelo::Criar<G>(ds, fr->fFrDbGrid->GridDBView);
        g->MontaColunas();
        return g;
    };
}

void LimpaEndereco(TfFrEnderecos* e)
{
    // The CEP editor has a type of its own, and a braced list needs a single element type, hence
    // the cast on the first entry.
    for (QLineEdit* l : {static_cast<QLineEdit*>(e->edCEP), e->edLogradouro, e->edNumero, e->edComplemento, e->edBairro})
        l->clear();
    e->FrRegional->FrPaises->LimparCampo(false);
    e->FrRegional->FrUnidadesFederais->LimparCampo();
    e->FrRegional->FrCidades->LimparCampo(false);
}

// The counterpart of LimpaEndereco for a region without a country: state and city only.
void LimpaRegiao(TfFrRegionalUF* r)
{
    r->FrUnidadesFederais->LimparCampo();
    r->FrCidades->LimparCampo(false);
}
} // namespace

TfForEditCTe::TfForEditCTe(TfDmCTe* dm, QWidget* parent) : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe)
{
    // Everything below works through dm_, and fFrCte takes it by reference, so a missing module
    // has to stop the construction here.
    if (!dm_)
        throw std::runtime_error("O módulo de dados do CT-e não foi criado.");
    setObjectName("fForEditCTe");
    resize(1100, 760);
    // The group of the base form is not used; the page frame takes its place at the top of the
    // layout with all the stretch.
    Lcg_Dados->hide();
    fFrCte = new TfFrCTe(*dm_, this);
    fFrCte->setObjectName("fFrCte");
    LayoutControlGroup_Root->insertWidget(0, fFrCte, 1);
    lbSituacaoDocumento = NovoAvisoSituacao(this, LayoutControlGroup_Root);
    ocioso_ = new QTimer(this);
    // Only prepared here. Show starts it and On_Close stops it, so the rules run about seven times
    // a second while the screen is open and not at all when it is closed.
    ocioso_->setInterval(150);
    connect(ocioso_, &QTimer::timeout, this, [this] { ExecutaProtegido([this] { ApplicationEventsIdle(); }); });
    Criado();
}

// The pointer is cleared only by the instance it refers to, so destroying another editor does not
// make AbreEdicaoCTe forget the shared one.
TfForEditCTe::~TfForEditCTe()
{
    if (fForEditCTe == this)
        fForEditCTe = nullptr;
}

// Finds a detail list by the object name of its frame, or gives nullptr. The pointer refers into
// listas_, so it is no longer valid after ligaListas fills that vector again.
const TfForEditCTe::TListaDetalhe* TfForEditCTe::Lista(const std::string& nome) const
{
    for (const auto& l : listas_)
        if (l.nome == nome)
            return &l;
    return nullptr;
}

// ---------------------------------------------------------------- creation and detail lists

void TfForEditCTe::On_Create()
{
    TfForEditPadrao::On_Create();
    // Needs fFrCte and its pages already built, since their list frames are read here.
    ligaListas();
}

// Describes the eleven detail lists in one table and wires them all in the same loop, so a new
// list is added as one more row. Each row gives the frame, its table, the grid recipe, the edit
// declaration, the parent record and the delete method.
void TfForEditCTe::ligaListas()
{
    auto& dm = *dm_;
    auto* f = fFrCte;
    auto* cte = dm.FDMemTableCTe.get();
    struct Def {
        TfFrListPadrao* frame;
        platform::dataset::Dataset* tabela;
        std::function<std::unique_ptr<TDBGridCTeDecl>()> grade;
        const TDeclEdicao& decl;
        // The key column and table a new detail row hangs on. Nine lists belong to the CT-e itself
        // through CONHECIMENTO_ID; the duplicates belong to the invoice through FATURA_ID, and the
        // collection orders to the road modal through MODALRODOVIARIO_ID.
        TPaiDetalheCTe pai;
        bool (TfDmCTe::*exclui)(int);
    };
    const Def defs[] = {
        {f->fFrCTe_Fatura->FrListCompValPrest, dm.FDMemTableCTeCompValPrest.get(),
         Grade<TDBGridCTe_CompValPrest>(f->fFrCTe_Fatura->FrListCompValPrest, dm.FDMemTableCTeCompValPrest.get()),
         DeclCTeCompValPrest(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeCompValPrest},
        {f->fFrCTe_Documentos->FrDocAnt, dm.FDMemTableCTeDocAnt.get(),
         Grade<TDBGridCTe_DocAnt>(f->fFrCTe_Documentos->FrDocAnt, dm.FDMemTableCTeDocAnt.get()), DeclCTeDocAnt(),
         {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeDocAnt},
        {f->fFrCTe_Fatura->FrListDup, dm.FDMemTableCteFatDup.get(),
         Grade<TDBGridCTe_FatDup>(f->fFrCTe_Fatura->FrListDup, dm.FDMemTableCteFatDup.get()), DeclCTeFatDup(),
         {"FATURA_ID", dm.FDMemTableCteFat.get()}, &TfDmCTe::Excluir_CteFatDup},
        {f->fFrCTe_Documentos->FrNf, dm.FDMemTableCTeInfDocNF.get(),
         Grade<TDBGridCTe_InfDoc_NF>(f->fFrCTe_Documentos->FrNf, dm.FDMemTableCTeInfDocNF.get()), DeclCTeInfDocNF(),
         {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeInfDocNF},
        {f->fFrCTe_Documentos->FrNfe, dm.FDMemTableCTeInfDocNFe.get(),
         Grade<TDBGridCTe_InfDoc_NFe>(f->fFrCTe_Documentos->FrNfe, dm.FDMemTableCTeInfDocNFe.get()),
         DeclCTeInfDocNFe(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeInfDocNFe},
        {f->fFrCTe_Documentos->FrOutro, dm.FDMemTableCTeInfDocOutros.get(),
         Grade<TDBGridCTe_InfDoc_Outro>(f->fFrCTe_Documentos->FrOutro, dm.FDMemTableCTeInfDocOutros.get()),
         DeclCTeInfDocOutros(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeInfDocOutros},
        {f->fFrCTe_Observacoes->FrListObsCont, dm.FDMemTableCteObsCont.get(),
         Grade<TDBGridCTe_ObsCont>(f->fFrCTe_Observacoes->FrListObsCont, dm.FDMemTableCteObsCont.get()),
         DeclCTeObsCont(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CteObsCont},
        {f->fFrCTe_Observacoes->FrListObsFisco, dm.FDMemTableCteObsFisco.get(),
         Grade<TDBGridCTe_ObsFisco>(f->fFrCTe_Observacoes->FrListObsFisco, dm.FDMemTableCteObsFisco.get()),
         DeclCTeObsFisco(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CteObsFisco},
        {f->fFrCTe_Transp->FrListOrdemColeta, dm.FDMemTableCTeOrdemColeta.get(),
         Grade<TDBGridCTe_OrdemColeta>(f->fFrCTe_Transp->FrListOrdemColeta, dm.FDMemTableCTeOrdemColeta.get()),
         DeclCTeOrdemColeta(), {"MODALRODOVIARIO_ID", dm.FDMemTableCTeModalRodoviario.get()},
         &TfDmCTe::Excluir_CTeOrdemColeta},
        {f->fFrCTe_Carga->FrListQuantCarga, dm.FDMemTableCTeQuantCarga.get(),
         Grade<TDBGridCTe_QuantCarga>(f->fFrCTe_Carga->FrListQuantCarga, dm.FDMemTableCTeQuantCarga.get()),
         DeclCTeQuantCarga(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeQuantCarga},
        {f->fFrCTe_Carga->FrListTranspVeic, dm.FDMemTableCTeTranspVeic.get(),
         Grade<TDBGridCTe_TranspVeic>(f->fFrCTe_Carga->FrListTranspVeic, dm.FDMemTableCTeTranspVeic.get()),
         DeclCTeTranspVeic(), {"CONHECIMENTO_ID", cte}, &TfDmCTe::Excluir_CTeTranspVeic},
    };
    // Starting from an empty vector keeps a second run from listing each frame twice.
    listas_.clear();
    for (const auto& d : defs) {
        TListaDetalhe l;
        l.nome = d.frame->objectName().toStdString();
        l.frame = d.frame;
        l.grade = d.grade;
        // Copied out of the row because defs disappears when this method ends, while the lambda
        // stays in listas_.
        auto exclui = d.exclui;
        l.exclui = [this, exclui](int id) { return (dm_->*exclui)(id); };
        // Permission is passed as a function so that it is read at the moment of use:
        // PermitidoEditar can still change after the lists are wired.
        LigaListaDetalheCTe(*d.frame, *d.tabela, d.decl, d.pai, l.exclui, [this] { return PermitidoEditar; });
        // Moved last, because the call above still uses l.exclui.
        listas_.push_back(std::move(l));
    }
    connect(f->fFrCTe_Documentos->nbiIncCSVNfe, &QToolButton::clicked, this,
            [] { ExecutaImportaCSV(AbreImportacaoCSVNFe); });
    connect(f->fFrCTe_Documentos->nbiIncCSVOutro, &QToolButton::clicked, this,
            [] { ExecutaImportaCSV(AbreImportacaoCSVOutros); });
}

// Here the permission is passed as its present value, since the deletion happens within this call.
void TfForEditCTe::ExcluiSelecionados(const TListaDetalhe& lista)
{
    ExcluiDetalhesCTe(*lista.frame, lista.exclui, PermitidoEditar);
}

// Builds one grid for each list, in the order of listas_. Further calls do nothing until On_Close
// empties grades_, so each opening gets new grids exactly once.
void TfForEditCTe::criaGrades()
{
    if (!grades_.empty())
        return;
    for (const auto& l : listas_)
        grades_.push_back(l.grade());
}

// ---------------------------------------------------------------- the rules that span pages

void TfForEditCTe::ApplicationEventsIdle()
{
    auto& dm = *dm_;
    auto* doc = fFrCte->fFrCTe_Documentos;
    // Previous documents only for a service other than "Normal".
    auto* servico = fFrCte->fFrCTe_Transp->FrTipoServ;
    // With no service chosen yet the previous documents keep their present state; the caption is
    // compared only once there is a value.
    if (servico->GetValorToInteger() > 0) {
        const bool anteriores = servico->GetValor_Texto() != "Normal";
        doc->dxLayoutItem4->setEnabled(anteriores);
        doc->FrDocAnt->setEnabled(anteriores);
    }
    // One kind of related document at a time.
    auto tem = [](const std::shared_ptr<Dataset>& t) { return t && t->active() && t->recordCount() > 0; };
    const bool nfe = tem(dm.FDMemTableCTeInfDocNFe), nf = tem(dm.FDMemTableCTeInfDocNF),
               outros = tem(dm.FDMemTableCTeInfDocOutros);
    auto* pg = doc->PgDocumentos;
    // A tab stays enabled only while the other two kinds have no rows. With two NF-e rows and
    // nothing else, the NF-e tab is enabled, the other two are disabled and its page is brought
    // forward. With no rows at all the three tabs are enabled and the user's page is kept.
    pg->setTabEnabled(pg->indexOf(doc->dxLayoutItem1), !nf && !outros);
    pg->setTabEnabled(pg->indexOf(doc->dxLayoutItem2), !nfe && !outros);
    pg->setTabEnabled(pg->indexOf(doc->dxLayoutItem3), !nf && !nfe);
    if (nfe)
        pg->setCurrentWidget(doc->dxLayoutItem1);
    if (nf)
        pg->setCurrentWidget(doc->dxLayoutItem2);
    if (outros)
        pg->setCurrentWidget(doc->dxLayoutItem3);
    for (const auto& l : listas_) {
        // Handed down before the list's own pass, so that its buttons follow the current
        // permission and not that of the previous tick.
        l.frame->PermitidoEditar = PermitidoEditar;
        l.frame->ApplicationEventsIdle();
    }
}

// ---------------------------------------------------------------- life cycle

void TfForEditCTe::Show()
{
    TfForEditPadrao::Show();
    auto* p = fFrCte->Paginas;
    if (!p->currentWidget() || p->currentWidget() != fFrCte->TabSheetCTe_Dados)
        p->setCurrentWidget(fFrCte->TabSheetCTe_Dados);
    // The text is added to the title the base Show left, so it has to follow that call.
    setWindowTitle(windowTitle() + "Conhecimento de Transporte Eletrônico");
    criaGrades();
    // A first pass by hand, so the screen does not appear with stale tabs until the first tick,
    // 150 ms later.
    ApplicationEventsIdle();
    ocioso_->start();
}

void TfForEditCTe::On_Close()
{
    // Stopped before anything is torn down, so no tick works on lists that are being closed.
    ocioso_->stop();
    // Dropping the binding makes the next Incluir or Modificar create a new one.
    ControlCTe.reset();
    // An insert or edit still open here was not saved, so the module is told to give it up.
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    grades_.clear();   // their layouts are stored as they go
    TfForEditPadrao::On_Close();
}

void TfForEditCTe::Atualizar()
{
    TfForEditPadrao::Atualizar();
    auto* d = fFrCte->fFrCTe_Dados;
    auto* t = fFrCte->fFrCTe_Transp;
    // The five places where a client can be chosen read their lists again, which brings in clients
    // registered since the last reading.
    for (auto* c : {d->FrCteRemetente->FrClientes, d->FrCteDestinatario->FrClientes, t->FrExpedidor, t->FrRecebedor,
                    t->FrTomador})
        c->Listar_Clientes();
}

// Empties the pages before another document is shown. Ed_Data, Ed_Hora, FrIndCteGlobalizado and
// cbAutoCalc are not touched here; SetaValorDefault gives them their values. The detail lists are
// not cleared either, as their rows live in the module's tables.
void TfForEditCTe::Limpar()
{
    TfForEditPadrao::Limpar();
    auto* f = fFrCte;
    // Dados
    auto* d = f->fFrCTe_Dados;
    // Sender and recipient are handled through the sender's type; the casts give the braced list
    // one element type, so both blocks share the same steps.
    for (auto* p : {static_cast<TfFrCTe_Remetente*>(d->FrCteRemetente), static_cast<TfFrCTe_Remetente*>(d->FrCteDestinatario)}) {
        p->rbTemRemet->SetItemIndex(0);
        p->rbLocalColeta->SetItemIndex(0);
        p->FrClientes->LimparCampo(false);
        LimpaEndereco(p->FrEndereco);
    }
    d->FrOrcamentos->LimparCampo(false);
    // Transporte
    auto* t = f->fFrCTe_Transp;
    for (auto* c : {t->FrAmbiente, t->FrFinalidade, t->FrTipoServ, t->FrTipoTomador, t->FrTipoDataPrevEnt,
                    t->FrTipoHoraPrevEnt})
        c->LimparCampo();
    LimpaRegiao(t->FrOrigem);
    LimpaRegiao(t->FrDestino);
    for (auto* c : {t->FrCfop, t->FrExpedidor, t->FrRecebedor, t->FrTomador})
        c->LimparCampo(false);
    t->edSerie->clear();
    t->edDataEntIni->Limpar();
    t->edDataEntFin->Limpar();
    t->edHoraEntIni->Limpar();
    t->edHoraEntFin->Limpar();
    t->memoCaracAdicServ->clear();
    t->memoCaractAdicionalTransp->clear();
    // Carga
    auto* c = f->fFrCTe_Carga;
    c->edProdPredom->clear();
    c->edProdOutCarac->clear();
    c->edValCarga->setValue(0);
    c->edPesoCarga->setValue(0);
    c->FrSeguradora->LimparCampo(false);
    // Impostos e Serviços
    auto* i = f->fFrCTe_ImpServ;
    for (auto* e : {i->edValTotPrestServ, i->edValReceb, i->edValTotProd, i->edValCredOutPres, i->edValIcms,
                    i->edPercAliqIcms, i->edPercRedBasCalcIcms, i->edValBasCalcIcms})
        e->setValue(0);
    i->FrSitTributaria->LimparCampo();
    i->memoInfo->clear();
    // Financeiro
    auto* fa = f->fFrCTe_Fatura;
    fa->edNumFat->clear();
    for (auto* e : {fa->edValOrig, fa->edValDesc, fa->edValLiq})
        e->setValue(0);
    fa->FrCondPag->LimparCampo(false);
    fa->FrFormaPag->LimparCampo();
    fa->FrCentro_Custos->LimparCampo(false);
    // CTe de Substituição
    auto* s = f->fFrCTe_Subst;
    for (auto* e : {s->edChaveOrig, s->edChaveAnulacao, s->edChaveTomCte, s->edChaveTomNfe, s->edSubSerie, s->edSerie})
        e->clear();
    s->FrTipoDocSubst->LimparCampo();
    s->FrTipoPessoa->LimparCampos();
    s->FrModeloNf->LimparCampo();
    s->edValNf->setValue(0);
    s->edDataEmiss->Limpar();
    s->edNum->setValue(0);
    // Observações
    f->fFrCTe_Observacoes->memoObservGeral->clear();
}

// Gives a new CT-e its starting values. Most choices are made by caption, so these texts must
// match the items of the lists exactly as they are spelled there.
void TfForEditCTe::SetaValorDefault()
{
    TfForEditPadrao::SetaValorDefault();
    auto* f = fFrCte;
    auto* d = f->fFrCTe_Dados;
    for (auto* p : {static_cast<TfFrCTe_Remetente*>(d->FrCteRemetente), static_cast<TfFrCTe_Remetente*>(d->FrCteDestinatario)}) {
        p->rbTemRemet->SetItemIndex(0);
        p->rbLocalColeta->SetItemIndex(0);
    }
    auto* t = f->fFrCTe_Transp;
    // The company's clock, whatever the computer's zone: the time goes to the authority.
    const auto [hoje, agora] = AgoraDaEmpresaNaTela();
    t->Ed_Data->setDate(hoje);
    t->Ed_Hora->setTime(agora);
    t->edSerie->setText("1");
    // A failed query of the environment is reported and leaves that field unset, but the defaults
    // below are still applied.
    try {
        t->FrAmbiente->SetValor(platform::dataset::Value(int64_t{RetornaAmbienteCTe()}));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível consultar o ambiente de emissão da empresa.", e);
    }
    t->FrFinalidade->SetIndexByCaption("CT-e Normal");
    t->FrIndCteGlobalizado->SetIndexByCaption("Não");
    t->FrTipoServ->SetIndexByCaption("Normal");
    t->FrTipoTomador->SetIndexByCaption("Remetente");
    t->FrTipoDataPrevEnt->SetIndexByCaption("Sem data definida");
    t->FrTipoHoraPrevEnt->SetIndexByCaption("Sem hora definida");
    // Origin and destination: the company's first address.
    PoeLocalDaEmpresa({t->FrOrigem, t->FrDestino});
    // Gravar passes this option on to the save helper, so automatic calculation is on for a new
    // document unless the user unticks it.
    f->fFrCTe_ImpServ->cbAutoCalc->setChecked(true);
    if (SimplesNacional())
        f->fFrCTe_ImpServ->FrSitTributaria->SetIndexByCaption("SN");
    f->fFrCTe_Fatura->FrFormaPag->SetIndexByCaption("A pagar");
}

void TfForEditCTe::Incluir()
{
    // The form is reused, so without this reset a cancelled insert would report the success of the
    // previous save through Gravou().
    gravou_ = false;
    TfForEditPadrao::Incluir();
    // Created only when absent; one that already exists serves until On_Close.
    if (!ControlCTe)
        ControlCTe = TControlModelo::Criar<TControlCTe>(this, dm_->FDMemTableCTe.get(), *dm_, fFrCte);
    dm_->Incluir();
    if (!dm_->DB_Incluindo())
        FalhouPreparacao();
}

void TfForEditCTe::Modificar(int AID)
{
    gravou_ = false;
    TfForEditPadrao::Modificar(AID);
    dm_->Modificar(AID);
    // Leaves before the binding and the load, so a record that could not be opened for editing is
    // never shown as if it had been.
    if (!dm_->DB_Editando())
        return FalhouPreparacao();
    if (!ControlCTe)
        ControlCTe = TControlModelo::Criar<TControlCTe>(this, dm_->FDMemTableCTe.get(), *dm_, fFrCte);
    // No id is needed: the module has already read the document, and ControlCTe takes the values
    // from its tables.
    Carregar(0);
}

void TfForEditCTe::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    // The stored values are shown as the document holds them.
    fFrCte->SetCarregando(true);
    try {
        if (ControlCTe) {
            ControlCTe->CarregarDados();
            // The parties as the document holds them: a choice the load left
            // where it already was changes nothing by itself, so each block
            // is put in the state its choices give (its own address shown and
            // locked, another place open with the place loaded).
            fFrCte->LocalColetaChange();
            fFrCte->LocalEntregaChange();
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
    fFrCte->SetCarregando(false);
}

void TfForEditCTe::Gravar()
{
    // No binding means neither Incluir nor Modificar got that far. When GravarDados refuses, the
    // screen stays open and gravou_ stays false.
    if (!ControlCTe || !ControlCTe->GravarDados())
        return;
    gravou_ = GravaCTeEOfereceEmissao(*dm_, fFrCte->fFrCTe_ImpServ->cbAutoCalc->isChecked());
    // A save that did not go through keeps the screen open with what was typed.
    if (gravou_)
        Fechar();
}

bool TfForEditCTe::AplicaSituacaoDocumento(bool permitido)
{
    // The letter of the CT-e as it was just loaded, not as the list showed it.
    const std::string letra = DB_Incluindo_Client() ? std::string() : cte_campos::Txt(*dm_->FDMemTableCTe, "C_STATUS");
    return AplicaSituacao(*this, *lbSituacaoDocumento, "CT-e", letra, permitido);
}

// Opens the shared editor as a modal form and tells whether the document was saved. A codigo above
// 0 edits that CT-e; 0 or less starts a new one. An opening that fails, a cancel and an exception
// all give false.
bool AbreEdicaoCTe(QWidget* pai, int64_t codigo, bool somenteLeitura)
{
    try {
        if (!fForEditCTe)
            fForEditCTe = new TfForEditCTe(nullptr, pai);
        auto& f = *fForEditCTe;
        if (codigo > 0)
            f.Modificar(static_cast<int>(codigo));
        else
            f.Incluir();
        // A failed preparation ends here, so the user does not get an empty form that cannot be
        // saved.
        if (!f.PreparadoParaEdicao())
            return false;
        // Placed after the load, which supplies the status letter, and before the form is shown.
        f.AplicaSituacaoDocumento(!somenteLeitura);
        ExibeFormModal(fForEditCTe);
        // Tested again because the form may be destroyed while it is open; its destructor then
        // sets the pointer to null.
        return fForEditCTe && fForEditCTe->Gravou();
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    return false;
}

// Announces the data module, the quick insert, the lists and the early creation of the editor. The
// module matters to the last one: the editor is created without arguments, so fDmCTe must exist by
// the time that function runs or the constructor throws.
void RegistraEdicaoCTe()
{
    RegistraDataModule("TfDmCTe", [] { return new TfDmCTe; });   // the module makes itself fDmCTe
    TfForListCTe::InclusaoRapida = [](TfForListCTe& lista, int) { AbreAssistenteCTe(&lista); };
    RegistraListasCTe();   // the list that opens these screens
    RegistraCriacaoInicial([] {
        // Skipped when the editor already exists, so the shared instance is not replaced and lost.
        if (!fForEditCTe)
            fForEditCTe = new TfForEditCTe();
    });
}

} // namespace trandor::client
