/*
 * Shows the rows of FDMemTableDados, a table owned by the data module that DmDepartamento()
 * returns, and works on them through that module. On_Create queries the rows and binds them, Show
 * builds the grid on top, On_Close drops that grid and On_Destroy clears the module's data.
 * RegistraDepartamento connects the same form and table to the menu command, the lookup and the
 * filter. The command and the lookup go through the global fForListDepartamento, while the filter
 * takes its form out of it.
 */
#include "client/registers/uForListDepartamento.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uDBGridDepartamento.h"
#include "client/registers/uDmDepartamento.h"
#include "client/registers/uForEditDepartamento.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

namespace trandor::client {

TfForListDepartamento* fForListDepartamento = nullptr;

TfForListDepartamento::TfForListDepartamento(QWidget* parent) : TfForListPadrao(parent)
{
    setObjectName("fForListDepartamento");
    Criado();
}

TfForListDepartamento::~TfForListDepartamento() = default;

void TfForListDepartamento::On_Create()
{
    TfForListPadrao::On_Create();
    auto& dm = DmDepartamento();
    dm.ConsultarDepartamento(nullptr);
    // The default records are offered only for a table that is open and empty; one that is not
    // active brings no question. The second query runs only when the load reports success.
    if (dm.FDMemTableDados->active() && dm.FDMemTableDados->isEmpty()) {
        if (MensagemConfirmacao("Não há registros cadastrados. Deseja carregar registros disponibilizados pelo sistema?",
                                mbSim | mbNao) == mrYes &&
            dm.CarregaDadosDefault())
            dm.ConsultarDepartamento(nullptr);
    }
    DataSourceToGridView(dm.FDMemTableDados.get());
}

void TfForListDepartamento::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + "Departamentos");
    CriaDbGridDepartamento();
}

void TfForListDepartamento::CriaDbGridDepartamento()
{
    // Showing the form again keeps the grid already built.
    if (DBGridDepartamento_) return;
    DBGridDepartamento_ = TDBGridModelo::Criar<TDBGridDepartamento>(DmDepartamento().FDMemTableDados.get(),
                                                                    fFrDbGrid->GridDBView);
    // The two flags are copied here once, so whoever opens the list as a picker must set them
    // before the form is shown.
    DBGridDepartamento_->bHabilitaCheckSelecao = HabilitaCheckSelecao;
    DBGridDepartamento_->bHabilitaMultiSelecao = HabilitaMultiSelecao;
    DBGridDepartamento_->MontaColunas();
}

void TfForListDepartamento::Incluir()
{
    TfForListPadrao::Incluir();
    AbreEdicao(0);
}

void TfForListDepartamento::Editar()
{
    TfForListPadrao::Editar();
    auto& t = *DmDepartamento().FDMemTableDados;
    if (!t.active() || t.isEmpty()) return;
    AbreEdicao(static_cast<int>(t.fieldByName("DEPARTAMENTO_ID").asInteger()));
}

void TfForListDepartamento::AbreEdicao(int id)
{
    try {
        CriaForm(fForEditDepartamento);
        // Ids below 1 mean a new record: Incluir passes 0, while a current row with key 7 leads to
        // Modificar(7).
        if (id < 1) fForEditDepartamento->Incluir();
        else fForEditDepartamento->Modificar(id);
        // A record that could not be opened has already been reported: no form.
        if (fForEditDepartamento->PreparadoParaEdicao()) ExibeFormModal(fForEditDepartamento);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    // Outside the try, so the form is released after an error as well.
    LiberaForm(fForEditDepartamento);
}

void TfForListDepartamento::Deletar()
{
    TfForListPadrao::Deletar();
    auto& dm = DmDepartamento();
    if (PossuiRegistroSelecionado() &&
        MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
            mrYes) {
        for (int id : fFrDbGrid->IdSelec()) {
            // An id no longer in the table is skipped, but a refused deletion ends the loop: with
            // 4, 7 and 9 selected and 7 refused, 4 is already deleted and 9 is not tried.
            if (!dm.FDMemTableDados->locate({"DEPARTAMENTO_ID"}, {int64_t{id}})) continue;
            if (!dm.Excluir(id)) {
                if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
                break;
            }
        }
    }
    // Queried again on every path, even after a "no" or a loop that stopped halfway.
    dm.ConsultarDepartamento(nullptr);
}

void TfForListDepartamento::On_Close()
{
    DBGridDepartamento_.reset();   // stores the grid layout
    TfForListPadrao::On_Close();
}

void TfForListDepartamento::On_Destroy()
{
    DmDepartamento().LimparDados();
    TfForListPadrao::On_Destroy();
}

void RegistraDepartamento()
{
    RegistraDataModule("TfDmDepartamento", [] { return &DmDepartamento(); });
    RegistraTela("ActListDepartamento", [] { AbreFormModal(fForListDepartamento, true); });
    TfFrEditCombo::RegistraFonte(
        TListagem_Departamento,
        {[](platform::dataset::Dataset& destino, int) {
             auto& dm = DmDepartamento();
             // Rows already loaded are reused; the query runs only when the table is closed or
             // empty.
             if (!dm.FDMemTableDados->active() || dm.FDMemTableDados->isEmpty()) dm.ConsultarDepartamento(nullptr);
             destino.copyFrom(*dm.FDMemTableDados, true);
         },
         [] { DmDepartamento().LimparDados(); },
         [] {
             // Stays -1 unless the form closed with acaoSelec. IdSelecionado has to be read before
             // LiberaForm.
             int id = -1;
             CriaForm(fForListDepartamento);
             fForListDepartamento->HabilitaCheckSelecao = true;
             fForListDepartamento->HabilitaMultiSelecao = false;
             fForListDepartamento->nbiSelec->show();
             ExibeFormModal(fForListDepartamento);
             if (fForListDepartamento->Acao == acaoSelec) id = fForListDepartamento->IdSelecionado;
             LiberaForm(fForListDepartamento);
             return id;
         }});
    TfFrCbSelecao::RegistraLista(TListagem_Departamento, [] {
        CriaForm(fForListDepartamento);
        TfForListPadrao* f = fForListDepartamento;
        fForListDepartamento = nullptr;   // the filter frame frees it
        return f;
    });
}

} // namespace trandor::client
