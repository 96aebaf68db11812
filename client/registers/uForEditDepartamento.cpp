#include "client/registers/uForEditDepartamento.h"

#include "client/registers/uControlDepartamento.h"
#include "client/registers/uDmDepartamento.h"
#include "client/shell/uTrataErros.h"

#include <QLineEdit>
#include <QSpinBox>

namespace trandor::client {

TfForEditDepartamento* fForEditDepartamento = nullptr;

TfForEditDepartamento::TfForEditDepartamento(QWidget* parent) : TfForEditPadrao(parent)
{
    setObjectName("fForEditDepartamento");
    EdDescricao = new QLineEdit(this);
    EdDescricao->setObjectName("EdDescricao");
    EdDescricao->setMaxLength(80);
    EdCodInterno = new QSpinBox(this);
    EdCodInterno->setObjectName("EdCodInterno");
    EdCodInterno->setRange(0, 999999999);
    AdicionaEditor("Descrição", EdDescricao);
    AdicionaEditor("Código", EdCodInterno);
    Criado();
}

TfForEditDepartamento::~TfForEditDepartamento() = default;

void TfForEditDepartamento::On_Create()
{
    TfForEditPadrao::On_Create();
    if (!ControlDepartamento_)
        ControlDepartamento_ =
            TControlModelo::Criar<TControlDepartamento>(this, DmDepartamento().FDMemTableDepartamento.get());
}

void TfForEditDepartamento::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Departamentos");
}

void TfForEditDepartamento::Incluir()
{
    TfForEditPadrao::Incluir();
    DmDepartamento().Incluir();
    if (!DmDepartamento().DB_Incluindo()) return FalhouPreparacao();
    EdCodInterno->setValue(DmDepartamento().Retorna_MaxCodInterno());
}

void TfForEditDepartamento::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    DmDepartamento().Modificar(AID);
    if (!DmDepartamento().DB_Editando()) return FalhouPreparacao();
    Carregar(0);
}

void TfForEditDepartamento::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        if (ControlDepartamento_) ControlDepartamento_->CarregarDados();
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

void TfForEditDepartamento::Gravar()
{
    if (!ControlDepartamento_ || !ControlDepartamento_->GravarDados()) return;
    auto& dm = DmDepartamento();
    auto& t = *dm.FDMemTableDepartamento;
    try {
        if (t.state() == platform::dataset::State::Edit || t.state() == platform::dataset::State::Insert) t.post();
        if (dm.Gravar()) {
            MensagemInformacao("Dado gravado com sucesso");
            Fechar();
            return;
        }
        if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível gravar dados");
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    // Refused: the form stays open with what the user typed, ready for another try.
    if (t.active() && t.state() == platform::dataset::State::Browse && !t.isEmpty()) t.edit();
}

void TfForEditDepartamento::On_Close()
{
    ControlDepartamento_.reset();
    auto& dm = DmDepartamento();
    if (dm.DB_Incluindo() || dm.DB_Editando()) dm.Cancelar();
    dm.ConsultarDepartamento(nullptr);
    TfForEditPadrao::On_Close();
}

} // namespace trandor::client
