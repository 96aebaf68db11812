#include "client/cte/uForEditCTe.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/cte/uControlCTe.h"
#include "client/cte/uDBGridCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/framework/uFrListPadrao.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

TfForEditCTe* fForEditCTe = nullptr;
std::function<void(TfForEditCTe&)> TfForEditCTe::ImportaNFeCSV;
std::function<void(TfForEditCTe&)> TfForEditCTe::ImportaOutrosCSV;

TfForEditCTe::TfForEditCTe(TfDmCTe* dm, QWidget* parent) : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe)
{
    if (!dm_)
        throw std::runtime_error("O módulo de dados do CT-e não foi criado.");
    setObjectName("fForEditCTe");
    resize(1100, 760);
    Lcg_Dados->hide();
    fFrCte = new TfFrCTe(*dm_, this);
    fFrCte->setObjectName("fFrCte");
    LayoutControlGroup_Root->insertWidget(0, fFrCte, 1);
    Criado();
}

TfForEditCTe::~TfForEditCTe()
{
    if (fForEditCTe == this)
        fForEditCTe = nullptr;
}

const TfForEditCTe::TListaDetalhe* TfForEditCTe::Lista(const std::string& nome) const
{
    for (const auto& l : listas_)
        if (l.nome == nome)
            return &l;
    return nullptr;
}

void TfForEditCTe::ExcluiSelecionados(const TListaDetalhe&) {}
void TfForEditCTe::ligaListas() {}
void TfForEditCTe::criaGrades() {}
void TfForEditCTe::ApplicationEventsIdle() {}

void TfForEditCTe::On_Create() { TfForEditPadrao::On_Create(); }

void TfForEditCTe::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Conhecimento de Transporte Eletrônico");
}

void TfForEditCTe::On_Close()
{
    ControlCTe.reset();
    if (dm_->DB_Incluindo() || dm_->DB_Editando())
        dm_->Cancelar();
    grades_.clear();
    TfForEditPadrao::On_Close();
}

void TfForEditCTe::Limpar() { TfForEditPadrao::Limpar(); }
void TfForEditCTe::Atualizar() { TfForEditPadrao::Atualizar(); }
void TfForEditCTe::Carregar(int AID) { TfForEditPadrao::Carregar(AID); }
void TfForEditCTe::SetaValorDefault() { TfForEditPadrao::SetaValorDefault(); }

void TfForEditCTe::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->Incluir();
    if (!dm_->DB_Incluindo())
        FalhouPreparacao();
}

void TfForEditCTe::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    dm_->Modificar(AID);
    if (!dm_->DB_Editando())
        return FalhouPreparacao();
    Carregar(0);
}

void TfForEditCTe::Gravar() {}

bool AbreEdicaoCTe(QWidget* pai, int64_t codigo, bool somenteLeitura)
{
    bool gravou = false;
    try {
        if (!fForEditCTe)
            fForEditCTe = new TfForEditCTe(nullptr, pai);
        auto& f = *fForEditCTe;
        if (codigo > 0)
            f.Modificar(static_cast<int>(codigo));
        else
            f.Incluir();
        if (!f.PreparadoParaEdicao())
            return false;
        f.PermitidoEditar = !somenteLeitura;
        ExibeFormModal(fForEditCTe);
        gravou = f.DbState == dbsNenhum && f.Dm().DbState == dbsNenhum && f.Dm().Id_Retorno > 0;
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    return gravou;
}

void RegistraEdicaoCTe()
{
    RegistraDataModule("TfDmCTe", [] { return new TfDmCTe; });   // the module makes itself fDmCTe
}

} // namespace trandor::client
