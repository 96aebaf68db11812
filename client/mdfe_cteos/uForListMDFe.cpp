/*
 * Builds the manifest list screen and turns clicks into calls on the shared data module fDmMDFe.
 * The filter bar feeds Recarrega, which refills the module's table; the grid shows that table, and
 * the focused row's status letter and id drive the menu items and the operations. Handlers that
 * act on one row first position the dataset on the selection, then call the module, and the ones
 * that change records query again so the grid shows the new state. On_Create sets the period
 * before the first query, Show builds the grid columns, and On_Close drops them.
 */
#include "client/mdfe_cteos/uForListMDFe.h"
#include "client/cte/uGravacoesPendentes.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/mdfe_cteos/uDBGridMDFe.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uNumeracaoMDFe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;
using A = TAcaoStatus;

namespace {
constexpr auto kMDFe = TTipoDocStatus::MDFe;

// The operations reach the module through this accessor, so a module that was never created ends
// in a readable exception instead of a null dereference. On_Create, CriaDbGridMDFe and On_Destroy
// test fDmMDFe themselves, because the screen may open and close without it.
TfDmMDFe& Dm()
{
    if (!fDmMDFe)
        throw std::runtime_error("Módulo de dados do MDF-e não criado.");
    return *fDmMDFe;
}

} // namespace

std::function<void(int, bool)>& TfForListMDFe::AbreEdicaoMDFe()
{
    // As a local static it is constructed on the first call, so another unit can install its
    // callback during program start-up whatever order the units are initialised in. Until one is
    // installed it stays empty, and AbreEdicao tests for that.
    static std::function<void(int, bool)> f;
    return f;
}

TfForListMDFe::TfForListMDFe(QWidget* parent) : TfForListPadrao(parent)
{
    setObjectName("fForListMDFe");
    auto* linha = new QHBoxLayout;
    FrDataIniFin = new TfFrDataIniFin(lcgFiltro);
    FrDataIniFin->setObjectName("FrDataIniFin");
    Rg_Status = new TRadioGroup(lcgFiltro);
    Rg_Status->setObjectName("Rg_Status");
    Rg_Status->setTitle("Status");
    Rg_Status->SetItems({"Todos", "Autorizados", "Encerrados", "Cancelados"});
    Rg_Status->SetItemIndex(0);
    Bt_Filtrar = new QPushButton("Filtrar", lcgFiltro);
    Bt_Filtrar->setObjectName("Bt_Filtrar");
    linha->addWidget(FrDataIniFin);
    linha->addWidget(Rg_Status);
    linha->addWidget(Bt_Filtrar, 0, Qt::AlignBottom);
    lcgFiltroLayout->addLayout(linha);
    connect(Bt_Filtrar, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { Bt_FiltrarClick(); }); });

    nbgMdfe = NavBar->AddGroup("nbgMdfe", "MDFe");
    auto item = [this](const char* nome, const char* caption) {
        auto* i = NavBar->NovoItem(nome, caption);
        nbgMdfe->Link(i);
        return i;
    };
    nbiEmitir = item("nbiEmitir", "Emitir");
    nbiConsultar = item("nbiConsultar", "Consultar");
    nbiImpDamdfe = item("nbiImpDamdfe", "DAMDFE");
    nbiCancelar = item("nbiCancelar", "Cancelar");
    nbiEncerrar = item("nbiEncerrar", "Encerrar");
    nbiImpEvento = item("nbiImpEvento", "Imprimir Evento");
    nbiEmail = item("nbiEmail", "Email");
    nbiImpArqXML = item("nbiImpArqXML", "Importar XML");
    nbiExpArqXML = item("nbiExpArqXML", "Exportar XML");
    nbiPendentes = item("nbiPendentes", "Gravações Pendentes");
    // Wraps a handler that works on the focused row: letraAtual and idAtual read the dataset's
    // current record, so the dataset must be moved to the selection first. With no selection the
    // handler is not called at all.
    auto naLinha = [this](void (TfForListMDFe::*f)()) {
        return [this, f] {
            if (!fFrDbGrid->GridDBView->posicionaNaSelecao())
                return;
            // A local object, so its destructor runs when the handler ends, also when the handler
            // leaves by an exception.
            TerminaComAviso fim;
            (this->*f)();
        };
    };
    Liga(nbiEmitir, naLinha(&TfForListMDFe::nbiEmitirClick));
    Liga(nbiConsultar, naLinha(&TfForListMDFe::nbiConsultarClick));
    // Pending stores, the XML import and the export do not go through naLinha, since none of them
    // works on the focused row: the export takes its ids from the grid's selection.
    Liga(nbiPendentes, [this] {
        TerminaComAviso fim;
        nbiPendentesClick();
    });
    Liga(nbiImpDamdfe, naLinha(&TfForListMDFe::nbiImpDamdfeClick));
    Liga(nbiCancelar, naLinha(&TfForListMDFe::nbiCancelarClick));
    Liga(nbiEncerrar, naLinha(&TfForListMDFe::nbiEncerrarClick));
    Liga(nbiImpEvento, naLinha(&TfForListMDFe::nbiImpEventoClick));
    Liga(nbiEmail, naLinha(&TfForListMDFe::nbiEmailClick));
    Liga(nbiImpArqXML, [this] {
        TerminaComAviso fim;
        nbiImpArqXMLClick();
    });
    Liga(nbiExpArqXML, [this] {
        TerminaComAviso fim;
        nbiExpArqXMLClick();
    });
    // The callbacks set here are defaults; whoever holds the screen may replace them after
    // construction. The folder dialog returns an empty path when the user cancels, which the
    // export takes as no choice.
    CriaConfigNum = [] { return std::make_unique<TfForEditMDFeConfigNum>(); };
    EscolhePastaExportacao = [this](const std::filesystem::path& inicial) {
        const QString d = QFileDialog::getExistingDirectory(this, "Selecione a pasta",
                                                            QString::fromStdString(inicial.string()));
        return std::filesystem::path(d.toStdString());
    };
    AbrePasta = [](const std::filesystem::path& p) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
    };
    // The items follow the focused row at once.
    auto* v = fFrDbGrid->GridDBView;
    connect(v, &TGridDBView::contagemMudou, this, [this] { ApplicationEventsIdle(); });
    connect(v, &TGridDBView::selecaoMudou, this, [this] { ApplicationEventsIdle(); });
    // The timer refreshes the items every 150 ms as well, which covers changes that come with
    // neither of the two signals above, such as a new status letter on the row that stays focused.
    auto* t = new QTimer(this);
    t->setInterval(150);
    connect(t, &QTimer::timeout, this, [this] { ApplicationEventsIdle(); });
    t->start();
    Criado();
}

