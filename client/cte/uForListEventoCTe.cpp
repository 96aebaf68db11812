/*
 * Runs the flow shared by the CT-e event lists, while derived classes supply the query, grid,
 * editor and deletion. On_Create queries and binds the table, Show builds the grid, On_Close drops
 * it and On_Destroy clears the data. Status and id come from the selected visible row, and
 * operations finish with a new Consulta.
 */
#include "client/cte/uForListEventoCTe.h"

#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDBGridModelo.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

using namespace cte_campos;

TfForListEventoCTe::TfForListEventoCTe(platform::dataset::Dataset* tabela, std::string chave, std::string titulo,
                                       QWidget* parent)
    : TfForListPadrao(parent), tabela_(tabela), chave_(std::move(chave)), titulo_(std::move(titulo))
{
}

TfForListEventoCTe::~TfForListEventoCTe() = default;

void TfForListEventoCTe::On_Create()
{
    TfForListPadrao::On_Create();
    Consulta();
    DataSourceToGridView(tabela_);
}

void TfForListEventoCTe::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + QString::fromStdString(titulo_));
    // On_Close resets the grid, so showing the form again builds a new one.
    if (!grade_) grade_ = CriaGrade();
}

void TfForListEventoCTe::On_Close()
{
    grade_.reset();   // stores the column layout
    TfForListPadrao::On_Close();
}

void TfForListEventoCTe::On_Destroy()
{
    Limpa();
    TfForListPadrao::On_Destroy();
}

bool TfForListEventoCTe::TemLinhas() const
{
    return tabela_->active() && !tabela_->isEmpty() && fFrDbGrid->GridDBView->linhaSelecionadaVisivel() >= 0;
}

std::string TfForListEventoCTe::LetraAtual() const
{
    return Trim(TxtDaLinha(*tabela_, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), "C_STATUS"));
}

int TfForListEventoCTe::IdAtual() const
{
    return ParaInt(TxtDaLinha(*tabela_, fFrDbGrid->GridDBView->linhaSelecionadaVisivel(), chave_));
}

TNavBarItem* TfForListEventoCTe::ItemDoRegistro(TNavBarGroup* grupo, const char* nome, const char* caption,
                                                std::function<void(int)> op)
{
    auto* i = NavBar->NovoItem(nome, caption);
    grupo->Link(i);
    Liga(i, [this, op = std::move(op)] {
        // Without a row to position on, the operation does not run.
        if (!fFrDbGrid->GridDBView->posicionaNaSelecao()) return;
        op(IdAtual());
        Consulta();
    });
    return i;
}

void TfForListEventoCTe::AbreEdicao(int id)
{
    TfForEditPadrao* f = nullptr;
    try {
        f = NovaEdicao();
        if (id < 1) {
            f->Incluir();
            f->PermitidoEditar = true;
        } else {
            // Read before Modificar, so the permission reflects the row as selected in the list.
            const bool editavel = Editavel(LetraAtual());
            f->Modificar(id);
            f->PermitidoEditar = editavel;
        }
        ExibeFormModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(f);
    Consulta();
}

void TfForListEventoCTe::Deletar()
{
    // Exclui runs only after a yes; declining therefore shows no error.
    if (MensagemConfirmacao("Deseja realmente excluir este registro?", mbSim | mbNao) == mrYes && !Exclui(IdAtual()))
        MensagemErro("Não foi possível excluir dados");
    Consulta();
}

} // namespace trandor::client
