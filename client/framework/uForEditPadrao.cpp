#include "client/framework/uForEditPadrao.h"

#include "client/shell/uSysManager.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace trandor::client {

TfForEditPadrao::TfForEditPadrao(QWidget* parent) : TfForPnOpcoes(parent)
{
    Lcg_Dados = new QGroupBox("Dados", this);
    Lcg_Dados->setObjectName("Lcg_Dados");
    Lcg_DadosLayout = new QFormLayout(Lcg_Dados);
    LayoutControlGroup_Root->addWidget(Lcg_Dados);
    LayoutControlGroup_Root->addStretch(1);
    nbiGravar = NavBar->NovoItem("nbiGravar", "Gravar");
    nbgOpcoes->Link(nbiGravar);
    nbgOpcoes->Link(nbiSair);
    IdTemp = -1;
    Liga(nbiSair, [this] { nbiSairClick(); });
    Liga(nbiGravar, [this] { nbiGravarClick(); });
    PermitidoEditar = true;
}

void TfForEditPadrao::AdicionaEditor(const QString& caption, QWidget* editor)
{
    Lcg_DadosLayout->addRow(caption, editor);
}

void TfForEditPadrao::nbiSairClick()
{
    ExibeAvisoEspera("");
    Fechar();
}

void TfForEditPadrao::nbiGravarClick() { Gravar(); }

void TfForEditPadrao::Incluir()
{
    DbState = dbsIncluindo;
    Limpar();
    Atualizar();
    SetaValorDefault();
}

void TfForEditPadrao::Modificar(int)
{
    DbState = dbsEditando;
    Limpar();
    Atualizar();
}

void TfForEditPadrao::Show()
{
    TfForPnOpcoes::Show();
    ExibeAvisoEspera("");
    setWindowTitle("Inclusão/Edição de ");
    nbiGravar->setEnabled(PermitidoEditar);
}

} // namespace trandor::client