TfForListMDFe::~TfForListMDFe() = default;

void TfForListMDFe::On_Create()
{
    TfForListPadrao::On_Create();
    lcgFiltro->show();
    lcgFiltro->setCheckable(false);
    FrDataIniFin->NomeCampo = "DATA_EMISSAO";
    // The period has to be filled in before Recarrega below, which reads both dates from this
    // frame.
    FrDataIniFin->Ins_Ult30Dias();
    // Without the data module the list opens empty; calling Recarrega then would throw from Dm().
    if (fDmMDFe) {
        Recarrega();
        DataSourceToGridView(fDmMDFe->FDMemTableDados.get());
    }
    nbiIncDup->show();
    nbiIncDup->SetCaption("Clonar");
}

void TfForListMDFe::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + "Manifesto de Documentos Fiscais Eletronicos");
    CriaDbGridMDFe();
}

// Builds the columns once for each opening. Show may run again while the grid exists, so an
// existing grid is kept; On_Close clears the pointer and the next Show builds a new one.
void TfForListMDFe::CriaDbGridMDFe()
{
    if (DbGridMDFe || !fDmMDFe)
        return;
    DbGridMDFe = TDBGridModelo::Criar<TDBGridMDFe>(fDmMDFe->FDMemTableDados.get(), fFrDbGrid->GridDBView);
    // The selection switches are handed over before MontaColunas, so they are already in place
    // when the columns are built.
    DbGridMDFe->bHabilitaCheckSelecao = HabilitaCheckSelecao;
    DbGridMDFe->bHabilitaMultiSelecao = HabilitaMultiSelecao;
    DbGridMDFe->MontaColunas();
}

void TfForListMDFe::On_Close()
{
    DbGridMDFe.reset();
    TfForListPadrao::On_Close();
}

void TfForListMDFe::On_Destroy()
{
    // Empties the shared module's data when the screen goes away, because the module is global and
    // outlives this list.
    if (fDmMDFe)
        fDmMDFe->LimparDados();
    TfForListPadrao::On_Destroy();
}

void TfForListMDFe::Recarrega()
{
    Dm().ConsultarMDFe(EmpresaId, Rg_Status->ItemIndex() < 0 ? 0 : Rg_Status->ItemIndex(), FrDataIniFin->DataInicial(),
                       FrDataIniFin->DataFinal());
}

// Gives the trimmed C_STATUS of the dataset's current record, or an empty string when there is no
// dataset, it is closed or it has no rows. The caller must have the dataset on the wanted row.
std::string TfForListMDFe::letraAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    return Trim(Txt(*ds, "C_STATUS"));
}

