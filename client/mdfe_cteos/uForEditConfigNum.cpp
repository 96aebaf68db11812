/*
 * Asks where a fiscal document's numbering starts and turns the answer into the first free number.
 * The dialog leaves its result in the bConfigurou flag and the chosen option, which
 * VerificaNumeracao reads after the modal run. VerificaNumeracao drives the sequence: ask the
 * pool, show the wizard if there is no numbering, store the number, ask the pool again.
 */
#include "client/mdfe_cteos/uForEditConfigNum.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"

namespace trandor::client {

TfForEditConfigNum::TfForEditConfigNum(const QString& titulo, const QString& texto, QWidget* parent)
    : TfForLayoutCtrl(parent)
{
    setObjectName("fForEditConfigNum");
    setWindowTitle(titulo);
    auto* raiz = LayoutControlGroup_Root;
    lbTitulo = new QLabel(titulo, this);
    lbTitulo->setObjectName("lbTitulo");
    QFont f = lbTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lbTitulo->setFont(f);
    lbTexto = new QLabel(texto, this);
    lbTexto->setObjectName("lbTexto");
    lbTexto->setWordWrap(true);
    lbTexto->setAlignment(Qt::AlignCenter);
    auto* grupo = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grupo);
    RgOpcao = new QButtonGroup(this);
    rbInicio = new QRadioButton("Começar do Início ( a partir do número 1)", grupo);
    rbUltimo = new QRadioButton("Informar o Ultimo Número Cadastrado", grupo);
    RgOpcao->addButton(rbInicio, 0);
    RgOpcao->addButton(rbUltimo, 1);
    rbInicio->setChecked(true);
    Ed_UltimoNumero = new QSpinBox(grupo);
    Ed_UltimoNumero->setObjectName("Ed_UltimoNumero");
    // Starts at 1 because this is a number already issued; a pool with nothing issued is the other
    // option. The top of 999999999 leaves room in an int for the + 1 of PrimeiroNumero.
    Ed_UltimoNumero->setRange(1, 999999999);
    Ed_UltimoNumero->setValue(1);
    Ed_UltimoNumero->setEnabled(false);
    lg->addWidget(rbInicio);
    lg->addWidget(rbUltimo);
    lg->addWidget(Ed_UltimoNumero);
    auto* botoes = new QDialogButtonBox(this);
    btVoltar = botoes->addButton("&Voltar", QDialogButtonBox::ActionRole);
    btCancelar = botoes->addButton("&Cancelar", QDialogButtonBox::RejectRole);
    btFinalizar = botoes->addButton("&Finalizar", QDialogButtonBox::AcceptRole);
    btVoltar->setEnabled(false);
    raiz->addWidget(lbTitulo);
    raiz->addWidget(lbTexto);
    raiz->addWidget(grupo);
    raiz->addStretch(1);
    raiz->addWidget(botoes);
    // The answer is read from the flag: closing the window is not configuring.
    connect(RgOpcao, &QButtonGroup::idClicked, this, [this](int id) { Ed_UltimoNumero->setEnabled(id == 1); });
    // With the box cut off from the dialog, a click on "&Cancelar" gets to reject() through
    // Cancelar() and its question.
    disconnect(botoes, nullptr, this, nullptr);
    connect(btCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btFinalizar, &QPushButton::clicked, this, [this] { Finalizar(); });
    resize(520, 320);
    FormShow();
}

int TfForEditConfigNum::ItemIndex() const { return RgOpcao->checkedId(); }

void TfForEditConfigNum::FormShow() { bConfigurou = false; }

// An answer other than mrYes keeps the wizard open with what was typed.
void TfForEditConfigNum::Cancelar()
{
    if (Dialogos().Mensagem("A configuração inicial de numeração não foi completada.\r\nO sistema não iniciará a "
                            "inclusão de um novo documento eletrônico.\r\nDeseja Continuar?",
                            TTipoMensagem::Aviso, mbSim | mbNao, 0, 0) != mrYes)
        return;
    bConfigurou = false;
    reject();
}

// The flag is set before accept(), which ends the modal run after which VerificaNumeracao reads
// it.
void TfForEditConfigNum::Finalizar()
{
    bConfigurou = true;
    accept();
}

// With 57 as the last number the result is 58; with the first option it is 1, whatever the
// disabled spin box holds.
int TfForEditConfigNum::PrimeiroNumero() const { return ItemIndex() == 1 ? Ed_UltimoNumero->value() + 1 : 1; }

TfForEditMDFeConfigNum::TfForEditMDFeConfigNum(QWidget* parent)
    : TfForEditConfigNum("Configuração Numeração MDF-e",
                         "Esta é a primeira emissão de um Manifesto de Documentos Fiscais Eletrônicos (MDF-e) da "
                         "empresa.\nInforme o último número de MDF-e emitido validamente ou comece do início.",
                         parent)
{
    setObjectName("fForEditMDFeConfigNum");
}

bool VerificaNumeracao(const std::function<bool()>& verifica, const std::function<bool(int)>& grava,
                       const std::function<std::unique_ptr<TfForEditConfigNum>()>& fabrica)
{
    if (verifica())
        return true;
    // Stays false when the wizard is cancelled or closed, so the caller makes no new document.
    bool ok = false;
    {
        // The inner block frees the wizard before the waiting notice is called below.
        auto wizard = fabrica();
        wizard->FormShow();
        Dialogos().ExibeModal(*wizard);
        // The pool is asked again after the store, so true means the row was found there and not
        // just that grava reported success. When grava fails, the pool is not asked.
        if (wizard->bConfigurou)
            ok = grava(wizard->PrimeiroNumero()) && verifica();
    }
    ExibeAvisoEspera("");
    return ok;
}

} // namespace trandor::client
