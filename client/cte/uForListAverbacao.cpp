/*
 * Lists endorsement records and starts their editing, deletion and emission through the data
 * module dm_. On_Create queries the module and binds its memory table to the grid, and Show then
 * builds the columns on that table. The status letter in C_STATUS steers the row colour, the
 * enabled items and whether a record opens for editing. Deleting and emitting end with a new
 * query, so the list shows what the server now holds.
 */
#include "client/cte/uForListAverbacao.h"
#include "client/cte/uLeituraCampos.h"

#include "client/cte/uAverbacao.h"
#include "client/cte/uForEditAverbacao.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

namespace {

// Strips spaces at both ends and no other white space: " A " becomes "A", and a text of spaces
// becomes empty.
std::string Apara(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}


} // namespace

std::optional<QColor> CorAverbacao(const std::string& letra)
{
    const std::string l = Apara(letra);
    if (l == "A")
        return CorDoEstilo(TEstiloLinha::VerdeLime);
    if (l == "C")
        return CorDoEstilo(TEstiloLinha::Vermelho);
    if (l == "D")
        return CorDoEstilo(TEstiloLinha::Azul);
    if (l == "S")
        return CorDoEstilo(TEstiloLinha::Cinza);
    return std::nullopt;
}

void TDBGridAverbacao::CriaObjetos()
{
    // The inherited Id column is used on the next line, so the base has to run first.
    TDBGridModelo::CriaObjetos();
    Id->FieldName = "AVERBACAO_ID";
    Coluna("C_STATUS", "Status");
    Coluna("DATA_AVERBACAO", "Data", tdNenhum, ta_Centro);
    Coluna("TIPO_AVERBACAO_TXT", "Tipo");
    Coluna("SEGURADORA_TXT", "Seguradora");
    Coluna("APOLICE", "Apolice");
    Coluna("AVERBACAO", "N° Averbação", tdNenhum, ta_Direita);
    Coluna("CHAVE", "Chave de Acesso");
    Coluna("NUMERO_DOC", "N° Documento ");
    Coluna("STATUS", "Status");
}

std::optional<std::pair<QColor, QColor>> TDBGridAverbacao::ColunaGetContentStyle(int linhaDataset)
{
    auto* ds = DataSet();
    if (!ds)
        return std::nullopt;
    // The colour is the row's background, with black text on it. A letter without a colour leaves
    // the grid's own style.
    if (auto cor = CorAverbacao(cte_campos::TxtDaLinha(*ds, linhaDataset, "C_STATUS")))
        return std::pair<QColor, QColor>{*cor, QColor(Qt::black)};
    return std::nullopt;
}

// Without a module of its own the list works on the shared one. The form does not own dm_ either
// way.
TfForListAverbacao::TfForListAverbacao(TfDmAverbacao* dm, QWidget* parent)
    : TfForListPadrao(parent), dm_(dm ? dm : &DmAverbacao())
{
    setObjectName("fForListAverbacao");
    nbgAverbacao = NavBar->AddGroup("nbgAverbacao", "Averbação");
    nbiEmitir = NavBar->NovoItem("nbiEmitir", "Emitir");
    nbgAverbacao->Link(nbiEmitir);
    Liga(nbiEmitir, [this] { nbiEmitirClick(); });
    Criado();
}

TfForListAverbacao::~TfForListAverbacao() = default;

void TfForListAverbacao::On_Create()
{
    TfForListPadrao::On_Create();
    dm_->ConsultarAverbacao(0);
    DataSourceToGridView(dm_->FDMemTableDados.get());
}

void TfForListAverbacao::Show()
{
    TfForListPadrao::Show();
    setWindowTitle("Listagem de Averbação de Documentos Eletrônicos");
    // On_Close drops the grid, so a later Show builds it again, while a repeated Show keeps the
    // one in place.
    if (!grid_) {
        grid_ = TDBGridModelo::Criar<TDBGridAverbacao>(dm_->FDMemTableDados.get(), fFrDbGrid->GridDBView);
        // The selection flags are copied once, before the columns are built. A caller that wants a
        // picker must set them before Show.
        grid_->bHabilitaCheckSelecao = HabilitaCheckSelecao;
        grid_->bHabilitaMultiSelecao = HabilitaMultiSelecao;
        grid_->MontaColunas();
    }
}