// Gives the current record's MANIFESTO_ID, or 0 in the same cases where letraAtual is empty.
int TfForListMDFe::idAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    return ds && ds->active() && !ds->isEmpty() ? static_cast<int>(Int(*ds, "MANIFESTO_ID")) : 0;
}

void TfForListMDFe::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    auto* ds = fFrDbGrid->GridDBView->dataset();
    // With no open dataset the items keep their last state; an open but empty one goes on, and the
    // policy is asked with tem false.
    if (!ds || !ds->active())
        return;
    const bool tem = !ds->isEmpty();
    const std::string l = letraAtual();
    nbiEdit->SetCaption(CaptionEdicao(kMDFe, tem, l));
    nbiDel->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Deletar));
    nbiEmitir->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Emitir));
    nbiConsultar->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Consultar));
    nbiImpDamdfe->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Imprimir));
    nbiCancelar->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Cancelar));
    nbiEncerrar->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Encerrar));
    nbiImpEvento->setEnabled(HabilitaAcao(kMDFe, tem, l, A::ImprimirEvento));
    nbiEmail->setEnabled(HabilitaAcao(kMDFe, tem, l, A::Email));
    // Export depends only on the list having rows, not on the status letter; nbiExpArqXMLClick
    // checks for itself that something is selected.
    nbiExpArqXML->setEnabled(tem);
    nbiImpArqXML->setEnabled(true);
}

// ---------------------------------------------------------------- records

bool TfForListMDFe::VerificaNumeracao()
{
    // The client:: qualifier is required: inside this class the plain name finds the member, which
    // takes no arguments, and not the free function. The number check and the store of the first
    // number go as lambdas, so the free function decides when they run.
    return client::VerificaNumeracao([] { return Dm().VerificaUltimaNum(); },
                                     [](int n) { return Dm().GravaNum_Disponivel(n); }, CriaConfigNum);
}

void TfForListMDFe::Incluir()
{
    TfForListPadrao::Incluir();
    // A new manifest is opened only after the numbering check succeeds, so the edit screen does
    // not start without a number available.
    if (VerificaNumeracao())
        AbreEdicao(0);
    else
        Dialogos().Mensagem("O sistema não conseguiu gerar uma numeração para o MDF-e.", TTipoMensagem::Erro, mbOK, 0,
                            0);
}

void TfForListMDFe::Duplicar()
{
    ExibeAvisoEspera("Duplicando registro selecionado");
    Dm().ClonarMDFe(idAtual());
    Recarrega();
    ExibeAvisoEspera("");
}

void TfForListMDFe::Editar()
{
    TfForListPadrao::Editar();
    AbreEdicao(idAtual());
}

