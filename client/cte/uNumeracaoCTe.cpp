/*
 * Builds the one-page wizard that asks where a company's numbering starts, and keeps its answer
 * for the caller. The dialog stores nothing in the pool itself: VerificaNumeracao shows it
 * modally, reads bConfigurou and, when that is true, passes PrimeiroNumero to the data module.
 * Showing the form clears the flag, and Finalizar is the one step that sets it.
 */
#include "client/cte/uNumeracaoCTe.h"

#include "client/cte/uDmCTe.h"
#include "client/framework/uEditores.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace trandor::client {

// VerificaNumeracao takes this pointer by reference, creates the form through it and releases it
// on both the normal and the exception path.
TfForEditCTeConfigNum* fForEditCTeConfigNum = nullptr;

// Supplies the CT-e title and text; the other constructor does all the building.
TfForEditCTeConfigNum::TfForEditCTeConfigNum(QWidget* parent)
    : TfForEditCTeConfigNum("Configuração Numeração CT-e",
                            "Esta é a primeira emissão de CT-e desta empresa no sistema.\n"
                            "Informe o último número de CT-e emitido validamente pela empresa,\n"
                            "ou comece a numeração do início.",
                            parent)
{
}

TfForEditCTeConfigNum::TfForEditCTeConfigNum(const QString& titulo, const QString& texto, QWidget* parent)
    : TfForLayoutCtrl(parent)
{
    setObjectName("fForEditCTeConfigNum");
    setWindowTitle(titulo);
    auto* pagina = new QWidget(this);
    pagina->setObjectName("WzNumeracao");
    auto* lay = new QVBoxLayout(pagina);
    Titulo = new QLabel(titulo, pagina);
    QFont f = Titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Titulo->setFont(f);
    Texto = new QPlainTextEdit(pagina);
    Texto->setReadOnly(true);
    Texto->setPlainText(texto);
    Texto->setMaximumHeight(80);
    RgOpcao = new TRadioGroup(pagina);
    RgOpcao->setObjectName("RgOpção");
    RgOpcao->SetItems({"Começar do Início ( a partir do número 1)", "Informar o Ultimo Número Cadastrado"});
    // The choice is set before the signals are connected below, so the handler does not run for
    // it; that is why the number box is disabled by hand to match.
    RgOpcao->SetItemIndex(0);
    Ed_UltimoNumero = new QSpinBox(pagina);
    Ed_UltimoNumero->setObjectName("Ed_UltimoNumero");
    Ed_UltimoNumero->setRange(1, 999999999);
    Ed_UltimoNumero->setValue(1);
    Ed_UltimoNumero->setEnabled(false);
    lay->addWidget(Titulo);
    lay->addWidget(Texto);
    lay->addWidget(RgOpcao);
    lay->addWidget(Ed_UltimoNumero);
    auto* botoes = new QHBoxLayout;
    BtVoltar = new QPushButton("&Voltar", pagina);
    BtVoltar->setEnabled(false);   // one page
    BtCancelar = new QPushButton("&Cancelar", pagina);
    BtFinalizar = new QPushButton("&Finalizar", pagina);
    botoes->addStretch();
    for (auto* b : {BtVoltar, BtCancelar, BtFinalizar}) botoes->addWidget(b);
    lay->addLayout(botoes);
    LayoutControlGroup_Root->addWidget(pagina);
    // The parent test picks the radio buttons and leaves out the three push buttons, which are
    // also QAbstractButtons. A change of choice toggles two buttons and may run the handler twice,
    // which is harmless because it just reads the current index.
    for (auto* b : findChildren<QAbstractButton*>())
        if (b->parent() == RgOpcao)
            connect(b, &QAbstractButton::toggled, this, [this] { RgOpcaoPropertiesChange(); });
    connect(BtCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(BtFinalizar, &QPushButton::clicked, this, [this] { Finalizar(); });
    Criado();
}

void TfForEditCTeConfigNum::showEvent(QShowEvent* e)
{
    TfForLayoutCtrl::showEvent(e);
    FormShow();
}

// Clears the answer of an earlier showing, so leaving the wizard by any way other than Finalizar
// reads as not configured.
void TfForEditCTeConfigNum::FormShow() { bConfigurou = false; }

void TfForEditCTeConfigNum::RgOpcaoPropertiesChange() { Ed_UltimoNumero->setEnabled(RgOpcao->ItemIndex() == 1); }

void TfForEditCTeConfigNum::Cancelar()
{
    // Any answer but yes returns to the wizard with the choices intact.
    if (MensagemAviso("A configuração inicial de numeração não foi completada.\r\nO sistema não iniciará a inclusão de "
                      "um novo documento eletrônico.\r\nDeseja Continuar?",
                      mbSim | mbNao) != mrYes)
        return;
    bConfigurou = false;
    reject();
}

void TfForEditCTeConfigNum::Finalizar()
{
    // Set before accept() because the caller tests the flag, not the dialog's result, once the
    // modal call returns.
    bConfigurou = true;
    accept();
}

int TfForEditCTeConfigNum::PrimeiroNumero() const
{
    // With the second option, a last number of 150 gives 151. With the first, the box is ignored
    // even if it still holds a number typed earlier.
    return RgOpcao->ItemIndex() == 1 ? Ed_UltimoNumero->value() + 1 : 1;
}

bool VerificaNumeracaoCTe(TfDmCTe& dm) { return VerificaNumeracao(dm, fForEditCTeConfigNum); }

} // namespace trandor::client
