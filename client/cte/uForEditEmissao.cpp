/*
 * Builds two dialogs on one base form, one confirming an emission and one collecting the reason
 * for a cancellation. The protected constructor lays out the shared row of fields, the
 * cancellation adds its own below it, and each public constructor calls Criado() last, once its
 * widgets exist. On_Create fills the combos, locks the fields the user may not change and names
 * the confirm button. Gravar leaves the outcome in Acao and closes the dialog with accept().
 */
#include "client/cte/uForEditEmissao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

namespace {
// Adding w to the layout makes caixa its parent, in place of the one it was created with.
QWidget* Rotulado(const QString& caption, QWidget* w, QWidget* pai)
{
    auto* caixa = new QWidget(pai);
    auto* l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, caixa));
    l->addWidget(w);
    return caixa;
}
} // namespace

TfForEditEmissao::TfForEditEmissao(QWidget* parent) : TfForEditEmissao(parent, true) { Criado(); }

// The unnamed bool only selects this overload. Criado() is left to the public constructors,
// because a virtual call made while a base is being built cannot reach the derived dialog's
// overrides.
TfForEditEmissao::TfForEditEmissao(QWidget* parent, bool) : TfForEditPadrao(parent)
{
    PerguntaAoSair = false;   // "Gravar" here emits or cancels: leaving never does it
    montaEmissao();
}

void TfForEditEmissao::montaEmissao()
{
    setWindowTitle("Emissão");
    auto* grupo = new QGroupBox("Dados da Emissão", this);
    auto* linha = new QHBoxLayout(grupo);
    edNum = new QSpinBox(grupo);
    edNum->setObjectName("edNum");
    // A QSpinBox stops at 99 by default, so without this range a larger document number would be
    // cut down to 99.
    edNum->setRange(0, 999999999);
    FrAmbiente = new TfFrComboDataset(grupo);
    FrAmbiente->setObjectName("FrAmbiente");
    Fr_FormaEmissao = new TfFrComboDataset(grupo);
    Fr_FormaEmissao->setObjectName("Fr_FormaEmissao");
    linha->addWidget(Rotulado("Numero", edNum, grupo));
    linha->addWidget(Rotulado("Ambiente", FrAmbiente, grupo));
    linha->addWidget(Rotulado("Forma de Emissão", Fr_FormaEmissao, grupo));
    Lcg_DadosLayout->addRow(grupo);
}

void TfForEditEmissao::On_Create()
{
    FrAmbiente->Listar_Cte_AmbienteEmissao();
    Fr_FormaEmissao->Listar_MDFeFormaEmissao();
    FrAmbiente->SetHabilitado(false);
    // A failed request is swallowed: the dialog still opens, with the environment combo as the
    // listing left it.
    try {
        FrAmbiente->SetValor(Valor(int64_t{fClientModule->GetfServerMethodsClient()->RetornaAmbiente(EmpresaId)}));
    } catch (...) {
    }
    // 0 means the form could not be found out, and the combo then gets no preset.
    const int forma = RetornaFormaEmissao();
    if (forma > 0)
        Fr_FormaEmissao->SetValor(Valor(int64_t{forma}));
    edNum->setEnabled(false);
    nbiGravar->SetCaption("Emitir");
}

// FORMA_EMISSAO of the company's configuration; without a configuration row
// the item "1 - Normal"; 0 when the server cannot be asked.
int TfForEditEmissao::RetornaFormaEmissao()
{
    try {
        TfDmPadrao dm;
        platform::dataset::Dataset config;
        if (dm.Executar_Requisicao("TfSMEmpresas_Config", "Empresas_Config", &config, std::to_string(EmpresaId),
                                   nullptr, roGet, false)) {
            // The placeholder row must go first, or recordCount() would report a configuration
            // that does not exist.
            DescartaLinhaVazia(config);
            if (config.recordCount() > 0) {
                config.first();
                auto* f = config.findField("FORMA_EMISSAO");
                // A missing field, a null, 0 or a negative number falls through to the "1 -
                // Normal" item below.
                if (f && !f->isNull() && f->asInteger() > 0)
                    return static_cast<int>(f->asInteger());
            }
        }
        return DmItemsCombo().LoadRotulo("1 - Normal", "MDFe_FormaEmissao");
    } catch (...) {
        return 0;
    }
}

void TfForEditEmissao::Gravar()
{
    Acao = acaoCteEmitir;
    std::string caption;
    try {
        caption = fClientModule->GetfServerMethodsClient()->Retorna_ItemComboCaption(Fr_FormaEmissao->GetValorToInteger());
    } catch (...) {
    }
    // The whole caption is compared. If the lookup threw, caption is still empty and the emission
    // counts as normal.
    Contingencia = caption == "2 - Contingência";
    // Written on each confirmation, so a normal emission also clears a true left by an earlier
    // one.
    EmissaoContingencia = Contingencia;
    accept();
}

TfForEditCancelamento::TfForEditCancelamento(QWidget* parent) : TfForEditEmissao(parent, true)
{
    setWindowTitle("Cancelamento de Documento");
    edChave = new QLineEdit(this);
    edChave->setObjectName("edChave");
    edChave->setMaxLength(44);
    DeclaraTipoDado(edChave, tdInteiro);   // 44 digits, shown whole
    edProtocolo = new QLineEdit(this);
    edProtocolo->setObjectName("edProtocolo");
    edRecibo = new QLineEdit(this);
    edRecibo->setObjectName("edRecibo");
    AdicionaEditor("Chave de Acesso", edChave);
    AdicionaEditor("Protocolo", edProtocolo);
    AdicionaEditor("Recibo", edRecibo);
    auto* grupo = new QGroupBox("Motivo", this);
    auto* l = new QVBoxLayout(grupo);
    memoMotivo = new QPlainTextEdit(grupo);
    memoMotivo->setObjectName("memoMotivo");
    l->addWidget(memoMotivo);
    Lcg_DadosLayout->addRow(grupo);
    Criado();
}

void TfForEditCancelamento::On_Create()
{
    // The base runs first: it loads the combos and sets the caption "Emitir", which is replaced
    // below.
    TfForEditEmissao::On_Create();
    Fr_FormaEmissao->SetHabilitado(false);
    nbiGravar->SetCaption("Cancelar");
    edChave->setEnabled(false);
    edRecibo->setEnabled(false);
    edProtocolo->setEnabled(false);
}

void TfForEditCancelamento::Gravar()
{
    const QString motivo = memoMotivo->toPlainText();
    // Trimming serves this test alone: twenty spaces are refused as empty, while motivo itself
    // stays as typed.
    if (motivo.trimmed().isEmpty()) {
        Dialogos().Mensagem("O campo Motivo não pode ser vazio.", TTipoMensagem::Erro, mbOK, 0, 0);
        return;
    }
    // Line breaks count, as typed; 15 characters or more are accepted.
    if (motivo.size() > 14) {
        Acao = acaoCteCanc;
        accept();
        return;
    }
    Dialogos().Mensagem("O campo Motivo precisa ter mais de 15 caracteres.", TTipoMensagem::Erro, mbOK, 0, 0);
}

} // namespace trandor::client