void TfForListAverbacao::On_Close()
{
    grid_.reset();   // stores the column layout
    TfForListPadrao::On_Close();
}

void TfForListAverbacao::On_Destroy()
{
    // The module can outlive the form, so its rows are emptied here.
    dm_->LimparDados();
    TfForListPadrao::On_Destroy();
}

int TfForListAverbacao::IdAtual() const
{
    // The key comes from the row highlighted in the grid, which need not be the dataset's current
    // record.
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds)
        return 0;
    const std::string t = cte_campos::TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "AVERBACAO_ID");
    return t.empty() ? 0 : std::stoi(t);
}

std::string TfForListAverbacao::LetraAtual() const
{
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds)
        return {};
    return Apara(cte_campos::TxtDaLinha(*ds, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "C_STATUS"));
}

void TfForListAverbacao::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    auto* ds = fFrDbGrid->GridDBView->dataset();
    if (!ds || !ds->active())
        return;
    const bool linhas = !ds->isEmpty() && fFrDbGrid->GridDBView->linhaSelecionadaVisivel() >= 0;
    // An "A" row can be viewed but not deleted or emitted. With "C" selected the caption is
    // "Editar" and both items are enabled; without rows it is "Visualizar" and both are disabled.
    const bool averbada = LetraAtual() == "A";
    nbiEdit->SetCaption(!linhas || averbada ? "Visualizar" : "Editar");
    nbiDel->setEnabled(linhas && !averbada);
    nbiEmitir->setEnabled(linhas && !averbada);
}

void TfForListAverbacao::AbreEdicao(int id)
{
    // Declared outside the try so that LiberaForm below is reached with it after a failure too.
    TfForEditAverbacao* f = nullptr;
    try {
        f = new TfForEditAverbacao(dm_);
        // The permission is set before Incluir or Modificar prepares the form. An id below 1 means
        // a new record, which may always be edited.
        f->PermitidoEditar = true;
        if (id < 1) {
            f->Incluir();
        } else {
            f->PermitidoEditar = LetraAtual() != "A";
            f->Modificar(id);
        }
        if (f->PreparadoParaEdicao())
            ExibeFormModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(f);
}

void TfForListAverbacao::Incluir()
{
    TfForListPadrao::Incluir();
    AbreEdicao(0);
    ExibeAvisoEspera("");
}

void TfForListAverbacao::Editar()
{
    TfForListPadrao::Editar();
    AbreEdicao(IdAtual());
    ExibeAvisoEspera("");
}

void TfForListAverbacao::Deletar()
{
    try {
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes) {
            auto& t = *dm_->FDMemTableDados;
            // Works by key, not by row position. A key no longer in the table is skipped.
            for (int id : fFrDbGrid->IdSelec()) {
                if (!t.locate({"AVERBACAO_ID"}, {int64_t{id}}))
                    continue;
                // an endorsed record stays
                auto* f = t.findField("C_STATUS");
                if (f && !f->isNull() && Apara(f->asString()) == "A")
                    continue;
                // The first failure ends the loop; records deleted before it stay deleted. With 4,
                // 5 and 6 selected and 5 refused, 4 is gone and 6 is not tried.
                if (!dm_->Excluir(id)) {
                    if (!dm_->UltimaFalhaAvisada) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
                    break;
                }
            }
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Runs after a refusal or an error as well, since part of the selection may already be gone.
    dm_->ConsultarAverbacao(0);
}

void TfForListAverbacao::nbiEmitirClick()
{
    try {
        dm_->EmitirAverbacao(IdAtual());
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Queried again even after an error, because the record may have changed before it.
    dm_->ConsultarAverbacao(0);
}

TfForListAverbacao* fForListAverbacao = nullptr;

void RegistraListaAverbacao()
{
    // The main window opens the list by this name; the form itself is created only when the action
    // runs.
    RegistraDataModule("TfDmAverbacao", [] { return &DmAverbacao(); });
    RegistraTela("ActListAverbacao", [] { AbreFormModal(fForListAverbacao, true); });
}

} // namespace trandor::client
