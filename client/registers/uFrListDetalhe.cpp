/*
 * Lets the user add, change and delete the detail rows of the record open in the owner's edit
 * screen. The rows live in a table of the owner's data module, which Tabela() looks up by the name
 * in detalhe_ at each call, so grid, editor and deletion share it. MontaListaDetalhe is the way
 * in: it builds the frame, places it in a group and then creates the grid.
 */
#include "client/registers/uFrListDetalhe.h"

#include "client/registers/uDBGridCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QFormLayout>

namespace trandor::client {

// edicao and grade are kept as references, so both must outlive the frame; the two strings are
// stored as its own.
TfFrListDetalhe::TfFrListDetalhe(TfForEditCadastro* dono, const TDeclEdicao& edicao, const TDeclGrade& grade,
                                 std::string detalhe, std::string metodoExcluir)
    : TfFrListPadrao(dono), dono_(dono), edicao_(edicao), grade_(grade), detalhe_(std::move(detalhe)),
      metodo_(std::move(metodoExcluir))
{
    if (auto* t = Tabela()) DataSourceToGridView(t);
    nbgOpcoes->Link(nbiSair);
    connect(nbiSair, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { dono_->nbiSairClick(); }); });
    setMinimumHeight(160);
}

TfFrListDetalhe::~TfFrListDetalhe() = default;

platform::dataset::Dataset* TfFrListDetalhe::Tabela() const
{
    // An editor opened by AbreEdicao gets a null module and has DmDoDono set instead, so a
    // sub-list inside it falls back to the outer owner's module.
    auto* dm = dono_->Dm ? dono_->Dm : dono_->DmDoDono;
    return dm ? dm->Detalhe(detalhe_) : nullptr;
}

void TfFrListDetalhe::CriaGrade()
{
    // Does nothing without a table or when the grid exists, so it can be called again.
    if (!grid_ && Tabela()) grid_ = CriaGradeCadastro(grade_, Tabela(), fFrDbGrid->GridDBView, false, true);
}

void TfFrListDetalhe::Incluir()
{
    TfFrListPadrao::Incluir();
    AbreEdicao(false);
}

void TfFrListDetalhe::Editar()
{
    TfFrListPadrao::Editar();
    if (Tabela() && !Tabela()->isEmpty()) AbreEdicao(true);
}

void TfFrListDetalhe::AbreEdicao(bool editar)
{
    try {
        FormEdicao = new TfForEditCadastro(edicao_, nullptr, Tabela());
        // Both are set before Modificar or Incluir, so they are in place when the editor starts on
        // the row.
        FormEdicao->ChaveNegativa = ChaveNegativa;
        FormEdicao->DmDoDono = dono_->Dm ? dono_->Dm : dono_->DmDoDono;
        if (editar) FormEdicao->Modificar(0);
        else FormEdicao->Incluir();
        ExibeFormModal(FormEdicao);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(FormEdicao);
}

void TfFrListDetalhe::Deletar()
{
    // This mode deletes just the current row from the table; ExcluirDetalhe and metodo_ play no
    // part.
    if (!ExclusaoMultipla) {
        auto* t = Tabela();
        if (!t || t->isEmpty() ||
            MensagemConfirmacao("Deseja realmente excluir este registro?", mbSim | mbNao) != mrYes)
            return;
        try {
            t->deleteRow();
        } catch (...) {
            MensagemErro("Não foi possível excluir dados");
        }
        return;
    }
    if (!PossuiRegistroSelecionado() ||
        MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) !=
            mrYes)
        return;
    try {
        // The first failure names its row and stops the loop; rows deleted before it are not put
        // back.
        for (int id : ItensSelecionados())
            if (!(dono_->Dm ? dono_->Dm : dono_->DmDoDono)->ExcluirDetalhe(detalhe_, edicao_.Chave, id, metodo_)) {
                MensagemErro("Não foi possível excluir dados do registro: " + std::to_string(id));
                break;
            }
    } catch (...) {
        MensagemErro("Não foi possível excluir dados");
    }
}

TfFrListDetalhe* MontaListaDetalhe(TfForEditCadastro& dono, const QString& grupo, const TDeclEdicao& edicao,
                                   const TDeclGrade& grade, const std::string& detalhe,
                                   const std::string& metodoExcluir, const std::string& nome)
{
    auto* f = new TfFrListDetalhe(&dono, edicao, grade, detalhe, metodoExcluir);
    f->setObjectName(QString::fromStdString(nome));
    dono.Grupo(grupo)->addRow(f);
    dono.RegistraEditor(nome, f);
    f->CriaGrade();
    return f;
}

} // namespace trandor::client