void TfForListMDFe::AbreEdicao(int id)
{
    try {
        // For a new manifest the test stops at id < 1 and the policy is not asked, so the focused
        // row's letter cannot make it read-only. For a stored one the letter comes from the
        // current record, so id must belong to that same row.
        const bool permitido = id < 1 || !PoliticaStatus(kMDFe, letraAtual()).somenteLeitura;
        if (auto& abre = AbreEdicaoMDFe())
            abre(id, permitido);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
    // Runs after a normal return and after a reported error alike, so the list reflects whatever
    // the edit screen managed to store.
    Recarrega();
}

void TfForListMDFe::Deletar()
{
    if (!PossuiRegistroSelecionado())
        return;
    if (Dialogos().Mensagem("Deseja realmente excluir o(s) registro(s) selecionado(s)?", TTipoMensagem::Confirmacao,
                            mbSim | mbNao, 0, 0) != mrYes)
        return;
    // Works on all the selected ids, not just the focused row, and gets the document type and the
    // dataset so that each row's status can be looked up by MANIFESTO_ID.
    ExcluiDocumentos(kMDFe, *Dm().FDMemTableDados, "MANIFESTO_ID", fFrDbGrid->IdSelec(),
                     [](int id) { return Dm().Excluir(id); });
    Recarrega();
}

// ---------------------------------------------------------------- fiscal operations

void TfForListMDFe::nbiEmitirClick()
{
    try {
        Dm().EmitirMDFe(idAtual());
    } catch (...) {
        // A failed emission may still have changed the record, so the list is reloaded before the
        // error goes on to the caller.
        Recarrega();
        throw;
    }
    Recarrega();
}

void TfForListMDFe::nbiConsultarClick()
{
    ExecutaProtegido([this] { Dm().ConsultaSefaz(idAtual()); });
    Recarrega();
}

void TfForListMDFe::nbiPendentesClick()
{
    ExecutaProtegido([] { OfereceGravacoesPendentes(true); });
    Recarrega();
}

void TfForListMDFe::nbiCancelarClick()
{
    Dm().CancelarMDFe(idAtual());
    Recarrega();
}

void TfForListMDFe::nbiEncerrarClick()
{
    Dm().EncerrarMDFe(idAtual());
    Recarrega();
}

void TfForListMDFe::nbiImpDamdfeClick() { Dm().ImprimeDAMDFeGravado(idAtual(), letraAtual() == "P"); }

void TfForListMDFe::nbiImpEventoClick() { Dm().ImprimeEventoGravado(idAtual(), letraAtual()); }

void TfForListMDFe::nbiEmailClick()
{
    // The mail settings are checked first, so nothing is sent without them and the user gets a
    // message that says what to adjust.
    if (Dm().Fontes().ConfigEmail())
        Dm().TransmiteEmail(idAtual());
    else
        Dialogos().Mensagem("Configurações do Servidor de Emails estão incorretas.\rAjuste as informações e tente "
                            "novamente",
                            TTipoMensagem::Erro, mbOK, 0, 0);
    Dm().ConsultarMDFe(EmpresaId, 0, 0, 0);
}

void TfForListMDFe::nbiImpArqXMLClick()
{
    Dm().ImportarMDFe();
    Dm().ConsultarMDFe(EmpresaId, 0, 0, 0);
}

void TfForListMDFe::nbiExpArqXMLClick()
{
    // Taken outside the try blocks, so a missing module goes to the caller as an exception and is
    // not reported as an export error.
    TfDmMDFe& dm = Dm();
    ExibeAvisoEspera("Buscando os registros para exportação XML MDF-e");
    std::vector<int> ids;
    try {
        for (int id : fFrDbGrid->IdSelec())
            ids.push_back(id);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        Dialogos().Mensagem(std::string("Exportação de MDF-e XML\r\n") + e.what(), TTipoMensagem::Erro, mbOK, 0, 0);
        return;
    }
    if (ids.empty()) {
        ExibeAvisoEspera("");
        Dialogos().Mensagem("Exportação de XML\r\nNenhum MDF-e foi selecionado", TTipoMensagem::Erro, mbOK, 0, 0);
        return;
    }
    bool gravou = false;
    std::filesystem::path pastaXml;
    try {
        std::filesystem::path base = DirExportacoes;
        bool pdf = false, escolhida = false;
        // The configuration is read only when Empresa() yields something; otherwise cfg is null,
        // no PDF is asked for and the folder has to be chosen.
        if (Dataset* cfg = dm.Fontes().Empresa() ? dm.Fontes().Configuracao() : nullptr) {
            const std::string local = Trim(Txt(*cfg, "LOCAL_EXPORTAXML"));
            pdf = Txt(*cfg, "EXPORTAR_PDF") == "S";
            // The configured folder counts only if it exists at this moment; a blank or vanished
            // one leads to the folder dialog. With an existing D:/Notas, the XML files go to
            // D:/Notas/Manifestos/XML.
            if (!local.empty() && std::filesystem::is_directory(local)) {
                base = local;
                escolhida = true;
            }
        }
        if (!escolhida) {
            // The wait notice is taken down before the dialog opens, so it does not stay up while
            // the user is choosing.
            ExibeAvisoEspera("");
            base = EscolhePastaExportacao ? EscolhePastaExportacao(DirExportacoes) : std::filesystem::path();
            if (base.empty()) {
                Dialogos().Mensagem("Exportação de XML\r\nNenhuma pasta foi selecionada", TTipoMensagem::Erro, mbOK,
                                    0, 0);
                return;
            }
        }
        pastaXml = base / "Manifestos" / "XML";
        // The last argument is the PDF folder, and it is an empty path unless EXPORTAR_PDF is "S".
        gravou = dm.ExportaXML(ids, pastaXml, pdf ? base / "Manifestos" / "PDF" : std::filesystem::path());
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        Dialogos().Mensagem(std::string("Leitura de XML\r\n") + e.what(), TTipoMensagem::Erro, mbOK, 0, 0);
    }
    ExibeAvisoEspera("");
    // gravou stays false when the export throws or reports nothing written, so the offer to open
    // the folder follows only an export that wrote something.
    if (gravou &&
        Dialogos().Mensagem("Exportação concluída. Deseja abrir a pasta?", TTipoMensagem::Confirmacao, mbSim | mbNao,
                            0, 0) == mrYes &&
        AbrePasta)
        AbrePasta(pastaXml);
}

} // namespace trandor::client
